#pragma once

#include "platform/DesktopEntries.h"
#include "platform/Workspace.h"
#include "platform/wayland/SwayIpc.h"

#include <memory>

namespace vantor::platform {

class WaylandInputConnection;

// The workspace of a Wayland session: the front application is the program of the window the
// compositor reports activated through foreign-toplevel, named by its app_id and identified
// through the desktop files. Vantor's own windows taking the focus (the panel reads its own
// keys) leave the front application where it was. Wayland tells no process ids, no pointer
// position and no window geometry; sway tells where its focused window lies through its IPC
// socket. Where the compositor offers no foreign-toplevel nothing is ever in front: copies go
// unattributed and excluded applications cannot be recognised.
class WaylandWorkspace final : public Workspace {
    Q_OBJECT
public:
    // Without `sway` the active window's geometry is never known.
    explicit WaylandWorkspace(std::shared_ptr<WaylandInputConnection> connection,
                              std::unique_ptr<SwayIpc> sway = nullptr, QObject* parent = nullptr);
    ~WaylandWorkspace() override;

    bool knowsFrontApplication() const override;
    void processPendingEvents() override;

    std::optional<RunningApplication> frontmostApplication() const override;
    QList<RunningApplication> runningApplications(const QString& appId) const override;
    std::optional<QString> installedApplicationName(const QString& appId) const override;
    QString iconName(const QString& appId) const override;
    qint64 ownPid() const override;
    WindowHandle activeWindow() const override;
    void activateWindow(WindowHandle window) override;
    // The window of ours with the same title; a null handle before the compositor has told
    // of it.
    WindowHandle handleOf(const QWindow& window) const override;
    std::optional<QPoint> pointerPosition() const override;
    // Asks sway, at once: it answers from its own loop. None elsewhere.
    std::optional<QRect> activeWindowGeometry() const override;
    int topPanelHeight(const QRect& screen) const override;

private:
    void updateFrontmost();
    RunningApplication applicationFor(const QString& appId) const;

    std::shared_ptr<WaylandInputConnection> m_connection;
    std::unique_ptr<SwayIpc> m_sway;
    DesktopEntries m_entries;
    std::optional<RunningApplication> m_frontmost;
};

} // namespace vantor::platform
