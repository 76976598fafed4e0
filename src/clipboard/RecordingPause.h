#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace vantor {

class AppSettings;

// Whether copies are recorded now. A pause lasts until resumed or until a wall-clock time;
// it lives in the settings, so that it holds across a restart, follows `vantor pause` and
// the settings window alike, and a pause with an end ends by itself, with the application
// running or not. Main thread only.
class RecordingPause : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool paused READ isPaused NOTIFY pausedChanged)
    // "Paused", or with the time left ("Paused · 5 min left"); empty while recording.
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
public:
    using Clock = std::function<QDateTime()>;

    explicit RecordingPause(AppSettings& settings, QObject* parent = nullptr);

    bool isPaused() const { return m_paused; }
    // When the pause ends by itself; std::nullopt while recording or paused until resumed.
    std::optional<QDateTime> endsAt() const { return m_endsAt; }
    QString statusText() const { return m_statusText; }

    // Pauses until resumed, or for `duration` from now. False when the settings could not
    // be written (the pause still holds for this run).
    bool pause(std::optional<std::chrono::milliseconds> duration = std::nullopt);
    Q_INVOKABLE bool resume();
    // Pauses until resumed, or resumes.
    Q_INVOKABLE void toggle();
    // Phrases the time left again; a view that shows it calls this while it is on screen.
    Q_INVOKABLE void refreshStatus();

    void setClockForTesting(Clock clock);

Q_SIGNALS:
    void pausedChanged(bool paused);
    void statusTextChanged();

private:
    void update();

    AppSettings& m_settings;
    Clock m_now;
    QTimer m_end;
    bool m_paused = false;
    std::optional<QDateTime> m_endsAt;
    QString m_statusText;
};

} // namespace vantor
