#include "clipboard/ClipTitle.h"

#include "clipboard/Categorizer.h"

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

} // namespace vantor
