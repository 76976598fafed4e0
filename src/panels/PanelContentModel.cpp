/*
 * Presents the active tab's rows to a list view and answers its properties and row actions. Rows
 * come from the tab's source through buildRows. A whole change of a source, or of the query,
 * filter or opening, is merged in with syncRows. A switch of tab resets the model. A single clip's
 * change in the history goes through followClip, mostly as one insert, move or removal. Each row's
 * flatIndex equals its position, and renumber restores that after a targeted change. Costly roles
 * are worked out on first read and cached in the row until the row is replaced.
 */
#include "panels/PanelContentModel.h"

#include "clipboard/ClipTitle.h"
#include "clipboard/ClipHistory.h"
#include "clipboard/EarlierMatches.h"
#include "panels/ClipPresentation.h"
#include "panels/PanelTabSource.h"
#include "panels/HexColor.h"

#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <algorithm>

namespace vantor {

namespace {

// Counted in graphemes, not UTF-16 units, so an emoji or an accented letter made of several units
// counts as one.
constexpr int dragPreviewCharacters = 40;

using Tab = PanelSessionState::Tab;

// Each row's image URL is this prefix, then "thumbnail/" or "appicon/", then the percent-encoded
// file name or bundle id.
const QString imageUrlPrefix = QStringLiteral("image://vantor/");

QString imageClipTitle()
{
    //% "Image"
    return qtTrId("clip.image.title");
}

// Encodes every character outside the URL's unreserved set, slashes included, so a name always
// stays one path segment of the image URL.
QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// A clip without an id gets empty text, which parseClipId later turns into no clip.
QString idText(const ClipItem& item)
{
    return item.id ? QString::number(*item.id) : QString();
}

// The labels of the category chips; the "All" chip's label is made in chips().
QString chipLabel(ClipCategory category)
{
    switch (category) {
    case ClipCategory::Text:
        //% "Text"
        return qtTrId("chip.text");
    case ClipCategory::Url:
        //% "Links"
        return qtTrId("chip.url");
    case ClipCategory::Image:
        //% "Images"
        return qtTrId("chip.image");
    case ClipCategory::File:
        //% "Files"
        return qtTrId("chip.file");
    case ClipCategory::Color:
        //% "Colors"
        return qtTrId("chip.color");
    case ClipCategory::Code:
        //% "Code"
        return qtTrId("chip.code");
    }
    // Reached only for a value that is none of the enumerators; its chip then has an empty label.
    return {};
}

// The keys are the two the chips property promises the view.
QVariantMap chip(const QString& category, const QString& label)
{
    return {{QStringLiteral("category"), category}, {QStringLiteral("label"), label}};
}

} // namespace

// Slots run in the order they are connected. For one change of the query or filter, the earlier
// search takes the new query first, then the rows are rebuilt, then the selection is reset.
PanelContentModel::PanelContentModel(ClipHistory& history, const PanelTabs& tabs, ClipPresentation& presentation,
                                     PanelSessionState& session, QObject* parent)
    : QAbstractListModel(parent)
    , m_history(history)
    , m_tabs(tabs)
    , m_presentation(presentation)
    , m_session(session)
{
    // The footer and the empty states read all three sources, so each is followed, not only the
    // active one.
    for (const Tab tab : {Tab::History, Tab::Pinned, Tab::Shelf})
        connect(&m_tabs.source(tab), &PanelTabSource::changed, this, [this, tab] { sourceChanged(tab); });
    // One clip changed: its row changes, the others stay as they are.
    connect(&m_history, &ClipHistory::inserted, this,
            [this](qsizetype at) { followClip(m_history.items().at(at), true); });
    // After a move the clip sits at `to`, the index of its new place.
    connect(&m_history, &ClipHistory::moved, this,
            [this](qsizetype, qsizetype to) { followClip(m_history.items().at(to), true); });
    connect(&m_history, &ClipHistory::updated, this,
            [this](qsizetype at) { followClip(m_history.items().at(at), true); });
    // A removed clip is no longer in items(), so the signal carries it as it was.
    connect(&m_history, &ClipHistory::removed, this,
            [this](qsizetype, const ClipItem& clip) { followClip(clip, false); });
    connect(&m_session, &PanelSessionState::searchQueryChanged, this, &PanelContentModel::searchEarlier);
    connect(&m_session, &PanelSessionState::categoryFilterChanged, this, &PanelContentModel::searchEarlier);
    connect(&m_session, &PanelSessionState::activeTabChanged, this, &PanelContentModel::searchEarlier);
    connect(&m_session, &PanelSessionState::searchQueryChanged, this, &PanelContentModel::rebuild);
    connect(&m_session, &PanelSessionState::categoryFilterChanged, this, &PanelContentModel::rebuild);
    connect(&m_session, &PanelSessionState::activeTabChanged, this, [this] {
        // The reset phrases meta lines against the present moment, as rebuild does.
        m_now = QDateTime::currentDateTimeUtc();
        // Another tab is another list: nothing of the old one's place is worth keeping.
        beginResetModel();
        m_rows = buildRows();
        endResetModel();
        Q_EMIT contentChanged();
        Q_EMIT tabChanged();
    });
    // Each opening phrases the ages afresh.
    connect(&m_session, &PanelSessionState::openGenerationChanged, this, &PanelContentModel::rebuild);

    // The selection follows what the user narrows or switches to.
    connect(&m_session, &PanelSessionState::searchQueryChanged, this, &PanelContentModel::resetSelectionToFirst);
    connect(&m_session, &PanelSessionState::categoryFilterChanged, this, &PanelContentModel::resetSelectionToFirst);
    connect(&m_session, &PanelSessionState::activeTabChanged, this, &PanelContentModel::resetSelectionToFirst);
    connect(&m_session, &PanelSessionState::selectedIndexChanged, this, &PanelContentModel::onSelectionChanged);
    // Fills the rows once before any view binds, so the first rowCount is already the active
    // tab's.
    rebuild();
}

// A flat list: any valid parent has no children.
int PanelContentModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

// Null when the history tab's source is of another type; every caller checks for that.
HistoryTabSource* PanelContentModel::historySearch() const
{
    return qobject_cast<HistoryTabSource*>(&m_tabs.source(Tab::History));
}

// Only the history tab lists older clips; the pinned tab holds every pinned clip anyway.
void PanelContentModel::searchEarlier()
{
    // The pinned and shelf tabs leave the earlier search's query as it was.
    if (HistoryTabSource* source = historySearch(); source && m_session.activeTab() == Tab::History)
        source->earlier().setQuery(m_session.query());
}

// More is fetched only for the root, only on the history tab, and only while the source has more
// for this very query and is not already reading it. A scroll to the end during a read therefore
// starts no second read.
bool PanelContentModel::canFetchMore(const QModelIndex& parent) const
{
    const HistoryTabSource* source = historySearch();
    return !parent.isValid() && source && m_session.activeTab() == Tab::History
        && source->hasMoreFor(m_session.query()) && !source->isSearchingFor(m_session.query());
}

void PanelContentModel::fetchMore(const QModelIndex& parent)
{
    // Checks again, so readMore from the view does nothing when there is nothing to read.
    if (canFetchMore(parent))
        historySearch()->earlier().fetchMore();
}

bool PanelContentModel::isSearching() const
{
    const HistoryTabSource* source = historySearch();
    return source && m_session.activeTab() == Tab::History && source->isSearchingFor(m_session.query());
}

QHash<int, QByteArray> PanelContentModel::roleNames() const
{
    return {
        {ClipIdRole, "clipId"},
        {FlatIndexRole, "flatIndex"},
        {TitleRole, "title"},
        {IsCodeRole, "isCode"},
        {MetaLineRole, "metaLine"},
        {CategoryRole, "category"},
        {IsPinnedRole, "isPinned"},
        {ReorderableRole, "reorderable"},
        {SectionRole, "section"},
        {SectionStartRole, "sectionStart"},
        {ThumbnailUrlRole, "thumbnailUrl"},
        {HasThumbnailRole, "hasThumbnail"},
        {AppIconUrlRole, "appIconUrl"},
        {HasAppIconRole, "hasAppIcon"},
        {SwatchColorRole, "swatchColor"},
        {HasSwatchColorRole, "hasSwatchColor"},
        {MarkedTitleRole, "markedTitle"},
    };
}

// An index of another model, of a child, or out of range yields an empty value.
QVariant PanelContentModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows.at(index.row());
    const ClipItem& item = row.item;
    switch (role) {
    case ClipIdRole:
        return idText(item);
    case FlatIndexRole:
        return row.flatIndex;
    case TitleRole:
        return row.title;
    case IsCodeRole:
        return item.category == ClipCategory::Code;
    case CategoryRole:
        return rawValue(item.category);
    case IsPinnedRole:
        return item.isPinned;
    case ReorderableRole:
        return row.reorderable;
    case SectionRole:
        return row.section;
    case SectionStartRole:
        // True on the first row of a run with the same non-empty label: with sections "Today",
        // "Today", "Earlier", rows 0 and 2 carry it.
        return !row.section.isEmpty()
            && (index.row() == 0 || m_rows.at(index.row() - 1).section != row.section);
    case ThumbnailUrlRole:
        // The URL is made whenever the clip names an image file; HasThumbnailRole tells whether
        // the file is there.
        return item.imageFileName ? imageUrlPrefix + QStringLiteral("thumbnail/") + encoded(*item.imageFileName)
                                  : QString();
    case AppIconUrlRole:
        return item.sourceAppBundleID ? imageUrlPrefix + QStringLiteral("appicon/") + encoded(*item.sourceAppBundleID)
                                      : QString();
    case SwatchColorRole: {
        // Parsed on every read, unlike the cached roles; a text that is no hex colour gives an
        // empty value.
        const std::optional<QColor> color = colorFromHex(item.text);
        return color ? QVariant(*color) : QVariant();
    }
    case HasSwatchColorRole:
        return colorFromHex(item.text).has_value();
    case MarkedTitleRole:
        // The query goes in normalised (blanks trimmed, accents composed), as markedTitle expects.
        return markedTitle(row.title, clipLists::normalizedSearch(m_session.query()));
    default:
        // The remaining roles are the costly ones and go through the row's cache.
        return lazyData(row, role);
    }
}

// Each cached role is worked out on its first read and kept in the row's mutable fields. A row
// replaced through makeRow starts with an empty cache, so after a rebuild the meta lines are
// phrased again against the new m_now.
QVariant PanelContentModel::lazyData(const Row& row, int role) const
{
    switch (role) {
    case MetaLineRole:
        if (!row.metaLine)
            row.metaLine = ClipPresentation::metaLine(row.item, m_now);
        return *row.metaLine;
    case HasThumbnailRole:
        if (!row.hasThumbnail)
            row.hasThumbnail = row.item.category == ClipCategory::Image && m_presentation.hasImageFile(row.item);
        return *row.hasThumbnail;
    case HasAppIconRole:
        if (!row.hasAppIcon)
            row.hasAppIcon = m_presentation.appIcon(row.item).has_value();
        return *row.hasAppIcon;
    default:
        return {};
    }
}

// The shelf tab is always its grid. The history tab's empty states go by the source's total count,
// not by the rows. With no clips at all it is empty, or unavailable when the store reports a
// problem. With clips but no matching row it shows no results.
PanelContentModel::ContentState PanelContentModel::contentState() const
{
    switch (m_session.activeTab()) {
    case Tab::Shelf:
        return ContentState::ShelfGrid;
    case Tab::Pinned:
        return m_rows.isEmpty() ? ContentState::PinnedEmpty : ContentState::List;
    case Tab::History:
        break;
    }
    if (m_tabs.source(Tab::History).totalCount() == 0)
        return m_history.problem().isEmpty() ? ContentState::HistoryEmpty : ContentState::Unavailable;
    return m_rows.isEmpty() ? ContentState::NoResults : ContentState::List;
}

// The shelf counts its items, while the history and pinned tabs both count the whole history. Only
// exactly one takes the singular; zero takes the plural form.
QString PanelContentModel::countText() const
{
    if (m_session.activeTab() == Tab::Shelf) {
        const auto items = m_tabs.source(Tab::Shelf).totalCount();
        if (items == 1)
            //% "1 item on the shelf"
            return qtTrId("footer.shelfCount.one");
        //% "%1 items on the shelf"
        return qtTrId("footer.shelfCount").arg(items);
    }
    const auto n = m_tabs.source(Tab::History).totalCount();
    if (n == 1)
        //% "1 clip"
        return qtTrId("footer.count.one");
    //% "%1 clips"
    return qtTrId("footer.count").arg(n);
}

QString PanelContentModel::storeProblem() const
{
    return m_history.problem();
}

bool PanelContentModel::shelfEmpty() const
{
    return m_tabs.source(Tab::Shelf).totalCount() == 0;
}

// Emits only on a real change.
void PanelContentModel::setShelf(QObject* shelf)
{
    if (m_shelf == shelf)
        return;
    m_shelf = shelf;
    Q_EMIT shelfChanged();
}

// Looks over the whole history by the query alone, whatever the active tab or the category filter
// shows.
bool PanelContentModel::hasPinnedItems() const
{
    const QList<ClipItem>& items = m_history.items();
    return std::any_of(items.cbegin(), items.cend(), [this](const ClipItem& item) {
        return item.isPinned && clipLists::matches(item, m_session.query());
    });
}

// With one category or none there is nothing to choose, so no chips. Otherwise "All", with an
// empty category, comes first, then one chip per category in the order availableCategories gives.
QVariantList PanelContentModel::chips() const
{
    const QList<ClipCategory> categories = clipLists::availableCategories(m_history.items());
    if (categories.size() < 2)
        return {};
    //% "All"
    QVariantList result{chip(QString(), qtTrId("chip.all"))};
    for (ClipCategory category : categories)
        result.append(chip(rawValue(category), chipLabel(category)));
    return result;
}

// Empty while no filter is set, the same value the "All" chip carries.
QString PanelContentModel::activeCategory() const
{
    const std::optional<ClipCategory> category = m_session.categoryFilter();
    return category ? rawValue(*category) : QString();
}

// A null id gives -1, even though rows without an id would compare equal to it.
qsizetype PanelContentModel::rowIndexOf(std::optional<qint64> id) const
{
    const auto it = std::find_if(m_rows.cbegin(), m_rows.cend(), [id](const Row& row) { return row.item.id == id; });
    return id && it != m_rows.cend() ? it - m_rows.cbegin() : -1;
}

const PanelContentModel::Row* PanelContentModel::rowWithId(const QString& clipId) const
{
    // Text that is no decimal id, or an id that no row shows, gives null.
    const qsizetype at = rowIndexOf(parseClipId(clipId));
    return at < 0 ? nullptr : &m_rows.at(at);
}

// The clip as the row holds it, copied out of the row.
std::optional<ClipItem> PanelContentModel::clipWithId(const QString& clipId) const
{
    const Row* row = rowWithId(clipId);
    return row ? std::optional<ClipItem>(row->item) : std::nullopt;
}

void PanelContentModel::activate(const QString& clipId)
{
    if (const std::optional<ClipItem> item = clipWithId(clipId))
        Q_EMIT activateItem(*item);
}

void PanelContentModel::togglePin(const QString& clipId)
{
    if (const std::optional<ClipItem> item = clipWithId(clipId))
        m_history.togglePin(*item);
}

void PanelContentModel::deleteItem(const QString& clipId)
{
    const std::optional<ClipItem> item = clipWithId(clipId);
    if (!item)
        return;
    m_history.deleteItem(*item);
    // In keyboard mode only, the selection then goes back to the first row.
    resetSelectionToFirst();
}

void PanelContentModel::unpinAll()
{
    m_history.unpinAll();
}

void PanelContentModel::setCategory(const QString& raw)
{
    // A string that names no category clears the filter.
    m_session.setCategoryFilter(clipCategoryFromRaw(raw));
}

// The dragged clip is looked up in the history, not among the rows, while the target must be a
// shown row that can be reordered.
bool PanelContentModel::dropOnto(const QString& droppedText, const QString& targetClipId)
{
    const std::optional<qint64> draggedId = parseClipId(droppedText);
    if (!draggedId)
        return false;
    const Row* target = rowWithId(targetClipId);
    const std::optional<ClipItem> dragged = m_history.find(*draggedId);
    // A number that names no clip is still a well-formed drop; it just moves nothing.
    if (target != nullptr && target->reorderable && dragged)
        m_history.movePin(*dragged, target->item);
    return true;
}

// Outside keyboard mode the selection is left alone. Emptiness is judged by the session's
// navigation list for the tab, not by m_rows.
void PanelContentModel::resetSelectionToFirst()
{
    if (!m_session.keyboardMode())
        return;
    const bool empty = m_session.navigationItems(m_tabs, m_session.activeTab()).isEmpty();
    m_session.setSelectedIndex(empty ? std::nullopt : std::optional<int>(0));
}

// The match is searched case-insensitively in the NFC form of the title, and slicing happens
// before HTML escaping so indexes stay those of the text. Example: "fox" at 40 ends at 43, past
// 32, so the shown part starts at 28, or after the first space from 28 that lies before 40. With a
// space at 33, the result is "…", characters 34 to 39, <b>fox</b>, then the rest.
QString PanelContentModel::markedTitle(const QString& title, const QString& search)
{
    // About what the narrowest row shows of a title.
    constexpr qsizetype surelyShown = 32;
    constexpr qsizetype shownBefore = 12;
    if (search.isEmpty())
        return {};
    const QString composed = title.normalized(QString::NormalizationForm_C);
    const qsizetype at = composed.indexOf(search, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype end = at + search.size();
    qsizetype from = 0;
    // A match that ends within the first 32 characters is shown from the start, with no ellipsis.
    if (end > surelyShown) {
        from = std::max<qsizetype>(0, at - shownBefore);
        // From the start of a word, never inside a character made of two UTF-16 units.
        if (const qsizetype space = composed.indexOf(QLatin1Char(' '), from); space >= 0 && space < at)
            from = space + 1;
        else if (composed.at(from).isLowSurrogate())
            --from;
    }
    QString marked = from > 0 ? QStringLiteral("…") : QString();
    marked += composed.mid(from, at - from).toHtmlEscaped();
    marked += QStringLiteral("<b>") + composed.mid(at, end - at).toHtmlEscaped() + QStringLiteral("</b>");
    marked += composed.mid(end).toHtmlEscaped();
    return marked;
}

// The anchored pattern admits only an optional sign and digits, so " 12", "0x1F" and "" fail while
// "+12" and "-3" pass.
std::optional<qint64> PanelContentModel::parseClipId(const QString& text)
{
    static const QRegularExpression decimal(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    // Beyond the 64-bit range the conversion fails.
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Each boundary found ends one grapheme, and at the 40th the text is cut there. A text of 40
// graphemes or fewer comes back whole, with no ellipsis added.
QString PanelContentModel::dragPreviewText(const ClipItem& item)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, item.text);
    int count = 0;
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary())
        if (++count == dragPreviewCharacters)
            return item.text.left(next);
    return item.text;
}

// The cached roles are left unset, to be worked out when the row is first shown.
PanelContentModel::Row PanelContentModel::makeRow(const PanelRow& source, int flatIndex, const QString& imageTitle)
{
    Row row;
    row.item = source.item;
    row.flatIndex = flatIndex;
    row.title = clipTitle(source.item, imageTitle);
    row.section = source.section;
    row.reorderable = source.reorderable;
    return row;
}

// flatIndex is each row's position in the list. The image title is translated once per build, not
// once per row.
QList<PanelContentModel::Row> PanelContentModel::buildRows() const
{
    const QString imageTitle = imageClipTitle();
    QList<Row> rows;
    for (const PanelRow& source : m_tabs.source(m_session.activeTab()).rows(m_session.query()))
        rows.append(makeRow(source, static_cast<int>(rows.size()), imageTitle));
    return rows;
}

// Set before the rows so that meta lines read afterwards are phrased against this moment.
void PanelContentModel::rebuild()
{
    m_now = QDateTime::currentDateTimeUtc();
    syncRows(buildRows());
    Q_EMIT contentChanged();
}

void PanelContentModel::sourceChanged(Tab tab)
{
    // Only the active tab has rows; the others count in the footer and the empty states.
    if (tab != m_session.activeTab()) {
        Q_EMIT contentChanged();
        return;
    }
    rebuild();
    // Matches that arrive after the search emptied the list are picked by the keys as the
    // first rows of any list are.
    if (m_session.keyboardMode() && !m_session.selectedIndex() && !m_rows.isEmpty())
        m_session.setSelectedIndex(0);
}

// Changes the rows in place (removals, moves, insertions) rather than resetting the model,
// so that a list keeps its scroll position and its rows' hover state across a reload.
void PanelContentModel::syncRows(QList<Row> next)
{
    // Rows of the store always have an id.
    const auto key = [](const Row& row) { return row.item.id.value_or(-1); };
    // Rows whose id is gone are removed backwards, so indexes still to visit stay valid. Then each
    // row of `next` is kept in place, moved up from further down, or inserted. Finally every row
    // is reported changed, as its content may be new. Example: [A, B, C] to [C, A, D] removes B,
    // moves C from 1 to 0, keeps A, inserts D.
    QSet<qint64> nextIds;
    for (const Row& row : next)
        nextIds.insert(key(row));
    for (auto i = m_rows.size() - 1; i >= 0; --i) {
        if (nextIds.contains(key(m_rows.at(i))))
            continue;
        beginRemoveRows({}, static_cast<int>(i), static_cast<int>(i));
        m_rows.removeAt(i);
        endRemoveRows();
    }
    for (int i = 0; i < next.size(); ++i) {
        const std::optional<qint64> id = next.at(i).item.id;
        if (i < m_rows.size() && m_rows.at(i).item.id == id) {
            m_rows[i] = next.at(i);
            continue;
        }
        int from = -1;
        // The search starts past i, so a move only ever goes up and destination i needs no
        // adjustment, unlike in moveRowTo.
        for (int j = i + 1; j < m_rows.size(); ++j) {
            if (m_rows.at(j).item.id == id) {
                from = j;
                break;
            }
        }
        if (from >= 0) {
            beginMoveRows({}, from, from, {}, i);
            m_rows.move(from, i);
            endMoveRows();
            m_rows[i] = next.at(i);
        } else {
            beginInsertRows({}, i, i);
            m_rows.insert(i, next.at(i));
            endInsertRows();
        }
    }
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(static_cast<int>(m_rows.size()) - 1));
}

// Follows one clip of the history (`listed`: as it is now; otherwise as it was before it
// left). The selection keeps its index, as it does across any change of the rows.
void PanelContentModel::followClip(const ClipItem& clip, bool listed)
{
    // Meta lines of rows read after this change are phrased against the present moment.
    m_now = QDateTime::currentDateTimeUtc();
    switch (m_session.activeTab()) {
    case Tab::History:
        // Below the history's own rows come the older matches, whose rows shift with them.
        if (HistoryTabSource* source = historySearch(); source && source->earlier().answers(m_session.query())
            && !source->earlier().clips().isEmpty())
            syncRows(buildRows());
        else
            placeHistoryRow(clip, listed);
        break;
    case Tab::Pinned:
        // Few rows, in an order that depends on more than the clip (pin positions, uses):
        // made anew when the clip is, or may become, one of them.
        if (touchesPinnedTab(clip, listed))
            syncRows(buildRows());
        break;
    case Tab::Shelf:
        break;
    }
    // Emitted even on the shelf tab or when no row changed, since the counts and chips follow the
    // whole history.
    Q_EMIT contentChanged();
}

bool PanelContentModel::touchesPinnedTab(const ClipItem& clip, bool listed) const
{
    // A shown clip always counts, whether it left or changed. A clip not shown counts only when it
    // is listed, pinned or used often enough, and matches the query.
    if (rowIndexOf(clip.id) >= 0)
        return true;
    const bool candidate = clip.isPinned || clip.useCount >= clipLists::frequentMinimumUses;
    return listed && candidate && clipLists::matches(clip, m_session.query());
}

// The history tab's rows are the matching clips in the history's order.
void PanelContentModel::placeHistoryRow(const ClipItem& clip, bool listed)
{
    const qsizetype from = rowIndexOf(clip.id);
    const std::optional<PanelRow> source = listed ? ClipTabSource::historyRow(clip, m_session.query()) : std::nullopt;
    // A clip that left, or no longer matches, loses its row if it had one.
    if (!source) {
        if (from >= 0)
            removeRowAt(from);
        return;
    }
    // The rows are in the history's order: the clip's old row (if any) sorts by its old time.
    const auto before = [&clip](const Row& row) { return ClipHistory::listsBefore(row.item, clip); };
    // partition_point relies on the rows being in the history's order.
    const qsizetype end = std::partition_point(m_rows.cbegin(), m_rows.cend(), before) - m_rows.cbegin();
    // The old row, when it lies before end, is counted in end, so once it leaves the target is one
    // less. Example: rows A, B, C, D with B at from 1 and end found as 3 give to 2, hence A, C, B,
    // D.
    const qsizetype to = from >= 0 && from < end ? end - 1 : end;
    const Row row = makeRow(*source, static_cast<int>(to), imageClipTitle());
    if (from < 0)
        insertRowAt(to, row);
    else
        moveRowTo(from, to, row);
}

void PanelContentModel::insertRowAt(qsizetype at, const Row& row)
{
    beginInsertRows({}, static_cast<int>(at), static_cast<int>(at));
    m_rows.insert(at, row);
    endInsertRows();
    // Every row after the new one moved down by one, so their flatIndex is renumbered.
    renumber(at + 1, m_rows.size());
}

void PanelContentModel::removeRowAt(qsizetype at)
{
    beginRemoveRows({}, static_cast<int>(at), static_cast<int>(at));
    m_rows.removeAt(at);
    endRemoveRows();
    // Rows from the gap on moved up by one.
    renumber(at, m_rows.size());
}

// A move keeps the row's delegate (and its hover state); the row's content may be new.
void PanelContentModel::moveRowTo(qsizetype from, qsizetype to, const Row& row)
{
    if (from != to) {
        // Qt's destination is the index before the move, so a move down passes to + 1: from 1 to 2
        // passes 3.
        const int destination = static_cast<int>(to > from ? to + 1 : to);
        beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, destination);
        m_rows.move(from, to);
        endMoveRows();
    }
    // The row's content is replaced and reported even when it stays in place.
    m_rows[to] = row;
    Q_EMIT dataChanged(index(static_cast<int>(to)), index(static_cast<int>(to)));
    if (from != to)
        renumber(std::min(from, to), std::max(from, to) + 1);
}

// The rows in [first, last) moved up or down: their navigation index follows.
void PanelContentModel::renumber(qsizetype first, qsizetype last)
{
    if (first >= last)
        return;
    for (qsizetype i = first; i < last; ++i)
        m_rows[i].flatIndex = static_cast<int>(i);
    // Only FlatIndexRole is reported, so views re-read just that role.
    Q_EMIT dataChanged(index(static_cast<int>(first)), index(static_cast<int>(last - 1)), {FlatIndexRole});
}

// Asks for a scroll only when the selected index lies within the tab's navigation list and names a
// clip with an id.
void PanelContentModel::onSelectionChanged()
{
    const std::optional<int> selected = m_session.selectedIndex();
    if (!selected)
        return;
    const QList<ClipItem> items = m_session.navigationItems(m_tabs, m_session.activeTab());
    if (*selected >= items.size() || !items.at(*selected).id)
        return;
    Q_EMIT scrollToRowRequested(*selected);
}

} // namespace vantor
