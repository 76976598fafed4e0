#pragma once

#include "clipboard/ClipItem.h"

#include <QObject>

#include <QList>

#include <optional>

namespace vantor {

class ClipHistory;
class ClipStore;
class ClipboardMonitor;
namespace platform {
class Pasteboard;
}

// Puts clips back on the system clipboard: a clip chosen in a panel, and the newest recorded
// clip when the application that owned the clipboard quits (on X11 the content dies with it).
// Main thread only.
class ClipboardWriter : public QObject {
    Q_OBJECT
public:
    ClipboardWriter(ClipHistory& history, const ClipboardMonitor& monitor, platform::Pasteboard& pasteboard,
                    QObject* parent = nullptr);

    enum class Result {
        Copied,
        ContentGone, // an image clip's file is missing or unreadable
        ClipboardRefused, // the clipboard could not be taken
    };

    // Puts the clip on the clipboard and records the use. On failure the clipboard and the
    // store are untouched.
    Result copyToPasteboard(const ClipItem& item);

private:
    // The clip's one representation.
    Result write(const ClipItem& item);
    std::optional<QByteArray> imageData(const ClipItem& item) const;
    void ownerVanished(qint64 changeCount);
    void changeRecorded(qint64 changeCount);
    // Writes what was recorded from the change, as far as it is still in the history.
    bool serveRecorded(qint64 changeCount);
    bool writeFiles(const QList<ClipItem>& files);

    ClipHistory& m_history;
    const ClipboardMonitor& m_monitor;
    platform::Pasteboard& m_pasteboard;

    // A vanished content whose clip was still being stored (images): served when it
    // arrives, if the clipboard is still empty then.
    struct Awaited {
        qint64 change;
        qint64 emptyAt;
    };
    std::optional<Awaited> m_awaited;
};

} // namespace vantor
