// Images from the clipboard: whatever the bytes and the type they claim, checking and
// converting them never crashes, and what is kept is a PNG that decodes within the pixel
// limit.
#include "FuzzSupport.h"

#include "platform/ImageConversion.h"

#include <QImage>
#include <QImageReader>
#include <QBuffer>

using namespace vantor;

namespace {

const char* const types[] = {"image/png", "image/tiff", "image/jpeg", "image/bmp", "image/gif", "image/webp",
                             "image/x-unknown", ""};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString type = QLatin1String(types[data[0] % std::size(types)]);
    const std::optional<QByteArray> png = platform::convertToPng(fuzz::bytesOf(data + 1, size - 1), type);
    if (!png)
        return 0;
    QBuffer buffer;
    buffer.setData(*png);
    QImageReader reader(&buffer, "png");
    const QSize kept = reader.size();
    VANTOR_FUZZ_CHECK(kept.isValid());
    VANTOR_FUZZ_CHECK(qint64(kept.width()) * kept.height() <= platform::maxImagePixels);
    return 0;
}
