#pragma once

#include "platform/DesktopEntries.h"
#include "platform/Workspace.h"

#include <QByteArray>

#include <xcb/xcb.h>

class QSocketNotifier;
class QTimer;

namespace vantor::platform {

// The workspace of an X11 desktop: the frontmost application follows the window manager's
// _NET_ACTIVE_WINDOW, read on an X connection of its own that the main thread's event
// loop watches. Applications are identified through the desktop files.
class X11Workspace final : public Workspace {
    Q_OBJECT
public:
    // Connects to `displayName` (nullptr: $DISPLAY). Without a display nothing is ever
    // frontmost or running; installed applications are still known.
    explicit X11Workspace(QObject* parent = nullptr, const char* displayName = nullptr);
    ~X11Workspace() override;

    bool isConnected() const;

    // Handles every change the X server has announced up to now, without waiting for the
    // event loop: after it, frontmostApplication() reflects whatever was active when it
    // was called (a pending "no active window" aside). One round trip.
    void processPendingEvents() override;

    std::optional<RunningApplication> frontmostApplication() const override;
    QList<RunningApplication> runningApplications(const QString& appId) const override;
    std::optional<QString> installedApplicationName(const QString& appId) const override;
    QString iconName(const QString& appId) const override;
    qint64 ownPid() const override;
    WindowHandle activeWindow() const override;
    void activateWindow(WindowHandle window) override;
    WindowHandle handleOf(const QWindow& window) const override;
    // Qt's own idea of it: the pointer as the last event of Qt's connection left it.
    std::optional<QPoint> pointerPosition() const override;
    std::optional<QRect> activeWindowGeometry() const override;
    int topPanelHeight(const QRect& screen) const override;

private:
    struct Atoms {
        xcb_atom_t activeWindow = XCB_ATOM_NONE;
        xcb_atom_t clientList = XCB_ATOM_NONE;
        xcb_atom_t wmPid = XCB_ATOM_NONE;
        xcb_atom_t gtkApplicationId = XCB_ATOM_NONE;
        xcb_atom_t workArea = XCB_ATOM_NONE;
        xcb_atom_t strutPartial = XCB_ATOM_NONE;
        xcb_atom_t strut = XCB_ATOM_NONE;
        xcb_atom_t dndSelection = XCB_ATOM_NONE;
    };

    bool connectToDisplay(const char* displayName);
    void internAtoms();
    void watchDragSelection();
    void readEvents();
    void handleEvent(const xcb_generic_event_t* event);
    void updateFrontmost();
    void setFrontmost(std::optional<RunningApplication> app);
    std::optional<RunningApplication> applicationOfActiveWindow() const;
    QList<xcb_window_t> windowList(xcb_atom_t property) const;
    QList<std::optional<WindowClues>> cluesOf(const QList<xcb_window_t>& windows) const;
    QByteArray readProperty(xcb_get_property_cookie_t cookie, bool* exists = nullptr) const;
    xcb_get_property_cookie_t requestProperty(xcb_window_t window, xcb_atom_t property) const;
    void scheduleEventDrain() const;

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    Atoms m_atoms;
    QByteArray m_hostName;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_drainTimer = nullptr;
    QTimer* m_noActiveWindowTimer = nullptr;
    bool m_reportedBrokenConnection = false;
    // XFixes' first event number, 0 without the extension.
    uint8_t m_xfixesEvent = 0;
    DesktopEntries m_entries;
    std::optional<RunningApplication> m_frontmost;
};

} // namespace vantor::platform
