/*
 * Exercises X11Workspace against a live X server and window manager. TestClient is a second X
 * client that creates windows carrying WM_CLASS, _NET_WM_PID and _GTK_APPLICATION_ID and asks the
 * window manager to activate them. It reads the root properties _NET_ACTIVE_WINDOW and
 * _NET_CLIENT_LIST to learn when the window manager has reacted. The fixture holds a per-display
 * lock, points the XDG data directories at a temporary tree with two desktop files and sets a
 * German locale, so names and ids come only from those files. Most tests first arrange windows,
 * then build the workspace and attach a QSignalSpy, so only what follows is counted.
 */
#include "platform/x11/X11Workspace.h"

#include "ScopedEnv.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace vantor::platform;
using vantor::test::ScopedEnv;

namespace {

// Upper bound in milliseconds for every wait on the window manager or on the workspace.
constexpr int waitMs = 5000;

// What a test window says about its program. pid 0 leaves _NET_WM_PID unset.
struct WindowSpec {
    // pid and gtkApplicationId have defaults, so {instance, class} alone describes a pidless
    // window without an application id.
    WindowSpec(QByteArray instance_, QByteArray wmClass_, qint64 pid_ = 0, QByteArray gtkApplicationId_ = {})
        : instance(std::move(instance_)), wmClass(std::move(wmClass_)), pid(pid_),
          gtkApplicationId(std::move(gtkApplicationId_))
    {
    }

    QByteArray instance;
    QByteArray wmClass;
    qint64 pid = 0;
    QByteArray gtkApplicationId;
};

// A second X client that makes, activates and closes windows the way applications and
// pagers do, so that the window manager reacts as it does on a desktop.
class TestClient {
public:
    // Atoms are interned once here; on a failed connection m_screen stays null, isConnected is
    // false and SetUp stops the test.
    TestClient()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_activeWindow = atom("_NET_ACTIVE_WINDOW");
        m_clientList = atom("_NET_CLIENT_LIST");
        m_wmPid = atom("_NET_WM_PID");
        m_gtkApplicationId = atom("_GTK_APPLICATION_ID");
        m_utf8 = atom("UTF8_STRING");
    }

    // Windows still in m_windows are destroyed without waiting for the window manager;
    // destroyAllWindows is the variant that waits.
    ~TestClient()
    {
        for (const xcb_window_t window : std::as_const(m_windows))
            xcb_destroy_window(m_connection, window);
        xcb_disconnect(m_connection);
    }

    bool isConnected() const { return m_screen != nullptr; }

    // Maps a window and waits until the window manager manages and activates it.
    xcb_window_t createWindow(const WindowSpec& spec)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_screen->root, 10, 10, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, 0, nullptr);
        // WM_CLASS holds two NUL-terminated strings, instance then class: {"notes", "NotesWindow"}
        // gives "notes\0NotesWindow\0", 18 bytes.
        const QByteArray wmClass = spec.instance + '\0' + spec.wmClass + '\0';
        setProperty(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wmClass.size(), wmClass.constData());
        setProperty(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, spec.wmClass.size(), spec.wmClass.constData());
        // Only positive pids are written; the tests replace their negative placeholders with real
        // pids before calling this.
        if (spec.pid > 0) {
            const uint32_t pid = uint32_t(spec.pid);
            setProperty(window, m_wmPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
        }
        if (!spec.gtkApplicationId.isEmpty()) {
            setProperty(window, m_gtkApplicationId, m_utf8, 8, spec.gtkApplicationId.size(),
                        spec.gtkApplicationId.constData());
        }
        xcb_map_window(m_connection, window);
        xcb_flush(m_connection);
        // Recording the window lets destroyAllWindows and the destructor clean it up.
        m_windows << window;
        // The window manager focuses new windows; waiting for that keeps its late focus
        // changes out of what the test does next.
        EXPECT_TRUE(QTest::qWaitFor([&] { return clientList().contains(window) && activeWindow() == window; }, waitMs))
            << "window manager did not manage and focus " << spec.wmClass.constData();
        return window;
    }

    // Does not wait for the window manager; callers that need the window gone wait on clientList
    // or on the workspace.
    void destroyWindow(xcb_window_t window)
    {
        xcb_destroy_window(m_connection, window);
        xcb_flush(m_connection);
        m_windows.removeAll(window);
    }

    // Closes every window and waits until the window manager has let go of them, so that
    // nothing of this test reaches the next one.
    void destroyAllWindows()
    {
        // Iterates a copy because destroyWindow removes each window from m_windows.
        const QList<xcb_window_t> windows = m_windows;
        for (const xcb_window_t window : windows)
            destroyWindow(window);
        // Windows that were never managed, such as the unmapped drag source, are absent from the
        // list from the start and pass at once.
        const bool settled = QTest::qWaitFor([&] {
            const QList<xcb_window_t> managed = clientList();
            return std::none_of(windows.begin(), windows.end(),
                                [&](xcb_window_t window) { return managed.contains(window); });
        }, waitMs);
        EXPECT_TRUE(settled) << "window manager still holds closed windows";
    }

    // Asks the window manager to activate `window`, as a pager does, and waits for it.
    void activate(xcb_window_t window)
    {
        // An EWMH _NET_ACTIVE_WINDOW request, with the timestamp in data32[1]. Sending it to the
        // root with the substructure masks lets the window manager, which listens there, receive
        // it; propagate is off.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_activeWindow;
        message.data.data32[0] = 2; // source: pager
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, m_screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
        EXPECT_TRUE(QTest::qWaitFor([&] { return activeWindow() == window; }, waitMs))
            << "window manager did not activate the window";
    }

    // Writes the root property the way a window manager does, without moving the focus.
    void announceActiveWindow(xcb_window_t window)
    {
        // Writes the property directly, with no request to the window manager; with
        // XCB_WINDOW_NONE it fakes the gap between two active windows.
        setProperty(m_screen->root, m_activeWindow, XCB_ATOM_WINDOW, 32, 1, &window);
        xcb_flush(m_connection);
        EXPECT_TRUE(QTest::qWaitFor([&] { return activeWindow() == window; }, waitMs));
    }

    // An absent or wrongly formatted property yields an empty list and so XCB_WINDOW_NONE.
    xcb_window_t activeWindow() const
    {
        const QList<xcb_window_t> windows = rootWindows(m_activeWindow);
        return windows.isEmpty() ? xcb_window_t(XCB_WINDOW_NONE) : windows.first();
    }

    QList<xcb_window_t> clientList() const { return rootWindows(m_clientList); }

    // A panel docked at the top, `height` high over the columns startX…endX, as a desktop's
    // top bar is; waits until the window manager manages it.
    xcb_window_t createTopDock(uint32_t height, uint32_t startX, uint32_t endX)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        // The width counts both ends: startX 0 to endX 999 gives a 1000-pixel dock.
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_screen->root, int16_t(startX), 0,
                          uint16_t(endX - startX + 1), uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          m_screen->root_visual, 0, nullptr);
        const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
        setProperty(window, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
        // _NET_WM_STRUT_PARTIAL orders left, right, top, bottom, then start and end pairs for each
        // side; only top and the top start and end x are set, to height, startX and endX.
        const uint32_t strut[12] = {0, 0, height, 0, 0, 0, 0, 0, startX, endX, 0, 0};
        setProperty(window, atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12, strut);
        xcb_map_window(m_connection, window);
        xcb_flush(m_connection);
        m_windows << window;
        // Waits only for the dock to be managed, not for it to become active.
        EXPECT_TRUE(QTest::qWaitFor([&] { return clientList().contains(window); }, waitMs));
        return window;
    }

    // Takes the XDND selection, as a drag source does when a drag begins.
    void beginDrag()
    {
        // The 1x1 input-only window is never mapped; owning XdndSelection is all that marks the
        // drag, and the test waits on the workspace's signal rather than here.
        const xcb_window_t source = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, source, m_screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, m_screen->root_visual, 0, nullptr);
        m_windows << source;
        xcb_set_selection_owner(m_connection, source, atom("XdndSelection"), XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }

private:
    xcb_atom_t atom(const char* name)
    {
        // only_if_exists is 0, so a missing atom is created; a failed reply yields XCB_ATOM_NONE.
        const auto cookie = xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_connection, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    void setProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint8_t format,
                     qsizetype length, const void* data)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property, type, format,
                            uint32_t(length), data);
    }

    QList<xcb_window_t> rootWindows(xcb_atom_t property) const
    {
        // Asks for up to 4096 32-bit values of type WINDOW from offset 0.
        const auto cookie = xcb_get_property(m_connection, 0, m_screen->root, property, XCB_ATOM_WINDOW, 0, 4096);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(m_connection, cookie, nullptr), &std::free);
        // A missing property or a reply not in 32-bit format gives an empty list.
        if (!reply || reply->format != 32)
            return {};
        const auto* values = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        // The value length is in bytes, hence the division by 4: three windows give 12 bytes and
        // three entries.
        return QList<xcb_window_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    xcb_atom_t m_activeWindow = XCB_ATOM_NONE;
    xcb_atom_t m_clientList = XCB_ATOM_NONE;
    xcb_atom_t m_wmPid = XCB_ATOM_NONE;
    xcb_atom_t m_gtkApplicationId = XCB_ATOM_NONE;
    xcb_atom_t m_utf8 = XCB_ATOM_NONE;
    // Windows this client created and has not yet destroyed.
    QList<xcb_window_t> m_windows;
};

// Tests that move the active window would steal it from each other when the suite runs
// in parallel on one display: they take turns.
std::unique_ptr<QLockFile> lockActiveWindow()
{
    QString display = qEnvironmentVariable("DISPLAY");
    // DISPLAY may contain a slash, which would otherwise act as a directory separator in the lock
    // file name.
    display.replace(QLatin1Char('/'), QLatin1Char('_'));
    auto lock = std::make_unique<QLockFile>(QDir::tempPath() + QStringLiteral("/vantor-x11-focus-")
                                            + display + QStringLiteral(".lock"));
    lock->setStaleLockTime(0); // only a dead owner frees it
    // lock() blocks until the lock is free; it is held until the fixture releases m_lock.
    lock->lock();
    return lock;
}

// A private set of installed applications (no system ones) and a display client.
class X11WorkspaceTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Stops before taking the lock when no display is set.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run under scripts/with-display.sh";
        m_lock = lockActiveWindow();
        const QString root = vantor::test::makeTempDir(m_dir);
        // XDG_DATA_HOME points into the temporary tree and XDG_DATA_DIRS at a directory that is
        // never created, so no system desktop file is found.
        m_dataHome.emplace("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/home")));
        m_dataDirs.emplace("XDG_DATA_DIRS", QFile::encodeName(root + QStringLiteral("/none")));
        // With this locale the localized Name[de] entry applies, which is why the tests expect
        // "Notizen" rather than "Notes".
        m_locale.emplace("LC_ALL", "de_DE.UTF-8");
        // installApplication reads XDG_DATA_HOME, so it must run after the variables are set.
        // StartupWMClass ties windows of class NotesWindow to org.example.Notes.
        installApplication(QStringLiteral("org.example.Notes"),
                           QStringLiteral("Name=Notes\nName[de]=Notizen\nIcon=notes-icon\nStartupWMClass=NotesWindow\n"));
        // Under the tools subdirectory the desktop file id becomes tools-sleeper; Exec=sleep lets
        // a sleep process be matched by its executable.
        installApplication(QStringLiteral("tools/sleeper"), QStringLiteral("Name=Sleeper\nExec=sleep 1000\n"));
        // m_client connected when the fixture was built; this only checks the result.
        ASSERT_TRUE(m_client.isConnected());
    }

    void TearDown() override
    {
        // Windows go first and are waited out, so the window manager has let go of them before the
        // processes die and the lock passes to the next test.
        m_client.destroyAllWindows();
        for (QProcess* process : std::as_const(m_processes)) {
            process->kill();
            // Each kill is followed by a wait, so no process keeps running past the test.
            process->waitForFinished();
        }
        qDeleteAll(m_processes);
    }

    void installApplication(const QString& relativePath, const QString& body)
    {
        const QString path = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications/")
            + relativePath + QStringLiteral(".desktop");
        // A fatal assertion here returns only from this helper; SetUp carries on after it.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Every file gets the Desktop Entry group and Type=Application before the given keys.
        file.write("[Desktop Entry]\nType=Application\n" + body.toUtf8());
    }

    // A running process whose executable no desktop file names.
    qint64 startProcess() { return start(QStringLiteral("cat"), {}); }
    // A running process that the "tools-sleeper" desktop file names.
    qint64 startSleeper() { return start(QStringLiteral("sleep"), {QStringLiteral("60")}); }

    // The QProcess is owned through m_processes and freed in TearDown; processId is 0 if the start
    // failed.
    qint64 start(const QString& program, const QStringList& arguments)
    {
        auto* process = new QProcess;
        m_processes << process;
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted());
        return process->processId();
    }

    // pid 0 stands for a window without _NET_WM_PID.
    static bool isApp(const std::optional<RunningApplication>& app, const QString& appId, qint64 pid)
    {
        return app && app->appId == appId && app->pid == pid;
    }

    // Formats each recorded activation as appId/pid, or "none" for nullopt, for failure messages.
    static std::string describe(const QSignalSpy& activations)
    {
        std::string text;
        for (const QList<QVariant>& arguments : activations) {
            const std::optional<RunningApplication> app = reported(arguments);
            text += app ? app->appId.toStdString() + '/' + std::to_string(app->pid) + ' ' : "none ";
        }
        return text;
    }

    static std::optional<RunningApplication> reported(const QList<QVariant>& signalArguments)
    {
        // A missing first argument gives an invalid QVariant and so nullopt.
        return signalArguments.value(0).value<std::optional<RunningApplication>>();
    }

    // Members are destroyed in reverse order: the client's windows and the environment variables
    // go before m_lock releases the display, and the temporary tree goes last.
    QTemporaryDir m_dir;
    std::unique_ptr<QLockFile> m_lock;
    std::optional<ScopedEnv> m_dataHome;
    std::optional<ScopedEnv> m_dataDirs;
    std::optional<ScopedEnv> m_locale;
    TestClient m_client;
    QList<QProcess*> m_processes;
};

struct ActivationCase {
    const char* label;
    WindowSpec window; // pid -1: a sleep process; -2: this test process; -3: another process
    const char* appId;
    const char* name;
    const char* icon;
};

// gtest prints the row's label instead of the struct in failure output.
void PrintTo(const ActivationCase& c, std::ostream* os) { *os << c.label; }

class ActivatedWindow : public X11WorkspaceTest, public testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivatedWindow, BecomesFrontmostApplication)
{
    const ActivationCase& c = GetParam();
    // A copy, since the pid placeholders are replaced.
    WindowSpec spec = c.window;
    // -1 starts a sleep process that the tools-sleeper desktop file names, -2 uses this test
    // process, and -3 starts a cat process that no desktop file names.
    if (spec.pid == -1)
        spec.pid = startSleeper();
    else if (spec.pid == -2)
        spec.pid = QCoreApplication::applicationPid();
    else if (spec.pid == -3)
        spec.pid = startProcess();
    const xcb_window_t window = m_client.createWindow(spec);
    // Created last, so the window manager focuses it and it is frontmost when the workspace
    // starts; it has no pid, hence 0 in the check below.
    m_client.createWindow({"other", "OtherApplication"});

    X11Workspace workspace;
    ASSERT_TRUE(workspace.isConnected());
    ASSERT_TRUE(QTest::qWaitFor([&] { return isApp(workspace.frontmostApplication(), QStringLiteral("OtherApplication"), 0); }, waitMs));
    // The spy is attached only now, so only the activation of `window` is counted.
    QSignalSpy activations(&workspace, &Workspace::applicationActivated);
    m_client.activate(window);

    const QString appId = QString::fromUtf8(c.appId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isApp(workspace.frontmostApplication(), appId, spec.pid); }, waitMs))
        << "frontmost: " << (workspace.frontmostApplication() ? workspace.frontmostApplication()->appId.toStdString() : "none");
    const RunningApplication front = *workspace.frontmostApplication();
    EXPECT_EQ(front.name, QString::fromUtf8(c.name));
    EXPECT_EQ(front.iconName, QString::fromUtf8(c.icon));
    // Exactly one activation: the switch from OtherApplication to the tested window.
    ASSERT_EQ(activations.size(), 1) << describe(activations);
    EXPECT_EQ(reported(activations.first()), front);
}

// Expected per row: class NotesWindow matches StartupWMClass; a GTK application id wins over an
// unrelated class; the class upper-cased still matches the file id; an unknown class falls back to
// the process's executable; with nothing matching, the class becomes id and name, with no icon.
INSTANTIATE_TEST_SUITE_P(
    Table, ActivatedWindow,
    testing::Values(
        // Own windows are reported like any other; the consumer decides about them.
        ActivationCase{"declared window class", {"notes", "NotesWindow", -2}, "org.example.Notes", "Notizen", "notes-icon"},
        ActivationCase{"application id", {"x", "Unrelated", 0, "org.example.Notes"}, "org.example.Notes", "Notizen", "notes-icon"},
        ActivationCase{"class as file id", {"x", "ORG.EXAMPLE.NOTES"}, "org.example.Notes", "Notizen", "notes-icon"},
        ActivationCase{"executable of the process", {"zz", "Zz", -1}, "tools-sleeper", "Sleeper", ""},
        ActivationCase{"no desktop file", {"scratch", "ScratchPad", -3}, "ScratchPad", "ScratchPad", ""}));

TEST_F(X11WorkspaceTest, KnowsFrontmostApplicationFromTheStart)
{
    const qint64 pid = startProcess();
    // The window is active before the workspace exists.
    m_client.activate(m_client.createWindow({"notes", "NotesWindow", pid}));

    X11Workspace workspace;
    QSignalSpy activations(&workspace, &Workspace::applicationActivated);
    // Known at once, without waiting for any event.
    EXPECT_TRUE(isApp(workspace.frontmostApplication(), QStringLiteral("org.example.Notes"), pid));
    // Even after events are processed, the initial state is not reported as an activation.
    QCoreApplication::processEvents();
    EXPECT_EQ(activations.size(), 0);
}

struct SwitchCase {
    const char* label;
    WindowSpec from; // pid 1 and 2 stand for two running processes
    WindowSpec to;
    bool reported;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.label; }

class ApplicationSwitch : public X11WorkspaceTest, public testing::WithParamInterface<SwitchCase> {};

// A switch between windows of one application is no activation; the process decides
// when it is known, else the application id.
TEST_P(ApplicationSwitch, IsReportedOnlyBetweenApplications)
{
    const SwitchCase& c = GetParam();
    // Index 0 maps to pid 0, so a spec without a pid stays pidless; 1 and 2 become two distinct
    // processes.
    const qint64 pids[] = {0, startProcess(), startProcess()};
    WindowSpec from = c.from;
    WindowSpec to = c.to;
    from.pid = pids[from.pid];
    to.pid = pids[to.pid];
    const xcb_window_t fromWindow = m_client.createWindow(from);
    const xcb_window_t toWindow = m_client.createWindow(to);
    // The marker is a sentinel: once it is frontmost, every earlier switch has been handled, so
    // the count below is final.
    const xcb_window_t marker = m_client.createWindow({"marker", "Marker"});

    X11Workspace workspace;
    m_client.activate(fromWindow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isApp(workspace.frontmostApplication(), QString::fromUtf8(from.wmClass), from.pid); }, waitMs));
    QSignalSpy activations(&workspace, &Workspace::applicationActivated);
    m_client.activate(toWindow);
    // Lets the workspace see the switch to `to` on its own before the marker follows.
    workspace.processPendingEvents();
    m_client.activate(marker);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isApp(workspace.frontmostApplication(), QStringLiteral("Marker"), 0); }, waitMs));

    QList<std::optional<RunningApplication>> apps;
    for (const QList<QVariant>& arguments : std::as_const(activations))
        apps << reported(arguments);
    // Two activations (to, then marker) when the switch counts, else only the marker; "same
    // process, other class" gives 1.
    ASSERT_EQ(apps.size(), c.reported ? 2 : 1) << describe(activations);
    if (c.reported) {
        EXPECT_TRUE(isApp(apps.first(), QString::fromUtf8(to.wmClass), to.pid));
    }
    EXPECT_TRUE(isApp(apps.last(), QStringLiteral("Marker"), 0));
}

// With pids on both sides the process decides; with a pid on at most one side the class decides.
INSTANTIATE_TEST_SUITE_P(
    Table, ApplicationSwitch,
    testing::Values(SwitchCase{"same process, other class", {"a", "AppA", 1}, {"b", "AppB", 1}, false},
                    SwitchCase{"other process, same class", {"a", "AppA", 1}, {"a", "AppA", 2}, true},
                    SwitchCase{"no process, same class", {"a", "AppA"}, {"a2", "AppA"}, false},
                    SwitchCase{"no process, other class", {"a", "AppA"}, {"b", "AppB"}, true},
                    SwitchCase{"one process unknown, other class", {"a", "AppA", 1}, {"b", "AppB"}, true}));

TEST_F(X11WorkspaceTest, FollowsWhenTheActiveWindowCloses)
{
    const qint64 pid = startProcess();
    // Created before scratch, so it is the window left when scratch closes.
    m_client.createWindow({"notes", "NotesWindow", pid});
    const xcb_window_t scratch = m_client.createWindow({"scratch", "ScratchPad"});
    m_client.activate(scratch);
    X11Workspace workspace;
    ASSERT_TRUE(isApp(workspace.frontmostApplication(), QStringLiteral("ScratchPad"), 0));
    QSignalSpy activations(&workspace, &Workspace::applicationActivated);

    m_client.destroyWindow(scratch);
    // The activation comes from the window manager refocusing, not from this client.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !activations.isEmpty(); }, waitMs));
    EXPECT_TRUE(isApp(reported(activations.last()), QStringLiteral("org.example.Notes"), pid))
        << "the window manager activates the remaining window";
}

// Between one window losing the focus and the next taking it the window manager may
// announce no active window; the switch must still read as one activation.
TEST_F(X11WorkspaceTest, ReportsNoActiveWindowOnlyWhenItLasts)
{
    // This is the only process started, so m_processes.first() below holds its pid.
    const xcb_window_t notes = m_client.createWindow({"notes", "NotesWindow", startProcess()});
    const xcb_window_t scratch = m_client.createWindow({"scratch", "ScratchPad"});
    m_client.activate(notes);
    X11Workspace workspace;
    ASSERT_TRUE(isApp(workspace.frontmostApplication(), QStringLiteral("org.example.Notes"), m_processes.first()->processId()));
    QSignalSpy activations(&workspace, &Workspace::applicationActivated);

    m_client.announceActiveWindow(XCB_WINDOW_NONE);
    workspace.processPendingEvents(); // sees the gap before it closes
    // A gap that has not lasted reports nothing.
    EXPECT_TRUE(activations.isEmpty()) << describe(activations);
    m_client.announceActiveWindow(scratch);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !activations.isEmpty(); }, waitMs));
    // The switch from Notes to ScratchPad reads as one activation despite the gap.
    EXPECT_TRUE(isApp(reported(activations.first()), QStringLiteral("ScratchPad"), 0)) << describe(activations);

    // This time the gap lasts, so it is reported as nullopt and frontmost becomes empty.
    m_client.announceActiveWindow(XCB_WINDOW_NONE);
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations.size() == 2; }, waitMs)) << describe(activations);
    EXPECT_EQ(reported(activations.last()), std::nullopt);
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);
    // No further activation follows the reported gap.
    EXPECT_EQ(activations.size(), 2) << describe(activations);
}

TEST_F(X11WorkspaceTest, ListsRunningApplicationsOnePerProcess)
{
    const qint64 first = startProcess();
    const qint64 second = startProcess();
    m_client.createWindow({"notes", "NotesWindow", first});
    m_client.createWindow({"notes", "NotesWindow", first}); // a second window of the same process
    // The second process counts for Notes through its GTK application id, even though it also owns
    // a ScratchPad window.
    m_client.createWindow({"x", "Unrelated", second, "org.example.Notes"});
    m_client.createWindow({"scratch", "ScratchPad", second});
    // Two pidless windows of one class are expected to collapse into one entry.
    m_client.createWindow({"pidless", "Pidless"});
    m_client.createWindow({"pidless", "Pidless"});
    X11Workspace workspace;

    QList<qint64> pids;
    for (const RunningApplication& app : workspace.runningApplications(QStringLiteral("org.example.Notes"))) {
        EXPECT_EQ(app.name, QStringLiteral("Notizen"));
        pids << app.pid;
    }
    // Sorting makes the check independent of the order runningApplications returns.
    std::sort(pids.begin(), pids.end());
    EXPECT_EQ(pids, (QList<qint64>{std::min(first, second), std::max(first, second)}));
    EXPECT_EQ(workspace.runningApplications(QStringLiteral("Pidless")).size(), 1);
    EXPECT_TRUE(workspace.runningApplications(QStringLiteral("org.example.Absent")).isEmpty());
    // An empty id matches nothing.
    EXPECT_TRUE(workspace.runningApplications(QString()).isEmpty());
}

TEST_F(X11WorkspaceTest, NamesInstalledApplicationsFromDesktopFiles)
{
    X11Workspace workspace;
    EXPECT_EQ(workspace.installedApplicationName(QStringLiteral("org.example.Notes")), QStringLiteral("Notizen"));
    EXPECT_EQ(workspace.iconName(QStringLiteral("org.example.Notes")), QStringLiteral("notes-icon"));
    EXPECT_EQ(workspace.installedApplicationName(QStringLiteral("tools-sleeper")), QStringLiteral("Sleeper"));
    // Without a desktop file the name is nullopt and the icon name empty.
    EXPECT_EQ(workspace.installedApplicationName(QStringLiteral("ScratchPad")), std::nullopt);
    EXPECT_EQ(workspace.iconName(QStringLiteral("ScratchPad")), QString());
    EXPECT_EQ(workspace.ownPid(), QCoreApplication::applicationPid());
}

TEST_F(X11WorkspaceTest, KnowsTheTopBarOfEachScreenAndSeesADragBegin)
{
    X11Workspace workspace;
    // Two screens side by side, 1000 and 920 pixels wide.
    const QRect left(0, 0, 1000, 1080);
    const QRect right(1000, 0, 920, 1080);
    EXPECT_EQ(workspace.topPanelHeight(left), 0);

    // Covers columns 0 to 999, exactly the left screen.
    m_client.createTopDock(30, 0, 999);
    EXPECT_TRUE(QTest::qWaitFor([&] { return workspace.topPanelHeight(left) == 30; }, waitMs));
    EXPECT_EQ(workspace.topPanelHeight(right), 0) << "the bar does not reach over that screen";
    // The dock is removed before the drag part, and the drag spy is attached only after that.
    m_client.destroyAllWindows();

    QSignalSpy drags(&workspace, &Workspace::dragStarted);
    m_client.beginDrag();
    // wait spins the event loop until dragStarted arrives or waitMs passes.
    EXPECT_TRUE(drags.wait(waitMs));
}

TEST_F(X11WorkspaceTest, NamesTheActiveWindowAndWhereItLies)
{
    X11Workspace workspace;
    // Created after the workspace; second, created last, is the one the window manager activates.
    const xcb_window_t first = m_client.createWindow({"first", "First"});
    const xcb_window_t second = m_client.createWindow({"second", "Second"});
    EXPECT_EQ(workspace.activeWindow(), WindowHandle(second));
    const std::optional<QRect> geometry = workspace.activeWindowGeometry();
    ASSERT_TRUE(geometry.has_value());
    // Only the size is checked, against the 200 by 100 from createWindow; the position depends on
    // the window manager.
    EXPECT_EQ(geometry->size(), QSize(200, 100));

    // The activation goes through the workspace rather than through TestClient.
    workspace.activateWindow(WindowHandle(first));
    EXPECT_TRUE(QTest::qWaitFor([&] { return workspace.activeWindow() == WindowHandle(first); }, waitMs));
}

TEST(X11WorkspaceWithoutDisplay, AnswersEmpty)
{
    // The test expects no server on display ":4095", so every query answers empty.
    X11Workspace workspace(nullptr, ":4095");
    EXPECT_FALSE(workspace.isConnected());
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);
    EXPECT_TRUE(workspace.runningApplications(QStringLiteral("anything")).isEmpty());
    EXPECT_TRUE(workspace.activeWindow().isNull());
    EXPECT_EQ(workspace.activeWindowGeometry(), std::nullopt);
    // Not a Qt GUI program: it cannot know the pointer.
    EXPECT_EQ(workspace.pointerPosition(), std::nullopt);
}

} // namespace
