#include "clipboard/ClipTitle.h"

#include "clipboard/Categorizer.h"

#include <QTextBoundaryFinder>

namespace vantor {

QString clipTitle(const ClipItem& item, const QString& imageTitle)
{
    switch (item.category) {
    case ClipCategory::Image:
        return imageTitle;
    case ClipCategory::File: {
        QStringView path(item.text);
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        return (slash < 0 || path.size() == 1) ? path.toString() : path.mid(slash + 1).toString();
    }
    default: {
        QString title = Categorizer::trimmed(item.text);
        title.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return title;
    }
    }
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
