#include "PasteboardContract.h"

#include "platform/fake/FakePasteboard.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace vantor::test {

using platform::FakePasteboard;

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, PasteboardContract, FakePasteboard);

TEST(FakePasteboardTest, RecordsEveryWriteInOrder)
{
    FakePasteboard pasteboard;
    pasteboard.writeText(QStringLiteral("text"));
    pasteboard.writeFile(QStringLiteral("/tmp/file"));
    pasteboard.writePng(QByteArray("png"));
    const QList<FakePasteboard::Write> expected = {
        { FakePasteboard::WriteKind::Text, QStringLiteral("text") },
        { FakePasteboard::WriteKind::File, QStringLiteral("/tmp/file") },
        { FakePasteboard::WriteKind::Png, QByteArray("png") },
    };
    EXPECT_EQ(pasteboard.writes(), expected);
}

TEST(FakePasteboardTest, ScriptedCopyIsForeignContentAndMovesTheCount)
{
    FakePasteboard pasteboard;
    pasteboard.writeText(QStringLiteral("ours"));
    const qint64 before = pasteboard.changeCount();
    FakePasteboard::Content content;
    content.types = { QStringLiteral("UTF8_STRING"), QStringLiteral("org.nspasteboard.source") };
    content.strings.insert(QStringLiteral("org.nspasteboard.source"), QStringLiteral("org.example.Editor"));
    content.text = QStringLiteral("theirs");
    QSignalSpy changed(&pasteboard, &FakePasteboard::changed);
    pasteboard.setContent(content);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(pasteboard.changeCount(), before + 1);
    EXPECT_FALSE(pasteboard.isOwnContent());
    EXPECT_EQ(pasteboard.plainText(), QStringLiteral("theirs"));
    EXPECT_EQ(pasteboard.string(QStringLiteral("org.nspasteboard.source")), QStringLiteral("org.example.Editor"));
    EXPECT_FALSE(pasteboard.string(QStringLiteral("text/html")).has_value());
}

TEST(FakePasteboardTest, VanishedOwnerEmptiesTheClipboardAndReportsTheVanishedCount)
{
    FakePasteboard pasteboard;
    pasteboard.copyText(QStringLiteral("from an application that quits"));
    const qint64 vanishedAt = pasteboard.changeCount();
    QSignalSpy spy(&pasteboard, &FakePasteboard::ownerVanished);
    QSignalSpy changed(&pasteboard, &FakePasteboard::changed);
    pasteboard.simulateOwnerVanished();
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toLongLong(), vanishedAt);
    EXPECT_GT(pasteboard.changeCount(), vanishedAt);
    EXPECT_TRUE(pasteboard.types().isEmpty());
    EXPECT_FALSE(pasteboard.plainText().has_value());
}

} // namespace vantor::test
