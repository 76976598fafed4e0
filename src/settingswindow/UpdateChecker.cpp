#include "settingswindow/UpdateChecker.h"

#include "settings/AppSettings.h"
#include "settings/SettingRules.h"

#include "settingswindow/ReleaseFeed.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace vantor {

UpdateChecker::UpdateChecker(AppSettings& settings, QString currentVersion, Limits limits, QObject* parent)
    : QObject(parent), m_settings(settings), m_currentVersion(std::move(currentVersion)), m_limits(limits)
{
    // Automatic checks are rare by nature: once at start and then once a day, only while
    // the user wants them.
    m_automatic.setInterval(m_limits.automaticInterval);
    connect(&m_automatic, &QTimer::timeout, this, &UpdateChecker::check);
    connect(&m_settings, &AppSettings::changed, this, [this](const QString& key) {
        if (key == SettingsKey::automaticUpdateChecks)
            followAutomaticSetting();
    });
    followAutomaticSetting();
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(m_limits.deadline);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_reply) {
            m_pastDeadline = true;
            m_reply->abort();
        }
    });
}

void UpdateChecker::followAutomaticSetting()
{
    const bool wanted = m_settings.automaticUpdateChecks();
    if (wanted && !m_automatic.isActive()) {
        m_automatic.start();
        QTimer::singleShot(0, this, &UpdateChecker::check);
    } else if (!wanted) {
        m_automatic.stop();
    }
}

void UpdateChecker::dropPendingReply()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    m_deadline.stop();
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void UpdateChecker::check()
{
    // A server that stalls must not keep every later check from running.
    dropPendingReply();
    const QUrl url(m_settings.updateFeedUrl(), QUrl::StrictMode);
    if (!SettingRules::isAllowedFeedUrl(url)) {
        //% "the feed address must start with https:// (http:// only for this computer)"
        fail(qtTrId("update.error.unsafeUrl"));
        Q_EMIT finished();
        return;
    }
    m_status = Status::Checking;
    m_error.clear();
    Q_EMIT stateChanged();

    QNetworkRequest request(url);
    request.setTransferTimeout(int(m_limits.timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setRawHeader("Accept", "application/json");
    m_tooLarge = false;
    m_unsafeRedirect = false;
    m_pastDeadline = false;
    QNetworkReply* reply = m_network.get(request);
    m_reply = reply;
    m_deadline.start();
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
        if (!SettingRules::isAllowedFeedUrl(target)) {
            m_unsafeRedirect = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        if (received > m_limits.maxBytes || total > m_limits.maxBytes) {
            m_tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
}

void UpdateChecker::finish(QNetworkReply* reply)
{
    reply->deleteLater();
    m_reply = nullptr;
    m_deadline.stop();
    if (m_tooLarge) {
        //% "the release feed is too large"
        fail(qtTrId("update.error.tooLarge"));
    } else if (m_unsafeRedirect) {
        fail(qtTrId("update.error.unsafeUrl"));
    } else if (m_pastDeadline || reply->error() == QNetworkReply::OperationCanceledError
               || reply->error() == QNetworkReply::TimeoutError) {
        //% "the server did not answer in time"
        fail(qtTrId("update.error.timeout"));
    } else if (reply->error() != QNetworkReply::NoError) {
        fail(reply->errorString());
    } else {
        readFeed(reply->readAll().left(m_limits.maxBytes));
    }
    Q_EMIT finished();
}

void UpdateChecker::readFeed(const QByteArray& body)
{
    const std::optional<ReleaseFeed> feed = parseReleaseFeed(body);
    if (!feed) {
        //% "the release feed is not readable"
        fail(qtTrId("update.error.badFeed"));
        return;
    }
    m_latestVersion = feed->version;
    m_releaseDate = feed->date;
    m_notes = feed->notes;
    m_pageUrl = feed->page;
    m_status = isNewerVersion(feed->version, m_currentVersion) ? Status::NewVersion : Status::UpToDate;
    Q_EMIT stateChanged();
}

void UpdateChecker::fail(const QString& reason)
{
    // What an earlier check found stays known; only the status says this one failed.
    m_status = Status::Failed;
    //% "Could not check for updates: %1"
    m_error = qtTrId("update.error").arg(reason);
    Q_EMIT stateChanged();
}

} // namespace vantor
