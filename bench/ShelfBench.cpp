// Measures the shelf on a real X server, in process:
//   - a drop of one 200 MB file -> the frame that shows its tile; the copy's speed against
//     `cp` of the same file in the same run; the longest stall of the main thread meanwhile
//   - switching the open panel to the Shelf tab with 200 items, 50 of them photos -> the
//     first frame of the tab
// Run it with a display (scripts/run-benchmarks.sh starts one when there is none).

#include "BenchSupport.h"
#include "FrameTiming.h"
#include "clipboard/ClipHistory.h"
#include "clipboard/ClipStore.h"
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
#include "shelf/ShelfImageProvider.h"
#include "shelf/ShelfStore.h"
#include "shelf/ShelfTabSource.h"
#include "shelf/ShelfViewModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

using vantor::bench::pause;
using vantor::bench::percentile;
using vantor::bench::untilNextFrame;
using Tab = vantor::PanelSessionState::Tab;

// 200 shelved items, every fourth a photo, written as the shelf would have copied them.
void fillShelf(const QString& dataDirectory)
{
    vantor::ShelfStore store(dataDirectory);
    QList<vantor::ShelfItem> items;
    QImage photo(2400, 1600, QImage::Format_RGB32);
    for (int i = 0; i < 200; ++i) {
        const bool isPhoto = i % 4 == 0;
        vantor::ShelfItem item{QUuid::createUuid(),
                               isPhoto ? QStringLiteral("IMG_%1.jpg").arg(i) : QStringLiteral("document %1.pdf").arg(i),
                               QDateTime::currentDateTimeUtc().addSecs(-i)};
        QDir().mkpath(store.itemDirectory(item));
        if (isPhoto) {
            photo.fill(QColor::fromHsv((i * 11) % 360, 140, 210));
            photo.save(store.copyPath(item), "JPEG", 85);
        } else {
            QFile file(store.copyPath(item));
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray(4096, 'p'));
        }
        items.append(item);
    }
    store.save(items);
}

QString makeBigFile(const QString& path, qint64 megabytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray chunk(1024 * 1024, '\0');
    for (qint64 i = 0; i < megabytes; ++i) {
        chunk.fill(char('a' + i % 26));
        file.write(chunk);
    }
    return path;
}

double cpSeconds(const QString& from, const QString& to)
{
    QElapsedTimer clock;
    clock.start();
    QProcess::execute(QStringLiteral("cp"), {from, to});
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    vantor::i18n::install(app);
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    fillShelf(data);

    vantor::ClipStore clips(data);
    vantor::SettingsStore settingsStore(dir.path() + QStringLiteral("/config"));
    vantor::AppSettings settings(settingsStore);
    vantor::platform::FakeWorkspace workspace;
    vantor::platform::X11WindowEffects effects;
    vantor::ClipHistory history(clips);
    vantor::ShelfStore shelfStore(data);
    vantor::ShelfViewModel shelf(shelfStore);
    vantor::PanelTabs tabs(history);
    tabs.setSource(Tab::Shelf, std::make_unique<vantor::ShelfTabSource>(shelf));
    vantor::ClipPresentation presentation(clips, workspace);
    QQmlEngine engine;
    vantor::PanelImageProvider::install(engine, history, presentation);
    vantor::ShelfImageProvider::install(engine, shelf.thumbnails());
    // Made after the panel, which reads its session, but given up after it, as the application
    // does: a view that outlived its model would run its bindings against nothing.
    std::optional<vantor::PanelContentModel> content;
    const vantor::platform::FakeReducedMotion reducedMotion;
    vantor::FloatPanelController controller(engine, effects, history, tabs, settings, workspace, reducedMotion);
    content.emplace(history, tabs, presentation, controller.session());
    content->setShelf(&shelf);
    controller.setContentModel(&*content);
    controller.prepare();
    pause(500);

    QElapsedTimer clock;
    clock.start();
    std::vector<double> switches;
    double first = -1;
    for (int i = 0; i < 20; ++i) {
        controller.open(QPoint(600, 300));
        pause(400);
        const qint64 startedAt = clock.nsecsElapsed();
        controller.session().setActiveTab(Tab::Shelf);
        const double ms = untilNextFrame(controller.panel(), clock, startedAt);
        if (i == 0)
            first = ms;
        else if (ms >= 0)
            switches.push_back(ms);
        pause(300);
        controller.close();
        pause(400);
    }
    std::printf("Shelf tab with %d items (50 photos) -> first frame, %zu switches:\n", shelf.count(), switches.size());
    std::printf("  p50 %.1f ms  p95 %.1f ms  max %.1f ms; the very first %.1f ms   (goal: <= 50 ms)\n",
                percentile(switches, 0.5), percentile(switches, 0.95), percentile(switches, 1.0), first);

    // A 200 MB drop on the open Shelf tab.
    shelf.clearAll();
    controller.open(QPoint(600, 300));
    pause(400);
    controller.session().setActiveTab(Tab::Shelf);
    pause(400);
    const QString big = makeBigFile(dir.path() + QStringLiteral("/big.bin"), 200);
    const double cpWarm = cpSeconds(big, dir.path() + QStringLiteral("/warm.bin"));
    QFile::remove(dir.path() + QStringLiteral("/warm.bin"));

    // The main thread's longest gap between two turns of a 1 ms timer.
    qint64 lastTick = clock.nsecsElapsed();
    qint64 longestStall = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestStall = std::max(longestStall, now - lastTick);
        lastTick = now;
    });
    bool copied = false;
    QObject::connect(&shelf, &QAbstractItemModel::dataChanged, [&] {
        if (shelf.count() > 0 && !shelf.data(shelf.index(0), vantor::ShelfViewModel::CopyingRole).toBool())
            copied = true;
    });
    ticker.start();
    lastTick = clock.nsecsElapsed();
    const qint64 droppedAt = clock.nsecsElapsed();
    shelf.addUrls({QUrl::fromLocalFile(big)});
    const double tileMs = untilNextFrame(controller.panel(), clock, droppedAt);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (copied)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    const double copySeconds = double(clock.nsecsElapsed() - droppedAt) / 1e9;
    ticker.stop();
    const double cpSecondsSameRun = cpSeconds(big, dir.path() + QStringLiteral("/cp.bin"));
    controller.close();
    pause(400);

    std::printf("drop of a 200 MB file -> frame with its tile: %.1f ms   (goal: <= 50 ms)\n", tileMs);
    std::printf("copy: %.2f s (%.0f MB/s); cp of the same file: %.2f s, %.2f s before (%.0f MB/s) -> %.0f %% of cp's speed"
                "   (goal: >= 80 %%)\n",
                copySeconds, 200 / copySeconds, cpSecondsSameRun, cpWarm, 200 / cpSecondsSameRun,
                100 * cpSecondsSameRun / copySeconds);
    std::printf("longest main-thread stall during the drop and copy: %.1f ms   (goal: <= 16 ms)\n",
                double(longestStall) / 1e6);
    return 0;
}
