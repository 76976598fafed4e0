// Capture completeness under load: 2,000 distinct copies at 20 a second by other clients
// (xclip on X11, wl-copy on the private headless sway), texts with images and file lists mixed
// in, while `vantor toggle` opens and closes the panel and `vantor list` runs alongside. Prints
// how many were missed, stored twice or stored out of order, for each desktop.
// Run it with a display (scripts/run-benchmarks.sh starts one, and the headless sway).
//
// Usage: capture_load_bench [COPIES]   (default 2000)

#include "CopyLoad.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <optional>

namespace {

using vantor::test::CopyLoad;

constexpr int perSecond = 20;

// One Vantor started on the desktop `platform` with a fresh history; stopped at the end.
class App {
public:
    explicit App(const QString& platform)
    {
        QDir().mkpath(dir.path() + QStringLiteral("/config"));
        QFile settings(dir.path() + QStringLiteral("/config/settings.json"));
        if (settings.open(QIODevice::WriteOnly))
            settings.write(R"({"onboardingCompleted": {"bool": true}})");
        settings.close();
        environment = QProcessEnvironment::systemEnvironment();
        for (const char* folder : {"data", "config", "xdg-data", "xdg-config"})
            QDir().mkpath(dir.path() + QLatin1Char('/') + QLatin1String(folder));
        environment.insert(QStringLiteral("VANTOR_DATA_DIR"), dataDir());
        environment.insert(QStringLiteral("VANTOR_CONFIG_DIR"), dir.path() + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + QStringLiteral("/xdg-data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("/xdg-config"));
        environment.insert(QStringLiteral("VANTOR_PLATFORM"), platform);
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vantor.app.info=true"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        // Into a file: a pipe nobody reads while the load runs would stop the application.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(logPath());
    }
    ~App()
    {
        process.terminate();
        if (!process.waitForFinished(10000))
            process.kill();
        process.waitForFinished(5000);
    }

    QString dataDir() const { return dir.path() + QStringLiteral("/data"); }
    QString logPath() const { return dir.path() + QStringLiteral("/log"); }

    // Until the start-up's deferred work is done (the log says so).
    bool start()
    {
        process.start(QStringLiteral(VANTOR_BINARY), {});
        QString log;
        const bool started = QTest::qWaitFor(
            [&] {
                QFile file(logPath());
                log = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
                return process.state() == QProcess::NotRunning || log.contains(QStringLiteral("start-up finished"));
            },
            60000);
        if (!started || process.state() != QProcess::Running) {
            std::fprintf(stderr, "capture_load_bench: Vantor did not start:\n%s\n", qPrintable(log));
            return false;
        }
        return true;
    }

    QTemporaryDir dir;
    QProcessEnvironment environment;
    QProcess process;
};

// Runs the load against a fresh Vantor; false when it could not be run at all.
bool measure(const char* label, const QString& platform, CopyLoad::Client client, int copies)
{
    App app(platform);
    if (!app.start())
        return false;
    CopyLoad load({QStringLiteral(VANTOR_BINARY), app.environment, app.dataDir()}, client,
                  app.dir.path() + QStringLiteral("/load"));
    if (!load.run(copies, perSecond)) {
        std::fprintf(stderr, "capture_load_bench: %s: a copying client failed\n", label);
        return false;
    }
    const vantor::test::CopyLoadOutcome outcome = load.settle(120000);
    std::printf("%-8s %s  (goal: 0 missed, 0 duplicated, 0 out of order)\n", label, qPrintable(outcome.summary()));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Options meant for Google Benchmark's programs (run-benchmarks.sh passes them to all) do
    // not apply here.
    int copies = 2000;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-')
            copies = QString::fromLocal8Bit(argv[i]).toInt();
    }
    if (copies <= 0) {
        std::fprintf(stderr, "usage: capture_load_bench [COPIES]\n");
        return 2;
    }
    bool ok = true;
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("X11      skipped: no display or no xclip\n");
    } else {
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        ok = measure("X11", QStringLiteral("x11"), CopyLoad::Client::Xclip, copies) && ok;
        if (!wayland.isEmpty())
            qputenv("WAYLAND_DISPLAY", wayland);
    }
    const QByteArray sway = qgetenv("VANTOR_TEST_WAYLAND_DISPLAY");
    if (sway.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("wl-copy")).isEmpty()) {
        std::printf("Wayland  skipped: no private headless sway (scripts/with-wayland.sh) or no wl-copy\n");
    } else {
        // The copying clients and Vantor meet on the private compositor only.
        qputenv("WAYLAND_DISPLAY", sway);
        qputenv("SWAYSOCK", qgetenv("VANTOR_TEST_SWAYSOCK"));
        ok = measure("Wayland", QStringLiteral("wayland"), CopyLoad::Client::WlCopy, copies) && ok;
    }
    return ok ? 0 : 1;
}
