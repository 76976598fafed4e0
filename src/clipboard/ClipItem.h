#pragma once

#include "clipboard/ClipCategory.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vantor {

// One entry of the clipboard history, as the store keeps it in a row of "clip".
struct ClipItem {
    std::optional<qint64> id;
    ClipCategory category = ClipCategory::Text;
    // By category: the text as copied; a file's path; "img:" + 24 hex digits for images.
    QString text;
    std::optional<QString> imageFileName;
    std::optional<qint64> byteCount;
    std::optional<QString> sourceAppBundleID;
    std::optional<QString> sourceAppName;
    QDateTime createdAt; // UTC, millisecond precision
    bool isPinned = false;
    qint64 useCount = 0;
    qint64 pinOrder = 0;

    bool operator==(const ClipItem&) const = default;
};

// "createdAt" as stored: "yyyy-MM-dd HH:mm:ss.SSS" in UTC. Sorting the text sorts by time.
QString formatStoredDate(const QDateTime& instant);
// The inverse; std::nullopt for anything not in exactly that form.
std::optional<QDateTime> parseStoredDate(QStringView text);

} // namespace vantor
