#include "app/AppDelegate.h"

#include "app/PasteService.h"
#include "keyboard/EventTapEngine.h"
#include "keyboard/HotkeyMonitor.h"
#include "panels/FloatPanelController.h"
#include "panels/PanelContentModel.h"
#include "panels/PanelImageProvider.h"
#include "panels/ToastController.h"
#include "platform/KeyboardTap.h"
#include "platform/ReduceMotionSetting.h"
#include "platform/SoundPlayer.h"
#include "platform/WindowEffects.h"

#include "clipboard/ClipStore.h"
#include "clipboard/ClipboardMonitor.h"
#include "common/Log.h"
#include "panels/ClipboardViewModel.h"
#include "platform/ImageConversion.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"

#include <QCursor>
#include <QPointer>

#include <algorithm>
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

    AppSettings* settings = m_settings.get();
    m_monitor = std::make_unique<ClipboardMonitor>(
        *m_store, *m_platform.pasteboard, *m_platform.workspace,
        [settings] { return settings->excludedAppBundleIDs(); }, &platform::convertToPng);
    m_viewModel = std::make_unique<ClipboardViewModel>(*m_store, *m_monitor, *m_platform.pasteboard,
                                                       *m_platform.workspace);
    // New clips reach the list only while someone looks at it; a panel reloads it when it
    // opens.
    QPointer<AppDelegate> self(this);
    m_monitor->onNewItem = [self](const ClipItem&) {
        if (self && self->m_floatController && self->m_floatController->isOpen())
            self->m_viewModel->reload();
    };
    m_monitor->start();
    createFloatingPanel();
    createToastsAndPasting();

    pruneHistory();
    m_store->pruneOrphanImages();

    m_maintenanceTimer.setInterval(maintenanceIntervalMs);
    connect(&m_maintenanceTimer, &QTimer::timeout, this, [self] {
        if (self)
            self->pruneHistory();
    });
    m_maintenanceTimer.start();
    startKeyboard();
    // The panel's view takes longer to load than the rest of the start-up, better not at the
    // first press of the trigger. Posted last, it comes after the calls that arrived during
    // the start-up: a caller waiting for the application to answer is not held up by it.
    if (m_floatController)
        QTimer::singleShot(0, m_floatController.get(), &FloatPanelController::prepare);
    return true;
}

void AppDelegate::createFloatingPanel()
{
    if (!m_platform.windowEffects)
        return;
    m_reduceMotion = std::make_unique<platform::ReduceMotionSetting>();
    m_qmlEngine = std::make_unique<QQmlEngine>();
    PanelImageProvider::install(*m_qmlEngine, *m_viewModel);
    platform::ReduceMotionSetting* reduceMotion = m_reduceMotion.get();
    m_floatController = std::make_unique<FloatPanelController>(
        *m_qmlEngine, *m_platform.windowEffects, *m_viewModel, *m_settings, *m_platform.workspace,
        [reduceMotion] { return reduceMotion->isOn(); });
    m_floatContent = std::make_unique<PanelContentModel>(*m_viewModel, m_floatController->session());
    m_floatController->setContentModel(m_floatContent.get());
    FloatPanelController* controller = m_floatController.get();
    connect(m_floatContent.get(), &PanelContentModel::activateItem, controller, &FloatPanelController::activateItem);
    connect(m_floatContent.get(), &PanelContentModel::openSettingsRequested, controller,
            &FloatPanelController::openSettings);
    ClipboardViewModel* viewModel = m_viewModel.get();
    connect(m_floatContent.get(), &PanelContentModel::clearHistoryRequested, viewModel,
            &ClipboardViewModel::clearHistory);

    QPointer<AppDelegate> self(this);
    m_floatController->onActivateItem = [self](const ClipItem& item) {
        if (!self)
            return;
        self->closePanels();
        if (self->m_pasteService)
            self->m_pasteService->paste(item);
    };
    // The settings window comes later; until then the button only closes the panel.
    m_floatController->onOpenSettings = [self] {
        if (self)
            self->closePanels();
    };
}

void AppDelegate::closePanels()
{
    if (m_floatController)
        m_floatController->close();
}

void AppDelegate::handleHotkey()
{
    if (!m_floatController)
        return;
    if (m_floatController->isOpen()) {
        m_floatController->close();
        return;
    }
    openInSelectedMode();
}

void AppDelegate::openInSelectedMode()
{
    // "notchActive" with "panelPosition" = "top" asks for the top-edge panel, which is not
    // built yet: the panel at the pointer serves every position until then.
    if (m_floatController)
        m_floatController->open(QCursor::pos());
}

bool AppDelegate::handleEscape()
{
    if (!m_floatController || !m_floatController->isOpen())
        return false;
    PanelSessionState& session = m_floatController->session();
    if (session.isSearchFocused())
        session.setSearchFocused(false);
    else
        m_floatController->close();
    return true;
}

void AppDelegate::routeNavigationKey(NavKey key)
{
    if (m_floatController && m_floatController->isOpen())
        m_floatController->handleNavigation(key);
}

void AppDelegate::createToastsAndPasting()
{
    if (m_platform.windowEffects) {
        platform::ReduceMotionSetting* reduceMotion = m_reduceMotion.get();
        m_toastController = std::make_unique<ToastController>(*m_qmlEngine, *m_platform.windowEffects,
                                                              [reduceMotion] { return reduceMotion->isOn(); });
    }
    if (!m_platform.sounds)
        return;
    QPointer<AppDelegate> self(this);
    PasteService::Keyboard keyboard;
    keyboard.isTrusted = [self] { return self && self->m_hotkeyMonitor && self->m_hotkeyMonitor->isTapRunning(); };
    keyboard.sendPasteKeystroke = m_platform.sendPasteKeystroke;
    m_pasteService = std::make_unique<PasteService>(*m_viewModel, *m_settings, *m_platform.workspace,
                                                    *m_platform.sounds, std::move(keyboard),
                                                    [self](const QString& message) {
                                                        if (self)
                                                            self->showToast(message);
                                                    });
}

void AppDelegate::startKeyboard()
{
    if (!m_platform.keyboardTap)
        return;
    m_hotkeyMonitor = std::make_unique<HotkeyMonitor>(
        *m_settings, std::make_unique<EventTapEngine>(std::move(m_platform.keyboardTap)));
    HotkeyMonitor* monitor = m_hotkeyMonitor.get();
    connect(monitor, &HotkeyMonitor::trigger, this, &AppDelegate::handleHotkey);
    connect(monitor, &HotkeyMonitor::escape, this, [this] { handleEscape(); });
    connect(monitor, &HotkeyMonitor::navigationKey, this, &AppDelegate::routeNavigationKey);
    connect(monitor, &HotkeyMonitor::trustLost, this, [this] { showToast(qtTrId("toast.accessibilityLost")); });
    if (m_floatController)
        connect(monitor, &HotkeyMonitor::mouseDown, m_floatController.get(), &FloatPanelController::handleGlobalMouseDown);
    QPointer<AppDelegate> self(this);
    m_hotkeyMonitor->setPanelStateProvider([self] {
        HotkeyMonitor::PanelState state;
        if (self && self->m_floatController && self->m_floatController->isOpen()) {
            state.open = true;
            state.searchFocused = self->m_floatController->session().isSearchFocused();
        }
        return state;
    });
    m_hotkeyMonitor->start();
}

void AppDelegate::showToast(const QString& message)
{
    if (m_toastController)
        m_toastController->show(message);
}

bool AppDelegate::pasteClip(qint64 id)
{
    if (!m_viewModel || !m_pasteService)
        return false;
    m_viewModel->reload();
    const QList<ClipItem> items = m_viewModel->items();
    const auto found = std::find_if(items.begin(), items.end(), [id](const ClipItem& item) { return item.id == id; });
    if (found == items.end())
        return false;
    m_pasteService->paste(*found);
    return true;
}

void AppDelegate::pruneHistory()
{
    const std::optional<QDateTime> cutoff = vantor::cutoff(m_settings->historyDuration(), QDateTime::currentDateTime());
    if (!cutoff)
        return;
    if (m_store) {
        try {
            m_store->prune(*cutoff);
        } catch (const StoreError&) {
            // Pruning is retried at the next tick; the history stays as it was.
        }
    }
    if (m_viewModel)
        m_viewModel->reload();
}

bool AppDelegate::handleReopen()
{
    // A second start is how a user whose trigger stopped working asks what is wrong.
    if (m_hotkeyMonitor && !m_hotkeyMonitor->isTapRunning())
        showToast(qtTrId("toast.accessibilityLost"));
    return false;
}

} // namespace vantor
