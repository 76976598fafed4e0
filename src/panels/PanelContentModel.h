#pragma once

#include "clipboard/ClipItem.h"
#include "panels/PanelSessionState.h"

#include <QAbstractListModel>
#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QVariantList>

#include <optional>

namespace vantor {

class ClipHistory;
class ClipPresentation;
class HistoryTabSource;
class PanelTabs;
struct PanelRow;

// What the clipboard panel's content view shows, for one panel: the rows of the active tab
// (with the section of each row and its index in the tab's navigation list), the tab's
// state (list, one of the empty states, shelf), the footer's count and the row actions.
// The view only binds to it; every decision lives here. Main thread only.
class PanelContentModel : public QAbstractListModel {
    Q_OBJECT
    // The session's active tab.
    Q_PROPERTY(vantor::PanelTypes::Tab tab READ tab WRITE setTab NOTIFY tabChanged)
    // What the tab shows: its list, one of the empty states, or the shelf.
    Q_PROPERTY(vantor::PanelTypes::Content content READ contentState NOTIFY contentChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY contentChanged)
    // The history tab is still reading matches among the older clips.
    Q_PROPERTY(bool searching READ isSearching NOTIFY contentChanged)
    // Why the history cannot be read or written; empty while it works.
    Q_PROPERTY(QString storeProblem READ storeProblem NOTIFY contentChanged)
    Q_PROPERTY(bool hasPinnedItems READ hasPinnedItems NOTIFY contentChanged)
    Q_PROPERTY(bool shelfEmpty READ shelfEmpty NOTIFY contentChanged)
    // The category chips: [{category: raw value ("" for all), label}], empty when fewer than
    // two categories occur in the history.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY contentChanged)
    Q_PROPERTY(QString activeCategory READ activeCategory NOTIFY contentChanged)
    // The model of the Shelf tab's grid; null until the shelf is set up.
    Q_PROPERTY(QObject* shelf READ shelf NOTIFY shelfChanged)
    // Whether recording is paused (a RecordingPause: paused, statusText, toggle()); null
    // where there is none.
    Q_PROPERTY(QObject* recordingPause READ recordingPause CONSTANT)
public:
    using ContentState = PanelTypes::Content;

    enum Role {
        ClipIdRole = Qt::UserRole + 1, // the clip's id as decimal text
        FlatIndexRole,
        TitleRole,
        IsCodeRole,
        MetaLineRole,
        CategoryRole, // raw value
        IsPinnedRole,
        ReorderableRole,
        SectionRole, // localised section label, empty for none
        SectionStartRole, // the first row of a labelled section: it carries the label
        ThumbnailUrlRole,
        HasThumbnailRole,
        AppIconUrlRole,
        HasAppIconRole,
        SwatchColorRole,
        HasSwatchColorRole,
        // The title as rich text with the search's first match marked, shown from a little
        // before the match when it lies beyond the first characters; empty without a match.
        MarkedTitleRole,
    };

    PanelContentModel(ClipHistory& history, const PanelTabs& tabs, ClipPresentation& presentation,
                      PanelSessionState& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // More matches of the history tab's search among the older clips, read as the list
    // scrolls to its end.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    Q_INVOKABLE void readMore() { fetchMore({}); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    PanelTypes::Tab tab() const { return m_session.activeTab(); }
    void setTab(PanelTypes::Tab tab) { m_session.setActiveTab(tab); }
    ContentState contentState() const;
    QString countText() const;
    bool isSearching() const;
    QString storeProblem() const;
    bool hasPinnedItems() const;
    bool shelfEmpty() const;
    QObject* shelf() const { return m_shelf; }
    // Before the panel's view is made.
    void setShelf(QObject* shelf);
    QObject* recordingPause() const { return m_recordingPause; }
    // Before the panel's view is made.
    void setRecordingPause(QObject* pause) { m_recordingPause = pause; }
    QVariantList chips() const;
    QString activeCategory() const;

    // The clip shown in the row with that id, if there is one.
    std::optional<ClipItem> clipWithId(const QString& clipId) const;

    // Row actions, by the clip's id. Store failures are dropped by the history, which then
    // reads itself again.
    Q_INVOKABLE void activate(const QString& clipId);
    Q_INVOKABLE void togglePin(const QString& clipId);
    Q_INVOKABLE void deleteItem(const QString& clipId);
    Q_INVOKABLE void unpinAll();
    Q_INVOKABLE void setCategory(const QString& raw);
    // A drop of plain text on the row of `targetClipId`: moves the pinned clip whose id the
    // text names onto the target. False (refused) unless the text is a decimal id.
    Q_INVOKABLE bool dropOnto(const QString& droppedText, const QString& targetClipId);

    Q_INVOKABLE void requestClearHistory() { Q_EMIT clearHistoryRequested(); }
    Q_INVOKABLE void requestClearShelf() { Q_EMIT clearShelfRequested(); }
    Q_INVOKABLE void requestOpenSettings() { Q_EMIT openSettingsRequested(); }

    // In keyboard mode: selects the first row of the tab, or nothing when it has none.
    void resetSelectionToFirst();

    // `title` as styled text with the first match of `search` (blanks trimmed, accents
    // composed) in bold; empty when it does not occur. A match beyond the characters a row
    // surely shows is shown with a little of what comes before it, after "…".
    static QString markedTitle(const QString& title, const QString& search);

    // A signed 64-bit decimal with an optional sign and nothing else.
    static std::optional<qint64> parseClipId(const QString& text);
    // The text that a dragged row shows under the pointer.
    static QString dragPreviewText(const ClipItem& item);

Q_SIGNALS:
    void tabChanged();
    void contentChanged();
    void shelfChanged();
    // A row was clicked: the host closes the panel and pastes the clip.
    void activateItem(const vantor::ClipItem& item);
    void clearHistoryRequested();
    void clearShelfRequested();
    void openSettingsRequested();
    // The selection moved to a row that the list should scroll into view.
    void scrollToRowRequested(int row);

private:
    struct Row {
        ClipItem item;
        int flatIndex = 0;
        QString title;
        QString section;
        bool reorderable = false;
        // Looked up when a row is first shown: icons may need a search of the system.
        mutable std::optional<QString> metaLine;
        mutable std::optional<bool> hasThumbnail;
        mutable std::optional<bool> hasAppIcon;
    };

    static Row makeRow(const PanelRow& source, int flatIndex, const QString& imageTitle);
    QList<Row> buildRows() const;
    void rebuild();
    void sourceChanged(PanelTypes::Tab tab);
    // The history tab's source when it searches the older clips too.
    HistoryTabSource* historySearch() const;
    void searchEarlier();
    void syncRows(QList<Row> next);
    void followClip(const ClipItem& clip, bool listed);
    void placeHistoryRow(const ClipItem& clip, bool listed);
    bool touchesPinnedTab(const ClipItem& clip, bool listed) const;
    void insertRowAt(qsizetype at, const Row& row);
    void removeRowAt(qsizetype at);
    void moveRowTo(qsizetype from, qsizetype to, const Row& row);
    void renumber(qsizetype first, qsizetype last);
    void onSelectionChanged();
    qsizetype rowIndexOf(std::optional<qint64> id) const;
    const Row* rowWithId(const QString& clipId) const;
    QVariant lazyData(const Row& row, int role) const;

    ClipHistory& m_history;
    const PanelTabs& m_tabs;
    ClipPresentation& m_presentation;
    PanelSessionState& m_session;
    QList<Row> m_rows;
    // The time the meta lines are phrased against: the latest change of the rows.
    QDateTime m_now;
    QPointer<QObject> m_shelf;
    QPointer<QObject> m_recordingPause;
};

} // namespace vantor
