/*
 * Keeps one client connection to the compositor, binding the first seat, the foreign-toplevel
 * manager and the virtual-keyboard manager, and tracking the XKB keymap of the seat's keyboard.
 * The constructor binds the globals during its first round trip and builds WaylandToplevels from
 * what was bound. Two further round trips let the seat announce its capabilities and then its
 * keyboard announce the keymap. After that, a socket notifier drives readEvents, and queued
 * requests are flushed each time the thread's event loop is about to block. Once a read or round
 * trip fails, the connection counts as broken and further reads, round trips and flushes are
 * skipped.
 */
#include "WaylandInputConnection.h"

#include "WaylandToplevels.h"
#include "common/Log.h"

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace vantor::platform {

namespace {

// Keymaps are tens of kilobytes; a compositor announcing more is not believed.
constexpr uint32_t maxKeymapSize = 4 * 1024 * 1024;

// The keyboard is bound only for its keymap, but libwayland calls every slot of a listener, so
// each other event needs a handler that does nothing.
void ignoreEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void ignoreLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void ignoreKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void ignoreModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void ignoreRepeat(void*, wl_keyboard*, int32_t, int32_t) {}

// Maps the compositor's file read-only and copies its text up to the first NUL. A zero or
// oversized size, or a failed mmap, gives an empty array, which onKeymap ignores. For example, a
// size of 50000 bytes ending in a NUL yields 49999 bytes of text.
QByteArray readKeymap(int32_t fd, uint32_t size)
{
    if (size == 0 || size > maxKeymapSize)
        return {};
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED)
        return {};
    const auto* text = static_cast<const char*>(mapped);
    // strnlen keeps the copy within the mapped size even when the file carries no NUL.
    QByteArray keymap(text, qsizetype(strnlen(text, size)));
    munmap(mapped, size);
    return keymap;
}

} // namespace

WaylandInputConnection::WaylandInputConnection(const char* displayName, QObject* parent) : QObject(parent)
{
    m_display = wl_display_connect(displayName);
    if (!m_display) {
        qCWarning(lcWayland) << "cannot connect to the compositor; no front application, no typing";
        // Built even without a compositor, from null manager and seat, so toplevels() always has
        // an object to return.
        m_toplevels = std::make_unique<WaylandToplevels>(nullptr, nullptr);
        return;
    }
    // Static, because libwayland keeps the listener's address for as long as the registry lives.
    static const wl_registry_listener registryListener = {&WaylandInputConnection::onGlobal,
                                                          &WaylandInputConnection::onGlobalRemove};
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &registryListener, this);
    // The globals, then the seat's capabilities, then its keyboard's keymap.
    wl_display_roundtrip(m_display);
    // Built after the first round trip, which is when the manager and the seat it needs were
    // bound.
    m_toplevels = std::make_unique<WaylandToplevels>(m_toplevelManager, m_seat);
    wl_display_roundtrip(m_display);
    wl_display_roundtrip(m_display);
    if (!m_toplevelManager)
        qCWarning(lcWayland) << "the compositor tells nothing of other windows (no foreign-toplevel): copies go "
                                "unattributed and excluded applications cannot be recognised";
    if (!m_keyboardManager)
        qCWarning(lcWayland) << "the compositor offers no virtual keyboard: picks are copied only";
    // Only reached with a live display, so readEvents and reportBrokenConnection can rely on the
    // notifier existing.
    m_notifier = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WaylandInputConnection::readEvents);
    // Requests queued during a pass of the loop, such as key events, leave the client before the
    // thread sleeps.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &WaylandInputConnection::flush);
}

WaylandInputConnection::~WaylandInputConnection()
{
    // The notifier goes first so no read starts during teardown; the toplevels go before the seat
    // and the display they were built from, and the display is disconnected last.
    delete m_notifier;
    m_toplevels.reset();
    if (m_keyboardManager)
        zwp_virtual_keyboard_manager_v1_destroy(m_keyboardManager);
    if (m_keyboard)
        wl_keyboard_destroy(m_keyboard);
    if (m_seat)
        wl_seat_destroy(m_seat);
    if (m_registry)
        wl_registry_destroy(m_registry);
    if (m_display)
        wl_display_disconnect(m_display);
}

void WaylandInputConnection::roundTrip()
{
    // Without a display, or once broken, this returns without touching the connection.
    if (!m_display || m_broken)
        return;
    if (wl_display_roundtrip(m_display) < 0)
        reportBrokenConnection();
}

void WaylandInputConnection::flush()
{
    if (m_display && !m_broken)
        wl_display_flush(m_display);
}

void WaylandInputConnection::readEvents()
{
    if (m_broken)
        return;
    // libwayland allows preparing a read only with an empty queue, so pending events are
    // dispatched until preparation succeeds.
    while (wl_display_prepare_read(m_display) != 0)
        wl_display_dispatch_pending(m_display);
    // A failed read or dispatch means the socket is unusable; from here on readEvents returns at
    // once.
    if (wl_display_read_events(m_display) < 0 || wl_display_dispatch_pending(m_display) < 0)
        reportBrokenConnection();
}

void WaylandInputConnection::reportBrokenConnection()
{
    // std::exchange makes the warning and the notifier's disabling happen only on the first
    // failure.
    if (std::exchange(m_broken, true))
        return;
    qCWarning(lcWayland) << "the connection to the compositor broke; front application frozen, no typing";
    // Disabled so that a dead socket that is always readable does not keep firing activations.
    m_notifier->setEnabled(false);
}

void WaylandInputConnection::onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                                      uint32_t version)
{
    static const wl_seat_listener seatListener = {&WaylandInputConnection::onSeatCapabilities,
                                                  &WaylandInputConnection::onSeatName};
    auto* self = static_cast<WaylandInputConnection*>(data);
    // Only the first seat is bound. Each bind is capped at the highest version this client's
    // listeners are written for, so the compositor sends no events they lack.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->m_seat) {
        self->m_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5u)));
        wl_seat_add_listener(self->m_seat, &seatListener, self);
    } else if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 && !self->m_toplevelManager) {
        self->m_toplevelManager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, 3u)));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0 && !self->m_keyboardManager) {
        self->m_keyboardManager = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}

// Seats and managers of a running session do not go away; a second seat is not used.
void WaylandInputConnection::onGlobalRemove(void*, wl_registry*, uint32_t) {}

// Gets the keyboard the first time the seat gains one and drops it when the keyboard capability
// disappears; a repeated announcement with the keyboard present changes nothing.
void WaylandInputConnection::onSeatCapabilities(void* data, wl_seat* seat, uint32_t capabilities)
{
    static const wl_keyboard_listener keyboardListener = {&WaylandInputConnection::onKeymap, &ignoreEnter,
                                                          &ignoreLeave, &ignoreKey, &ignoreModifiers, &ignoreRepeat};
    auto* self = static_cast<WaylandInputConnection*>(data);
    const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (hasKeyboard && !self->m_keyboard) {
        self->m_keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(self->m_keyboard, &keyboardListener, self);
    } else if (!hasKeyboard && self->m_keyboard) {
        wl_keyboard_destroy(std::exchange(self->m_keyboard, nullptr));
    }
}

void WaylandInputConnection::onSeatName(void*, wl_seat*, const char*) {}

void WaylandInputConnection::onKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size)
{
    auto* self = static_cast<WaylandInputConnection*>(data);
    // Only XKB text keymaps are taken, and an unreadable one leaves the previous keymap in place.
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        if (QByteArray keymap = readKeymap(fd, size); !keymap.isEmpty())
            self->m_seatKeymap = std::move(keymap);
    }
    // The descriptor belongs to the client once received, so it is closed whatever the format or
    // outcome.
    close(fd);
}

} // namespace vantor::platform
