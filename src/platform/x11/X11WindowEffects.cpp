#include "platform/x11/X11WindowEffects.h"
#include "common/Log.h"

#include <QGuiApplication>
#include <QList>
#include <QLoggingCategory>
#include <QWindow>

#include <xcb/shape.h>

#include <cstdlib>
#include <memory>

namespace vantor::platform {
namespace {


struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

} // namespace

X11WindowEffects::X11WindowEffects()
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr) {
        qCInfo(lcX11) << "not on the xcb platform: window effects are off";
        return;
    }
    m_connection = x11->connection();
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(m_connection, &xcb_shape_id);
    m_hasShape = shape != nullptr && shape->present != 0;
    if (!m_hasShape)
        qCWarning(lcX11) << "the X server lacks the SHAPE extension: panels take clicks everywhere";
}

bool X11WindowEffects::compositorActive(const QWindow& window) const
{
    if (m_connection == nullptr)
        return false;
    // A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumberOf(xcb_window_t(window.winId())));
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.constData()), nullptr));
    if (!atom)
        return false;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, atom->atom), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

void X11WindowEffects::setInputShape(QWindow& window, const QRegion& region)
{
    if (m_connection == nullptr || !m_hasShape)
        return;
    const qreal ratio = window.devicePixelRatio();
    QList<xcb_rectangle_t> rects;
    for (const QRect& r : region) {
        const QRect device(QPoint(qRound(r.x() * ratio), qRound(r.y() * ratio)),
                           QSize(qRound(r.width() * ratio), qRound(r.height() * ratio)));
        rects.append({int16_t(device.x()), int16_t(device.y()), uint16_t(device.width()), uint16_t(device.height())});
    }
    xcb_shape_rectangles(m_connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                         xcb_window_t(window.winId()), 0, 0, uint32_t(rects.size()), rects.constData());
    xcb_flush(m_connection);
}

int X11WindowEffects::screenNumberOf(xcb_window_t window) const
{
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    int number = 0;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(m_connection)); it.rem > 0; xcb_screen_next(&it), ++number) {
        if (geometry && it.data->root == geometry->root)
            return number;
    }
    return 0;
}

bool X11WindowEffects::grabKeyboard(QWindow& window)
{
    // Qt's active grab on its own connection: the window's text fields then get the typing
    // while the window manager's active window stays on the other application.
    return window.isExposed() && window.setKeyboardGrabEnabled(true);
}

void X11WindowEffects::releaseKeyboard(QWindow& window)
{
    window.setKeyboardGrabEnabled(false);
}

} // namespace vantor::platform
