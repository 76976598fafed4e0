// The main thread's work when a copy arrives while a panel is open: the clip is stored first
// (not measured: the same either way), then the history and both panels' lists follow it,
// either by reading the history again (as every copy did before) or in place. Over a
// history of 1,000 clips (500 listed), with the History tab shown, without and with a
// search typed.
//
// The lists' views are not part of it: a view lays out what changed when it next draws.

#include "BenchSupport.h"
#include "clipboard/ClipHistory.h"
#include "clipboard/ClipStore.h"
#include "panels/ClipPresentation.h"
#include "panels/PanelContentModel.h"
#include "panels/PanelSessionState.h"
#include "panels/PanelTabSource.h"
#include "platform/fake/FakeWorkspace.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace vantor;

constexpr int historySize = 1000;

// One store with a history, and two panels' content over it, as the application has them.
struct OpenPanels {
    explicit OpenPanels(const QString& search)
        : store(dir.path())
    {
        for (int i = 0; i < historySize; ++i)
            store.insert(nextClip());
        history = std::make_unique<ClipHistory>(store);
        tabs = std::make_unique<PanelTabs>(*history);
        presentation = std::make_unique<ClipPresentation>(store, workspace);
        for (PanelSessionState& session : sessions) {
            session.reset(true);
            session.setSearchQuery(search);
            contents.push_back(std::make_unique<PanelContentModel>(*history, *tabs, *presentation, session));
        }
    }

    ClipItem nextClip()
    {
        ClipItem item;
        // Every other clip matches the search "even".
        item.text = QStringLiteral("clip number %1, %2")
                        .arg(count)
                        .arg(count % 2 == 0 ? QLatin1String("even") : QLatin1String("odd"));
        item.sourceAppName = QStringLiteral("Editor");
        item.createdAt = clock.addMSecs(10 * ++count);
        return item;
    }

    QTemporaryDir dir;
    ClipStore store;
    platform::FakeWorkspace workspace;
    std::unique_ptr<ClipHistory> history;
    std::unique_ptr<PanelTabs> tabs;
    std::unique_ptr<ClipPresentation> presentation;
    PanelSessionState sessions[2];
    std::vector<std::unique_ptr<PanelContentModel>> contents;
    QDateTime clock = QDateTime::currentDateTimeUtc().addDays(-1);
    int count = 0;
};

template <typename Follow>
void measureNewClips(benchmark::State& state, Follow follow)
{
    OpenPanels panels(state.range(0) != 0 ? QStringLiteral("even") : QString());
    std::vector<double> micros;
    for (auto _ : state) {
        const ClipItem stored = panels.store.insert(panels.nextClip());
        const auto begin = std::chrono::steady_clock::now();
        follow(*panels.history, stored);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(elapsed.count());
        micros.push_back(elapsed.count() * 1e6);
    }
    state.counters["p50_us"] = bench::percentile(micros, 0.5);
    state.counters["p95_us"] = bench::percentile(micros, 0.95);
    state.counters["rows"] = double(panels.contents.front()->rowCount());
}

void newClipReloading(benchmark::State& state)
{
    measureNewClips(state, [](ClipHistory& history, const ClipItem&) { history.reload(); });
}

void newClipInPlace(benchmark::State& state)
{
    measureNewClips(state, [](ClipHistory& history, const ClipItem& stored) { history.refreshClip(stored); });
}

} // namespace

// Argument: 0 without a search, 1 with one that every other clip matches.
BENCHMARK(newClipReloading)->Arg(0)->Arg(1)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(newClipInPlace)->Arg(0)->Arg(1)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The panels' content needs no display; it must not depend on one being there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
