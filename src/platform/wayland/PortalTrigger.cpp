#include "platform/wayland/PortalTrigger.h"

#include "common/Log.h"
#include "platform/TapPolicy.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QEventLoop>
#include <QTimer>

namespace vantor::platform {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");
// A portal that is there answers in milliseconds; one that is started on demand takes longer.
constexpr int probeTimeoutMs = 3000;
// How long start() waits for the binding; a desktop that asks the user first answers later.
constexpr int answerWaitMs = 2000;
// Closing the session at the end; a portal that does not answer by then closes it when we are gone.
constexpr int closeTimeoutMs = 1000;

void logFallback(const QString& why)
{
    logLine(QStringLiteral("Vantor: trigger: %1; bind `vantor toggle` to a key in the desktop's settings").arg(why));
}

// The portal has the request's object path made of the caller's unique name and our token,
// so that a quick answer can be listened for before the call returns.
QString requestPathFor(const QDBusConnection& bus, const QString& token)
{
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

} // namespace

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

std::shared_ptr<PortalTrigger> PortalTrigger::createIfOffered(const QDBusConnection& bus)
{
    if (!bus.isConnected()) {
        logFallback(QStringLiteral("no session bus, so no desktop portal"));
        return nullptr;
    }
    // Asking a portal that is neither running nor startable would only wait for the timeout.
    QDBusConnectionInterface* daemon = bus.interface();
    if (!daemon->isServiceRegistered(portalService).value()) {
        const QDBusReply<QStringList> startable = daemon->call(QStringLiteral("ListActivatableNames"));
        if (!startable.isValid() || !startable.value().contains(portalService)) {
            logFallback(QStringLiteral("no desktop portal on the session bus"));
            return nullptr;
        }
    }
    QDBusMessage get = QDBusMessage::createMethodCall(portalService, portalPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << shortcutsInterface << QStringLiteral("version");
    const QDBusMessage reply = bus.call(get, QDBus::Block, probeTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        logFallback(QStringLiteral("the desktop portal offers no global shortcuts (%1)").arg(reply.errorMessage()));
        return nullptr;
    }
    logLine(QStringLiteral("Vantor: trigger: the desktop portal's global shortcuts"));
    return std::make_shared<PortalTrigger>(bus);
}

PortalTrigger::PortalTrigger(const QDBusConnection& bus)
    : m_bus(bus)
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

PortalTrigger::~PortalTrigger()
{
    stop();
}

bool PortalTrigger::start(TapPolicy& policy)
{
    if (m_policy)
        return true;
    m_policy = &policy;
    if (!m_bus.connect(portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
                       SLOT(activated(QDBusMessage))))
        qCWarning(lcWayland) << "cannot follow the portal's shortcut activations:" << m_bus.lastError().message();
    QEventLoop waiting;
    connect(this, &PortalTrigger::bindingAnswered, &waiting, &QEventLoop::quit);
    request(QStringLiteral("CreateSession"), {},
            {{QStringLiteral("session_handle_token"), QStringLiteral("vantor_trigger")}},
            SLOT(sessionCreated(uint,QVariantMap)));
    // The answers come through the event loop; a desktop that asks the user first holds the
    // trigger later (triggerHeldChanged) instead.
    QTimer::singleShot(answerWaitMs, &waiting, &QEventLoop::quit);
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    return true;
}

void PortalTrigger::stop()
{
    if (!m_policy)
        return;
    m_bus.disconnect(portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
                     SLOT(activated(QDBusMessage)));
    stopListening();
    if (!m_session.isEmpty()) {
        // Waited for: stop() mostly comes as the program ends, which would drop a queued call.
        m_bus.call(QDBusMessage::createMethodCall(portalService, m_session, sessionInterface, QStringLiteral("Close")),
                   QDBus::Block, closeTimeoutMs);
        m_session.clear();
    }
    // The policy hears nothing after stop().
    m_policy = nullptr;
    m_held = false;
}

// Calls a portal method whose outcome comes later as the Response of a request object.
void PortalTrigger::request(const QString& method, QVariantList arguments, QVariantMap options,
                            const char* responseSlot)
{
    stopListening();
    const QString token = QStringLiteral("vantor%1").arg(++m_requests);
    options.insert(QStringLiteral("handle_token"), token);
    m_requestPath = requestPathFor(m_bus, token);
    m_responseSlot = responseSlot;
    m_bus.connect(portalService, m_requestPath, requestInterface, QStringLiteral("Response"), this, responseSlot);

    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, method);
    arguments.append(options);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (reply.isError()) {
            stopListening();
            fail(QStringLiteral("the desktop portal refused %1 (%2)").arg(method, reply.error().message()));
            return;
        }
        // Portals older than the handle_token convention chose the request's path themselves.
        const QString path = reply.value().path();
        if (m_responseSlot && path != m_requestPath) {
            const char* slot = m_responseSlot;
            stopListening();
            m_requestPath = path;
            m_responseSlot = slot;
            m_bus.connect(portalService, path, requestInterface, QStringLiteral("Response"), this, slot);
        }
    });
}

void PortalTrigger::stopListening()
{
    if (m_responseSlot)
        m_bus.disconnect(portalService, m_requestPath, requestInterface, QStringLiteral("Response"), this,
                         m_responseSlot);
    m_responseSlot = nullptr;
    m_requestPath.clear();
}

void PortalTrigger::sessionCreated(uint response, const QVariantMap& results)
{
    stopListening();
    if (!m_policy)
        return;
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    // Documented as a string; some portals send it as an object path.
    m_session = handle.metaType() == QMetaType::fromType<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                                           : handle.toString();
    if (response != 0 || m_session.isEmpty()) {
        fail(QStringLiteral("the desktop portal opened no shortcuts session (answer %1)").arg(response));
        return;
    }
    //% "Show the clipboard history"
    const QString description = qtTrId("trigger.portal.description");
    const PortalShortcut toggle{shortcutId,
                                {{QStringLiteral("description"), description},
                                 {QStringLiteral("preferred_trigger"), preferredTrigger}}};
    request(QStringLiteral("BindShortcuts"),
            {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(QList<PortalShortcut>{toggle}),
             QString()},
            {}, SLOT(shortcutsBound(uint,QVariantMap)));
}

void PortalTrigger::shortcutsBound(uint response, const QVariantMap&)
{
    stopListening();
    if (!m_policy)
        return;
    if (response != 0) {
        fail(QStringLiteral("the desktop did not bind the shortcut (answer %1)").arg(response));
        return;
    }
    setHeld(true);
    Q_EMIT bindingAnswered();
}

void PortalTrigger::activated(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    if (!m_policy || arguments.size() < 2 || arguments.at(0).value<QDBusObjectPath>().path() != m_session
        || arguments.at(1).toString() != shortcutId)
        return;
    TapEvent event;
    event.type = TapEvent::Type::ShortcutActivated;
    m_policy->decide(event);
}

void PortalTrigger::setHeld(bool held)
{
    if (m_held.exchange(held) != held && m_policy)
        m_policy->triggerHeldChanged(held);
}

void PortalTrigger::fail(const QString& why)
{
    logFallback(why);
    setHeld(false);
    Q_EMIT bindingAnswered();
}

} // namespace vantor::platform
