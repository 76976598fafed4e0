#include "PasteboardContract.h"
#include "WaylandTestDisplay.h"
#include "WaylandTestOwner.h"

#include "platform/wayland/WaylandPasteboard.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace vantor::test {

using platform::WaylandPasteboard;

namespace {

// The pasteboards made by the contract connect to $WAYLAND_DISPLAY: here always the private
// compositor, never a developer's session (this binary runs no Qt windows).
class PrivateCompositor : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (testWaylandDisplay().isEmpty())
            GTEST_SKIP() << "no private Wayland compositor (VANTOR_TEST_WAYLAND_DISPLAY; scripts/with-wayland.sh)";
        qputenv("WAYLAND_DISPLAY", testWaylandDisplay());
    }
};

[[maybe_unused]] ::testing::Environment* const compositor = ::testing::AddGlobalTestEnvironment(new PrivateCompositor);

constexpr int waitMs = 10000;

QByteArray pasted(const char* type)
{
    return runWaylandClient(QStringLiteral("wl-paste"), { QStringLiteral("--no-newline"), QStringLiteral("--type"),
                                                          QString::fromLatin1(type) });
}

// `wl-copy --foreground`: owns the clipboard until it is killed, which empties it.
class WlCopy {
public:
    WlCopy(const QByteArray& data, const char* type)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLocal8Bit(testWaylandDisplay()));
        m_process.setProcessEnvironment(environment);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("wl-copy"),
            { QStringLiteral("--foreground"), QStringLiteral("--type"), QString::fromLatin1(type) });
        EXPECT_TRUE(m_process.waitForStarted()) << "wl-copy is needed for these tests";
        m_process.write(data);
        m_process.closeWriteChannel();
    }
    ~WlCopy() { quit(); }
    WlCopy(const WlCopy&) = delete;
    WlCopy& operator=(const WlCopy&) = delete;

    void quit()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Wayland, PasteboardContract, WaylandPasteboard);

class PasteboardWaylandTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pasteboard.isConnected()) << "needs a compositor with data control"; }

    bool waitForChangeAfter(qint64 count)
    {
        return QTest::qWaitFor([&] { return pasteboard.changeCount() > count; }, waitMs);
    }

    std::unique_ptr<WlCopy> copy(const QByteArray& data, const char* type)
    {
        const qint64 before = pasteboard.changeCount();
        auto owner = std::make_unique<WlCopy>(data, type);
        EXPECT_TRUE(waitForChangeAfter(before)) << "the copy was not seen";
        return owner;
    }

    WaylandPasteboard pasteboard;
};

// ---------------------------------------------------------------- reading other clients

struct CopyCase {
    const char* name;
    const char* type;
    QByteArray data;
    QString text;
    QList<QUrl> urls;
    bool image = false;
};

void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << c.name;
}

class WlCopyContent : public PasteboardWaylandTest, public ::testing::WithParamInterface<CopyCase> { };

TEST_P(WlCopyContent, IsReadAsOnX11)
{
    const CopyCase& c = GetParam();
    auto owner = copy(c.data, c.type);
    EXPECT_FALSE(pasteboard.isOwnContent());
    EXPECT_EQ(pasteboard.plainText(), c.text.isNull() ? std::nullopt : std::optional<QString>(c.text));
    EXPECT_EQ(pasteboard.urls(), c.urls);
    EXPECT_EQ(pasteboard.image().has_value(), c.image);
    if (c.image) {
        EXPECT_EQ(pasteboard.image()->data, c.data);
        EXPECT_TRUE(pasteboard.image()->isPng);
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, WlCopyContent,
    ::testing::Values(
        CopyCase { "text", "text/plain;charset=utf-8", "héllo wörld ✓ 日本語", QStringLiteral("héllo wörld ✓ 日本語"), {}, false },
        CopyCase { "lines", "text/plain", "two\nlines\n", QStringLiteral("two\nlines\n"), {}, false },
        CopyCase { "png", "image/png", QByteArray("\x89PNG\r\n\x1a\nnot really", 18), {}, {}, true },
        CopyCase { "files", "text/uri-list", "file:///tmp/a%20b/x.txt\r\nfile:///tmp/y.txt\r\n", {},
            { QUrl::fromLocalFile(QStringLiteral("/tmp/a b/x.txt")), QUrl::fromLocalFile(QStringLiteral("/tmp/y.txt")) }, false }),
    [](const ::testing::TestParamInfo<CopyCase>& param) { return std::string(param.param.name); });

TEST_F(PasteboardWaylandTest, EveryCopyIsAChangeEvenOfTheSameText)
{
    qint64 previous = pasteboard.changeCount();
    std::vector<std::unique_ptr<WlCopy>> owners; // each quits by itself once the next one takes over
    for (const char* text : { "first", "second", "second" }) {
        owners.push_back(copy(text, "text/plain"));
        EXPECT_EQ(pasteboard.plainText(), QString::fromUtf8(text));
        EXPECT_GT(pasteboard.changeCount(), previous) << text;
        previous = pasteboard.changeCount();
    }
}

TEST_F(PasteboardWaylandTest, SecretHintedOfferIsNeverRead)
{
    const qint64 before = pasteboard.changeCount();
    WaylandTestOwner owner({ { "x-kde-passwordManagerHint", "secret" }, { "text/plain", "hunter2" } });
    ASSERT_TRUE(owner.isValid());
    ASSERT_TRUE(waitForChangeAfter(before));
    EXPECT_TRUE(pasteboard.types().contains(QStringLiteral("org.nspasteboard.ConcealedType")));
    EXPECT_FALSE(pasteboard.plainText().has_value());
    EXPECT_EQ(owner.requested(), QList<QByteArray> { "x-kde-passwordManagerHint" });
}

TEST_F(PasteboardWaylandTest, OverLimitTextIsLeftUnreadWithItsSize)
{
    pasteboard.setReadLimits({ 10, 10 });
    auto owner = copy("more than ten bytes of text", "text/plain");
    EXPECT_FALSE(pasteboard.plainText().has_value());
    ASSERT_TRUE(pasteboard.skippedPayload().has_value());
    EXPECT_EQ(pasteboard.skippedPayload()->kind, platform::SkippedPayload::Kind::Text);
    EXPECT_GT(pasteboard.skippedPayload()->bytes, 10);
}

TEST_F(PasteboardWaylandTest, SilentOwnerTimesOutAndTheNextCopyIsRead)
{
    pasteboard.setConversionTimeout(std::chrono::milliseconds(300));
    qint64 before = pasteboard.changeCount();
    auto silent = std::make_unique<WaylandTestOwner>(QMap<QByteArray, QByteArray> { { "text/plain", QByteArray() } });
    ASSERT_TRUE(silent->isValid());
    ASSERT_TRUE(waitForChangeAfter(before)) << "the silent owner's content was never given up on";
    EXPECT_FALSE(pasteboard.plainText().has_value());
    before = pasteboard.changeCount();
    auto next = copy("after the silent one", "text/plain");
    EXPECT_EQ(pasteboard.plainText(), QStringLiteral("after the silent one"));
}

// ---------------------------------------------------------------- our own writes

TEST_F(PasteboardWaylandTest, OwnWriteIsServedToOtherClientsAndCountedOnce)
{
    QSignalSpy changes(&pasteboard, &platform::Pasteboard::changed);
    ASSERT_TRUE(pasteboard.writeText(QStringLiteral("from vantor ✓")));
    EXPECT_EQ(pasted("text/plain;charset=utf-8"), QStringLiteral("from vantor ✓").toUtf8());
    // The compositor's report of our own selection is not another change.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.size(), 1);
    EXPECT_TRUE(pasteboard.isOwnContent());
}

TEST_F(PasteboardWaylandTest, OwnFilesAndPngAreServedInTheirTypes)
{
    ASSERT_TRUE(pasteboard.writeFiles({ QStringLiteral("/tmp/a b/ü.txt"), QStringLiteral("/tmp/c") }));
    EXPECT_EQ(pasted("text/uri-list"), QByteArray("file:///tmp/a%20b/%C3%BC.txt\r\nfile:///tmp/c\r\n"));
    const QByteArray png("\x89PNG\r\n\x1a\nrest", 12);
    ASSERT_TRUE(pasteboard.writePng(png));
    EXPECT_EQ(pasted("image/png"), png);
}

TEST_F(PasteboardWaylandTest, WriteOfAnotherVantorPasteboardIsOwnContent)
{
    WaylandPasteboard other;
    const qint64 before = pasteboard.changeCount();
    ASSERT_TRUE(other.writeText(QStringLiteral("other")));
    ASSERT_TRUE(waitForChangeAfter(before));
    EXPECT_TRUE(pasteboard.isOwnContent());
}

// ---------------------------------------------------------------- owners that quit

TEST_F(PasteboardWaylandTest, OwnerQuittingEmitsOwnerVanishedWithTheCountOfItsContent)
{
    auto owner = copy("kept", "text/plain");
    const qint64 copied = pasteboard.changeCount();
    QSignalSpy vanished(&pasteboard, &platform::Pasteboard::ownerVanished);
    owner->quit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vanished.isEmpty(); }, waitMs));
    EXPECT_EQ(vanished.first().first().toLongLong(), copied);
    EXPECT_TRUE(pasteboard.types().isEmpty());
}

TEST_F(PasteboardWaylandTest, WriteAfterTheOwnerQuitIsPastedByOthers)
{
    auto owner = copy("the clip", "text/plain");
    QSignalSpy vanished(&pasteboard, &platform::Pasteboard::ownerVanished);
    owner->quit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vanished.isEmpty(); }, waitMs));
    ASSERT_TRUE(pasteboard.writeText(QStringLiteral("the clip")));
    EXPECT_EQ(pasted("text/plain"), QByteArray("the clip"));
}

// ---------------------------------------------------------------- the primary selection

// What is selected with the mouse: read once it rests, a selection that moves on at once is
// never read, and a copy to the clipboard is not mistaken for it. Its reader takes nothing.
TEST(PrimarySelectionWaylandTest, IsReadWhereItRestsApartFromTheClipboard)
{
    using platform::wayland::Selection;
    WaylandPasteboard primary(nullptr, {}, Selection::Primary);
    ASSERT_TRUE(primary.isConnected()) << "needs a compositor whose data control has the primary selection";
    QSignalSpy changes(&primary, &platform::Pasteboard::changed);

    WaylandTestOwner growing({ { "text/plain", "sel" } }, Selection::Primary);
    WaylandTestOwner grown({ { "text/plain", "selected" } }, Selection::Primary);
    WaylandTestOwner copied({ { "text/plain", "copied" } });
    ASSERT_TRUE(growing.isValid() && grown.isValid() && copied.isValid());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !changes.isEmpty(); }, waitMs));
    EXPECT_EQ(primary.plainText(), QStringLiteral("selected"));
    EXPECT_TRUE(growing.requested().isEmpty());
    EXPECT_TRUE(copied.requested().isEmpty());
    EXPECT_EQ(changes.size(), 1);

    EXPECT_FALSE(primary.writeText(QStringLiteral("never")));
}

} // namespace vantor::test
