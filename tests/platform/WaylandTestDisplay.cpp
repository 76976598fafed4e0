/*
 * Finds the private test compositor through an environment variable and runs command-line Wayland
 * clients against it. Optional input goes to the client's standard input and its standard output
 * is returned; a client that does not start or does not finish counts as a non-fatal test failure.
 */
#include "WaylandTestDisplay.h"

#include <QProcess>

namespace vantor::test {

QByteArray testWaylandDisplay()
{
    return qgetenv("VANTOR_TEST_WAYLAND_DISPLAY");
}

QByteArray runWaylandClient(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLocal8Bit(testWaylandDisplay()));
    process.setProcessEnvironment(environment);
    // wl-copy forks a server that outlives it and would hold an inherited pipe open.
    if (program == QLatin1String("wl-copy"))
        process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForStarted()) << qPrintable(program) << " is needed for this test";
    // A null input writes nothing, but the write channel is closed either way, so a client reading
    // standard input sees its end.
    if (!input.isNull()) {
        process.write(input);
    }
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(10000)) << qPrintable(program) << " did not finish";
    return process.readAllStandardOutput();
}

} // namespace vantor::test
