#pragma once

#include "platform/KeyInjector.h"
#include "platform/KeyboardLayout.h"
#include "platform/Pasteboard.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace vantor::platform {

class InputObserver;
class SoundPlayer;
class TriggerSource;
class Workspace;
class WindowEffects;

// One thing found out about what a desktop grants Vantor, as `vantor doctor` prints it.
struct AccessCheck {
    QString topic; // "keyboard", "clipboard manager"
    bool ok = false;
    QString detail; // one sentence a user can act on
};

// Everything the application asks of one kind of desktop session: X11, Wayland, an in-memory
// stand-in for tests. The objects it makes are the application's to keep. What a desktop
// cannot do at all it declares by making nothing (null), and the application does without.
class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;

    // A short name for the log ("x11", "wayland", "fake").
    virtual QString name() const = 0;

    // Qt's platform plugin the windows must use to live on this desktop ("xcb", "wayland");
    // empty leaves Qt's own choice (QT_QPA_PLATFORM still decides over both).
    virtual QByteArray qtPlatform() const { return {}; }

    // Empty when the desktop can be reached; else a sentence saying why not.
    virtual QString checkDesktop() const = 0;

    // What the desktop grants for the keyboard (the trigger, the paste keystroke) and for the
    // clipboard manager's role, asked on short connections of its own. Needs no Qt
    // application; nothing is kept.
    virtual QList<AccessCheck> checkAccess() const { return {}; }

    virtual std::unique_ptr<Pasteboard> createPasteboard() = 0;
    // The primary selection (what is selected with the mouse), watched like the clipboard and
    // never written; only where canWatchPrimarySelection(), else null.
    virtual bool canWatchPrimarySelection() const { return false; }
    virtual std::unique_ptr<Pasteboard> createPrimarySelection() { return nullptr; }
    virtual std::unique_ptr<Workspace> createWorkspace() = 0;
    // Needs the QGuiApplication: the effects go through its connection to the display.
    virtual std::unique_ptr<WindowEffects> createWindowEffects() = 0;
    virtual std::unique_ptr<SoundPlayer> createSoundPlayer() = 0;

    // The keyboard, one capability each; see their interfaces for what the application
    // does where one is missing. Where one device serves as trigger source and input
    // observer (X11: RECORD and grabs on one thread), both calls hand out that device.
    virtual std::shared_ptr<TriggerSource> createTriggerSource() { return nullptr; }
    virtual std::shared_ptr<InputObserver> createInputObserver() { return nullptr; }
    virtual std::unique_ptr<KeyInjector> createKeyInjector() { return nullptr; }
    // Names the keys of the current layout; none where the backend has no layout.
    virtual std::unique_ptr<KeyboardLayout> createKeyboardLayout() { return nullptr; }
};

} // namespace vantor::platform
