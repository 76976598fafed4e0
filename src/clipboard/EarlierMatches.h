#pragma once

#include "clipboard/ClipItem.h"
#include "clipboard/ClipQuery.h"

#include <QList>
#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

namespace vantor {

class ClipHistory;
class ClipStore;

// The matches of a search among the clips older than those the history holds in memory, read
// from the store on a thread of its own a page at a time, newest first. Only the answer to
// the latest query is kept: a page for an older query, or for the history as it was before a
// change, is dropped. Main thread only; the reading runs on its own thread.
class EarlierMatches : public QObject {
    Q_OBJECT
public:
    static constexpr int pageSize = 30;

    EarlierMatches(ClipStore& store, ClipHistory& history, QObject* parent = nullptr);
    ~EarlierMatches() override;

    // Starts reading the first page for `query`. A query without search text looks for
    // nothing earlier: the history's own list is all there is to show.
    void setQuery(const ClipQuery& query);
    // Whether clips() answer `query`.
    bool answers(const ClipQuery& query) const;
    // The matches read so far, newest first, without the clips the history holds.
    const QList<ClipItem>& clips() const { return m_found; }
    // A page is being read.
    bool isReading() const { return m_reading; }
    // Every match of the query has been read (or there is nothing earlier to look for).
    bool isComplete() const { return m_complete; }
    // Reads the next page, unless one is being read or every match has been.
    void fetchMore();

Q_SIGNALS:
    // clips(), isReading() or isComplete() changed.
    void changed();

private:
    void restart();
    void request(const std::optional<ClipItem>& after, int limit, bool fresh);
    void received(int generation, const QList<ClipItem>& page, int limit, bool fresh);

    ClipStore& m_store;
    ClipHistory& m_history;
    ClipQuery m_query;
    bool m_active = false;
    QList<ClipItem> m_found;
    // The last clip of the last page read: the next page goes on after it.
    std::optional<ClipItem> m_last;
    bool m_reading = false;
    bool m_complete = true;
    int m_generation = 0;
    // The generation the reader works for; it skips requests of older ones.
    std::shared_ptr<std::atomic<int>> m_current = std::make_shared<std::atomic<int>>(0);
    QThread m_thread;
    QObject* m_reader = nullptr;
};

} // namespace vantor
