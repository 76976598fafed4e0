/*
 * Derives the lists a panel shows from the history, as pure functions over a list of clips.
 * normalizedSearch trims blanks and composes accents. filtered normalizes the search once and
 * hands it to matchesNormalized for each clip, while matches normalizes it again on every call.
 * pinned and frequent filter first and then pick and sort what is left. pinnedWithMove returns the
 * whole pinned order with one clip moved, for the caller to save.
 */
#include "clipboard/ClipQuery.h"

#include <algorithm>

namespace vantor::clipLists {

namespace {

// White space in the sense of the search field: space separators and tabs. Line breaks are
// kept, so a pasted multi-line query still has to match across the break.
bool isBlank(QChar c)
{
    // A tab is a control character, not a space separator, so it is tested on its own; '\n' is
    // neither, so it survives trimming.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Composed and decomposed accents must compare alike, and an accent must never be
// dropped: "é" typed in the field finds "e\u0301" in a clip but "e" does not.
bool containsFolded(const QString& haystack, const QString& normalizedNeedle)
{
    // Only the haystack is normalized here: the needle must already be in form C, as
    // normalizedSearch makes it.
    return haystack.normalized(QString::NormalizationForm_C).contains(normalizedNeedle, Qt::CaseInsensitive);
}

bool matchesNormalized(const ClipItem& item, const ClipQuery& query, const QString& normalizedSearch)
{
    // The category chip is checked first, so a clip of another category fails even when the search
    // is empty.
    if (query.category && item.category != *query.category)
        return false;
    // An empty search matches every clip that passed the category test.
    if (normalizedSearch.isEmpty() || containsFolded(item.text, normalizedSearch))
        return true;
    return item.sourceAppName && containsFolded(*item.sourceAppName, normalizedSearch);
}

QList<ClipItem> sortedPinned(const QList<ClipItem>& items)
{
    QList<ClipItem> result;
    std::copy_if(items.cbegin(), items.cend(), std::back_inserter(result),
                 [](const ClipItem& item) { return item.isPinned; });
    // Equal pinOrder values keep the order of `items`, so two clips both at 0 stay newest first as
    // the history lists them.
    std::stable_sort(result.begin(), result.end(),
                     [](const ClipItem& a, const ClipItem& b) { return a.pinOrder < b.pinOrder; });
    return result;
}

qsizetype indexOfId(const QList<ClipItem>& items, std::optional<qint64> id)
{
    // Compares the optionals, so a std::nullopt id finds the first clip that has no id.
    const auto it = std::find_if(items.cbegin(), items.cend(), [&](const ClipItem& item) { return item.id == id; });
    return it == items.cend() ? -1 : it - items.cbegin();
}

} // namespace

QString normalizedSearch(const ClipQuery& query)
{
    return trimBlanks(query.searchText).normalized(QString::NormalizationForm_C);
}

bool matches(const ClipItem& item, const ClipQuery& query)
{
    return matchesNormalized(item, query, normalizedSearch(query));
}

QList<ClipItem> filtered(const QList<ClipItem>& items, const ClipQuery& query)
{
    QList<ClipItem> result;
    const QString search = normalizedSearch(query);
    for (const ClipItem& item : items) {
        if (matchesNormalized(item, query, search))
            result.append(item);
    }
    return result;
}

QList<ClipItem> pinned(const QList<ClipItem>& items, const ClipQuery& query)
{
    return sortedPinned(filtered(items, query));
}

QList<ClipItem> frequent(const QList<ClipItem>& items, const ClipQuery& query)
{
    QList<ClipItem> result;
    const QList<ClipItem> all = filtered(items, query);
    std::copy_if(all.cbegin(), all.cend(), std::back_inserter(result), [](const ClipItem& item) {
        return !item.isPinned && item.useCount >= frequentMinimumUses;
    });
    // Example: use counts 5, 3, 3 list as 5 first, then the two 3s with the newer createdAt ahead.
    std::stable_sort(result.begin(), result.end(), [](const ClipItem& a, const ClipItem& b) {
        if (a.useCount != b.useCount)
            return a.useCount > b.useCount;
        return a.createdAt > b.createdAt;
    });
    if (result.size() > frequentLimit)
        result.resize(frequentLimit);
    return result;
}

QList<ClipCategory> availableCategories(const QList<ClipItem>& items)
{
    QList<ClipCategory> present;
    // Categories form the outer loop so that the result keeps their declared order; the cost is
    // categories times items.
    for (ClipCategory category : allClipCategories()) {
        const bool occurs = std::any_of(items.cbegin(), items.cend(),
                                        [&](const ClipItem& item) { return item.category == category; });
        if (occurs)
            present.append(category);
    }
    return present;
}

QList<ClipItem> pinnedWithMove(const QList<ClipItem>& items, const ClipItem& item, const ClipItem& target)
{
    QList<ClipItem> result = sortedPinned(items);
    const qsizetype from = indexOfId(result, item.id);
    const qsizetype to = indexOfId(result, target.id);
    // Either clip is absent from the pinned list, not pinned or not loaded; an empty result tells
    // the caller to change nothing.
    if (from < 0 || to < 0)
        return {};
    const ClipItem moving = result.takeAt(from);
    // The target is looked up again because taking `moving` out shifts it left when from < to.
    // Example: A,B,C,D with A onto C gives B,C,A,D; with D onto B it gives A,D,B,C.
    const qsizetype at = indexOfId(result, target.id);
    result.insert(from < to ? at + 1 : at, moving);
    return result;
}

} // namespace vantor::clipLists
