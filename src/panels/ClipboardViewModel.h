#pragma once

#include "clipboard/ClipCategory.h"
#include "clipboard/ClipItem.h"

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace vantor {

class ClipStore;
class ClipboardMonitor;
namespace platform {
class Pasteboard;
class Workspace;
} // namespace platform

// The one model behind every list of clips in the panels: the history as last read from the
// store, the search text and category filter, and the lists derived from them. Also puts a
// chosen clip back on the clipboard and supplies the small display pieces of a row.
// Main thread only.
class ClipboardViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<vantor::ClipItem> items READ items NOTIFY itemsChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    // The raw value of the chosen category ("text", "image", …); empty for all categories.
    Q_PROPERTY(QString categoryFilter READ categoryFilterRaw WRITE setCategoryFilterRaw NOTIFY
                   categoryFilterChanged)
    Q_PROPERTY(QList<vantor::ClipItem> filtered READ filtered NOTIFY listsChanged)
    Q_PROPERTY(QList<vantor::ClipItem> pinnedItems READ pinnedItems NOTIFY listsChanged)
    Q_PROPERTY(QList<vantor::ClipItem> frequentItems READ frequentItems NOTIFY listsChanged)
    Q_PROPERTY(QList<vantor::ClipCategory> availableCategories READ availableCategories NOTIFY
                   itemsChanged)
public:
    static constexpr int fetchLimit = 500;
    static constexpr int thumbnailSize = 68;
    static constexpr int frequentLimit = 4;
    static constexpr int frequentMinimumUses = 2;

    ClipboardViewModel(ClipStore& store, ClipboardMonitor& monitor, platform::Pasteboard& pasteboard,
                       platform::Workspace& workspace, QObject* parent = nullptr);
    ~ClipboardViewModel() override;

    const QList<ClipItem>& items() const { return m_items; }

    QString searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString& query);

    std::optional<ClipCategory> categoryFilter() const { return m_categoryFilter; }
    void setCategoryFilter(std::optional<ClipCategory> category);
    QString categoryFilterRaw() const;
    // A string that names no category clears the filter.
    void setCategoryFilterRaw(const QString& raw);

    // Derived afresh on every call; nothing is cached between reads.
    QList<ClipItem> filtered() const;
    QList<ClipItem> pinnedItems() const;
    QList<ClipItem> frequentItems() const;
    QList<ClipCategory> availableCategories() const;

    // Reads the history from the store; on failure the list is empty and the error logged.
    Q_INVOKABLE void reload();

    // Puts the clip on the clipboard and records the use. False only when an image clip's
    // file is missing or unreadable; the clipboard and the store are then untouched.
    bool copyToPasteboard(const ClipItem& item);

    // Moves a pinned clip to the place of another pinned clip (below it when moving down,
    // above it when moving up).
    void movePin(const ClipItem& item, const ClipItem& target);

    // Store actions of the panels; errors are dropped and the list reloaded either way.
    void togglePin(const ClipItem& item);
    void deleteItem(const ClipItem& item);
    void unpinAll();
    Q_INVOKABLE void clearHistory();

    // A square thumbnail of an image clip, filled by the centre of the image.
    std::optional<QImage> thumbnail(const ClipItem& item);

    // The icon of the application a clip came from, if that application is installed.
    std::optional<QIcon> appIcon(const ClipItem& item);

    // A short localised phrase for how long ago `from` was, seen from `now`.
    static QString relativeTime(const QDateTime& from, const QDateTime& now);

    // The grey line under a row: application name, size and age, as far as they exist.
    QString metaLine(const ClipItem& item, const QDateTime& now) const;

Q_SIGNALS:
    void itemsChanged();
    void searchQueryChanged();
    void categoryFilterChanged();
    // Any input of filtered, pinnedItems or frequentItems changed.
    void listsChanged();

private:
    void setItems(QList<ClipItem> items);
    std::optional<QString> imagePath(const ClipItem& item) const;

    ClipStore& m_store;
    ClipboardMonitor& m_monitor;
    platform::Pasteboard& m_pasteboard;
    platform::Workspace& m_workspace;

    QList<ClipItem> m_items;
    QString m_searchQuery;
    std::optional<ClipCategory> m_categoryFilter;

    // Both grow for the life of the process: file names are never reused, and an
    // application's icon does not change while we run.
    QHash<QString, QIcon> m_appIconCache;
    QHash<QString, QImage> m_thumbnailCache;
};

} // namespace vantor
