#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vantor::platform {

// Decodes image bytes (TIFF, JPEG, BMP, ... named by their MIME type, or sniffed when the
// type is unknown) and encodes them as PNG. std::nullopt when they don't decode.
// Safe to call from any thread.
std::optional<QByteArray> convertToPng(const QByteArray& data, const QString& mimeType);

} // namespace vantor::platform
