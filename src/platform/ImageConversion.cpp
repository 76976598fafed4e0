#include "platform/ImageConversion.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace vantor::platform {

std::optional<QByteArray> convertToPng(const QByteArray& data, const QString& mimeType)
{
    QBuffer input;
    input.setData(data);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    if (mimeType.startsWith(QLatin1String("image/"))) {
        const QByteArray subtype = mimeType.mid(6).toLatin1();
        if (QImageReader::supportedMimeTypes().contains(mimeType.toLatin1()))
            reader.setFormat(subtype == "svg+xml" ? QByteArray("svg") : subtype);
    }
    reader.setAutoDetectImageFormat(true);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer output(&png);
    output.open(QIODevice::WriteOnly);
    if (!image.save(&output, "PNG"))
        return std::nullopt;
    return png;
}

} // namespace vantor::platform
