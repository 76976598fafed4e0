#pragma once

#include "clipboard/ClipItem.h"

#include <QList>
#include <QObject>

#include <optional>

namespace vantor {

class ClipStore;

// The history as last read from the store (newest first, then older pinned clips) and the
// store actions that change it. Every list of clips in the application is derived from it.
// It is read once and then kept current clip by clip, each change announced as the clip
// inserted, moved, updated or removed; only what changes it as a whole (clearing, pruning,
// a reading that failed) reads it again and says `changed`. Main thread only.
class ClipHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int fetchLimit = 500;

    // Reads the history once.
    explicit ClipHistory(ClipStore& store, QObject* parent = nullptr);

    const QList<ClipItem>& items() const { return m_items; }
    // The loaded clip with that id.
    std::optional<ClipItem> find(qint64 id) const;

    ClipStore& store() const { return m_store; }

    // The oldest of the newest clips while the store holds older ones, which only a search of
    // the store finds; std::nullopt when the list holds every clip.
    std::optional<ClipItem> oldestOfNewest() const;
    // How many clips the whole history holds, listed or not (as of the latest change).
    qsizetype totalCount() const { return m_totalCount; }

    // Why the history cannot be read or written right now; empty while it works. Reading
    // problems come from the latest reading, writing problems are reported by whoever writes.
    QString problem() const { return m_loadProblem.isEmpty() ? m_writeProblem : m_loadProblem; }
    void setWriteProblem(const QString& problem);

    // Reads the whole history from the store; on failure the list is empty and the error
    // logged.
    void reload();
    // Reads it again only when the latest reading failed: what follows the store's changes
    // needs no reading, a list that could not be read is tried again when someone looks.
    void reloadIfUnreadable();

    // Reads again a clip that was written to the store by someone else (the clipboard
    // monitor stores copies itself) and puts it at its place, or takes it out when the store
    // no longer has it.
    void refreshClip(const ClipItem& clip);

    // Store actions. Their errors are dropped; the history is then read again as a whole.
    // Counts a use of the clip and moves it to the top; a clip without id is stored anew.
    void recordUse(const ClipItem& item);
    void togglePin(const ClipItem& item);
    void deleteItem(const ClipItem& item);
    void unpinAll();
    void clearHistory();
    // Moves a pinned clip to the place of another pinned clip (below it when moving down,
    // above it when moving up).
    void movePin(const ClipItem& item, const ClipItem& target);
    // Deletes the unpinned clips older than `cutoff`. The history is read again only when it
    // listed one of them (or could not be read before).
    void prune(const QDateTime& cutoff);

    // The order of items(): newer first, and of two clips with the same time the one stored
    // later.
    static bool listsBefore(const ClipItem& a, const ClipItem& b);

Q_SIGNALS:
    // After every reading of the whole history, even with equal content, and when problem()
    // changes: whatever was derived from the list must be derived again.
    void changed();
    // The clip now at `index` joined the list.
    void inserted(qsizetype index);
    // The clip that was at `from` is now at `to`, and its fields may have changed.
    void moved(qsizetype from, qsizetype to);
    // The fields of the clip at `index` changed (pinned, unpinned, its place among the
    // pinned clips, its time); its place in the list did not.
    void updated(qsizetype index);
    // `clip` was at `index` and has left the list.
    void removed(qsizetype index, const vantor::ClipItem& clip);
    // The store was changed through the history or by the monitor, maybe for clips that are not
    // listed; totalCount() is current again.
    void stored();

private:
    // Where a clip goes in the list: its index, and whether it is one of the newest clips
    // (the others are older pinned ones).
    struct Slot {
        qsizetype index;
        bool newest;
    };

    template <typename Change>
    void changeClips(const char* failure, Change&& change);
    void refresh(const QList<qint64>& ids);
    void place(qint64 id, const std::optional<ClipItem>& clip);
    std::optional<Slot> slotFor(const ClipItem& clip) const;
    void announce(qsizetype from, std::optional<qsizetype> to, const ClipItem& before);
    void keepNewestAtLimit();
    bool takeNextOlder();
    qsizetype indexOf(qint64 id) const;
    QList<qint64> pinnedIds() const;
    void countAll();

    ClipStore& m_store;
    QList<ClipItem> m_items;
    // How many of m_items are the newest clips; the rest are older pinned ones.
    qsizetype m_newest = 0;
    // Whether the store may hold clips older than the newest ones: then only pinned ones of
    // them are listed, and the newest stay at fetchLimit.
    bool m_hasOlder = false;
    qsizetype m_totalCount = 0;
    QString m_loadProblem;
    QString m_writeProblem;
};

} // namespace vantor
