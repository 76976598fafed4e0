#include "clipboard/ClipHistory.h"

#include "clipboard/ClipQuery.h"
#include "clipboard/ClipStore.h"
#include "common/Log.h"

#include <algorithm>

namespace vantor {

namespace {

QList<qint64> idOf(const ClipItem& item)
{
    return item.id ? QList<qint64>{*item.id} : QList<qint64>{};
}

} // namespace

ClipHistory::ClipHistory(ClipStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    reload();
}

std::optional<ClipItem> ClipHistory::find(qint64 id) const
{
    const qsizetype index = indexOf(id);
    return index < 0 ? std::nullopt : std::optional<ClipItem>(m_items.at(index));
}

std::optional<ClipItem> ClipHistory::oldestOfNewest() const
{
    if (!m_hasOlder || m_newest <= 0)
        return std::nullopt;
    return m_items.at(m_newest - 1);
}

// A count of the rows is one pass over the smallest index: a few milliseconds for a million.
void ClipHistory::countAll()
{
    try {
        m_totalCount = m_store.count();
    } catch (const StoreError& error) {
        qCDebug(lcClipboard) << "clips not counted:" << error.message();
        m_totalCount = m_items.size();
    }
}

bool ClipHistory::listsBefore(const ClipItem& a, const ClipItem& b)
{
    if (a.createdAt != b.createdAt)
        return a.createdAt > b.createdAt;
    return a.id.value_or(-1) > b.id.value_or(-1);
}

void ClipHistory::reload()
{
    try {
        ClipStore::Listing listing = m_store.list(fetchLimit);
        m_items = std::move(listing.clips);
        m_newest = listing.newest;
        m_hasOlder = listing.hasOlder;
        m_loadProblem.clear();
        countAll();
    } catch (const StoreError& error) {
        logLine(QStringLiteral("Vantor: Verlauf konnte nicht geladen werden: ") + error.message());
        m_items.clear();
        m_newest = 0;
        m_hasOlder = false;
        m_totalCount = 0;
        m_loadProblem = error.message();
    }
    Q_EMIT changed();
}

void ClipHistory::reloadIfUnreadable()
{
    if (!m_loadProblem.isEmpty())
        reload();
}

void ClipHistory::setWriteProblem(const QString& problem)
{
    if (problem == m_writeProblem)
        return;
    m_writeProblem = problem;
    Q_EMIT changed();
}

void ClipHistory::refreshClip(const ClipItem& clip)
{
    if (clip.id)
        refresh({*clip.id});
}

template <typename Change>
void ClipHistory::changeClips(const char* failure, Change&& change)
{
    // Actions of the panels: a failure leaves the store as it was and is only worth a debug
    // line; the list shows what the store holds either way. `change` gives the ids of the
    // clips it changed.
    QList<qint64> ids;
    try {
        ids = change();
    } catch (const StoreError& error) {
        qCDebug(lcClipboard) << failure << ":" << error.message();
        reload();
        return;
    }
    refresh(ids);
}

void ClipHistory::refresh(const QList<qint64>& ids)
{
    // A list that could not be read, or a clip that cannot, is read again as a whole.
    if (m_loadProblem.isEmpty()) {
        try {
            for (qint64 id : ids)
                place(id, m_store.fetch(id));
            countAll();
            Q_EMIT stored();
            return;
        } catch (const StoreError& error) {
            qCDebug(lcClipboard) << "clip not read again:" << error.message();
        }
    }
    reload();
}

void ClipHistory::recordUse(const ClipItem& item)
{
    changeClips("use of a pasted clip not recorded", [&] {
        if (item.id) {
            m_store.registerUse(item);
            return idOf(item);
        }
        ClipItem copy = item;
        copy.createdAt = QDateTime::currentDateTimeUtc();
        return idOf(m_store.insert(copy));
    });
}

void ClipHistory::togglePin(const ClipItem& item)
{
    changeClips("pin not changed", [&] {
        m_store.setPinned(!item.isPinned, item);
        return idOf(item);
    });
}

void ClipHistory::deleteItem(const ClipItem& item)
{
    changeClips("clip not deleted", [&] {
        m_store.remove(item);
        return idOf(item);
    });
}

void ClipHistory::unpinAll()
{
    changeClips("clips not unpinned", [&] {
        m_store.unpinAll();
        return pinnedIds();
    });
}

void ClipHistory::clearHistory()
{
    try {
        m_store.clearHistory();
    } catch (const StoreError& error) {
        qCDebug(lcClipboard) << "history not cleared:" << error.message();
    }
    reload();
}

void ClipHistory::movePin(const ClipItem& item, const ClipItem& target)
{
    if (item.id == target.id)
        return;
    const QList<ClipItem> order = clipLists::pinnedWithMove(m_items, item, target);
    if (order.isEmpty())
        return;
    changeClips("pin order not saved", [&] {
        m_store.savePinOrder(order);
        return pinnedIds();
    });
}

void ClipHistory::prune(const QDateTime& cutoff)
{
    try {
        m_store.prune(cutoff);
    } catch (const StoreError& error) {
        qCDebug(lcClipboard) << "history not pruned:" << error.message();
        reload();
        return;
    }
    // Pruning takes the oldest clips: what it took beyond the list changes nothing listed.
    const bool listed = std::any_of(m_items.cbegin(), m_items.cend(), [&](const ClipItem& item) {
        return !item.isPinned && item.createdAt < cutoff;
    });
    if (listed || !m_loadProblem.isEmpty()) {
        reload();
        return;
    }
    countAll();
    Q_EMIT stored();
}

qsizetype ClipHistory::indexOf(qint64 id) const
{
    const auto it = std::find_if(m_items.cbegin(), m_items.cend(), [id](const ClipItem& item) { return item.id == id; });
    return it == m_items.cend() ? -1 : it - m_items.cbegin();
}

QList<qint64> ClipHistory::pinnedIds() const
{
    QList<qint64> ids;
    for (const ClipItem& item : m_items) {
        if (item.isPinned && item.id)
            ids.append(*item.id);
    }
    return ids;
}

std::optional<ClipHistory::Slot> ClipHistory::slotFor(const ClipItem& clip) const
{
    const qsizetype index = std::lower_bound(m_items.cbegin(), m_items.cend(), clip, &listsBefore) - m_items.cbegin();
    // Below the newest clips of a store that holds older ones, only pinned clips are listed.
    const bool newest = index < m_newest || !m_hasOlder;
    if (!newest && !clip.isPinned)
        return std::nullopt;
    return Slot{index, newest};
}

// Puts the clip with that id as the store now holds it (std::nullopt: not at all) at its
// place in the list, announced as one change.
void ClipHistory::place(qint64 id, const std::optional<ClipItem>& clip)
{
    const qsizetype from = indexOf(id);
    if (from < 0 && !clip)
        return;
    if (from >= 0 && clip && m_items.at(from) == *clip)
        return;
    ClipItem before;
    if (from >= 0) {
        before = m_items.takeAt(from);
        if (from < m_newest)
            --m_newest;
    }
    std::optional<qsizetype> to;
    if (const std::optional<Slot> slot = clip ? slotFor(*clip) : std::nullopt) {
        m_items.insert(slot->index, *clip);
        if (slot->newest)
            ++m_newest;
        to = slot->index;
    }
    announce(from, to, before);
    keepNewestAtLimit();
}

void ClipHistory::announce(qsizetype from, std::optional<qsizetype> to, const ClipItem& before)
{
    if (from >= 0 && to && *to == from)
        Q_EMIT updated(from);
    else if (from >= 0 && to)
        Q_EMIT moved(from, *to);
    else if (from >= 0)
        Q_EMIT removed(from, before);
    else if (to)
        Q_EMIT inserted(*to);
}

// The newest clips stay fetchLimit many while the store holds more: a clip that joined them
// pushes the oldest out, a clip that left them lets the next older one in.
void ClipHistory::keepNewestAtLimit()
{
    if (m_newest > fetchLimit) {
        m_hasOlder = true;
        --m_newest;
        // A pinned clip stays, as the first of the older pinned ones.
        if (!m_items.at(m_newest).isPinned) {
            const ClipItem dropped = m_items.takeAt(m_newest);
            Q_EMIT removed(m_newest, dropped);
        }
    }
    while (m_hasOlder && m_newest > 0 && m_newest < fetchLimit) {
        if (!takeNextOlder())
            return;
    }
}

// Lets the clip after the newest ones join them. False when there is none, or when the
// list had to be read again.
bool ClipHistory::takeNextOlder()
{
    const std::optional<ClipItem> next = m_store.fetchNextOlder(m_items.at(m_newest - 1));
    if (!next) {
        m_hasOlder = false;
        return false;
    }
    const qsizetype listed = indexOf(*next->id);
    if (listed == m_newest) {
        // Pinned, it was listed already: it only changes parts.
        ++m_newest;
        return true;
    }
    if (listed >= 0) {
        // Listed elsewhere: the list no longer matches the store.
        reload();
        return false;
    }
    m_items.insert(m_newest, *next);
    ++m_newest;
    Q_EMIT inserted(m_newest - 1);
    return true;
}

} // namespace vantor
