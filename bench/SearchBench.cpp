// Searching the whole history on large generated histories: building the full-text index of a
// history stored before it existed, a search's first page of 30 clips, `vantor search` as a
// new process, and the index's size on disk beside the text's.
//
// Goals: 100,000 clips (10 % images): first page p95 <= 16 ms, `vantor search` <= 50 ms,
// building the index <= 30 s with no batch (the longest the store is held) over 16 ms.
// 1,000,000 text clips (VANTOR_BENCH_MILLION=1, a few minutes more): search p95 <= 50 ms, the
// index at most twice the text's size.

#include "clipboard/ClipStore.h"

#include "clipboard/SearchIndexBuilder.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using vantor::ClipQuery;
using vantor::ClipStore;

constexpr int pageSize = 30;

// Words of copied prose, code and commands; a few are rare so that searches find a handful.
const char* const commonWords[] = {
    "the", "and", "return", "const", "auto", "struct", "window", "panel", "https://", "example.com",
    "value", "string", "number", "history", "copy", "paste", "select", "from", "where", "int",
    "void", "lorem", "ipsum", "dolor", "über", "naïve", "Straße", "git", "commit", "--force",
    "docker", "run", "npm", "install", "meeting", "tomorrow", "invoice", "password", "deploy",
    "function", "class", "import", "export", "default", "error", "warning", "kubectl", "apply",
};

struct Generated {
    QTemporaryDir dir;
    qint64 textBytes = 0;
    int clips = 0;
};

void check(int result, sqlite3* db)
{
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

QByteArray text(std::mt19937& random, int index)
{
    std::uniform_int_distribution<int> length(20, 400);
    std::uniform_int_distribution<size_t> word(0, std::size(commonWords) - 1);
    const int target = length(random);
    QByteArray out;
    while (out.size() < target) {
        out.append(commonWords[word(random)]);
        out.append(random() % 9 == 0 ? '\n' : ' ');
    }
    // One clip in a thousand names a ticket that no other clip names.
    if (index % 1000 == 0)
        out.append("TICKET-" + QByteArray::number(index));
    return out;
}

// A history as an earlier Vantor left it: clips, no search index yet.
void generate(Generated& history, int clips, double imageShare)
{
    { ClipStore create(history.dir.path()); }
    sqlite3* db = nullptr;
    const QByteArray path = (history.dir.path() + QStringLiteral("/history.sqlite")).toUtf8();
    check(sqlite3_open(path.constData(), &db), db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO clip (category, text, imageFileName, sourceAppBundleID, sourceAppName, "
                             "createdAt) VALUES (?, ?, ?, ?, ?, ?)",
                             -1, &insert, nullptr),
          db);
    std::mt19937 random(11);
    const char* const apps[][2] = {{"firefox", "Firefox"}, {"org.gnome.Terminal", "Terminal"},
                                   {"code", "Visual Studio Code"}, {"org.gnome.Nautilus", "Files"}};
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < clips; ++i) {
        const bool image = std::bernoulli_distribution(imageShare)(random);
        const QByteArray body = image ? "img:" + QByteArray::number(quint64(random()) << 20 | i, 16) : text(random, i);
        const QByteArray file = image ? ClipStore::newImageFileName().toUtf8() : QByteArray();
        const QByteArray createdAt = vantor::formatStoredDate(start.addSecs(i)).toUtf8();
        const auto* app = apps[i % std::size(apps)];
        sqlite3_bind_text(insert, 1, image ? "image" : "text", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, body.constData(), int(body.size()), SQLITE_TRANSIENT);
        if (image)
            sqlite3_bind_text(insert, 3, file.constData(), int(file.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(insert, 3);
        sqlite3_bind_text(insert, 4, app[0], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, app[1], -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 6, createdAt.constData(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
        history.textBytes += body.size();
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    // Forget the index, as a history from before it has none.
    check(sqlite3_exec(db,
                       "DROP TABLE clip_search; DROP TABLE clip_search_state; "
                       "DELETE FROM vantor_migrations WHERE identifier = 'v5-searchIndex'; "
                       "PRAGMA wal_checkpoint(TRUNCATE)",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_close(db);
    history.clips = clips;
}

qint64 indexBytes(const QString& directory)
{
    sqlite3* db = nullptr;
    const QByteArray path = (directory + QStringLiteral("/history.sqlite")).toUtf8();
    check(sqlite3_open(path.constData(), &db), db);
    sqlite3_stmt* query = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT sum(pgsize) FROM dbstat WHERE name LIKE 'clip_search%'", -1, &query, nullptr),
          db);
    qint64 bytes = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int64(query, 0) : -1;
    sqlite3_finalize(query);
    sqlite3_close(db);
    return bytes;
}

double percentile(std::vector<double> values, int p)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, values.size() * size_t(p) / 100)];
}

// Builds the index a batch at a time, as the app does; prints the time and the longest batch.
void build(ClipStore& store, const char* label)
{
    QElapsedTimer total;
    total.start();
    double longest = 0;
    for (;;) {
        QElapsedTimer batch;
        batch.start();
        const bool more = store.buildSearchIndex(vantor::SearchIndexBuilder::batchSize);
        longest = std::max(longest, batch.nsecsElapsed() / 1e6);
        if (!more)
            break;
    }
    std::printf("%s: index built in %.1f s, longest batch %.1f ms\n", label, total.nsecsElapsed() / 1e9, longest);
}

const QStringList searches = {
    QStringLiteral("deploy"),     QStringLiteral("kubectl apply"), QStringLiteral("TICKET-5000"),
    QStringLiteral("straße"),     QStringLiteral("visual studio"), QStringLiteral("no such thing here"),
    QStringLiteral("ti"),         QStringLiteral("x"),             QStringLiteral("ret"),
    QStringLiteral("ipsum dolor"), QStringLiteral("img:"),          QStringLiteral("naïve ü"),
};

// A first page and the one after it, for each search, several rounds.
void searchTimes(ClipStore& store, const char* label)
{
    std::vector<double> first;
    std::vector<double> next;
    for (int round = 0; round < 5; ++round) {
        for (const QString& text : searches) {
            QElapsedTimer timer;
            timer.start();
            const QList<vantor::ClipItem> page = store.search(ClipQuery{text, {}}, pageSize);
            first.push_back(timer.nsecsElapsed() / 1e6);
            if (page.size() == pageSize) {
                timer.restart();
                store.search(ClipQuery{text, {}}, pageSize, page.last());
                next.push_back(timer.nsecsElapsed() / 1e6);
            }
        }
    }
    std::printf("%s: first page p50 %.2f ms p95 %.2f ms max %.2f ms; next page p50 %.2f ms p95 %.2f ms\n", label,
                percentile(first, 50), percentile(first, 95), percentile(first, 100), percentile(next, 50),
                percentile(next, 95));
}

void processTimes(const QString& directory)
{
    std::vector<double> times;
    for (int round = 0; round < 10; ++round) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VANTOR_DATA_DIR"), directory);
        process.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        process.start(QStringLiteral(VANTOR_BINARY),
                      {QStringLiteral("search"), QStringLiteral("--limit"), QStringLiteral("30"),
                       searches[round % searches.size()]});
        process.waitForFinished(60000);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("vantor search as a new process: p50 %.1f ms p95 %.1f ms\n", percentile(times, 50),
                percentile(times, 95));
}

void run(int clips, double imageShare, bool process)
{
    Generated history;
    generate(history, clips, imageShare);
    const QByteArray label = QByteArray::number(clips) + " clips";
    ClipStore store(history.dir.path());
    searchTimes(store, QByteArray(label + ", before the index (scan)").constData());
    build(store, label.constData());
    searchTimes(store, QByteArray(label + ", indexed").constData());
    const qint64 index = indexBytes(history.dir.path());
    std::printf("%s: text %.1f MB, index %.1f MB (%.2f x the text)\n", label.constData(), history.textBytes / 1e6,
                index / 1e6, double(index) / double(history.textBytes));
    if (process)
        processTimes(history.dir.path());
}

} // namespace

int main()
{
    run(100000, 0.10, true);
    if (qEnvironmentVariableIntValue("VANTOR_BENCH_MILLION") == 1)
        run(1000000, 0.0, false);
    return 0;
}
