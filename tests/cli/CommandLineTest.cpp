/*
 * Runs the built `vantor` binary as a child process against a private data and config folder, and
 * checks its output, exit codes and what it leaves on disk. CommandLineTest builds each child's
 * environment from the system one and points VANTOR_DATA_DIR and VANTOR_CONFIG_DIR into a
 * temporary folder. Its vantor() helper starts the binary, directly or through setpriv as another
 * user, then waits and returns the exit code and both output streams. Tests seed the history
 * through ClipStore, or the settings through earlier command runs, then compare the results and
 * on-disk snapshots taken before and after. The exit codes expected throughout are 0 for success,
 * 1 for a failure or no match, and 2 for a usage error.
 */
#include "clipboard/ClipStore.h"
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"

#include "SearchFixture.h"
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

using namespace vantor;

namespace {

// exitCode stays -1 unless the child exited normally, so a crash or signal can never pass for an
// expected exit code such as 0.
struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

class CommandLineTest : public testing::Test {
protected:
    // Members are initialized in declaration order, so m_tempDir must come before the two paths
    // that read its path; neither subfolder is created here, which lets tests check that a command
    // creates nothing.
    QTemporaryDir m_tempDir;
    QString m_dataDir = m_tempDir.path() + QStringLiteral("/data");
    QString m_configDir = m_tempDir.path() + QStringLiteral("/config");
    // Runs in each child between fork and exec.
    std::function<void()> m_childSetup;

    // What `vantor` runs with; a test may change it before calling vantor().
    QProcessEnvironment m_environment = [this] {
        // This initializer runs after m_dataDir and m_configDir because it is declared after them;
        // copying the whole system environment keeps PATH and display variables for the child, and
        // only the two folders are redirected.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VANTOR_DATA_DIR"), m_dataDir);
        env.insert(QStringLiteral("VANTOR_CONFIG_DIR"), m_configDir);
        return env;
    }();

    // `asUser`: run as that user id instead (the test runs as root, whom no file mode stops).
    Result vantor(const QStringList& arguments, std::optional<uid_t> asUser = std::nullopt)
    {
        // A fresh QProcess per call reads m_environment and m_childSetup as they are at call time,
        // so a test's changes apply only to later calls.
        QProcess process;
        process.setProcessEnvironment(m_environment);
        // The modifier runs in the forked child before exec, so limits set there bind only the
        // child, never the test process itself.
        if (m_childSetup)
            process.setChildProcessModifier(m_childSetup);
        const QString binary = test::binaryPath(QStringLiteral("src/app/vantor"));
        // setpriv sets the real and effective user and group ids to the given id and clears
        // supplementary groups before it execs the binary with the same arguments; the child
        // modifier runs before setpriv, so it covers both.
        if (asUser) {
            const QString id = QString::number(*asUser);
            process.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=") + id,
                                                                 QStringLiteral("--regid=") + id,
                                                                 QStringLiteral("--clear-groups"), binary}
                                                         + arguments);
        } else {
            process.start(binary, arguments);
        }
        // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that
        // returns a value; a timeout is recorded as a failure and the result is read as it stands.
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Builds an unsaved item with only category, text and creation time set; createdAt is taken as
    // UTC milliseconds since the epoch, and every other field keeps the ClipItem default.
    static ClipItem clip(const QString& text, qint64 msecs, ClipCategory category = ClipCategory::Text)
    {
        ClipItem item;
        item.category = category;
        item.text = text;
        item.createdAt = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
        return item;
    }
};

// Without a history the reader prints nothing, or an empty JSON array, exits 0, and must not
// create the data folder at all.
TEST_F(CommandLineTest, ListsNothingAndCreatesNothingWithoutHistory)
{
    const Result plain = vantor({QStringLiteral("list")});
    EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_EQ(plain.out, QString());
    const Result json = vantor({QStringLiteral("list"), QStringLiteral("--json")});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(json.out.toUtf8()).array().size(), 0);
    EXPECT_FALSE(QFileInfo::exists(m_dataDir));
}

TEST_F(CommandLineTest, ListsTheHistoryNewestFirstWithPinnedFlag)
{
    {
        // The store lives in an inner scope so it is destroyed, and its database closed, before
        // the child process reads the same file.
        ClipStore store(m_dataDir);
        store.insert(clip(QStringLiteral("older\nsecond line"), 1'700'000'000'000));
        const ClipItem url = store.insert(clip(QStringLiteral("https://example.com"), 1'700'000'001'000, ClipCategory::Url));
        store.setPinned(true, url);
        // The text holds an ESC and a BEL control character, which a terminal could act on; the
        // listing must show each as U+FFFD and never print the raw ESC.
        ClipItem withEscape = clip(QStringLiteral("evil \x1b]0;title\x07 text"), 1'700'000'002'000);
        store.insert(withEscape);
    }
    const Result result = vantor({QStringLiteral("list")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Rows come newest first: the item with the escapes, then the pinned URL, then the oldest,
    // whose embedded newline is printed as a space so each clip takes one line.
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(u"evil \uFFFD]0;title\uFFFD text"))) << lines[0].toStdString();
    EXPECT_FALSE(result.out.contains(QChar(0x1b)));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("url"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("pinned")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("older second line")));
    EXPECT_FALSE(lines[2].contains(QStringLiteral("pinned")));
}

// The store's search through the command, as a script or a launcher menu runs it, while the
// application is not running: the same clips, exit 1 for none.
TEST_F(CommandLineTest, SearchFindsWhatThePanelWouldInTheWholeHistory)
{
    {
        // The shared search fixture and its cases come from SearchFixture.h, so this test and the
        // store's own search tests agree on the expected clips.
        ClipStore store(m_dataDir);
        test::addSearchFixture(store);
    }
    for (const test::SearchCase& c : test::searchCases()) {
        // The limit is the expected count plus five, so extra matches show up as a mismatch
        // instead of being cut off; for three expected clips it passes --limit 8.
        QStringList arguments = {QStringLiteral("search"), QStringLiteral("--json"), QStringLiteral("--limit"),
                                 QString::number(c.expected.size() + 5)};
        if (c.category)
            arguments << QStringLiteral("--category") << rawValue(*c.category);
        // "--" ends option parsing, so a search text that begins with a dash is taken as text and
        // not as an unknown option.
        arguments << QStringLiteral("--") << c.text;
        const Result result = vantor(arguments);
        // Exit 1 means no match and 0 means at least one; only the text field is compared, in the
        // order the command printed.
        EXPECT_EQ(result.exitCode, c.expected.isEmpty() ? 1 : 0) << c.name << result.err.toStdString();
        QStringList found;
        for (const QJsonValue& record : QJsonDocument::fromJson(result.out.toUtf8()).array())
            found.append(record.toObject().value(QStringLiteral("text")).toString());
        EXPECT_EQ(found, c.expected) << c.name;
    }

    // Plain lines as `list` prints them; several words are one search.
    const Result plain = vantor({QStringLiteral("search"), QStringLiteral("origin"), QStringLiteral("deploy")});
    // Both words form one search, and exactly one line is printed, in the `list` layout with the
    // category column between two-space gaps.
    EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_TRUE(plain.out.contains(QStringLiteral("  code ")));
    EXPECT_TRUE(plain.out.endsWith(QStringLiteral("  git push --force-with-lease origin deploy\n"))) << plain.out.toStdString();
    EXPECT_EQ(plain.out.count(QLatin1Char('\n')), 1);
}

TEST_F(CommandLineTest, SearchRefusesWhatItCannotDo)
{
    // Each argument set is a usage error: no search text, only --json, an unknown category, a
    // negative limit, or an unknown option; each must exit 2 and say why on stderr.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("search")}, QStringList{QStringLiteral("search"), QStringLiteral("--json")},
          QStringList{QStringLiteral("search"), QStringLiteral("x"), QStringLiteral("--category"), QStringLiteral("sound")},
          QStringList{QStringLiteral("search"), QStringLiteral("x"), QStringLiteral("--limit"), QStringLiteral("-1")},
          QStringList{QStringLiteral("search"), QStringLiteral("-x")}}) {
        const Result result = vantor(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(result.err.isEmpty());
    }
    // No history yet: nothing matches, and nothing is created.
    EXPECT_EQ(vantor({QStringLiteral("search"), QStringLiteral("x")}).exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(m_dataDir));
}

// The image is inserted last and so comes first in the newest-first JSON array.
TEST_F(CommandLineTest, JsonCarriesEveryFieldUnderItsColumnName)
{
    {
        ClipStore store(m_dataDir);
        store.insert(clip(QStringLiteral("first"), 1'700'000'000'123));
        ClipItem image = clip(QStringLiteral("img:00112233445566778899aabb"), 1'700'000'001'000, ClipCategory::Image);
        image.imageFileName = QStringLiteral("0F1E2D3C-0000-4000-8000-000000000000.png");
        image.byteCount = 2048;
        image.sourceAppBundleID = QStringLiteral("org.gnome.Screenshot");
        image.sourceAppName = QStringLiteral("Screenshot");
        store.insert(image);
    }
    const Result result = vantor({QStringLiteral("list"), QStringLiteral("--json"), QStringLiteral("--limit"), QStringLiteral("5")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonArray array = QJsonDocument::fromJson(result.out.toUtf8()).array();
    ASSERT_EQ(array.size(), 2);
    const QJsonObject image = array[0].toObject();
    // Every record carries 11 keys; optional fields a text clip lacks appear as JSON null instead
    // of being left out, so both records have the same shape.
    EXPECT_EQ(image.keys().size(), 11);
    EXPECT_EQ(image[QStringLiteral("category")].toString(), QStringLiteral("image"));
    EXPECT_EQ(image[QStringLiteral("byteCount")].toInteger(), 2048);
    EXPECT_EQ(image[QStringLiteral("sourceAppName")].toString(), QStringLiteral("Screenshot"));
    EXPECT_TRUE(image[QStringLiteral("isPinned")].isBool());
    const QJsonObject text = array[1].toObject();
    // The .123 from the inserted millisecond time survives, so createdAt is printed in UTC with
    // millisecond precision.
    EXPECT_EQ(text[QStringLiteral("createdAt")].toString(), QStringLiteral("2023-11-14T22:13:20.123Z"));
    EXPECT_TRUE(text[QStringLiteral("imageFileName")].isNull());
    EXPECT_TRUE(text[QStringLiteral("byteCount")].isNull());
    EXPECT_TRUE(text[QStringLiteral("sourceAppBundleID")].isNull());
    EXPECT_EQ(text[QStringLiteral("useCount")].toInteger(), 0);

    // The `--limit=1` form with an equals sign is accepted as well as a separate value.
    const Result limited = vantor({QStringLiteral("list"), QStringLiteral("--json"), QStringLiteral("--limit=1")});
    EXPECT_EQ(QJsonDocument::fromJson(limited.out.toUtf8()).array().size(), 1);
}

TEST_F(CommandLineTest, BidiControlsAreShownAsEscapesButKeptInJson)
{
    // U+202E, U+2067 and U+2069 are bidirectional controls that can reorder text on screen; the
    // stored string must come back unchanged in JSON.
    const QString copied = QStringLiteral(u"invoice\u202Efdp.exe \u2067x\u2069");
    {
        ClipStore store(m_dataDir);
        store.insert(clip(copied, 1'700'000'000'000));
    }
    const Result plain = vantor({QStringLiteral("list")});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    // The plain listing shows each control as a literal backslash-u escape, so what appears on
    // screen follows the stored order.
    EXPECT_TRUE(plain.out.contains(QStringLiteral("invoice\\u202Efdp.exe \\u2067x\\u2069")))
        << plain.out.toStdString();
    for (const char16_t control : {u'\u202E', u'\u2067', u'\u2069'})
        EXPECT_FALSE(plain.out.contains(QChar(control)));

    const Result json = vantor({QStringLiteral("list"), QStringLiteral("--json")});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray array = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(array.size(), 1);
    EXPECT_EQ(array[0].toObject()[QStringLiteral("text")].toString(), copied);
}

TEST_F(CommandLineTest, ReportsErrorsOnOneLine)
{
    // A 4096-byte file of 'x' stands where the SQLite history should be, so any command that opens
    // it must fail.
    QDir().mkpath(m_dataDir);
    QFile bogus(m_dataDir + QStringLiteral("/history.sqlite"));
    ASSERT_TRUE(bogus.open(QIODevice::WriteOnly));
    bogus.write(QByteArray(4096, 'x'));
    bogus.close();

    struct Case {
        QStringList arguments;
        int exitCode;
    };
    // Exit 1 is for the unreadable history; every malformed argument, missing value, unknown
    // option or command, and extra word exits 2.
    const Case cases[] = {
        {{QStringLiteral("list")}, 1},
        {{QStringLiteral("list"), QStringLiteral("--limit"), QStringLiteral("many")}, 2},
        {{QStringLiteral("list"), QStringLiteral("--limit")}, 2},
        {{QStringLiteral("list"), QStringLiteral("--frobnicate")}, 2},
        {{QStringLiteral("frobnicate")}, 2},
        {{QStringLiteral("settings"), QStringLiteral("general")}, 2},
        {{QStringLiteral("pause"), QStringLiteral("--for"), QStringLiteral("soon")}, 2},
        {{QStringLiteral("pause"), QStringLiteral("--for")}, 2},
        {{QStringLiteral("pause"), QStringLiteral("5m")}, 2},
        {{QStringLiteral("resume"), QStringLiteral("now")}, 2},
    };
    for (const Case& c : cases) {
        const Result result = vantor(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString();
        // Each error message starts with the program prefix, carries none of the runtime's
        // "terminate" text for an escaped exception, and leaves stdout empty.
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("vantor: "))) << result.err.toStdString();
        EXPECT_FALSE(result.err.contains(QStringLiteral("terminate")));
        EXPECT_TRUE(result.out.isEmpty());
    }
    // The bogus file must still hold exactly what was written: a failed open must not repair or
    // overwrite it.
    QFile check(m_dataDir + QStringLiteral("/history.sqlite"));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray(4096, 'x'));
}

TEST_F(CommandLineTest, PrintsVersionAndHelp)
{
    // VANTOR_PLATFORM picks the backend reported by --version; each vantor() call reads
    // m_environment afresh, so changing it between calls takes effect.
    m_environment.insert(QStringLiteral("VANTOR_PLATFORM"), QStringLiteral("fake"));
    const Result version = vantor({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("vantor %1\nbackend: fake (VANTOR_PLATFORM=fake)\n").arg(QStringLiteral(VANTOR_VERSION)));
    m_environment.insert(QStringLiteral("VANTOR_PLATFORM"), QStringLiteral("beos"));
    const Result unknown = vantor({QStringLiteral("--version")});
    EXPECT_EQ(unknown.exitCode, 0);
    // An unknown platform name still exits 0, reports no backend and echoes the name given.
    EXPECT_TRUE(unknown.out.contains(QStringLiteral("backend: none (unknown platform \"beos\""))) << unknown.out.toStdString();
    const Result help = vantor({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("list")));
}
// Every entry under `root` with its mode, size and content hash: what a reader must leave
// as it found it.
QStringList snapshot(const QString& root)
{
    // Each entry is the path relative to root (with a leading slash), the mode in octal, and a
    // SHA-1 hex digest for regular files only; sorting makes the result independent of directory
    // order.
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // lstat describes a symbolic link itself rather than its target, so a link swapped in or
        // out changes the snapshot.
        struct stat info = {};
        ::lstat(path.toLocal8Bit().constData(), &info);
        QByteArray hash;
        QFile file(path);
        // Directories, links and files that cannot be opened get an empty hash, so only their mode
        // and presence are compared.
        if (S_ISREG(info.st_mode) && file.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        entries.append(QStringLiteral("%1 %2 %3")
                           .arg(path.mid(root.size()))
                           .arg(info.st_mode, 0, 8)
                           .arg(QString::fromLatin1(hash)));
    }
    entries.sort();
    return entries;
}

void setOwnerAndMode(const QString& path, uid_t owner, mode_t mode)
{
    // The owner's id is used for the group as well; a failed ASSERT here returns only from this
    // helper, not from the calling test.
    ASSERT_EQ(::chown(path.toLocal8Bit().constData(), owner, owner), 0);
    ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), mode), 0);
}

// Listing is a reader's business: whatever the app would set up or repair on opening (the
// images folder, file modes, the journal mode, migrations) stays as it is.
TEST_F(CommandLineTest, ListChangesNothingOnDisk)
{
    {
        // The test first puts the files in a state the app would change on opening: the journal
        // mode set back to DELETE, the images folder removed, and looser modes on the database and
        // folder.
        ClipStore store(m_dataDir);
        store.insert(clip(QStringLiteral("kept as it is"), 1'700'000'000'000));
    }
    const QString database = m_dataDir + QStringLiteral("/history.sqlite");
    test::RawDatabase(database).execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
    ASSERT_TRUE(QDir(m_dataDir + QStringLiteral("/Images")).removeRecursively());
    ASSERT_EQ(::chmod(database.toLocal8Bit().constData(), 0644), 0);
    ASSERT_EQ(::chmod(m_dataDir.toLocal8Bit().constData(), 0755), 0);
    // The snapshot covers the whole temporary folder, so any new -journal, -wal or -shm file or
    // folder made by the command would show up as a difference.
    const QStringList before = snapshot(m_tempDir.path());

    const Result result = vantor({QStringLiteral("list")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("kept as it is")));
    EXPECT_EQ(snapshot(m_tempDir.path()), before);
    // The journal mode is read back from the file itself, because switching it would not
    // necessarily add or change a file the snapshot sees.
    EXPECT_EQ(test::RawDatabase(database).value(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
}

// A history the app left in write-ahead-log mode, in a folder the reader may not write:
// SQLite cannot make the -shm file a reader normally needs.
TEST_F(CommandLineTest, ListReadsAReadOnlyDataFolder)
{
    {
        ClipStore store(m_dataDir);
        store.insert(clip(QStringLiteral("readable"), 1'700'000'000'000));
    }
    const QString database = m_dataDir + QStringLiteral("/history.sqlite");
    // Read from the header: opening it here would make the -shm file.
    QFile header(database);
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    // Bytes 18 and 19 of an SQLite header hold the write and read format versions, with 2 meaning
    // write-ahead log; this confirms the store left WAL mode on.
    ASSERT_EQ(header.read(20).at(18), 2) << "not in write-ahead-log mode";
    header.close();
    std::optional<uid_t> user;
    // Running as root, file modes would not stop any write, so the tree is handed to the
    // unprivileged id and the command runs as that user; otherwise the test user's own read-only
    // folder suffices.
    if (::geteuid() == 0) {
        user = 65534; // nobody
        // The temporary root must let the other user reach the data folder inside it.
        setOwnerAndMode(m_tempDir.path(), *user, 0755);
        setOwnerAndMode(database, *user, 0600);
        setOwnerAndMode(m_dataDir + QStringLiteral("/Images"), *user, 0700);
    }
    // A 0555 folder allows no new entries, so neither the -shm nor the -wal file can be created
    // next to the database.
    ASSERT_EQ(::chmod(m_dataDir.toLocal8Bit().constData(), 0555), 0);
    if (user) {
        ASSERT_EQ(::chown(m_dataDir.toLocal8Bit().constData(), *user, *user), 0);
    }
    const QStringList before = snapshot(m_tempDir.path());

    const Result result = vantor({QStringLiteral("list"), QStringLiteral("--json")}, user);
    // The snapshot is taken right after the run, and the folder then gets write permission back
    // before any ASSERT below can end the test early, so the temporary folder can still be
    // removed.
    const QStringList after = snapshot(m_tempDir.path());
    ::chmod(m_dataDir.toLocal8Bit().constData(), 0700);
    EXPECT_EQ(after, before);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonArray array = QJsonDocument::fromJson(result.out.toUtf8()).array();
    ASSERT_EQ(array.size(), 1);
    EXPECT_EQ(array[0].toObject()[QStringLiteral("text")].toString(), QStringLiteral("readable"));
}

// Files this version cannot read as they are give one clear line and exit 1, and stay
// untouched; a history file that holds nothing yet is an empty history.
TEST_F(CommandLineTest, ListRefusesOtherSchemasAndReadsAnEmptyFile)
{
    // make builds the history file for one case; message is a substring the one-line error must
    // contain, and is unused when exitCode is 0.
    struct Case {
        const char* name;
        std::function<void(const QString& database)> make;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"newer schema",
         [this](const QString& database) {
             { ClipStore store(m_dataDir); }
             test::RawDatabase(database).execute(
                 QStringLiteral("INSERT INTO vantor_migrations (identifier) VALUES ('v99-fromTheFuture')"));
         },
         1, "newer version of Vantor"},
        {"older schema",
         [](const QString& database) {
             // A history file from the test data, written with an older schema.
             ASSERT_TRUE(QFile::copy(test::sourcePath(QStringLiteral("clipboard/data/history-v1.sqlite")), database));
         },
         1, "older version of Vantor"},
        {"another program's database",
         [](const QString& database) { test::RawDatabase(database).execute(QStringLiteral("CREATE TABLE notes (body TEXT)")); }, 1,
         "not a Vantor history"},
        {"empty file", [](const QString& database) { ASSERT_TRUE(QFile(database).open(QIODevice::WriteOnly)); }, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty data folder so one case's files cannot affect the next.
        QDir(m_dataDir).removeRecursively();
        QDir().mkpath(m_dataDir);
        const QString database = m_dataDir + QStringLiteral("/history.sqlite");
        c.make(database);
        const QStringList before = snapshot(m_dataDir);

        const Result result = vantor({QStringLiteral("list"), QStringLiteral("--json")});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        if (c.exitCode == 0) {
            EXPECT_EQ(QJsonDocument::fromJson(result.out.toUtf8()).array().size(), 0) << result.out.toStdString();
        } else {
            EXPECT_TRUE(result.err.startsWith(QStringLiteral("vantor: "))) << result.err.toStdString();
            EXPECT_TRUE(result.err.contains(QLatin1String(c.message))) << result.err.toStdString();
            // Exactly one newline on stderr: the refusal is one line, with no extra diagnostic
            // lines.
            EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1) << result.err.toStdString();
            EXPECT_TRUE(result.out.isEmpty());
        }
        // Even the refused files must be left untouched; only the data folder is compared here.
        EXPECT_EQ(snapshot(m_dataDir), before);
    }
}

// The commands must not wait for the graphical libraries to load.
TEST(CommandLineBinaryTest, LinksNoGraphicalLibrary)
{
    // `readelf -d` lists the binary's direct NEEDED libraries, so this checks what the dynamic
    // loader must load first, not what a library may load in turn.
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), test::binaryPath(QStringLiteral("src/app/vantor"))});
    ASSERT_TRUE(readelf.waitForFinished(10000));
    const QString needed = QString::fromUtf8(readelf.readAllStandardOutput());
    // Qt Core must be present; otherwise the tool failed or the path was wrong, and the absence
    // checks below would pass without meaning anything.
    ASSERT_TRUE(needed.contains(QStringLiteral("libQt6Core"))) << needed.toStdString();
    for (const char* library : {"libQt6Gui", "libQt6Widgets", "libQt6Qml", "libQt6Quick", "libxcb", "libX11", "libgio"})
        EXPECT_FALSE(needed.contains(QLatin1String(library))) << library;
}

QByteArray readConfig(const QString& folder)
{
    QFile file(folder + QStringLiteral("/settings.json"));
    // An empty array stands for a missing file, so comparing before and after also catches a
    // command that creates the file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(CommandLineTest, ConfigListsGetsAndSetsSettings)
{
    // The defaults are printed one key=value per line without the settings file ever being
    // written.
    const Result listing = vantor({QStringLiteral("config")});
    ASSERT_EQ(listing.exitCode, 0) << listing.err.toStdString();
    EXPECT_TRUE(listing.out.contains(QStringLiteral("hotkey=optionV\n")));
    EXPECT_TRUE(listing.out.contains(QStringLiteral("historyDuration=unlimited\n")));
    EXPECT_TRUE(listing.out.contains(QStringLiteral("automaticUpdateChecks=false\n")));
    EXPECT_FALSE(QFileInfo::exists(m_configDir + QStringLiteral("/settings.json")));

    const QList<QStringList> settings = {
        {QStringLiteral("historyDuration"), QStringLiteral("week")},
        {QStringLiteral("cursorExtraHeight"), QStringLiteral("64")},
        {QStringLiteral("excludedAppBundleIDs"), QStringLiteral("firefox,org.gnome.Terminal")},
        {QStringLiteral("customHotkeyModifiers"), QStringLiteral("0xc0000")},
    };
    // Each value must read back in exactly the text form it was set with, including a
    // comma-separated list and a hexadecimal number.
    for (const QStringList& setting : settings) {
        const Result set = vantor(QStringList{QStringLiteral("config")} + setting);
        ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
        EXPECT_EQ(vantor({QStringLiteral("config"), setting[0]}).out, QString(setting[1] + QLatin1Char('\n')));
    }
    EXPECT_TRUE(readConfig(m_configDir).contains("\"historyDuration\""));
}

// Without a running Vantor (here there is not even a bus) a pause is kept in the settings,
// where Vantor finds it when it starts; `resume` takes it out again.
TEST_F(CommandLineTest, PauseAndResumeWithoutARunningVantorGoToTheSettings)
{
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vantor-test-bus");
    // 1h30m is 90 minutes, 5400 seconds.
    const Result paused = vantor({QStringLiteral("pause"), QStringLiteral("--for"), QStringLiteral("1h30m")});
    EXPECT_EQ(paused.exitCode, 0) << paused.err.toStdString();
    EXPECT_TRUE(paused.out.contains(QStringLiteral("not running"))) << paused.out.toStdString();
    {
        // The settings are read directly through SettingsStore and AppSettings in the test
        // process, in their own scope so the store is closed before `resume` runs.
        SettingsStore store(m_configDir);
        const AppSettings settings(store);
        const std::optional<QDateTime> until = settings.recordingPausedUntil();
        ASSERT_TRUE(until.has_value());
        // The pause end must lie within 60 seconds of 5400 seconds from now, which allows for the
        // time the child took to start.
        EXPECT_NEAR(QDateTime::currentDateTimeUtc().secsTo(*until), 90 * 60, 60);
        EXPECT_TRUE(settings.recordingPaused(QDateTime::currentDateTimeUtc()));
    }
    const Result resumed = vantor({QStringLiteral("resume")});
    EXPECT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
    SettingsStore store(m_configDir);
    EXPECT_FALSE(AppSettings(store).recordingPaused(QDateTime::currentDateTimeUtc()));
    // The test process's own variable is put back as it was, or removed if it was unset before.
    if (bus.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}

TEST_F(CommandLineTest, ConfigRefusesWhatIsNotAllowedAndChangesNothing)
{
    // A first valid change writes the settings file, so the before-and-after comparison has real
    // content to protect.
    ASSERT_EQ(vantor({QStringLiteral("config"), QStringLiteral("panelSize"), QStringLiteral("large")}).exitCode, 0);
    const QByteArray before = readConfig(m_configDir);
    const struct {
        QStringList arguments;
        const char* allowed;
    } refused[] = {
        {{QStringLiteral("panelSize"), QStringLiteral("huge")}, "one of: small, medium, large"},
        {{QStringLiteral("cursorExtraHeight"), QStringLiteral("50")}, "0 to 160 in steps of 8"},
        {{QStringLiteral("notchActive"), QStringLiteral("yes")}, "true or false"},
        {{QStringLiteral("updateFeedURL"), QStringLiteral("http://example.org/feed")}, "https://"},
        {{QStringLiteral("noSuchKey")}, "the keys are: hotkey,"},
        {{QStringLiteral("noSuchKey"), QStringLiteral("1")}, "the keys are: hotkey,"},
        {{QStringLiteral("hotkey"), QStringLiteral("optionV"), QStringLiteral("extra")}, "at most"},
    };
    for (const auto& r : refused) {
        const Result result = vantor(QStringList{QStringLiteral("config")} + r.arguments);
        // Every refusal exits 2 with the allowed values on stderr and nothing on stdout; the file
        // must stay byte for byte the same.
        EXPECT_EQ(result.exitCode, 2) << r.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(r.allowed))) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    EXPECT_EQ(readConfig(m_configDir), before);
}

TEST_F(CommandLineTest, ConfigOnAFullDiskKeepsTheFileAndFailsWithTheReason)
{
    ASSERT_EQ(vantor({QStringLiteral("config"), QStringLiteral("soundOnPaste"), QStringLiteral("true")}).exitCode, 0);
    QStringList excluded;
    // Forty names of about 37 characters each make the settings file well over 1 KiB.
    for (int i = 0; i < 40; ++i)
        excluded << QStringLiteral("org.example.SomeLongApplicationName%1").arg(i);
    ASSERT_EQ(vantor({QStringLiteral("config"), QStringLiteral("excludedAppBundleIDs"), excluded.join(QLatin1Char(','))})
                  .exitCode,
              0);
    const QByteArray before = readConfig(m_configDir);
    ASSERT_GT(before.size(), 1024);
    // No file the command writes may grow past 1 KiB: its writes fail as on a full disk.
    m_childSetup = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    const Result full = vantor({QStringLiteral("config"), QStringLiteral("soundOnPaste"), QStringLiteral("false")});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_TRUE(full.err.contains(QStringLiteral("File too large"))) << full.err.toStdString();
    // The existing settings file must survive whole when the new one cannot be written.
    EXPECT_EQ(readConfig(m_configDir), before);

    // The limit is cleared so the read-back runs normally and shows the old value still in force.
    m_childSetup = {};
    EXPECT_EQ(vantor({QStringLiteral("config"), QStringLiteral("soundOnPaste")}).out, QStringLiteral("true\n"));
}

// Six processes start at once, each changing a different key; every change must survive, so no
// writer may replace the file with a copy read before another writer finished.
TEST_F(CommandLineTest, ConfigWritersAtOnceAllKeepTheirChange)
{
    const QList<QStringList> settings = {
        {QStringLiteral("historyDuration"), QStringLiteral("week")},
        {QStringLiteral("cursorExtraHeight"), QStringLiteral("64")},
        {QStringLiteral("panelSize"), QStringLiteral("large")},
        {QStringLiteral("notchActive"), QStringLiteral("true")},
        {QStringLiteral("soundOnPaste"), QStringLiteral("false")},
        {QStringLiteral("customHotkeyModifiers"), QStringLiteral("0xc0000")},
    };
    QList<QProcess*> writers;
    // This environment sets only the config folder, since none of these commands touch the
    // history.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VANTOR_CONFIG_DIR"), m_configDir);
    for (const QStringList& setting : settings) {
        auto* process = new QProcess;
        process->setProcessEnvironment(env);
        process->start(test::binaryPath(QStringLiteral("src/app/vantor")), QStringList{QStringLiteral("config")} + setting);
        writers.append(process);
    }
    // Each process is waited on and then deleted; the waits run after all have started, so the
    // writes really overlap.
    for (QProcess* process : std::as_const(writers)) {
        EXPECT_TRUE(process->waitForFinished(60000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        delete process;
    }
    // After all writers finish, every key must read back with its own value.
    for (const QStringList& setting : settings)
        EXPECT_EQ(vantor({QStringLiteral("config"), setting[0]}).out, QString(setting[1] + QLatin1Char('\n'))) << setting[0].toStdString();
}

TEST_F(CommandLineTest, ShelfCommandsRefuseWhatWouldHangOrCopyTheShelfIntoItself)
{
    const QString shelf = m_dataDir + QStringLiteral("/Shelf");
    ASSERT_TRUE(QDir().mkpath(shelf));
    const QString index = shelf + QStringLiteral("/index.json");
    // A FIFO in place of the index would block a plain read until some writer opened it; the
    // command must notice it is not a regular file, report the shelf damaged and exit 1.
    ASSERT_EQ(::mkfifo(QFile::encodeName(index).constData(), 0600), 0);
    const Result listed = vantor({QStringLiteral("shelf"), QStringLiteral("list")});
    EXPECT_EQ(listed.exitCode, 1);
    EXPECT_TRUE(listed.err.contains(QStringLiteral("damaged"))) << listed.err.toStdString();
    // The FIFO is removed so the add checks below run on an ordinary shelf.
    ASSERT_TRUE(QFile::remove(index));

    // Each source is the shelf itself or a folder that contains it, so copying it would copy the
    // shelf into itself without end.
    for (const QString& source : {m_dataDir, m_tempDir.path(), shelf}) {
        const Result added = vantor({QStringLiteral("shelf"), QStringLiteral("add"), source});
        EXPECT_EQ(added.exitCode, 1) << source.toStdString();
        EXPECT_TRUE(added.err.contains(QStringLiteral("contains the shelf"))) << added.err.toStdString();
    }
    // No refused add may leave an item folder behind.
    EXPECT_EQ(QDir(shelf).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(CommandLineTest, ShelfListLeavesOutAnItemFolderReplacedByALink)
{
    const QString shelf = m_dataDir + QStringLiteral("/Shelf");
    // Shelf item folders are named by these id strings, as the index entries below refer to them.
    const QString real = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
    const QString linked = QStringLiteral("7C9E6679-7425-40DE-944B-E07FC1F90AE7");
    const QString elsewhere = m_tempDir.path() + QStringLiteral("/elsewhere");
    for (const QString& folder : {QString(shelf + QLatin1Char('/') + real), elsewhere}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/a.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The second item's folder is a symbolic link to a folder outside the shelf, holding a file of
    // the same name.
    ASSERT_TRUE(QFile::link(elsewhere, shelf + QLatin1Char('/') + linked));
    QFile index(shelf + QStringLiteral("/index.json"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // Both index entries are otherwise alike; only the folder behind each id differs, so leaving
    // one out can only be due to the link.
    index.write(QStringLiteral(R"([{"id":"%1","name":"a.txt","addedAt":1},{"id":"%2","name":"a.txt","addedAt":2}])")
                    .arg(linked, real)
                    .toUtf8());
    index.close();
    const Result listed = vantor({QStringLiteral("shelf"), QStringLiteral("list")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.contains(real));
    EXPECT_FALSE(listed.out.contains(linked)) << listed.out.toStdString();
}

} // namespace

namespace {

// The lines of `vantor doctor` that start with "problem", by topic.
QStringList problemTopics(const QString& report)
{
    QStringList topics;
    // For a line "problem data folder: mode 0755", mid(8) drops "problem " and section keeps the
    // text before the first colon, giving "data folder".
    for (const QString& line : report.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("problem ")))
            topics << line.mid(8).section(u':', 0, 0);
    }
    return topics;
}

} // namespace

// Each case sets up one thing wrong (or nothing) on a session the fake backend serves, and
// the doctor must name exactly that topic and exit 1 (0 when nothing is wrong).
TEST_F(CommandLineTest, DoctorNamesEachProblemAndExitsOneForAny)
{
    // setUp gets the child's environment to edit along with the case's own data folder and home
    // folder; problems lists the topics expected, in report order.
    struct Case {
        const char* name;
        std::function<void(QProcessEnvironment&, const QString& dataDir, const QString& home)> setUp;
        QStringList problems;
    };
    // A 0700 folder is the private state the doctor expects, so cases that want one wrong thing
    // start from it.
    const auto privateFolder = [](const QString& dataDir) {
        ASSERT_TRUE(QDir().mkpath(dataDir));
        ASSERT_EQ(::chmod(QFile::encodeName(dataDir).constData(), 0700), 0);
    };
    // The link target need not exist; only the link at the given path is created, along with its
    // parent folders.
    const auto link = [](const QString& target, const QString& at) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(at).path()));
        ASSERT_TRUE(QFile::link(target, at));
    };
    const Case cases[] = {
        {"all well", [&](QProcessEnvironment&, const QString& dataDir, const QString&) { privateFolder(dataDir); }, {}},
        {"no history folder yet", [](QProcessEnvironment&, const QString&, const QString&) {}, {}},
        {"folder readable by others",
         [&](QProcessEnvironment&, const QString& dataDir, const QString&) {
             privateFolder(dataDir);
             ASSERT_EQ(::chmod(QFile::encodeName(dataDir).constData(), 0755), 0);
         },
         {QStringLiteral("data folder")}},
        {"history file readable by others",
         [&](QProcessEnvironment&, const QString& dataDir, const QString&) {
             privateFolder(dataDir);
             ClipStore(dataDir).insert(clip(QStringLiteral("a"), 1000));
             ASSERT_EQ(::chmod(QFile::encodeName(dataDir + QStringLiteral("/history.sqlite")).constData(), 0644), 0);
         },
         {QStringLiteral("data folder")}},
        {"history not a database",
         [&](QProcessEnvironment&, const QString& dataDir, const QString&) {
             privateFolder(dataDir);
             QFile file(dataDir + QStringLiteral("/history.sqlite"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(4096, 'x'));
             ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
         },
         {QStringLiteral("history")}},
        {"no display",
         [&](QProcessEnvironment& env, const QString& dataDir, const QString&) {
             privateFolder(dataDir);
             for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "VANTOR_PLATFORM"})
                 env.remove(QLatin1String(name));
         },
         {QStringLiteral("display"), QStringLiteral("backend")}},
        {"autostart entry and systemd unit both on",
         [&](QProcessEnvironment&, const QString& dataDir, const QString& home) {
             privateFolder(dataDir);
             // An autostart desktop entry and an enabled systemd user unit both start the app at
             // login, and the doctor must flag the pair.
             QFile entry(home + QStringLiteral("/.config/autostart/app.vantor.Vantor.desktop"));
             ASSERT_TRUE(QDir().mkpath(QFileInfo(entry).path()) && entry.open(QIODevice::WriteOnly));
             entry.write("[Desktop Entry]\nType=Application\nExec=vantor\n");
             link(QStringLiteral("/usr/lib/systemd/user/vantor.service"),
                  home + QStringLiteral("/.config/systemd/user/graphical-session.target.wants/vantor.service"));
         },
         {QStringLiteral("start at login")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scratch folder, so files from one case never reach the next.
        QTemporaryDir scratch;
        const QString dataDir = scratch.path() + QStringLiteral("/data");
        const QString home = scratch.path() + QStringLiteral("/home");
        ASSERT_TRUE(QDir().mkpath(home));
        // The environment is rebuilt from the system one for each case, so removals made by an
        // earlier case do not carry over.
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("VANTOR_DATA_DIR"), dataDir);
        m_environment.insert(QStringLiteral("VANTOR_CONFIG_DIR"), m_configDir);
        m_environment.insert(QStringLiteral("HOME"), home);
        // XDG_CONFIG_HOME is removed so the child cannot take a folder from the test's own
        // environment instead of the scratch home.
        m_environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        m_environment.insert(QStringLiteral("VANTOR_PLATFORM"), QStringLiteral("fake"));
        m_environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":75"));
        c.setUp(m_environment, dataDir, home);
        // An ASSERT inside a setUp lambda only returns from that lambda, so a fatal failure is
        // checked here to stop before running the doctor on a half-built setup.
        if (testing::Test::HasFatalFailure())
            return;
        const Result doctor = vantor({QStringLiteral("doctor")});
        EXPECT_EQ(doctor.exitCode, c.problems.isEmpty() ? 0 : 1) << doctor.out.toStdString() << doctor.err.toStdString();
        EXPECT_EQ(problemTopics(doctor.out), c.problems) << doctor.out.toStdString();
        // Every topic is reported with a line, whether it is a problem or not.
        for (const char* topic : {"display", "backend", "data folder", "history", "start at login"})
            EXPECT_TRUE(doctor.out.contains(QStringLiteral(" %1: ").arg(QLatin1String(topic)))) << topic;
    }
    // An unknown option is a usage error, exit 2, not a finding.
    EXPECT_EQ(vantor({QStringLiteral("doctor"), QStringLiteral("--now")}).exitCode, 2);
}
