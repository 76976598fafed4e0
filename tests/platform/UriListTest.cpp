#include "platform/x11/UriList.h"

#include <gtest/gtest.h>

namespace vantor::test {

namespace UriList = platform::x11::UriList;

class UriListRoundTrip : public ::testing::TestWithParam<const char*> { };

TEST_P(UriListRoundTrip, BothFormatsGiveThePathBack)
{
    const QString path = QString::fromUtf8(GetParam());
    const QList<QUrl> fromUriList = UriList::parse(UriList::forFile(path));
    const QList<QUrl> fromGnome = UriList::parseGnomeCopiedFiles(UriList::gnomeCopiedFilesForFile(path));
    ASSERT_EQ(fromUriList.size(), 1);
    ASSERT_EQ(fromGnome.size(), 1);
    EXPECT_EQ(fromUriList.first().toLocalFile(), path);
    EXPECT_EQ(fromGnome.first().toLocalFile(), path);
}

INSTANTIATE_TEST_SUITE_P(Paths, UriListRoundTrip,
    ::testing::Values("/tmp/plain.txt", "/tmp/dir with space/file.txt", "/home/ü/ñandú ✓.png", "/tmp/100%/a#b?c.txt",
        "/tmp/[brackets]/x;y=z&w+v.txt", "/tmp/tab\tand\nnewline", "/tmp/trailing/"));

TEST(UriListTest, FileUrisArePercentEncodedUtf8)
{
    EXPECT_EQ(UriList::forFile(QStringLiteral("/tmp/a b/ü#.txt")), QByteArray("file:///tmp/a%20b/%C3%BC%23.txt\r\n"));
    EXPECT_EQ(UriList::gnomeCopiedFilesForFile(QStringLiteral("/tmp/a b")), QByteArray("copy\nfile:///tmp/a%20b"));
}

TEST(UriListTest, ParsingSkipsCommentsAndBlankLinesAndKeepsOtherSchemes)
{
    const QList<QUrl> urls = UriList::parse("# made by a file manager\r\nfile:///a/b%20c\r\n\r\nhttps://example.org/x\r\n");
    const QList<QUrl> expected = { QUrl(QStringLiteral("file:///a/b c")), QUrl(QStringLiteral("https://example.org/x")) };
    EXPECT_EQ(urls, expected);
    EXPECT_TRUE(UriList::containsLocalFile(urls));
    EXPECT_FALSE(UriList::containsLocalFile({ QUrl(QStringLiteral("https://example.org/")) }));
}

TEST(UriListTest, CutFilesReadAsFiles)
{
    const QList<QUrl> urls = UriList::parseGnomeCopiedFiles("cut\nfile:///x\nfile:///y");
    EXPECT_EQ(urls, QList<QUrl>({ QUrl(QStringLiteral("file:///x")), QUrl(QStringLiteral("file:///y")) }));
}

} // namespace vantor::test
