#include "platform/ImageConversion.h"

#include "common/Log.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace vantor::platform {

namespace {

// A decoder may allocate what the largest accepted image needs at four bytes a pixel; its own
// guard then refuses only what the pixel limit would refuse too (or deeper colour beyond it).
constexpr int allocationLimitMiB = int((maxImagePixels * 4 + (1 << 20) - 1) / (1 << 20));
// A PNG is only checked, never re-encoded: decoding it scaled down to this reads every row
// through the decoder while holding one row and a small picture.
constexpr int checkSide = 64;

QByteArray formatFor(const QString& mimeType)
{
    if (!mimeType.startsWith(QLatin1String("image/")))
        return {};
    if (!QImageReader::supportedMimeTypes().contains(mimeType.toLatin1()))
        return {};
    const QByteArray subtype = mimeType.mid(6).toLatin1();
    return subtype == "svg+xml" ? QByteArray("svg") : subtype;
}

void refuseUndecodable(const QString& mimeType, const QImageReader& reader)
{
    qCWarning(lcPlatform).noquote() << "refused a copied image that does not decode:" << mimeType << "-"
                                    << reader.errorString();
}

} // namespace

std::optional<QByteArray> convertToPng(const QByteArray& data, const QString& mimeType)
{
    QBuffer input;
    input.setData(data);
    input.open(QIODevice::ReadOnly);
    const bool isPng = mimeType == QLatin1String("image/png");
    const QByteArray format = formatFor(mimeType);
    QImageReader reader(&input, format);
    // Bytes offered as PNG are kept as they are, so they must be a PNG.
    reader.setAutoDetectImageFormat(!isPng && format.isEmpty());
    reader.setAllocationLimit(allocationLimitMiB);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (!size.isValid() || size.isEmpty()) {
        refuseUndecodable(mimeType, reader);
        return std::nullopt;
    }
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > maxImagePixels) {
        qCWarning(lcPlatform).noquote() << "refused a copied image of" << size.width() << "x" << size.height()
                                        << "pixels:" << mimeType << "- more than" << maxImagePixels / 1'000'000
                                        << "megapixels";
        return std::nullopt;
    }
    if (isPng) {
        const double scale = std::min(1.0, double(checkSide) / double(std::max(size.width(), size.height())));
        reader.setScaledSize(QSize(std::max(1, int(std::lround(size.width() * scale))),
                                   std::max(1, int(std::lround(size.height() * scale)))));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        refuseUndecodable(mimeType, reader);
        return std::nullopt;
    }
    if (isPng)
        return data;
    QByteArray png;
    QBuffer output(&png);
    output.open(QIODevice::WriteOnly);
    if (!image.save(&output, "PNG")) {
        qCWarning(lcPlatform) << "could not encode a copied" << mimeType << "image as PNG";
        return std::nullopt;
    }
    return png;
}

} // namespace vantor::platform
