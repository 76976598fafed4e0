#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>

class QSocketNotifier;

struct wl_display;
struct wl_keyboard;
struct wl_registry;
struct wl_seat;
struct zwlr_foreign_toplevel_manager_v1;
struct zwp_virtual_keyboard_manager_v1;

namespace vantor::platform {

class WaylandToplevels;

// Vantor's connection to the compositor for the windows and the keyboard (the clipboard has
// one of its own on its thread): which window is in front, through foreign-toplevel, and a
// virtual keyboard for the paste keystroke. It runs on the main thread's event loop: a socket
// notifier reads, and everything queued is sent before the loop sleeps. The traffic is a few
// events per window switch, and the workspace answers from state that must be current on the
// main thread; a thread of its own would only add locking. The workspace and the key injector
// share it.
class WaylandInputConnection final : public QObject {
    Q_OBJECT
public:
    // Connects to `displayName` (nullptr: $WAYLAND_DISPLAY), a few round trips; without a
    // compositor nothing is offered.
    explicit WaylandInputConnection(const char* displayName = nullptr, QObject* parent = nullptr);
    ~WaylandInputConnection() override;

    bool isConnected() const { return m_display != nullptr; }

    // Null where the compositor lacks them.
    wl_seat* seat() const { return m_seat; }
    zwp_virtual_keyboard_manager_v1* virtualKeyboardManager() const { return m_keyboardManager; }
    // Always there; it knows no window where the compositor offers no foreign-toplevel.
    WaylandToplevels& toplevels() const { return *m_toplevels; }

    // The seat's keymap in XKB text form, as its keyboard last announced it; empty while the
    // seat has no keyboard.
    QByteArray seatKeymap() const { return m_seatKeymap; }

    // Reads everything the compositor has sent up to now and handles it. One round trip.
    void roundTrip();
    // Sends what was queued at once, not when the event loop next sleeps.
    void flush();

private:
    static void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    static void onGlobalRemove(void* data, wl_registry* registry, uint32_t name);
    static void onSeatCapabilities(void* data, wl_seat* seat, uint32_t capabilities);
    static void onSeatName(void* data, wl_seat* seat, const char* name);
    static void onKeymap(void* data, wl_keyboard* keyboard, uint32_t format, int32_t fd, uint32_t size);

    void readEvents();
    void reportBrokenConnection();

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    wl_keyboard* m_keyboard = nullptr;
    zwlr_foreign_toplevel_manager_v1* m_toplevelManager = nullptr;
    zwp_virtual_keyboard_manager_v1* m_keyboardManager = nullptr;
    std::unique_ptr<WaylandToplevels> m_toplevels;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_seatKeymap;
    bool m_broken = false;
};

} // namespace vantor::platform
