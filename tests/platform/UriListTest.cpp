#include "platform/FileUrl.h"
#include "platform/selection/UriList.h"

#include <gtest/gtest.h>

namespace vantor::test {

namespace UriList = platform::selection::UriList;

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

// What a file list may name: a file of this machine, by absolute path.
struct FileUrlCase {
    const char* encoded;
    const char* path; // nullptr: not a file of this machine
};

void PrintTo(const FileUrlCase& c, std::ostream* out)
{
    *out << c.encoded;
}

class LocalFilePathTest : public ::testing::TestWithParam<FileUrlCase> { };

TEST_P(LocalFilePathTest, OnlyAbsolutePathsOfThisHost)
{
    const QUrl url = QUrl::fromEncoded(QByteArray(GetParam().encoded));
    const std::optional<QString> path = platform::localFilePath(url);
    if (GetParam().path) {
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(*path, QString::fromUtf8(GetParam().path));
    } else {
        EXPECT_FALSE(path.has_value()) << path->toStdString();
    }
    // A file list holding only such a URL does not count as files.
    EXPECT_EQ(UriList::containsLocalFile({ url }), GetParam().path != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Urls, LocalFilePathTest,
    ::testing::Values(FileUrlCase{ "file:///home/u/a%20b.txt", "/home/u/a b.txt" },
        FileUrlCase{ "file://localhost/home/u/x", "/home/u/x" },
        FileUrlCase{ "file://LOCALHOST/home/u/x", "/home/u/x" },
        FileUrlCase{ "FILE:///home/u/x", "/home/u/x" },
        FileUrlCase{ "file:/home/u/x", "/home/u/x" },
        FileUrlCase{ "file:///home/u/./docs/../x//y/", "/home/u/x/y" },
        FileUrlCase{ "file:///../../etc/passwd", "/etc/passwd" },
        FileUrlCase{ "file:///", "/" },
        FileUrlCase{ "file:///..", "/" },
        FileUrlCase{ "file:///tmp/%C3%BC%23%3F.txt", "/tmp/ü#?.txt" },
        FileUrlCase{ "file:///tmp/line%0Abreak", "/tmp/line\nbreak" },
        FileUrlCase{ "file://fileserver/share/report.pdf", nullptr },
        FileUrlCase{ "file://192.168.1.20/etc/passwd", nullptr },
        FileUrlCase{ "file://localhost.evil.example/x", nullptr },
        FileUrlCase{ "file:relative/path.txt", nullptr },
        FileUrlCase{ "file:", nullptr },
        FileUrlCase{ "file://", nullptr },
        FileUrlCase{ "file:///tmp/a%00b", nullptr },
        FileUrlCase{ "file:///tmp/%FF%FE", nullptr },
        FileUrlCase{ "file://user@localhost/tmp/x", nullptr },
        FileUrlCase{ "file://localhost:8080/tmp/x", nullptr },
        FileUrlCase{ "file:///tmp/x?query", nullptr },
        FileUrlCase{ "file:///tmp/x#fragment", nullptr },
        FileUrlCase{ "https://example.org/tmp/x", nullptr },
        FileUrlCase{ "smb://server/share/x", nullptr }));

} // namespace vantor::test
