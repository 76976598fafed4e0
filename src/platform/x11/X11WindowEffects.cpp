#include "platform/x11/X11WindowEffects.h"
#include "common/Log.h"

#include <QGuiApplication>
#include <QList>
#include <QLoggingCategory>
#include <QWindow>

#include <xcb/shape.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vantor::platform {
namespace {


struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// The compositor's blur behind a window: a list of x, y, width, height in device pixels (an
// empty list is the whole window). KWin announces it as a property of that name on the root.
constexpr const char* blurRegionName = "_KDE_NET_WM_BLUR_BEHIND_REGION";

QList<QRect> devicePixels(const QWindow& window, const QRegion& region)
{
    const qreal ratio = window.devicePixelRatio();
    QList<QRect> rects;
    for (const QRect& r : region)
        rects.append(QRect(QPoint(qRound(r.x() * ratio), qRound(r.y() * ratio)),
                           QSize(qRound(r.width() * ratio), qRound(r.height() * ratio))));
    return rects;
}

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

void X11WindowEffects::makeSurface(QWindow& window, SurfaceLevel level, SurfaceRole)
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                            | Qt::WindowDoesNotAcceptFocus;
    // Override-redirect: no window manager decides about stacking, so nothing full-screen
    // covers the window.
    if (level == SurfaceLevel::AboveFullScreen)
        flags |= Qt::BypassWindowManagerHint;
    window.setFlags(flags);
}

void X11WindowEffects::place(QWindow& window, const QRect& geometry)
{
    window.setGeometry(geometry);
}

bool X11WindowEffects::showOutOfSight(QWindow& window, QSize size)
{
    // Far beyond any screen: mapped and drawn there, seen nowhere.
    window.setGeometry(QRect(QPoint(-30000, -30000), size));
    window.show();
    return true;
}

bool X11WindowEffects::compositorActive(const QWindow& window) const
{
    if (m_connection == nullptr)
        return false;
    // A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumberOf(xcb_window_t(window.winId())));
    const xcb_atom_t selection = atom(name.constData());
    if (selection == XCB_ATOM_NONE)
        return false;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

void X11WindowEffects::setInputShape(QWindow& window, const QRegion& region)
{
    if (m_connection == nullptr || !m_hasShape)
        return;
    QList<xcb_rectangle_t> rects;
    for (const QRect& r : devicePixels(window, region))
        rects.append({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    xcb_shape_rectangles(m_connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED,
                         xcb_window_t(window.winId()), 0, 0, uint32_t(rects.size()), rects.constData());
    xcb_flush(m_connection);
}

xcb_window_t X11WindowEffects::rootOf(xcb_window_t window) const
{
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    return geometry ? geometry->root : xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

int X11WindowEffects::screenNumberOf(xcb_window_t window) const
{
    const xcb_window_t root = rootOf(window);
    int number = 0;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(m_connection)); it.rem > 0; xcb_screen_next(&it), ++number) {
        if (it.data->root == root)
            return number;
    }
    return 0;
}

xcb_atom_t X11WindowEffects::atom(const char* name, bool onlyIfExists) const
{
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, onlyIfExists ? 1 : 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool X11WindowEffects::blurBehindAvailable(const QWindow& window) const
{
    if (m_connection == nullptr || !compositorActive(window))
        return false;
    // Nobody made the atom: no compositor knows the blur.
    const xcb_atom_t blur = atom(blurRegionName, true);
    if (blur == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = rootOf(xcb_window_t(window.winId()));
    Reply<xcb_list_properties_reply_t> properties(
        xcb_list_properties_reply(m_connection, xcb_list_properties(m_connection, root), nullptr));
    if (properties) {
        const xcb_atom_t* names = xcb_list_properties_atoms(properties.get());
        const xcb_atom_t* end = names + xcb_list_properties_atoms_length(properties.get());
        if (std::find(names, end, blur) != end)
            return true;
    }
    constexpr uint32_t maxSupported = 1024;
    Reply<xcb_get_property_reply_t> supported(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, root, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, maxSupported),
        nullptr));
    if (!supported || supported->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, blur) != atoms + count;
}

void X11WindowEffects::setBlurBehind(QWindow& window, const QRegion& region)
{
    if (m_connection == nullptr)
        return;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t blur = atom(blurRegionName);
    if (region.isEmpty()) {
        xcb_delete_property(m_connection, id, blur);
    } else {
        QList<uint32_t> values;
        for (const QRect& r : devicePixels(window, region))
            values << uint32_t(r.x()) << uint32_t(r.y()) << uint32_t(r.width()) << uint32_t(r.height());
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, blur, XCB_ATOM_CARDINAL, 32,
                            uint32_t(values.size()), values.constData());
    }
    xcb_flush(m_connection);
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
    // Qt leaves the ungrab in its buffer until its event loop runs again; keys typed before
    // that would still come here.
    if (m_connection != nullptr)
        xcb_flush(m_connection);
}

} // namespace vantor::platform
