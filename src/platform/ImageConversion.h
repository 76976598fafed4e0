#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vantor::platform {

// Images with more pixels than this are refused before they are decoded: a small file can
// claim a picture that would take gigabytes.
constexpr qint64 maxImagePixels = 100'000'000;

// Checks image bytes (PNG, TIFF, JPEG, BMP, ... named by their MIME type, or sniffed when the
// type is unknown) and gives the PNG to keep: PNG input unchanged, anything else encoded as
// PNG. The header is read first; more than maxImagePixels, or data that does not decode to
// the end, is refused with one diagnostic line and gives std::nullopt.
// Safe to call from any thread.
std::optional<QByteArray> convertToPng(const QByteArray& data, const QString& mimeType);

} // namespace vantor::platform
