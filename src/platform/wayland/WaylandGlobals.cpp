/*
 * Takes a snapshot of a compositor's registry as a list of name, interface and version records,
 * and answers lookups over it. probe connects, read attaches the listener through listen, and one
 * round trip brings in every announced global before the registry and connection are dropped. A
 * client that keeps its connection can call listen itself and bind from the same announcements.
 */
#include "platform/wayland/WaylandGlobals.h"

#include <wayland-client.h>

#include <cstring>

namespace vantor::platform::wayland {

namespace {

void onGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version)
{
    // data is the WaylandGlobals given to listen; the interface name is copied so the record owns
    // it after the callback returns.
    static_cast<WaylandGlobals*>(data)->globals.append({ name, QByteArray(interface), version });
}

// Removals are ignored, so a global that goes away stays in the list.
void onGlobalRemove(void*, wl_registry*, uint32_t) { }

const wl_registry_listener registryListener { onGlobal, onGlobalRemove };

} // namespace

bool WaylandGlobals::offers(const char* interface) const
{
    return find(interface).has_value();
}

std::optional<WaylandGlobals::Global> WaylandGlobals::find(const char* interface) const
{
    // A linear scan that returns the first global with that interface; later ones of the same
    // interface are never returned.
    for (const Global& global : globals) {
        if (global.interface == interface)
            return global;
    }
    return std::nullopt;
}

QByteArray WaylandGlobals::dataControl() const
{
    // ext-data-control wins when a compositor offers both.
    if (offers(interfaces::extDataControl))
        return interfaces::extDataControl;
    if (offers(interfaces::wlrDataControl))
        return interfaces::wlrDataControl;
    return {};
}

WaylandGlobals WaylandGlobals::read(wl_display* display)
{
    WaylandGlobals result;
    wl_registry* registry = listen(display, &result);
    // The registry announces all current globals in reply to get_registry, before the round trip's
    // sync is answered, so one round trip fills the list.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    return result;
}

wl_registry* WaylandGlobals::listen(wl_display* display, WaylandGlobals* into)
{
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, into);
    return registry;
}

std::optional<WaylandGlobals> WaylandGlobals::probe(const QByteArray& displayName, QString* error)
{
    wl_display* display = wl_display_connect(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!display) {
        // errno is the one left by wl_display_connect; with an empty name the message shows
        // $WAYLAND_DISPLAY's value instead.
        if (error)
            *error = QStringLiteral("cannot connect to the Wayland display %1: %2")
                         .arg(displayName.isEmpty() ? qEnvironmentVariable("WAYLAND_DISPLAY")
                                                    : QString::fromLocal8Bit(displayName),
                              QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    WaylandGlobals result = read(display);
    wl_display_disconnect(display);
    return result;
}

} // namespace vantor::platform::wayland
