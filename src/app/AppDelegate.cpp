#include "app/AppDelegate.h"

#include "app/PasteService.h"
#include "app/SecretNotice.h"
#include "clipboard/ClipHistory.h"
#include "clipboard/ClipStore.h"
#include "clipboard/SearchIndexBuilder.h"
#include "clipboard/EarlierMatches.h"
#include "clipboard/ClipboardMonitor.h"
#include "clipboard/ClipboardWriter.h"
#include "clipboard/RecordingPause.h"
#include "common/Log.h"
#include "keyboard/HotkeyMonitor.h"
#include "onboarding/KeyboardAccessState.h"
#include "onboarding/LoginItemDefault.h"
#include "onboarding/OnboardingDemo.h"
#include "onboarding/OnboardingViewModel.h"
#include "panels/ClipPresentation.h"
#include "panels/FloatPanelController.h"
#include "panels/TopPanelController.h"
#include "panels/PanelContentModel.h"
#include "panels/PanelImageProvider.h"
#include "panels/PanelRouter.h"
#include "panels/PanelTabSource.h"
#include "panels/ToastController.h"
#include "platform/DesktopEntries.h"
#include "platform/ImageConversion.h"
#include "platform/InputObserver.h"
#include "platform/KeyInjector.h"
#include "platform/Pasteboard.h"
#include "platform/KeyboardLayout.h"
#include "platform/ReduceMotionSetting.h"
#include "platform/ShortcutSettings.h"
#include "platform/SoundPlayer.h"
#include "platform/TriggerSource.h"
#include "platform/WindowEffects.h"
#include "platform/Workspace.h"
#include "settings/AppSettings.h"
#include "settings/AutostartEntry.h"
#include "settings/SettingsStore.h"
#include "settingswindow/SettingsModel.h"
#include "settingswindow/SettingsWindowController.h"
#include "settingswindow/UpdateChecker.h"
#include "shelf/ShelfImageProvider.h"
#include "shelf/ShelfStore.h"
#include "shelf/ShelfTabSource.h"
#include "shelf/ShelfViewModel.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QPointer>
#include <QQmlEngine>

namespace vantor {

AppDelegate::AppDelegate(Platform platform, QString dataDirectory, QString configDirectory, QObject* parent)
    : QObject(parent)
    , m_platform(std::move(platform))
    , m_dataDirectory(std::move(dataDirectory))
    , m_settingsStore(std::make_unique<SettingsStore>(configDirectory))
    , m_settings(std::make_unique<AppSettings>(*m_settingsStore))
{
}

AppDelegate::~AppDelegate()
{
    // The tap thread reports to objects below; it goes first.
    m_hotkeyMonitor.reset();
    // Image work still running refers to the store: let it finish first.
    if (m_monitor)
        m_monitor->waitForBackgroundWork();
}

bool AppDelegate::start(QString* error)
{
    try {
        m_store = std::make_unique<ClipStore>(m_dataDirectory);
    } catch (const StoreError& storeError) {
        logLine(QStringLiteral("Vantor: Store-Initialisierung fehlgeschlagen: ") + storeError.message());
        if (error)
            *error = storeError.message();
        return false;
    }

    m_history = std::make_unique<ClipHistory>(*m_store);
    if (!createShelf(error))
        return false;
    AppSettings* settings = m_settings.get();
    settings->excludePasswordManagersOnce();
    m_monitor = std::make_unique<ClipboardMonitor>(
        *m_store, *m_platform.pasteboard, *m_platform.workspace,
        [settings] { return settings->excludedAppBundleIDs(); }, &platform::convertToPng);
    followSecretSettings();
    followRecordingPause();
    m_writer = std::make_unique<ClipboardWriter>(*m_history, *m_monitor, *m_platform.pasteboard);
    m_tabs = std::make_unique<PanelTabs>(*m_history);
    // Searches reach beyond the clips held in memory, into the whole history.
    m_earlierMatches = std::make_unique<EarlierMatches>(*m_store, *m_history);
    m_tabs->setSource(PanelTabs::Tab::History, std::make_unique<HistoryTabSource>(*m_history, *m_earlierMatches));
    m_tabs->setSource(PanelTabs::Tab::Shelf, std::make_unique<ShelfTabSource>(*m_shelf));
    m_presentation = std::make_unique<ClipPresentation>(*m_store, *m_platform.workspace);
    m_router = std::make_unique<PanelRouter>(*m_settings, *m_platform.workspace);
    createOnboarding();
    // Every stored copy takes its place in the history at once: the history is current
    // whenever a panel opens, without reading it again.
    ClipHistory* history = m_history.get();
    connect(m_monitor.get(), &ClipboardMonitor::recorded, history,
            [history](qint64, const ClipItem& clip) { history->refreshClip(clip); });
    // A copy its application cleared again is gone from the store; the history lets it go.
    connect(m_monitor.get(), &ClipboardMonitor::forgotten, history, &ClipHistory::refreshClip);
    // The walkthrough's try-out celebrates the first copy.
    connect(m_monitor.get(), &ClipboardMonitor::recorded, m_onboarding.get(), &OnboardingViewModel::handleFirstClip);
    QPointer<AppDelegate> self(this);
    connect(m_monitor.get(), &ClipboardMonitor::storeProblemChanged, this, [self, history](const QString& problem) {
        history->setWriteProblem(problem);
        if (self && !problem.isEmpty())
            //% "Copies are not being saved: the history cannot be written"
            self->showToast(qtTrId("toast.storeFailing"));
    });
    wireSettingsFailures();
    m_monitor->start();
    if (m_platform.primarySelection) {
        m_primaryCapture = std::make_unique<PrimarySelectionCapture>(m_platform.primarySelection, *m_store,
                                                                     *m_platform.workspace, *m_settings);
        connect(m_primaryCapture.get(), &PrimarySelectionCapture::recorded, history, &ClipHistory::refreshClip);
    }
    createTopPanel();
    createFloatingPanel();
    createToastsAndPasting();
    wireSecretNotice();
    createSettingsWindow();
    wireShelf();

    m_maintenanceTimer.setInterval(maintenanceIntervalMs);
    connect(&m_maintenanceTimer, &QTimer::timeout, this, [self] {
        if (self)
            self->pruneHistory();
    });
    m_maintenanceTimer.start();
    // A shorter retention chosen while running prunes at once. Everything else is read
    // where it is used, so a change applies to the next copy, paste or opening.
    connect(m_settings.get(), &AppSettings::changed, this, [self](const QString& key) {
        if (self && key == SettingsKey::historyDuration)
            self->pruneHistory();
    });
    startKeyboard();
    attachSettingsToKeyboard();
    wireOnboardingToKeyboard();
    // A user whose trigger stopped working (another program took it, the session changed) is
    // led back to the keyboard access at the next start.
    if (!m_onboarding->isActive() && m_hotkeyMonitor && !m_hotkeyMonitor->isTriggerActive())
        m_onboarding->startPermissionRepair();
    // A walkthrough on screen comes first; the panels are prepared after its first frame.
    m_readyAt.start();
    if (m_onboarding->isActive() && m_topController)
        QTimer::singleShot(0, this, &AppDelegate::showOnboarding);
    // Nobody waits for the rest at this moment. Done at once, it would stand in front of the
    // calls that reach a freshly started Vantor (a second start, `vantor toggle`, the desktop
    // asking whether it runs); a moment later it is in nobody's way. One delay, not a poll.
    QTimer::singleShot(deferredStartUpMs, this, &AppDelegate::finishStartUp);
    return true;
}

void AppDelegate::finishStartUp()
{
    pruneHistory();
    m_store->pruneOrphanImages();
    // A history from before the search index is indexed meanwhile; searches read every clip
    // until it is done.
    m_searchIndexBuilder = std::make_unique<SearchIndexBuilder>(*m_store);
    m_searchIndexBuilder->start();
    // The panels' views take longer to make than the whole start-up, better not at the first
    // press of the trigger; one at a time, so that what arrives meanwhile is answered between
    // them. A trigger that comes earlier makes its panel on the spot. With a walkthrough on
    // screen they are prepared after its first frame (showOnboarding).
    const bool walkthroughFirst = m_onboarding->isActive() && m_topController;
    if (m_floatController && !walkthroughFirst)
        m_floatController->prepare();
    QTimer::singleShot(0, this, [this, walkthroughFirst] {
        if (m_topController && !walkthroughFirst)
            m_topController->prepare();
        qCInfo(lcApp) << "start-up finished" << m_readyAt.elapsed() << "ms after it was ready";
    });
}

bool AppDelegate::createShelf(QString* error)
{
    try {
        m_shelfStore = std::make_unique<ShelfStore>(m_dataDirectory);
    } catch (const ShelfError& shelfError) {
        logLine(QStringLiteral("Vantor: Store-Initialisierung fehlgeschlagen: ") + shelfError.message());
        if (error)
            *error = shelfError.message();
        return false;
    }
    // Loads the index, drops what it does not list and writes it back.
    m_shelf = std::make_unique<ShelfViewModel>(*m_shelfStore);
    return true;
}

void AppDelegate::wireSettingsFailures()
{
    // Shown once, not for every change that fails the same way; again only after a write
    // went through in between.
    SettingsStore* store = m_settingsStore.get();
    auto shown = std::make_shared<bool>(false);
    connect(store, &SettingsStore::writeFailed, this, [this, shown](const QString& reason) {
        if (std::exchange(*shown, true))
            return;
        //% "Settings could not be saved: %1"
        showToast(qtTrId("toast.settingsNotSaved").arg(reason));
    });
    connect(store, &SettingsStore::changed, this, [store, shown] {
        if (store->writeError().isEmpty())
            *shown = false;
    });
}

void AppDelegate::wireShelf()
{
    QPointer<AppDelegate> self(this);
    AppSettings* settings = m_settings.get();
    PasteService* pasteService = m_pasteService.get();
    if (pasteService) {
        connect(m_shelf.get(), &ShelfViewModel::dropped, pasteService, [settings, pasteService] {
            if (settings->soundOnPaste())
                pasteService->playDropSound();
        });
    }
    connect(m_shelf.get(), &ShelfViewModel::copyFailed, this,
            [self](const QString& name, bool outOfSpace, const QString& reason) {
        if (!self)
            return;
        if (outOfSpace)
            //% "Not enough disk space to shelve “%1”"
            self->showToast(qtTrId("toast.shelfNoSpace").arg(name));
        else
            //% "“%1” could not be copied to the shelf: %2"
            self->showToast(qtTrId("toast.shelfCopyFailed").arg(name, reason));
    });
    if (FloatPanelController* floating = m_floatController.get()) {
        ShelfViewModel* shelf = m_shelf.get();
        connect(shelf, &ShelfViewModel::draggingChanged, floating,
                [shelf, floating] { floating->setDragInProgress(shelf->isDragging()); });
    }
}

namespace {

template <typename Enum>
const char* enumName(Enum value)
{
    return QMetaEnum::fromType<Enum>().valueToKey(int(value));
}

// What the walkthrough shows, for diagnosis (and for the end-to-end tests, which cannot look
// into the window).
void traceOnboarding(const OnboardingViewModel& model)
{
    QObject::connect(&model, &OnboardingViewModel::flowChanged, &model, [&model] {
        if (model.isActive())
            qCInfo(lcApp) << "walkthrough step" << enumName(model.step()) << (model.isRepairOnly() ? "(repair)" : "");
        else
            qCInfo(lcApp) << "walkthrough finished";
    });
    QObject::connect(&model, &OnboardingViewModel::permissionChanged, &model, [&model] {
        qCInfo(lcApp) << "walkthrough keyboard access" << enumName(model.keyboardAccess())
                      << (model.permissionGranted() ? "granted" : "");
    });
    QObject::connect(&model, &OnboardingViewModel::tryOutChanged, &model, [&model] {
        qCInfo(lcApp) << "walkthrough try-out: celebrated" << model.celebrated() << "Alt held" << model.optionHeld()
                      << "V flash" << model.vFlash();
    });
}

} // namespace

void AppDelegate::createOnboarding()
{
    m_onboardingKeyboard = std::make_unique<MonitorKeyboardAccess>();
    m_onboarding = std::make_unique<OnboardingViewModel>(*m_settings, m_onboardingKeyboard.get(),
                                                         OnboardingDemo::rows(*m_platform.workspace));
    connect(m_onboarding.get(), &OnboardingViewModel::finished, this, &AppDelegate::finishOnboarding);
    // The compositor's binding lines, copied for the user to paste into its configuration.
    connect(m_onboarding.get(), &OnboardingViewModel::copyRequested, this,
            [this](const QString& text) { m_platform.pasteboard->writeText(text); });
    traceOnboarding(*m_onboarding);
    OnboardingViewModel* onboarding = m_onboarding.get();
    PanelRouter* router = m_router.get();
    connect(onboarding, &OnboardingViewModel::flowChanged, router,
            [onboarding, router] { router->setTriggerDiverted(onboarding->takesTrigger()); });
    router->setTriggerDiverted(onboarding->takesTrigger());
    connect(router, &PanelRouter::triggerDiverted, onboarding, &OnboardingViewModel::handleFirstClip);
}

void AppDelegate::wireOnboardingToKeyboard()
{
    // The walkthrough is shown in the top-edge panel's window; what it shows there is the
    // only content that window hosts.
    if (m_topController) {
        m_topController->setOnboardingModel(m_onboarding.get());
        connect(m_topController.get(), &TopPanelController::hostedContentShown, this, [](qint64 elapsed) {
            qCInfo(lcApp).nospace() << "the walkthrough's first frame is on screen " << elapsed
                                    << " ms after it was asked for";
        });
        connect(
            m_topController.get(), &TopPanelController::hostedContentShown, this,
            [this] { qCInfo(lcApp) << "walkthrough first frame" << m_readyAt.elapsed() << "ms after start-up was ready"; },
            Qt::SingleShotConnection);
        // The panels are prepared once the walkthrough is on screen.
        if (m_floatController) {
            connect(m_topController.get(), &TopPanelController::hostedContentShown, m_floatController.get(),
                    &FloatPanelController::prepare, Qt::SingleShotConnection);
        }
        connect(m_topController.get(), &TopPanelController::hostedContentShown, m_topController.get(),
                &TopPanelController::prepare, Qt::SingleShotConnection);
    }
    HotkeyMonitor* monitor = m_hotkeyMonitor.get();
    if (monitor == nullptr)
        return;
    OnboardingViewModel* onboarding = m_onboarding.get();
    connect(monitor, &HotkeyMonitor::optionState, onboarding, &OnboardingViewModel::setOptionHeld);
    connect(monitor, &HotkeyMonitor::vPressed, onboarding, &OnboardingViewModel::flashV);
    // The keyboard access changes whenever the tap starts or stops or the trigger's
    // combination is taken or let go by another program.
    connect(monitor, &HotkeyMonitor::triggerActiveChanged, onboarding, &OnboardingViewModel::refreshPermission);
    onboarding->refreshPermission();
}

void AppDelegate::showOnboarding()
{
    if (m_topController && m_onboarding->isActive())
        m_topController->restartOnboarding();
}

void AppDelegate::finishOnboarding()
{
    applyDefaultLoginItemIfNeeded();
    if (m_topController)
        m_topController->completeOnboarding();
    // The panel opens once, as the end of the walkthrough.
    PanelRouter* router = m_router.get();
    QTimer::singleShot(panelAfterOnboardingMs, router, [router] { router->openInSelectedMode(); });
}

void AppDelegate::applyDefaultLoginItemIfNeeded()
{
    // Start at login is turned on through the same entry as the settings window's switch.
    AutostartEntry* entry = m_autostart.get();
    if (entry == nullptr)
        return;
    vantor::applyDefaultLoginItemIfNeeded(*m_settings, [entry](QString* error) {
        const AutostartEntry::Outcome outcome = entry->setEnabled(true);
        if (!outcome.ok && error)
            *error = outcome.error;
        return outcome.ok;
    });
}

void AppDelegate::replayOnboarding()
{
    if (!m_onboarding)
        return;
    m_router->closePanels();
    m_onboarding->restart();
    showOnboarding();
}

void AppDelegate::createViews()
{
    if (m_qmlEngine)
        return;
    m_reduceMotion = std::make_unique<platform::ReduceMotionSetting>();
    m_qmlEngine = std::make_unique<QQmlEngine>();
    PanelImageProvider::install(*m_qmlEngine, *m_history, *m_presentation);
    ShelfImageProvider::install(*m_qmlEngine, m_shelf->thumbnails());
}

void AppDelegate::createTopPanel()
{
    if (!m_platform.windowEffects)
        return;
    createViews();
    m_topController = std::make_unique<TopPanelController>(*m_qmlEngine, *m_platform.windowEffects, *m_history,
                                                           *m_tabs, *m_settings, *m_platform.workspace,
                                                           *m_reduceMotion);
    TopPanelController* controller = m_topController.get();
    m_topContent = createContent(*controller);
    controller->setContentModel(m_topContent.get());
    // Files dropped on the strip or the open panel go onto the shelf.
    connect(controller, &TopPanelController::filesDropped, m_shelf.get(), &ShelfViewModel::drop);
    // Until a tap holds the trigger, the panel reads its own keys (see startKeyboard).
    controller->setReadsOwnKeys(true);
    controller->start();
    m_router->setTopPanel(controller);
}

// The content view's requests go through its panel; clearing the history is the history's.
std::unique_ptr<PanelContentModel> AppDelegate::createContent(Panel& panel)
{
    auto content = std::make_unique<PanelContentModel>(*m_history, *m_tabs, *m_presentation, panel.session());
    content->setShelf(m_shelf.get());
    content->setRecordingPause(m_recordingPause.get());
    connect(content.get(), &PanelContentModel::activateItem, &panel, &Panel::itemActivated);
    connect(content.get(), &PanelContentModel::openSettingsRequested, &panel, &Panel::settingsRequested);
    connect(content.get(), &PanelContentModel::clearHistoryRequested, m_history.get(), &ClipHistory::clearHistory);
    return content;
}

void AppDelegate::createFloatingPanel()
{
    if (!m_platform.windowEffects)
        return;
    createViews();
    m_floatController = std::make_unique<FloatPanelController>(*m_qmlEngine, *m_platform.windowEffects, *m_history,
                                                               *m_tabs, *m_settings, *m_platform.workspace,
                                                               *m_reduceMotion);
    FloatPanelController* controller = m_floatController.get();
    m_floatContent = createContent(*controller);
    controller->setContentModel(m_floatContent.get());
    // Until a tap holds the trigger, the panel reads its own keys (see startKeyboard).
    controller->setReadsOwnKeys(true);
    m_router->setFloatPanel(controller);
}

void AppDelegate::createToastsAndPasting()
{
    if (m_platform.windowEffects) {
        m_toastController = std::make_unique<ToastController>(*m_qmlEngine, *m_platform.windowEffects,
                                                              *m_platform.workspace, *m_reduceMotion);
    }
    if (!m_platform.sounds)
        return;
    m_pasteService = std::make_unique<PasteService>(*m_writer, *m_settings, *m_platform.workspace, *m_platform.sounds,
                                                    m_platform.keyInjector.get());
    connect(m_pasteService.get(), &PasteService::notice, this, &AppDelegate::showToast);
    m_router->setPastesAfterOwnFocus(m_platform.keyInjector && m_platform.keyInjector->waitsForTarget());
    connect(m_router.get(), &PanelRouter::pasteRequested, m_pasteService.get(), &PasteService::paste);
    connect(m_router.get(), &PanelRouter::copyRequested, m_pasteService.get(), &PasteService::copyOnly);
}

void AppDelegate::followSecretSettings()
{
    ClipboardMonitor* monitor = m_monitor.get();
    AppSettings* settings = m_settings.get();
    monitor->setRecognizedSecretKinds(settings->recognizedSecretKinds());
    connect(settings, &AppSettings::changed, monitor, [monitor, settings](const QString& key) {
        if (key == SettingsKey::recognizeSecrets || key == SettingsKey::secretKindsNotRecognized)
            monitor->setRecognizedSecretKinds(settings->recognizedSecretKinds());
    });
}

void AppDelegate::followRecordingPause()
{
    m_recordingPause = std::make_unique<RecordingPause>(*m_settings);
    ClipboardMonitor* monitor = m_monitor.get();
    monitor->setPaused(m_recordingPause->isPaused());
    connect(m_recordingPause.get(), &RecordingPause::pausedChanged, monitor, &ClipboardMonitor::setPaused);
    connect(m_recordingPause.get(), &RecordingPause::pausedChanged, this, [](bool paused) {
        qCInfo(lcApp) << (paused ? "recording paused" : "recording resumed");
    });
}

bool AppDelegate::pauseRecording(std::optional<std::chrono::milliseconds> duration)
{
    return m_recordingPause && m_recordingPause->pause(duration);
}

bool AppDelegate::resumeRecording()
{
    return m_recordingPause && m_recordingPause->resume();
}

void AppDelegate::wireSecretNotice()
{
    ToastController* toasts = m_toastController.get();
    if (!toasts)
        return;
    connect(m_monitor.get(), &ClipboardMonitor::secretSkipped, toasts,
            [toasts](SecretKind kind) { toasts->show(secretSkippedNotice(kind), saveSkippedSecretAction()); });
    connect(toasts, &ToastController::actionTriggered, m_monitor.get(), &ClipboardMonitor::storeSkippedSecret);
}

void AppDelegate::startKeyboard()
{
    if (!m_platform.triggerSource && !m_platform.inputObserver)
        return;
    m_hotkeyMonitor = std::make_unique<HotkeyMonitor>(*m_settings, std::move(m_platform.triggerSource),
                                                      std::move(m_platform.inputObserver));
    HotkeyMonitor* monitor = m_hotkeyMonitor.get();
    m_onboardingKeyboard->attach(monitor);
    PanelRouter* router = m_router.get();
    connect(monitor, &HotkeyMonitor::trigger, router, [this, router] {
        // While a new version is shown in the settings window, the trigger brings it to the
        // front instead of opening a panel.
        if (m_settingsWindow && m_settingsWindow->isShowingUpdate())
            m_settingsWindow->show();
        else
            router->handleHotkey();
    });
    connect(monitor, &HotkeyMonitor::escape, router, [router] { router->handleEscape(); });
    connect(monitor, &HotkeyMonitor::navigationKey, router, &PanelRouter::routeNavigationKey);
    connect(monitor, &HotkeyMonitor::mouseDown, router, &PanelRouter::routeMouseDown);
    connect(monitor, &HotkeyMonitor::trustLost, this, [this] { showToast(qtTrId("toast.accessibilityLost")); });
    // Whether the keyboard brings an open panel its keys decides how the panels read them and
    // whether a pick is pasted.
    if (FloatPanelController* floating = m_floatController.get()) {
        connect(monitor, &HotkeyMonitor::triggerActiveChanged, floating,
                [monitor, floating] { floating->setReadsOwnKeys(!monitor->bringsPanelKeys()); });
    }
    connectTopPanelToKeyboard();
    // The tap decides the next key by the panel state: the router publishes it whenever a
    // panel opens or closes or its search field gains or loses focus.
    connect(router, &PanelRouter::panelStateChanged, monitor, [monitor](PanelRouter::PanelState state) {
        monitor->setPanelState({state.open, state.searchFocused});
    });
    // A trigger chosen while running applies at once.
    connect(m_settings.get(), &AppSettings::changed, monitor, [monitor](const QString& key) {
        if (key == SettingsKey::hotkey || key == SettingsKey::customHotkeyKeyCode
            || key == SettingsKey::customHotkeyModifiers)
            monitor->reloadTriggerConfiguration();
    });
    m_hotkeyMonitor->start();
}

void AppDelegate::createSettingsWindow()
{
    m_applications = std::make_unique<platform::DesktopEntries>();
    m_autostart = std::make_unique<AutostartEntry>();
    m_settingsModel = std::make_unique<SettingsModel>(*m_settings, *m_autostart, *m_applications,
                                                      m_platform.keyboardLayout.get(),
                                                      QCoreApplication::applicationVersion());
    m_settingsModel->offerOnboardingReplay();
    m_settingsModel->setRecordingPause(m_recordingPause.get());
    m_settingsModel->setDataDirectory(m_dataDirectory);
    if (!m_platform.workspace->knowsFrontApplication())
        m_settingsModel->reportFrontApplicationUnknown();
    if (m_primaryCapture)
        m_settingsModel->offerPrimarySelection();
    connect(m_settingsModel.get(), &SettingsModel::replayOnboardingRequested, this, &AppDelegate::replayOnboarding);
    m_updateChecker = std::make_unique<UpdateChecker>(*m_settings, QCoreApplication::applicationVersion());
    if (!m_qmlEngine)
        return;
    m_settingsWindow = std::make_unique<SettingsWindowController>(*m_qmlEngine, *m_settingsModel, *m_updateChecker,
                                                                  *m_platform.workspace);
    connect(m_router.get(), &PanelRouter::settingsRequested, m_settingsWindow.get(), &SettingsWindowController::show);
}

void AppDelegate::attachSettingsToKeyboard()
{
    if (m_settingsModel)
        m_settingsModel->attach(m_hotkeyMonitor.get());
}

// The tap sees the pointer: the top-edge panel learns from it when the pointer crosses its
// strips and when a drag ends.
void AppDelegate::connectTopPanelToKeyboard()
{
    TopPanelController* top = m_topController.get();
    HotkeyMonitor* monitor = m_hotkeyMonitor.get();
    if (top == nullptr)
        return;
    connect(monitor, &HotkeyMonitor::triggerActiveChanged, top,
            [monitor, top] { top->setReadsOwnKeys(!monitor->bringsPanelKeys()); });
    connect(monitor, &HotkeyMonitor::pointerZoneChanged, top, &TopPanelController::handlePointerZoneChanged);
    connect(monitor, &HotkeyMonitor::mouseUp, top, &TopPanelController::handleMouseUp);
    connect(top, &TopPanelController::pointerZonesChanged, monitor, &HotkeyMonitor::setPointerZones);
    monitor->setPointerZones(top->pointerZones());
}

void AppDelegate::showToast(const QString& message)
{
    if (m_toastController)
        m_toastController->show(message);
}

std::optional<PasteService::Outcome> AppDelegate::pasteClip(qint64 id)
{
    if (!m_store || !m_pasteService)
        return std::nullopt;
    std::optional<ClipItem> found;
    try {
        found = m_store->fetch(id);
    } catch (const StoreError& error) {
        qCWarning(lcApp) << "cannot look up clip" << id << "to paste it:" << error.message();
    }
    if (!found)
        return std::nullopt;
    m_router->closePanels();
    return m_pasteService->paste(*found);
}

void AppDelegate::pruneHistory()
{
    const std::optional<QDateTime> cutoff = vantor::cutoff(m_settings->historyDuration(), QDateTime::currentDateTime());
    // A failed pruning is retried at the next tick.
    if (cutoff && m_history)
        m_history->prune(*cutoff);
}

void AppDelegate::togglePanel()
{
    if (m_router)
        m_router->handleHotkey();
}

void AppDelegate::openSettings()
{
    if (m_router)
        m_router->openSettings();
}

bool AppDelegate::handleReopen()
{
    // A second start is how a user whose trigger stopped working asks what is wrong; the
    // trigger is off too while another program holds it. The repair walkthrough says why.
    if (m_hotkeyMonitor && !m_hotkeyMonitor->isTriggerActive()) {
        showToast(qtTrId("toast.accessibilityLost"));
        m_onboarding->startPermissionRepair();
        showOnboarding();
        return false;
    }
    // A walkthrough on screen comes to the front. Otherwise starting Vantor again, from a
    // terminal or the application menu, is how a user looks for its settings.
    if (m_onboarding->isActive())
        showOnboarding();
    else if (m_router)
        m_router->openSettings();
    return false;
}

} // namespace vantor
