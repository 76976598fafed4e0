#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct wl_display;
struct wl_registry;

namespace vantor::platform::wayland {

// The interfaces a compositor offers (its registry's globals), for deciding whether its
// session can be served at all and with which protocol.
struct WaylandGlobals {
    struct Global {
        quint32 name = 0;
        QByteArray interface;
        quint32 version = 0;
    };
    QList<Global> globals;

    bool offers(const char* interface) const;
    // The clipboard manager's protocol: ext-data-control where offered, else wlroots' one;
    // empty when the compositor has neither (GNOME).
    QByteArray dataControl() const;

    // One round trip on `display`.
    static WaylandGlobals read(wl_display* display);
    // The registry of `display`, filling `into` as its globals are announced (by the next
    // round trip); for a client that binds some of them.
    static wl_registry* listen(wl_display* display, WaylandGlobals* into);
    // The first global of `interface`, if offered.
    std::optional<Global> find(const char* interface) const;
    // Connects to `displayName` (empty: $WAYLAND_DISPLAY), reads and disconnects. Nothing
    // when there is no compositor; `error` then says why.
    static std::optional<WaylandGlobals> probe(const QByteArray& displayName, QString* error);
};

namespace interfaces {
inline constexpr char extDataControl[] = "ext_data_control_manager_v1";
inline constexpr char wlrDataControl[] = "zwlr_data_control_manager_v1";
inline constexpr char seat[] = "wl_seat";
inline constexpr char virtualKeyboard[] = "zwp_virtual_keyboard_manager_v1";
} // namespace interfaces

} // namespace vantor::platform::wayland
