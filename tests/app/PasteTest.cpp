// Pasting into another application: `vantor paste ID` puts a clip on the clipboard and types
// the paste keystroke into the window in front, here a text field of a test program.

#include "AppHarness.h"

#include "clipboard/ClipStore.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace vantor::test;

namespace {

QString activeWindow()
{
    return QString::fromUtf8(runCommand(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")})).trimmed();
}

// The geometry of the first window named `name`, empty when there is none on screen.
QRect windowGeometry(const QString& name)
{
    const QString id = QString::fromUtf8(runCommand(QStringLiteral("xdotool"),
                                                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                     QStringLiteral("--name"), name}))
                           .section(QLatin1Char('\n'), 0, 0)
                           .trimmed();
    if (id.isEmpty())
        return {};
    const QString shell = QString::fromUtf8(runCommand(
        QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id}));
    QHash<QString, int> values;
    for (const QString& line : shell.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        values.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1).toInt());
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                 values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

class PasteTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_bus = new PrivateBus; }
    static void TearDownTestSuite() { delete s_bus; }

    void SetUp() override { QDir().mkpath(m_app.dataDir()); }

    void TearDown() override
    {
        // A key left down would leak into the next test.
        runCommand(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("alt")});
    }

    void startAppWithField()
    {
        ASSERT_TRUE(m_app.start()) << m_app.log().toStdString();
        m_field = ClipOwner::tool({}, QStringLiteral("vantor-text-field"));
        ASSERT_FALSE(m_field->windowId().isEmpty());
        runCommand(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                               m_field->windowId()});
    }

    // Copies `text` from another client and returns the id of its clip.
    qint64 copy(const QString& text)
    {
        m_owners.push_back(ClipOwner::xclip(text.toUtf8()));
        const QJsonArray history =
            m_app.waitForHistory([&](const QJsonArray& h) { return !findClip(h, text).isEmpty(); });
        return findClip(history, text).value(QStringLiteral("id")).toInteger(-1);
    }

    bool fieldShows(const QString& text, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return m_field->output().contains(QStringLiteral("text ") + text + QLatin1Char('\n')); },
                               timeoutMs);
    }

    static QString clipboardText()
    {
        return QString::fromUtf8(runCommand(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                                                     QStringLiteral("clipboard")}));
    }

    static inline PrivateBus* s_bus = nullptr;
    VantorProcess m_app{*s_bus};
    std::unique_ptr<ClipOwner> m_field;
    std::vector<std::unique_ptr<ClipOwner>> m_owners;
};

TEST_F(PasteTest, PasteCommandTypesTheClipIntoTheFieldInFront)
{
    startAppWithField();
    const qint64 first = copy(QStringLiteral("first clip"));
    copy(QStringLiteral("second clip"));
    ASSERT_GT(first, 0);

    const VantorProcess::CommandResult result = m_app.command({QStringLiteral("paste"), QString::number(first)});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(fieldShows(QStringLiteral("first clip"))) << m_field->output().toStdString();
    EXPECT_EQ(clipboardText(), QStringLiteral("first clip"));
    EXPECT_EQ(activeWindow(), m_field->windowId());
}

TEST_F(PasteTest, AClipOlderThanTheListedOnesCanBePasted)
{
    qint64 oldest = 0;
    {
        vantor::ClipStore store(m_app.dataDir());
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-3600);
        for (int i = 0; i < 600; ++i) {
            vantor::ClipItem item;
            item.text = i == 0 ? QStringLiteral("the oldest of 600") : QStringLiteral("filler %1").arg(i);
            item.createdAt = start.addSecs(i);
            const vantor::ClipItem stored = store.insert(item);
            if (i == 0)
                oldest = *stored.id;
        }
    }
    startAppWithField();
    ASSERT_TRUE(findClip(m_app.list(), QStringLiteral("the oldest of 600")).isEmpty()) << "beyond the listed 500";

    const VantorProcess::CommandResult result = m_app.command({QStringLiteral("paste"), QString::number(oldest)});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    EXPECT_TRUE(fieldShows(QStringLiteral("the oldest of 600"))) << m_field->output().toStdString();
}

TEST_F(PasteTest, APasteThatCannotBeDoneFailsWithAMessageAndLeavesTheClipboard)
{
    qint64 image = 0;
    {
        vantor::ClipStore store(m_app.dataDir());
        vantor::ClipItem item;
        item.category = vantor::ClipCategory::Image;
        item.text = QStringLiteral("img:0123456789abcdef01234567");
        item.imageFileName = vantor::ClipStore::newImageFileName(); // never written: the file is gone
        item.createdAt = QDateTime::currentDateTimeUtc();
        image = *store.insert(item).id;
    }
    startAppWithField();
    copy(QStringLiteral("still on the clipboard"));

    const VantorProcess::CommandResult result = m_app.command({QStringLiteral("paste"), QString::number(image)});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("content is gone"))) << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    EXPECT_EQ(clipboardText(), QStringLiteral("still on the clipboard"));
    EXPECT_TRUE(QTest::qWaitFor([] { return !windowGeometry(QStringLiteral("Vantor toast")).isEmpty(); }, 5000))
        << "the user is told as well";
    EXPECT_FALSE(m_field->output().contains(QStringLiteral("text "))) << "nothing was typed";
}

TEST_F(PasteTest, PasteWorksWhileAltIsStillHeld)
{
    startAppWithField();
    const qint64 id = copy(QStringLiteral("typed with alt down"));

    // The user may still hold Alt from the trigger: the keystroke must not become Ctrl+Alt+V.
    runCommand(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("alt")});
    const VantorProcess::CommandResult result = m_app.command({QStringLiteral("paste"), QString::number(id)});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(fieldShows(QStringLiteral("typed with alt down"))) << m_field->output().toStdString();
}

TEST_F(PasteTest, CopyOnlyLeavesTheFieldAloneAndShowsTheToastWithoutTakingFocus)
{
    m_app.writeSettings(R"({"pasteBehavior": {"string": "copyOnly"}})");
    startAppWithField();
    const qint64 id = copy(QStringLiteral("only copied"));
    copy(QStringLiteral("something else"));
    const QString front = activeWindow();

    const VantorProcess::CommandResult result = m_app.command({QStringLiteral("paste"), QString::number(id)});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << m_app.log().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([] { return clipboardText() == QStringLiteral("only copied"); }, 5000));

    QRect toast;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(toast = windowGeometry(QStringLiteral("Vantor toast"))).isEmpty(); }, 5000));
    // 600 × 80, centred at the top of the screen, 60 below its edge.
    const QStringList size = QString::fromUtf8(runCommand(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}))
                                 .trimmed()
                                 .split(QLatin1Char(' '));
    ASSERT_EQ(size.size(), 2);
    const QRect screen(0, 0, size[0].toInt(), size[1].toInt());
    EXPECT_EQ(toast.size(), QSize(600, 80));
    EXPECT_EQ(toast.top(), screen.top() + 60);
    EXPECT_EQ(toast.center().x(), screen.center().x());
    EXPECT_EQ(activeWindow(), front);
    if (const QString shot = qEnvironmentVariable("VANTOR_SHOTS"); !shot.isEmpty())
        runCommand(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot + QStringLiteral("/toast.png")});

    QTest::qWait(300);
    EXPECT_FALSE(m_field->output().contains(QStringLiteral("text only copied")));
    // Gone after its time on screen.
    EXPECT_TRUE(QTest::qWaitFor([] { return windowGeometry(QStringLiteral("Vantor toast")).isEmpty(); }, 5000));
}

// The settings file edited while the application runs: retention prunes at once, the paste
// behaviour applies to the next paste, and a half-written file changes nothing.
TEST_F(PasteTest, SettingsEditedWhileRunningTakeEffectWithoutARestart)
{
    {
        vantor::ClipStore store(m_app.dataDir());
        vantor::ClipItem old;
        old.text = QStringLiteral("two days old");
        old.createdAt = QDateTime::currentDateTimeUtc().addDays(-2);
        store.insert(old);
    }
    startAppWithField();
    const qint64 id = copy(QStringLiteral("edited live"));
    ASSERT_FALSE(findClip(m_app.list(), QStringLiteral("two days old")).isEmpty());

    m_app.writeSettings(R"({"historyDuration": {"string": "day"}, "pasteBehavior": {"string": "copyOnly"}})");
    m_app.waitForHistory([](const QJsonArray& h) { return findClip(h, QStringLiteral("two days old")).isEmpty(); });
    EXPECT_TRUE(findClip(m_app.list(), QStringLiteral("two days old")).isEmpty()) << m_app.log().toStdString();

    const QByteArray halfWritten = R"({"historyDuration": {"string": "unlim)";
    m_app.writeSettings(halfWritten);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app.log().contains(QStringLiteral("keeping the settings read before")); },
                                5000))
        << m_app.log().toStdString();

    copy(QStringLiteral("something newer"));
    const VantorProcess::CommandResult result = m_app.command({QStringLiteral("paste"), QString::number(id)});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([] { return clipboardText() == QStringLiteral("edited live"); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([] { return !windowGeometry(QStringLiteral("Vantor toast")).isEmpty(); }, 5000));
    EXPECT_FALSE(fieldShows(QStringLiteral("edited live"), 500)) << "still copy-only";
    QFile file(m_app.configDir() + QStringLiteral("/settings.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), halfWritten) << "never replaced by defaults";
}

// Holds Alt+V in every lock variant on a connection of its own, as another program that
// took the combination first.
class TakenTrigger {
public:
    TakenTrigger()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        constexpr xcb_keycode_t v = 55;
        for (const int locks : {0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2), XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2})
            xcb_grab_key(m_connection, 0, root, uint16_t(XCB_MOD_MASK_1 | locks), v, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_aux_sync();
    }
    ~TakenTrigger() { xcb_disconnect(m_connection); }

private:
    void xcb_aux_sync() { free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }
    xcb_connection_t* m_connection = nullptr;
};

// The synthetic paste needs XTEST and RECORD, not the trigger: another program holding
// Alt+V takes the trigger away, not the pasting.
TEST_F(PasteTest, WithTheTriggerTakenByAnotherProgramAPasteStillPastes)
{
    TakenTrigger taken;
    startAppWithField();
    const qint64 id = copy(QStringLiteral("typed all the same"));
    copy(QStringLiteral("newer"));

    // Copied but not pasted: a script must learn that the paste did not happen.
    const VantorProcess::CommandResult result = m_app.command({QStringLiteral("paste"), QString::number(id)});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_field->output().contains(QStringLiteral("text typed all the same")); },
                                5000))
        << m_field->output().toStdString();
    EXPECT_TRUE(m_app.log().contains(QStringLiteral("the trigger is taken by another program")))
        << m_app.log().toStdString();
}

TEST_F(PasteTest, CommandLineErrors)
{
    ASSERT_TRUE(m_app.start()) << m_app.log().toStdString();
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{QStringLiteral("paste"), QStringLiteral("987654")}, 1, "no clip with id 987654"},
        {{QStringLiteral("paste"), QStringLiteral("abc")}, 2, "is not a clip id"},
        {{QStringLiteral("paste")}, 2, "exactly one clip id"},
        {{QStringLiteral("toggle"), QStringLiteral("now")}, 2, "takes no arguments"},
    };
    for (const Case& c : cases) {
        const VantorProcess::CommandResult result = m_app.command(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(result.err.contains(QLatin1String(c.message))) << result.err.toStdString();
    }
    m_app.stop();
    const VantorProcess::CommandResult absent = m_app.command({QStringLiteral("paste"), QStringLiteral("1")});
    EXPECT_EQ(absent.exitCode, 1);
    EXPECT_TRUE(absent.err.contains(QLatin1String("not running"))) << absent.err.toStdString();
}

} // namespace
