#include "app/PrimarySelectionCapture.h"

#include "clipboard/ClipboardMonitor.h"
#include "common/Log.h"
#include "platform/ImageConversion.h"
#include "platform/Pasteboard.h"
#include "settings/AppSettings.h"

namespace vantor {

PrimarySelectionCapture::PrimarySelectionCapture(SelectionFactory makeSelection, ClipStore& store,
                                                 platform::Workspace& workspace, AppSettings& settings,
                                                 QObject* parent)
    : QObject(parent), m_makeSelection(std::move(makeSelection)), m_store(store), m_workspace(workspace),
      m_settings(settings)
{
    connect(&m_settings, &AppSettings::changed, this, [this](const QString& key) {
        if (key == SettingsKey::capturePrimarySelection)
            followSetting();
        else if (m_monitor && (key == SettingsKey::recognizeSecrets || key == SettingsKey::secretKindsNotRecognized))
            m_monitor->setRecognizedSecretKinds(m_settings.recognizedSecretKinds());
    });
    followSetting();
}

PrimarySelectionCapture::~PrimarySelectionCapture()
{
    m_monitor.reset();
}

void PrimarySelectionCapture::followSetting()
{
    const bool wanted = m_settings.capturePrimarySelection();
    if (wanted == isCapturing())
        return;
    if (!wanted) {
        m_monitor.reset();
        m_selection.reset();
        qCInfo(lcApp) << "mouse selections are no longer recorded";
        return;
    }
    m_selection = m_makeSelection();
    if (!m_selection) {
        qCWarning(lcApp) << "mouse selections cannot be recorded on this desktop";
        return;
    }
    AppSettings* settings = &m_settings;
    m_monitor = std::make_unique<ClipboardMonitor>(
        m_store, *m_selection, m_workspace, [settings] { return settings->excludedAppBundleIDs(); },
        &platform::convertToPng);
    m_monitor->setRecognizedSecretKinds(m_settings.recognizedSecretKinds());
    // A selection that looks like a secret is passed over quietly: nobody asked to keep it.
    connect(m_monitor.get(), &ClipboardMonitor::recorded, this,
            [this](qint64, const ClipItem& clip) { Q_EMIT recorded(clip); });
    m_monitor->start();
    qCInfo(lcApp) << "mouse selections are recorded";
}

} // namespace vantor
