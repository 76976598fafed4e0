#pragma once

#include <QChar>
#include <QStringView>

// Character classes and runs for the linear scans over copied text: ASCII only, since the
// formats looked for are.
namespace vantor::TextScan {

inline bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
inline bool isUpper(QChar c) { return c >= u'A' && c <= u'Z'; }
inline bool isLower(QChar c) { return c >= u'a' && c <= u'z'; }
inline bool isLetter(QChar c) { return isUpper(c) || isLower(c); }
inline bool isAlnum(QChar c) { return isLetter(c) || isDigit(c); }
inline bool isTokenChar(QChar c) { return isAlnum(c) || c == u'_' || c == u'-'; }
inline bool isBase64UrlChar(QChar c) { return isTokenChar(c); }

// How many characters from `from` on satisfy `accepts`, counting at most max + 1 of them, so
// that a caller sees a run longer than `max` without walking all of it.
template <typename Predicate>
qsizetype runLength(QStringView text, qsizetype from, Predicate accepts, qsizetype max)
{
    const qsizetype end = std::min(text.size(), from + max + 1);
    qsizetype i = from;
    while (i < end && accepts(text[i]))
        ++i;
    return i - from;
}

// How many characters right before `end` satisfy `accepts`, up to 32.
template <typename Predicate>
qsizetype runBackLength(QStringView text, qsizetype end, Predicate accepts)
{
    qsizetype i = end;
    while (i > 0 && end - i < 32 && accepts(text[i - 1]))
        --i;
    return end - i;
}

// Whether a token may start at `at`: not in the middle of a word or another token.
inline bool startsToken(QStringView text, qsizetype at) { return at == 0 || !isTokenChar(text[at - 1]); }

} // namespace vantor::TextScan
