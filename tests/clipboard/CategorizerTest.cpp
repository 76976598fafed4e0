/*
 * Table-driven tests of Categorizer, which sorts clip text into colour, URL, code or plain text
 * from the text and, optionally, the id of the app it came from. They also cover its terminal and
 * code-source id lists and its trimming. Further tests cover writing and reading stored dates, the
 * row titles clipTitle builds, and elided, which cuts text at user-perceived characters.
 */
#include "clipboard/Categorizer.h"
#include "clipboard/ClipItem.h"
#include "clipboard/ClipTitle.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vantor;

namespace {

// name labels the generated test and its failure output; a source of nullopt means the clip has no
// source app.
struct CategorizeCase {
    const char* name;
    QString text;
    std::optional<QString> source;
    ClipCategory expected;
};

// gtest calls this PrintTo to show a case, so failures print its name instead of raw bytes.
void PrintTo(const CategorizeCase& c, std::ostream* os) { *os << c.name; }

const std::optional<QString> xcode = QStringLiteral("com.apple.dt.Xcode");
const std::optional<QString> gnomeTerminal = QStringLiteral("org.gnome.Terminal");
const std::optional<QString> notes = QStringLiteral("org.gnome.TextEditor");
const std::optional<QString> none = std::nullopt;

class CategorizeTest : public testing::TestWithParam<CategorizeCase> {};

TEST_P(CategorizeTest, Categorizes)
{
    const CategorizeCase& c = GetParam();
    EXPECT_EQ(Categorizer::categorize(c.text, c.source), c.expected) << c.text.toStdString();
}

// The rows show the rules. A colour is "#" with 3, 6 or 8 hex digits after trimming, where
// fullwidth letters count but a combining mark makes it text. A URL is a single-line http or https
// address with a host and no spaces. Code needs a terminal or editor source, yet a colour or URL
// from such a source keeps its own category. Source ids match case-sensitively, and empty text is
// plain text.
INSTANTIATE_TEST_SUITE_P(
    Table, CategorizeTest,
    testing::Values(
        CategorizeCase{"short colour", QStringLiteral("#fff"), none, ClipCategory::Color},
        CategorizeCase{"long colour", QStringLiteral("#FFFFFF"), none, ClipCategory::Color},
        CategorizeCase{"colour with alpha", QStringLiteral("#ff000080"), none, ClipCategory::Color},
        CategorizeCase{"padded colour", QStringLiteral("   #abc\n"), none, ClipCategory::Color},
        CategorizeCase{"fullwidth colour", QStringLiteral(u"#\uFF41\uFF42\uFF43"), none, ClipCategory::Color},
        CategorizeCase{"four digits", QStringLiteral("#ffff"), none, ClipCategory::Text},
        CategorizeCase{"five digits", QStringLiteral("#12345"), none, ClipCategory::Text},
        CategorizeCase{"seven digits", QStringLiteral("#1234567"), none, ClipCategory::Text},
        CategorizeCase{"not hex", QStringLiteral("#gggggg"), none, ClipCategory::Text},
        CategorizeCase{"no number sign", QStringLiteral("fff"), none, ClipCategory::Text},
        CategorizeCase{"combining mark is one character", QStringLiteral(u"#ab\u0301c"), none, ClipCategory::Text},
        CategorizeCase{"url with path and query", QStringLiteral("https://example.com/a/b?q=1&r=2"), none, ClipCategory::Url},
        CategorizeCase{"http url", QStringLiteral("http://example.org"), none, ClipCategory::Url},
        CategorizeCase{"capital scheme and host", QStringLiteral("HTTPS://EXAMPLE.COM/Path"), none, ClipCategory::Url},
        CategorizeCase{"url with trailing newline", QStringLiteral("https://example.com\n"), none, ClipCategory::Url},
        CategorizeCase{"ftp", QStringLiteral("ftp://example.com/file"), none, ClipCategory::Text},
        CategorizeCase{"host without scheme", QStringLiteral("example.com"), none, ClipCategory::Text},
        CategorizeCase{"mailto", QStringLiteral("mailto:someone@example.com"), none, ClipCategory::Text},
        CategorizeCase{"space in path", QStringLiteral("https://example.com/a b"), none, ClipCategory::Text},
        CategorizeCase{"second line", QStringLiteral("https://example.com\nmore"), none, ClipCategory::Text},
        CategorizeCase{"line separator", QStringLiteral(u"https://example.com\u2028x"), none, ClipCategory::Text},
        CategorizeCase{"no host", QStringLiteral("https:///path"), none, ClipCategory::Text},
        CategorizeCase{"url from editor stays url", QStringLiteral("https://example.com"), xcode, ClipCategory::Url},
        CategorizeCase{"colour from editor stays colour", QStringLiteral("#abcdef"), xcode, ClipCategory::Color},
        CategorizeCase{"code from editor", QStringLiteral("let x = 1"), xcode, ClipCategory::Code},
        CategorizeCase{"code from a Linux terminal", QStringLiteral("ls -la"), gnomeTerminal, ClipCategory::Code},
        CategorizeCase{"same line from elsewhere", QStringLiteral("let x = 1"), notes, ClipCategory::Text},
        CategorizeCase{"same line without source", QStringLiteral("let x = 1"), none, ClipCategory::Text},
        CategorizeCase{"source ids are case-sensitive", QStringLiteral("ls"), QStringLiteral("com.apple.terminal"), ClipCategory::Text},
        CategorizeCase{"empty", QString(), none, ClipCategory::Text}),
    [](const testing::TestParamInfo<CategorizeCase>& param) {
        // gtest accepts only letters, digits and underscores in test names, so "short colour"
        // becomes "short_colour".
        std::string name = param.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Desktop-file ids of terminals as Debian 12's packages install them: text copied there is
// code, and pasting there takes Ctrl+Shift+V.
class DebianTerminalTest : public testing::TestWithParam<const char*> {};

TEST_P(DebianTerminalTest, IsATerminalAndACodeSource)
{
    const QString id = QString::fromLatin1(GetParam());
    // Each listed id must be a terminal id and must also make text count as code.
    EXPECT_TRUE(Categorizer::terminalAppIds().contains(id));
    EXPECT_EQ(Categorizer::categorize(QStringLiteral("ls -la"), id), ClipCategory::Code);
}

INSTANTIATE_TEST_SUITE_P(
    Debian12, DebianTerminalTest,
    testing::Values("debian-xterm", "debian-uxterm", "org.gnome.Terminal", "org.gnome.Console",
                    "org.kde.konsole", "org.kde.yakuake", "xfce4-terminal", "com.gexperts.Tilix",
                    "terminator", "lxterminal", "mate-terminal", "kitty", "Alacritty", "foot",
                    "footclient", "sakura", "qterminal", "terminology", "rxvt-unicode", "guake",
                    "st"),
    [](const testing::TestParamInfo<const char*>& p) {
        // The same rule as above, for example "debian-xterm" becomes "debian_xterm".
        std::string name = p.param;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(CategorizerTest, EveryTerminalIsACodeSource)
{
    // The terminal ids must be a subset of the code-source ids.
    for (const QString& id : Categorizer::terminalAppIds())
        EXPECT_TRUE(Categorizer::codeSourceBundleIDs().contains(id)) << id.toStdString();
    // `code` must not count as a terminal.
    EXPECT_FALSE(Categorizer::terminalAppIds().contains(QStringLiteral("code")));
}

TEST(CategorizerTest, TrimsOnlyWhitespaceAndLineBreaks)
{
    // Tab, no-break space, ideographic space, CR, LF, next line and paragraph separator are all
    // removed from both ends, while the inner space stays.
    EXPECT_EQ(Categorizer::trimmed(QStringLiteral(u"\t\u00A0\u3000 x y\r\n\u0085\u2029")), QStringLiteral("x y"));
    // A zero-width space is not whitespace, so it is kept.
    EXPECT_EQ(Categorizer::trimmed(QStringLiteral(u"\u200Bx")), QStringLiteral(u"\u200Bx"));
}

TEST(StoredDateTest, RoundTripsToTheMillisecond)
{
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(1765638379123, Qt::UTC);
    const QString text = formatStoredDate(instant);
    // The stored form is UTC, with a space between date and time and exactly three millisecond
    // digits.
    EXPECT_EQ(text, QStringLiteral("2025-12-13 15:06:19.123"));
    EXPECT_EQ(parseStoredDate(text), instant);
    // A local time is stored as the same instant in UTC.
    EXPECT_EQ(parseStoredDate(formatStoredDate(instant.toLocalTime())), instant);
}

TEST(StoredDateTest, RejectsAnythingElse)
{
    // Rejected: a missing or four-digit fraction, a "T" separator, month 13, 30 February, hour 24,
    // a non-digit and a fullwidth digit.
    for (const char* bad : {"", "2025-12-13 15:06:19", "2025-12-13T15:06:19.123", "2025-13-01 00:00:00.000",
                            "2025-02-30 00:00:00.000", "2025-12-13 24:00:00.000", "2025-12-13 15:06:19.12x",
                            "２025-12-13 15:06:19.123", "2025-12-13 15:06:19.1234"})
        EXPECT_FALSE(parseStoredDate(QString::fromUtf8(bad))) << bad;
}

struct TitleCase {
    ClipCategory category;
    QString text;
    QString expected;
};

TEST(ClipTitleTest, FollowsTheRowRules)
{
    const TitleCase cases[] = {
        {ClipCategory::Text, QStringLiteral("  a\nb\n"), QStringLiteral("a b")},
        {ClipCategory::Code, QStringLiteral("\tif x:\n    y\n"), QStringLiteral("if x:     y")},
        {ClipCategory::File, QStringLiteral("/home/u/Documents/report.pdf"), QStringLiteral("report.pdf")},
        {ClipCategory::File, QStringLiteral("/home/u/Folder/"), QStringLiteral("Folder")},
        {ClipCategory::File, QStringLiteral("/"), QStringLiteral("/")},
        {ClipCategory::Image, QStringLiteral("img:00112233445566778899aabb"), QStringLiteral("Image")},
        // Bidirectional controls would make "invoice\u202Efdp.exe" read "invoiceexe.pdf".
        {ClipCategory::Text, QStringLiteral(u"invoice\u202Efdp.exe"), QStringLiteral(u"invoice\\u202Efdp.exe")},
        {ClipCategory::File, QStringLiteral(u"/home/u/\u202Bphoto\u202C.png"), QStringLiteral(u"\\u202Bphoto\\u202C.png")},
        {ClipCategory::Code, QStringLiteral(u"\u2066a\u2067b\u2068c\u2069\u202A\u202D"),
         QStringLiteral(u"\\u2066a\\u2067b\\u2068c\\u2069\\u202A\\u202D")},
        // Directional marks only place neutral characters; right-to-left text needs them.
        {ClipCategory::Text, QStringLiteral(u"\u05E9\u05DC\u05D5\u05DD\u200F!\u200E\u061C"),
         QStringLiteral(u"\u05E9\u05DC\u05D5\u05DD\u200F!\u200E\u061C")},
    };
    for (const TitleCase& c : cases) {
        ClipItem item;
        item.category = c.category;
        item.text = c.text;
        // "Image" is the label clipTitle uses for image clips.
        EXPECT_EQ(clipTitle(item, QStringLiteral("Image")), c.expected) << c.text.toStdString();
    }
}

} // namespace

namespace {

// elided keeps the first keep user-perceived characters and appends "…" only when more remain, so
// "abcd" with 3 gives "abc…", while "abc" and empty text come back unchanged.
TEST(ElidedTest, CutsByUserPerceivedCharacters)
{
    const struct {
        QString text;
        int keep;
        QString expected;
    } cases[] = {
        {QStringLiteral("abc"), 3, QStringLiteral("abc")},
        {QStringLiteral("abcd"), 3, QStringLiteral(u"abc…")},
        {QStringLiteral(u"😀😀😀"), 3, QStringLiteral(u"😀😀😀")}, // six code units, three characters
        {QStringLiteral(u"😀😀😀😀"), 3, QStringLiteral(u"😀😀😀…")},
        {QStringLiteral(u"e\u0301e\u0301e\u0301x"), 3, QStringLiteral(u"e\u0301e\u0301e\u0301…")},
        {QString(), 3, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(elided(c.text, c.keep), c.expected) << c.text.toStdString();
}

} // namespace
