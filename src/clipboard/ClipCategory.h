#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vantor {

// The six kinds of clip, in the order the panel shows its category chips.
enum class ClipCategory { Text, Url, Image, File, Color, Code };

QString rawValue(ClipCategory category);
std::optional<ClipCategory> clipCategoryFromRaw(const QString& raw);
const QList<ClipCategory>& allClipCategories();

} // namespace vantor
