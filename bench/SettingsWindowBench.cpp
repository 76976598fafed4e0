// Measures the settings window on a real X server, in process:
//   - show() (what the gear and the reopen call) -> the window's first frame, the first time
//     (the view is built) and on later openings (the window is reused)
//   - resident memory once the window has been opened and closed, against the idle process
//   - an edit of the settings file (written aside and renamed over it, as `vantor config` and
//     editors do) -> the running settings give the new value and have told their listeners
// Run it with a display (scripts/run-benchmarks.sh starts one when there is none).

#include "BenchSupport.h"
#include "i18n/Translations.h"
#include "platform/DesktopEntries.h"
#include "platform/fake/FakeWorkspace.h"
#include "settings/AppSettings.h"
#include "settings/AutostartEntry.h"
#include "settings/SettingsStore.h"
#include "settingswindow/SettingsModel.h"
#include "settingswindow/SettingsWindowController.h"
#include "settingswindow/UpdateChecker.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickView>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <malloc.h>
#include <vector>

// The views' module is linked in statically; the application imports it with its panels.
Q_IMPORT_QML_PLUGIN(VantorPlugin)

namespace {

using vantor::bench::percentile;

qint64 residentKiB() { return vantor::bench::residentKiB(QCoreApplication::applicationPid()); }

// show() -> the next frame of the window on screen, in ms.
double showToFrame(vantor::SettingsWindowController& controller)
{
    QElapsedTimer clock;
    QEventLoop loop;
    QMetaObject::Connection connection;
    double elapsed = -1;
    clock.start();
    controller.show();
    connection = QObject::connect(controller.window(), &QQuickWindow::frameSwapped, &loop, [&] {
        elapsed = double(clock.nsecsElapsed()) / 1e6;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return elapsed;
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    vantor::i18n::install(app);
    QTemporaryDir dir;
    vantor::SettingsStore store(dir.path());
    vantor::AppSettings settings(store);
    vantor::AutostartEntry autostart(dir.path() + QStringLiteral("/autostart/app.vantor.Vantor.desktop"));
    vantor::platform::DesktopEntries applications;
    vantor::SettingsModel model(settings, autostart, applications, nullptr, QStringLiteral("0.1.0"));
    vantor::UpdateChecker updates(settings, QStringLiteral("0.1.0"));
    // The application's engine exists before the window is asked for: the panels use it.
    QQmlEngine engine;
    vantor::platform::FakeWorkspace workspace;
    vantor::SettingsWindowController controller(engine, model, updates, workspace);
    settle(300);
    malloc_trim(0);
    const qint64 idle = residentKiB();

    const double first = showToFrame(controller);
    std::vector<double> later;
    for (int i = 0; i < 30; ++i) {
        settle(50);
        controller.close();
        settle(80);
        later.push_back(showToFrame(controller));
    }
    controller.close();
    settle(300);
    malloc_trim(0);
    const qint64 afterClose = residentKiB();

    // Every listener of the application runs in the emission of `changed`.
    std::vector<double> edits;
    for (int i = 0; i < 40; ++i) {
        const char* size = i % 2 == 0 ? "large" : "small";
        QEventLoop loop;
        const QMetaObject::Connection connection =
            QObject::connect(&settings, &vantor::AppSettings::changed, &loop, [&](const QString& key) {
                if (key == QLatin1String("panelSize"))
                    loop.quit();
            });
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        QSaveFile file(dir.path() + QStringLiteral("/settings.json"));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(R"({"panelSize": {"string": ")") + size + R"("}})");
        file.commit();
        loop.exec();
        QObject::disconnect(connection);
        if (settings.panelSize() == (i % 2 == 0 ? vantor::PanelSize::Large : vantor::PanelSize::Small))
            edits.push_back(double(clock.nsecsElapsed()) / 1e6);
        settle(20);
    }

    std::printf("settings window show -> first frame: first opening %.1f ms (goal <= 200)\n", first);
    std::printf("  later openings, %zu: p50 %.1f ms  p95 %.1f ms  max %.1f ms (goal <= 60)\n", later.size(),
                percentile(later, 0.5), percentile(later, 0.95), percentile(later, 1.0));
    std::printf("resident memory: idle %.1f MB, after opening and closing %.1f MB: +%.1f MB (goal <= 30)\n",
                double(idle) / 1024, double(afterClose) / 1024, double(afterClose - idle) / 1024);
    std::printf("settings file edited -> in effect, %zu of 40 edits: p50 %.1f ms  p95 %.1f ms  max %.1f ms (goal <= 100)\n",
                edits.size(), percentile(edits, 0.5), percentile(edits, 0.95), percentile(edits, 1.0));
    return 0;
}
