#pragma once

#include "platform/Pasteboard.h"
#include "platform/selection/ClipboardContent.h"

#include <QByteArray>

#include <chrono>
#include <memory>

namespace vantor::platform {

namespace selection {
struct OwnWrite;
} // namespace selection

namespace x11 {
class SelectionWorker;
struct WorkerChange;
} // namespace x11

// The X11 CLIPBOARD selection. A worker thread with its own X connection watches the
// owner (XFixes), reads each new content once and serves our writes; the main thread
// only ever reads the last snapshot the worker handed over, so it never waits on X.
class X11Pasteboard final : public Pasteboard {
    Q_OBJECT
public:
    // An empty display name means $DISPLAY.
    explicit X11Pasteboard(QObject* parent = nullptr, const QByteArray& displayName = {});
    ~X11Pasteboard() override;

    // False when there is no X server (or it lacks XFIXES): the clipboard then stays empty.
    bool isConnected() const;

    // Shortest time between the starts of two reads of the same owner's content (150 ms,
    // growing while it keeps offering the same content); its changes in between are
    // coalesced into the newest. Throttles owners that take the clipboard again and again.
    void setFetchInterval(std::chrono::milliseconds interval);
    // The same for a read of a new owner (0 ms: at once, before the next copy replaces it).
    void setNewOwnerInterval(std::chrono::milliseconds interval);
    // How long one conversion may take before its owner is given up on (1 s).
    void setConversionTimeout(std::chrono::milliseconds timeout);
    // How long a write waits for the clipboard to be taken before it counts as failed (2 s).
    void setWriteTimeout(std::chrono::milliseconds timeout) { m_writeTimeout = timeout; }

    qint64 changeCount() const override;
    QStringList types() const override;
    bool isOwnContent() const override;
    std::optional<QString> string(const QString& type) const override;
    QList<QUrl> urls() const override;
    std::optional<PasteboardImage> image() const override;
    std::optional<QString> plainText() const override;
    void setReadLimits(const ReadLimits& limits) override;
    std::optional<SkippedPayload> skippedPayload() const override;

    bool writeText(const QString& text) override;
    bool writeFiles(const QStringList& paths) override;
    bool writePng(const QByteArray& png) override;

private:
    void apply(const x11::WorkerChange& change);
    void applyOwnWrite(quint64 writeId);
    bool publishWrite(selection::OwnWrite write);

    std::unique_ptr<x11::SelectionWorker> m_worker;
    selection::ClipboardContent m_current;
    selection::ClipboardContent m_written; // the content of our latest write
    qint64 m_changeCount = 0;
    quint64 m_lastWriteId = 0;
    quint64 m_lastTakenWriteId = 0; // the latest write that took the clipboard
    std::chrono::milliseconds m_writeTimeout { 2000 };
    quint64 m_currentWriteId = 0; // the write m_current shows, 0 for anything else
};

} // namespace vantor::platform
