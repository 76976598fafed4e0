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
    // The clipboard already holds the clip: a failed bookkeeping write must not undo the paste.
    try {
        if (item.id) {
            m_history.store().registerUse(item);
        } else {
            ClipItem copy = item;
            copy.createdAt = QDateTime::currentDateTimeUtc();
            m_history.store().insert(copy);
        }
    } catch (const StoreError& error) {
        qCDebug(lcClipboard) << "use of a pasted clip not recorded:" << error.message();
    }
    m_history.reload();
    return Result::Copied;
}

void ClipboardWriter::ownerVanished(qint64 changeCount)
{
    const std::optional<ClipItem> newest = m_monitor.recordedFrom(changeCount);
    if (newest && write(*newest) != Result::Copied)
        qCDebug(lcClipboard) << "could not serve the newest clip after its owner quit";
}

} // namespace vantor
