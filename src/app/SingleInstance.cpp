#include "app/SingleInstance.h"

#include "common/BusNames.h"
#include "shelf/ShelfViewModel.h"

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

bool SingleInstance::askRunning(const QString& method, QString* error)
{
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName(), objectPath(), serviceName(), method);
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
    return m_requests ? m_requests->handleReopen() : false;
}

bool SingleInstance::refuseWhileUnavailable()
{
    if (m_historyUnavailable.isEmpty())
        return false;
    if (calledFromDBus())
        sendErrorReply(bus::historyUnavailableError(),
                       QStringLiteral("the history cannot be opened: ") + m_historyUnavailable);
    return true;
}

namespace {

// Why a paste asked for on the command line did not happen; empty when it did.
QString notPastedReason(PasteService::Outcome outcome, qlonglong id)
{
    switch (outcome) {
    case PasteService::Outcome::Pasted:
    case PasteService::Outcome::Copied:
        return {};
    case PasteService::Outcome::CopiedOnly:
        return QStringLiteral("clip %1 is on the clipboard, but not pasted: Vantor cannot send keystrokes "
                              "(the keyboard trigger is not running)")
            .arg(id);
    case PasteService::Outcome::ContentGone:
        return QStringLiteral("clip %1 was not pasted: its content is gone (the image file was deleted)").arg(id);
    case PasteService::Outcome::ClipboardRefused:
        return QStringLiteral("clip %1 was not pasted: Vantor could not take the clipboard").arg(id);
    }
    return {};
}

} // namespace

bool SingleInstance::paste(qlonglong id)
{
    if (refuseWhileUnavailable())
        return false;
    const std::optional<PasteService::Outcome> outcome = m_requests ? m_requests->pasteClip(id) : std::nullopt;
    QString error = QStringLiteral("there is no clip with id %1").arg(id);
    QString name = bus::noSuchClipError();
    if (outcome) {
        error = notPastedReason(*outcome, id);
        name = bus::notPastedError();
    }
    if (error.isEmpty())
        return true;
    if (calledFromDBus())
        sendErrorReply(name, error);
    return false;
}

void SingleInstance::toggle()
{
    if (refuseWhileUnavailable())
        return;
    if (m_requests)
        m_requests->togglePanel();
}

void SingleInstance::openSettings()
{
    if (refuseWhileUnavailable())
        return;
    if (m_requests)
        m_requests->openSettings();
}

bool SingleInstance::pause(qlonglong milliseconds)
{
    if (!m_requests)
        return false;
    const std::optional<std::chrono::milliseconds> duration
        = milliseconds > 0 ? std::optional(std::chrono::milliseconds(milliseconds)) : std::nullopt;
    return m_requests->pauseRecording(duration);
}

bool SingleInstance::resume()
{
    return m_requests && m_requests->resumeRecording();
}

} // namespace vantor

namespace vantor {

bool SingleInstance::refuseShelfCall()
{
    if (refuseWhileUnavailable())
        return true;
    if (m_requests && m_requests->shelf())
        return false;
    if (calledFromDBus())
        sendErrorReply(bus::shelfError(), QStringLiteral("the shelf is not available"));
    return true;
}

QStringList SingleInstance::shelfAdd(const QStringList& paths)
{
    if (refuseShelfCall())
        return {};
    const bool viaBus = calledFromDBus();
    QDBusMessage request;
    QDBusConnection connection(QString{});
    if (viaBus) {
        setDelayedReply(true);
        request = message();
        connection = this->connection();
    }
    auto ids = std::make_shared<QStringList>();
    const std::optional<QStringList> added = m_requests->shelf()->addPaths(paths, [viaBus, request, connection, ids](const QStringList& failures) {
        if (!viaBus)
            return;
        if (failures.isEmpty())
            connection.send(request.createReply(QVariant(*ids)));
        else
            connection.send(request.createErrorReply(
                bus::shelfError(), QStringLiteral("could not copy to the shelf: %1").arg(failures.join(QStringLiteral(", ")))));
    });
    if (!added) {
        if (viaBus)
            connection.send(request.createErrorReply(bus::shelfError(),
                                                     QStringLiteral("only existing local files and folders can be shelved")));
        return {};
    }
    *ids = *added;
    return *added;
}

bool SingleInstance::shelfRemove(const QString& id)
{
    if (refuseShelfCall())
        return false;
    if (m_requests->shelf()->remove(id))
        return true;
    if (calledFromDBus())
        sendErrorReply(bus::shelfError(), QStringLiteral("there is no shelf item with id %1").arg(id));
    return false;
}

void SingleInstance::shelfClear()
{
    if (!refuseShelfCall())
        m_requests->shelf()->clearAll();
}

} // namespace vantor
