#pragma once

#include "clipboard/ClipItem.h"

#include <QObject>

#include <functional>
#include <optional>

namespace vantor {

class AppSettings;
class ClipboardWriter;
namespace platform {
class SoundPlayer;
class Workspace;
} // namespace platform

// Puts a chosen clip on the clipboard and pastes it into the application in front, with
// a sound and a toast to confirm.
class PasteService : public QObject {
    Q_OBJECT
public:
    // What the service needs of the keyboard layer.
    struct Keyboard {
        // True when synthetic key events can be sent (the keyboard layer is running).
        std::function<bool()> isTrusted;
        // Sends the paste keystroke to the focused window: Ctrl+V, or Ctrl+Shift+V for a
        // terminal. `pid` is the process that was in front when the paste was asked for.
        std::function<void(std::optional<qint64> pid, bool terminal)> sendPasteKeystroke;
    };
    using ShowToast = std::function<void(const QString& message)>;

    static constexpr int keystrokeDelayMs = 100;
    static constexpr int previewLimit = 35;

    PasteService(ClipboardWriter& writer, AppSettings& settings, platform::Workspace& workspace,
                 platform::SoundPlayer& sounds, Keyboard keyboard, ShowToast showToast, QObject* parent = nullptr);

    // What became of a paste; the user is told by a toast either way.
    enum class Outcome {
        Pasted, // on the clipboard; the paste keystroke follows
        Copied, // on the clipboard and not pasted, as asked (copy only, or our own window in front)
        CopiedOnly, // on the clipboard, but keystrokes cannot be sent
        ContentGone, // an image clip's file is missing: nothing changed
        ClipboardRefused, // the clipboard could not be taken: nothing changed
    };

    // Takes the clip by value: the write reloads the list the caller may have taken it from.
    Outcome paste(ClipItem item);
    // Puts the clip on the clipboard without pasting it, with the "copied only" notice.
    void copyOnly(ClipItem item);

    // The sound the shelf plays when files land on it.
    void playDropSound();

    // The short text of a clip in the confirmation toast.
    static QString preview(const ClipItem& item);

private:
    void playTok();
    void showConfirmation(const char* key, const ClipItem& item);

    ClipboardWriter& m_writer;
    AppSettings& m_settings;
    platform::Workspace& m_workspace;
    platform::SoundPlayer& m_sounds;
    Keyboard m_keyboard;
    ShowToast m_showToast;
};

} // namespace vantor
