#include "clipboard/RecordingPause.h"

#include "settings/AppSettings.h"


#include <algorithm>

namespace vantor {

namespace {

// QTimer counts in int milliseconds; a longer pause re-arms at the end of each day.
constexpr qint64 longestTimerMs = 24 * 60 * 60 * 1000;

QString statusFor(const std::optional<QDateTime>& endsAt, const QDateTime& now)
{
    if (!endsAt) {
        //% "Paused"
        return qtTrId("footer.paused");
    }
    const qint64 seconds = std::max<qint64>(1, (now.msecsTo(*endsAt) + 999) / 1000);
    if (seconds < 60) {
        //% "Paused · %1 s left"
        return qtTrId("footer.paused.seconds").arg(seconds);
    }
    const qint64 minutes = (seconds + 59) / 60;
    if (minutes < 60) {
        //% "Paused · %1 min left"
        return qtTrId("footer.paused.minutes").arg(minutes);
    }
    //% "Paused · %1 h %2 min left"
    return qtTrId("footer.paused.hours").arg(minutes / 60).arg(minutes % 60);
}

} // namespace

RecordingPause::RecordingPause(AppSettings& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_now([] { return QDateTime::currentDateTimeUtc(); })
{
    m_end.setSingleShot(true);
    m_end.setTimerType(Qt::PreciseTimer);
    connect(&m_end, &QTimer::timeout, this, &RecordingPause::update);
    connect(&m_settings, &AppSettings::changed, this, [this](const QString& key) {
        if (key == SettingsKey::recordingPaused || key == SettingsKey::recordingPausedUntil)
            update();
    });
    update();
}

void RecordingPause::setClockForTesting(Clock clock)
{
    m_now = std::move(clock);
    update();
}

bool RecordingPause::pause(std::optional<std::chrono::milliseconds> duration)
{
    std::optional<QDateTime> until;
    if (duration)
        until = m_now().addMSecs(duration->count());
    return m_settings.pauseRecording(until);
}

bool RecordingPause::resume()
{
    return m_settings.resumeRecording();
}

void RecordingPause::toggle()
{
    if (m_paused)
        resume();
    else
        pause();
}

void RecordingPause::refreshStatus()
{
    const QString text = m_paused ? statusFor(m_endsAt, m_now()) : QString();
    if (text == m_statusText)
        return;
    m_statusText = text;
    Q_EMIT statusTextChanged();
}

void RecordingPause::update()
{
    const QDateTime now = m_now();
    const bool paused = m_settings.recordingPaused(now);
    m_endsAt = paused ? m_settings.recordingPausedUntil() : std::nullopt;
    // One timer to the end, not a poll; it is checked against the clock when it fires.
    if (m_endsAt)
        m_end.start(int(std::clamp<qint64>(now.msecsTo(*m_endsAt), 0, longestTimerMs)));
    else
        m_end.stop();
    const bool changed = paused != m_paused;
    m_paused = paused;
    refreshStatus();
    if (changed)
        Q_EMIT pausedChanged(paused);
    // A pause that ran out is taken out of the settings, so that they read as they are.
    if (!paused && m_settings.recordingPausedUntil() && m_settings.recordingPausedUntil() <= now)
        m_settings.resumeRecording();
}

} // namespace vantor
