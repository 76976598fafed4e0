#include "ClipboardTestLock.h"
#include "TestSelectionOwner.h"

#include "platform/x11/X11Pasteboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

namespace vantor::test {

using platform::X11Pasteboard;
using Target = TestSelectionOwner::Target;

namespace {

[[maybe_unused]] ::testing::Environment* const clipboardLock =
    ::testing::AddGlobalTestEnvironment(new ClipboardTestLock);

constexpr int waitMs = 5000;

// Qt's clipboard of this process (what a search field copies) writes through Qt's own X
// connection, not through the pasteboard's: the pasteboard still has to know it as its own.
class PasteboardOwnProcessTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(m_pasteboard.isConnected());
    }

    bool waitForChangeAfter(qint64 count)
    {
        return QTest::qWaitFor([&] { return m_pasteboard.changeCount() > count; }, waitMs);
    }

    X11Pasteboard m_pasteboard;
};

TEST_F(PasteboardOwnProcessTest, CopyThroughQtsClipboardIsOwnAndNotRead)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const QString& text : {QStringLiteral("typed in the search field"), QStringLiteral("and once more")}) {
        SCOPED_TRACE(text.toStdString());
        const qint64 before = m_pasteboard.changeCount();
        clipboard->setText(text, QClipboard::Clipboard);
        ASSERT_TRUE(waitForChangeAfter(before));
        EXPECT_TRUE(m_pasteboard.isOwnContent());
        EXPECT_FALSE(m_pasteboard.plainText().has_value());
    }

    // Another client's copy right after it is not ours.
    TestSelectionOwner other(QList<Target> { { "UTF8_STRING", "copied elsewhere" } });
    const qint64 before = m_pasteboard.changeCount();
    ASSERT_TRUE(other.own());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pasteboard.plainText() == QStringLiteral("copied elsewhere"); }, waitMs));
    EXPECT_GT(m_pasteboard.changeCount(), before);
    EXPECT_FALSE(m_pasteboard.isOwnContent());
}

} // namespace

} // namespace vantor::test
