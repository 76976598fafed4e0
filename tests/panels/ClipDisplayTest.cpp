/*
 * Tests what the panel history shows for a clip: a square thumbnail, the source application's
 * icon, a relative age and a one-line summary. Thumbnails are checked by storing a two-colour
 * picture as an image clip, asking for its thumbnail from two threads at once and sampling pixels
 * of the 68 × 68 result on both sides of the colour border. Icon tests install and remove
 * applications on the fixture's workspace to show when an icon is found and that it is then kept.
 * Time tests pass a fixed "now" and compare the produced phrases under the English and German
 * translations.
 */
#include "HistoryFixture.h"

#include <QFile>
#include <QIcon>
#include <QPainter>

#include <cstdlib>
#include <thread>

namespace vantor::test {
namespace {

// ---------------------------------------------------------------- thumbnails

const QRgb red = qRgb(255, 0, 0);
// The two colours of `splitImage`; `near` compares against them with a tolerance.
const QRgb blue = qRgb(0, 0, 255);

// Two colours split across the long side at a quarter and a bit (75 of 200): the centre
// square (50..150) shows the split 25 of 100 in, i.e. 17 of 68. A crop from the edge, a
// stretch, a fit with borders or a crop without scaling each put the split elsewhere.
// Red over the first 3/8 of the long side, blue after; `scale` 1 is 200 × 100.
QImage splitImage(bool wide, int scale = 1)
{
    // Worked example for `scale` 20, wide: a 4000 × 2000 image filled blue, with red over x
    // 0..1499 (75 × 20). The tall form swaps the sides and paints the red band across the top
    // instead.
    const int longSide = 200 * scale;
    const int shortSide = 100 * scale;
    QImage image(wide ? QSize(longSide, shortSide) : QSize(shortSide, longSide), QImage::Format_RGB32);
    image.fill(blue);
    QPainter painter(&image);
    const int redPart = 75 * scale;
    painter.fillRect(wide ? QRect(0, 0, redPart, shortSide) : QRect(0, 0, shortSide, redPart), QColor(red));
    return image;
}

// Scaling blends colours near the border and may shift channels slightly, so each channel may
// differ by up to 16; alpha must be exactly 255, i.e. the thumbnail must be fully opaque.
bool near(QRgb actual, QRgb expected)
{
    const auto close = [](int a, int b) { return std::abs(a - b) <= 16; };
    return close(qRed(actual), qRed(expected)) && close(qGreen(actual), qGreen(expected))
        && close(qBlue(actual), qBlue(expected)) && qAlpha(actual) == 255;
}

// One orientation and size for the parameterised thumbnail test; `name` becomes the test's suffix.
struct ThumbnailCase {
    const char* name;
    bool wide;
    int scale; // 20: a 4000 × 2000 picture, decoded at thumbnail size
};

class ThumbnailTest : public ClipHistoryTest, public testing::WithParamInterface<ThumbnailCase> {};

TEST_P(ThumbnailTest, ShowsTheScaledCentre)
{
    const bool wide = GetParam().wide;
    // The image is saved as T.png in the image folder and stored as an image clip; its text is the
    // clip's image identity.
    const ClipItem clip = addImage(QStringLiteral("T.png"), splitImage(wide, GetParam().scale),
                                   QStringLiteral("img:111111111111111111111111"));

    // Made where the views make them: on a loader thread, several at once.
    ClipPresentation& presentation = model().presentation;
    std::optional<QImage> thumb;
    std::optional<QImage> other;
    // Both threads share one `presentation` but each writes only its own optional, and both are
    // joined before either is read; the two results must be equal.
    std::thread first([&] { thumb = presentation.thumbnail(clip); });
    std::thread second([&] { other = presentation.thumbnail(clip); });
    first.join();
    second.join();
    ASSERT_TRUE(other.has_value());
    ASSERT_TRUE(thumb.has_value());
    EXPECT_EQ(*thumb, *other);
    // Pixel 14 lies three pixels before the border at 17 and pixel 20 three pixels after it,
    // leaving room for blending right at the border while still catching a border moved by an edge
    // crop, stretch or letterbox.
    ASSERT_EQ(thumb->size(), QSize(68, 68));
    // Along the long side: red up to 17, blue after; across it: the same colour throughout.
    const auto at = [&](int along, int across) {
        return wide ? thumb->pixel(along, across) : thumb->pixel(across, along);
    };
    // First, middle and last row (or column) across the short side, so a band of another colour
    // along either edge would also fail.
    for (int across : {0, 34, 67}) {
        EXPECT_TRUE(near(at(0, across), red)) << across;
        EXPECT_TRUE(near(at(14, across), red)) << across;
        EXPECT_TRUE(near(at(20, across), blue)) << across;
        EXPECT_TRUE(near(at(67, across), blue)) << across;
    }
}

const ThumbnailCase thumbnailCases[] = {
    {"Wide", true, 1},
    {"Tall", false, 1},
    {"LargeWide", true, 20},
    {"LargeTall", false, 20},
};
// The lambda makes each case's `name` the test's suffix, e.g.
// Orientations/ThumbnailTest.ShowsTheScaledCentre/LargeTall.
INSTANTIATE_TEST_SUITE_P(Orientations, ThumbnailTest, testing::ValuesIn(thumbnailCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ClipHistoryTest, ThumbnailIsCachedOnlyWhenMade)
{
    ClipItem item;
    item.category = ClipCategory::Image;
    item.text = QStringLiteral("img:222222222222222222222222");
    item.imageFileName = QStringLiteral("LATE.png");
    const ClipItem clip = add(item);
    PanelHistory& vm = model();

    // LATE.png does not exist yet, so no thumbnail can be made.
    EXPECT_FALSE(vm.thumbnail(clip).has_value());

    // The file turns up later (it was still being written): a failure was not remembered.
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::green);
    // The same clip, asked again after its file is saved, now gets a thumbnail, which shows the
    // earlier failure was not cached.
    ASSERT_TRUE(image.save(imagePath(QStringLiteral("LATE.png"))));
    const std::optional<QImage> made = vm.thumbnail(clip);
    ASSERT_TRUE(made.has_value());

    // Once made it is served from memory, without reading the file again.
    ASSERT_TRUE(QFile::remove(imagePath(QStringLiteral("LATE.png"))));
    // The file was removed just before, so this result can only come from memory, and it must
    // equal the first.
    const std::optional<QImage> again = vm.thumbnail(clip);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *made);
}

TEST_F(ClipHistoryTest, UndecodableImageGivesNoThumbnail)
{
    QFile file(imagePath(QStringLiteral("BAD.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A valid PNG signature followed by junk: the file exists and looks like a PNG, yet it cannot
    // be decoded.
    file.write("\x89PNG\r\n\x1a\n truncated");
    file.close();
    ClipItem item;
    item.category = ClipCategory::Image;
    item.text = QStringLiteral("img:333333333333333333333333");
    item.imageFileName = QStringLiteral("BAD.png");
    EXPECT_FALSE(model().thumbnail(add(item)).has_value());
}

// ---------------------------------------------------------------- application icons

TEST_F(ClipHistoryTest, AppIconFromInstalledApplication)
{
    // A 16 × 16 magenta icon file in the test folder, so the colour proves that the returned icon
    // was read from this file.
    const QString iconPath = QDir(m_dir.path()).filePath(QStringLiteral("editor.png"));
    QImage pixels(16, 16, QImage::Format_ARGB32);
    pixels.fill(Qt::magenta);
    ASSERT_TRUE(pixels.save(iconPath));

    ClipItem item;
    item.text = QStringLiteral("x");
    item.sourceAppBundleID = QStringLiteral("org.example.Editor");
    PanelHistory& vm = model();

    // A default ClipItem has no source application id, so no icon.
    EXPECT_FALSE(vm.appIcon(ClipItem()).has_value());
    // Not installed: no icon, and the next call asks again.
    EXPECT_FALSE(vm.appIcon(item).has_value());
    // Installs the application under the clip's id with the icon file's path, after the failed
    // lookup above, to show that a miss was not remembered.
    m_workspace.setInstalledApplication(QStringLiteral("org.example.Editor"), QStringLiteral("Editor"),
                                        iconPath);
    const std::optional<QIcon> icon = vm.appIcon(item);
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->pixmap(16, 16).toImage().pixel(8, 8), QColor(Qt::magenta).rgb());

    // Found icons are kept for the life of the process.
    m_workspace.removeInstalledApplication(QStringLiteral("org.example.Editor"));
    // The application was just removed, yet the icon is still returned from the cache.
    EXPECT_TRUE(vm.appIcon(item).has_value());
}

TEST_F(ClipHistoryTest, AppIconThatCannotBeLoadedIsNone)
{
    struct Case {
        const char* appId;
        QString iconName;
    };
    // Three ways an installed application can lack a loadable icon: no icon name, a path to a file
    // that does not exist, and a theme icon name that no theme provides.
    const Case cases[] = {
        {"org.example.NoIcon", QString()},
        {"org.example.GoneIcon", QDir(m_dir.path()).filePath(QStringLiteral("missing.png"))},
        {"org.example.ThemeIcon", QStringLiteral("vantor-test-no-such-icon")},
    };
    for (const Case& c : cases) {
        const QString appId = QString::fromLatin1(c.appId);
        m_workspace.setInstalledApplication(appId, QStringLiteral("App"), c.iconName);
        ClipItem item;
        item.sourceAppBundleID = appId;
        EXPECT_FALSE(model().appIcon(item).has_value()) << c.appId;
    }
}

// ---------------------------------------------------------------- relative time and meta line

struct AgeCase {
    qint64 elapsedMs;
    const char* expected;
};

TEST(RelativeTime, ShortEnglishPhrases)
{
    // The phrases come from the installed translation, so English is installed first and the test
    // stops if that fails.
    ASSERT_TRUE(i18n::install(*QCoreApplication::instance(), QLocale(QLocale::English)));
    // A fixed "now" makes each age exact to the millisecond and independent of the clock.
    const QDateTime now = QDateTime::fromString(QStringLiteral("2024-05-01T12:00:00Z"), Qt::ISODate);
    const qint64 s = 1000;
    const qint64 day = 86400 * s;
    // The cases trace the bands: under 60 s, and any time in the future, is "just now"; minutes,
    // hours, days and weeks are counted in whole units rounded down, e.g. 3600 s − 1 ms is 59 min
    // and 29 days is 4 wk; from 30 days it is months, 364 days giving 12 mo, consistent with
    // 30-day months; from 365 days it is years.
    const AgeCase cases[] = {
        {0, "just now"},
        {59 * s, "just now"},
        {60 * s - 1, "just now"},
        {-5 * s, "just now"},
        {-2 * day, "just now"},
        {60 * s, "1 min ago"},
        {61 * s, "1 min ago"},
        {5 * 60 * s, "5 min ago"},
        {3600 * s - 1, "59 min ago"},
        {3600 * s, "1 hr ago"},
        {23 * 3600 * s, "23 hr ago"},
        {day, "1 day ago"},
        {2 * day, "2 days ago"},
        {7 * day, "1 wk ago"},
        {29 * day, "4 wk ago"},
        {30 * day, "1 mo ago"},
        {364 * day, "12 mo ago"},
        {365 * day, "1 yr ago"},
        {3 * 365 * day, "3 yr ago"},
    };
    for (const AgeCase& c : cases)
        EXPECT_EQ(ClipPresentation::relativeTime(now.addMSecs(-c.elapsedMs), now),
                  QString::fromUtf8(c.expected))
            << c.elapsedMs << " ms";
}

TEST(RelativeTime, GermanPhrases)
{
    auto& app = *QCoreApplication::instance();
    // English is installed again at the end so that tests run later see English phrases.
    ASSERT_TRUE(i18n::install(app, QLocale(QLocale::German)));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(ClipPresentation::relativeTime(now.addSecs(-59), now), QStringLiteral("gerade eben"));
    EXPECT_EQ(ClipPresentation::relativeTime(now.addSecs(-61), now), QStringLiteral("vor 1 Min."));
    EXPECT_EQ(ClipPresentation::relativeTime(now.addDays(-3), now), QStringLiteral("vor 3 Tagen"));
    ASSERT_TRUE(i18n::install(app, QLocale(QLocale::English)));
}

TEST_F(ClipHistoryTest, MetaLineJoinsWhatExists)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Case {
        std::optional<QString> appName;
        std::optional<qint64> byteCount;
        qint64 ageSeconds;
        const char* expected;
    };
    // Parts are joined with " · " and each is left out when it has no value: a missing or empty
    // application name, or a missing byte count. Sizes under a kilobyte read "512 bytes" and
    // 1234567 bytes reads "1.2 MB"; the age is always there.
    const Case cases[] = {
        {QStringLiteral("Firefox"), std::nullopt, 5 * 60, "Firefox · 5 min ago"},
        {QStringLiteral("GIMP"), 1234567, 10, "GIMP · 1.2 MB · just now"},
        {std::nullopt, 1234567, 2 * 3600, "1.2 MB · 2 hr ago"},
        {std::nullopt, 512, 10, "512 bytes · just now"},
        {std::nullopt, std::nullopt, 61, "1 min ago"},
        {QString(), std::nullopt, 61, "1 min ago"},
    };
    for (const Case& c : cases) {
        ClipItem item;
        item.sourceAppName = c.appName;
        item.byteCount = c.byteCount;
        item.createdAt = now.addSecs(-c.ageSeconds);
        // `now` is passed in, so each age is exactly the case's number of seconds.
        EXPECT_EQ(model().metaLine(item, now), QString::fromUtf8(c.expected));
    }
}

} // namespace
} // namespace vantor::test
