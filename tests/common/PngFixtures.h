#pragma once

// Hostile PNG files made from a good one: a header that claims a huge picture, and image data
// that does not decode under a header and checksums that are all valid.

#include <QByteArray>
#include <QtEndian>

namespace vantor::test {

inline quint32 pngCrc(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Offset of the first chunk of `type` (its length field), or -1.
inline qsizetype pngChunk(const QByteArray& png, const char* type)
{
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        if (png.mid(at + 4, 4) == type)
            return at;
        at += 12 + qsizetype(length);
    }
    return -1;
}

inline void fixPngCrc(QByteArray& png, qsizetype chunk)
{
    const quint32 length = qFromBigEndian<quint32>(png.constData() + chunk);
    const quint32 crc = pngCrc(png.mid(chunk + 4, 4 + qsizetype(length)));
    qToBigEndian(crc, png.data() + chunk + 8 + qsizetype(length));
}

// The PNG with its header claiming width × height; the image data stays as it was.
inline QByteArray pngClaiming(QByteArray png, quint32 width, quint32 height)
{
    const qsizetype header = pngChunk(png, "IHDR");
    qToBigEndian(width, png.data() + header + 8);
    qToBigEndian(height, png.data() + header + 12);
    fixPngCrc(png, header);
    return png;
}

// The PNG with the second half of its compressed image data replaced by other bytes; every
// chunk checksum is valid again, so only decoding finds the fault.
inline QByteArray pngWithCorruptData(QByteArray png)
{
    const qsizetype data = pngChunk(png, "IDAT");
    const quint32 length = qFromBigEndian<quint32>(png.constData() + data);
    for (quint32 i = length / 2; i < length; ++i)
        png[data + 8 + i] = char(0xA5 ^ (i * 31));
    fixPngCrc(png, data);
    return png;
}

} // namespace vantor::test
