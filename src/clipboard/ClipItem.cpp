#include "clipboard/ClipItem.h"


namespace vantor {

namespace {

// Reads `count` ASCII digits at `pos`; -1 when any of them is not a digit.
int readDigits(QStringView text, qsizetype pos, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[pos + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

QString formatStoredDate(const QDateTime& instant)
{
    const QDateTime utc = instant.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year(), d.month(), d.day(),
                             t.hour(), t.minute(), t.second(), t.msec());
}

std::optional<QDateTime> parseStoredDate(QStringView text)
{
    // Hand-written rather than QDateTime::fromString: listing parses hundreds of these per
    // opening of the panel, and the format is fixed.
    static constexpr int length = 23; // yyyy-MM-dd HH:mm:ss.SSS
    if (text.size() != length)
        return std::nullopt;
    const auto separatorAt = [&](qsizetype pos, char16_t c) { return text[pos] == QChar(c); };
    if (!separatorAt(4, u'-') || !separatorAt(7, u'-') || !separatorAt(10, u' ')
        || !separatorAt(13, u':') || !separatorAt(16, u':') || !separatorAt(19, u'.'))
        return std::nullopt;
    const int year = readDigits(text, 0, 4);
    const int month = readDigits(text, 5, 2);
    const int day = readDigits(text, 8, 2);
    const int hour = readDigits(text, 11, 2);
    const int minute = readDigits(text, 14, 2);
    const int second = readDigits(text, 17, 2);
    const int msec = readDigits(text, 20, 3);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || msec < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

} // namespace vantor
