#pragma once

#include "clipboard/ClipItem.h"
#include "clipboard/ClipQuery.h"
#include "panels/PanelSessionState.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace vantor {

class ClipHistory;
class EarlierMatches;

// One row of a panel's list: the clip, the label of the section it belongs to (empty for
// none) and whether it may be dragged to a new place.
struct PanelRow {
    ClipItem item;
    QString section;
    bool reorderable = false;
};

// What one tab of a panel lists. The navigation keys and the list view both read their
// rows from here, so they always agree on what row N is. Main thread only.
class PanelTabSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The rows for a panel narrowed by `query`, in the order they are shown and navigated.
    virtual QList<PanelRow> rows(const ClipQuery& query) const = 0;
    // How many entries the tab holds before any narrowing (the footer's count).
    virtual qsizetype totalCount() const = 0;

Q_SIGNALS:
    // The rows may have changed for every query. A change of one clip of the history is not
    // announced here but by the history itself (ClipHistory::inserted and the like).
    void changed();
};

// A tab of clips from the history: the history tab (the history narrowed by the query) and
// the pinned tab (the pinned clips in their order, then the frequently used ones).
class ClipTabSource final : public PanelTabSource {
    Q_OBJECT
public:
    using Rows = QList<PanelRow> (*)(const QList<ClipItem>& history, const ClipQuery& query);

    ClipTabSource(const ClipHistory& history, Rows rowsOf, QObject* parent = nullptr);
    QList<PanelRow> rows(const ClipQuery& query) const override;
    qsizetype totalCount() const override;

    static QList<PanelRow> historyRows(const QList<ClipItem>& history, const ClipQuery& query);
    // The row of one clip in historyRows, which depends on that clip alone; std::nullopt
    // when the query hides it.
    static std::optional<PanelRow> historyRow(const ClipItem& clip, const ClipQuery& query);
    static QList<PanelRow> pinnedRows(const QList<ClipItem>& history, const ClipQuery& query);

private:
    const ClipHistory& m_history;
    Rows m_rows;
};

// The history tab of the application: the history narrowed by the query, then the matches
// of a search among the older clips under "Earlier", as far as they have been read. It counts
// every clip of the history, listed or not.
class HistoryTabSource final : public PanelTabSource {
    Q_OBJECT
public:
    HistoryTabSource(const ClipHistory& history, EarlierMatches& earlier, QObject* parent = nullptr);
    QList<PanelRow> rows(const ClipQuery& query) const override;
    qsizetype totalCount() const override;
    // Whether `query` has matches among the older clips left to read, or being read.
    bool hasMoreFor(const ClipQuery& query) const;
    bool isSearchingFor(const ClipQuery& query) const;
    EarlierMatches& earlier() const { return m_earlier; }

private:
    const ClipHistory& m_history;
    EarlierMatches& m_earlier;
};

// A tab that lists nothing the keyboard can reach.
class EmptyTabSource final : public PanelTabSource {
    Q_OBJECT
public:
    using PanelTabSource::PanelTabSource;
    QList<PanelRow> rows(const ClipQuery&) const override { return {}; }
    qsizetype totalCount() const override { return 0; }
};

// The source of each tab, shared by every panel.
class PanelTabs {
public:
    using Tab = PanelSessionState::Tab;

    // History and pinned tabs over `history`; the shelf tab lists nothing until one is set.
    explicit PanelTabs(const ClipHistory& history);
    ~PanelTabs();
    PanelTabs(const PanelTabs&) = delete;
    PanelTabs& operator=(const PanelTabs&) = delete;

    PanelTabSource& source(Tab tab) const;
    // Before the panels are made: they connect to the sources they find.
    void setSource(Tab tab, std::unique_ptr<PanelTabSource> source);

    // The clips of a tab's rows, in order.
    QList<ClipItem> items(Tab tab, const ClipQuery& query) const;

private:
    std::array<std::unique_ptr<PanelTabSource>, 3> m_sources;
};

} // namespace vantor
