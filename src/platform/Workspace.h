#pragma once

#include "platform/WindowHandle.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

class QWindow;

namespace vantor::platform {

// An application with a window on the desktop.
struct RunningApplication {
    // The application id: the desktop-file id ("org.gnome.Terminal", "firefox"), else
    // the WM_CLASS class. Empty when nothing identifies the application.
    QString appId;
    QString name; // display name; may be empty
    qint64 pid = 0; // 0 when unknown
    QString iconName; // icon theme name or absolute path; may be empty

    bool operator==(const RunningApplication&) const = default;
};

// The desktop's applications: which one is in front, which are running, which are installed.
// Every call is answered from state the implementation keeps up to date; none waits on
// another program.
class Workspace : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Workspace() override = default;

    // The application of the active window, if any.
    virtual std::optional<RunningApplication> frontmostApplication() const = 0;

    // Whether frontmostApplication() can know the front application at all. Where it cannot
    // (a compositor that tells clients nothing of other windows), copies go unattributed and
    // excluded applications cannot be recognised.
    virtual bool knowsFrontApplication() const { return true; }

    // Running applications with this id, in no particular order.
    virtual QList<RunningApplication> runningApplications(const QString& appId) const = 0;

    // Display name of an installed application (from its desktop file), if one is installed.
    virtual std::optional<QString> installedApplicationName(const QString& appId) const = 0;

    // Icon theme name or absolute icon path of an installed application; empty if unknown.
    virtual QString iconName(const QString& appId) const = 0;

    // The process id of this program, to recognise its own windows.
    virtual qint64 ownPid() const = 0;

    // The window the window manager shows as active; a null handle when none.
    virtual WindowHandle activeWindow() const = 0;

    // Asks the window manager to make `window` active, as a task bar would on a click.
    virtual void activateWindow(WindowHandle window) = 0;

    // How the window system names `window`, a window of this program; made natively first
    // if it was not yet.
    virtual WindowHandle handleOf(const QWindow& window) const = 0;

    // Where the mouse pointer is, in global coordinates. None where the window system does
    // not tell a client (Wayland): panels are then placed by the active window instead.
    virtual std::optional<QPoint> pointerPosition() const = 0;

    // Where the active window lies on the desktop, in global coordinates; none when there is
    // none or it cannot be known.
    virtual std::optional<QRect> activeWindowGeometry() const = 0;

    // Reports now every activation that happened before this call and is still waiting to
    // be read (applicationActivated), so that what happened next is judged after it.
    virtual void processPendingEvents() {}

    // How far the panels docked at the top edge (their struts) reach into `screen`, a
    // screen's geometry in global coordinates; 0 when none does. One round trip on X11.
    virtual int topPanelHeight(const QRect& screen) const = 0;

Q_SIGNALS:
    // Another application (or none) became frontmost.
    void applicationActivated(const std::optional<vantor::platform::RunningApplication>& app);
    // The space that docked panels reserve changed (topPanelHeight may answer otherwise).
    void workAreaChanged();
    // A drag-and-drop began somewhere on the desktop (on X11: a client took the XDND
    // selection). Its end shows as the release of the pointer button.
    void dragStarted();
};

} // namespace vantor::platform
