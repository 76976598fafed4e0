#pragma once

#include "clipboard/ClipCategory.h"
#include "clipboard/ClipItem.h"

#include <QList>
#include <QString>

#include <optional>

namespace vantor {

// What one panel narrows the history to: the text typed in its search field and the chosen
// category chip. Each panel has its own.
struct ClipQuery {
    QString searchText;
    std::optional<ClipCategory> category;
};

// The lists a panel derives from the history. Pure functions over a list of clips; nothing
// is cached between calls.
namespace clipLists {

inline constexpr int frequentLimit = 4;
inline constexpr int frequentMinimumUses = 2;

// The search text as it is looked for: without blanks around it, accents composed.
QString normalizedSearch(const ClipQuery& query);

// Whether the clip matches the query, as filtered() decides.
bool matches(const ClipItem& item, const ClipQuery& query);

// The clips that match the query, in the order given. The search text matches the clip's
// text or its application's name, case-insensitively and with composed and decomposed
// accents alike; blanks around it are ignored.
QList<ClipItem> filtered(const QList<ClipItem>& items, const ClipQuery& query);

// The pinned clips that match the query, by their position; equal positions keep their order.
QList<ClipItem> pinned(const QList<ClipItem>& items, const ClipQuery& query);

// Unpinned clips used at least twice that match the query, most used first (newer first on
// ties), at most four.
QList<ClipItem> frequent(const QList<ClipItem>& items, const ClipQuery& query);

// The categories that occur in `items`, in their declared order.
QList<ClipCategory> availableCategories(const QList<ClipItem>& items);

// Every pinned clip of `items` by position, with `item` moved to the place of `target`
// (below it when moving down, above it when moving up). Empty when either is not pinned.
QList<ClipItem> pinnedWithMove(const QList<ClipItem>& items, const ClipItem& item, const ClipItem& target);

} // namespace clipLists

} // namespace vantor
