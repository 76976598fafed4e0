#include "AppHarness.h"
#include "CopyLoad.h"

#include "PngFixtures.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

using namespace vantor::test;

namespace {

QByteArray clipboardText(const QString& target = QStringLiteral("UTF8_STRING"))
{
    return runCommand(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                QStringLiteral("-t"), target, QStringLiteral("-o")});
}

// Whether some client owns CLIPBOARD_MANAGER, i.e. Vantor's clipboard thread is up.
bool clipboardManagerPresent()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool present = false;
    if (!xcb_connection_has_error(connection)) {
        static const char name[] = "CLIPBOARD_MANAGER";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (atom) {
            xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
                connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
            present = owner && owner->owner != XCB_NONE;
            std::free(owner);
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return present;
}

class CaptureTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_bus = new PrivateBus; }
    static void TearDownTestSuite() { delete s_bus; }

    void SetUp() override { QDir().mkpath(m_app.dataDir()); }

    void startApp() { ASSERT_TRUE(m_app.start()) << m_app.log().toStdString(); }

    // Copies with xclip and waits until the history has a clip with that text.
    QJsonArray copyAndWait(const QString& text)
    {
        m_owners.push_back(ClipOwner::xclip(text.toUtf8()));
        return m_app.waitForHistory([&](const QJsonArray& h) { return !findClip(h, text).isEmpty(); });
    }

    void addDesktopFile(const QString& id, const QString& name, const QString& wmClass)
    {
        QFile file(m_app.xdgDataHome() + QStringLiteral("/applications/") + id + QStringLiteral(".desktop"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=/bin/true\nStartupWMClass=%2\n")
                       .arg(name, wmClass)
                       .toUtf8());
    }

    std::unique_ptr<ClipOwner> window(const QString& wmClass)
    {
        // The clipboard content comes from xclip, the attribution from the window in front.
        return ClipOwner::tool({QStringLiteral("--window"), wmClass});
    }

    static void activate(const ClipOwner& owner)
    {
        runCommand(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), owner.windowId()});
    }

    static QByteArray png(int width, int height, QColor color)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    static QDateTime createdAt(const QJsonObject& clip)
    {
        return QDateTime::fromString(clip.value(QStringLiteral("createdAt")).toString(), Qt::ISODateWithMs);
    }

    static int countCategory(const QJsonArray& history, const QString& category)
    {
        return int(std::count_if(history.begin(), history.end(), [&](const QJsonValue& v) {
            return v.toObject().value(QStringLiteral("category")).toString() == category;
        }));
    }

    static inline PrivateBus* s_bus = nullptr;
    VantorProcess m_app{*s_bus};
    std::vector<std::unique_ptr<ClipOwner>> m_owners;
};

TEST_F(CaptureTest, RecordsCopiesAfterLaunchButNotWhatWasThereBefore)
{
    m_owners.push_back(ClipOwner::xclip("on the clipboard before launch"));
    startApp();
    const QJsonArray history = copyAndWait(QStringLiteral("https://example.com/a?b=1"));
    EXPECT_EQ(findClip(history, QStringLiteral("https://example.com/a?b=1")).value(QStringLiteral("category")).toString(),
              QStringLiteral("url"));
    EXPECT_TRUE(findClip(history, QStringLiteral("on the clipboard before launch")).isEmpty());
    EXPECT_EQ(history.size(), 1);
}

TEST_F(CaptureTest, SameTextTwiceIsOneRowWithTheNewerTime)
{
    startApp();
    const QDateTime first = createdAt(findClip(copyAndWait(QStringLiteral("again and again")), QStringLiteral("again and again")));
    copyAndWait(QStringLiteral("in between"));
    m_owners.push_back(ClipOwner::xclip("again and again"));
    const QJsonArray history = m_app.waitForHistory([](const QJsonArray& h) {
        return h.first().toObject().value(QStringLiteral("text")).toString() == QStringLiteral("again and again");
    });
    ASSERT_EQ(history.size(), 2);
    EXPECT_GT(createdAt(history.first().toObject()), first);
}

TEST_F(CaptureTest, SecretIsNeverFetchedNorRecorded)
{
    startApp();
    auto secret = ClipOwner::tool({QStringLiteral("--text"), QStringLiteral("hunter2"), QStringLiteral("--data"),
                                   QStringLiteral("x-kde-passwordManagerHint=secret")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return secret->output().contains(QStringLiteral("requested x-kde-passwordManagerHint")); }, 5000))
        << secret->output().toStdString();
    QTest::qWait(800);
    const QJsonArray history = copyAndWait(QStringLiteral("after the secret"));
    EXPECT_TRUE(findClip(history, QStringLiteral("hunter2")).isEmpty());
    const QString requests = secret->output();
    EXPECT_FALSE(requests.contains(QStringLiteral("requested text/plain"))) << requests.toStdString();
    EXPECT_EQ(requests.count(QStringLiteral("requested ")), requests.count(QStringLiteral("requested x-kde-passwordManagerHint")))
        << requests.toStdString();
}

// A made-up OpenSSH key: random bytes in the block's form, not a key anybody holds.
QByteArray generatedPrivateKey()
{
    QByteArray random(400, Qt::Uninitialized);
    for (char& byte : random)
        byte = char(QRandomGenerator::global()->bounded(256));
    QByteArray body = random.toBase64();
    for (qsizetype at = 70; at < body.size(); at += 71)
        body.insert(at, '\n');
    return "-----BEGIN OPENSSH PRIVATE KEY-----\n" + body + "\n-----END OPENSSH PRIVATE KEY-----\n";
}

// The raw bytes of the history's database and of its write-ahead journal.
QByteArray databaseBytes(const QString& dataDir)
{
    QByteArray bytes;
    for (const QString& name : {QStringLiteral("history.sqlite"), QStringLiteral("history.sqlite-wal")}) {
        QFile file(dataDir + QLatin1Char('/') + name);
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}

// A copied private key leaves no row, no file and no byte of it in the database or its
// journal, and the clipboard keeps it; the notice's "Save anyway" stores that one copy.
TEST_F(CaptureTest, PrivateKeyIsNotStoredUnlessSavedAnyway)
{
    startApp();
    copyAndWait(QStringLiteral("before the key"));
    const QByteArray key = generatedPrivateKey();
    const QString keyText = QString::fromLatin1(key);
    m_owners.push_back(ClipOwner::xclip(key));
    QString toast;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(toast = visibleWindowNamed(QStringLiteral("Vantor toast"))).isEmpty(); }, 5000))
        << m_app.log().toStdString();

    EXPECT_EQ(m_app.list().size(), 1);
    const QByteArray bodyLine = key.mid(key.indexOf('\n') + 1, 70);
    EXPECT_FALSE(databaseBytes(m_app.dataDir()).contains(bodyLine));
    EXPECT_TRUE(QDir(m_app.dataDir() + QStringLiteral("/Images")).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(clipboardText(), key);

    // The plate slides in from above: clicked until it takes the click.
    const QRect frame = windowGeometry(toast);
    const QJsonArray history = m_app.waitForHistory([&](const QJsonArray& h) {
        if (!findClip(h, keyText).isEmpty())
            return true;
        xdotool({QStringLiteral("mousemove"), QString::number(frame.center().x()), QString::number(frame.y() + 20),
                 QStringLiteral("click"), QStringLiteral("1")});
        return false;
    });
    EXPECT_FALSE(findClip(history, keyText).isEmpty());
    EXPECT_EQ(history.size(), 2);
}

// Whether the settings say that recording is paused; the application takes a pause out of
// them when it ends.
bool pausedInSettings(const VantorProcess& app)
{
    return app.settings().value(QStringLiteral("recordingPaused")).toObject().value(QStringLiteral("bool")).toBool();
}

// `vantor pause --for 2s`: the owner of a copy made meanwhile is asked for nothing and its
// copy is not recorded, not even once the pause is over; the pause ends by itself and the
// next copy is recorded.
TEST_F(CaptureTest, APauseAsksNoOwnerForAnythingAndEndsByItself)
{
    startApp();
    copyAndWait(QStringLiteral("before the pause"));
    // Started first, so that its copy follows the pause at once.
    auto owner = ClipOwner::tool({QStringLiteral("--text"), QStringLiteral("copied while paused"),
                                  QStringLiteral("--copy-on-input")});
    const VantorProcess::CommandResult paused
        = m_app.command({QStringLiteral("pause"), QStringLiteral("--for"), QStringLiteral("2s")});
    ASSERT_EQ(paused.exitCode, 0) << paused.err.toStdString();
    EXPECT_TRUE(paused.out.contains(QStringLiteral("paused until"))) << paused.out.toStdString();
    owner->sendLine("copy");
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner->output().contains(QStringLiteral("copied")); }, 5000));
    ASSERT_TRUE(pausedInSettings(m_app)) << "the pause ended before the copy; nothing to learn from it";

    ASSERT_TRUE(QTest::qWaitFor([&] { return !pausedInSettings(m_app); }, 10000)) << m_app.log().toStdString();
    const QJsonArray history = copyAndWait(QStringLiteral("after the pause"));
    EXPECT_TRUE(findClip(history, QStringLiteral("copied while paused")).isEmpty());
    EXPECT_EQ(history.size(), 2);
    EXPECT_FALSE(owner->output().contains(QStringLiteral("requested "))) << owner->output().toStdString();
}

// `vantor pause` without a running Vantor is kept for its start, and `vantor resume` ends it.
TEST_F(CaptureTest, APauseMadeBeforeTheStartHoldsUntilResumed)
{
    const VantorProcess::CommandResult paused = m_app.command({QStringLiteral("pause")});
    ASSERT_EQ(paused.exitCode, 0) << paused.err.toStdString();
    EXPECT_TRUE(paused.out.contains(QStringLiteral("not running"))) << paused.out.toStdString();
    startApp();
    auto owner = ClipOwner::tool({QStringLiteral("--text"), QStringLiteral("copied while paused")});
    const VantorProcess::CommandResult resumed = m_app.command({QStringLiteral("resume")});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
    const QJsonArray history = copyAndWait(QStringLiteral("after resuming"));
    EXPECT_TRUE(findClip(history, QStringLiteral("copied while paused")).isEmpty());
    EXPECT_FALSE(owner->output().contains(QStringLiteral("requested "))) << owner->output().toStdString();
}

// A password manager's stand-in copies a text and clears the clipboard 2 s later while it is
// in front: the copy leaves the history, and its bytes are in neither the database nor its
// journal. Cleared by emptying the clipboard, and by offering an empty text.
TEST_F(CaptureTest, ACopyItsApplicationClearsLeavesNoTrace)
{
    addDesktopFile(QStringLiteral("vantor-test-keeper"), QStringLiteral("Keeper"), QStringLiteral("VantorTestKeeper"));
    startApp();
    copyAndWait(QStringLiteral("kept"));
    for (const bool emptyText : {false, true}) {
        const QString text = QStringLiteral("keeper copy %1 %2").arg(emptyText).arg(QRandomGenerator::global()->generate());
        QStringList arguments{QStringLiteral("--window"), QStringLiteral("VantorTestKeeper"), QStringLiteral("--text"), text,
                              QStringLiteral("--copy-on-input"), QStringLiteral("--clear-after"), QStringLiteral("2000")};
        if (emptyText)
            arguments << QStringLiteral("--clear-with-empty-text");
        auto keeper = ClipOwner::tool(arguments);
        activate(*keeper);
        QTest::qWait(400); // past the attribution window
        keeper->sendLine("copy");
        const QJsonObject stored
            = findClip(m_app.waitForHistory([&](const QJsonArray& h) { return !findClip(h, text).isEmpty(); }), text);
        ASSERT_FALSE(stored.isEmpty()) << m_app.log().toStdString();
        EXPECT_EQ(stored.value(QStringLiteral("sourceAppBundleID")).toString(), QStringLiteral("vantor-test-keeper"));
        EXPECT_TRUE(databaseBytes(m_app.dataDir()).contains(text.toUtf8())); // the search can see it

        ASSERT_TRUE(QTest::qWaitFor([&] { return keeper->output().contains(QStringLiteral("cleared")); }, 10000));
        const QJsonArray history
            = m_app.waitForHistory([&](const QJsonArray& h) { return findClip(h, text).isEmpty(); });
        ASSERT_TRUE(findClip(history, text).isEmpty()) << "emptyText " << emptyText;
        EXPECT_FALSE(databaseBytes(m_app.dataDir()).contains(text.toUtf8())) << "emptyText " << emptyText;
    }
    EXPECT_FALSE(findClip(m_app.list(), QStringLiteral("kept")).isEmpty());
}

TEST_F(CaptureTest, ThirtyFilesGiveTwentyFiveClipsFirstOnTop)
{
    startApp();
    QTemporaryDir files;
    QByteArray uriList;
    for (int i = 0; i < 30; ++i) {
        const QString path = files.path() + QStringLiteral("/file %1.txt").arg(i, 2, 10, QLatin1Char('0'));
        QFile(path).open(QIODevice::WriteOnly);
        uriList += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
    }
    m_owners.push_back(ClipOwner::xclip(uriList, QStringLiteral("text/uri-list")));
    const QJsonArray history = m_app.waitForHistory([](const QJsonArray& h) { return h.size() >= 25; });
    ASSERT_EQ(history.size(), 25);
    EXPECT_EQ(countCategory(history, QStringLiteral("file")), 25);
    EXPECT_EQ(history.first().toObject().value(QStringLiteral("text")).toString(), files.path() + QStringLiteral("/file 00.txt"));
    EXPECT_EQ(history.last().toObject().value(QStringLiteral("text")).toString(), files.path() + QStringLiteral("/file 24.txt"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_app.log().contains(QStringLiteral("Vantor: 30 Dateien kopiert, nur die ersten 25 im Verlauf")); }, 3000))
        << m_app.log().toStdString();
}

TEST_F(CaptureTest, SameImageTwiceIsOneRowAndOneFile)
{
    startApp();
    const QByteArray image = png(64, 32, Qt::red);
    m_owners.push_back(ClipOwner::xclip(image, QStringLiteral("image/png")));
    m_app.waitForHistory([&](const QJsonArray& h) { return countCategory(h, QStringLiteral("image")) == 1; });
    copyAndWait(QStringLiteral("text between the images"));
    m_owners.push_back(ClipOwner::xclip(image, QStringLiteral("image/png")));
    const QJsonArray history = m_app.waitForHistory([](const QJsonArray& h) {
        return h.first().toObject().value(QStringLiteral("category")).toString() == QStringLiteral("image");
    });
    EXPECT_EQ(countCategory(history, QStringLiteral("image")), 1);
    const QJsonObject clip = history.first().toObject();
    EXPECT_EQ(clip.value(QStringLiteral("byteCount")).toInteger(), image.size());
    EXPECT_TRUE(clip.value(QStringLiteral("text")).toString().startsWith(QStringLiteral("img:")));
    QTest::qWait(500);
    const QStringList files = QDir(m_app.dataDir() + QStringLiteral("/Images")).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.first(), clip.value(QStringLiteral("imageFileName")).toString());
}

TEST_F(CaptureTest, TiffIsStoredAsPng)
{
    startApp();
    const QByteArray tiff = runCommand(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("16x8"),
                                                                    QStringLiteral("xc:blue"), QStringLiteral("tiff:-")});
    ASSERT_TRUE(tiff.startsWith("II") || tiff.startsWith("MM"));
    m_owners.push_back(ClipOwner::xclip(tiff, QStringLiteral("image/tiff")));
    const QJsonArray history = m_app.waitForHistory([](const QJsonArray& h) { return countCategory(h, QStringLiteral("image")) == 1; });
    ASSERT_EQ(countCategory(history, QStringLiteral("image")), 1);
    QFile file(m_app.dataDir() + QStringLiteral("/Images/") + history.first().toObject().value(QStringLiteral("imageFileName")).toString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QImage stored = QImage::fromData(file.readAll(), "PNG");
    EXPECT_EQ(stored.size(), QSize(16, 8));
}

TEST_F(CaptureTest, TextUpToTwoMebibytesIsKept)
{
    startApp();
    const QByteArray limit(2 * 1024 * 1024, 'a');
    m_owners.push_back(ClipOwner::xclip(limit));
    QJsonArray history = m_app.waitForHistory([](const QJsonArray& h) { return h.size() == 1; }, 10000);
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.first().toObject().value(QStringLiteral("text")).toString().size(), limit.size());

    m_owners.push_back(ClipOwner::xclip(limit + "b"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_app.log().contains(QStringLiteral("Vantor: Textclip übersprungen (2097153 Bytes über Limit)")); }, 10000))
        << m_app.log().toStdString();
    history = copyAndWait(QStringLiteral("small"));
    EXPECT_EQ(history.size(), 2);
}

TEST_F(CaptureTest, TextFarOverTheLimitIsRefusedAsOfferedAndTheNextCopyIsKept)
{
    startApp();
    const QByteArray huge(20 * 1000 * 1000, 'h');
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(huge);
    file.flush();
    // xclip announces less than it sends, a Qt application the whole size.
    m_owners.push_back(ClipOwner::xclip(huge));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_app.log().count(QStringLiteral("Vantor: Textclip übersprungen (")) == 1; }, 10000))
        << m_app.log().toStdString();
    m_owners.push_back(ClipOwner::tool({QStringLiteral("--file"), QStringLiteral("text/plain=") + file.fileName()}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_app.log().contains(QStringLiteral("Vantor: Textclip übersprungen (20000000 Bytes über Limit)")); }, 10000))
        << m_app.log().toStdString();
    const QJsonArray history = copyAndWait(QStringLiteral("a normal copy"));
    EXPECT_EQ(history.size(), 1);
}

TEST_F(CaptureTest, ImagesThatAreBombsOrDoNotDecodeAreRefusedAndLogged)
{
    startApp();
    const QByteArray good = png(64, 32, Qt::green);
    const struct {
        QByteArray data;
        const char* logged;
    } refused[] = {
        {pngClaiming(good, 20'000, 20'000), "megapixels"},
        {pngWithCorruptData(png(300, 200, Qt::blue)), "does not decode"},
    };
    for (const auto& image : refused) {
        m_owners.push_back(ClipOwner::xclip(image.data, QStringLiteral("image/png")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_app.log().contains(QLatin1String(image.logged)); }, 10000))
            << image.logged << "\n" << m_app.log().toStdString();
    }
    m_owners.push_back(ClipOwner::xclip(good, QStringLiteral("image/png")));
    const QJsonArray history = m_app.waitForHistory([](const QJsonArray& h) { return countCategory(h, QStringLiteral("image")) == 1; });
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history.first().toObject().value(QStringLiteral("byteCount")).toInteger(), good.size());
    EXPECT_EQ(QDir(m_app.dataDir() + QStringLiteral("/Images")).entryList(QDir::Files).size(), 1);
}

TEST_F(CaptureTest, ClipboardSurvivesItsOwnerQuittingWithoutANewRow)
{
    startApp();
    const QDateTime recorded = createdAt(findClip(copyAndWait(QStringLiteral("survivor")), QStringLiteral("survivor")));
    m_owners.back()->kill();
    EXPECT_TRUE(QTest::qWaitFor([] {
        return runCommand(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")})
            == "survivor";
    }, 5000));
    QTest::qWait(800); // a few polls
    const QJsonArray history = m_app.list();
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(createdAt(history.first().toObject()), recorded);
}

TEST_F(CaptureTest, AttributesToTheActiveWindowsApplication)
{
    addDesktopFile(QStringLiteral("vantor-test-editor"), QStringLiteral("Test Editor"), QStringLiteral("VantorTestEditor"));
    startApp();
    auto editor = window(QStringLiteral("VantorTestEditor"));
    activate(*editor);
    QTest::qWait(400); // past the attribution window
    const QJsonObject clip = findClip(copyAndWait(QStringLiteral("from the editor")), QStringLiteral("from the editor"));
    EXPECT_EQ(clip.value(QStringLiteral("sourceAppBundleID")).toString(), QStringLiteral("vantor-test-editor"));
    EXPECT_EQ(clip.value(QStringLiteral("sourceAppName")).toString(), QStringLiteral("Test Editor"));
}

TEST_F(CaptureTest, AttributesToThePreviousApplicationRightAfterASwitch)
{
    addDesktopFile(QStringLiteral("vantor-test-a"), QStringLiteral("App A"), QStringLiteral("VantorTestA"));
    addDesktopFile(QStringLiteral("vantor-test-b"), QStringLiteral("App B"), QStringLiteral("VantorTestB"));
    startApp();
    auto a = window(QStringLiteral("VantorTestA"));
    auto b = window(QStringLiteral("VantorTestB"));
    // The first copy the application records takes longest; none of the attempts should.
    copyAndWait(QStringLiteral("warming up"));
    // Which application the change is attributed to depends on how soon after the switch it
    // is detected, so each attempt is judged by its own timing until one lands inside the window.
    bool sawPrevious = false;
    for (int attempt = 0; attempt < 12 && !sawPrevious; ++attempt) {
        ClipOwner& from = attempt % 2 ? *b : *a;
        ClipOwner& to = attempt % 2 ? *a : *b;
        const QString fromId = attempt % 2 ? QStringLiteral("vantor-test-b") : QStringLiteral("vantor-test-a");
        const QString toId = attempt % 2 ? QStringLiteral("vantor-test-a") : QStringLiteral("vantor-test-b");
        activate(from);
        QTest::qWait(400);
        const QString text = QStringLiteral("switch %1").arg(attempt);
        // Started before the switch: starting a program takes a few hundred milliseconds on a
        // busy machine, and the copy must follow the switch at once.
        std::unique_ptr<ClipOwner> copier = ClipOwner::xclipOnRelease(text.toUtf8());
        // The application sees the switch somewhere between these two instants.
        const QDateTime switchStarted = QDateTime::currentDateTimeUtc();
        activate(to);
        const QDateTime switched = QDateTime::currentDateTimeUtc();
        // Copies are seen as they happen: this one comes right after the switch.
        copier->release();
        m_owners.push_back(std::move(copier));
        const QJsonObject clip = findClip(m_app.waitForHistory([&](const QJsonArray& h) { return !findClip(h, text).isEmpty(); }), text);
        const QDateTime detected = createdAt(clip);
        const QString source = clip.value(QStringLiteral("sourceAppBundleID")).toString();
        if (switched <= detected && switchStarted.msecsTo(detected) < 250) {
            EXPECT_EQ(source, fromId) << "detected " << switchStarted.msecsTo(detected) << " ms after the switch began";
            sawPrevious = source == fromId;
        } else if (switched.msecsTo(detected) > 350) {
            EXPECT_EQ(source, toId) << "detected " << switched.msecsTo(detected) << " ms after the switch";
        }
    }
    EXPECT_TRUE(sawPrevious);
}

TEST_F(CaptureTest, ExcludedApplicationsAreNotRecorded)
{
    addDesktopFile(QStringLiteral("vantor-test-vault"), QStringLiteral("Vault"), QStringLiteral("VantorTestVault"));
    m_app.writeSettings(R"({"excludedAppBundleIDs": {"stringList": ["vantor-test-vault"]}})");
    startApp();
    auto vault = window(QStringLiteral("VantorTestVault"));
    auto other = window(QStringLiteral("VantorTestOther"));
    activate(*vault);
    QTest::qWait(400);
    m_owners.push_back(ClipOwner::xclip("copied in the vault"));
    QTest::qWait(900);
    activate(*other);
    QTest::qWait(400);
    const QJsonArray history = copyAndWait(QStringLiteral("copied elsewhere"));
    EXPECT_TRUE(findClip(history, QStringLiteral("copied in the vault")).isEmpty()) << m_app.log().toStdString();
    EXPECT_EQ(history.size(), 1);
}

TEST_F(CaptureTest, ACopyRightAfterAPasteIsRecordedAndThePasteIsNot)
{
    startApp();
    const qint64 id = findClip(copyAndWait(QStringLiteral("pasted back")), QStringLiteral("pasted back"))
                          .value(QStringLiteral("id"))
                          .toInteger(-1);
    ASSERT_GT(id, 0);
    // The paste command returns once the application has written the clipboard; the other
    // application copies at once, well within a fraction of a second.
    const VantorProcess::CommandResult pasted = m_app.command({QStringLiteral("paste"), QString::number(id)});
    ASSERT_EQ(pasted.exitCode, 0) << pasted.err.toStdString();
    const QJsonArray history = copyAndWait(QStringLiteral("copied right after the paste"));
    EXPECT_FALSE(findClip(history, QStringLiteral("copied right after the paste")).isEmpty()) << m_app.log().toStdString();
    EXPECT_EQ(history.size(), 2);
}

TEST_F(CaptureTest, StoppedOwnerBlocksNeitherTheAppNorTheNextCopy)
{
    startApp();
    // Settled after its start-up (the panel's view is made then) before the owner stops.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app.callPing(250); }, 10000));
    QTest::qWait(1000);
    auto frozen = ClipOwner::tool({QStringLiteral("--text"), QStringLiteral("frozen")});
    ::kill(pid_t(frozen->pid()), SIGSTOP);
    // While the reader waits for the stopped owner, the application keeps answering.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(m_app.callPing(250)) << "call " << i;
        QTest::qWait(100);
    }
    const QJsonArray history = copyAndWait(QStringLiteral("after the frozen owner"));
    EXPECT_FALSE(findClip(history, QStringLiteral("after the frozen owner")).isEmpty());
    frozen->kill();
}

// An application that copies and quits at once hands its clipboard to Vantor on the way out.
TEST_F(CaptureTest, TextCopiedByAnApplicationThatQuitsAtOnceIsKeptAndPasteable)
{
    startApp();
    ASSERT_TRUE(QTest::qWaitFor(clipboardManagerPresent, 5000));
    auto quitter = ClipOwner::tool({QStringLiteral("--text"), QStringLiteral("copied and gone"), QStringLiteral("--quit")});
    ASSERT_TRUE(quitter->waitForExit(10000));
    const QJsonArray history = m_app.waitForHistory([](const QJsonArray& h) { return !findClip(h, QStringLiteral("copied and gone")).isEmpty(); });
    EXPECT_EQ(history.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([] { return clipboardText() == "copied and gone"; }, 5000)) << clipboardText().toStdString();
}

TEST_F(CaptureTest, ImageCopiedByAnApplicationThatQuitsAtOnceIsKeptAndPasteable)
{
    startApp();
    ASSERT_TRUE(QTest::qWaitFor(clipboardManagerPresent, 5000));
    auto quitter = ClipOwner::tool({QStringLiteral("--image"), QStringLiteral("40x20"), QStringLiteral("--quit")});
    ASSERT_TRUE(quitter->waitForExit(10000));
    const QJsonArray history = m_app.waitForHistory([](const QJsonArray& h) { return countCategory(h, QStringLiteral("image")) == 1; });
    ASSERT_EQ(countCategory(history, QStringLiteral("image")), 1);
    QImage served;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        served = QImage::fromData(clipboardText(QStringLiteral("image/png")), "PNG");
        return !served.isNull();
    }, 5000));
    EXPECT_EQ(served.size(), QSize(40, 20));
}

TEST_F(CaptureTest, SecretOfAnApplicationThatQuitsAtOnceIsNeitherKeptNorServed)
{
    startApp();
    ASSERT_TRUE(QTest::qWaitFor(clipboardManagerPresent, 5000));
    auto quitter = ClipOwner::tool({QStringLiteral("--text"), QStringLiteral("hunter3"), QStringLiteral("--data"),
                                    QStringLiteral("x-kde-passwordManagerHint=secret"), QStringLiteral("--quit")});
    ASSERT_TRUE(quitter->waitForExit(10000));
    EXPECT_FALSE(quitter->output().contains(QStringLiteral("requested text/plain"))) << quitter->output().toStdString();
    // A later copy is handled after whatever the quitting owner left; once it is recorded
    // and its owner gone too, the clipboard holds the later copy.
    const QJsonArray history = copyAndWait(QStringLiteral("after the quitting secret"));
    EXPECT_TRUE(findClip(history, QStringLiteral("hunter3")).isEmpty());
    EXPECT_EQ(history.size(), 1);
    m_owners.back()->kill();
    EXPECT_TRUE(QTest::qWaitFor([] { return clipboardText() == "after the quitting secret"; }, 5000));
}

TEST_F(CaptureTest, TwoCopiesATenthOfASecondApartAreBothRecorded)
{
    startApp();
    m_owners.push_back(ClipOwner::xclip("first of two"));
    QTest::qWait(100); // the interval under test
    m_owners.push_back(ClipOwner::xclip("second of two"));
    const QJsonArray history = m_app.waitForHistory([](const QJsonArray& h) { return h.size() >= 2; });
    EXPECT_FALSE(findClip(history, QStringLiteral("first of two")).isEmpty());
    EXPECT_FALSE(findClip(history, QStringLiteral("second of two")).isEmpty());
    EXPECT_EQ(history.size(), 2);
}

// Some applications take the clipboard again and again with what they offered before.
TEST_F(CaptureTest, OwnerRetakingTheClipboardWithTheSameContentAddsNothing)
{
    startApp();
    auto owner = ClipOwner::tool({QStringLiteral("--text"), QStringLiteral("same again"), QStringLiteral("--retake"),
                                  QStringLiteral("10")});
    const QJsonArray first = m_app.waitForHistory([](const QJsonArray& h) { return !findClip(h, QStringLiteral("same again")).isEmpty(); });
    const QDateTime recorded = createdAt(findClip(first, QStringLiteral("same again")));
    owner->sendLine("retake");
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner->output().contains(QStringLiteral("retaken")); }, 10000));
    // Handled after the retakes: by then they have all been judged.
    const QJsonArray history = copyAndWait(QStringLiteral("copied after the retakes"));
    EXPECT_EQ(history.size(), 2);
    EXPECT_EQ(createdAt(findClip(history, QStringLiteral("same again"))), recorded) << "the same content was recorded again";
}

// The clipboard is read from its own thread while the main thread is still starting up; an
// owner that is gone once it has been read leaves its content with Vantor.
TEST_F(CaptureTest, CopyMadeDuringStartUpSurvivesItsOwnerQuitting)
{
    m_app.launch();
    ASSERT_TRUE(QTest::qWaitFor(clipboardManagerPresent, 10000)) << m_app.log().toStdString();
    auto owner = ClipOwner::xclip("copied while starting", QStringLiteral("UTF8_STRING"), 1);
    ASSERT_TRUE(owner->waitForExit(10000));
    const QJsonArray history = m_app.waitForHistory(
        [](const QJsonArray& h) { return !findClip(h, QStringLiteral("copied while starting")).isEmpty(); }, 10000);
    EXPECT_EQ(history.size(), 1) << m_app.log().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([] { return clipboardText() == "copied while starting"; }, 5000));
}

TEST_F(CaptureTest, AllFilesOfACopyAreServedWhenItsOwnerQuits)
{
    startApp();
    QTemporaryDir files;
    QStringList paths;
    QByteArray uriList;
    for (const QString& name : {QStringLiteral("one.txt"), QStringLiteral("two words.txt"), QStringLiteral("three.txt")}) {
        paths.append(files.path() + QLatin1Char('/') + name);
        QFile(paths.last()).open(QIODevice::WriteOnly);
        uriList += QUrl::fromLocalFile(paths.last()).toEncoded() + "\r\n";
    }
    m_owners.push_back(ClipOwner::xclip(uriList, QStringLiteral("text/uri-list")));
    m_app.waitForHistory([](const QJsonArray& h) { return h.size() == 3; });
    m_owners.back()->kill();
    QList<QUrl> served;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        served.clear();
        for (const QByteArray& line : clipboardText(QStringLiteral("text/uri-list")).split('\n')) {
            if (!line.trimmed().isEmpty())
                served.append(QUrl::fromEncoded(line.trimmed()));
        }
        return !served.isEmpty();
    }, 5000));
    QStringList servedPaths;
    for (const QUrl& url : served)
        servedPaths.append(url.toLocalFile());
    EXPECT_EQ(servedPaths, paths);
    EXPECT_EQ(m_app.list().size(), 3);
}

// An owner goes on with a transfer Vantor gave up (it answers late, or another copy came
// first): what it sends afterwards never ends up in a later copy.
TEST_F(CaptureTest, LateChunksOfAnAbandonedTransferNeverMixIntoLaterCopies)
{
    startApp();
    auto stalled = ClipOwner::tool({QStringLiteral("--text"), QStringLiteral("STALE"), QStringLiteral("--stall")},
                                   QStringLiteral("vantor-incr-owner"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stalled->output().contains(QStringLiteral("stalled")); }, 10000));
    // Enough later copies, each sent by INCR in several chunks, to go through every property
    // name a reader might use again.
    for (int i = 0; i < 6; ++i) {
        const QString text = QStringLiteral("later copy %1, ").arg(i).repeated(150);
        m_owners.push_back(ClipOwner::tool({QStringLiteral("--text"), text, QStringLiteral("--chunk"), QStringLiteral("700"),
                                            QStringLiteral("--delay"), QStringLiteral("10")},
                                           QStringLiteral("vantor-incr-owner")));
        const QJsonArray history = m_app.waitForHistory([&](const QJsonArray& h) { return h.size() > i; });
        EXPECT_FALSE(findClip(history, text).isEmpty()) << "copy " << i << " was not stored as copied: "
                                                        << QJsonDocument(history).toJson().left(400).toStdString();
    }
    const QJsonArray history = m_app.list();
    EXPECT_EQ(history.size(), 6);
    EXPECT_FALSE(QJsonDocument(history).toJson().contains("STALE"));
}

// A steady stream of copies by other clients, 20 a second, with images and file lists mixed in,
// while the panel opens and closes and the history is listed: every copy is stored once, in
// the order it was made.
TEST_F(CaptureTest, EveryCopyOfASteadyStreamIsStoredOnceInItsOrder)
{
    startApp();
    expectSteadyStreamKept(m_app, CopyLoad::Client::Xclip, "X11");
}

} // namespace
