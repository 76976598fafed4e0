/*
 * Keeps the clip history last read from the store together with the search text and category
 * filter, and derives the filtered, pinned and frequent lists from them on every read. Each store
 * action (pin, move, delete, unpin, clear, paste) is followed by reload(), which replaces the
 * whole list and emits itemsChanged; the constructor relays itemsChanged, searchQueryChanged and
 * categoryFilterChanged into listsChanged, so views of the derived lists hear about all three. The
 * monitor's new-clip callback also ends in reload(). Thumbnails and application icons are cached
 * per image file name and per application id for the life of the model.
 */
#include "panels/ClipboardViewModel.h"

#include "clipboard/ClipStore.h"
#include "clipboard/ClipboardMonitor.h"
#include "common/Log.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

namespace vantor {

namespace {

// Warnings are the default threshold, so the qCDebug lines below stay silent unless the category
// is switched on.
Q_LOGGING_CATEGORY(lcPanels, "vantor.panels", QtWarningMsg)

// White space in the sense of the search field: space separators and tabs. Line breaks are
// kept, so a pasted multi-line query still has to match across the break.
bool isBlank(QChar c)
{
    // Separator_Space covers the ordinary space as well as no-break and other Unicode spaces; line
    // feeds are not in it.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// Only the two ends are trimmed: "\t foo bar " becomes "foo bar", with the inner space kept.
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
    // The needle arrives already in NFC from filtered(); only the clip's text is normalised here,
    // once per comparison.
    return haystack.normalized(QString::NormalizationForm_C)
        .contains(normalizedNeedle, Qt::CaseInsensitive);
}

bool matches(const ClipItem& item, const QString& normalizedQuery)
{
    if (containsFolded(item.text, normalizedQuery))
        return true;
    // A clip matches on its text or on the application it came from; a clip without an application
    // name can match only on its text.
    return item.sourceAppName && containsFolded(*item.sourceAppName, normalizedQuery);
}

// Pinned clips by position; equal positions keep their order in `items`.
QList<ClipItem> sortedPinned(const QList<ClipItem>& items)
{
    // Pinned clips are taken out first and only they are sorted.
    QList<ClipItem> pinned;
    std::copy_if(items.cbegin(), items.cend(), std::back_inserter(pinned),
                 [](const ClipItem& item) { return item.isPinned; });
    std::stable_sort(pinned.begin(), pinned.end(), [](const ClipItem& a, const ClipItem& b) {
        return a.pinOrder < b.pinOrder;
    });
    return pinned;
}

qsizetype indexOfId(const QList<ClipItem>& items, std::optional<qint64> id)
{
    const auto it = std::find_if(items.cbegin(), items.cend(),
                                 [&](const ClipItem& item) { return item.id == id; });
    // Gives -1 when nothing matches. With an empty id, the first clip that also has no id matches.
    return it == items.cend() ? -1 : it - items.cbegin();
}

// Image file names are ours ("<UUID>.png"), but they come back from a file on disk: a name
// that could leave the image directory is treated like a missing file.
bool isPlainFileName(const QString& name)
{
    // A name with a slash, a NUL or one that is "." or ".." gets no path at all.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

// Example: a 300×200 image gives a 200×200 square from x 50, y 0, then scaled to side×side.
QImage squareCentreCrop(const QImage& source, int side)
{
    const int w = source.width();
    const int h = source.height();
    const int cropSide = std::min(w, h);
    const QImage centre = source.copy((w - cropSide) / 2, (h - cropSide) / 2, cropSide, cropSide);
    return centre.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QIcon loadIcon(const QString& nameOrPath)
{
    // An absolute path is loaded only if the file exists, giving a null icon otherwise; anything
    // else is looked up as a theme icon name.
    if (QDir::isAbsolutePath(nameOrPath))
        return QFileInfo::exists(nameOrPath) ? QIcon(nameOrPath) : QIcon();
    return QIcon::fromTheme(nameOrPath);
}

} // namespace

ClipboardViewModel::ClipboardViewModel(ClipStore& store, ClipboardMonitor& monitor,
                                       platform::Pasteboard& pasteboard,
                                       platform::Workspace& workspace, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_monitor(monitor)
    , m_pasteboard(pasteboard)
    , m_workspace(workspace)
{
    // The monitor outlives nothing in particular; a callback into a destroyed model must not run.
    m_monitor.onNewItem = [self = QPointer<ClipboardViewModel>(this)](const ClipItem&) {
        // The QPointer turns null once the model is destroyed, so a late new clip does nothing.
        if (self)
            self->reload();
    };
    // The three derived lists depend on items, search text and filter, so a change in any of them
    // must reach their views.
    connect(this, &ClipboardViewModel::itemsChanged, this, &ClipboardViewModel::listsChanged);
    connect(this, &ClipboardViewModel::searchQueryChanged, this, &ClipboardViewModel::listsChanged);
    connect(this, &ClipboardViewModel::categoryFilterChanged, this,
            &ClipboardViewModel::listsChanged);
    // Loaded here so that the lists are filled before any view reads them.
    reload();
}

ClipboardViewModel::~ClipboardViewModel() = default;

void ClipboardViewModel::setSearchQuery(const QString& query)
{
    // An unchanged value emits nothing, so views do not rebuild for it.
    if (query == m_searchQuery)
        return;
    m_searchQuery = query;
    Q_EMIT searchQueryChanged();
}

void ClipboardViewModel::setCategoryFilter(std::optional<ClipCategory> category)
{
    if (category == m_categoryFilter)
        return;
    m_categoryFilter = category;
    Q_EMIT categoryFilterChanged();
}

QString ClipboardViewModel::categoryFilterRaw() const
{
    return m_categoryFilter ? rawValue(*m_categoryFilter) : QString();
}

void ClipboardViewModel::setCategoryFilterRaw(const QString& raw)
{
    setCategoryFilter(clipCategoryFromRaw(raw));
}

QList<ClipItem> ClipboardViewModel::filtered() const
{
    QList<ClipItem> result;
    // Trimmed and normalised once per call; a query of only blanks, such as "   ", ends up empty
    // and filters nothing.
    const QString query = trimBlanks(m_searchQuery).normalized(QString::NormalizationForm_C);
    for (const ClipItem& item : m_items) {
        if (m_categoryFilter && item.category != *m_categoryFilter)
            continue;
        if (!query.isEmpty() && !matches(item, query))
            continue;
        result.append(item);
    }
    return result;
}

QList<ClipItem> ClipboardViewModel::pinnedItems() const
{
    // Built from filtered(), so the search and category also narrow the pinned section.
    return sortedPinned(filtered());
}

QList<ClipItem> ClipboardViewModel::frequentItems() const
{
    QList<ClipItem> frequent;
    const QList<ClipItem> all = filtered();
    std::copy_if(all.cbegin(), all.cend(), std::back_inserter(frequent), [](const ClipItem& item) {
        // Pinned clips are left out here, as they are shown in their own section.
        return !item.isPinned && item.useCount >= frequentMinimumUses;
    });
    // Most used first, ties by newest: uses 5, 3, 3 (older), 3 (newer) come out 5, 3 newer, 3
    // older.
    std::stable_sort(frequent.begin(), frequent.end(), [](const ClipItem& a, const ClipItem& b) {
        if (a.useCount != b.useCount)
            return a.useCount > b.useCount;
        return a.createdAt > b.createdAt;
    });
    if (frequent.size() > frequentLimit)
        frequent.resize(frequentLimit);
    return frequent;
}

QList<ClipCategory> ClipboardViewModel::availableCategories() const
{
    QList<ClipCategory> present;
    // Read from the unfiltered history, in the order of allClipCategories(), so a category stays
    // offered while another one is chosen.
    for (ClipCategory category : allClipCategories()) {
        const bool occurs = std::any_of(m_items.cbegin(), m_items.cend(), [&](const ClipItem& item) {
            return item.category == category;
        });
        if (occurs)
            present.append(category);
    }
    return present;
}

void ClipboardViewModel::reload()
{
    try {
        setItems(m_store.fetchAll(fetchLimit));
    } catch (const StoreError& error) {
        logLine(QStringLiteral("Vantor: Verlauf konnte nicht geladen werden: ") + error.message());
        // On failure the list is emptied rather than left as before.
        setItems({});
    }
}

void ClipboardViewModel::setItems(QList<ClipItem> items)
{
    // Every reload is announced, even with equal content: views redraw on each assignment.
    m_items = std::move(items);
    Q_EMIT itemsChanged();
}

std::optional<QString> ClipboardViewModel::imagePath(const ClipItem& item) const
{
    if (!item.imageFileName || !isPlainFileName(*item.imageFileName))
        return std::nullopt;
    return QDir(m_store.imagesDirectory()).filePath(*item.imageFileName);
}

bool ClipboardViewModel::copyToPasteboard(const ClipItem& item)
{
    QByteArray png;
    // The image is read before the clipboard is touched, so each early return leaves both
    // clipboard and store as they were.
    if (item.category == ClipCategory::Image) {
        const std::optional<QString> path = imagePath(item);
        if (!path)
            return false;
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        png = file.readAll();
        // No bytes is no image: pasting nothing must not be reported as a paste.
        if (file.error() != QFileDevice::NoError || png.isEmpty())
            return false;
    }

    switch (item.category) {
    case ClipCategory::Image: m_pasteboard.writePng(png); break;
    // File clips hold their path in text.
    case ClipCategory::File: m_pasteboard.writeFile(item.text); break;
    default: m_pasteboard.writeText(item.text); break;
    }

    // The clipboard already holds the clip: a failed bookkeeping write must not undo the paste.
    try {
        // A clip with an id is already stored and only its use is counted; one without an id is
        // stored as new, stamped with the current UTC time.
        if (item.id) {
            m_store.registerUse(item);
        } else {
            ClipItem copy = item;
            copy.createdAt = QDateTime::currentDateTimeUtc();
            m_store.insert(copy);
        }
    } catch (const StoreError& error) {
        qCDebug(lcPanels) << "use of a pasted clip not recorded:" << error.message();
    }
    // Reloaded so that use counts and the frequent list show the paste.
    reload();
    return true;
}

void ClipboardViewModel::movePin(const ClipItem& item, const ClipItem& target)
{
    if (item.id == target.id)
        return;
    // Works on all pinned clips, not only the visible ones, so hidden pins keep their places
    // relative to each other.
    QList<ClipItem> pinned = sortedPinned(m_items);
    const qsizetype from = indexOfId(pinned, item.id);
    const qsizetype to = indexOfId(pinned, target.id);
    if (from < 0 || to < 0)
        return;
    // Example with pins A B C D: moving A onto C takes A out (B C D), finds C at 1 and inserts
    // after it, giving B C A D; moving D onto B takes D out (A B C), finds B at 1 and inserts
    // before it, giving A D B C.
    const ClipItem moving = pinned.takeAt(from);
    const qsizetype t = indexOfId(pinned, target.id);
    pinned.insert(from < to ? t + 1 : t, moving);
    try {
        // The whole new order is handed to the store in one call.
        m_store.savePinOrder(pinned);
    } catch (const StoreError& error) {
        qCDebug(lcPanels) << "pin order not saved:" << error.message();
    }
    reload();
}

void ClipboardViewModel::togglePin(const ClipItem& item)
{
    try {
        // The new state is the opposite of the flag in the clip passed in.
        m_store.setPinned(!item.isPinned, item);
    } catch (const StoreError& error) {
        qCDebug(lcPanels) << "pin not changed:" << error.message();
    }
    reload();
}

void ClipboardViewModel::deleteItem(const ClipItem& item)
{
    try {
        m_store.remove(item);
    } catch (const StoreError& error) {
        qCDebug(lcPanels) << "clip not deleted:" << error.message();
    }
    reload();
}

void ClipboardViewModel::unpinAll()
{
    try {
        m_store.unpinAll();
    } catch (const StoreError& error) {
        qCDebug(lcPanels) << "clips not unpinned:" << error.message();
    }
    reload();
}

void ClipboardViewModel::clearHistory()
{
    try {
        m_store.clearHistory();
    } catch (const StoreError& error) {
        qCDebug(lcPanels) << "history not cleared:" << error.message();
    }
    reload();
}

std::optional<QImage> ClipboardViewModel::thumbnail(const ClipItem& item)
{
    const std::optional<QString> path = imagePath(item);
    if (!path)
        return std::nullopt;
    // Keyed by the file name, not the full path.
    const auto cached = m_thumbnailCache.constFind(*item.imageFileName);
    if (cached != m_thumbnailCache.cend())
        return *cached;
    // The whole image is decoded at full size before cropping.
    const QImage source(*path);
    if (source.isNull() || source.width() <= 0 || source.height() <= 0)
        return std::nullopt;
    // Only a successful thumbnail is cached; an unreadable file is tried again on the next call.
    const QImage thumb = squareCentreCrop(source, thumbnailSize);
    m_thumbnailCache.insert(*item.imageFileName, thumb);
    return thumb;
}

std::optional<QIcon> ClipboardViewModel::appIcon(const ClipItem& item)
{
    if (!item.sourceAppBundleID || item.sourceAppBundleID->isEmpty())
        return std::nullopt;
    const QString& appId = *item.sourceAppBundleID;
    const auto cached = m_appIconCache.constFind(appId);
    if (cached != m_appIconCache.cend())
        return *cached;
    // The workspace answers with a theme icon name or an absolute file path; empty means it knows
    // no icon.
    const QString nameOrPath = m_workspace.iconName(appId);
    if (nameOrPath.isEmpty())
        return std::nullopt;
    const QIcon icon = loadIcon(nameOrPath);
    // Not found now may be found later (installed meanwhile, theme changed): ask again next time.
    if (icon.isNull())
        return std::nullopt;
    m_appIconCache.insert(appId, icon);
    return icon;
}

QString ClipboardViewModel::relativeTime(const QDateTime& from, const QDateTime& now)
{
    // A `from` later than `now` gives a negative span and also reads "just now".
    const qint64 elapsedMs = from.msecsTo(now);
    if (elapsedMs < 60 * 1000)
        //% "just now"
        return qtTrId("time.justNow");
    // Each unit is rounded down from the one below: 90 minutes gives 1 hour, "1 hr ago"; 29 days
    // gives 4 weeks, 45 days gives 1 month.
    const qint64 minutes = elapsedMs / (60 * 1000);
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    // qtTrId takes an int count; years are the only unit that could grow, and never that far.
    const auto n = [](qint64 count) { return static_cast<int>(std::min<qint64>(count, 1000000)); };
    if (minutes < 60)
        //% "%n min ago"
        return qtTrId("time.minutesAgo", n(minutes));
    if (hours < 24)
        //% "%n hr ago"
        return qtTrId("time.hoursAgo", n(hours));
    if (days < 7)
        //% "%n days ago"
        return qtTrId("time.daysAgo", n(days));
    if (days < 30)
        //% "%n wk ago"
        return qtTrId("time.weeksAgo", n(days / 7));
    if (days < 365)
        //% "%n mo ago"
        return qtTrId("time.monthsAgo", n(days / 30));
    //% "%n yr ago"
    return qtTrId("time.yearsAgo", n(days / 365));
}

QString ClipboardViewModel::metaLine(const ClipItem& item, const QDateTime& now) const
{
    QStringList parts;
    if (item.sourceAppName && !item.sourceAppName->isEmpty())
        parts.append(*item.sourceAppName);
    // A size that is present is shown even when it is zero; with one decimal in SI units, 1234
    // bytes reads "1.2 kB".
    if (item.byteCount)
        parts.append(QLocale().formattedDataSize(*item.byteCount, 1, QLocale::DataSizeSIFormat));
    parts.append(relativeTime(item.createdAt, now));
    // Joined with a middle dot, for example "Editor · 1.2 kB · 5 min ago"; the age is the only
    // part always there.
    return parts.join(QStringLiteral(" \u00B7 "));
}

} // namespace vantor
