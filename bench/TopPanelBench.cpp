// Measures the top-edge panel on a real X server, in process, over a history of 500 clips of
// which 50 are images:
//   - the pointer enters the hover strip (an XTEST motion, seen by the keyboard tap's RECORD
//     connection like any other) -> the first frame of the peeking shape is on screen
//   - open() (what the trigger calls) -> the first frame of the open panel is on screen
// Run it with a display (scripts/run-benchmarks.sh starts one when there is none).

#include "BenchSupport.h"
#include "PanelBenchSupport.h"
#include "clipboard/ClipHistory.h"
#include "i18n/Translations.h"
#include "keyboard/HotkeyMonitor.h"
#include "panels/ClipPresentation.h"
#include "panels/PanelContentModel.h"
#include "panels/PanelImageProvider.h"
#include "panels/PanelTabSource.h"
#include "panels/TopPanelController.h"
#include "platform/fake/FakeReducedMotion.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/x11/X11Backend.h"
#include "platform/x11/X11Workspace.h"
#include "platform/x11/X11WindowEffects.h"
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QScreen>
#include <QTemporaryDir>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

using vantor::bench::pause;
using vantor::bench::percentile;
using vantor::bench::untilNextFrame;

// Moves the pointer as a mouse would: XTEST motion to an absolute position.
class Pointer {
public:
    Pointer()
        : m_connection(xcb_connect(nullptr, nullptr))
        , m_root(xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root)
    {
    }
    ~Pointer() { xcb_disconnect(m_connection); }
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    // A window under the pointer that follows its motion, as an application's window on a
    // desktop does. Over the bare root window nothing else on the display gets output, and
    // the X server holds the recorded motion back until something does.
    void coverScreen(const QRect& area)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        const uint32_t values[] = {XCB_EVENT_MASK_POINTER_MOTION};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, int16_t(area.x()), int16_t(area.y()),
                          uint16_t(area.width()), uint16_t(area.height()), 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, values);
        xcb_map_window(m_connection, window);
        xcb_flush(m_connection);
    }

    void moveTo(QPoint at)
    {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(at.x()),
                            int16_t(at.y()), 0);
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root;
};

void report(const char* what, const std::vector<double>& samples, const char* goal)
{
    if (samples.empty()) {
        std::printf("%s: no samples\n", what);
        return;
    }
    std::printf("%s, %zu rounds:\n  p50 %.1f ms  p95 %.1f ms  max %.1f ms   (goal: %s)\n", what, samples.size(),
                percentile(samples, 0.5), percentile(samples, 0.95), percentile(samples, 1.0), goal);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    vantor::i18n::install(app);
    QTemporaryDir dir;
    vantor::bench::fillHistory(dir.path() + QStringLiteral("/data"));

    vantor::ClipStore store(dir.path() + QStringLiteral("/data"));
    vantor::SettingsStore settingsStore(dir.path() + QStringLiteral("/config"));
    vantor::AppSettings settings(settingsStore);
    // The real one: the panel asks it where the pointer is.
    vantor::platform::X11Workspace workspace;
    vantor::platform::X11WindowEffects effects;
    vantor::ClipHistory history(store);
    vantor::PanelTabs tabs(history);
    vantor::ClipPresentation presentation(store, workspace);
    QQmlEngine engine;
    vantor::PanelImageProvider::install(engine, history, presentation);
    // Made after the panel, which reads its session, but given up after it, as the application
    // does: a view that outlived its model would run its bindings against nothing.
    std::optional<vantor::PanelContentModel> content;
    const vantor::platform::FakeReducedMotion reducedMotion;
    vantor::TopPanelController controller(engine, effects, history, tabs, settings, workspace, reducedMotion);
    content.emplace(history, tabs, presentation, controller.session());
    controller.setContentModel(&*content);

    // The keyboard tap as the application runs it: it reports the pointer's crossings.
    vantor::platform::X11Backend backend;
    vantor::HotkeyMonitor monitor(settings, backend.createTriggerSource(), backend.createInputObserver());
    QObject::connect(&monitor, &vantor::HotkeyMonitor::pointerZoneChanged, &controller,
                     &vantor::TopPanelController::handlePointerZoneChanged);
    QObject::connect(&controller, &vantor::TopPanelController::pointerZonesChanged, &monitor,
                     &vantor::HotkeyMonitor::setPointerZones);
    Pointer pointer;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint away(screen.center().x(), screen.top() + screen.height() * 2 / 3);
    pointer.coverScreen(screen);
    pointer.moveTo(away);
    controller.start();
    monitor.start();
    if (!monitor.isTapRunning()) {
        std::printf("the keyboard tap does not run on this display (RECORD, XTEST?)\n");
        return 1;
    }
    monitor.setPointerZones(controller.pointerZones());
    controller.prepare();
    pause(1000);

    QElapsedTimer clock;
    clock.start();
    const int rounds = 40;
    std::vector<double> peeks;
    for (int i = 0; i < rounds; ++i) {
        const qint64 startedAt = clock.nsecsElapsed();
        pointer.moveTo(controller.hoverZone().center());
        const double ms = untilNextFrame(controller.panel(), clock, startedAt);
        if (ms >= 0 && controller.state().isPeeking())
            peeks.push_back(ms);
        pause(300);
        pointer.moveTo(away);
        pause(vantor::TopPanelController::orderOutDelay.count() + 300);
    }

    std::vector<double> openings;
    for (int i = 0; i < rounds; ++i) {
        const qint64 startedAt = clock.nsecsElapsed();
        controller.open({away, true});
        const double ms = untilNextFrame(controller.panel(), clock, startedAt);
        if (ms >= 0)
            openings.push_back(ms);
        pause(400);
        controller.close();
        pause(vantor::TopPanelController::orderOutDelay.count() + 300);
    }

    report("pointer enters the strip -> first frame of the peeking shape", peeks, "p50 <= 30 ms");
    report("open -> first frame of the open panel (500 clips, 50 images)", openings, "p50 <= 50, p95 <= 100 ms");
    return 0;
}
