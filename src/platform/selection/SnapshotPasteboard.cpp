#include "platform/selection/SnapshotPasteboard.h"

#include "platform/selection/ContentTypes.h"
#include "platform/selection/OwnWrite.h"

#include <QMetaObject>

namespace vantor::platform::selection {

SnapshotPasteboard::SnapshotPasteboard(const QLoggingCategory& log, QObject* parent)
    : Pasteboard(parent)
    , m_log(log)
{
}

qint64 SnapshotPasteboard::changeCount() const
{
    return m_changeCount;
}

QStringList SnapshotPasteboard::types() const
{
    return m_current.types;
}

bool SnapshotPasteboard::isOwnContent() const
{
    return m_current.own;
}

std::optional<QString> SnapshotPasteboard::string(const QString& type) const
{
    if (type == QLatin1String(contentTypes::source))
        return m_current.source;
    return std::nullopt;
}

QList<QUrl> SnapshotPasteboard::urls() const
{
    return m_current.urls;
}

std::optional<PasteboardImage> SnapshotPasteboard::image() const
{
    return m_current.image;
}

std::optional<QString> SnapshotPasteboard::plainText() const
{
    return m_current.text;
}

std::optional<SkippedPayload> SnapshotPasteboard::skippedPayload() const
{
    return m_current.skipped;
}

bool SnapshotPasteboard::isUnread() const
{
    return m_current.unread;
}

bool SnapshotPasteboard::isCleared() const
{
    return m_cleared;
}

bool SnapshotPasteboard::writeText(const QString& text)
{
    return publishWrite(OwnWrite::text(text));
}

bool SnapshotPasteboard::writeFiles(const QStringList& paths)
{
    return publishWrite(OwnWrite::files(paths));
}

bool SnapshotPasteboard::writePng(const QByteArray& png)
{
    return publishWrite(OwnWrite::png(png));
}

void SnapshotPasteboard::post(SelectionChange change)
{
    QMetaObject::invokeMethod(
        this, [this, change = std::move(change)] { apply(change); }, Qt::QueuedConnection);
}

bool SnapshotPasteboard::publishWrite(OwnWrite write)
{
    m_written = std::move(write.content);
    SelectionOffer& offer = write.offer;
    offer.writeId = ++m_lastWriteId;
    sendWrite(offer);
    // Callers report a write as done ("pasted", a paste keystroke that follows), so it must
    // have taken the clipboard. That is one round trip on the worker's connection.
    if (!waitForWrite(offer.writeId, m_writeTimeout)) {
        qCWarning(m_log) << "write" << offer.writeId << "did not take the clipboard";
        return false;
    }
    // A write is a change at once; the worker's later report of our ownership is not another.
    m_lastTakenWriteId = offer.writeId;
    m_current = m_written;
    m_currentWriteId = offer.writeId;
    m_cleared = false;
    ++m_changeCount;
    Q_EMIT changed();
    return true;
}

void SnapshotPasteboard::apply(const SelectionChange& change)
{
    if (change.kind == SelectionChange::Kind::OwnWrite) {
        applyOwnWrite(change.writeId);
        return;
    }
    if (change.writesSeen < m_lastTakenWriteId)
        return; // happened before our latest write, which replaced it
    if (change.vanished && change.unreadBefore) {
        // The owner quit before its content could be read: that content counts as a change
        // of its own, so the vanish is never taken for the content before it.
        ++m_changeCount;
        m_current = {};
    }
    const qint64 previous = m_changeCount;
    ++m_changeCount;
    m_current = change.content;
    m_currentWriteId = 0;
    m_cleared = change.kind == SelectionChange::Kind::Empty && !change.vanished;
    qCDebug(m_log) << "change" << m_changeCount << "types" << m_current.types << "own" << m_current.own;
    Q_EMIT changed();
    if (change.vanished)
        Q_EMIT ownerVanished(previous);
}

void SnapshotPasteboard::applyOwnWrite(quint64 writeId)
{
    // Only news when another client's content got in between our write and its ownership.
    if (writeId != m_lastWriteId || m_currentWriteId == writeId)
        return;
    // Also a write that took the clipboard only after its caller stopped waiting.
    m_lastTakenWriteId = writeId;
    ++m_changeCount;
    m_current = m_written;
    m_currentWriteId = writeId;
    m_cleared = false;
    Q_EMIT changed();
}

} // namespace vantor::platform::selection
