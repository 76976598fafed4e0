// The shelf from the outside: files and folders dragged from another application by real
// XDND onto the open panel's Shelf tab are copied into the data folder, a shelved file dragged
// out arrives at another application as a file that exists, and the command line lists,
// adds, removes and clears, also while Vantor runs (the panel then shows the change).

#include "AppHarness.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QTest>
#include <QUrl>

#include <functional>

#include <gtest/gtest.h>


using namespace vantor::test;

namespace {

// Where the panel opens for the pointer used below: 40 left of and 14 below it, 400 × 380.
constexpr QPoint pointer(600, 300);
const QRect panelRect(pointer.x() - 40, pointer.y() + 14, 400, 380);
// The first tile of the shelf's grid, and a point inside the drop zone.
const QPoint firstTile(panelRect.x() + 62, panelRect.y() + 110);
const QPoint dropZone(panelRect.center());
const QPoint shelfTab(panelRect.x() + 218, panelRect.y() + 30);
constexpr QPoint sourceAt(60, 60);
constexpr QPoint targetAt(1200, 300);

QString xdotool(const QStringList& arguments)
{
    return QString::fromUtf8(runCommand(QStringLiteral("xdotool"), arguments)).trimmed();
}

void moveTo(QPoint at)
{
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

// Presses the left button at `from`, moves in steps to `to` and lets go there;
// `beforeRelease` runs just before the button goes up.
// With `accepted`, the button is released only once it holds (the target has taken the drag),
// the pointer nudged meanwhile: a slow source starts its drag late, and the target learns of
// it only from motion that follows.
void dragWithMouse(QPoint from, QPoint to, const std::function<void()>& beforeRelease = {},
                   const std::function<bool()>& accepted = {})
{
    moveTo(from);
    QTest::qWait(150);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 20; ++step) {
        moveTo(from + (to - from) * step / 20);
        QTest::qWait(40);
    }
    QTest::qWait(300);
    for (int nudge = 0; accepted && !accepted() && nudge < 200; ++nudge) {
        moveTo(to + QPoint(nudge % 2, 0));
        QTest::qWait(50);
    }
    if (beforeRelease)
        beforeRelease();
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

QString panelWindow()
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                    QStringLiteral("^Vantor$")})
        .section(QLatin1Char('\n'), 0, 0);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList names(const QJsonArray& shelf)
{
    QStringList result;
    for (const QJsonValue& item : shelf)
        result.append(item[QLatin1String("name")].toString());
    return result;
}

class ShelfTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_bus = new PrivateBus; }
    static void TearDownTestSuite() { delete s_bus; }

    void SetUp() override
    {
        m_files = makeTempDir(m_dir);
        QDir().mkpath(m_app.dataDir());
        m_app.writeSettings(R"({"panelPosition": {"string": "cursor"}})");
    }

    QJsonArray shelfList()
    {
        const VantorProcess::CommandResult result = m_app.command({QStringLiteral("shelf"), QStringLiteral("list"),
                                                                   QStringLiteral("--json")});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return QJsonDocument::fromJson(result.out.toUtf8()).array();
    }

    // Waits until the listed shelf satisfies `predicate`; the last listing.
    QJsonArray waitForShelf(const std::function<bool(const QJsonArray&)>& predicate, int timeoutMs = 10000)
    {
        QJsonArray shelf;
        static_cast<void>(QTest::qWaitFor([&] { return predicate(shelf = shelfList()); }, timeoutMs));
        return shelf;
    }

    // Opens the panel at `pointer` and clicks its Shelf tab.
    void openShelf()
    {
        moveTo(pointer);
        ASSERT_EQ(m_app.command({QStringLiteral("toggle")}).exitCode, 0);
        ASSERT_TRUE(QTest::qWaitFor([] { return !panelWindow().isEmpty(); }, 5000)) << m_app.log().toStdString();
        // The spring settles; a click that comes too early would miss the tab, and a click
        // outside the panel on another tab closes it. A second click on the tab changes nothing.
        QTest::qWait(1200);
        moveTo(shelfTab);
        for (int i = 0; i < 2; ++i) {
            xdotool({QStringLiteral("click"), QStringLiteral("1")});
            QTest::qWait(300);
        }
    }

    // The panel and a margin around it, for looking at (VANTOR_SHOTS names the folder).
    static void shot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("VANTOR_SHOTS");
        if (dir.isEmpty())
            return;
        const QRect area = panelRect.adjusted(-30, -30, 30, 30);
        runCommand(QStringLiteral("import"),
                   {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                    QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y()),
                    dir + QLatin1Char('/') + name + QStringLiteral(".png")});
    }

    static inline PrivateBus* s_bus = nullptr;
    VantorProcess m_app{*s_bus};
    QTemporaryDir m_dir;
    QString m_files;
};

} // namespace

TEST_F(ShelfTest, FilesDraggedInAreCopiedAndADraggedOutCopyArrivesAsAnExistingFile)
{
    writeFile(m_files + QStringLiteral("/report.txt"), "quarterly numbers");
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(QColor(30, 140, 200));
    QDir().mkpath(m_files + QStringLiteral("/Fotos"));
    ASSERT_TRUE(photo.save(m_files + QStringLiteral("/Fotos/beach.png")));
    ASSERT_TRUE(photo.save(m_files + QStringLiteral("/beach.png")));
    ASSERT_TRUE(m_app.start()) << m_app.log().toStdString();

    const auto source = ClipOwner::tool(
        {QStringLiteral("--pos"), QStringLiteral("%1,%2").arg(sourceAt.x()).arg(sourceAt.y()),
         QUrl::fromLocalFile(m_files + QStringLiteral("/report.txt")).toString(),
         QUrl::fromLocalFile(m_files + QStringLiteral("/Fotos")).toString(),
         QUrl::fromLocalFile(m_files + QStringLiteral("/beach.png")).toString()},
        QStringLiteral("vantor-drag-source"));
    const auto target = ClipOwner::tool({QStringLiteral("--pos"), QStringLiteral("%1,%2").arg(targetAt.x()).arg(targetAt.y())},
                                        QStringLiteral("vantor-drop-target"));
    openShelf();
    shot(QStringLiteral("shelf-empty"));

    dragWithMouse(sourceAt + QPoint(60, 60), dropZone, [] { shot(QStringLiteral("shelf-drop-outline")); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->output().contains(QStringLiteral("finished")); }, 10000));
    const QJsonArray shelf = waitForShelf([](const QJsonArray& s) { return s.size() == 3; });
    EXPECT_TRUE(source->output().contains(QStringLiteral("finished copy"))) << source->output().toStdString();
    ASSERT_EQ(names(shelf), (QStringList{QStringLiteral("report.txt"), QStringLiteral("Fotos"), QStringLiteral("beach.png")}));
    EXPECT_EQ(readFile(shelf[0][QLatin1String("path")].toString()), QByteArray("quarterly numbers"));
    EXPECT_TRUE(QFileInfo::exists(shelf[1][QLatin1String("path")].toString() + QStringLiteral("/beach.png")));
    EXPECT_TRUE(shelf[0][QLatin1String("path")].toString().startsWith(m_app.dataDir() + QStringLiteral("/Shelf/")));
    moveTo(panelRect.bottomRight() + QPoint(10, 10));
    QTest::qWait(800);
    shot(QStringLiteral("shelf-items"));
    moveTo(firstTile);
    QTest::qWait(300);
    shot(QStringLiteral("shelf-hover"));
    // The panel stayed open for the drop from elsewhere.
    EXPECT_FALSE(panelWindow().isEmpty());

    // The first tile (report.txt) dragged to the other application.
    dragWithMouse(firstTile, targetAt + QPoint(80, 80), {},
                  [&] { return target->output().contains(QStringLiteral("entered")); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return target->output().contains(QStringLiteral("dropped")); }, 10000))
        << target->output().toStdString() << m_app.log().toStdString();
    const QString copy = shelf[0][QLatin1String("path")].toString();
    const QString received = target->output();
    EXPECT_TRUE(received.contains(QStringLiteral("url ") + QUrl::fromLocalFile(copy).toString())) << received.toStdString();
    EXPECT_TRUE(received.contains(QStringLiteral("text ") + copy)) << received.toStdString();
    EXPECT_TRUE(received.contains(QStringLiteral("gnome copy|") + QUrl::fromLocalFile(copy).toString()));
    EXPECT_TRUE(QFileInfo::exists(copy));
    // The shelf keeps the item, and the panel is still open.
    EXPECT_EQ(shelfList().size(), 3);
    EXPECT_FALSE(panelWindow().isEmpty());
}

TEST_F(ShelfTest, ADropOfSomethingElseIsRefused)
{
    ASSERT_TRUE(m_app.start()) << m_app.log().toStdString();
    const auto source = ClipOwner::tool({QStringLiteral("--pos"), QStringLiteral("%1,%2").arg(sourceAt.x()).arg(sourceAt.y()),
                                         QStringLiteral("https://example.org/file.txt")},
                                        QStringLiteral("vantor-drag-source"));
    openShelf();
    dragWithMouse(sourceAt + QPoint(60, 60), dropZone);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source->output().contains(QStringLiteral("finished")); }, 10000));
    EXPECT_TRUE(source->output().contains(QStringLiteral("finished ignore"))) << source->output().toStdString();
    EXPECT_TRUE(shelfList().isEmpty());
}

TEST_F(ShelfTest, TheCommandLineChangesTheShelfOfTheRunningVantor)
{
    writeFile(m_files + QStringLiteral("/a.txt"), "a");
    writeFile(m_files + QStringLiteral("/b dir/c.txt"), "c");
    ASSERT_TRUE(m_app.start()) << m_app.log().toStdString();

    const VantorProcess::CommandResult added = m_app.command(
        {QStringLiteral("shelf"), QStringLiteral("add"), m_files + QStringLiteral("/a.txt"), m_files + QStringLiteral("/b dir")});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    const QStringList ids = added.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(ids.size(), 2);
    // The copies are complete when the command returns.
    QJsonArray shelf = shelfList();
    ASSERT_EQ(names(shelf), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b dir")}));
    EXPECT_EQ(shelf[0][QLatin1String("id")].toString(), ids.at(0));
    EXPECT_EQ(readFile(shelf[1][QLatin1String("path")].toString() + QStringLiteral("/c.txt")), QByteArray("c"));

    struct Failing {
        QStringList arguments;
        int exitCode;
        const char* says;
    };
    const QList<Failing> failing{
        {{QStringLiteral("add"), m_files + QStringLiteral("/missing")}, 1, "does not exist"},
        {{QStringLiteral("add")}, 2, "at least one"},
        {{QStringLiteral("add"), m_app.dataDir()}, 1, "contains the shelf"},
        {{QStringLiteral("remove"), QStringLiteral("../etc")}, 2, "not a shelf item id"},
        {{QStringLiteral("remove"), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E")}, 1, "no shelf item"},
        {{QStringLiteral("list"), QStringLiteral("--xml")}, 2, "unknown option"},
        {{QStringLiteral("fold")}, 2, "unknown command"},
    };
    for (const Failing& f : failing) {
        const VantorProcess::CommandResult result = m_app.command(QStringList{QStringLiteral("shelf")} + f.arguments);
        EXPECT_EQ(result.exitCode, f.exitCode) << f.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(result.err.contains(QLatin1String(f.says))) << result.err.toStdString();
    }

    ASSERT_EQ(m_app.command({QStringLiteral("shelf"), QStringLiteral("remove"), ids.at(0).toLower()}).exitCode, 0);
    shelf = shelfList();
    ASSERT_EQ(names(shelf), QStringList{QStringLiteral("b dir")});
    EXPECT_FALSE(QFileInfo::exists(m_app.dataDir() + QStringLiteral("/Shelf/") + ids.at(0)));

    openShelf();
    shot(QStringLiteral("shelf-cli"));
    ASSERT_EQ(m_app.command({QStringLiteral("shelf"), QStringLiteral("clear")}).exitCode, 0);
    EXPECT_TRUE(shelfList().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_app.dataDir() + QStringLiteral("/Shelf/") + ids.at(1)));
    // The original files are untouched.
    EXPECT_EQ(readFile(m_files + QStringLiteral("/a.txt")), QByteArray("a"));
}

TEST_F(ShelfTest, TheCommandLineWorksWithoutARunningVantor)
{
    writeFile(m_files + QStringLiteral("/x.bin"), "xyz");
    const VantorProcess::CommandResult added
        = m_app.command({QStringLiteral("shelf"), QStringLiteral("add"), m_files + QStringLiteral("/x.bin")});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    const QString id = added.out.trimmed();
    const QJsonArray shelf = shelfList();
    ASSERT_EQ(shelf.size(), 1);
    EXPECT_EQ(shelf[0][QLatin1String("id")].toString(), id);
    EXPECT_EQ(readFile(shelf[0][QLatin1String("path")].toString()), QByteArray("xyz"));

    // A Vantor started now shows what the command line shelved.
    ASSERT_TRUE(m_app.start()) << m_app.log().toStdString();
    EXPECT_EQ(shelfList().size(), 1);
    m_app.stop();
    ASSERT_EQ(m_app.command({QStringLiteral("shelf"), QStringLiteral("remove"), id}).exitCode, 0);
    EXPECT_TRUE(shelfList().isEmpty());
}

TEST_F(ShelfTest, AKillDuringACopyLeavesNoPartialCopyAfterTheRestart)
{
    // Large enough that the copy is still running when the test looks.
    const QString big = m_files + QStringLiteral("/big.bin");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray chunk(8 * 1024 * 1024, 'v');
        for (int i = 0; i < 64; ++i)
            file.write(chunk);
    }
    ASSERT_TRUE(m_app.start()) << m_app.log().toStdString();
    QProcess adding;
    adding.setProcessEnvironment(m_app.environment());
    adding.start(binaryPath(QStringLiteral("src/app/vantor")), {QStringLiteral("shelf"), QStringLiteral("add"), big});
    const QString shelfDir = m_app.dataDir() + QStringLiteral("/Shelf");
    const auto partials = [&] {
        QStringList found;
        for (const QString& folder : QDir(shelfDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            found += QDir(shelfDir + QLatin1Char('/') + folder).entryList({QStringLiteral("*.partial")});
        return found;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !partials().isEmpty(); }, 20000));
    m_app.killNow();
    adding.waitForFinished(10000);
    EXPECT_NE(adding.exitCode(), 0);

    ASSERT_TRUE(m_app.start()) << m_app.log().toStdString();
    EXPECT_TRUE(partials().isEmpty());
    EXPECT_TRUE(shelfList().isEmpty());
    EXPECT_EQ(QDir(shelfDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}
