/*
 * Types Ctrl+V, or Ctrl+Shift+V for terminals, through a virtual keyboard created on the shared
 * input connection. The constructor compiles the seat's keymap, or a default one, finds the evdev
 * codes and modifier masks it needs, and uploads the keymap to the virtual keyboard. sendPaste
 * types at once when the front window is already active or cannot be known. Otherwise it remembers
 * that window and types only when WaylandToplevels reports it activated, while a single-shot timer
 * ends the wait. typed and gaveUp tell which of the two happened.
 */
#include "WaylandKeyInjector.h"

#include "WaylandInputConnection.h"
#include "WaylandToplevels.h"
#include "common/Log.h"

#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <QTimer>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include <sys/mman.h>
#include <unistd.h>

namespace vantor::platform {

namespace {

// unique_ptr deleters, so every exit path of loadKeymap releases the xkbcommon context and keymap.
struct XkbContextDeleter {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct XkbKeymapDeleter {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
using XkbContext = std::unique_ptr<xkb_context, XkbContextDeleter>;
using XkbKeymap = std::unique_ptr<xkb_keymap, XkbKeymapDeleter>;

// A seat without a keyboard (a session with none plugged in) tells no keymap: then the
// layout the environment names (XKB_DEFAULT_LAYOUT...), else xkbcommon's default.
XkbKeymap compileKeymap(xkb_context* context, const QByteArray& text)
{
    if (text.isEmpty())
        return XkbKeymap(xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS));
    return XkbKeymap(xkb_keymap_new_from_string(context, text.constData(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                XKB_KEYMAP_COMPILE_NO_FLAGS));
}

// The first key of the first layout's base level that types `symbol`, as an evdev code; 0 if none.
uint32_t keyOf(xkb_keymap* keymap, xkb_keysym_t symbol)
{
    // Scans every keycode of layout 0 at level 0, so a symbol reachable only with a modifier or in
    // another layout is not found.
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap); ++code) {
        const xkb_keysym_t* symbols = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap, code, 0, 0, &symbols);
        for (int i = 0; i < count; ++i) {
            // Codes below 8 have no evdev counterpart; for example V on a US layout is XKB code
            // 55, and evdev code 47 is returned.
            if (symbols[i] == symbol && code >= 8)
                return code - 8; // XKB key codes are evdev codes shifted by 8
        }
    }
    return 0;
}

uint32_t maskOf(xkb_keymap* keymap, const char* modifier)
{
    // A modifier's mask is the bit at its index; an index of 2 gives a mask of 4, and an unknown
    // modifier gives 0.
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, modifier);
    return index == XKB_MOD_INVALID ? 0 : 1u << index;
}

// The compositor reads the keymap from a file it maps; a sealed-off memory file is enough.
int keymapFile(const QByteArray& text)
{
    const int fd = memfd_create("vantor-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    // QByteArray's data always ends in a NUL, so writing one byte past its size includes the
    // terminator, matching the strlen + 1 size sent with the keymap.
    const auto size = ssize_t(text.size() + 1); // with its terminating NUL
    // A short write counts as failure, so the compositor never gets a truncated keymap.
    if (write(fd, text.constData(), size_t(size)) != size) {
        close(fd);
        return -1;
    }
    return fd;
}

uint32_t nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // For example, 12 s and 345678901 ns become 12345 ms; the count is cut to 32 bits, the width
    // of the protocol's time field.
    return uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

} // namespace

std::unique_ptr<WaylandKeyInjector> WaylandKeyInjector::create(std::shared_ptr<WaylandInputConnection> connection)
{
    // Without the manager or a seat there is no injector, and picks are only copied.
    if (!connection->virtualKeyboardManager() || !connection->seat())
        return nullptr;
    zwp_virtual_keyboard_v1* keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
        connection->virtualKeyboardManager(), connection->seat());
    return std::unique_ptr<WaylandKeyInjector>(new WaylandKeyInjector(std::move(connection), keyboard));
}

WaylandKeyInjector::WaylandKeyInjector(std::shared_ptr<WaylandInputConnection> shared,
                                       zwp_virtual_keyboard_v1* keyboard)
    : m_connection(std::move(shared)), m_keyboard(keyboard)
{
    // Runs for targetWaitMs once sendPaste starts waiting; on timeout the wait is dropped and
    // nothing is typed.
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    m_deadline->setInterval(targetWaitMs);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        qCWarning(lcWayland) << "the window to paste into was not activated again; nothing typed";
        m_waitingTarget = 0;
        Q_EMIT gaveUp();
    });
    // Every change of the activated window is checked against the awaited target.
    connect(&connection().toplevels(), &WaylandToplevels::activatedChanged, this,
            &WaylandKeyInjector::typeWhenTargetActive);
    // A failed load still leaves the injector in place, but canInject then answers false and
    // sendPaste does nothing.
    m_ready = loadKeymap(connection().seatKeymap());
    // Keys that reach the compositor together with a new virtual keyboard are lost: where the
    // seat had no keyboard before, clients bind theirs only once it appears. Made now, at
    // start-up, and not with the first paste, the keyboard is long in place when keys come.
    connection().roundTrip();
}

WaylandKeyInjector::~WaylandKeyInjector()
{
    // The flush sends the destroy request now, since the event loop may not sleep again before
    // exit.
    zwp_virtual_keyboard_v1_destroy(m_keyboard);
    connection().flush();
}

bool WaylandKeyInjector::loadKeymap(const QByteArray& keymap)
{
    const XkbContext context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    const XkbKeymap compiled = context ? compileKeymap(context.get(), keymap) : nullptr;
    if (!compiled) {
        qCWarning(lcWayland) << "the keyboard layout cannot be read; pastes are copied only";
        return false;
    }
    m_keys.control = keyOf(compiled.get(), XKB_KEY_Control_L);
    m_keys.shift = keyOf(compiled.get(), XKB_KEY_Shift_L);
    m_keys.v = keyOf(compiled.get(), XKB_KEY_v);
    m_keys.controlMask = maskOf(compiled.get(), XKB_MOD_NAME_CTRL);
    m_keys.shiftMask = maskOf(compiled.get(), XKB_MOD_NAME_SHIFT);
    // The Control, Shift and V keycodes and the Control mask must all be found for type to produce
    // a real shortcut.
    if (m_keys.control == 0 || m_keys.shift == 0 || m_keys.v == 0 || m_keys.controlMask == 0) {
        qCWarning(lcWayland) << "the keyboard layout has no V, Control or Shift; pastes are copied only";
        return false;
    }
    // xkbcommon allocates the string with malloc, so it is released with free.
    std::unique_ptr<char, decltype(&std::free)> text(
        xkb_keymap_get_as_string(compiled.get(), XKB_KEYMAP_FORMAT_TEXT_V1), &std::free);
    const int fd = text ? keymapFile(QByteArray(text.get())) : -1;
    if (fd < 0)
        return false;
    zwp_virtual_keyboard_v1_keymap(m_keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   uint32_t(std::strlen(text.get()) + 1));
    // The request carries its own copy of the descriptor, so ours can be closed at once.
    close(fd);
    qCDebug(lcWayland) << "virtual keyboard with" << (keymap.isEmpty() ? "the default" : "the seat's")
                        << "keymap; V is key" << m_keys.v;
    return true;
}

bool WaylandKeyInjector::canInject() const
{
    // Also false once the compositor could not be reached at all.
    return m_ready && m_connection->isConnected();
}

// The first argument is not used. true means the paste was accepted, either typed now or awaited;
// false means nothing will be typed.
bool WaylandKeyInjector::sendPaste(std::optional<qint64>, bool terminal)
{
    if (!canInject())
        return false;
    const WaylandToplevels& toplevels = connection().toplevels();
    const std::optional<WaylandToplevels::Toplevel> target = toplevels.front();
    const std::optional<WaylandToplevels::Toplevel> active = toplevels.activated();
    // Without foreign-toplevel nothing can be waited for: the keys go to whatever has the focus.
    if (!target || (active && active->id == target->id)) {
        type(terminal);
        return true;
    }
    // A later sendPaste replaces the target and restarts the timer.
    m_waitingTarget = target->id;
    m_waitingTerminal = terminal;
    m_deadline->start();
    return true;
}

bool WaylandKeyInjector::waitsForTarget() const
{
    // True only where foreign-toplevel lets the injector see which window is active.
    return connection().toplevels().isAvailable();
}

void WaylandKeyInjector::typeWhenTargetActive()
{
    // Activation changes that arrive while no paste is waiting, or for another window, are
    // ignored.
    if (m_waitingTarget == 0)
        return;
    const std::optional<WaylandToplevels::Toplevel> active = connection().toplevels().activated();
    if (!active || active->id != m_waitingTarget)
        return;
    m_waitingTarget = 0;
    m_deadline->stop();
    type(m_waitingTerminal);
}

void WaylandKeyInjector::type(bool terminal)
{
    // The modifier state is sent as masks beside the key presses, so the client sees Control, and
    // Shift for terminals, held when V arrives; with a Control mask of 4 and a Shift mask of 1, a
    // terminal paste sends 5.
    const uint32_t modifiers = m_keys.controlMask | (terminal ? m_keys.shiftMask : 0);
    key(m_keys.control, true);
    if (terminal)
        key(m_keys.shift, true);
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, modifiers, 0, 0, 0);
    key(m_keys.v, true);
    key(m_keys.v, false);
    if (terminal)
        key(m_keys.shift, false);
    key(m_keys.control, false);
    zwp_virtual_keyboard_v1_modifiers(m_keyboard, 0, 0, 0, 0);
    // Flushed at once so the keys leave together, not when the event loop next sleeps.
    connection().flush();
    qCDebug(lcWayland) << "typed" << (terminal ? "Ctrl+Shift+V" : "Ctrl+V");
    Q_EMIT typed();
}

void WaylandKeyInjector::key(uint32_t code, bool pressed)
{
    // Each press and release carries the current monotonic time in milliseconds.
    zwp_virtual_keyboard_v1_key(m_keyboard, nowMs(), code,
                                pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
}

} // namespace vantor::platform
