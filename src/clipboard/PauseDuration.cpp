/*
 * Parses a pause length, first as plain seconds, otherwise as optional hours, minutes and seconds
 * in that order; a total of zero or an unmatched text gives nothing.
 */
#include "clipboard/PauseDuration.h"

#include <QRegularExpression>

namespace vantor {

std::optional<std::chrono::milliseconds> parsePauseDuration(const QString& text)
{
    static const QRegularExpression plainSeconds(QStringLiteral("^\\d{1,9}$"));
    static const QRegularExpression units(QStringLiteral("^(?:(\\d{1,6})h)?(?:(\\d{1,6})m)?(?:(\\d{1,9})s)?$"));
    if (plainSeconds.match(text).hasMatch()) {
        const qint64 seconds = text.toLongLong();
        return seconds > 0 ? std::optional(std::chrono::milliseconds(seconds * 1000)) : std::nullopt;
    }
    const QRegularExpressionMatch match = units.match(text);
    // The units pattern matches an empty string, since every group is optional, so it is refused
    // here.
    if (text.isEmpty() || !match.hasMatch())
        return std::nullopt;
    const qint64 seconds
        = match.captured(1).toLongLong() * 3600 + match.captured(2).toLongLong() * 60 + match.captured(3).toLongLong();
    return seconds > 0 ? std::optional(std::chrono::milliseconds(seconds * 1000)) : std::nullopt;
}

} // namespace vantor
