#include "panels/PanelTabSource.h"

#include "clipboard/ClipHistory.h"
#include "clipboard/EarlierMatches.h"

namespace vantor {

namespace {

QList<PanelRow> section(const QList<ClipItem>& items, const QString& label, bool reorderable)
{
    QList<PanelRow> rows;
    rows.reserve(items.size());
    for (const ClipItem& item : items)
        rows.append({item, label, reorderable});
    return rows;
}

std::size_t slot(PanelSessionState::Tab tab)
{
    return static_cast<std::size_t>(tab);
}

} // namespace

ClipTabSource::ClipTabSource(const ClipHistory& history, Rows rowsOf, QObject* parent)
    : PanelTabSource(parent)
    , m_history(history)
    , m_rows(rowsOf)
{
    connect(&history, &ClipHistory::changed, this, &PanelTabSource::changed);
}

QList<PanelRow> ClipTabSource::rows(const ClipQuery& query) const
{
    return m_rows(m_history.items(), query);
}

qsizetype ClipTabSource::totalCount() const
{
    return m_history.items().size();
}

QList<PanelRow> ClipTabSource::historyRows(const QList<ClipItem>& history, const ClipQuery& query)
{
    return section(clipLists::filtered(history, query), QString(), false);
}

std::optional<PanelRow> ClipTabSource::historyRow(const ClipItem& clip, const ClipQuery& query)
{
    if (!clipLists::matches(clip, query))
        return std::nullopt;
    return section({clip}, QString(), false).constFirst();
}

QList<PanelRow> ClipTabSource::pinnedRows(const QList<ClipItem>& history, const ClipQuery& query)
{
    //% "Pinned"
    QList<PanelRow> rows = section(clipLists::pinned(history, query), qtTrId("section.pinned"), true);
    //% "Frequently used"
    rows += section(clipLists::frequent(history, query), qtTrId("section.frequent"), false);
    return rows;
}

HistoryTabSource::HistoryTabSource(const ClipHistory& history, EarlierMatches& earlier, QObject* parent)
    : PanelTabSource(parent)
    , m_history(history)
    , m_earlier(earlier)
{
    connect(&history, &ClipHistory::changed, this, &PanelTabSource::changed);
    // The footer counts clips that are not listed.
    connect(&history, &ClipHistory::stored, this, &PanelTabSource::changed);
    connect(&earlier, &EarlierMatches::changed, this, &PanelTabSource::changed);
}

QList<PanelRow> HistoryTabSource::rows(const ClipQuery& query) const
{
    QList<PanelRow> rows = ClipTabSource::historyRows(m_history.items(), query);
    if (!m_earlier.answers(query))
        return rows;
    QList<ClipItem> earlier;
    for (const ClipItem& clip : m_earlier.clips()) {
        // A clip that moved into the history since it was read is listed there.
        if (!clip.id || !m_history.find(*clip.id))
            earlier.append(clip);
    }
    //% "Earlier"
    return rows + section(earlier, qtTrId("section.earlier"), false);
}

qsizetype HistoryTabSource::totalCount() const
{
    return std::max(m_history.totalCount(), m_history.items().size());
}

bool HistoryTabSource::hasMoreFor(const ClipQuery& query) const
{
    return m_earlier.answers(query) && !m_earlier.isComplete();
}

bool HistoryTabSource::isSearchingFor(const ClipQuery& query) const
{
    return m_earlier.answers(query) && m_earlier.isReading();
}

PanelTabs::PanelTabs(const ClipHistory& history)
{
    m_sources[slot(Tab::History)] = std::make_unique<ClipTabSource>(history, &ClipTabSource::historyRows);
    m_sources[slot(Tab::Pinned)] = std::make_unique<ClipTabSource>(history, &ClipTabSource::pinnedRows);
    m_sources[slot(Tab::Shelf)] = std::make_unique<EmptyTabSource>();
}

PanelTabs::~PanelTabs() = default;

PanelTabSource& PanelTabs::source(Tab tab) const
{
    return *m_sources[slot(tab)];
}

void PanelTabs::setSource(Tab tab, std::unique_ptr<PanelTabSource> source)
{
    m_sources[slot(tab)] = std::move(source);
}

QList<ClipItem> PanelTabs::items(Tab tab, const ClipQuery& query) const
{
    QList<ClipItem> result;
    for (const PanelRow& row : source(tab).rows(query))
        result.append(row.item);
    return result;
}

} // namespace vantor
