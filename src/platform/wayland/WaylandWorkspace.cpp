/*
 * Puts WaylandToplevels behind the Workspace interface. The front application follows
 * WaylandToplevels' front window, resolved to a desktop-file application through DesktopEntries
 * and cached in m_frontmost; applicationActivated is emitted only when that application changes.
 * Window handles are toplevel ids. Window geometry comes from sway when given, and the pointer
 * position and top panel height are never known.
 */
#include "WaylandWorkspace.h"

#include "SwayIpc.h"
#include "WaylandInputConnection.h"
#include "WaylandToplevels.h"
#include "common/Log.h"

#include <QCoreApplication>
#include <QWindow>

namespace vantor::platform {

namespace {

// Two absent applications count as the same. Otherwise only appId is compared, so switching
// between two windows of one program emits nothing.
bool sameApplication(const std::optional<RunningApplication>& a, const std::optional<RunningApplication>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->appId == b->appId;
}

} // namespace

WaylandWorkspace::WaylandWorkspace(std::shared_ptr<WaylandInputConnection> connection, std::unique_ptr<SwayIpc> sway,
                                   QObject* parent)
    : Workspace(parent), m_connection(std::move(connection)), m_sway(std::move(sway))
{
    connect(&m_connection->toplevels(), &WaylandToplevels::frontChanged, this, &WaylandWorkspace::updateFrontmost);
    // Sets the starting value without emitting applicationActivated.
    if (const std::optional<WaylandToplevels::Toplevel> front = m_connection->toplevels().front())
        m_frontmost = applicationFor(front->appId);
}

WaylandWorkspace::~WaylandWorkspace() = default;

bool WaylandWorkspace::knowsFrontApplication() const
{
    return m_connection->toplevels().isAvailable();
}

void WaylandWorkspace::processPendingEvents()
{
    m_connection->roundTrip();
}

std::optional<RunningApplication> WaylandWorkspace::frontmostApplication() const
{
    return m_frontmost;
}

QList<RunningApplication> WaylandWorkspace::runningApplications(const QString& appId) const
{
    // Without process ids every window of one application is the same running application.
    if (appId.isEmpty())
        return {};
    const QList<WaylandToplevels::Toplevel> toplevels = m_connection->toplevels().toplevels();
    // At most one is returned: the first matching window of another program, in the order the
    // compositor announced them.
    for (const WaylandToplevels::Toplevel& toplevel : toplevels) {
        if (WaylandToplevels::isOwn(toplevel))
            continue;
        // The resolved appId is compared, not the window's raw app_id, so a WM_CLASS-style app_id
        // still matches its desktop-file id.
        if (RunningApplication app = applicationFor(toplevel.appId); app.appId == appId)
            return {app};
    }
    return {};
}

std::optional<QString> WaylandWorkspace::installedApplicationName(const QString& appId) const
{
    return m_entries.displayName(appId);
}

QString WaylandWorkspace::iconName(const QString& appId) const
{
    return m_entries.iconName(appId);
}

qint64 WaylandWorkspace::ownPid() const
{
    return QCoreApplication::applicationPid();
}

WindowHandle WaylandWorkspace::activeWindow() const
{
    const std::optional<WaylandToplevels::Toplevel> active = m_connection->toplevels().activated();
    return active ? WindowHandle(active->id) : WindowHandle();
}

void WaylandWorkspace::activateWindow(WindowHandle window)
{
    m_connection->toplevels().activate(window.value());
    // Flushed so the activate request reaches the compositor now rather than with the next
    // request.
    m_connection->flush();
}

WindowHandle WaylandWorkspace::handleOf(const QWindow& window) const
{
    const QList<WaylandToplevels::Toplevel> toplevels = m_connection->toplevels().toplevels();
    for (const WaylandToplevels::Toplevel& toplevel : toplevels) {
        // Every window of this program has the same app_id, so the title tells them apart; with a
        // repeated title the first announced one is taken.
        if (WaylandToplevels::isOwn(toplevel) && toplevel.title == window.title())
            return WindowHandle(toplevel.id);
    }
    return {};
}

std::optional<QPoint> WaylandWorkspace::pointerPosition() const
{
    return std::nullopt;
}

std::optional<QRect> WaylandWorkspace::activeWindowGeometry() const
{
    // Sway's layout coordinates are those of Qt's screens (both from xdg-output).
    return m_sway ? m_sway->focusedWindowRect() : std::nullopt;
}

// Docked panels are the compositor's business (layer-shell): clients see only the space left.
int WaylandWorkspace::topPanelHeight(const QRect&) const
{
    return 0;
}

void WaylandWorkspace::updateFrontmost()
{
    const std::optional<WaylandToplevels::Toplevel> front = m_connection->toplevels().front();
    // No front window gives no application, which differs from any known one and is emitted.
    std::optional<RunningApplication> app = front ? std::optional(applicationFor(front->appId)) : std::nullopt;
    if (sameApplication(app, m_frontmost))
        return;
    m_frontmost = std::move(app);
    qCDebug(lcWayland) << "workspace: front application" << (m_frontmost ? m_frontmost->appId : QStringLiteral("(none)"));
    Q_EMIT applicationActivated(m_frontmost);
}

// An app_id is the desktop-file id by convention; older programs use what X11 had as WM_CLASS.
RunningApplication WaylandWorkspace::applicationFor(const QString& appId) const
{
    WindowClues clues;
    // One app_id serves as all three clues, so DesktopEntries can match it by either convention.
    clues.gtkApplicationId = appId;
    clues.wmInstance = appId;
    clues.wmClass = appId;
    return m_entries.applicationFor(clues);
}

} // namespace vantor::platform
