// A stand-in for the desktop portal's global shortcuts on a test's private session bus: it
// answers CreateSession and BindShortcuts the way xdg-desktop-portal does (a Response signal
// on the request object the caller named), prints what it was asked, and emits Activated for
// every bound shortcut when told.
//
//   vantor-fake-portal --address BUS_ADDRESS [--without-shortcuts]
//
// Prints "ready 0" once it owns org.freedesktop.portal.Desktop; then "session PATH" for a
// session, "bound ID description=TEXT preferred_trigger=TRIGGER" for each shortcut bound, and
// "closed PATH" when a session is closed. Each line "activate" on standard input emits
// Activated for every shortcut bound so far. --without-shortcuts plays a portal without
// global shortcuts (another desktop's portal): the interface is not there at all.

#include "platform/wayland/PortalTrigger.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDateTime>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <utility>

#include <unistd.h>

namespace {

using vantor::platform::PortalShortcut;

const QString desktopPath = QStringLiteral("/org/freedesktop/portal/desktop");

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class Session : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Session")
public:
    using QObject::QObject;
public Q_SLOTS:
    void Close()
    {
        say(QStringLiteral("closed ") + objectName());
        deleteLater();
    }
};

class GlobalShortcuts : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ version)
public:
    explicit GlobalShortcuts(QDBusConnection bus)
        : m_bus(std::move(bus))
    {
    }
    uint version() const { return 1; }

    void activateAll()
    {
        for (const auto& [session, id] : m_bound) {
            QDBusMessage activation = QDBusMessage::createSignal(
                desktopPath, QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), QStringLiteral("Activated"));
            activation << QVariant::fromValue(QDBusObjectPath(session)) << id
                       << qulonglong(QDateTime::currentMSecsSinceEpoch()) << QVariantMap();
            say(QStringLiteral("activated %1 %2").arg(id, m_bus.send(activation) ? QStringLiteral("sent") : QStringLiteral("failed")));
        }
    }

public Q_SLOTS:
    QDBusObjectPath CreateSession(const QVariantMap& options)
    {
        const QString session = pathOf(QStringLiteral("session"), options.value(QStringLiteral("session_handle_token")).toString());
        auto* object = new Session(this);
        object->setObjectName(session);
        m_bus.registerObject(session, object, QDBusConnection::ExportAllSlots);
        say(QStringLiteral("session ") + session);
        return respond(options, {{QStringLiteral("session_handle"), session}});
    }

    // Spelled out in full: the bus finds a slot's argument types by the names moc saw.
    QDBusObjectPath BindShortcuts(const QDBusObjectPath& session, const QList<vantor::platform::PortalShortcut>& shortcuts,
                                  const QString&, const QVariantMap& options)
    {
        QVariantList bound;
        for (const PortalShortcut& shortcut : shortcuts) {
            say(QStringLiteral("bound %1 description=%2 preferred_trigger=%3")
                    .arg(shortcut.id, shortcut.properties.value(QStringLiteral("description")).toString(),
                         shortcut.properties.value(QStringLiteral("preferred_trigger")).toString()));
            m_bound.append({session.path(), shortcut.id});
        }
        return respond(options, {});
    }

private:
    // The caller's unique name in an object path, as the portal makes its objects' paths.
    QString pathOf(const QString& kind, const QString& token) const
    {
        QString sender = message().service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        return QStringLiteral("%1/%2/%3/%4").arg(desktopPath, kind, sender, token);
    }

    // The request's answer follows the method's reply, as with the real portal.
    QDBusObjectPath respond(const QVariantMap& options, const QVariantMap& results)
    {
        const QString request = pathOf(QStringLiteral("request"), options.value(QStringLiteral("handle_token")).toString());
        QTimer::singleShot(0, this, [this, request, results] {
            QDBusMessage response = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                               QStringLiteral("Response"));
            response << uint(0) << results;
            m_bus.send(response);
        });
        return QDBusObjectPath(request);
    }

    QDBusConnection m_bus;
    QList<std::pair<QString, QString>> m_bound;
};

// What another desktop's portal has: something, but not global shortcuts.
class OtherPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    using QObject::QObject;
public Q_SLOTS:
    uint Ping() { return 1; }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption addressOption(QStringLiteral("address"), QStringLiteral("session bus address"),
                                           QStringLiteral("ADDRESS"));
    const QCommandLineOption withoutOption(QStringLiteral("without-shortcuts"),
                                           QStringLiteral("offer no global shortcuts"));
    parser.addOptions({addressOption, withoutOption});
    parser.process(app);

    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    QDBusConnection bus = QDBusConnection::connectToBus(parser.value(addressOption), QStringLiteral("portal"));
    GlobalShortcuts shortcuts(bus);
    OtherPortal other;
    const bool registered = parser.isSet(withoutOption)
                                ? bus.registerObject(desktopPath, &other, QDBusConnection::ExportAllSlots)
                                : bus.registerObject(desktopPath, &shortcuts,
                                                     QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
    if (!registered || !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "vantor-fake-portal: cannot serve on the bus: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            return;
        }
        for (qsizetype n = QByteArray(buffer, int(got)).count("activate"); n > 0; --n)
            shortcuts.activateAll();
    });
    say(QStringLiteral("ready 0"));
    return app.exec();
}

#include "FakePortal.moc"
