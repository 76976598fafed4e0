#pragma once

#include "clipboard/ClipItem.h"

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMutex>
#include <QString>

#include <optional>

namespace vantor {

class ClipStore;
namespace platform {
class Workspace;
}

// The small display pieces of a clip's row that only a view needs: the image thumbnail,
// the source application's icon and the grey meta line. Thumbnails may be made on any
// thread (the views load them in the background); everything else is main thread only.
class ClipPresentation {
public:
    static constexpr int thumbnailSize = 68;

    ClipPresentation(const ClipStore& store, platform::Workspace& workspace);

    // A square thumbnail of an image clip, filled by the centre of the image. Decodes the
    // file the first time: call it off the main thread.
    std::optional<QImage> thumbnail(const ClipItem& item);
    // Whether the clip's image file is there to make a thumbnail of; reads no pixels.
    bool hasImageFile(const ClipItem& item) const;

    // The icon of the application a clip came from, if that application is installed.
    std::optional<QIcon> appIcon(const ClipItem& item);

    // A short localised phrase for how long ago `from` was, seen from `now`.
    static QString relativeTime(const QDateTime& from, const QDateTime& now);

    // The grey line under a row: application name, size and age, as far as they exist.
    static QString metaLine(const ClipItem& item, const QDateTime& now);

private:
    const ClipStore& m_store;
    platform::Workspace& m_workspace;
    // Both grow for the life of the process: file names are never reused, and an
    // application's icon does not change while we run.
    QHash<QString, QIcon> m_appIconCache;
    QMutex m_thumbnailLock;
    QHash<QString, QImage> m_thumbnailCache; // guarded by m_thumbnailLock
};

} // namespace vantor
