/*
 * Collects the digit groups of a written number and decides whether they could be a payment card
 * number. addGroup records each group's length, keeps up to maxDigits digit values and counts
 * every digit. isCardNumber then checks the total length, the grouping, the issuer prefix and the
 * Luhn check digit, in that order.
 */
#include "clipboard/CardDigits.h"

#include <algorithm>

namespace vantor {

namespace {

constexpr int minDigits = 13;

bool within(int value, int low, int high) { return value >= low && value <= high; }

} // namespace

void CardDigits::addGroup(QStringView digits)
{
    m_groups.append(int(digits.size()));
    for (const QChar digit : digits) {
        // Digits beyond maxDigits are dropped but still counted in m_count, so an over-long number
        // fails the length test.
        if (m_digits.size() < maxDigits)
            m_digits.append(char(digit.unicode() - u'0'));
    }
    m_count += int(digits.size());
}

bool CardDigits::isCardNumber() const
{
    // The length test runs first: with 13 to 19 digits every digit is kept, so prefix and
    // passesLuhn read only stored values.
    return within(m_count, minDigits, maxDigits) && isCardGrouping() && hasIssuerPrefix() && passesLuhn();
}

// All in one, fours with a shorter rest, or American Express and Diners Club's 4-6-5 and 4-6-4.
bool CardDigits::isCardGrouping() const
{
    if (m_groups.size() == 1)
        return true;
    if (m_groups.size() == 3 && m_groups[0] == 4 && m_groups[1] == 6 && within(m_groups[2], 4, 5))
        return true;
    const bool foursFirst = std::all_of(m_groups.begin(), m_groups.end() - 1, [](int group) { return group == 4; });
    // With three or more groups, every group but the last must be four long and the last one to
    // four long: 4-4-4-4 and 4-4-4-4-3 pass, while 4-4 and 4-4-4-5 do not.
    return m_groups.size() >= 3 && foursFirst && within(m_groups.back(), 1, 4);
}

int CardDigits::prefix(int length) const
{
    int value = 0;
    for (int i = 0; i < length; ++i)
        value = value * 10 + m_digits[i];
    return value;
}

// Visa, Mastercard, American Express, Discover, JCB, Diners Club, UnionPay and Mir.
bool CardDigits::hasIssuerPrefix() const
{
    const int n = m_count;
    const int two = prefix(2);
    const int three = prefix(3);
    const int four = prefix(4);
    // The rules are tried in order, so a leading 4 decides alone and accepts only 16 or 19 digits.
    if (m_digits[0] == 4)
        return n == 16 || n == 19;
    if (within(two, 51, 55) || within(four, 2221, 2720))
        return n == 16;
    if (two == 34 || two == 37)
        return n == 15;
    const bool longer = within(n, 16, 19);
    if (four == 6011 || within(three, 644, 649) || two == 65 || two == 62 || within(four, 3528, 3589))
        return longer;
    if (within(four, 2200, 2204))
        return longer;
    // The last rule accepts 14 to 19 digits; any prefix that matches no rule fails.
    return (within(three, 300, 305) || two == 36 || two == 38 || two == 39) && within(n, 14, 19);
}

bool CardDigits::passesLuhn() const
{
    int sum = 0;
    bool doubled = false;
    for (qsizetype i = m_digits.size() - 1; i >= 0; --i) {
        int digit = m_digits[i];
        if (doubled) {
            digit *= 2;
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
        doubled = !doubled;
    }
    // From the right, every second digit is doubled, with 9 subtracted when the result is above 9.
    // For "4111 1111 1111 1111" that is 8 from the undoubled ones, 14 from seven doubled ones and
    // 8 from the doubled 4: 30 in all, which passes.
    return sum % 10 == 0;
}

} // namespace vantor
