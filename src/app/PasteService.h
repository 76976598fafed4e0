#pragma once

#include "clipboard/ClipItem.h"

#include <QObject>

namespace vantor {

class AppSettings;
class ClipboardWriter;
namespace platform {
class KeyInjector;
class SoundPlayer;
class Workspace;
} // namespace platform

// Puts a chosen clip on the clipboard and pastes it into the application in front, with
// a sound and a notice to confirm.
class PasteService : public QObject {
    Q_OBJECT
public:
    static constexpr int keystrokeDelayMs = 100;
    static constexpr int previewLimit = 35;

    // Without `keys` (the desktop cannot type into other applications) every paste is
    // copied only. `keys`, when given, outlives the service.
    PasteService(ClipboardWriter& writer, AppSettings& settings, platform::Workspace& workspace,
                 platform::SoundPlayer& sounds, platform::KeyInjector* keys, QObject* parent = nullptr);

    // What became of a paste; the user is told by a toast either way.
    enum class Outcome {
        Pasted, // on the clipboard; the paste keystroke follows
        Copied, // on the clipboard and not pasted, as asked (copy only, or our own window in front)
        CopiedOnly, // on the clipboard, but keystrokes cannot be sent
        ContentGone, // an image clip's file is missing: nothing changed
        ClipboardRefused, // the clipboard could not be taken: nothing changed
    };

    // Takes the clip by value: the write changes the list the caller may have taken it from.
    Outcome paste(ClipItem item);
    // Puts the clip on the clipboard without pasting it, with the "copied only" notice.
    void copyOnly(ClipItem item);

    // The sound the shelf plays when files land on it.
    void playDropSound();

    // The short text of a clip in the confirmation toast.
    static QString preview(const ClipItem& item);

Q_SIGNALS:
    // Something to tell the user in a toast: the paste or copy done, or why not.
    void notice(const QString& message);

private:
    void playTok();
    void showConfirmation(const char* key, const ClipItem& item);

    ClipboardWriter& m_writer;
    AppSettings& m_settings;
    platform::Workspace& m_workspace;
    platform::SoundPlayer& m_sounds;
    platform::KeyInjector* const m_keys;
};

} // namespace vantor
