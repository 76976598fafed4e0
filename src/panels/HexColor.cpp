/*
 * Parses colour text: trims it, drops one leading '#', doubles each digit of a three-digit form,
 * then accepts only six or eight plain hex digits, read as red, green, blue and an optional alpha
 * byte.
 */
#include "panels/HexColor.h"

#include <algorithm>

namespace vantor {

namespace {

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

std::optional<QColor> colorFromHex(const QString& text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    // E.g. "f0c" becomes "ff00cc"; lengths other than six or eight after this are rejected below.
    if (digits.size() == 3) {
        QString doubled;
        for (QChar c : digits)
            doubled.append(c).append(c);
        digits = doubled;
    }
    if (digits.size() != 6 && digits.size() != 8)
        return std::nullopt;
    // Only plain hex digits: a number parser would also take a sign or a "0x" prefix.
    if (!std::all_of(digits.cbegin(), digits.cend(), isHexDigit))
        return std::nullopt;
    bool ok = false;
    quint64 value = digits.toULongLong(&ok, 16);
    if (!ok)
        return std::nullopt;
    if (digits.size() == 6)
        value = value * 256 + 255;
    const auto channel = [value](int shift) { return static_cast<int>((value >> shift) & 0xff); };
    return QColor::fromRgb(channel(24), channel(16), channel(8), channel(0));
}

} // namespace vantor
