#include "AppHarness.h"

#include <QSet>

#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace vantor::test {

PrivateBus::PrivateBus()
{
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--print-address=1")});
    if (m_daemon.waitForReadyRead(10000))
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    EXPECT_FALSE(m_address.isEmpty()) << "dbus-daemon did not start";
}

PrivateBus::~PrivateBus()
{
    m_daemon.terminate();
    m_daemon.waitForFinished(5000);
}

VantorProcess::VantorProcess(const PrivateBus& bus)
    : m_bus(bus)
    , m_program(binaryPath(QStringLiteral("src/app/vantor")))
{
    QDir().mkpath(configDir());
    QDir().mkpath(xdgDataHome() + QStringLiteral("/applications"));
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
}

VantorProcess::~VantorProcess()
{
    stop();
}

QProcessEnvironment VantorProcess::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VANTOR_DATA_DIR"), dataDir());
    env.insert(QStringLiteral("VANTOR_CONFIG_DIR"), configDir());
    env.insert(QStringLiteral("XDG_DATA_HOME"), xdgDataHome());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), xdgConfigHome());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // start() waits for the line that ends the start-up's deferred work.
    QString rules = env.value(QStringLiteral("QT_LOGGING_RULES"));
    if (!rules.contains(QStringLiteral("vantor.app.info=true")))
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   (rules.isEmpty() ? QString() : rules + QLatin1Char('\n')) + QStringLiteral("vantor.app.info=true"));
    return env;
}

void VantorProcess::writeSettings(const QByteArray& json)
{
    QFile file(configDir() + QStringLiteral("/settings.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json);
}

QJsonObject VantorProcess::settings() const
{
    QFile file(configDir() + QStringLiteral("/settings.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void VantorProcess::markOnboardingDone()
{
    QFile file(configDir() + QStringLiteral("/settings.json"));
    QJsonObject contents;
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        file.close();
        // A file a test damaged on purpose stays as it is.
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return;
        contents = document.object();
        if (contents.contains(QStringLiteral("onboardingCompleted")))
            return;
    }
    contents.insert(QStringLiteral("onboardingCompleted"), QJsonObject{{QStringLiteral("bool"), true}});
    writeSettings(QJsonDocument(contents).toJson());
}

void VantorProcess::launch(const QStringList& arguments)
{
    if (!m_firstRun)
        markOnboardingDone();
    m_process.setProcessEnvironment(environment());
    m_process.start(m_program, arguments);
}

int VantorProcess::waitForExit(int timeoutMs)
{
    if (!QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; }, timeoutMs))
        return -1;
    log();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

bool VantorProcess::start(const QStringList& arguments)
{
    const qsizetype earlierLog = log().size();
    launch(arguments);
    if (!m_process.waitForStarted(10000))
        return false;
    QDBusConnection bus = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("vantor-test"));
    const bool registered = QTest::qWaitFor(
        [&] {
            return m_process.state() != QProcess::Running
                || bus.interface()->isServiceRegistered(QStringLiteral("app.vantor.Vantor")).value();
        },
        20000);
    if (!registered || m_process.state() != QProcess::Running)
        return false;
    // The answer comes once the start-up is done; the work it leaves for a moment later (the
    // panels' views) is waited for too, so that tests neither measure it nor meet its windows.
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        QStringLiteral("app.vantor.Vantor"), QStringLiteral("/app/vantor/Vantor"), QStringLiteral("app.vantor.Vantor"),
        QStringLiteral("ping"));
    const QDBusMessage reply = bus.call(ping, QDBus::Block, 60000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qWarning("vantor did not answer: %s", qPrintable(reply.errorMessage()));
        return false;
    }
    if (!QTest::qWaitFor([&] { return !isRunning() || log().indexOf(QStringLiteral("start-up finished"), earlierLog) >= 0; }, 60000)) {
        qWarning("vantor did not finish its start-up");
        return false;
    }
    return isRunning();
}

bool VantorProcess::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

void VantorProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    log();
}

void VantorProcess::killNow()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
    log();
}

QString VantorProcess::log()
{
    m_log += QString::fromUtf8(m_process.readAllStandardError());
    return m_log;
}

QJsonArray VantorProcess::list()
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(m_program, {QStringLiteral("list"), QStringLiteral("--json")});
    process.waitForFinished(20000);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(process.readAllStandardOutput()).array();
}

QJsonArray VantorProcess::waitForHistory(const std::function<bool(const QJsonArray&)>& predicate, int timeoutMs)
{
    // While the application is still starting, its store may be half made: a listing then
    // fails, which only counts when it still fails at the end.
    QJsonArray history;
    const bool satisfied = QTest::qWaitFor(
        [&] {
            const VantorProcess::CommandResult result = command({QStringLiteral("list"), QStringLiteral("--json")});
            history = QJsonDocument::fromJson(result.out.toUtf8()).array();
            return result.exitCode == 0 && predicate(history);
        },
        timeoutMs);
    return satisfied ? history : list();
}

VantorProcess::CommandResult VantorProcess::command(const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(m_program, arguments);
    CommandResult result;
    if (!process.waitForFinished(20000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

bool VantorProcess::callReopen(int timeoutMs)
{
    return callWithoutArguments(QStringLiteral("reopen"), timeoutMs);
}

bool VantorProcess::callPing(int timeoutMs)
{
    return callWithoutArguments(QStringLiteral("ping"), timeoutMs);
}

bool VantorProcess::callWithoutArguments(const QString& method, int timeoutMs)
{
    QDBusConnection bus = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("vantor-test"));
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("app.vantor.Vantor"), QStringLiteral("/app/vantor/Vantor"), QStringLiteral("app.vantor.Vantor"),
        method);
    return bus.call(call, QDBus::Block, timeoutMs).type() == QDBusMessage::ReplyMessage;
}

ClipOwner::~ClipOwner()
{
    kill();
}

std::unique_ptr<ClipOwner> ClipOwner::xclip(const QByteArray& data, const QString& target, int loops)
{
    std::unique_ptr<ClipOwner> owner = xclipOnRelease(data, target, loops);
    owner->release();
    return owner;
}

std::unique_ptr<ClipOwner> ClipOwner::xclipOnRelease(const QByteArray& data, const QString& target, int loops)
{
    auto owner = std::make_unique<ClipOwner>();
    owner->m_data = data;
    owner->m_target = target;
    owner->m_loops = loops;
    QStringList arguments = {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                             QStringLiteral("-t"), target, QStringLiteral("-i")};
    if (loops > 0)
        arguments += {QStringLiteral("-loops"), QString::number(loops)};
    owner->m_process.start(QStringLiteral("xclip"), arguments);
    EXPECT_TRUE(owner->m_process.waitForStarted(10000));
    owner->m_process.write(data);
    // All of it now: what is left is written only while the event loop runs.
    while (owner->m_process.bytesToWrite() > 0 && owner->m_process.waitForBytesWritten(10000)) {
    }
    return owner;
}

void ClipOwner::release()
{
    // xclip owns the selection once it has read all of its input. Until then another program
    // owns it, and that one's content is not ours to read (it may be a secret): wait for
    // xclip's own offer first, which asks for nothing but the list of targets.
    m_process.closeWriteChannel();
    // A huge content is for a test of what Vantor refuses to read: once a reader gives up
    // halfway, xclip serves nobody any more, so the test waits for Vantor instead.
    if (m_data.size() > 1024 * 1024)
        return;
    const auto readAs = [&](const QString& target) {
        return runCommand(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                    QStringLiteral("-t"), target, QStringLiteral("-o")});
    };
    if (m_loops > 0) {
        // It may serve its requests and quit at once, leaving Vantor to serve its content:
        // any owner will do.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !readAs(QStringLiteral("TARGETS")).isEmpty(); }, 20000));
        return;
    }
    const QSet<QByteArray> offered = {"TARGETS", m_target.toUtf8()};
    QByteArray lastTargets;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            lastTargets = readAs(QStringLiteral("TARGETS"));
            const QList<QByteArray> targets = lastTargets.split('\n');
            QSet<QByteArray> names;
            for (const QByteArray& name : targets)
                if (!name.trimmed().isEmpty())
                    names.insert(name.trimmed());
            return names == offered;
        },
        20000))
        << "xclip did not take the clipboard for " << m_data.left(80).toStdString() << "; the clipboard offers "
        << lastTargets.toStdString() << "; xclip still has " << m_process.bytesToWrite() << " bytes to read";
    // An earlier xclip offers the same targets: contents are told apart by reading them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return readAs(m_target) == m_data; }, 20000))
        << "xclip did not take the clipboard for " << m_data.left(80).toStdString();
}

std::unique_ptr<ClipOwner> ClipOwner::tool(const QStringList& arguments, const QString& program)
{
    auto owner = std::make_unique<ClipOwner>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    owner->m_process.setProcessEnvironment(env);
    owner->m_process.start(binaryPath(QStringLiteral("tests/tools/") + program), arguments);
    EXPECT_TRUE(QTest::qWaitFor([&] { return owner->output().contains(QStringLiteral("ready ")); }, 10000));
    const QString out = owner->output();
    const qsizetype at = out.indexOf(QStringLiteral("ready "));
    owner->m_windowId = out.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed();
    return owner;
}

QString ClipOwner::output()
{
    m_process.waitForReadyRead(10);
    m_output += QString::fromUtf8(m_process.readAllStandardOutput());
    return m_output;
}

void ClipOwner::sendLine(const QByteArray& line)
{
    m_process.write(line + '\n');
    m_process.waitForBytesWritten(1000);
}

bool ClipOwner::waitForExit(int timeoutMs)
{
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
}

void ClipOwner::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(m_process.processId()), SIGCONT);
    m_process.kill();
    m_process.waitForFinished(5000);
}

QByteArray runCommand(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return process.readAllStandardOutput();
}

QJsonObject findClip(const QJsonArray& history, const QString& text)
{
    for (const QJsonValue& value : history) {
        if (value.toObject().value(QStringLiteral("text")).toString() == text)
            return value.toObject();
    }
    return {};
}

void expectSteadyStreamKept(VantorProcess& app, CopyLoad::Client client, const char* session)
{
    CopyLoad load({app.program(), app.environment(), app.dataDir()}, client, app.dataDir() + QStringLiteral("/../load"));
    ASSERT_TRUE(load.run(CopyLoad::copiesFromEnvironment(100), 20)) << session << ": the copying client failed";
    const CopyLoadOutcome outcome = load.settle(30000);
    std::printf("%s: %s\n", session, qPrintable(outcome.summary()));
    EXPECT_EQ(outcome.duplicated, 0) << outcome.summary().toStdString();
    EXPECT_EQ(outcome.outOfOrder, 0) << outcome.summary().toStdString();
    if (outcome.keptPace(20))
        EXPECT_EQ(outcome.missed, 0) << outcome.summary().toStdString() << "\n" << app.log().toStdString();
    else
        std::printf("the machine did not keep the pace of 20 copies a second: missed copies are not counted\n");
}

} // namespace vantor::test
