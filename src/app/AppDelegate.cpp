#include "app/AppDelegate.h"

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

    pruneHistory();
    m_store->pruneOrphanImages();

    m_maintenanceTimer.setInterval(maintenanceIntervalMs);
    QPointer<AppDelegate> self(this);
    connect(&m_maintenanceTimer, &QTimer::timeout, this, [self] {
        if (self)
            self->pruneHistory();
    });
    m_maintenanceTimer.start();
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
