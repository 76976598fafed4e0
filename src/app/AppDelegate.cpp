#include "app/AppDelegate.h"

#include "app/PasteService.h"
#include "keyboard/EventTapEngine.h"
#include "keyboard/HotkeyMonitor.h"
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
    m_monitor->start();
    createToastsAndPasting();

    pruneHistory();
    m_store->pruneOrphanImages();

    m_maintenanceTimer.setInterval(maintenanceIntervalMs);
    QPointer<AppDelegate> self(this);
    connect(&m_maintenanceTimer, &QTimer::timeout, this, [self] {
        if (self)
            self->pruneHistory();
    });
    m_maintenanceTimer.start();
    startKeyboard();
    return true;
}

void AppDelegate::createToastsAndPasting()
{
    if (m_platform.windowEffects) {
        m_reduceMotion = std::make_unique<platform::ReduceMotionSetting>();
        m_qmlEngine = std::make_unique<QQmlEngine>();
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
    QPointer<AppDelegate> self(this);
    connect(m_hotkeyMonitor.get(), &HotkeyMonitor::trustLost, this, [self] {
        if (self)
            self->showToast(qtTrId("toast.accessibilityLost"));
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
    return false;
}

} // namespace vantor
