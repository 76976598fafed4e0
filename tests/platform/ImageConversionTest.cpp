#include "PngFixtures.h"

#include "platform/ImageConversion.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

#include <functional>

namespace vantor::test {

namespace {

QStringList g_messages;

void collectMessage(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (QLatin1String(context.category) == QLatin1String("vantor.platform"))
        g_messages.append(message);
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

// Noise, so that a fault in the compressed data cannot go unnoticed.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(5);
    for (int y = 0; y < height; ++y)
        random.fillRange(reinterpret_cast<quint32*>(image.scanLine(y)), width);
    return image;
}

const QByteArray& goodPng()
{
    static const QByteArray png = encoded(noise(300, 200), "PNG");
    return png;
}

class ImageConversionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_messages.clear();
        m_previous = qInstallMessageHandler(collectMessage);
    }
    void TearDown() override { qInstallMessageHandler(m_previous); }

    QtMessageHandler m_previous = nullptr;
};

struct RefusedCase {
    const char* name;
    std::function<QByteArray()> data;
    const char* mimeType;
    const char* logged; // part of the one diagnostic line
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedImage : public ImageConversionTest, public ::testing::WithParamInterface<RefusedCase> { };

TEST_P(RefusedImage, IsNotKeptAndSaysWhyOnce)
{
    const RefusedCase& c = GetParam();
    EXPECT_FALSE(platform::convertToPng(c.data(), QString::fromLatin1(c.mimeType)).has_value());
    ASSERT_EQ(g_messages.size(), 1) << g_messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(g_messages.first().contains(QLatin1String(c.logged))) << g_messages.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedImage,
    ::testing::Values(
        // 20,000 × 20,000 would take 1.6 GB decoded; the header alone refuses it.
        RefusedCase{"PngBomb", [] { return pngClaiming(goodPng(), 20'000, 20'000); }, "image/png", "megapixels"},
        RefusedCase{"PngJustOverTheLimit", [] { return pngClaiming(goodPng(), 10'000, 10'001); }, "image/png",
                    "megapixels"},
        RefusedCase{"TiffBomb",
                    [] {
                        // A TIFF header is hard to patch; a real TIFF of that size is small when blank.
                        return encoded(QImage(12'000, 9'000, QImage::Format_Mono), "TIFF");
                    },
                    "image/tiff", "megapixels"},
        RefusedCase{"PngWithCorruptData", [] { return pngWithCorruptData(goodPng()); }, "image/png", "does not decode"},
        RefusedCase{"PngCut", [] { return goodPng().left(goodPng().size() / 2); }, "image/png", "does not decode"},
        RefusedCase{"PngHeaderClaimingMoreRowsThanItHas", [] { return pngClaiming(goodPng(), 300, 4000); }, "image/png",
                    "does not decode"},
        RefusedCase{"JpegOfferedAsPng", [] { return encoded(noise(40, 30), "JPEG"); }, "image/png", "does not decode"},
        RefusedCase{"NotAnImage", [] { return QByteArray("just some text"); }, "image/bmp", "does not decode"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ImageConversionTest, GoodPngIsKeptByteForByte)
{
    EXPECT_EQ(platform::convertToPng(goodPng(), QStringLiteral("image/png")), goodPng());
    const QByteArray atTheLimit = encoded(QImage(10'000, 10'000, QImage::Format_Mono), "PNG");
    EXPECT_EQ(platform::convertToPng(atTheLimit, QStringLiteral("image/png")), atTheLimit);
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ImageConversionTest, OtherFormatsBecomePngOfTheSamePicture)
{
    const QImage picture = noise(64, 48);
    for (const char* format : {"TIFF", "BMP"}) {
        const QString mimeType = QStringLiteral("image/") + QString::fromLatin1(format).toLower();
        const std::optional<QByteArray> png = platform::convertToPng(encoded(picture, format), mimeType);
        ASSERT_TRUE(png.has_value()) << format;
        EXPECT_EQ(QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_RGB32), picture) << format;
    }
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join(QLatin1Char('\n')).toStdString();
}

} // namespace

} // namespace vantor::test
