#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QQmlEngine;
class QQuickView;

namespace vantor {

class SettingsModel;
class UpdateChecker;
namespace platform {
class Workspace;
} // namespace platform

// Owns the one settings window: created on first use, then hidden and shown again, so the
// category last shown stays selected. A recording of a custom trigger never outlives the
// window. Main thread only.
class SettingsWindowController : public QObject {
    Q_OBJECT
public:
    // The window opens on the screen the workspace says the user works on.
    SettingsWindowController(QQmlEngine& engine, SettingsModel& model, UpdateChecker& updates,
                             const platform::Workspace& workspace, QObject* parent = nullptr);
    ~SettingsWindowController() override;

    // Shows the window in front, centred when it was not on screen.
    Q_INVOKABLE void show();
    Q_INVOKABLE void close();
    bool isVisible() const;
    // A new version is being shown in the open window: the trigger brings it to the front.
    bool isShowingUpdate() const;
    // Opens the release page of the new version in the browser.
    Q_INVOKABLE void openReleasePage();
    // Ctrl+Q in the window.
    Q_INVOKABLE void quitApplication();

    // The window, once show() has made it.
    QQuickView* window() const { return m_window.get(); }

Q_SIGNALS:
    void visibleChanged(bool visible);

private:
    void ensureWindow();

    QQmlEngine& m_engine;
    SettingsModel& m_model;
    UpdateChecker& m_updates;
    const platform::Workspace& m_workspace;
    std::unique_ptr<QQuickView> m_window;
};

} // namespace vantor
