#include "keyboard/HotkeyMonitor.h"

#include "common/Log.h"
#include "platform/InputObserver.h"
#include "platform/TriggerSource.h"
#include "settings/AppSettings.h"

#include <QMetaObject>

namespace vantor {

namespace {

const QString activeLine = QStringLiteral("Vantor: Event-Tap aktiv (eigener Thread), Hotkey scharf");

} // namespace

using Report = EventTapEngine::Report;

HotkeyMonitor::HotkeyMonitor(AppSettings& settings, std::shared_ptr<platform::TriggerSource> trigger,
                             std::shared_ptr<platform::InputObserver> observer, Intervals intervals, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_trigger(std::move(trigger))
    , m_observer(std::move(observer))
    , m_intervals(intervals)
{
}

HotkeyMonitor::~HotkeyMonitor()
{
    // The input thread must be gone before the object its decisions are queued to.
    stopInput();
}

// Runs `work` on the main thread later; dropped if the monitor is gone by then. Called on
// the input thread, so it only queues.
template <typename Work>
void HotkeyMonitor::onMainThread(Work&& work)
{
    QMetaObject::invokeMethod(this, std::forward<Work>(work), Qt::QueuedConnection);
}

bool HotkeyMonitor::isTapRunning() const
{
    return m_trigger && m_trigger->isRunning();
}

bool HotkeyMonitor::isTriggerActive() const
{
    return m_trigger && m_trigger->isTriggerHeld();
}

bool HotkeyMonitor::observesInput() const
{
    return m_observer && m_observer->isObserving();
}

platform::TapObstacle HotkeyMonitor::obstacle() const
{
    if (m_trigger)
        return m_trigger->obstacle();
    return m_observer ? m_observer->obstacle() : platform::TapObstacle::NoDisplay;
}

void HotkeyMonitor::start()
{
    reloadTriggerConfiguration();
    delete m_retryTimer;
    m_retryTimer = nullptr;

    if (startInput()) {
        logLine(activeLine);
        Q_EMIT triggerActiveChanged();
        return;
    }
    const bool trusted = obstacle() == platform::TapObstacle::None;
    logLine(QStringLiteral("Vantor: keine Accessibility-Berechtigung (AXIsProcessTrusted=")
            + (trusted ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral("), warte still …"));
    m_retryTimer = new QTimer(this);
    m_retryTimer->setInterval(m_intervals.retry);
    connect(m_retryTimer, &QTimer::timeout, this, &HotkeyMonitor::retryStart);
    m_retryTimer->start();
}

// On X11 the two are one device on one thread: the second start finds it running.
bool HotkeyMonitor::startInput()
{
    if (m_trigger && !m_trigger->start(*this))
        return false;
    return !m_observer || m_observer->start(*this);
}

void HotkeyMonitor::stopInput()
{
    if (m_trigger)
        m_trigger->stop();
    if (m_observer)
        m_observer->stop();
}

void HotkeyMonitor::retryStart()
{
    if (!startInput())
        return;
    logLine(activeLine);
    m_retryTimer->deleteLater();
    m_retryTimer = nullptr;
    Q_EMIT triggerActiveChanged();
}

void HotkeyMonitor::requestAccessibility()
{
    start();
    if (m_trigger && !m_trigger->isRunning())
        m_trigger->requestAccess();
}

void HotkeyMonitor::decide(const platform::TapEvent& event)
{
    const EventTapEngine::Decision decision = m_engine.handle(event);
    if (decision.vPressed || decision.report != Report::None)
        onMainThread([this, decision, event] { relay(decision, event); });
}

// Turns one decision into the signals it stands for, in the order the engine reports them.
void HotkeyMonitor::relay(const EventTapEngine::Decision& decision, const platform::TapEvent& event)
{
    if (decision.vPressed)
        Q_EMIT vPressed();
    switch (decision.report) {
    case Report::None:
        break;
    case Report::Trigger:
        Q_EMIT trigger();
        break;
    case Report::Escape:
        Q_EMIT escape();
        break;
    case Report::Navigation:
        Q_EMIT navigationKey(*decision.navKey);
        break;
    case Report::OptionState:
        Q_EMIT optionState(decision.optionDown);
        break;
    case Report::RecordingCancelled:
        setRecording(false);
        Q_EMIT recordingFinished();
        break;
    case Report::RecordingCaptured:
        storeCapture(decision.capturedKeyCode, decision.capturedModifiers);
        break;
    case Report::MouseDown:
        Q_EMIT mouseDown(event.button, event.globalPosition);
        break;
    case Report::MouseUp:
        Q_EMIT mouseUp(event.button, event.globalPosition);
        break;
    case Report::PointerZone:
        Q_EMIT pointerZoneChanged(event.globalPosition);
        break;
    }
}

void HotkeyMonitor::triggerHeldChanged(bool)
{
    onMainThread([this] { Q_EMIT triggerActiveChanged(); });
}

void HotkeyMonitor::inputLost()
{
    onMainThread([this] { handleTrustLost(); });
}

void HotkeyMonitor::updateConfig(const std::function<void(TapConfig&)>& change)
{
    if (m_engine.updateConfig(change) && m_trigger)
        m_trigger->updateGrabs();
}

void HotkeyMonitor::reloadTriggerConfiguration()
{
    const HotkeyChoice hotkey = m_settings.hotkey();
    const std::optional<qint64> keyCode = m_settings.customHotkeyKeyCode();
    const quint64 modifiers = m_settings.customHotkeyModifiers();
    updateConfig([&](TapConfig& config) {
        config.hotkey = hotkey;
        config.customKeyCode = keyCode;
        config.customModifiers = modifiers;
    });
}

void HotkeyMonitor::setPanelState(PanelState state)
{
    updateConfig([&](TapConfig& config) {
        config.panelOpen = state.open;
        config.searchFocused = state.searchFocused;
    });
}

void HotkeyMonitor::setPointerZones(const QList<QRect>& zones)
{
    updateConfig([&](TapConfig& config) { config.pointerZones = zones; });
}

void HotkeyMonitor::startRecording()
{
    setRecording(true);
    updateConfig([](TapConfig& config) { config.isRecording = true; });
}

void HotkeyMonitor::cancelRecording()
{
    if (!m_isRecording)
        return;
    setRecording(false);
    updateConfig([](TapConfig& config) { config.isRecording = false; });
    Q_EMIT recordingFinished();
}

void HotkeyMonitor::setRecording(bool recording)
{
    if (m_isRecording == recording)
        return;
    m_isRecording = recording;
    Q_EMIT isRecordingChanged();
}

void HotkeyMonitor::storeCapture(qint64 keyCode, quint64 modifiers)
{
    m_settings.setCustomHotkeyKeyCode(keyCode);
    m_settings.setCustomHotkeyModifiers(modifiers);
    m_settings.setHotkey(HotkeyChoice::Custom);
    setRecording(false);
    reloadTriggerConfiguration();
    Q_EMIT recordingFinished();
}

void HotkeyMonitor::handleTrustLost()
{
    logLine(QStringLiteral("Vantor: Accessibility-Berechtigung verloren – Hotkey pausiert, warte auf Neu-Erteilung"));
    Q_EMIT trustLost();
    Q_EMIT triggerActiveChanged();
    start();
}

} // namespace vantor
