// Measures the keyboard trigger against a real X server: from an Alt+V typed through XTEST
// to the hotkey monitor's trigger signal on the main thread, over many presses.
// Run it with a display (scripts/run-benchmarks.sh starts one when there is none).

#include "BenchSupport.h"
#include "keyboard/HotkeyMonitor.h"
#include "platform/x11/X11Backend.h"
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using vantor::bench::percentile;

// evdev key codes + 8, as Xvfb's default keymap has them.
constexpr xcb_keycode_t leftAlt = 64;
constexpr xcb_keycode_t keyV = 55;

void fakeKey(xcb_connection_t* connection, xcb_keycode_t key, bool down)
{
    xcb_test_fake_input(connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir config;
    vantor::SettingsStore store(config.path());
    vantor::AppSettings settings(store);
    vantor::platform::X11Backend backend;
    vantor::HotkeyMonitor monitor(settings, backend.createTriggerSource(), backend.createInputObserver());
    QElapsedTimer clock;
    qint64 firedAt = -1;
    QEventLoop waiting;
    QObject::connect(&monitor, &vantor::HotkeyMonitor::trigger, [&] {
        firedAt = clock.nsecsElapsed();
        waiting.quit();
    });
    monitor.start();
    if (!monitor.isTapRunning()) {
        std::fprintf(stderr, "trigger_bench: the keyboard tap did not start (no X server with XTEST and RECORD?)\n");
        return 1;
    }

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0)
        return 1;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &waiting, &QEventLoop::quit);
    clock.start();
    const int presses = 200;
    std::vector<double> latenciesMs;
    for (int i = 0; i < presses; ++i) {
        firedAt = -1;
        fakeKey(connection, leftAlt, true);
        xcb_flush(connection);
        QTest::qWait(5);
        const qint64 pressedAt = clock.nsecsElapsed();
        fakeKey(connection, keyV, true);
        xcb_flush(connection);
        // An event loop of our own: QTest's waits poll every 10 ms, which would be measured.
        deadline.start(1000);
        waiting.exec();
        deadline.stop();
        const bool fired = firedAt >= 0;
        fakeKey(connection, keyV, false);
        fakeKey(connection, leftAlt, false);
        xcb_flush(connection);
        if (fired)
            latenciesMs.push_back(double(firedAt - pressedAt) / 1e6);
        // Apart from each other by more than the double-Alt window.
        QTest::qWait(40);
    }
    xcb_disconnect(connection);

    if (latenciesMs.empty()) {
        std::fprintf(stderr, "trigger_bench: no trigger fired\n");
        return 1;
    }
    std::printf("Alt+V (XTEST) -> trigger signal on the main thread, %zu of %d presses:\n", latenciesMs.size(), presses);
    std::printf("  p50 %.2f ms  p95 %.2f ms  max %.2f ms   (goal: p50 <= 5 ms)\n", percentile(latenciesMs, 0.5),
                percentile(latenciesMs, 0.95), percentile(latenciesMs, 1.0));
    return 0;
}
