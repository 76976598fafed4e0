/*
 * Tests SettingsStore against settings.json in a fresh temporary directory. It covers every value
 * kind surviving a write and reload, the tagged JSON layout on disk, and how hand-written entries
 * are decoded. It also covers damaged files being set aside as settings.json.bad, file modes,
 * leftover files, failed writes and concurrent writers. Most tests change a store, then check the
 * raw file or a second store built on the same directory, because only a reload shows that a
 * change reached disk. Table-driven suites feed rows through gtest value parameters, and testName
 * turns each row's description into its test name.
 */
#include "settings/SettingsStore.h"

#include "SettingsTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <memory>
#include <vector>

#include <cmath>
#include <limits>
#include <optional>

using namespace vantor;
using namespace vantor::test;

namespace {

// Edge values shared by the tables; nan never equals itself, so round trips of it must be compared
// with sameSetting rather than ==.
constexpr qint64 int64Min = std::numeric_limits<qint64>::min();
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
constexpr quint64 uint64Max = std::numeric_limits<quint64>::max();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The one key that most parameterised tests write and read.
const QString key = QStringLiteral("key");

// Keeps only the permission and special bits (mask 07777), dropping the file type bits. A failed
// stat is recorded as a test failure and the zeroed struct then yields mode 0.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

// Lists every entry, hidden and system ones included, sorted by name, so tests can prove that
// nothing but the expected files is left beside settings.json.
QStringList directoryEntries(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

// Fixture giving each test its own directory. m_file and m_bad are the paths the store is expected
// to use for its file and for a damaged file it sets aside. Members are initialised in declaration
// order, so m_temp exists before makeTempDir uses it, and m_dir exists before the two paths are
// built from it.
class SettingsStoreTest : public testing::Test {
protected:
    QTemporaryDir m_temp;
    QString m_dir = makeTempDir(m_temp);
    QString m_file = m_dir + QStringLiteral("/settings.json");
    QString m_bad = m_dir + QStringLiteral("/settings.json.bad");
};

// --- Every kind comes back from disk as the same kind and the same value ---------------------

struct KindCase {
    const char* name;
    SettingValue value;
};

// Prints only the row name, so a failing row is reported by its description instead of as raw
// bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class KindRoundTripTest : public SettingsStoreTest, public testing::WithParamInterface<KindCase> {};

// The inner scope destroys the writing store before the reload, so the value read back can only
// come from the file, not from the first store's memory.
TEST_P(KindRoundTripTest, SurvivesWriteAndReload)
{
    {
        SettingsStore store(m_dir);
        ASSERT_TRUE(store.set(key, GetParam().value));
    }
    const SettingsStore reloaded(m_dir);
    const auto stored = reloaded.value(key);
    ASSERT_TRUE(stored.has_value());
    // Checked apart from the value so a failure states plainly that the kind changed, for instance
    // qint64(1) coming back as true or 1.0 coming back as an integer.
    EXPECT_EQ(stored->index(), GetParam().value.index());
    // sameSetting instead of == lets the NaN row pass; the stored value is printed to show what
    // actually came back.
    EXPECT_TRUE(sameSetting(*stored, GetParam().value)) << testing::PrintToString(*stored);
}

// Rows probe each kind at its edges: 9007199254740993 is 2^53 + 1, which no double holds exactly,
// so it only survives because int64 is kept as decimal text. The string rows include an embedded
// NUL, quotes, control characters and characters outside the BMP, and the list row includes an
// empty string.
INSTANTIATE_TEST_SUITE_P(
    Table, KindRoundTripTest,
    testing::Values(
        KindCase{"bool true", true},
        KindCase{"bool false", false},
        KindCase{"int64 zero", qint64(0)},
        KindCase{"int64 one is not a Boolean", qint64(1)},
        KindCase{"int64 min", int64Min},
        KindCase{"int64 max", int64Max},
        KindCase{"int64 beyond double precision", qint64(9007199254740993)},
        KindCase{"uint64 zero", quint64(0)},
        KindCase{"uint64 max", uint64Max},
        KindCase{"uint64 modifiers", quint64(786432)},
        KindCase{"double integral stays double", 1.0},
        KindCase{"double fraction", 0.85},
        KindCase{"double shortest round trip", 0.1 + 0.2},
        KindCase{"double huge", 1e300},
        KindCase{"double negative", -2.5},
        KindCase{"double denormal", std::numeric_limits<double>::denorm_min()},
        KindCase{"double nan", nan},
        KindCase{"double inf", inf},
        KindCase{"double minus inf", -inf},
        KindCase{"string empty", QString()},
        KindCase{"string numeric stays string", QStringLiteral("40")},
        KindCase{"string unicode and escapes", QStringLiteral(u"Grüße 👋 \"quoted\"\n\t\\ \u0000end")},
        KindCase{"string list empty", QStringList()},
        KindCase{"string list unicode", QStringList{QStringLiteral(u"日本語"), QStringLiteral(u"😀"), QString(),
                                                     QStringLiteral("org.gnome.Terminal")}}),
    [](const testing::TestParamInfo<KindCase>& row) { return testName(row.param.name); });

// Pins the on-disk layout: each key maps to an object with a single member naming the kind. int64
// and uint64 are written as decimal strings; double, bool, string and list use native JSON.
// Comparing parsed objects ignores spacing and member order.
TEST_F(SettingsStoreTest, FileHoldsOneTaggedValuePerKey)
{
    SettingsStore store(m_dir);
    // The earlier results are not asserted, but the whole-file comparison below would catch any of
    // them that failed to land.
    store.set(QStringLiteral("hotkey"), QStringLiteral("optionV"));
    store.set(QStringLiteral("customHotkeyKeyCode"), qint64(40));
    store.set(QStringLiteral("customHotkeyModifiers"), quint64(786432));
    store.set(QStringLiteral("cursorTransparency"), 0.85);
    store.set(QStringLiteral("notchActive"), true);
    ASSERT_TRUE(store.set(QStringLiteral("excludedAppBundleIDs"), QStringList{QStringLiteral("a"), QStringLiteral("b")}));

    const QJsonObject expected = QJsonDocument::fromJson(R"({
        "hotkey": {"string": "optionV"},
        "customHotkeyKeyCode": {"int64": "40"},
        "customHotkeyModifiers": {"uint64": "786432"},
        "cursorTransparency": {"double": 0.85},
        "notchActive": {"bool": true},
        "excludedAppBundleIDs": {"stringList": ["a", "b"]}
    })").object();
    EXPECT_EQ(QJsonDocument::fromJson(readBytes(m_file)).object(), expected) << readBytes(m_file).toStdString();
}

// --- Entries written by hand or by another version ----------------------------------------------

struct EntryCase {
    const char* name;
    // Raw JSON spliced in as the value of "key", beside a valid "good" entry.
    const char* json;
    std::optional<SettingValue> expected; // std::nullopt: the entry reads as missing
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name << ": " << c.json; }

class EntryDecodingTest : public SettingsStoreTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(EntryDecodingTest, ReadsEntryWithoutDisturbingItsNeighbour)
{
    // The valid neighbour shows that one bad entry neither hides the others nor makes the whole
    // file count as damaged, which would have produced a .bad copy.
    const QByteArray text = QByteArray(R"({"good": {"bool": false}, "key": )") + GetParam().json + "}";
    writeBytes(m_file, text);
    const SettingsStore store(m_dir);
    EXPECT_EQ(store.value(key), GetParam().expected);
    EXPECT_EQ(store.value(QStringLiteral("good")), std::optional<SettingValue>(false));
    EXPECT_FALSE(QFile::exists(m_bad));
}

// Accepted rows: int64 and uint64 given as strings or as plain JSON integers, and double given as
// a JSON integer. Everything else reads as missing: unknown or differently cased tags, untagged
// values, two tags, wrong JSON types, and integer strings that overflow or are not bare digits
// with an optional minus. For example, "9223372036854775808" is int64 max plus one.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryDecodingTest,
    testing::Values(
        EntryCase{"int64 string", R"({"int64": "-40"})", qint64(-40)},
        EntryCase{"int64 min string", R"({"int64": "-9223372036854775808"})", int64Min},
        EntryCase{"int64 plain number", R"({"int64": 40})", qint64(40)},
        EntryCase{"uint64 plain number", R"({"uint64": 786432})", quint64(786432)},
        EntryCase{"double as integer", R"({"double": 3})", 3.0},
        EntryCase{"unknown tag", R"({"data": "AAEC"})", std::nullopt},
        EntryCase{"tag case matters", R"({"Bool": true})", std::nullopt},
        EntryCase{"untagged value", R"(true)", std::nullopt},
        EntryCase{"untagged string", R"("optionV")", std::nullopt},
        EntryCase{"two tags", R"({"bool": true, "string": "x"})", std::nullopt},
        EntryCase{"empty object", R"({})", std::nullopt},
        EntryCase{"bool given a string", R"({"bool": "true"})", std::nullopt},
        EntryCase{"bool given a number", R"({"bool": 1})", std::nullopt},
        EntryCase{"int64 overflow", R"({"int64": "9223372036854775808"})", std::nullopt},
        EntryCase{"int64 trailing text", R"({"int64": "12x"})", std::nullopt},
        EntryCase{"int64 padded", R"({"int64": " 12"})", std::nullopt},
        EntryCase{"int64 plus sign", R"({"int64": "+12"})", std::nullopt},
        EntryCase{"int64 lone minus", R"({"int64": "-"})", std::nullopt},
        EntryCase{"int64 fraction", R"({"int64": 1.5})", std::nullopt},
        EntryCase{"int64 number beyond 2^53", R"({"int64": 1e300})", std::nullopt},
        EntryCase{"uint64 negative string", R"({"uint64": "-1"})", std::nullopt},
        EntryCase{"uint64 negative number", R"({"uint64": -1})", std::nullopt},
        EntryCase{"uint64 overflow", R"({"uint64": "18446744073709551616"})", std::nullopt},
        EntryCase{"double given text", R"({"double": "0.5"})", std::nullopt},
        EntryCase{"double given null", R"({"double": null})", std::nullopt},
        EntryCase{"string given a number", R"({"string": 5})", std::nullopt},
        EntryCase{"list with a number", R"({"stringList": ["a", 1]})", std::nullopt},
        EntryCase{"list given a string", R"({"stringList": "a"})", std::nullopt}),
    [](const testing::TestParamInfo<EntryCase>& row) { return testName(row.param.name); });

// Entries the store cannot read stay out of keys(), yet are written back verbatim, so saving does
// not drop what this store could not decode.
TEST_F(SettingsStoreTest, UnreadableEntriesAreWrittenBackUnchanged)
{
    writeBytes(m_file, R"({"future": {"data": "AAEC"}, "broken": {"int64": "x"}})");
    SettingsStore store(m_dir);
    EXPECT_TRUE(store.keys().isEmpty());
    // Any successful set rewrites the file, which is what exposes whether the unreadable entries
    // were kept.
    ASSERT_TRUE(store.set(QStringLiteral("other"), true));

    const QJsonObject onDisk = QJsonDocument::fromJson(readBytes(m_file)).object();
    EXPECT_EQ(onDisk.value(QStringLiteral("future")).toObject(),
              QJsonObject({{QStringLiteral("data"), QStringLiteral("AAEC")}}));
    EXPECT_EQ(onDisk.value(QStringLiteral("broken")).toObject(),
              QJsonObject({{QStringLiteral("int64"), QStringLiteral("x")}}));

    // Writing or removing the key replaces what could not be read.
    ASSERT_TRUE(store.set(QStringLiteral("broken"), qint64(7)));
    // remove succeeds for a key that exists only as an unreadable entry and takes it off disk.
    ASSERT_TRUE(store.remove(QStringLiteral("future")));
    const SettingsStore reloaded(m_dir);
    EXPECT_EQ(reloaded.value(QStringLiteral("broken")), std::optional<SettingValue>(qint64(7)));
    EXPECT_FALSE(QJsonDocument::fromJson(readBytes(m_file)).object().contains(QStringLiteral("future")));
}

// --- Damaged files ------------------------------------------------------------------------------

struct DamageCase {
    const char* name;
    // A QByteArray so that rows can hold NUL bytes; the garbage row passes its length explicitly
    // because the literal contains NULs.
    QByteArray bytes;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedFileTest : public SettingsStoreTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, ReadsAsEmptyAndIsKeptAside)
{
    // A stale .bad file written first shows that a newly damaged file replaces it rather than
    // sitting beside it.
    writeBytes(m_bad, "an older damaged file");
    writeBytes(m_file, GetParam().bytes);

    // The counter is in place before construction, because the store reads and judges the file
    // while it is being built. Exactly one warning is expected per damaged file.
    SettingsWarningCounter warnings;
    SettingsStore store(m_dir);
    EXPECT_EQ(warnings.count(), 1);
    EXPECT_TRUE(store.keys().isEmpty());
    EXPECT_FALSE(store.value(QStringLiteral("hotkey")).has_value());
    // The damaged file is moved, not copied: settings.json is gone and its exact bytes are now in
    // settings.json.bad.
    EXPECT_FALSE(QFile::exists(m_file));
    EXPECT_EQ(readBytes(m_bad), GetParam().bytes);

    // The next change starts a clean file; the damaged copy stays for inspection.
    ASSERT_TRUE(store.set(QStringLiteral("notchActive"), false));
    // A temporary store reloads from disk, showing that the fresh file holds only the new value.
    EXPECT_EQ(SettingsStore(m_dir).value(QStringLiteral("notchActive")), std::optional<SettingValue>(false));
    EXPECT_EQ(readBytes(m_bad), GetParam().bytes);
}

// Anything that is not exactly one JSON object counts as damaged: unparsable bytes, a cut-off
// object, an array, a bare string, null, an empty file, or an object followed by extra text.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFileTest,
    testing::Values(
        DamageCase{"garbage", QByteArray("\x00\xff\xfe garbage \x01", 13)},
        DamageCase{"truncated", R"({"hotkey": {"string": "optionC"}, "notchActive": {"bo)"},
        DamageCase{"array", R"([{"hotkey": {"string": "optionC"}}])"},
        DamageCase{"bare string", R"("optionC")"},
        DamageCase{"null", "null"},
        DamageCase{"empty", ""},
        DamageCase{"trailing garbage", R"({"hotkey": {"string": "optionC"}} x)"}),
    [](const testing::TestParamInfo<DamageCase>& row) { return testName(row.param.name); });

TEST_F(SettingsStoreTest, MissingFileIsEmptyAndCreatesNothing)
{
    // A nested path that does not exist. Building a store and reading from it must neither warn
    // nor create any part of the path.
    const QString dir = m_dir + QStringLiteral("/not/yet/Vantor");
    SettingsWarningCounter warnings;
    const SettingsStore store(dir);
    EXPECT_TRUE(store.keys().isEmpty());
    EXPECT_EQ(warnings.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(m_dir + QStringLiteral("/not")));
}

// --- Writing --------------------------------------------------------------------------------------

TEST_F(SettingsStoreTest, CreatesPrivateDirectoryAndFile)
{
    // With umask 022, default creation would give 0755 and 0644, so seeing 0700 and 0600 shows
    // that the store sets the modes itself. The old mask is restored before any ASSERT can return
    // early.
    const mode_t previousMask = ::umask(022);
    const QString dir = m_dir + QStringLiteral("/config/Vantor");
    SettingsStore store(dir);
    const bool written = store.set(key, true);
    ::umask(previousMask);

    ASSERT_TRUE(written);
    EXPECT_EQ(modeOf(dir), mode_t(0700));
    EXPECT_EQ(modeOf(dir + QStringLiteral("/settings.json")), mode_t(0600));
}

TEST_F(SettingsStoreTest, TightensModeOfExistingFile)
{
    writeBytes(m_file, R"({"key": {"bool": true}})");
    // Starts from a group- and world-readable 0644 file; the next write must bring it down to
    // 0600.
    ASSERT_EQ(::chmod(QFile::encodeName(m_file).constData(), 0644), 0);
    SettingsStore store(m_dir);
    ASSERT_TRUE(store.set(key, false));
    EXPECT_EQ(modeOf(m_file), mode_t(0600));
}

TEST_F(SettingsStoreTest, WritesLeaveNoTemporaryFiles)
{
    SettingsStore store(m_dir);
    // Twenty rounds of sets and removes over three keys "n0".."n2". Afterwards only the file and
    // its lock may remain, so whatever a write uses on the side must be gone each time.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(store.set(QStringLiteral("n%1").arg(i % 3), qint64(i)));
        ASSERT_TRUE(store.remove(QStringLiteral("n%1").arg((i + 1) % 3)));
    }
    // The lock file is expected to persist between writes, unlike any temporary file.
    EXPECT_EQ(directoryEntries(m_dir), (QStringList{QStringLiteral("settings.json"), QStringLiteral("settings.json.lock")}));
}

TEST_F(SettingsStoreTest, EveryChangeReachesTheFileAtOnce)
{
    SettingsStore store(m_dir);
    ASSERT_TRUE(store.set(QStringLiteral("a"), QStringLiteral("first")));
    ASSERT_TRUE(store.set(QStringLiteral("b"), qint64(2)));
    // A second store sees the first change at once, with no flush and without destroying the first
    // store.
    EXPECT_EQ(SettingsStore(m_dir).value(QStringLiteral("a")), std::optional<SettingValue>(QStringLiteral("first")));

    ASSERT_TRUE(store.set(QStringLiteral("a"), false));
    ASSERT_TRUE(store.remove(QStringLiteral("b")));
    const SettingsStore reloaded(m_dir);
    EXPECT_EQ(reloaded.value(QStringLiteral("a")), std::optional<SettingValue>(false));
    EXPECT_FALSE(reloaded.contains(QStringLiteral("b")));
    EXPECT_EQ(reloaded.keys(), QStringList{QStringLiteral("a")});
}

TEST_F(SettingsStoreTest, FailedWriteKeepsValueAndIsRetriedWithNextChange)
{
    // A regular file where the settings directory should be makes every write fail.
    const QString dir = m_dir + QStringLiteral("/Vantor");
    writeBytes(dir, "in the way");
    SettingsStore store(dir);
    {
        SettingsWarningCounter warnings;
        // A failed set returns false and logs one warning, yet the next check shows the value
        // still held in memory.
        EXPECT_FALSE(store.set(QStringLiteral("a"), qint64(1)));
        EXPECT_EQ(warnings.count(), 1);
    }
    EXPECT_EQ(store.value(QStringLiteral("a")), std::optional<SettingValue>(qint64(1)));

    // Once the obstacle is gone, the next set writes the whole in-memory state, including "a",
    // whose own write had failed.
    ASSERT_TRUE(QFile::remove(dir));
    ASSERT_TRUE(store.set(QStringLiteral("b"), qint64(2)));
    const SettingsStore reloaded(dir);
    EXPECT_EQ(reloaded.value(QStringLiteral("a")), std::optional<SettingValue>(qint64(1)));
    EXPECT_EQ(reloaded.value(QStringLiteral("b")), std::optional<SettingValue>(qint64(2)));
}

// Files this process writes may not grow beyond `bytes` while it lives: a write past it
// fails with EFBIG, as one on a full disk fails with ENOSPC, without needing a small file
// system (which only root could mount).
class FileSizeLimit {
public:
    // Saves the current limits and the SIGXFSZ handler. Ignoring SIGXFSZ makes an oversized write
    // fail with EFBIG instead of the signal's default action ending the process. The hard limit is
    // kept, so the saved soft limit can be restored without privileges.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_before.rlim_max};
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    // Restores the saved limit and handler so later tests and the runner can write without the
    // cap.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

TEST_F(SettingsStoreTest, AWriteThatDoesNotFitKeepsTheOldFileAndSaysWhy)
{
    SettingsStore store(m_dir);
    // A 3000-character value makes any full rewrite of the file exceed the 1024-byte cap set
    // below, so the next set must fail.
    ASSERT_TRUE(store.set(QStringLiteral("padding"), QString(3000, QLatin1Char('x'))));
    const QByteArray before = readBytes(m_file);
    {
        const FileSizeLimit limit(1024);
        // writeFailed is expected to fire once and carry the same text as writeError(), which
        // should include the system message for EFBIG.
        QSignalSpy failed(&store, &SettingsStore::writeFailed);
        EXPECT_FALSE(store.set(key, false));
        ASSERT_EQ(failed.count(), 1);
        EXPECT_TRUE(store.writeError().contains(QStringLiteral("File too large"))) << store.writeError().toStdString();
        EXPECT_EQ(failed.first().first().toString(), store.writeError());
    }
    // Unchanged bytes and no leftover entries show that the failed write neither touched
    // settings.json in place nor left a partial file.
    EXPECT_EQ(readBytes(m_file), before);
    EXPECT_EQ(directoryEntries(m_dir), (QStringList{QStringLiteral("settings.json"), QStringLiteral("settings.json.lock")}));

    // The value not written holds for this run and reaches the file with the next change.
    ASSERT_TRUE(store.set(QStringLiteral("other"), true));
    // A successful write clears writeError().
    EXPECT_TRUE(store.writeError().isEmpty());
    EXPECT_EQ(SettingsStore(m_dir).value(key), std::optional<SettingValue>(false));
}

TEST_F(SettingsStoreTest, WritersAtOnceKeepEveryOnesChanges)
{
    // Each thread stands for another program with its own store of the same file.
    constexpr int writers = 4;
    // Four threads each add 25 distinct keys through separate stores. If one writer's save
    // overwrote the others' changes, the reload would hold fewer than 100 keys.
    constexpr int keysEach = 25;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < writers; ++w) {
        // dir is captured by value so the thread never reads the fixture member while it runs.
        threads.emplace_back(QThread::create([dir = m_dir, w] {
            SettingsStore store(dir);
            for (int k = 0; k < keysEach; ++k)
                store.set(QStringLiteral("w%1k%2").arg(w).arg(k), qint64(k));
        }));
        threads.back()->start();
    }
    for (const auto& thread : threads)
        ASSERT_TRUE(thread->wait(60000));
    const SettingsStore reloaded(m_dir);
    EXPECT_EQ(reloaded.keys().size(), writers * keysEach);
}

// --- Plain readers that convert between kinds -----------------------------------------------------

struct PlainCase {
    const char* name;
    // Empty means the key is never set; the three fields after it are the expected results of
    // boolValue, integerValue and doubleValue.
    std::optional<SettingValue> stored;
    bool asBool;
    qint64 asInteger;
    double asDouble;
};

void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.name; }

class PlainReaderTest : public SettingsStoreTest, public testing::WithParamInterface<PlainCase> {};

TEST_P(PlainReaderTest, Converts)
{
    SettingsStore store(m_dir);
    // A row with nothing stored leaves the key missing, so the readers must fall back to false, 0
    // and 0.0.
    if (GetParam().stored) {
        ASSERT_TRUE(store.set(key, *GetParam().stored));
    }
    EXPECT_EQ(store.boolValue(key), GetParam().asBool);
    EXPECT_EQ(store.integerValue(key), GetParam().asInteger);
    EXPECT_DOUBLE_EQ(store.doubleValue(key), GetParam().asDouble);
}

// Numbers truncate toward zero and saturate at the int64 limits when read as integers: 1e300 and
// uint64 max give int64Max, and -inf gives int64Min. Strings are true only for words such as YES
// or True and for "1"; "2" is false although it reads as the number 2. Numeric strings are parsed
// after trimming spaces, so " 42 " gives 42. A string list converts to nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, PlainReaderTest,
    testing::Values(
        PlainCase{"missing", std::nullopt, false, 0, 0.0},
        PlainCase{"bool true", true, true, 1, 1.0},
        PlainCase{"bool false", false, false, 0, 0.0},
        PlainCase{"int64 negative", qint64(-5), true, -5, -5.0},
        PlainCase{"int64 zero", qint64(0), false, 0, 0.0},
        PlainCase{"uint64 max saturates", uint64Max, true, int64Max, 18446744073709551615.0},
        PlainCase{"double truncates", 2.9, true, 2, 2.9},
        PlainCase{"double negative truncates", -2.9, true, -2, -2.9},
        PlainCase{"double zero", 0.0, false, 0, 0.0},
        PlainCase{"double huge saturates", 1e300, true, int64Max, 1e300},
        PlainCase{"double minus inf saturates", -inf, true, int64Min, -inf},
        PlainCase{"string YES", QStringLiteral("YES"), true, 0, 0.0},
        PlainCase{"string True", QStringLiteral("True"), true, 0, 0.0},
        PlainCase{"string 1", QStringLiteral("1"), true, 1, 1.0},
        PlainCase{"string no", QStringLiteral("no"), false, 0, 0.0},
        PlainCase{"string 0", QStringLiteral("0"), false, 0, 0.0},
        PlainCase{"string 2 is not a true word", QStringLiteral("2"), false, 2, 2.0},
        PlainCase{"string padded number", QStringLiteral(" 42 "), false, 42, 42.0},
        PlainCase{"string fraction", QStringLiteral("2.5"), false, 2, 2.5},
        PlainCase{"string text", QStringLiteral("abc"), false, 0, 0.0},
        PlainCase{"string empty", QString(), false, 0, 0.0},
        PlainCase{"string list", QStringList{QStringLiteral("1")}, false, 0, 0.0}),
    [](const testing::TestParamInfo<PlainCase>& row) { return testName(row.param.name); });

} // namespace
