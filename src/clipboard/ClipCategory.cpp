/*
 * Maps each clip category to its lowercase raw string and back; the listing command prints these
 * same strings. clipCategoryFromRaw tries the categories of allClipCategories in order.
 */
#include "clipboard/ClipCategory.h"

namespace vantor {

QString rawValue(ClipCategory category)
{
    switch (category) {
    case ClipCategory::Text: return QStringLiteral("text");
    case ClipCategory::Url: return QStringLiteral("url");
    case ClipCategory::Image: return QStringLiteral("image");
    case ClipCategory::File: return QStringLiteral("file");
    case ClipCategory::Color: return QStringLiteral("color");
    case ClipCategory::Code: return QStringLiteral("code");
    }
    Q_UNREACHABLE();
    return {};
}

std::optional<ClipCategory> clipCategoryFromRaw(const QString& raw)
{
    for (ClipCategory category : allClipCategories()) {
        // The match is case-sensitive: "Text", or a string that names no category, gives nullopt.
        if (rawValue(category) == raw)
            return category;
    }
    return std::nullopt;
}

const QList<ClipCategory>& allClipCategories()
{
    // The list holds each enumerator exactly once, which lets clipCategoryFromRaw recognise every
    // raw value.
    static const QList<ClipCategory> all = {ClipCategory::Text, ClipCategory::Url,
                                            ClipCategory::Image, ClipCategory::File,
                                            ClipCategory::Color, ClipCategory::Code};
    return all;
}

} // namespace vantor
