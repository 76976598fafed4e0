#pragma once

#include "shelf/ShelfItem.h"

#include <QList>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace vantor::cli {

// `vantor shelf add|list|remove|clear`. Changes go through the running Vantor, which shows
// them at once; while it is not running the shelf folder is changed directly.
int shelfCommand(const QStringList& arguments, std::FILE* out, std::FILE* err);

// The shelf as `shelf list` shows it: the indexed items whose copy is there; creates nothing.
// std::nullopt after printing why it cannot be read.
std::optional<QList<ShelfItem>> listedShelfItems(std::FILE* err);

} // namespace vantor::cli
