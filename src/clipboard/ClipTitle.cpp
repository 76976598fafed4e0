/*
 * Builds the one-line title a history row shows for a clip, and shortens long ones. clipTitle lets
 * rowTitle pick the text by category, then escapes bidirectional controls in every non-image
 * title; elided counts user-perceived characters with QTextBoundaryFinder, so a letter with
 * combining marks counts once.
 */
#include "clipboard/ClipTitle.h"

#include "clipboard/Categorizer.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace vantor {

namespace {

// The directional marks (U+200E, U+200F, U+061C) stay: they only place neutral characters
// such as punctuation, and right-to-left text uses them routinely.
bool isBidiControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

QString rowTitle(const ClipItem& item, const QString& imageTitle)
{
    switch (item.category) {
    case ClipCategory::Image:
        return imageTitle;
    case ClipCategory::File: {
        QStringView path(item.text);
        // Trailing slashes go first, so "/a/b/" gives "b"; the size guard keeps a lone "/" as it
        // is.
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        // A path without a slash is shown whole.
        return (slash < 0 || path.size() == 1) ? path.toString() : path.mid(slash + 1).toString();
    }
    default: {
        QString title = Categorizer::trimmed(item.text);
        title.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return title;
    }
    }
}

} // namespace

QString withVisibleBidiControls(const QString& text)
{
    if (std::none_of(text.begin(), text.end(), isBidiControl))
        return text;
    QString visible;
    visible.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (isBidiControl(c))
            visible += QStringLiteral("\\u")
                + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        else
            visible += c;
    }
    return visible;
}

QString clipTitle(const ClipItem& item, const QString& imageTitle)
{
    return item.category == ClipCategory::Image ? imageTitle
                                                : withVisibleBidiControls(rowTitle(item, imageTitle));
}

QString elided(const QString& text, int keep)
{
    if (text.size() <= keep)
        return text; // every character takes at least one code unit
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary()) {
        if (++count == keep)
            return next < text.size() ? text.left(next) + QChar(0x2026) : text;
    }
    return text;
}

} // namespace vantor
