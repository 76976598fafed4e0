#include "cli/CliSupport.h"

#include "cli/CommandLine.h"
#include "common/BusNames.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <algorithm>

namespace vantor::cli {

void print(std::FILE* stream, const QByteArray& text)
{
    if (!stream)
        return;
    std::fwrite(text.constData(), 1, size_t(text.size()), stream);
    std::fflush(stream);
}

void print(std::FILE* stream, const QString& text) { print(stream, text.toUtf8()); }

int usageError(std::FILE* err, const QString& message)
{
    print(err, QStringLiteral("vantor: %1\nTry 'vantor --help'.\n").arg(message));
    return UsageError;
}

RunningCall callRunning(const QString& method, const QVariantList& arguments, std::FILE* err, int timeoutMs,
                        bool quietWhenNotRunning, AutoStart autoStart)
{
    // A start through the bus ends when Vantor has started and answered; a slow machine
    // needs more than the few seconds a running Vantor may take to answer.
    constexpr int startTimeoutMs = 30000;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (!quietWhenNotRunning)
            print(err, QStringLiteral("vantor: no D-Bus session bus, so the running Vantor cannot be reached\n"));
        return {std::nullopt, true};
    }
    QDBusMessage call = QDBusMessage::createMethodCall(bus::serviceName(), bus::objectPath(), bus::interfaceName(), method);
    call.setArguments(arguments);
    call.setAutoStartService(autoStart == AutoStart::Yes);
    if (autoStart == AutoStart::Yes && !bus.interface()->isServiceRegistered(bus::serviceName()))
        timeoutMs = std::max(timeoutMs, startTimeoutMs);
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {reply, false};
    // The bus says ServiceUnknown when it could start nobody, NameHasNoOwner when it was not
    // asked to start anybody.
    const bool absent = reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
    if (absent && quietWhenNotRunning)
        return {std::nullopt, true};
    if (absent)
        print(err, QStringLiteral("vantor: Vantor is not running (start it with 'vantor')\n"));
    else if (reply.errorName().startsWith(bus::errorPrefix()))
        print(err, QStringLiteral("vantor: %1\n").arg(reply.errorMessage()));
    else
        print(err, QStringLiteral("vantor: the running Vantor did not answer: %1\n").arg(reply.errorMessage()));
    return {std::nullopt, absent};
}

} // namespace vantor::cli
