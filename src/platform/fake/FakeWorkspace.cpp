/*
 * Holds workspace state that tests set directly and serves it back through the Workspace queries.
 * Activation has two paths: activate sets the frontmost application and emits applicationActivated
 * at once, while activateUnread queues it for processPendingEvents to replay in order. Handles for
 * the program's own windows are made on first request by handleOf and remembered per window
 * pointer. Top panel heights are kept per screen rectangle, keyed by its position and size.
 */
#include "FakeWorkspace.h"

#include <utility>

#include <QCoreApplication>

namespace vantor::platform {

FakeWorkspace::FakeWorkspace(QObject* parent)
    : Workspace(parent), m_ownPid(QCoreApplication::applicationPid())
{
}

std::optional<RunningApplication> FakeWorkspace::frontmostApplication() const
{
    return m_frontmost;
}

QList<RunningApplication> FakeWorkspace::runningApplications(const QString& appId) const
{
    QList<RunningApplication> matching;
    for (const RunningApplication& app : m_running) {
        // Exact appId match; order of m_running is kept, and no match gives an empty list.
        if (app.appId == appId)
            matching << app;
    }
    return matching;
}

std::optional<QString> FakeWorkspace::installedApplicationName(const QString& appId) const
{
    const auto it = m_installed.constFind(appId);
    if (it == m_installed.constEnd())
        return std::nullopt;
    return it->name;
}

QString FakeWorkspace::iconName(const QString& appId) const
{
    // value() gives a default entry for an unknown id, so it yields an empty icon name, the same
    // as an application installed without one.
    return m_installed.value(appId).iconName;
}

qint64 FakeWorkspace::ownPid() const
{
    return m_ownPid;
}

WindowHandle FakeWorkspace::activeWindow() const
{
    return m_activeWindow;
}

void FakeWorkspace::activateWindow(WindowHandle window)
{
    m_activeWindow = window;
    // Unlike setActiveWindow, the request is recorded for activationRequests.
    m_activationRequests << window;
}

WindowHandle FakeWorkspace::handleOf(const QWindow& window) const
{
    // Far from the numbers tests choose for the windows of other programs.
    constexpr quint64 firstOwnHandle = 0x7f000001;
    const auto found = m_handles.constFind(&window);
    if (found != m_handles.cend())
        return *found;
    // Handles are numbered in order of first request: the first window gets firstOwnHandle, the
    // second one more; m_handles is mutable so this const query can add to it.
    const WindowHandle handle(firstOwnHandle + quint64(m_handles.size()));
    m_handles.insert(&window, handle);
    return handle;
}

void FakeWorkspace::setActiveWindow(WindowHandle window)
{
    m_activeWindow = window;
}

void FakeWorkspace::setFrontmostApplication(const std::optional<RunningApplication>& app)
{
    m_frontmost = app;
}

void FakeWorkspace::activateUnread(const std::optional<RunningApplication>& app)
{
    m_unread.append(app);
}

void FakeWorkspace::processPendingEvents()
{
    // The queue is emptied before replay, so an activateUnread called from a slot during replay
    // waits for the next call.
    const QList<std::optional<RunningApplication>> unread = std::exchange(m_unread, {});
    for (const std::optional<RunningApplication>& app : unread)
        activate(app);
}

void FakeWorkspace::activate(const std::optional<RunningApplication>& app)
{
    m_frontmost = app;
    Q_EMIT applicationActivated(app);
}

void FakeWorkspace::setRunningApplications(const QList<RunningApplication>& apps)
{
    m_running = apps;
}

void FakeWorkspace::addRunningApplication(const RunningApplication& app)
{
    m_running << app;
}

void FakeWorkspace::setInstalledApplication(const QString& appId, const QString& name, const QString& iconName)
{
    m_installed.insert(appId, {name, iconName});
}

void FakeWorkspace::removeInstalledApplication(const QString& appId)
{
    m_installed.remove(appId);
}

void FakeWorkspace::setOwnPid(qint64 pid)
{
    m_ownPid = pid;
}

namespace {
QString screenKey(const QRect& screen)
{
    // Two screens with identical geometry share one entry.
    return QStringLiteral("%1,%2,%3x%4").arg(screen.x()).arg(screen.y()).arg(screen.width()).arg(screen.height());
}
} // namespace

int FakeWorkspace::topPanelHeight(const QRect& screen) const
{
    return m_topPanelHeights.value(screenKey(screen), 0);
}

void FakeWorkspace::setTopPanelHeight(const QRect& screen, int height)
{
    // Zero or a negative height removes the entry; workAreaChanged is emitted either way, even
    // when nothing changed.
    if (height > 0)
        m_topPanelHeights.insert(screenKey(screen), height);
    else
        m_topPanelHeights.remove(screenKey(screen));
    Q_EMIT workAreaChanged();
}

} // namespace vantor::platform
