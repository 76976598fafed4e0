#pragma once

#include "app/InstanceRequests.h"
#include "app/PasteService.h"
#include "app/PrimarySelectionCapture.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class QQmlEngine;

namespace vantor {

class AppSettings;
class AutostartEntry;
class SettingsModel;
class SettingsWindowController;
class UpdateChecker;
class ClipHistory;
class ClipPresentation;
class ClipStore;
class SearchIndexBuilder;
class EarlierMatches;
class ClipboardMonitor;
class ClipboardWriter;
class RecordingPause;
class SettingsStore;
class FloatPanelController;
class TopPanelController;
class HotkeyMonitor;
class MonitorKeyboardAccess;
class OnboardingViewModel;
class Panel;
class PanelContentModel;
class PanelRouter;
class PanelTabs;
class ToastController;
class ShelfStore;
class ShelfViewModel;
namespace platform {
class DesktopEntries;
class InputObserver;
class KeyInjector;
class KeyboardLayout;
class Pasteboard;
class ReduceMotionSetting;
class SoundPlayer;
class TriggerSource;
class WindowEffects;
class Workspace;
} // namespace platform

// Creates the long-lived objects of the background application once, in a fixed order,
// wires them together and keeps the history within its retention period. What the keys and
// the pointer do to the panels is the router's business.
class AppDelegate : public QObject, public InstanceRequests {
    Q_OBJECT
public:
    struct Platform {
        std::unique_ptr<platform::Pasteboard> pasteboard;
        std::unique_ptr<platform::Workspace> workspace;
        // The rest may be left empty where a test needs no keyboard, sound or windows, and
        // each keyboard capability where the desktop lacks it.
        std::shared_ptr<platform::TriggerSource> triggerSource;
        std::shared_ptr<platform::InputObserver> inputObserver;
        std::unique_ptr<platform::KeyInjector> keyInjector;
        std::unique_ptr<platform::SoundPlayer> sounds;
        std::unique_ptr<platform::WindowEffects> windowEffects;
        std::unique_ptr<platform::KeyboardLayout> keyboardLayout;
        // Makes a reader of the primary selection when its recording is turned on; empty
        // where the desktop has none to watch.
        PrimarySelectionCapture::SelectionFactory primarySelection;
    };

    // From the end of a walkthrough to the opening of the panel that ends it.
    static constexpr int panelAfterOnboardingMs = 550;

    static constexpr int maintenanceIntervalMs = 60 * 60 * 1000;
    // From the end of the start-up to the work it leaves for later (finishStartUp).
    static constexpr int deferredStartUpMs = 250;

    AppDelegate(Platform platform, QString dataDirectory, QString configDirectory, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The start-up sequence. Returns false when the history cannot be opened; `error` then
    // says why, and nothing has been started.
    bool start(QString* error);

    // Removes unpinned clips older than the retention setting allows.
    void pruneHistory();

    // The application was started again while running: shows the settings window, after a
    // toast when the keyboard trigger is not working.
    bool handleReopen() override;

    // Registers the login item once per user, at the end of the first walkthrough.
    void applyDefaultLoginItemIfNeeded();

    // Pastes the clip with `id`, however old, into the application in front, as if it had
    // been picked in a panel. std::nullopt when the history has no such clip.
    std::optional<PasteService::Outcome> pasteClip(qint64 id) override;
    // What the trigger does, for `vantor toggle`.
    void togglePanel() override;
    void openSettings() override;
    bool pauseRecording(std::optional<std::chrono::milliseconds> duration) override;
    bool resumeRecording() override;

    ClipStore* store() const { return m_store.get(); }
    ClipboardMonitor* monitor() const { return m_monitor.get(); }
    RecordingPause* recordingPause() const { return m_recordingPause.get(); }
    // Absent where the desktop has no primary selection to watch.
    PrimarySelectionCapture* primaryCapture() const { return m_primaryCapture.get(); }
    ClipHistory* history() const { return m_history.get(); }
    PanelRouter* router() const { return m_router.get(); }
    HotkeyMonitor* hotkeyMonitor() const { return m_hotkeyMonitor.get(); }
    ToastController* toastController() const { return m_toastController.get(); }
    PasteService* pasteService() const { return m_pasteService.get(); }
    FloatPanelController* floatController() const { return m_floatController.get(); }
    SettingsModel* settingsModel() const { return m_settingsModel.get(); }
    SettingsWindowController* settingsWindow() const { return m_settingsWindow.get(); }
    // The shelf; absent until start() has made it.
    ShelfViewModel* shelf() const override { return m_shelf.get(); }
    OnboardingViewModel* onboarding() const { return m_onboarding.get(); }

public Q_SLOTS:
    // The settings window's "replay onboarding": closes the panels and runs the walkthrough
    // again from its first step.
    void replayOnboarding();
    TopPanelController* topController() const { return m_topController.get(); }

private:
    // What the first moments after the start-up need not wait for: the retention pruning and
    // the panels' views.
    void finishStartUp();
    bool createShelf(QString* error);
    void wireShelf();
    void createToastsAndPasting();
    void followSecretSettings();
    void followRecordingPause();
    void wireSecretNotice();
    void createViews();
    void createFloatingPanel();
    void createTopPanel();
    std::unique_ptr<PanelContentModel> createContent(Panel& panel);
    void connectTopPanelToKeyboard();
    void startKeyboard();
    void createSettingsWindow();
    void attachSettingsToKeyboard();
    void createOnboarding();
    void wireOnboardingToKeyboard();
    void finishOnboarding();
    void showOnboarding();
    void showToast(const QString& message);
    void wireSettingsFailures();

    Platform m_platform;
    QString m_dataDirectory;
    std::unique_ptr<SettingsStore> m_settingsStore;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<ClipStore> m_store;
    std::unique_ptr<ClipHistory> m_history;
    // After the store: it stops before the store closes.
    std::unique_ptr<SearchIndexBuilder> m_searchIndexBuilder;
    std::unique_ptr<EarlierMatches> m_earlierMatches;
    std::unique_ptr<ClipboardMonitor> m_monitor;
    std::unique_ptr<RecordingPause> m_recordingPause;
    std::unique_ptr<PrimarySelectionCapture> m_primaryCapture;
    std::unique_ptr<ClipboardWriter> m_writer;
    std::unique_ptr<ShelfStore> m_shelfStore;
    std::unique_ptr<ShelfViewModel> m_shelf;
    std::unique_ptr<PanelTabs> m_tabs;
    std::unique_ptr<ClipPresentation> m_presentation;
    std::unique_ptr<PanelRouter> m_router;
    std::unique_ptr<platform::ReduceMotionSetting> m_reduceMotion;
    std::unique_ptr<QQmlEngine> m_qmlEngine;
    std::unique_ptr<ToastController> m_toastController;
    std::unique_ptr<PasteService> m_pasteService;
    // The content model works on the controller's session; the controller's view works on
    // the content model, so the view goes first.
    std::unique_ptr<PanelContentModel> m_floatContent;
    std::unique_ptr<FloatPanelController> m_floatController;
    std::unique_ptr<platform::DesktopEntries> m_applications;
    std::unique_ptr<AutostartEntry> m_autostart;
    std::unique_ptr<SettingsModel> m_settingsModel;
    std::unique_ptr<UpdateChecker> m_updateChecker;
    std::unique_ptr<SettingsWindowController> m_settingsWindow;
    std::unique_ptr<PanelContentModel> m_topContent;
    std::unique_ptr<TopPanelController> m_topController;
    std::unique_ptr<HotkeyMonitor> m_hotkeyMonitor;
    std::unique_ptr<MonitorKeyboardAccess> m_onboardingKeyboard;
    std::unique_ptr<OnboardingViewModel> m_onboarding;
    QTimer m_maintenanceTimer;
    // Started when the start-up is done.
    QElapsedTimer m_readyAt;
};

} // namespace vantor
