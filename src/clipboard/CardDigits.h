#pragma once

#include <QStringView>
#include <QVarLengthArray>

namespace vantor {

// The digits of a number as it was written, in groups ("4111 1111 1111 1111"), and whether
// they make a payment card number: a grouping cards are printed in, an issuer's prefix and
// length, and a valid Luhn check digit.
class CardDigits {
public:
    static constexpr int maxDigits = 19;

    // Appends a group of digits; more than maxDigits in all are counted but not kept.
    void addGroup(QStringView digits);

    bool isCardNumber() const;
    // All digits added, kept or not.
    int count() const { return m_count; }

private:
    bool isCardGrouping() const;
    bool hasIssuerPrefix() const;
    bool passesLuhn() const;
    int prefix(int length) const;

    QVarLengthArray<int, 8> m_groups;
    QVarLengthArray<char, maxDigits> m_digits;
    int m_count = 0;
};

} // namespace vantor
