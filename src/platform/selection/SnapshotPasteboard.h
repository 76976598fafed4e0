#pragma once

#include "platform/Pasteboard.h"
#include "platform/selection/ClipboardContent.h"
#include "platform/selection/SelectionChange.h"
#include "platform/selection/SelectionOffer.h"

#include <QLoggingCategory>

#include <chrono>

namespace vantor::platform::selection {

struct OwnWrite;

// The main thread's side of a clipboard whose transport runs on a worker thread (X11,
// Wayland): it keeps the last snapshot the worker handed over, so reads never wait, counts
// the changes, and publishes this process's writes. A backend says how a write reaches its
// worker and hands over each change with post().
class SnapshotPasteboard : public Pasteboard {
    Q_OBJECT
public:
    // How long a write waits for the clipboard to be taken before it counts as failed (2 s).
    void setWriteTimeout(std::chrono::milliseconds timeout) { m_writeTimeout = timeout; }

    qint64 changeCount() const override;
    QStringList types() const override;
    bool isOwnContent() const override;
    std::optional<QString> string(const QString& type) const override;
    QList<QUrl> urls() const override;
    std::optional<PasteboardImage> image() const override;
    std::optional<QString> plainText() const override;
    std::optional<SkippedPayload> skippedPayload() const override;
    void setPaused(bool paused) override { sendPaused(paused); }
    bool isUnread() const override;
    bool isCleared() const override;

    bool writeText(const QString& text) override;
    bool writeFiles(const QStringList& paths) override;
    bool writePng(const QByteArray& png) override;

protected:
    explicit SnapshotPasteboard(const QLoggingCategory& log, QObject* parent = nullptr);

    // Thread-safe: applies the change on this object's thread, in the order posted.
    void post(SelectionChange change);

    // Hands the offer to the worker; then waits until it took the clipboard or failed to,
    // at most `timeout` (false: failed, replaced by a later write, or out of time).
    virtual void sendWrite(const SelectionOffer& offer) = 0;
    virtual bool waitForWrite(quint64 writeId, std::chrono::milliseconds timeout) = 0;
    // Tells the worker to stop or start reading other clients' content.
    virtual void sendPaused(bool paused) = 0;

private:
    void apply(const SelectionChange& change);
    void applyOwnWrite(quint64 writeId);
    bool publishWrite(OwnWrite write);

    const QLoggingCategory& m_log;
    ClipboardContent m_current;
    ClipboardContent m_written; // the content of our latest write
    qint64 m_changeCount = 0;
    quint64 m_lastWriteId = 0;
    quint64 m_lastTakenWriteId = 0; // the latest write that took the clipboard
    std::chrono::milliseconds m_writeTimeout { 2000 };
    quint64 m_currentWriteId = 0; // the write m_current shows, 0 for anything else
    bool m_cleared = false; // m_current is an emptying by a running owner
};

} // namespace vantor::platform::selection
