// Measures the floating panel on a real X server, in process, over a history of 500 clips of
// which 50 are photographic 4K screenshots (3840x2160 PNG files of 10 MB and more):
//   - open() (what the trigger calls) -> the first frame of the open panel is on screen
//   - scrolling the list from top to bottom, a wheel step per frame -> each frame's time,
//     while the thumbnails of rows coming into view are decoded
//   - a search keystroke (the query changes) -> the list's next frame is on screen
//   - resident memory once the panel has been opened
// Run it with a display (scripts/run-benchmarks.sh starts one when there is none).

#include "BenchSupport.h"
#include "FrameTiming.h"
#include "PanelBenchSupport.h"
#include "clipboard/ClipStore.h"
#include "clipboard/ClipHistory.h"
#include "i18n/Translations.h"
#include "panels/ClipPresentation.h"
#include "panels/FloatPanelController.h"
#include "panels/OverlayWindow.h"
#include "panels/PanelContentModel.h"
#include "panels/PanelImageProvider.h"
#include "panels/PanelTabSource.h"
#include "platform/fake/FakeReducedMotion.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/x11/X11WindowEffects.h"
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <malloc.h>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using vantor::bench::pause;
using vantor::bench::percentile;
using vantor::bench::untilNextFrame;

qint64 residentKiB()
{
    return vantor::bench::residentKiB(QCoreApplication::applicationPid());
}


// A screenshot of a photograph as PNG compresses it: smooth gradients and soft shapes under
// sensor-like noise, so that the file is as large and as slow to decode as a real one.
QImage photographicScreenshot(int seed)
{
    QImage image(3840, 2160, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, image.width(), image.height());
    sky.setColorAt(0, QColor::fromHsv((seed * 53) % 360, 120, 230));
    sky.setColorAt(1, QColor::fromHsv((seed * 53 + 140) % 360, 200, 90));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    quint32 random = 2654435761u * quint32(seed + 1);
    const auto next = [&random] {
        random = random * 1664525u + 1013904223u;
        return random >> 8;
    };
    for (int blob = 0; blob < 40; ++blob) {
        const QPointF centre(next() % 3840, next() % 2160);
        const qreal radius = 80 + next() % 600;
        QRadialGradient glow(centre, radius);
        glow.setColorAt(0, QColor::fromHsv(int(next() % 360), 150, 250, 200));
        glow.setColorAt(1, Qt::transparent);
        painter.setBrush(glow);
        painter.drawEllipse(centre, radius, radius);
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(next() % 13) - 6;
            const QRgb pixel = line[x];
            line[x] = qRgb(std::clamp(qRed(pixel) + noise, 0, 255), std::clamp(qGreen(pixel) + noise, 0, 255),
                           std::clamp(qBlue(pixel) + noise, 0, 255));
        }
    }
    return image;
}

// The history of 500 clips with photographic 4K screenshots for its 50 images.
void fillHistory(const QString& directory)
{
    QTemporaryDir pictures;
    // A few distinct pictures, each stored under many names: every clip's file is still
    // decoded on its own, and making 50 of them would take minutes.
    const int distinct = 5;
    QStringList originals;
    qint64 bytes = 0;
    for (int seed = 0; seed < distinct; ++seed) {
        originals.append(pictures.filePath(QStringLiteral("photo-%1.png").arg(seed)));
        photographicScreenshot(seed).save(originals.last(), "PNG");
        bytes += QFileInfo(originals.last()).size();
    }
    std::printf("images: 3840x2160 PNG, %.1f MB each on average\n", double(bytes) / distinct / 1e6);
    vantor::bench::fillHistory(directory, [&originals, distinct](int i, const QString& path) {
        QFile::copy(originals.at((i / 10) % distinct), path);
    });
}

// Scrolls the list from its top to its end, one wheel step per frame: each frame's time from
// the step to the frame on screen.
std::vector<double> scrollThrough(vantor::OverlayWindow* window, QQuickItem* list, const QElapsedTimer& clock)
{
    const qreal wheelStep = 60; // px: a wheel notch scrolls about a row and a half
    std::vector<double> frames;
    list->setProperty("contentY", list->property("originY"));
    untilNextFrame(window, clock, clock.nsecsElapsed());
    pause(200);
    while (!list->property("atYEnd").toBool()) {
        const qint64 startedAt = clock.nsecsElapsed();
        list->setProperty("contentY", list->property("contentY").toReal() + wheelStep);
        const double ms = untilNextFrame(window, clock, startedAt);
        if (ms >= 0)
            frames.push_back(ms);
    }
    return frames;
}

void printScrolling(const char* label, const std::vector<double>& frames)
{
    if (frames.empty()) {
        std::printf("%s: no frames\n", label);
        return;
    }
    const auto over = std::count_if(frames.cbegin(), frames.cend(), [](double ms) { return ms > 16.0; });
    std::printf("%s, %zu frames:\n  p50 %.1f ms  p95 %.1f ms  max %.1f ms, %td over 16 ms   (goal: none over 16 ms)\n",
                label, frames.size(), percentile(frames, 0.5), percentile(frames, 0.95), percentile(frames, 1.0),
                over);
}

} // namespace

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // As the application does at start-up (Application.cpp).
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
    QGuiApplication app(argc, argv);
    vantor::i18n::install(app);
    QTemporaryDir dir;
    fillHistory(dir.path() + QStringLiteral("/data"));
    const qint64 baseKiB = residentKiB();

    vantor::ClipStore store(dir.path() + QStringLiteral("/data"));
    vantor::SettingsStore settingsStore(dir.path() + QStringLiteral("/config"));
    vantor::AppSettings settings(settingsStore);
    vantor::platform::FakeWorkspace workspace;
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
    vantor::FloatPanelController controller(engine, effects, history, tabs, settings, workspace, reducedMotion);
    content.emplace(history, tabs, presentation, controller.session());
    controller.setContentModel(&*content);
    if (qEnvironmentVariableIsSet("PANEL_BENCH_STUB"))
        controller.setContentSource(QUrl::fromLocalFile(qEnvironmentVariable("PANEL_BENCH_STUB")));

    const qint64 modelKiB = residentKiB();
    controller.prepare();
    const qint64 preparedKiB = residentKiB();
    if (QQuickItem* list = controller.panel()->rootObject()->findChild<QQuickItem*>(QStringLiteral("clipList"))) {
        QQuickItem* contentItem = list->property("contentItem").value<QQuickItem*>();
        std::printf("list %.0fx%.0f with %zu delegates\n", list->width(), list->height(),
                    size_t(contentItem ? contentItem->childItems().size() : 0));
    }
    std::printf("resident memory: %.1f MB with the history model, %.1f MB with the panel's view loaded\n",
                double(modelKiB) / 1024.0, double(preparedKiB) / 1024.0);

    QElapsedTimer clock;
    clock.start();
    std::vector<double> openings;
    double firstOpening = -1;
    const int rounds = 40;
    for (int i = 0; i < rounds; ++i) {
        const qint64 startedAt = clock.nsecsElapsed();
        controller.open(QPoint(600, 300));
        if (i == 0)
            std::printf("first open() call returned after %.1f ms\n", double(clock.nsecsElapsed() - startedAt) / 1e6);
        const double ms = untilNextFrame(controller.panel(), clock, startedAt);
        if (i == 0)
            firstOpening = ms;
        else if (ms >= 0)
            openings.push_back(ms);
        pause(400);
        if (i == 0)
            std::printf("resident memory with the panel opened once: %.1f MB (%.1f MB before the history was loaded)\n",
                        double(residentKiB()) / 1024.0, double(baseKiB) / 1024.0);
        controller.close();
        pause(400);
    }

    // Scrolling: first with every thumbnail still to be made, then again.
    std::vector<double> firstScroll;
    std::vector<double> secondScroll;
    if (QQuickItem* list = controller.panel()->rootObject()->findChild<QQuickItem*>(QStringLiteral("clipList"))) {
        controller.open(QPoint(600, 300));
        pause(600);
        firstScroll = scrollThrough(controller.panel(), list, clock);
        secondScroll = scrollThrough(controller.panel(), list, clock);
        controller.close();
        pause(400);
    }

    controller.open(QPoint(600, 300));
    pause(600);
    std::vector<double> searches;
    const QString typed = QStringLiteral("entry 4 with");
    for (int round = 0; round < 3; ++round) {
        for (int length = 1; length <= typed.size(); ++length) {
            const qint64 startedAt = clock.nsecsElapsed();
            controller.session().setSearchQuery(typed.left(length));
            const double ms = untilNextFrame(controller.panel(), clock, startedAt);
            if (ms >= 0)
                searches.push_back(ms);
        }
        controller.session().setSearchQuery(QString());
        pause(100);
    }
    controller.close();
    pause(400);

    std::printf("open -> first frame of the open panel (500 clips, 50 images), %zu reopenings:\n", openings.size());
    std::printf("  p50 %.1f ms  p95 %.1f ms  max %.1f ms; the very first opening %.1f ms   (goal: p50 <= 50, p95 <= 100)\n",
                percentile(openings, 0.5), percentile(openings, 0.95), percentile(openings, 1.0), firstOpening);
    printScrolling("scrolling top to end, thumbnails being made", firstScroll);
    printScrolling("scrolling top to end again", secondScroll);
    std::printf("search keystroke -> next frame of the list, %zu keystrokes:\n", searches.size());
    std::printf("  p50 %.1f ms  p95 %.1f ms  max %.1f ms   (goal: <= 16 ms)\n", percentile(searches, 0.5),
                percentile(searches, 0.95), percentile(searches, 1.0));
    return 0;
}
