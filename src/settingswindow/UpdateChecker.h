#pragma once

#include "settingswindow/UpdateStatus.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QNetworkReply;

namespace vantor {

class AppSettings;

// Asks the release feed (a small JSON document: version, date, notes, page) whether a newer
// Vantor exists. It only reads and tells: nothing is downloaded or installed, and the page is
// opened by the user's browser when asked. Plain HTTP is refused except from this machine (for
// the feed and the page it names), a feed that is too large or too slow is given up on, and a failed check changes nothing.
// Automatic checks run only while the user has turned them on. Main thread only.
class UpdateChecker : public QObject {
    Q_OBJECT
    Q_PROPERTY(vantor::UpdateStatus::Status status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString latestVersion READ latestVersion NOTIFY stateChanged)
    Q_PROPERTY(QString releaseDate READ releaseDate NOTIFY stateChanged)
    Q_PROPERTY(QString notes READ notes NOTIFY stateChanged)
    Q_PROPERTY(QUrl pageUrl READ pageUrl NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
public:
    using Status = UpdateStatus::Status;

    struct Limits {
        std::chrono::milliseconds timeout{10000};
        qint64 maxBytes = 256 * 1024;
        std::chrono::milliseconds automaticInterval{24 * 60 * 60 * 1000};
        // The whole check, however the bytes trickle in: `timeout` alone restarts with each.
        std::chrono::milliseconds deadline{30000};
    };

    UpdateChecker(AppSettings& settings, QString currentVersion, Limits limits, QObject* parent = nullptr);
    UpdateChecker(AppSettings& settings, QString currentVersion, QObject* parent = nullptr)
        : UpdateChecker(settings, std::move(currentVersion), Limits{}, parent)
    {
    }

    Status status() const { return m_status; }
    QString latestVersion() const { return m_latestVersion; }
    QString releaseDate() const { return m_releaseDate; }
    QString notes() const { return m_notes; }
    QUrl pageUrl() const { return m_pageUrl; }
    // One line saying why the last check failed.
    QString error() const { return m_error; }

    // Reads the feed now; a check still running is given up for this one.
    Q_INVOKABLE void check();

Q_SIGNALS:
    void stateChanged();
    // A check ended, whatever its result.
    void finished();

private:
    void finish(QNetworkReply* reply);
    void dropPendingReply();
    void fail(const QString& reason);
    void readFeed(const QByteArray& body);
    void followAutomaticSetting();

    AppSettings& m_settings;
    QString m_currentVersion;
    Limits m_limits;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    bool m_tooLarge = false;
    bool m_unsafeRedirect = false;
    bool m_pastDeadline = false;
    QTimer m_deadline;
    QTimer m_automatic;
    Status m_status = Status::Idle;
    QString m_latestVersion;
    QString m_releaseDate;
    QString m_notes;
    QUrl m_pageUrl;
    QString m_error;
};

} // namespace vantor
