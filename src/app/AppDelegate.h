#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

namespace vantor {

class AppSettings;
class ClipStore;
class ClipboardMonitor;
class ClipboardViewModel;
class SettingsStore;
namespace platform {
class Pasteboard;
class Workspace;
} // namespace platform

// Creates the long-lived objects of the background application once, in a fixed order,
// wires them together and keeps the history within its retention period.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    struct Platform {
        std::unique_ptr<platform::Pasteboard> pasteboard;
        std::unique_ptr<platform::Workspace> workspace;
    };

    static constexpr int maintenanceIntervalMs = 60 * 60 * 1000;

    AppDelegate(Platform platform, QString dataDirectory, QString configDirectory, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The start-up sequence. Returns false when the history cannot be opened; `error` then
    // says why, and nothing has been started.
    bool start(QString* error);

    // Removes unpinned clips older than the retention setting allows.
    void pruneHistory();

    // The application was started again while running.
    bool handleReopen();

    ClipStore* store() const { return m_store.get(); }
    ClipboardMonitor* monitor() const { return m_monitor.get(); }
    ClipboardViewModel* viewModel() const { return m_viewModel.get(); }

private:
    Platform m_platform;
    QString m_dataDirectory;
    std::unique_ptr<SettingsStore> m_settingsStore;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<ClipStore> m_store;
    std::unique_ptr<ClipboardMonitor> m_monitor;
    std::unique_ptr<ClipboardViewModel> m_viewModel;
    QTimer m_maintenanceTimer;
};

} // namespace vantor
