#include "X11Workspace.h"
#include "common/Log.h"
#include "platform/x11/XcbReply.h"

#include <QtEndian>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWindow>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QTimer>

#include <xcb/xfixes.h>

#include <algorithm>
#include <array>
#include <limits>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vantor::platform {

namespace {


template <typename T>
using XcbPtr = XcbReply<T>;

// Window managers clear _NET_ACTIVE_WINDOW between the old window losing focus and the
// new one taking it. Only a lasting "no active window" is reported, so that a switch from
// A to B never shows up as A, nobody, B.
constexpr int noActiveWindowDelayMs = 200;

// In 32-bit units: enough for any WM_CLASS or application id, and for the client list
// of a desktop with thousands of windows.
constexpr uint32_t maxPropertyLength = 16384;

// Windows of another machine (ssh -X) carry that machine's process ids.
bool isLocalMachine(const QByteArray& machine, const QByteArray& hostName)
{
    if (machine.isEmpty())
        return true;
    const auto firstLabel = [](const QByteArray& name) {
        return name.left(name.indexOf('.')).toLower();
    };
    return firstLabel(machine) == firstLabel(hostName);
}

bool sameApplication(const std::optional<RunningApplication>& a,
                     const std::optional<RunningApplication>& b)
{
    if (!a || !b)
        return !a && !b;
    if (a->pid > 0 && b->pid > 0)
        return a->pid == b->pid;
    return a->appId == b->appId;
}

// One application per process; windows without a process id merge by application id.
bool containsApplication(const QList<RunningApplication>& apps, const RunningApplication& app)
{
    for (const RunningApplication& known : apps) {
        if (known.pid == app.pid && known.appId == app.appId)
            return true;
    }
    return false;
}

} // namespace

X11Workspace::X11Workspace(QObject* parent, const char* displayName)
    : Workspace(parent), m_hostName(QSysInfo::machineHostName().toUtf8())
{
    m_drainTimer = new QTimer(this);
    m_drainTimer->setSingleShot(true);
    m_drainTimer->setInterval(0);
    connect(m_drainTimer, &QTimer::timeout, this, &X11Workspace::readEvents);
    m_noActiveWindowTimer = new QTimer(this);
    m_noActiveWindowTimer->setSingleShot(true);
    m_noActiveWindowTimer->setInterval(noActiveWindowDelayMs);
    connect(m_noActiveWindowTimer, &QTimer::timeout, this, [this] {
        setFrontmost(applicationOfActiveWindow());
        scheduleEventDrain();
    });
    if (!connectToDisplay(displayName))
        return;
    internAtoms();
    watchDragSelection();
    // Selected before the first read, so that no activation falls between the two.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11Workspace::readEvents);
    m_frontmost = applicationOfActiveWindow();
    scheduleEventDrain();
}

X11Workspace::~X11Workspace()
{
    delete m_notifier;
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11Workspace::connectToDisplay(const char* displayName)
{
    int screenNumber = 0;
    m_connection = xcb_connect(displayName, &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        qCWarning(lcX11) << "workspace: cannot connect to the X display; no frontmost application";
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    m_root = screens.data->root;
    return true;
}

void X11Workspace::internAtoms()
{
    const auto request = [this](const char* name) {
        return xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    };
    const auto atom = [this](xcb_intern_atom_cookie_t cookie) {
        XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookie, nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    const auto active = request("_NET_ACTIVE_WINDOW");
    const auto clients = request("_NET_CLIENT_LIST");
    const auto pid = request("_NET_WM_PID");
    const auto gtkId = request("_GTK_APPLICATION_ID");
    const auto workArea = request("_NET_WORKAREA");
    const auto strutPartial = request("_NET_WM_STRUT_PARTIAL");
    const auto strut = request("_NET_WM_STRUT");
    const auto dnd = request("XdndSelection");
    m_atoms.activeWindow = atom(active);
    m_atoms.clientList = atom(clients);
    m_atoms.wmPid = atom(pid);
    m_atoms.gtkApplicationId = atom(gtkId);
    m_atoms.workArea = atom(workArea);
    m_atoms.strutPartial = atom(strutPartial);
    m_atoms.strut = atom(strut);
    m_atoms.dndSelection = atom(dnd);
}

// A drag source takes the XDND selection when a drag begins; XFixes reports it, so nothing
// has to look at the pointer while no drag is going on.
void X11Workspace::watchDragSelection()
{
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(m_connection, &xcb_xfixes_id);
    if (xfixes == nullptr || xfixes->present == 0)
        return;
    XcbPtr<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        m_connection, xcb_xfixes_query_version(m_connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    if (!version)
        return;
    m_xfixesEvent = xfixes->first_event;
    xcb_xfixes_select_selection_input(m_connection, m_root, m_atoms.dndSelection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
}

bool X11Workspace::isConnected() const
{
    return m_connection != nullptr;
}

std::optional<RunningApplication> X11Workspace::frontmostApplication() const
{
    return m_frontmost;
}

QList<RunningApplication> X11Workspace::runningApplications(const QString& appId) const
{
    QList<RunningApplication> result;
    if (!m_connection || appId.isEmpty())
        return result;
    const QList<std::optional<WindowClues>> windows = cluesOf(windowList(m_atoms.clientList));
    for (const std::optional<WindowClues>& clues : windows) {
        if (!clues)
            continue;
        const RunningApplication app = m_entries.applicationFor(*clues);
        if (app.appId == appId && !containsApplication(result, app))
            result << app;
    }
    scheduleEventDrain();
    return result;
}

std::optional<QString> X11Workspace::installedApplicationName(const QString& appId) const
{
    return m_entries.displayName(appId);
}

QString X11Workspace::iconName(const QString& appId) const
{
    return m_entries.iconName(appId);
}

qint64 X11Workspace::ownPid() const
{
    return QCoreApplication::applicationPid();
}

WindowHandle X11Workspace::activeWindow() const
{
    if (!m_connection)
        return {};
    const QList<xcb_window_t> active = windowList(m_atoms.activeWindow);
    return active.isEmpty() ? WindowHandle() : WindowHandle(active.first());
}

WindowHandle X11Workspace::handleOf(const QWindow& window) const
{
    return WindowHandle(window.winId());
}

std::optional<QPoint> X11Workspace::pointerPosition() const
{
    // Only a Qt GUI program has Qt's pointer.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return std::nullopt;
    return QCursor::pos();
}

std::optional<QRect> X11Workspace::activeWindowGeometry() const
{
    const WindowHandle active = activeWindow();
    if (active.isNull())
        return std::nullopt;
    const auto window = xcb_window_t(active.value());
    const xcb_get_geometry_cookie_t size = xcb_get_geometry(m_connection, window);
    const xcb_translate_coordinates_cookie_t origin = xcb_translate_coordinates(m_connection, window, m_root, 0, 0);
    XcbPtr<xcb_get_geometry_reply_t> sizeReply(xcb_get_geometry_reply(m_connection, size, nullptr));
    XcbPtr<xcb_translate_coordinates_reply_t> originReply(
        xcb_translate_coordinates_reply(m_connection, origin, nullptr));
    scheduleEventDrain();
    if (!sizeReply || !originReply)
        return std::nullopt; // closed meanwhile
    return QRect(originReply->dst_x, originReply->dst_y, sizeReply->width, sizeReply->height);
}

void X11Workspace::activateWindow(WindowHandle handle)
{
    if (!m_connection || handle.isNull())
        return;
    const auto window = xcb_window_t(handle.value());
    // Source indication 2 (a pager): window managers honour it without their
    // focus-stealing prevention.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    message.type = m_atoms.activeWindow;
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
}

// The window manager keeps one work area for the whole desktop; with several screens it says
// nothing about the top of each. The struts of the docked windows do: a top strut reaches
// from the top of the desktop, over the columns it names.
int X11Workspace::topPanelHeight(const QRect& screen) const
{
    if (!m_connection)
        return 0;
    const QList<xcb_window_t> windows = windowList(m_atoms.clientList);
    QList<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> pending;
    pending.reserve(windows.size());
    for (const xcb_window_t window : windows)
        pending.append({requestProperty(window, m_atoms.strutPartial), requestProperty(window, m_atoms.strut)});
    int height = 0;
    for (const auto& [partialCookie, strutCookie] : std::as_const(pending)) {
        const QByteArray partial = readProperty(partialCookie);
        const QByteArray plain = readProperty(strutCookie);
        const QByteArray& data = partial.size() >= 12 * 4 ? partial : plain;
        if (data.size() < 4 * 4)
            continue;
        std::array<uint32_t, 12> values{};
        const size_t count = std::min<size_t>(size_t(data.size()) / 4, values.size());
        for (size_t i = 0; i < count; ++i)
            values[i] = qFromUnaligned<uint32_t>(data.constData() + 4 * i);
        const qint64 top = values[2];
        // Without the partial form a strut spans the whole width.
        const qint64 startX = data.size() >= 12 * 4 ? values[8] : 0;
        const qint64 endX = data.size() >= 12 * 4 ? values[9] : std::numeric_limits<int>::max();
        if (top <= screen.top() || endX < screen.left() || startX > screen.right())
            continue;
        height = std::max<qint64>(height, std::min<qint64>(top - screen.top(), screen.height()));
    }
    scheduleEventDrain();
    return height;
}

void X11Workspace::processPendingEvents()
{
    if (!m_connection)
        return;
    // The reply comes after every event the server queued for us before it.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    readEvents();
}

void X11Workspace::readEvents()
{
    if (!m_connection)
        return;
    while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)})
        handleEvent(event.get());
    if (xcb_connection_has_error(m_connection) && !m_reportedBrokenConnection) {
        m_reportedBrokenConnection = true;
        qCWarning(lcX11) << "workspace: the X connection broke; frontmost application frozen";
        m_notifier->setEnabled(false);
    }
}

void X11Workspace::handleEvent(const xcb_generic_event_t* event)
{
    const uint8_t type = event->response_type & 0x7f;
    if (type == 0) {
        const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event);
        qCDebug(lcX11) << "workspace: X error" << error->error_code << "for request"
                             << error->major_code;
        return;
    }
    if (m_xfixesEvent != 0 && type == m_xfixesEvent + XCB_XFIXES_SELECTION_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
        if (notify->owner != XCB_WINDOW_NONE)
            Q_EMIT dragStarted();
        return;
    }
    if (type != XCB_PROPERTY_NOTIFY)
        return;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->window != m_root)
        return;
    if (notify->atom == m_atoms.activeWindow)
        updateFrontmost();
    else if (notify->atom == m_atoms.workArea)
        Q_EMIT workAreaChanged();
}

void X11Workspace::updateFrontmost()
{
    std::optional<RunningApplication> app = applicationOfActiveWindow();
    if (!app) {
        if (m_frontmost && !m_noActiveWindowTimer->isActive())
            m_noActiveWindowTimer->start();
        return;
    }
    m_noActiveWindowTimer->stop();
    setFrontmost(std::move(app));
}

void X11Workspace::setFrontmost(std::optional<RunningApplication> app)
{
    if (sameApplication(app, m_frontmost))
        return;
    m_frontmost = std::move(app);
    qCDebug(lcX11) << "workspace: frontmost application"
                         << (m_frontmost ? m_frontmost->appId : QStringLiteral("(none)"))
                         << (m_frontmost ? m_frontmost->pid : 0);
    Q_EMIT applicationActivated(m_frontmost);
}

std::optional<RunningApplication> X11Workspace::applicationOfActiveWindow() const
{
    const QList<xcb_window_t> active = windowList(m_atoms.activeWindow);
    if (active.isEmpty() || active.first() == XCB_WINDOW_NONE)
        return std::nullopt;
    const QList<std::optional<WindowClues>> clues = cluesOf({active.first()});
    if (!clues.first())
        return std::nullopt; // closed before we could look at it
    return m_entries.applicationFor(*clues.first());
}

QList<xcb_window_t> X11Workspace::windowList(xcb_atom_t property) const
{
    const QByteArray data = readProperty(requestProperty(m_root, property));
    QList<xcb_window_t> windows(data.size() / qsizetype(sizeof(xcb_window_t)));
    if (!windows.isEmpty())
        std::memcpy(windows.data(), data.constData(), size_t(windows.size()) * sizeof(xcb_window_t));
    return windows;
}

// All requests go out before the first reply is awaited: one round trip for any number
// of windows. A window that is gone gives no clues.
QList<std::optional<WindowClues>> X11Workspace::cluesOf(const QList<xcb_window_t>& windows) const
{
    struct Pending {
        xcb_get_property_cookie_t gtkId, wmClass, pid, machine;
    };
    QList<Pending> pending;
    pending.reserve(windows.size());
    for (const xcb_window_t window : windows) {
        pending.append({requestProperty(window, m_atoms.gtkApplicationId),
                        requestProperty(window, XCB_ATOM_WM_CLASS),
                        requestProperty(window, m_atoms.wmPid),
                        requestProperty(window, XCB_ATOM_WM_CLIENT_MACHINE)});
    }
    QList<std::optional<WindowClues>> result;
    result.reserve(windows.size());
    for (const Pending& p : std::as_const(pending)) {
        bool exists = true;
        const QByteArray gtkId = readProperty(p.gtkId);
        const QByteArray wmClass = readProperty(p.wmClass, &exists);
        const QByteArray pid = readProperty(p.pid);
        const QByteArray machine = readProperty(p.machine);
        if (!exists) {
            result.append(std::nullopt);
            continue;
        }
        WindowClues clues;
        clues.gtkApplicationId = QString::fromUtf8(gtkId);
        const QList<QByteArray> classParts = wmClass.split('\0');
        clues.wmInstance = QString::fromUtf8(classParts.value(0));
        clues.wmClass = QString::fromUtf8(classParts.value(1));
        if (pid.size() >= 4 && isLocalMachine(machine, m_hostName)) {
            uint32_t value = 0;
            std::memcpy(&value, pid.constData(), sizeof value);
            clues.pid = value;
        }
        result.append(clues);
    }
    return result;
}

xcb_get_property_cookie_t X11Workspace::requestProperty(xcb_window_t window, xcb_atom_t property) const
{
    return xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                            maxPropertyLength);
}

QByteArray X11Workspace::readProperty(xcb_get_property_cookie_t cookie, bool* exists) const
{
    xcb_generic_error_t* rawError = nullptr;
    XcbPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection, cookie, &rawError));
    XcbPtr<xcb_generic_error_t> error(rawError);
    if (exists)
        *exists = reply != nullptr;
    if (!reply)
        return {};
    const int length = xcb_get_property_value_length(reply.get());
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
}

// Replies awaited outside readEvents() may have pulled events off the socket into xcb's
// queue, where the socket notifier cannot see them.
void X11Workspace::scheduleEventDrain() const
{
    m_drainTimer->start();
}

} // namespace vantor::platform
