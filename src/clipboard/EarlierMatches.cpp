/*
 * Reads, on a low-priority thread of its own, pages of search matches older than the clips the
 * history holds in memory, and hands them back to the main thread. setQuery and every change of
 * the history call restart, which raises a generation counter shared atomically with the reader.
 * request posts a read to the reader object, which skips it if the generation has moved, searches
 * the store and posts the page back. received drops pages of older generations, appends the clips
 * the history does not hold, and keeps the last clip for fetchMore.
 */
#include "clipboard/EarlierMatches.h"

#include "clipboard/ClipHistory.h"
#include "clipboard/ClipStore.h"
#include "common/Log.h"

#include <QLoggingCategory>

#include <algorithm>

namespace vantor {

EarlierMatches::EarlierMatches(ClipStore& store, ClipHistory& history, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_history(history)
{
    m_thread.setObjectName(QStringLiteral("vantor-search"));
    m_reader = new QObject;
    m_reader->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_reader, &QObject::deleteLater);
    m_thread.start(QThread::LowPriority);
    // A change of the history may change what lies beyond it, and which clips it holds.
    connect(&m_history, &ClipHistory::changed, this, &EarlierMatches::restart);
    connect(&m_history, &ClipHistory::stored, this, &EarlierMatches::restart);
}

EarlierMatches::~EarlierMatches()
{
    // Setting the shared generation to -1 makes queued reads that have not started skip the store
    // before the thread stops.
    m_current->store(-1);
    m_thread.quit();
    m_thread.wait();
}

void EarlierMatches::setQuery(const ClipQuery& query)
{
    // An unchanged search text and category keeps the pages read so far instead of reading them
    // again.
    if (m_active && answers(query))
        return;
    m_query = query;
    restart();
}

bool EarlierMatches::answers(const ClipQuery& query) const
{
    return query.searchText == m_query.searchText && query.category == m_query.category;
}

void EarlierMatches::restart()
{
    const bool wasActive = m_active || !m_found.isEmpty();
    // Nothing earlier is searched without search text, or when the history holds no clips to read
    // beyond.
    m_active = !clipLists::normalizedSearch(m_query).isEmpty() && m_history.oldestOfNewest().has_value();
    m_current->store(++m_generation);
    if (!m_active) {
        m_found.clear();
        m_last.reset();
        m_reading = false;
        m_complete = true;
        if (wasActive)
            Q_EMIT changed();
        return;
    }
    // As many as were shown, so that a list scrolled down stays where it is.
    request(m_history.oldestOfNewest(), std::max<int>(pageSize, int(m_found.size())), true);
}

void EarlierMatches::fetchMore()
{
    if (!m_active || m_reading || m_complete)
        return;
    request(m_last, pageSize, false);
}

void EarlierMatches::request(const std::optional<ClipItem>& after, int limit, bool fresh)
{
    m_reading = true;
    const int generation = m_generation;
    const ClipQuery query = m_query;
    ClipStore* store = &m_store;
    const std::shared_ptr<std::atomic<int>> current = m_current;
    QMetaObject::invokeMethod(m_reader, [this, store, current, generation, query, after, limit, fresh] {
        // Typing outruns reading: a request that a newer one replaced is not read at all.
        if (current->load() != generation)
            return;
        QList<ClipItem> page;
        try {
            page = store->search(query, limit, after);
        } catch (const StoreError& error) {
            qCDebug(lcClipboard) << "earlier matches not read:" << error.message();
        }
        // received runs on the main thread; a failed search comes back as an empty page, which
        // also marks the list complete.
        QMetaObject::invokeMethod(this, [this, generation, page, limit, fresh] { received(generation, page, limit, fresh); },
                                  Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void EarlierMatches::received(int generation, const QList<ClipItem>& page, int limit, bool fresh)
{
    if (generation != m_generation)
        return;
    if (fresh)
        m_found.clear();
    for (const ClipItem& clip : page) {
        // Older pinned clips are in the history's list already.
        if (!clip.id || !m_history.find(*clip.id))
            m_found.append(clip);
    }
    if (!page.isEmpty())
        m_last = page.last();
    m_reading = false;
    // A short page means the store had no more: 12 rows for a limit of 30 ends fetchMore.
    m_complete = page.size() < limit;
    Q_EMIT changed();
}

} // namespace vantor
