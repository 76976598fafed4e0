#include "app/PasteService.h"

#include "clipboard/Categorizer.h"
#include "clipboard/ClipTitle.h"
#include "clipboard/ClipboardWriter.h"
#include "platform/KeyInjector.h"
#include "platform/SoundPlayer.h"
#include "platform/Workspace.h"
#include "settings/AppSettings.h"

#include <QPointer>
#include <QTimer>

namespace vantor {

PasteService::PasteService(ClipboardWriter& writer, AppSettings& settings, platform::Workspace& workspace,
                           platform::SoundPlayer& sounds, platform::KeyInjector* keys, QObject* parent)
    : QObject(parent), m_writer(writer), m_settings(settings), m_workspace(workspace), m_sounds(sounds), m_keys(keys)
{
}

QString PasteService::preview(const ClipItem& item)
{
    return elided(clipTitle(item, qtTrId("clip.image.title")), previewLimit - 1);
}

PasteService::Outcome PasteService::paste(ClipItem item)
{
    switch (m_writer.copyToPasteboard(item)) {
    case ClipboardWriter::Result::Copied:
        break;
    case ClipboardWriter::Result::ContentGone:
        Q_EMIT notice(qtTrId("toast.contentGone"));
        return Outcome::ContentGone;
    case ClipboardWriter::Result::ClipboardRefused:
        Q_EMIT notice(qtTrId("toast.clipboardRefused"));
        return Outcome::ClipboardRefused;
    }
    // Haptic feedback ("hapticsOnPaste") has no counterpart on Linux desktops.
    if (m_settings.pasteBehavior() == PasteBehavior::CopyOnly) {
        playTok();
        showConfirmation("toast.copied", item);
        return Outcome::Copied;
    }
    const std::optional<platform::RunningApplication> front = m_workspace.frontmostApplication();
    const bool frontIsUs = front && front->pid != 0 && front->pid == m_workspace.ownPid();
    if (frontIsUs) {
        playTok();
        showConfirmation("toast.copied", item);
        return Outcome::Copied;
    }
    // Pasting needs the synthetic keys only, not the trigger: another program holding the
    // trigger takes nothing from it.
    if (!m_keys || !m_keys->canInject()) {
        Q_EMIT notice(qtTrId("toast.copiedOnly"));
        return Outcome::CopiedOnly;
    }
    const std::optional<qint64> pid = front && front->pid != 0 ? std::optional(front->pid) : std::nullopt;
    const bool terminal = front && Categorizer::terminalAppIds().contains(front->appId);
    QPointer<PasteService> self(this);
    QTimer::singleShot(keystrokeDelayMs, this, [self, pid, terminal] {
        if (!self)
            return;
        self->m_keys->sendPaste(pid, terminal);
        self->playTok();
    });
    showConfirmation("toast.pasted", item);
    return Outcome::Pasted;
}

void PasteService::copyOnly(ClipItem item)
{
    switch (m_writer.copyToPasteboard(item)) {
    case ClipboardWriter::Result::Copied:
        Q_EMIT notice(qtTrId("toast.copiedOnly"));
        return;
    case ClipboardWriter::Result::ContentGone:
        Q_EMIT notice(qtTrId("toast.contentGone"));
        return;
    case ClipboardWriter::Result::ClipboardRefused:
        Q_EMIT notice(qtTrId("toast.clipboardRefused"));
        return;
    }
}

void PasteService::playTok()
{
    if (m_settings.soundOnPaste())
        m_sounds.play(QStringLiteral("PasteTok"), 0.6, QStringLiteral("message"));
}

void PasteService::playDropSound()
{
    if (m_settings.soundOnPaste())
        m_sounds.play(QStringLiteral("DropTok"), 0.55);
}

void PasteService::showConfirmation(const char* key, const ClipItem& item)
{
    Q_EMIT notice(qtTrId(key).arg(preview(item)));
}

} // namespace vantor
