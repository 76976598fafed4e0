#pragma once

#include "platform/Workspace.h"

#include <QHash>

namespace vantor::platform {

// A workspace that tests set up by hand: which application is in front, which run,
// which are installed. Nothing changes unless a test changes it.
class FakeWorkspace final : public Workspace {
    Q_OBJECT
public:
    explicit FakeWorkspace(QObject* parent = nullptr);

    std::optional<RunningApplication> frontmostApplication() const override;
    QList<RunningApplication> runningApplications(const QString& appId) const override;
    std::optional<QString> installedApplicationName(const QString& appId) const override;
    QString iconName(const QString& appId) const override;
    qint64 ownPid() const override;
    WindowHandle activeWindow() const override;
    // Makes `window` the active one and records the request.
    void activateWindow(WindowHandle window) override;
    // A handle of its own for every window it is asked about, the same for the same window.
    WindowHandle handleOf(const QWindow& window) const override;
    std::optional<QPoint> pointerPosition() const override { return m_pointer; }
    std::optional<QRect> activeWindowGeometry() const override { return m_activeWindowGeometry; }
    int topPanelHeight(const QRect& screen) const override;

    // A docked panel `height` high across the top of `screen`; 0 removes it. Emits
    // workAreaChanged.
    void setTopPanelHeight(const QRect& screen, int height);

    // Changes the frontmost application without telling anyone (the state at start-up).
    void setFrontmostApplication(const std::optional<RunningApplication>& app);
    // Makes `app` frontmost and emits applicationActivated, as the desktop would, even
    // when it was frontmost already.
    void activate(const std::optional<RunningApplication>& app);
    // The same, but only reported by the next processPendingEvents() (an activation the
    // busy main thread has not read yet).
    void activateUnread(const std::optional<RunningApplication>& app);
    void processPendingEvents() override;

    // Running applications are independent of the frontmost one: add it too if it counts.
    void setRunningApplications(const QList<RunningApplication>& apps);
    void addRunningApplication(const RunningApplication& app);

    void setInstalledApplication(const QString& appId, const QString& name, const QString& iconName = {});
    void removeInstalledApplication(const QString& appId);

    void setOwnPid(qint64 pid);

    // Changes the active window without recording a request (the user switched windows).
    void setActiveWindow(WindowHandle window);
    // Every window activateWindow was asked for, oldest first.
    const QList<WindowHandle>& activationRequests() const { return m_activationRequests; }

    // Where the pointer is; none (the default) as where the window system does not tell.
    void setPointerPosition(std::optional<QPoint> position) { m_pointer = position; }
    // Where the active window lies; none by default.
    void setActiveWindowGeometry(std::optional<QRect> geometry) { m_activeWindowGeometry = geometry; }

private:
    struct Installed {
        QString name;
        QString iconName;
    };

    std::optional<RunningApplication> m_frontmost;
    QList<RunningApplication> m_running;
    QHash<QString, Installed> m_installed;
    qint64 m_ownPid;
    WindowHandle m_activeWindow;
    QList<WindowHandle> m_activationRequests;
    mutable QHash<const QWindow*, WindowHandle> m_handles;
    std::optional<QPoint> m_pointer;
    std::optional<QRect> m_activeWindowGeometry;
    QList<std::optional<RunningApplication>> m_unread;
    QHash<QString, int> m_topPanelHeights;
};

} // namespace vantor::platform
