#include "WaylandClient.h"

#include "TestSupport.h"
#include "WaylandTestDisplay.h"

#include "platform/wayland/WaylandInputConnection.h"
#include "platform/wayland/WaylandKeyInjector.h"

#include <QProcessEnvironment>
#include <QTest>

namespace vantor::test {

WaylandClient::WaylandClient(const QString& program, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLocal8Bit(testWaylandDisplay()));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    m_process.setProcessEnvironment(environment);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(program, arguments);
}

WaylandClient::~WaylandClient()
{
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

QString WaylandClient::output()
{
    m_output += QString::fromUtf8(m_process.readAllStandardOutput());
    return m_output;
}

bool WaylandClient::waitForOutput(const QString& text, int timeoutMs)
{
    return QTest::qWaitFor([&] { return output().contains(text); }, timeoutMs);
}

QString WaylandClient::tool(const QString& name)
{
    return binaryPath(QStringLiteral("tests/tools/") + name);
}

std::unique_ptr<platform::WaylandKeyInjector> plugInUserKeyboard()
{
    return platform::WaylandKeyInjector::create(
        std::make_shared<platform::WaylandInputConnection>(testWaylandDisplay().constData()));
}

} // namespace vantor::test
