#pragma once

#include <QList>
#include <QPoint>
#include <QtGlobal>

namespace vantor::platform {

// Canonical key codes are the ANSI key positions used in stored settings (9 = V, 53 =
// Escape, 18 = digit 1, 58/61 = left/right Alt ...). Backends translate their own codes to
// them by position. Modifier bits of TapEvent::flags and KeyGrab::modifiers:
namespace ModifierFlag {
inline constexpr quint64 Shift = 0x20000;
inline constexpr quint64 Control = 0x40000;
inline constexpr quint64 Alt = 0x80000; // "Option"
inline constexpr quint64 Super = 0x100000; // "Command"
// The modifier set of an event is its flags masked with this.
inline constexpr quint64 Mask = Shift | Control | Alt | Super;
} // namespace ModifierFlag

// One input event of the user session, as a backend observes it.
struct TapEvent {
    enum class Type {
        KeyDown, // a key that is not a modifier went down (repeats included, see isRepeat)
        KeyUp,
        FlagsChanged, // a modifier key (Shift, Control, Alt, Super, Caps Lock) went down or up
        MouseDown, // a mouse button was pressed anywhere on the screen
        MouseUp, // a mouse button was released anywhere on the screen
        PointerMoved, // the pointer moved (globalPosition); only where the backend sees motion
        // The desktop's own shortcut for the trigger went off: a shortcut service that tells
        // which action was activated, not the keys (no keyCode, no flags).
        ShortcutActivated,
    };

    Type type = Type::KeyDown;
    // The canonical code of the key; -1 for mouse events and keys without a canonical code.
    qint64 keyCode = -1;
    // The ModifierFlag bits in effect for this event. For FlagsChanged it is the state after
    // the change: pressing left Alt reports keyCode 58 with the Alt bit set, releasing it
    // (with no other Alt key held) reports it cleared.
    quint64 flags = 0;
    // KeyDown only: the key was already down (auto-repeat).
    bool isRepeat = false;
    // KeyDown only: the combination is one the backend was asked to take, but none of its
    // grabs received this press (another program holds it in this lock state, or it could
    // not be taken at all), so the key went to another program. Such a press must not
    // become a command of ours as well.
    bool takenByOther = false;
    // MouseDown and MouseUp: the X button number (1 left, 2 middle, 3 right). Mouse events
    // and PointerMoved: the pointer position in global screen coordinates.
    int button = 0;
    QPoint globalPosition;

    bool operator==(const TapEvent&) const = default;
};

// A key combination that must not reach the focused application.
struct KeyGrab {
    qint64 keyCode = -1; // canonical
    quint64 modifiers = 0; // exactly these ModifierFlag bits; lock keys ignored
    bool operator==(const KeyGrab&) const = default;
};

// Everything that must be kept from the focused application at one moment.
struct TapGrabs {
    // Combinations taken system-wide (on X11: passive key grabs, each in every lock
    // variant: none, Caps Lock, Num Lock, both). The list is exact: a combination that is
    // not listed reaches the focused application. Entries are unique; the first is the
    // trigger's own combination.
    QList<KeyGrab> keys;
    // The whole keyboard (on X11: an active keyboard grab on the tap's own connection),
    // asked for while a new trigger is being recorded. An open panel takes the keyboard
    // with its own window grab instead, so that its search field gets the typed
    // characters; the tap never competes with that grab.
    bool keyboard = false;

    bool operator==(const TapGrabs&) const = default;
};

} // namespace vantor::platform
