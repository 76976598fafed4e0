#include "clipboard/ClipboardWriter.h"

#include "clipboard/ClipHistory.h"
#include "clipboard/ClipStore.h"
#include "clipboard/ClipboardMonitor.h"
#include "common/Log.h"
#include "platform/Pasteboard.h"

#include <QFile>

namespace vantor {

ClipboardWriter::ClipboardWriter(ClipHistory& history, const ClipboardMonitor& monitor,
                                 platform::Pasteboard& pasteboard, QObject* parent)
    : QObject(parent)
    , m_history(history)
    , m_monitor(monitor)
    , m_pasteboard(pasteboard)
{
    connect(&m_pasteboard, &platform::Pasteboard::ownerVanished, this, &ClipboardWriter::ownerVanished);
    connect(&m_monitor, &ClipboardMonitor::recorded, this, &ClipboardWriter::changeRecorded);
}

std::optional<QByteArray> ClipboardWriter::imageData(const ClipItem& item) const
{
    const std::optional<QString> path = m_history.store().imagePath(item);
    if (!path)
        return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray png = file.readAll();
    // No bytes is no image: pasting nothing must not be reported as a paste.
    if (file.error() != QFileDevice::NoError || png.isEmpty())
        return std::nullopt;
    return png;
}

ClipboardWriter::Result ClipboardWriter::write(const ClipItem& item)
{
    bool taken = false;
    switch (item.category) {
    case ClipCategory::Image: {
        const std::optional<QByteArray> png = imageData(item);
        if (!png)
            return Result::ContentGone;
        taken = m_pasteboard.writePng(*png);
        break;
    }
    case ClipCategory::File:
        taken = m_pasteboard.writeFile(item.text);
        break;
    default:
        taken = m_pasteboard.writeText(item.text);
        break;
    }
    return taken ? Result::Copied : Result::ClipboardRefused;
}

ClipboardWriter::Result ClipboardWriter::copyToPasteboard(const ClipItem& item)
{
    // Our own content is recognised as ours when the monitor sees it: nothing to announce.
    if (const Result written = write(item); written != Result::Copied)
        return written;
    // The clipboard already holds the clip: a failed bookkeeping write must not undo the paste,
    // and the history drops it.
    m_history.recordUse(item);
    return Result::Copied;
}

void ClipboardWriter::ownerVanished(qint64 changeCount)
{
    m_awaited.reset();
    if (!serveRecorded(changeCount))
        m_awaited = Awaited { changeCount, m_pasteboard.changeCount() };
}

void ClipboardWriter::changeRecorded(qint64 changeCount)
{
    if (!m_awaited || m_awaited->change != changeCount)
        return;
    // Whatever came onto the clipboard since the owner quit is left alone.
    if (m_pasteboard.changeCount() == m_awaited->emptyAt)
        serveRecorded(changeCount);
    m_awaited.reset();
}

bool ClipboardWriter::serveRecorded(qint64 changeCount)
{
    const QList<ClipItem> recorded = m_monitor.recordedFrom(changeCount);
    if (recorded.isEmpty())
        return false;
    // A clip the user deleted since, or a history cleared since, is not brought back.
    QList<ClipItem> kept;
    for (const ClipItem& item : recorded) {
        try {
            if (item.id && m_history.store().fetch(*item.id))
                kept.append(item);
        } catch (const StoreError& error) {
            qCDebug(lcClipboard) << "recorded clip not checked:" << error.message();
        }
    }
    if (kept.isEmpty())
        return true;
    if (kept.size() > 1 && kept.first().category == ClipCategory::File)
        return writeFiles(kept);
    if (write(kept.first()) != Result::Copied)
        qCDebug(lcClipboard) << "could not serve the newest clip after its owner quit";
    return true;
}

bool ClipboardWriter::writeFiles(const QList<ClipItem>& files)
{
    QStringList paths;
    for (const ClipItem& file : files)
        paths.append(file.text);
    if (!m_pasteboard.writeFiles(paths))
        qCDebug(lcClipboard) << "could not serve the newest files after their owner quit";
    return true;
}

} // namespace vantor
