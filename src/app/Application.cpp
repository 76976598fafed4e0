#include "app/Application.h"

#include "app/AppDelegate.h"
#include "app/SingleInstance.h"
#include "common/Log.h"
#include "i18n/Translations.h"
#include "platform/Locations.h"
#include "platform/Pasteboard.h"
#include "platform/PlatformFactory.h"
#include "platform/SoundPlayer.h"
#include "platform/KeyboardLayout.h"
#include "platform/InputObserver.h"
#include "platform/KeyInjector.h"
#include "platform/TriggerSource.h"
#include "platform/WindowEffects.h"
#include "platform/Workspace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QQuickWindow>
#include <QSocketNotifier>

#include <csignal>
#include <malloc.h>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace vantor {

namespace {

int signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop normally, so image work in flight is finished
// and the database is closed cleanly.
void quitOnTerminationSignals(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[0], &byte, 1);
        app.quit();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void showStoreFailure(const QString& error)
{
    QMessageBox alert(QMessageBox::Critical, QStringLiteral("Vantor"), qtTrId("error.storeInit.title"),
                      QMessageBox::Ok);
    alert.setInformativeText(error);
    alert.exec();
}

// A Wayland session served through XWayland sees only part of what is copied: the user is
// told once (the marker beside the settings remembers it), the log says it at every start.
void noticeXWaylandOnce()
{
    const QString marker = platform::configDirectory() + QStringLiteral("/xwayland-notice-shown");
    if (QFile::exists(marker))
        return;
    QDir().mkpath(platform::configDirectory());
    QFile(marker).open(QIODevice::WriteOnly);
    auto* notice = new QMessageBox(QMessageBox::Information, QStringLiteral("Vantor"), qtTrId("notice.xwayland.title"),
                                   QMessageBox::Ok);
    notice->setInformativeText(qtTrId("notice.xwayland.body"));
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->open();
}

} // namespace

int runApplication(int argc, char** argv)
{
#ifdef __GLIBC__
    // Copied images pass through in buffers of many megabytes. A fixed threshold keeps
    // them in their own mappings, which go back to the system when freed; glibc's moving
    // threshold would keep them in the heap for the life of the process.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
    platform::BackendChoice choice = platform::chooseBackend(QProcessEnvironment::systemEnvironment());
    if (!choice.backend) {
        std::fprintf(stderr, "vantor: %s\n", qPrintable(choice.reason));
        return 1;
    }
    const std::unique_ptr<platform::PlatformBackend> backend = std::move(choice.backend);
    logLine(QStringLiteral("Vantor: desktop backend %1: %2").arg(backend->name(), choice.reason));
    // Qt's windows must live on the display the backend serves (a Wayland session served by
    // X11 draws through XWayland), unless the user said otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !backend->qtPlatform().isEmpty())
        qputenv("QT_QPA_PLATFORM", backend->qtPlatform());
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The panels are small and mostly text: drawn in software they open faster and take a
    // fraction of the memory a GL context costs. QT_QUICK_BACKEND still chooses otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    i18n::install(app);

    // `vantor settings` becomes the application when none is running, and then shows the
    // settings window as soon as it has started.
    const bool settingsRequested = QCoreApplication::arguments().value(1) == QLatin1String("settings");
    SingleInstance instance;
    switch (instance.claim()) {
    case SingleInstance::Claim::AlreadyRunning: {
        QString error;
        const QString request = settingsRequested ? QStringLiteral("openSettings") : QStringLiteral("reopen");
        if (!SingleInstance::askRunning(request, &error)) {
            std::fprintf(stderr, "vantor: another instance is running but did not answer: %s\n",
                         qPrintable(error));
            return 1;
        }
        return 0;
    }
    case SingleInstance::Claim::NoBus:
        std::fprintf(stderr, "vantor: no D-Bus session bus; running without the single-instance guard\n");
        break;
    case SingleInstance::Claim::Owner:
        break;
    }

    AppDelegate::Platform desktop;
    desktop.pasteboard = backend->createPasteboard();
    desktop.workspace = backend->createWorkspace();
    desktop.triggerSource = backend->createTriggerSource();
    desktop.inputObserver = backend->createInputObserver();
    desktop.keyInjector = backend->createKeyInjector();
    desktop.sounds = backend->createSoundPlayer();
    desktop.windowEffects = backend->createWindowEffects();
    desktop.keyboardLayout = backend->createKeyboardLayout();
    if (backend->canWatchPrimarySelection())
        desktop.primarySelection = [selections = backend.get()] { return selections->createPrimarySelection(); };
    AppDelegate delegate(std::move(desktop), platform::dataDirectory(), platform::configDirectory());
    QString error;
    if (!delegate.start(&error)) {
        // The alert waits for the user; meanwhile the command line learns why nothing happens.
        instance.setHistoryUnavailable(error);
        showStoreFailure(error);
        return 1;
    }
    instance.serve(delegate);
    if (settingsRequested)
        delegate.openSettings();
    if (choice.waylandWithoutDataControl)
        noticeXWaylandOnce();
    quitOnTerminationSignals(app);
    return app.exec();
}

} // namespace vantor
