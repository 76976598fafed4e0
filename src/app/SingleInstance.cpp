#include "app/SingleInstance.h"

#include "common/BusNames.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace vantor {

QString SingleInstance::serviceName()
{
    return bus::serviceName();
}

QString SingleInstance::objectPath()
{
    return bus::objectPath();
}

SingleInstance::SingleInstance(QObject* parent)
    : QObject(parent)
{
}

SingleInstance::Claim SingleInstance::claim()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Claim::NoBus;
    if (!bus.registerObject(objectPath(), this, QDBusConnection::ExportAllSlots))
        return Claim::NoBus;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        serviceName(), QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid())
        return Claim::NoBus;
    if (reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        bus.unregisterObject(objectPath());
        return Claim::AlreadyRunning;
    }
    return Claim::Owner;
}

bool SingleInstance::askRunningToReopen(QString* error)
{
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName(), objectPath(), serviceName(),
                                                       QStringLiteral("reopen"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        if (error)
            *error = reply.errorMessage();
        return false;
    }
    return true;
}

bool SingleInstance::reopen()
{
    return onReopen ? onReopen() : false;
}

bool SingleInstance::refuseWhileUnavailable()
{
    if (m_historyUnavailable.isEmpty())
        return false;
    if (calledFromDBus())
        sendErrorReply(bus::historyUnavailableError(), m_historyUnavailable);
    return true;
}

bool SingleInstance::paste(qlonglong id)
{
    if (refuseWhileUnavailable())
        return false;
    return onPaste ? onPaste(id) : false;
}

void SingleInstance::toggle()
{
    if (refuseWhileUnavailable())
        return;
    if (onToggle)
        onToggle();
}

} // namespace vantor
