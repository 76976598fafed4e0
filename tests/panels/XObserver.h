#pragma once

// What the X11 tests of the panel windows share: a view of the X server from outside, as
// another client has it.

#include <QList>

#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>
#include <cstring>
#include <dlfcn.h>

namespace vantor::test {

// Mesa unloads its GL driver when the last context goes; whatever the driver keeps until
// then shows in the leak report as coming from an unknown module, out of reach of the
// suppressions for Mesa. Keeping the driver loaded lets them apply.
inline const bool keepGlDriverLoaded = [] {
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    return true;
}();

template <typename T>
struct Freed {
    explicit Freed(T* p) : ptr(p) {}
    ~Freed() { std::free(ptr); }
    Freed(const Freed&) = delete;
    Freed& operator=(const Freed&) = delete;
    T* operator->() const { return ptr; }
    explicit operator bool() const { return ptr != nullptr; }
    T* ptr;
};

// Looks at the X server from outside, as another client would.
class XObserver {
public:
    XObserver()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection) == 0)
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~XObserver() { xcb_disconnect(m_connection); }
    XObserver(const XObserver&) = delete;
    XObserver& operator=(const XObserver&) = delete;

    bool isValid() const { return m_root != XCB_WINDOW_NONE; }

    xcb_atom_t atom(const char* name) const
    {
        Freed reply(xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name),
                                          nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    xcb_window_t activeWindow() const
    {
        Freed reply(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr));
        if (!reply || xcb_get_property_value_length(reply.ptr) != 4)
            return XCB_WINDOW_NONE;
        return *static_cast<xcb_window_t*>(xcb_get_property_value(reply.ptr));
    }

    bool isViewable(xcb_window_t window) const
    {
        Freed reply(xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window),
                                                    nullptr));
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    bool isOverrideRedirect(xcb_window_t window) const
    {
        Freed reply(xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window),
                                                    nullptr));
        return reply && reply->override_redirect != 0;
    }

    // Where the window's content is on the screen, as the server has it.
    QRect screenGeometry(xcb_window_t window) const
    {
        Freed geometry(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
        Freed origin(xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
        if (!geometry || !origin)
            return {};
        return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    }

    // The colour shown on the screen at a point (after any compositing).
    QColor pixel(QPoint at) const
    {
        Freed image(xcb_get_image_reply(m_connection,
                                        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, int16_t(at.x()),
                                                      int16_t(at.y()), 1, 1, ~0u),
                                        nullptr));
        if (!image || xcb_get_image_data_length(image.ptr) < 4)
            return {};
        const uint8_t* bgrx = xcb_get_image_data(image.ptr);
        return QColor(bgrx[2], bgrx[1], bgrx[0]);
    }

    xcb_window_t root() const { return m_root; }

    // A list of 32-bit numbers on `window`, as a compositor or a window manager sets them;
    // an empty list deletes the property.
    void setCardinals(xcb_window_t window, const char* name, const QList<uint32_t>& values) const
    {
        if (values.isEmpty())
            xcb_delete_property(m_connection, window, atom(name));
        else
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom(name), XCB_ATOM_CARDINAL, 32,
                                uint32_t(values.size()), values.constData());
        xcb_flush(m_connection);
    }

    // The property as a list of 32-bit numbers; nothing when it is not there.
    std::optional<QList<uint32_t>> cardinals(xcb_window_t window, const char* name) const
    {
        Freed reply(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, atom(name), XCB_ATOM_CARDINAL, 0, 4096), nullptr));
        if (!reply || reply->type == XCB_ATOM_NONE)
            return std::nullopt;
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.ptr));
        return QList<uint32_t>(values, values + xcb_get_property_value_length(reply.ptr) / 4);
    }

    bool compositorRuns() const
    {
        Freed owner(xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, atom("_NET_WM_CM_S0")), nullptr));
        return owner && owner->owner != XCB_WINDOW_NONE;
    }

    // Whether some client holds an active keyboard grab: then another grab is refused.
    bool keyboardGrabbedByOthers() const
    {
        Freed reply(xcb_grab_keyboard_reply(
            m_connection,
            xcb_grab_keyboard(m_connection, 0, m_root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr));
        const bool refused = !reply || reply->status != XCB_GRAB_STATUS_SUCCESS;
        if (!refused)
            xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
        return refused;
    }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
};

} // namespace vantor::test
