#pragma once

#include "platform/KeyInjector.h"

#include <QByteArray>
#include <QObject>

#include <memory>

class QTimer;

struct zwp_virtual_keyboard_v1;

namespace vantor::platform {

class WaylandInputConnection;

// Types the paste keystroke through one virtual keyboard, made at start-up and kept: each new
// virtual keyboard replaces the seat's keymap, and the first keys of a fresh one get lost. It
// carries the seat's own keymap, so the user's layout stays as it was, and finds V and the
// modifiers in it by their symbols. Keys are typed only once the window the user worked in is
// activated again after the panel let go of the focus.
class WaylandKeyInjector final : public QObject, public KeyInjector {
    Q_OBJECT
public:
    // How long a paste waits for its window to be activated again before it is dropped.
    static constexpr int targetWaitMs = 1000;

    // Null where the compositor offers no virtual keyboard or no seat.
    static std::unique_ptr<WaylandKeyInjector> create(std::shared_ptr<WaylandInputConnection> connection);
    ~WaylandKeyInjector() override;

    bool canInject() const override;
    // True when the keys are typed, or will be once the front window is activated again.
    // Modifiers the user holds on a real keyboard do not mix in: a virtual keyboard has
    // modifiers of its own. `pid` is not needed: the front window is known.
    bool sendPaste(std::optional<qint64> pid, bool terminal) override;
    // Where foreign-toplevel tells which window is activated.
    bool waitsForTarget() const override;

    // Whether a paste waits for its window.
    bool isWaiting() const { return m_waitingTarget != 0; }

Q_SIGNALS:
    // The keystroke of a paste went out (after a wait, perhaps).
    void typed();
    // A paste was dropped: its window did not come back in time.
    void gaveUp();

private:
    struct Keys {
        uint32_t control = 0, shift = 0, v = 0; // evdev codes
        uint32_t controlMask = 0, shiftMask = 0;
    };

    WaylandInputConnection& connection() const { return *m_connection; }
    WaylandKeyInjector(std::shared_ptr<WaylandInputConnection> shared, zwp_virtual_keyboard_v1* keyboard);
    bool loadKeymap(const QByteArray& keymap);
    void typeWhenTargetActive();
    void type(bool terminal);
    void key(uint32_t code, bool pressed);

    std::shared_ptr<WaylandInputConnection> m_connection;
    zwp_virtual_keyboard_v1* m_keyboard = nullptr;
    Keys m_keys;
    bool m_ready = false;
    quint64 m_waitingTarget = 0;
    bool m_waitingTerminal = false;
    QTimer* m_deadline = nullptr;
};

} // namespace vantor::platform
