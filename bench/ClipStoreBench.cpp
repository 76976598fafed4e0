// Speed of the clip store on large histories: capturing (with the duplicate lookup), listing
// for the panel, and the size of the file. Each history is built once per size, straight
// through SQLite (building 100,000 clips one insert at a time would take minutes), and then
// used through the store as the app does.
//
// Goals: insert p50 <= 1 ms at 10,000 clips and <= 5 ms at 100,000; fetchAll(500) p50 <= 5 ms
// at 100,000 with 5% pinned; the file under twice the raw text size.

#include "clipboard/ClipStore.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

using vantor::ClipCategory;
using vantor::ClipItem;
using vantor::ClipStore;

constexpr double pinnedShare = 0.05;

const char* const words[] = {
    "the",    "clip",   "return", "const",  "auto",    "struct", "window", "panel",  "https",
    "example", "value", "http",   "string", "number",  "Vantor", "history", "copy",  "paste",
    "select", "from",   "where",  "int",    "void",    "lorem",  "ipsum",  "dolor",  "amet",
    "{",      "}",      "();",    "=",      "->",      "42",     "0x1f",   "über",   "naïve",
};

class TextSource {
public:
    explicit TextSource(unsigned seed) : m_random(seed) {}

    // A text of 50 to 500 bytes made of words, like copied prose or code.
    QByteArray next()
    {
        std::uniform_int_distribution<int> length(50, 500);
        std::uniform_int_distribution<size_t> word(0, std::size(words) - 1);
        const int target = length(m_random);
        QByteArray text;
        text.reserve(target + 16);
        while (text.size() < target) {
            text.append(words[word(m_random)]);
            text.append(m_random() % 7 == 0 ? '\n' : ' ');
        }
        text.truncate(target);
        // Keep the cut from splitting a UTF-8 sequence.
        while (!text.isEmpty() && (uchar(text.back()) & 0xC0) == 0x80)
            text.chop(1);
        if (!text.isEmpty() && uchar(text.back()) >= 0xC0)
            text.chop(1);
        return text;
    }

    bool coin(double probability) { return std::bernoulli_distribution(probability)(m_random); }
    size_t index(size_t size)
    {
        return std::uniform_int_distribution<size_t>(0, size - 1)(m_random);
    }

private:
    std::mt19937 m_random;
};

QDateTime start()
{
    return QDateTime(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC);
}

struct History {
    QTemporaryDir dir;
    std::vector<QByteArray> texts;
    qint64 rawTextBytes = 0;
    qint64 fileBytes = 0;
    int pinned = 0;
    std::unique_ptr<ClipStore> store;
    TextSource source{7};
    QDateTime clock;
};

void check(int result, sqlite3* db)
{
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

void fill(History& history, int clips)
{
    sqlite3* db = nullptr;
    const QByteArray path = (history.dir.path() + QStringLiteral("/history.sqlite")).toUtf8();
    check(sqlite3_open(path.constData(), &db), db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO clip (category, text, sourceAppBundleID, sourceAppName, "
                             "createdAt, isPinned, pinOrder) VALUES (?, ?, 'firefox', 'Firefox', "
                             "?, ?, ?)",
                             -1, &insert, nullptr),
          db);
    for (int i = 0; i < clips; ++i) {
        const QByteArray text = history.source.next();
        const bool pinned = history.source.coin(pinnedShare);
        const QByteArray createdAt = vantor::formatStoredDate(start().addSecs(i)).toUtf8();
        sqlite3_bind_text(insert, 1, i % 10 == 0 ? "code" : "text", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, text.constData(), int(text.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 3, createdAt.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 4, pinned ? 1 : 0);
        sqlite3_bind_int(insert, 5, pinned ? history.pinned : 0);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
        history.pinned += pinned ? 1 : 0;
        history.rawTextBytes += text.size();
        history.texts.push_back(text);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    check(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
    history.clock = start().addSecs(clips);
}

History& history(int clips)
{
    static std::map<int, std::unique_ptr<History>> histories;
    std::unique_ptr<History>& entry = histories[clips];
    if (!entry) {
        entry = std::make_unique<History>();
        { ClipStore create(entry->dir.path()); }
        fill(*entry, clips);
        entry->fileBytes = QFileInfo(entry->dir.path() + QStringLiteral("/history.sqlite")).size();
        entry->store = std::make_unique<ClipStore>(entry->dir.path());
    }
    return *entry;
}

ClipItem clip(const QByteArray& text, ClipCategory category, QDateTime& clock)
{
    clock = clock.addMSecs(10);
    ClipItem item;
    item.category = category;
    item.text = QString::fromUtf8(text);
    item.createdAt = clock;
    return item;
}

// Runs `operation` once per iteration and reports its median and 95th percentile. Its result
// is kept until the next one replaces it, as the panel keeps the list it shows; freeing the
// older result is the caller's work, not the store's, and is not timed.
template <typename Operation>
void measure(benchmark::State& state, Operation operation)
{
    std::vector<double> micros;
    decltype(operation()) kept{};
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        auto result = operation();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(elapsed.count());
        micros.push_back(elapsed.count() * 1e6);
        kept = std::move(result);
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p95_us"] = micros[micros.size() * 95 / 100];
}

void insertNew(benchmark::State& state)
{
    History& h = history(int(state.range(0)));
    measure(state,
            [&] { return h.store->insert(clip(h.source.next(), ClipCategory::Text, h.clock)); });
}

void insertDuplicate(benchmark::State& state)
{
    History& h = history(int(state.range(0)));
    measure(state, [&] {
        const size_t i = h.source.index(h.texts.size());
        return h.store->insert(
            clip(h.texts[i], i % 10 == 0 ? ClipCategory::Code : ClipCategory::Text, h.clock));
    });
}

void fetchAll(benchmark::State& state)
{
    History& h = history(int(state.range(0)));
    measure(state, [&] { return h.store->fetchAll(500); });
    state.counters["clips"] = double(h.store->fetchAll(500).size());
}

void fileSize(benchmark::State& state)
{
    History& h = history(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(h.fileBytes);
    state.counters["file_MB"] = double(h.fileBytes) / 1e6;
    state.counters["text_MB"] = double(h.rawTextBytes) / 1e6;
    state.counters["size_ratio"] = double(h.fileBytes) / double(h.rawTextBytes);
    state.counters["pinned"] = h.pinned;
}

} // namespace

// In this order: the insert benchmarks add clips to the histories.
BENCHMARK(fileSize)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(fetchAll)->Arg(10000)->Arg(100000)->Iterations(500)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(insertNew)->Arg(10000)->Arg(100000)->Iterations(2000)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(insertDuplicate)->Arg(10000)->Arg(100000)->Iterations(2000)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
