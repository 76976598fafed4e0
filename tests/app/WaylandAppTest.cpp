// The application on the Wayland backend, end to end against the private headless sway of
// scripts/with-wayland.sh: real clients copy (wl-copy), paste (wl-paste) and hold the focus
// (a Qt text field on Qt's Wayland platform, a foot terminal); keys come through a virtual
// keyboard (wtype); where windows lie, sway's IPC tells. Beside it: the desktop portal's global
// shortcuts played on the private session bus, and one case on a private headless KWin, where it
// is installed.

#include "AppHarness.h"
#include "CopyLoad.h"
#include "ScopedEnv.h"
#include "TestSupport.h"

#include "platform/wayland/SwayIpc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

#include <sys/types.h>
#include <unistd.h>

namespace vantor::test {
namespace {

using platform::SwayIpc;

constexpr auto fieldAppId = "org.example.Field";
constexpr int windowWaitMs = 10000;

// Runs a shell line as a Wayland client of the private compositor; wl-copy forks and keeps
// an inherited output open, so everything is sent to /dev/null.
bool waylandShell(const QString& line)
{
    return QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), line + QStringLiteral(" >/dev/null 2>&1")}) == 0;
}

QString wlPaste()
{
    QProcess paste;
    paste.start(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")});
    if (!paste.waitForFinished(5000))
        return {};
    return QString::fromUtf8(paste.readAllStandardOutput());
}

class WaylandAppTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_bus = new PrivateBus; }
    static void TearDownTestSuite() { delete s_bus; }

    void SetUp() override
    {
        const QByteArray display = qgetenv("VANTOR_TEST_WAYLAND_DISPLAY");
        if (display.isEmpty())
            GTEST_SKIP() << "no private Wayland compositor (scripts/with-wayland.sh starts one)";
        for (const char* tool : {"wl-copy", "wl-paste", "wtype"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
        }
        m_env.emplace_back(std::make_unique<ScopedEnv>("WAYLAND_DISPLAY", display));
        m_env.emplace_back(std::make_unique<ScopedEnv>("SWAYSOCK", qgetenv("VANTOR_TEST_SWAYSOCK")));
        m_env.emplace_back(std::make_unique<ScopedEnv>("VANTOR_PLATFORM", "wayland"));
        // For the test tools; the application picks its platform plugin by its backend.
        m_env.emplace_back(std::make_unique<ScopedEnv>("QT_QPA_PLATFORM", "wayland"));
        QDir().mkpath(m_app.dataDir());
    }

    void startWithField()
    {
        m_field = ClipOwner::tool({QStringLiteral("--app-id"), QString::fromLatin1(fieldAppId)},
                                  QStringLiteral("vantor-text-field"));
        ASSERT_TRUE(m_app.start()) << m_app.log().toStdString();
    }

    // Copies `text` by wl-copy and waits for its clip; empty when it never came.
    QJsonObject copy(const QString& text, const QString& options = {})
    {
        EXPECT_TRUE(waylandShell(QStringLiteral("printf %1 | wl-copy %2").arg(text, options)));
        const QJsonArray history = m_app.waitForHistory([&](const QJsonArray& h) { return !findClip(h, text).isEmpty(); });
        return findClip(history, text);
    }

    bool fieldShows(const QString& line)
    {
        return QTest::qWaitFor([&] { return m_field->output().contains(line + QLatin1Char('\n')); }, 5000);
    }

    // The window sway shows with this app_id, once it has the focus.
    std::optional<QJsonObject> focusedWindow(const QString& appId)
    {
        std::optional<QJsonObject> window;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                window = SwayIpc::find(m_sway.tree(), [&](const QJsonObject& node) {
                    return node.value(QStringLiteral("focused")).toBool()
                        && node.value(QStringLiteral("app_id")).toString() == appId;
                });
                return window.has_value();
            },
            windowWaitMs));
        return window;
    }

    // A foot terminal whose shell writes every byte it is given to `file` at once, as it
    // arrives: raw, without echo.
    void startTerminal(const QString& file)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_terminal.setProcessEnvironment(environment);
        m_terminal.setStandardOutputFile(QProcess::nullDevice());
        m_terminal.setStandardErrorFile(QProcess::nullDevice());
        m_terminal.start(QStringLiteral("foot"), {QStringLiteral("sh"), QStringLiteral("-c"),
                                                  QStringLiteral("stty raw -echo; exec cat > '%1'").arg(file)});
    }

    void TearDown() override
    {
        if (m_terminal.state() == QProcess::NotRunning)
            return;
        m_terminal.terminate();
        if (!m_terminal.waitForFinished(5000))
            m_terminal.kill();
        m_terminal.waitForFinished(5000);
    }

    static inline PrivateBus* s_bus = nullptr;
    std::vector<std::unique_ptr<ScopedEnv>> m_env;
    VantorProcess m_app{*s_bus};
    std::unique_ptr<ClipOwner> m_field;
    SwayIpc m_sway{qEnvironmentVariable("VANTOR_TEST_SWAYSOCK")};
    QTemporaryDir m_runtime; // foot wants a runtime folder of its user's
    QProcess m_terminal;
};

// The whole round: a copy is stored under the application in front, the trigger command opens
// the panel with the focus, Return picks the newest clip, and it is pasted into the field once
// the field has the focus back.
TEST_F(WaylandAppTest, ACopyIsStoredUnderTheFrontAppAndReturnInThePanelPastesIt)
{
    startWithField();
    const QJsonObject alpha = copy(QStringLiteral("alpha"));
    ASSERT_FALSE(alpha.isEmpty()) << m_app.log().toStdString();
    EXPECT_EQ(alpha.value(QStringLiteral("category")).toString(), QStringLiteral("text"));
    EXPECT_EQ(alpha.value(QStringLiteral("sourceAppBundleID")).toString(), QString::fromLatin1(fieldAppId));
    ASSERT_FALSE(copy(QStringLiteral("beta")).isEmpty());

    ASSERT_EQ(m_app.command({QStringLiteral("toggle")}).exitCode, 0);
    ASSERT_TRUE(fieldShows(QStringLiteral("focus out"))) << "the panel did not take the focus: " << m_field->output().toStdString();
    ASSERT_TRUE(waylandShell(QStringLiteral("wtype -k Return")));
    EXPECT_TRUE(fieldShows(QStringLiteral("text beta"))) << m_field->output().toStdString() << m_app.log().toStdString();
    EXPECT_TRUE(m_field->output().contains(QStringLiteral("key Ctrl+V\n"))) << m_field->output().toStdString();
}

struct PasteTarget {
    const char* name;
    const char* appId; // the app_id of its window, also how Vantor names the application
    bool terminal;
};

void PrintTo(const PasteTarget& target, std::ostream* out)
{
    *out << target.name;
}

class WaylandPasteCommandTest : public WaylandAppTest, public testing::WithParamInterface<PasteTarget> {};

// `vantor paste ID` puts that clip, not the newest, on the clipboard and types the paste
// keystroke that fits the application in front: Ctrl+Shift+V into a terminal (a Ctrl+V would
// reach its shell as a ^V byte), Ctrl+V elsewhere.
TEST_P(WaylandPasteCommandTest, PastesTheClipIntoTheApplicationInFront)
{
    const PasteTarget& target = GetParam();
    if (QStandardPaths::findExecutable(QStringLiteral("foot")).isEmpty())
        GTEST_SKIP() << "foot is not installed (scripts/install-deps.sh installs it)";
    const QString received = QDir::cleanPath(m_app.dataDir() + QStringLiteral("/../received"));
    if (target.terminal)
        startTerminal(received);
    else
        m_field = ClipOwner::tool({QStringLiteral("--app-id"), QString::fromLatin1(target.appId)},
                                  QStringLiteral("vantor-text-field"));
    ASSERT_TRUE(focusedWindow(QString::fromLatin1(target.appId))) << "no window of " << target.appId;
    ASSERT_TRUE(m_app.start()) << m_app.log().toStdString();

    const QJsonObject chosen = copy(QStringLiteral("chosen_by_id"));
    ASSERT_FALSE(chosen.isEmpty()) << m_app.log().toStdString();
    EXPECT_EQ(chosen.value(QStringLiteral("sourceAppBundleID")).toString(), QString::fromLatin1(target.appId));
    ASSERT_FALSE(copy(QStringLiteral("newer")).isEmpty());

    const VantorProcess::CommandResult pasted
        = m_app.command({QStringLiteral("paste"), QString::number(chosen.value(QStringLiteral("id")).toInteger())});
    ASSERT_EQ(pasted.exitCode, 0) << pasted.err.toStdString();
    if (target.terminal) {
        const auto typed = [&] {
            QFile file(received);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return typed() == "chosen_by_id"; }, windowWaitMs))
            << "foot got: " << typed().toStdString() << m_app.log().toStdString();
    } else {
        EXPECT_TRUE(fieldShows(QStringLiteral("text chosen_by_id"))) << m_field->output().toStdString() << m_app.log().toStdString();
        EXPECT_TRUE(m_field->output().contains(QStringLiteral("key Ctrl+V\n"))) << m_field->output().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, WaylandPasteCommandTest,
                         testing::Values(PasteTarget{"Terminal", "foot", true},
                                         PasteTarget{"TextField", fieldAppId, false}),
                         [](const testing::TestParamInfo<PasteTarget>& param) { return std::string(param.param.name); });

struct PlacementCase {
    const char* position; // the panelPosition setting
    const char* title; // of the panel's window
};

void PrintTo(const PlacementCase& placement, std::ostream* out)
{
    *out << placement.position;
}

class WaylandPanelPlacementTest : public WaylandAppTest, public testing::WithParamInterface<PlacementCase> {};

// Without a pointer position the floating panel opens over the focused window, and the panel
// for the top position at the top of the focused window's output, not in the screen's middle.
TEST_P(WaylandPanelPlacementTest, ThePanelOpensWhereTheFocusedWindowIs)
{
    const PlacementCase& placement = GetParam();
    m_app.writeSettings(QStringLiteral(R"({"panelPosition": {"string": "%1"}})").arg(QString::fromLatin1(placement.position)).toUtf8());
    // Two windows side by side: the focused one, started last, on the right half.
    const auto other = ClipOwner::tool({QStringLiteral("--app-id"), QStringLiteral("org.example.Other")},
                                       QStringLiteral("vantor-text-field"));
    startWithField();
    const std::optional<QJsonObject> field = focusedWindow(QString::fromLatin1(fieldAppId));
    ASSERT_TRUE(field);
    const QRect fieldRect = SwayIpc::rectOf(*field);
    const std::optional<QJsonObject> output = SwayIpc::find(m_sway.tree(), [](const QJsonObject& node) {
        return node.value(QStringLiteral("type")).toString() == QStringLiteral("output");
    });
    ASSERT_TRUE(output);
    const QRect outputRect = SwayIpc::rectOf(*output);
    ASSERT_NE(fieldRect.center().x(), outputRect.center().x()) << "the field is not off the middle";

    ASSERT_EQ(m_app.command({QStringLiteral("toggle")}).exitCode, 0);
    const QPoint expected = QString::fromLatin1(placement.position) == QStringLiteral("top")
        ? QPoint(outputRect.center().x(), outputRect.top())
        : fieldRect.center();
    QRect panel;
    const bool placed = QTest::qWaitFor(
        [&] {
            const std::optional<QJsonObject> node = SwayIpc::find(m_sway.tree(), [&](const QJsonObject& n) {
                return n.value(QStringLiteral("name")).toString() == QString::fromLatin1(placement.title)
                    && n.value(QStringLiteral("pid")).toInteger() == m_app.processId()
                    && n.value(QStringLiteral("visible")).toBool();
            });
            panel = node ? SwayIpc::rectOf(*node) : QRect();
            const QPoint at = QString::fromLatin1(placement.position) == QStringLiteral("top")
                ? QPoint(panel.center().x(), panel.top())
                : panel.center();
            return node && (at - expected).manhattanLength() <= 2;
        },
        windowWaitMs);
    EXPECT_TRUE(placed) << "panel at " << panel.x() << "," << panel.y() << " " << panel.width() << "x" << panel.height()
                        << ", field at " << fieldRect.x() << "," << fieldRect.y() << " " << fieldRect.width() << "x"
                        << fieldRect.height() << "\n" << m_app.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Positions, WaylandPanelPlacementTest,
                         testing::Values(PlacementCase{"cursor", "Vantor"}, PlacementCase{"top", "Vantor top panel"}),
                         [](const testing::TestParamInfo<PlacementCase>& param) { return std::string(param.param.position); });

struct ContentCase {
    const char* name;
    const char* category;
};

class WaylandContentTest : public WaylandAppTest, public testing::WithParamInterface<ContentCase> {};

// Images and file lists offered by a Wayland program are stored as on X11, under the front app.
TEST_P(WaylandContentTest, IsStoredWithItsCategoryUnderTheFrontApp)
{
    startWithField();
    const QString name = QString::fromLatin1(GetParam().name);
    const QString path = QDir::cleanPath(m_app.dataDir() + QStringLiteral("/../offered-") + name);
    if (name == QLatin1String("png")) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(path, "PNG"));
        ASSERT_TRUE(waylandShell(QStringLiteral("wl-copy --type image/png < '%1'").arg(path)));
    } else {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("listed");
        file.close();
        ASSERT_TRUE(waylandShell(QStringLiteral("printf 'file://%1\\r\\n' | wl-copy --type text/uri-list").arg(path)));
    }
    const QJsonArray history = m_app.waitForHistory([](const QJsonArray& h) { return h.size() == 1; });
    ASSERT_EQ(history.size(), 1) << m_app.log().toStdString();
    const QJsonObject clip = history[0].toObject();
    EXPECT_EQ(clip.value(QStringLiteral("category")).toString(), QString::fromLatin1(GetParam().category));
    EXPECT_EQ(clip.value(QStringLiteral("sourceAppBundleID")).toString(), QString::fromLatin1(fieldAppId));
}

INSTANTIATE_TEST_SUITE_P(Offers, WaylandContentTest,
                         testing::Values(ContentCase{"png", "image"}, ContentCase{"files", "file"}),
                         [](const testing::TestParamInfo<ContentCase>& param) { return std::string(param.param.name); });

// An excluded application is known by its app_id: what it copies is never stored, what the
// next application in front copies is.
TEST_F(WaylandAppTest, CopiesOfAnExcludedAppIdAreNotStored)
{
    m_app.writeSettings(R"({"excludedAppBundleIDs": {"stringList": ["org.example.Field"]}})");
    startWithField();
    ASSERT_TRUE(waylandShell(QStringLiteral("printf 'copied in the vault' | wl-copy")));
    const auto other = ClipOwner::tool({QStringLiteral("--app-id"), QStringLiteral("org.example.Other")},
                                       QStringLiteral("vantor-text-field"));
    // A copy just after the switch may still be the excluded app's (the attribution looks a
    // moment back): copied again until one counts as the other app's.
    QJsonObject elsewhere;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            waylandShell(QStringLiteral("printf copied_elsewhere | wl-copy"));
            elsewhere = findClip(m_app.list(), QStringLiteral("copied_elsewhere"));
            return !elsewhere.isEmpty();
        },
        10000))
        << m_app.log().toStdString();
    EXPECT_EQ(elsewhere.value(QStringLiteral("sourceAppBundleID")).toString(), QStringLiteral("org.example.Other"));
    EXPECT_EQ(m_app.list().size(), 1) << m_app.log().toStdString();
}

// With its setting on, what is selected with the mouse is stored like a copy, under the
// application in front.
TEST_F(WaylandAppTest, AMouseSelectionIsStoredWhenItsRecordingIsOn)
{
    m_app.writeSettings(R"({"capturePrimarySelection": {"bool": true}})");
    startWithField();
    const QJsonObject selected = copy(QStringLiteral("selected_with_the_mouse"), QStringLiteral("--primary"));
    ASSERT_FALSE(selected.isEmpty()) << m_app.log().toStdString();
    EXPECT_EQ(selected.value(QStringLiteral("sourceAppBundleID")).toString(), QString::fromLatin1(fieldAppId));
    EXPECT_NE(wlPaste(), QStringLiteral("selected_with_the_mouse")) << "the clipboard is not the selection";
}

// The clipboard outlives its owner: after a paste-once owner has served and quit, the
// clipboard is empty until Vantor offers the clip again.
TEST_F(WaylandAppTest, TheClipStaysOnTheClipboardAfterItsOwnerQuits)
{
    startWithField();
    ASSERT_FALSE(copy(QStringLiteral("outlives"), QStringLiteral("--paste-once")).isEmpty());
    EXPECT_EQ(wlPaste(), QStringLiteral("outlives"));
    EXPECT_TRUE(QTest::qWaitFor([] { return wlPaste() == QStringLiteral("outlives"); }, 5000));
    // Offered again, not copied again: still one clip.
    EXPECT_EQ(m_app.list().size(), 1);
}

// Where the desktop portal keeps global shortcuts (KDE), Vantor binds its "toggle" action with
// Alt+V there, and each activation the portal reports opens or closes the panel.
TEST_F(WaylandAppTest, ThePortalsGlobalShortcutTogglesThePanel)
{
    const auto portal = ClipOwner::tool({QStringLiteral("--address"), s_bus->address()}, QStringLiteral("vantor-fake-portal"));
    startWithField();
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal->output().contains(QStringLiteral("bound toggle")); }, 10000))
        << portal->output().toStdString() << m_app.log().toStdString();
    EXPECT_TRUE(portal->output().contains(
        QStringLiteral("bound toggle description=Show the clipboard history preferred_trigger=ALT+v\n")))
        << portal->output().toStdString();
    const auto focusChanges = [&](const QString& change) { return m_field->output().count(change + QLatin1Char('\n')); };
    const qsizetype focusIns = focusChanges(QStringLiteral("focus in"));
    portal->sendLine("activate");
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusChanges(QStringLiteral("focus out")) == 1; }, 5000))
        << "the panel did not open: " << m_field->output().toStdString() << m_app.log().toStdString();
    portal->sendLine("activate");
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusChanges(QStringLiteral("focus in")) > focusIns; }, 5000))
        << "the panel did not close: " << m_field->output().toStdString();
    m_app.stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return portal->output().contains(QStringLiteral("closed ")); }, 5000))
        << "the shortcuts session was left open: " << portal->output().toStdString();
}

struct AbsentPortalCase {
    const char* name;
    bool portalRuns;
    const char* logged;
};

class WaylandAbsentPortalTest : public WaylandAppTest, public testing::WithParamInterface<AbsentPortalCase> {};

// Without a portal, or with one that has no global shortcuts (sway's), Vantor says once that
// the compositor's key binding is the trigger and goes on without one.
TEST_P(WaylandAbsentPortalTest, IsSaidOnceAndLeavesTheTriggerToTheCompositor)
{
    std::unique_ptr<ClipOwner> portal;
    if (GetParam().portalRuns)
        portal = ClipOwner::tool({QStringLiteral("--address"), s_bus->address(), QStringLiteral("--without-shortcuts")},
                                 QStringLiteral("vantor-fake-portal"));
    startWithField();
    EXPECT_EQ(m_app.log().count(QString::fromLatin1(GetParam().logged)), 1) << m_app.log().toStdString();
    ASSERT_EQ(m_app.command({QStringLiteral("toggle")}).exitCode, 0);
    EXPECT_TRUE(fieldShows(QStringLiteral("focus out"))) << m_app.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Portals, WaylandAbsentPortalTest,
    testing::Values(AbsentPortalCase{"none", false, "trigger: no desktop portal on the session bus"},
                    AbsentPortalCase{"withoutGlobalShortcuts", true, "trigger: the desktop portal offers no global shortcuts"}),
    [](const testing::TestParamInfo<AbsentPortalCase>& param) { return std::string(param.param.name); });

// A private headless KWin ("kwin_wayland --virtual") with a session bus of its own, as an
// unprivileged user when the tests run as root (as the private sway). kwin_wayland carries
// file capabilities, which such an exec refuses: a plain copy of it runs instead. Stopped, with
// everything it started, at destruction.
class PrivateKwin {
public:
    PrivateKwin()
    {
        const QString kwin = QStandardPaths::findExecutable(QStringLiteral("kwin_wayland"));
        if (kwin.isEmpty()) {
            m_why = QStringLiteral("kwin_wayland is not installed (scripts/install-deps.sh installs kwin-wayland)");
            return;
        }
        const QString dir = m_dir.path();
        const QString copy = dir + QStringLiteral("/kwin_wayland");
        if (!QFile::copy(kwin, copy)) {
            m_why = QStringLiteral("cannot copy kwin_wayland");
            return;
        }
        QStringList command;
        if (geteuid() == 0) {
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("nobody"), dir});
            command = {QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                       QStringLiteral("--clear-groups")};
        }
        command += {QStringLiteral("env"), QStringLiteral("-i"), QStringLiteral("PATH=") + qEnvironmentVariable("PATH"),
                    QStringLiteral("HOME=") + dir, QStringLiteral("XDG_RUNTIME_DIR=") + dir,
                    QStringLiteral("dbus-run-session"), QStringLiteral("--"), copy, QStringLiteral("--virtual"),
                    QStringLiteral("--no-lockscreen"), QStringLiteral("--socket=wl-kwin")};
        // A process group of its own, so that KWin goes with the session bus that runs it.
        m_process.setChildProcessModifier([] { setsid(); });
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(command.takeFirst(), command);
        const QString socket = dir + QStringLiteral("/wl-kwin");
        if (QTest::qWaitFor([&] { return QFileInfo::exists(socket) || m_process.state() == QProcess::NotRunning; }, 30000)
            && QFileInfo::exists(socket))
            m_socket = socket;
        else
            m_why = QStringLiteral("KWin did not start: ") + QString::fromLocal8Bit(m_process.readAll());
    }
    ~PrivateKwin()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(-pid_t(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(5000)) {
            ::kill(-pid_t(m_process.processId()), SIGKILL);
            m_process.waitForFinished(5000);
        }
    }
    PrivateKwin(const PrivateKwin&) = delete;
    PrivateKwin& operator=(const PrivateKwin&) = delete;

    // Its socket's absolute path; empty when it did not start (why()).
    QString socket() const { return m_socket; }
    QString why() const { return m_why; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_socket;
    QString m_why;
};

// KWin's clipboard through the same backend: a wl-copy text is stored; KWin offers no virtual
// keyboard, so a pasted clip is only put on the clipboard, and the command line says so.
TEST(KwinAppTest, ACopyIsStoredAndAPasteIsCopiedOnly)
{
    for (const char* tool : {"wl-copy", "wl-paste"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
    }
    const PrivateKwin kwin;
    if (kwin.socket().isEmpty())
        GTEST_SKIP() << kwin.why().toStdString();
    const ScopedEnv display("WAYLAND_DISPLAY", kwin.socket().toLocal8Bit());
    const ScopedEnv platform("VANTOR_PLATFORM", "wayland");
    const PrivateBus bus;
    VantorProcess app(bus);
    QDir().mkpath(app.dataDir());
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    EXPECT_TRUE(app.log().contains(QStringLiteral("desktop backend wayland"))) << app.log().toStdString();

    QJsonObject first;
    for (const QString& text : {QStringLiteral("first_on_kwin"), QStringLiteral("second_on_kwin")}) {
        ASSERT_TRUE(waylandShell(QStringLiteral("printf %1 | wl-copy").arg(text)));
        const QJsonArray history = app.waitForHistory([&](const QJsonArray& h) { return !findClip(h, text).isEmpty(); });
        ASSERT_FALSE(findClip(history, text).isEmpty()) << app.log().toStdString();
        if (first.isEmpty())
            first = findClip(history, text);
    }
    const VantorProcess::CommandResult paste =
        app.command({QStringLiteral("paste"), QString::number(first.value(QStringLiteral("id")).toInteger())});
    EXPECT_NE(paste.exitCode, 0);
    EXPECT_TRUE(paste.err.contains(QStringLiteral("on the clipboard, but not pasted"))) << paste.err.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([] { return wlPaste() == QStringLiteral("first_on_kwin"); }, 5000)) << wlPaste().toStdString();
}

// A steady stream of copies by wl-copy, 20 a second, with images and file lists mixed in, while
// the panel opens and closes and the history is listed: every copy is stored once, in the
// order it was made.
TEST_F(WaylandAppTest, EveryCopyOfASteadyStreamIsStoredOnceInItsOrder)
{
    startWithField();
    expectSteadyStreamKept(m_app, CopyLoad::Client::WlCopy, "Wayland");
}

} // namespace
} // namespace vantor::test
