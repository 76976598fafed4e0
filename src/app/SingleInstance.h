#pragma once

#include "app/InstanceRequests.h"

#include <QDBusContext>
#include <QStringList>
#include <QObject>
#include <QString>

#include <optional>

namespace vantor {

// Keeps one Vantor per user: the first instance owns the session-bus name and answers the
// calls of later starts and of the command line.
class SingleInstance : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.vantor.Vantor")
public:
    static QString serviceName();
    static QString objectPath();

    enum class Claim { Owner, AlreadyRunning, NoBus };

    explicit SingleInstance(QObject* parent = nullptr);

    // Takes the bus name and publishes this object. AlreadyRunning when another instance
    // holds the name; NoBus when there is no session bus (then there is no single-instance
    // guard, and Vantor still runs).
    Claim claim();

    // Called by a second start: asks the running instance to "reopen", or to "openSettings"
    // for `vantor settings`; true when it answered.
    static bool askRunning(const QString& method, QString* error);

    // Passes the calls on to `requests` from now on; until then they do nothing.
    void serve(InstanceRequests& requests) { m_requests = &requests; }

    // While the history cannot be opened (its alert is on screen), `paste`, `toggle` and
    // `openSettings` are answered with an error that says why, instead of doing nothing.
    void setHistoryUnavailable(const QString& reason) { m_historyUnavailable = reason; }

public Q_SLOTS:
    bool reopen();
    // Answers true as soon as the application's event loop is free: whether it runs and
    // responds, without side effects.
    bool ping() { return true; }
    // True when the clip was pasted, or copied where the user wants only that; otherwise
    // the caller gets an error whose message says what happened.
    bool paste(qlonglong id);
    void toggle();
    void openSettings();
    // `vantor pause`: for this many milliseconds, or until resumed when 0. `vantor resume`.
    bool pause(qlonglong milliseconds);
    bool resume();
    // `vantor shelf add/remove/clear`. `shelfAdd` answers once the copies are done, with the
    // new items' ids.
    QStringList shelfAdd(const QStringList& paths);
    bool shelfRemove(const QString& id);
    void shelfClear();

private:
    bool refuseShelfCall();

    bool refuseWhileUnavailable();

    InstanceRequests* m_requests = nullptr;
    QString m_historyUnavailable;
};

} // namespace vantor
