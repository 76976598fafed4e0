#pragma once

#include "clipboard/ClipItem.h"

#include <QList>
#include <QObject>

#include <optional>

namespace vantor {

class ClipStore;

// The history as last read from the store (newest first, then older pinned clips) and the
// store actions that change it. Every list of clips in the application is derived from it;
// `changed` follows every reload. Main thread only.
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

    // Why the history cannot be read or written right now; empty while it works. Reading
    // problems come from the latest reload, writing problems are reported by whoever writes.
    QString problem() const { return m_loadProblem.isEmpty() ? m_writeProblem : m_loadProblem; }
    void setWriteProblem(const QString& problem);

    // Reads the history from the store; on failure the list is empty and the error logged.
    void reload();

    // Store actions; their errors are dropped and the history reloaded either way.
    void togglePin(const ClipItem& item);
    void deleteItem(const ClipItem& item);
    void unpinAll();
    void clearHistory();
    // Moves a pinned clip to the place of another pinned clip (below it when moving down,
    // above it when moving up).
    void movePin(const ClipItem& item, const ClipItem& target);

Q_SIGNALS:
    // After every reload, even with equal content: views redraw on each; and when problem()
    // changes.
    void changed();

private:
    template <typename Change>
    void changeAndReload(const char* failure, Change&& change);

    ClipStore& m_store;
    QList<ClipItem> m_items;
    QString m_loadProblem;
    QString m_writeProblem;
};

} // namespace vantor
