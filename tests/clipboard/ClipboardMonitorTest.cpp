#include "clipboard/ClipStore.h"
#include "clipboard/ClipboardMonitor.h"
#include "clipboard/ClipHistory.h"
#include "clipboard/ClipboardWriter.h"
#include "common/Log.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeWorkspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace vantor;
using platform::FakePasteboard;
using platform::FakeWorkspace;
using platform::RunningApplication;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

QStringList g_log;
void collectLog(const QString& line) { g_log.append(line); }

const RunningApplication editor{QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"), 100, {}};
const RunningApplication terminal{QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal"), 200, {}};
const RunningApplication vault{QStringLiteral("org.keepassxc.KeePassXC"), QStringLiteral("KeePassXC"), 300, {}};

class ClipboardMonitorTest : public testing::Test {
protected:
    ClipboardMonitorTest()
    {
        g_log.clear();
        setLogSinkForTesting(&collectLog);
        m_workspace.setFrontmostApplication(editor);
        m_pasteboard.copyText(QStringLiteral("there before launch"));
        m_monitor = std::make_unique<ClipboardMonitor>(
            m_store, m_pasteboard, m_workspace, [this] { return m_excluded; },
            [this](const QByteArray& data, const QString& mimeType) -> std::optional<QByteArray> {
                m_converterCalled = true;
                if (data.startsWith("bad"))
                    return std::nullopt;
                if (mimeType == QStringLiteral("image/png"))
                    return data;
                return QByteArray("\x89PNG converted ") + data;
            });
        m_monitor->setClockForTesting([this] { return m_now; });
        QObject::connect(m_monitor.get(), &ClipboardMonitor::recorded,
                         [this](qint64, const ClipItem& item) { m_delivered.append(item); });
        m_monitor->start();
    }
    ~ClipboardMonitorTest() override { setLogSinkForTesting(nullptr); }

    QList<ClipItem> history() { return m_store.fetchAll(); }

    void advance(qint64 ms) { m_now = m_now.addMSecs(ms); }

    // Runs image work to the end and delivers its result on this thread.
    void finishImageWork()
    {
        m_monitor->waitForBackgroundWork();
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_dir;
    ClipStore m_store{m_dir.path()};
    FakePasteboard m_pasteboard;
    FakeWorkspace m_workspace;
    QStringList m_excluded;
    bool m_converterCalled = false;
    std::unique_ptr<ClipboardMonitor> m_monitor;
    QDateTime m_now = QDateTime(QDate(2026, 12, 13), QTime(12, 0), Qt::UTC);
    QList<ClipItem> m_delivered;
};

TEST_F(ClipboardMonitorTest, RecordsChangesAfterCreationOnly)
{
    m_monitor->processChange();
    EXPECT_TRUE(history().isEmpty());
    m_pasteboard.copyText(QStringLiteral("first copy"));
    m_monitor->processChange(); // no change since: nothing more
    const QList<ClipItem> clips = history();
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0].text, QStringLiteral("first copy"));
    EXPECT_EQ(clips[0].sourceAppBundleID, editor.appId);
    EXPECT_EQ(clips[0].sourceAppName, editor.name);
    EXPECT_EQ(clips[0].createdAt, m_now);
    ASSERT_EQ(m_delivered.size(), 1);
    EXPECT_EQ(m_delivered[0], clips[0]);
}

// Changes that reach the main thread together are taken within one millisecond; an image is
// stored after the text copied next. The history keeps the order of the copies all the same.
TEST_F(ClipboardMonitorTest, CopiesTakenInTheSameMillisecondKeepTheirOrder)
{
    m_pasteboard.copyImage(QByteArray("\x89PNG first"));
    m_pasteboard.copyText(QStringLiteral("second"));
    m_pasteboard.copyUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/third"))});
    finishImageWork();
    const QList<ClipItem> clips = history();
    ASSERT_EQ(clips.size(), 3);
    EXPECT_EQ(clips[0].text, QStringLiteral("/tmp/third"));
    EXPECT_EQ(clips[1].text, QStringLiteral("second"));
    EXPECT_EQ(clips[2].category, ClipCategory::Image);
    EXPECT_LT(clips[2].createdAt, clips[1].createdAt);
}

TEST_F(ClipboardMonitorTest, AChangeBeforeStartIsTakenAtStart)
{
    ClipboardMonitor late(m_store, m_pasteboard, m_workspace, {}, {});
    m_pasteboard.copyText(QStringLiteral("copied while starting up"));
    EXPECT_EQ(history().size(), 1); // the fixture's started monitor took it
    m_store.clearHistory();
    late.start();
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history()[0].text, QStringLiteral("copied while starting up"));
}

TEST_F(ClipboardMonitorTest, SkipsOwnSecretAndTransientContent)
{
    m_pasteboard.writeText(QStringLiteral("served by us"));

    for (const QString& marker : {QStringLiteral("org.nspasteboard.ConcealedType"), QStringLiteral("org.nspasteboard.TransientType")}) {
        FakePasteboard::Content secret = FakePasteboard::textContent(QStringLiteral("secret ") + marker);
        secret.types.append(marker);
        m_pasteboard.setContent(secret);
    }
    EXPECT_TRUE(history().isEmpty());

    m_pasteboard.copyText(QStringLiteral("another application's copy"));
    EXPECT_EQ(history().size(), 1);
}

// A text that looks like a secret leaves nothing in the store, says what it looked like,
// and is stored only when asked for, and only until the next copy.
TEST_F(ClipboardMonitorTest, SkipsTextsThatLookSecretUntilAskedToStoreThem)
{
    QSignalSpy skipped(m_monitor.get(), &ClipboardMonitor::secretSkipped);
    const QString token = QStringLiteral("ghp_0123456789abcdefghijABCDEFGHIJ012345");
    m_pasteboard.copyText(token);
    EXPECT_TRUE(history().isEmpty());
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_EQ(skipped[0][0].value<SecretKind>(), SecretKind::ServiceToken);

    advance(5000);
    EXPECT_TRUE(m_monitor->storeSkippedSecret());
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history()[0].text, token);
    EXPECT_EQ(history()[0].createdAt, m_now.addMSecs(-5000));
    EXPECT_FALSE(m_monitor->storeSkippedSecret());

    m_pasteboard.copyText(QStringLiteral("DB_PASSWORD=correct-horse"));
    m_pasteboard.copyText(QStringLiteral("an everyday copy"));
    EXPECT_FALSE(m_monitor->storeSkippedSecret());
    EXPECT_EQ(history().size(), 2);
    EXPECT_EQ(skipped.size(), 2);
}

TEST_F(ClipboardMonitorTest, StoresSecretLookingTextsOfKindsNotLookedFor)
{
    m_monitor->setRecognizedSecretKinds({SecretKind::PrivateKey});
    m_pasteboard.copyText(QStringLiteral("DB_PASSWORD=correct-horse"));
    m_monitor->setRecognizedSecretKinds({});
    m_pasteboard.copyText(QStringLiteral("ghp_0123456789abcdefghijABCDEFGHIJ012345"));
    EXPECT_EQ(history().size(), 2);
}

// Changes follow each other faster than any event loop turns: each one is recorded, and a
// copy right after our own write is not taken for it.
TEST_F(ClipboardMonitorTest, EveryChangeIsRecordedHoweverCloseTheyFollow)
{
    m_pasteboard.copyText(QStringLiteral("first"));
    m_pasteboard.copyText(QStringLiteral("second"));
    m_pasteboard.writeText(QStringLiteral("pasted by us"));
    m_pasteboard.copyText(QStringLiteral("copied right after the paste"));
    const QList<ClipItem> clips = history();
    QStringList texts;
    for (const ClipItem& clip : clips)
        texts.append(clip.text);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("copied right after the paste"), QStringLiteral("second"),
                                  QStringLiteral("first")}));
    EXPECT_EQ(m_delivered.size(), 3);
}

struct AttributionCase {
    const char* name;
    qint64 detectedAfterMs;
    QStringList excluded;
    std::optional<QString> expectedSource; // nullopt: nothing recorded
};

void PrintTo(const AttributionCase& c, std::ostream* os) { *os << c.name; }

class AttributionTest : public ClipboardMonitorTest, public testing::WithParamInterface<AttributionCase> {};

TEST_P(AttributionTest, AttributesByTheAttributionWindow)
{
    const AttributionCase& c = GetParam();
    m_excluded = c.excluded;
    m_workspace.activate(terminal); // editor was in front before
    advance(c.detectedAfterMs);
    m_pasteboard.copyText(QStringLiteral("copied"));
    const QList<ClipItem> clips = history();
    if (!c.expectedSource) {
        EXPECT_TRUE(clips.isEmpty());
        return;
    }
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0].sourceAppBundleID, c.expectedSource);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AttributionTest,
    testing::Values(AttributionCase{"PreviousWithinWindow", 299, {}, editor.appId},
                    AttributionCase{"CurrentAfterWindow", 300, {}, terminal.appId},
                    AttributionCase{"PreviousExcluded", 100, {editor.appId}, std::nullopt},
                    AttributionCase{"CurrentExcludedWithinWindow", 100, {terminal.appId}, std::nullopt},
                    AttributionCase{"PreviousExcludedAfterWindow", 500, {editor.appId}, terminal.appId}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ClipboardMonitorTest, ReactivatingTheSameProcessKeepsThePreviousApplication)
{
    m_workspace.activate(terminal);
    advance(1000);
    m_workspace.activate(terminal); // same pid: ignored, the switch time stays
    m_pasteboard.copyText(QStringLiteral("copied"));
    EXPECT_EQ(history().value(0).sourceAppBundleID, terminal.appId);
}

// The clipboard's thread may report a copy before the busy main thread has read the switch
// to the application it was made in; the switch is read first.
TEST_F(ClipboardMonitorTest, AnActivationNotReadYetIsReadBeforeTheCopyIsJudged)
{
    m_excluded = {vault.appId};
    m_workspace.activateUnread(vault);
    advance(1000);
    m_pasteboard.copyText(QStringLiteral("a password copied in the vault"));
    EXPECT_TRUE(history().isEmpty());
}

TEST_F(ClipboardMonitorTest, SourceMarkerOverridesTheFrontmostApplication)
{
    m_workspace.setRunningApplications({terminal});
    m_workspace.setInstalledApplication(QStringLiteral("org.gnome.Calculator"), QStringLiteral("Calculator"));
    const struct {
        QString marker;
        std::optional<QString> bundleID;
        QString name;
    } cases[] = {
        {terminal.appId, terminal.appId, terminal.name},
        {QStringLiteral("org.gnome.Calculator"), QStringLiteral("org.gnome.Calculator"), QStringLiteral("Calculator")},
        {QStringLiteral("com.example.unknown"), std::nullopt, QStringLiteral("com.example.unknown")},
    };
    for (const auto& c : cases) {
        FakePasteboard::Content marked = FakePasteboard::textContent(QStringLiteral("marked ") + c.marker);
        marked.strings.insert(QStringLiteral("org.nspasteboard.source"), c.marker);
        m_pasteboard.setContent(marked);
        const ClipItem clip = history().first();
        EXPECT_EQ(clip.sourceAppBundleID, c.bundleID) << c.marker.toStdString();
        EXPECT_EQ(clip.sourceAppName, c.name) << c.marker.toStdString();
    }
}

TEST_F(ClipboardMonitorTest, KeepsTheFirstTwentyFiveFilesInOrder)
{
    QList<QUrl> urls;
    for (int i = 0; i < 30; ++i)
        urls.append(QUrl::fromLocalFile(QStringLiteral("/home/u/file %1").arg(i)));
    urls.insert(3, QUrl(QStringLiteral("https://example.com/not-a-file")));
    FakePasteboard::Content files = FakePasteboard::urlsContent(urls);
    files.text = QStringLiteral("text that loses to the files");
    m_pasteboard.setContent(files);
    const QList<ClipItem> clips = history();
    ASSERT_EQ(clips.size(), 25);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(clips[i].category, ClipCategory::File);
        EXPECT_EQ(clips[i].text, QStringLiteral("/home/u/file %1").arg(i));
        EXPECT_EQ(clips[i].createdAt, m_now.addMSecs(-i));
    }
    EXPECT_EQ(g_log, QStringList{QStringLiteral("Vantor: 30 Dateien kopiert, nur die ersten 25 im Verlauf")});
}

TEST_F(ClipboardMonitorTest, RecordsOnlyAbsolutePathsOfThisHost)
{
    m_pasteboard.copyUrls({QUrl(QStringLiteral("file://fileserver/share/report.pdf")),
                           QUrl(QStringLiteral("file:notes/todo.txt")),
                           QUrl::fromEncoded("file:///tmp/a%00b"),
                           QUrl::fromEncoded("file://localhost/home/u/./x/../kept.txt")});
    QList<ClipItem> clips = history();
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0].text, QStringLiteral("/home/u/kept.txt"));

    // With no file of this machine among them, the text beside the URLs is what was copied.
    advance(1000);
    FakePasteboard::Content remote = FakePasteboard::urlsContent({QUrl(QStringLiteral("file://fileserver/share/report.pdf"))});
    remote.text = QStringLiteral("the text");
    m_pasteboard.setContent(remote);
    clips = history();
    ASSERT_EQ(clips.size(), 2);
    EXPECT_EQ(clips[0].category, ClipCategory::Text);
    EXPECT_EQ(clips[0].text, QStringLiteral("the text"));
}

TEST_F(ClipboardMonitorTest, TextRulesAndLimit)
{
    const struct {
        QString text;
        bool recorded;
    } cases[] = {
        {QStringLiteral(" \n\t \r\n"), false},
        {QString(ClipboardMonitor::textLimitBytes, QLatin1Char('a')), true},
        {QString(ClipboardMonitor::textLimitBytes + 1, QLatin1Char('b')), false},
        {QString(ClipboardMonitor::textLimitBytes / 2, QChar(0x00E9)), true}, // two UTF-8 bytes each
        {QString(ClipboardMonitor::textLimitBytes / 2, QChar(0x00FC)) + QLatin1Char('x'), false},
        {QStringLiteral("  keeps its spaces \n"), true},
    };
    for (const auto& c : cases) {
        m_pasteboard.copyText(c.text);
        const QList<ClipItem> clips = history();
        const bool found = std::any_of(clips.begin(), clips.end(), [&](const ClipItem& i) { return i.text == c.text; });
        EXPECT_EQ(found, c.recorded) << c.text.left(20).toStdString() << " of " << c.text.size();
    }
    EXPECT_EQ(g_log, (QStringList{QStringLiteral("Vantor: Textclip übersprungen (2097153 Bytes über Limit)"),
                                  QStringLiteral("Vantor: Textclip übersprungen (2097153 Bytes über Limit)")}));
}

TEST_F(ClipboardMonitorTest, StoresImagesOffTheMainThreadOncePerContent)
{
    // The bytes are taken as they are; "abc" has a well-known SHA-256.
    const QByteArray png("abc");
    FakePasteboard::Content copied = FakePasteboard::imageContent(png);
    copied.text = QStringLiteral("text beside the image");
    m_pasteboard.setContent(copied);
    finishImageWork();
    QList<ClipItem> clips = history();
    ASSERT_EQ(clips.size(), 1);
    const ClipItem image = clips[0];
    EXPECT_EQ(image.category, ClipCategory::Image);
    EXPECT_EQ(image.text, QStringLiteral("img:ba7816bf8f01cfea414140de"));
    EXPECT_EQ(image.byteCount, png.size());
    ASSERT_TRUE(image.imageFileName);
    EXPECT_TRUE(image.imageFileName->endsWith(QStringLiteral(".png")));
    EXPECT_EQ(*image.imageFileName, image.imageFileName->toUpper().replace(QStringLiteral(".PNG"), QStringLiteral(".png")));
    EXPECT_TRUE(m_converterCalled); // checked, then kept as it was
    QFile file(m_store.imagesDirectory() + QLatin1Char('/') + *image.imageFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), png);
    EXPECT_EQ(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(m_delivered.size(), 1);

    advance(5000);
    m_pasteboard.copyImage(png);
    finishImageWork();
    clips = history();
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0].createdAt, m_now);
    EXPECT_EQ(QDir(m_store.imagesDirectory()).entryList(QDir::Files), QStringList{*image.imageFileName});
}

TEST_F(ClipboardMonitorTest, ConvertsOtherImagesAndDropsUndecodableOnes)
{
    m_pasteboard.copyImage("bad tiff", false, QStringLiteral("image/tiff"));
    finishImageWork();
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(g_log.isEmpty());

    m_pasteboard.copyImage("good tiff", false, QStringLiteral("image/tiff"));
    finishImageWork();
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history()[0].byteCount, QByteArray("\x89PNG converted good tiff").size());
}

TEST_F(ClipboardMonitorTest, RefusedPngStoresNothing)
{
    m_pasteboard.copyImage("bad png");
    finishImageWork();
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(QDir(m_store.imagesDirectory()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(m_delivered.isEmpty());
}

TEST_F(ClipboardMonitorTest, PayloadsOverTheLimitsAreLeftUnreadAndTheNextCopyIsRecorded)
{
    EXPECT_EQ(m_pasteboard.readLimits().textBytes, ClipboardMonitor::textLimitBytes);
    EXPECT_EQ(m_pasteboard.readLimits().imageBytes, ClipboardMonitor::imageLimitBytes);
    const struct {
        platform::SkippedPayload skipped;
        QStringList logged;
    } cases[] = {
        {{platform::SkippedPayload::Kind::Text, 200'000'000},
         {QStringLiteral("Vantor: Textclip übersprungen (200000000 Bytes über Limit)")}},
        {{platform::SkippedPayload::Kind::Image, 300'000'000}, {}},
    };
    for (const auto& c : cases) {
        g_log.clear();
        FakePasteboard::Content offered = FakePasteboard::textContent({});
        offered.text.reset();
        offered.skipped = c.skipped;
        m_pasteboard.setContent(offered);
        finishImageWork();
        EXPECT_TRUE(history().isEmpty());
        EXPECT_EQ(g_log, c.logged);
    }
    m_pasteboard.copyText(QStringLiteral("a normal copy"));
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history()[0].text, QStringLiteral("a normal copy"));
}

TEST_F(ClipboardMonitorTest, SaysOnceWhenStoringStartsFailingAndWhenItWorksAgain)
{
    QSignalSpy problems(m_monitor.get(), &ClipboardMonitor::storeProblemChanged);
    const QString path = m_dir.path() + QStringLiteral("/history.sqlite");
    const auto exec = [&](const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
    };
    // Every write fails, as on a full disk, until the cause is gone.
    exec("CREATE TRIGGER full BEFORE INSERT ON clip BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    m_pasteboard.copyText(QStringLiteral("first lost"));
    advance(1000);
    m_pasteboard.copyText(QStringLiteral("second lost"));
    ASSERT_EQ(problems.count(), 1) << "one notice, not one per copy";
    EXPECT_TRUE(problems.at(0).at(0).toString().contains(QStringLiteral("full")));
    EXPECT_FALSE(m_monitor->storeProblem().isEmpty());

    exec("DROP TRIGGER full");
    advance(1000);
    m_pasteboard.copyText(QStringLiteral("stored again"));
    ASSERT_EQ(problems.count(), 2);
    EXPECT_TRUE(problems.at(1).at(0).toString().isEmpty());
    EXPECT_EQ(history().size(), 1);
}

TEST_F(ClipboardMonitorTest, LogsStoreFailuresAndGoesOn)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir.path() + QStringLiteral("/history.sqlite")).toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TRIGGER refuse BEFORE INSERT ON clip WHEN NEW.text = 'refused' "
                               "BEGIN SELECT RAISE(ABORT, 'refused by test'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    m_pasteboard.copyText(QStringLiteral("refused"));
    ASSERT_EQ(g_log.size(), 1);
    EXPECT_TRUE(g_log[0].startsWith(QStringLiteral("Vantor: Eintrag konnte nicht gespeichert werden: "))) << g_log[0].toStdString();
    m_pasteboard.copyText(QStringLiteral("accepted"));
    EXPECT_EQ(history().size(), 1);
}

TEST_F(ClipboardMonitorTest, ServesTheNewestClipWhenItsOwnerQuits)
{
    ClipHistory clips(m_store);
    ClipboardWriter writer(clips, *m_monitor, m_pasteboard);
    m_pasteboard.copyText(QStringLiteral("keep me"));
    m_pasteboard.simulateOwnerVanished();
    ASSERT_EQ(m_pasteboard.writes().size(), 1);
    EXPECT_EQ(m_pasteboard.writes()[0].payload.toString(), QStringLiteral("keep me"));
    EXPECT_EQ(history().size(), 1); // our own write is not a new clip
    EXPECT_EQ(m_delivered.size(), 1);

    // A secret that vanishes is never brought back, nor is the clip before it.
    m_pasteboard.clearWrites();
    FakePasteboard::Content secret = FakePasteboard::textContent(QStringLiteral("password"));
    secret.types = QStringList{QStringLiteral("org.nspasteboard.ConcealedType")};
    m_pasteboard.setContent(secret);
    m_pasteboard.simulateOwnerVanished();
    EXPECT_TRUE(m_pasteboard.writes().isEmpty());
}

// A real 1x1 PNG, so that the test does not hang on how images are checked.
const QByteArray onePixelPng = QByteArray::fromRawData(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00"
    "\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x00\x03\x01\x01\x00\xc9"
    "\xfe\x92\xef\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    69);

class OwnerVanishedTest : public ClipboardMonitorTest {
protected:
    ClipHistory m_clips{m_store};
    ClipboardWriter m_writer{m_clips, *m_monitor, m_pasteboard};

    static QList<QUrl> fileUrls(const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        return urls;
    }
};

TEST_F(OwnerVanishedTest, ServesEveryFileOfTheVanishedCopyInOrder)
{
    const QStringList paths = {QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b c.txt"), QStringLiteral("/tmp/d.txt")};
    m_pasteboard.copyUrls(fileUrls(paths));
    m_pasteboard.simulateOwnerVanished();
    ASSERT_EQ(m_pasteboard.writes().size(), 1);
    EXPECT_EQ(m_pasteboard.writes()[0].kind, FakePasteboard::WriteKind::File);
    EXPECT_EQ(m_pasteboard.writes()[0].payload.toStringList(), paths);
    EXPECT_EQ(m_pasteboard.urls(), fileUrls(paths));
    EXPECT_EQ(history().size(), 3);
}

// What the user removed after the copy stays removed, also from the clipboard.
TEST_F(OwnerVanishedTest, NeverServesWhatWasDeletedOrClearedSince)
{
    struct Case {
        const char* name;
        QStringList copied;
        std::function<void(ClipStore&)> removeSince;
        QVariant served; // invalid: nothing served
    };
    const QStringList files = {QStringLiteral("/tmp/one"), QStringLiteral("/tmp/two"), QStringLiteral("/tmp/three")};
    const QList<Case> cases = {
        {"text deleted", {}, [](ClipStore& store) { store.remove(store.fetchAll().first()); }, {}},
        {"history cleared", {}, [](ClipStore& store) { store.clearHistory(); }, {}},
        {"one of three files deleted", files,
         [](ClipStore& store) {
             for (const ClipItem& clip : store.fetchAll()) {
                 if (clip.text == QStringLiteral("/tmp/two"))
                     store.remove(clip);
             }
         },
         QStringList{QStringLiteral("/tmp/one"), QStringLiteral("/tmp/three")}},
        {"all files cleared", files, [](ClipStore& store) { store.clearHistory(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pasteboard.clearWrites();
        if (c.copied.isEmpty())
            m_pasteboard.copyText(QStringLiteral("copied then removed"));
        else
            m_pasteboard.copyUrls(fileUrls(c.copied));
        c.removeSince(m_store);
        m_pasteboard.simulateOwnerVanished();
        if (!c.served.isValid()) {
            EXPECT_TRUE(m_pasteboard.writes().isEmpty());
        } else {
            ASSERT_EQ(m_pasteboard.writes().size(), 1);
            EXPECT_EQ(m_pasteboard.writes()[0].payload, c.served);
        }
        m_store.clearHistory();
    }
}

// Images are stored after their change is handled: one whose owner quits first is served
// once it is stored, unless something else came onto the clipboard meanwhile.
TEST_F(OwnerVanishedTest, ImageStoredAfterItsOwnerQuitIsServedIfTheClipboardIsStillEmpty)
{
    m_pasteboard.copyImage(onePixelPng);
    m_pasteboard.simulateOwnerVanished();
    EXPECT_TRUE(m_pasteboard.writes().isEmpty());
    finishImageWork();
    ASSERT_EQ(m_pasteboard.writes().size(), 1);
    EXPECT_EQ(m_pasteboard.writes()[0].kind, FakePasteboard::WriteKind::Png);
    EXPECT_EQ(m_pasteboard.writes()[0].payload.toByteArray(), onePixelPng);

    m_pasteboard.clearWrites();
    m_store.clearHistory();
    m_pasteboard.copyImage(onePixelPng);
    m_pasteboard.simulateOwnerVanished();
    m_pasteboard.setContent({}); // another owner took the clipboard and left it empty
    finishImageWork();
    EXPECT_TRUE(m_pasteboard.writes().isEmpty());
    EXPECT_EQ(history().size(), 1);
}

} // namespace

namespace {

// A pause reaches the clipboard, which then reads nothing; what was copied meanwhile is not
// recorded when the pause ends, the next copy is.
TEST_F(ClipboardMonitorTest, WhilePausedNothingIsReadNorRecordedLater)
{
    m_monitor->setPaused(true);
    EXPECT_TRUE(m_pasteboard.isPaused());
    m_pasteboard.copyText(QStringLiteral("copied while paused"));
    EXPECT_TRUE(m_pasteboard.isUnread());
    m_monitor->setPaused(false);
    EXPECT_FALSE(m_pasteboard.isPaused());
    m_monitor->processChange();
    EXPECT_TRUE(history().isEmpty());

    // Content read before the pause began but handed over after it is not recorded either.
    m_monitor->setPaused(true);
    m_pasteboard.setPaused(false); // as if the clipboard's thread had read it already
    m_pasteboard.copyText(QStringLiteral("read, but arriving paused"));
    EXPECT_TRUE(history().isEmpty());

    m_monitor->setPaused(false);
    m_pasteboard.copyText(QStringLiteral("copied after the pause"));
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history()[0].text, QStringLiteral("copied after the pause"));
}

struct ClearCase {
    const char* name;
    enum class How { Emptied, EmptyText, BlankText, OwnerQuit } how;
    RunningApplication clearedIn;
    qint64 afterMs;
    bool forgotten;
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class ClearingTest : public ClipboardMonitorTest, public testing::WithParamInterface<ClearCase> {};

// A copy leaves the history again when the application it was copied in clears the clipboard
// within 90 s, while it is still in front; a quitting owner or another application's clearing
// does not take it.
TEST_P(ClearingTest, ForgetsTheCopyItsApplicationClears)
{
    const ClearCase& c = GetParam();
    m_pasteboard.copyText(QStringLiteral("kept before"));
    advance(1000);
    m_pasteboard.copyText(QStringLiteral("s3cret-but-plain"));
    ASSERT_EQ(history().size(), 2);
    QSignalSpy forgotten(m_monitor.get(), &ClipboardMonitor::forgotten);

    if (c.clearedIn.appId != editor.appId)
        m_workspace.activate(c.clearedIn);
    advance(c.afterMs);
    switch (c.how) {
    case ClearCase::How::Emptied:
        m_pasteboard.simulateCleared();
        break;
    case ClearCase::How::EmptyText:
        m_pasteboard.copyText(QString());
        break;
    case ClearCase::How::BlankText:
        m_pasteboard.copyText(QStringLiteral(" \n"));
        break;
    case ClearCase::How::OwnerQuit:
        m_pasteboard.simulateOwnerVanished();
        break;
    }

    const QList<ClipItem> clips = history();
    ASSERT_EQ(clips.size(), c.forgotten ? 1 : 2);
    EXPECT_EQ(clips.last().text, QStringLiteral("kept before"));
    ASSERT_EQ(forgotten.size(), c.forgotten ? 1 : 0);
    if (c.forgotten) {
        EXPECT_EQ(forgotten[0][0].value<ClipItem>().text, QStringLiteral("s3cret-but-plain"));
        // Nothing is left to serve again should the clipboard be found empty.
        EXPECT_TRUE(m_monitor->recordedFrom(m_pasteboard.changeCount() - 1).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClearingTest,
    testing::Values(ClearCase{"EmptiedBySameApplication", ClearCase::How::Emptied, editor, 2000, true},
                    ClearCase{"EmptyTextBySameApplication", ClearCase::How::EmptyText, editor, 2000, true},
                    ClearCase{"BlankTextBySameApplication", ClearCase::How::BlankText, editor, 2000, true},
                    ClearCase{"AtNinetySeconds", ClearCase::How::Emptied, editor, 90'000, true},
                    ClearCase{"AfterNinetySeconds", ClearCase::How::Emptied, editor, 90'001, false},
                    ClearCase{"ByAnotherApplication", ClearCase::How::Emptied, terminal, 2000, false},
                    ClearCase{"OwnerQuit", ClearCase::How::OwnerQuit, editor, 2000, false}),
    [](const auto& param) { return std::string(param.param.name); });

// Only the newest copy is taken back: once another copy followed, a clearing takes nothing.
TEST_F(ClipboardMonitorTest, AClearingAfterALaterCopyTakesNothing)
{
    m_pasteboard.copyText(QStringLiteral("the password"));
    m_workspace.activate(terminal);
    advance(1000);
    m_pasteboard.copyText(QStringLiteral("copied in the terminal"));
    m_workspace.activate(editor);
    advance(1000);
    m_pasteboard.simulateCleared();
    EXPECT_EQ(history().size(), 2);
}

} // namespace
