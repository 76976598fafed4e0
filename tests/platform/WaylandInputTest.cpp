// The Wayland workspace and key injector against a headless sway: which application is in
// front by its app_id, and the paste keystroke reaching real clients, a terminal among them.
#include "ScopedEnv.h"
#include "WaylandClient.h"
#include "WaylandTestDisplay.h"

#include "clipboard/Categorizer.h"
#include "platform/wayland/WaylandInputConnection.h"
#include "platform/wayland/WaylandKeyInjector.h"
#include "platform/wayland/WaylandToplevels.h"
#include "platform/wayland/WaylandWorkspace.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vantor::test {
namespace {

using platform::RunningApplication;
using platform::WaylandInputConnection;
using platform::WaylandKeyInjector;
using platform::WaylandWorkspace;

const QString ownAppId = QStringLiteral("org.example.VantorUnderTest");

class WaylandInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VANTOR_REQUIRE_TEST_WAYLAND();
        ASSERT_TRUE(m_data.isValid());
        ASSERT_TRUE(QDir().mkpath(m_data.path() + QStringLiteral("/applications")));
        QGuiApplication::setDesktopFileName(ownAppId);
        plugInKeyboard();
        m_connection = std::make_shared<WaylandInputConnection>(testWaylandDisplay().constData());
        ASSERT_TRUE(m_connection->isConnected());
    }

    void TearDown() override { QGuiApplication::setDesktopFileName({}); }

    // The layout variant of the user's keyboard; "" for plain US.
    virtual const char* userLayoutVariant() const { return ""; }

    void plugInKeyboard()
    {
        std::optional<ScopedEnv> layout;
        std::optional<ScopedEnv> variant;
        if (*userLayoutVariant()) {
            layout.emplace("XKB_DEFAULT_LAYOUT", QByteArrayLiteral("us"));
            variant.emplace("XKB_DEFAULT_VARIANT", QByteArray(userLayoutVariant()));
        }
        m_userKeyboard = plugInUserKeyboard();
        ASSERT_TRUE(m_userKeyboard);
    }

    WaylandWorkspace& workspace()
    {
        if (!m_workspace)
            m_workspace = std::make_unique<WaylandWorkspace>(m_connection);
        return *m_workspace;
    }

    void addDesktopFile(const QString& id, const QByteArray& body)
    {
        QFile file(m_data.path() + QStringLiteral("/applications/") + id + QStringLiteral(".desktop"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nExec=true\n" + body);
    }

    // A text field on the compositor with `appId`, once it is activated.
    std::unique_ptr<WaylandClient> textField(const QString& appId)
    {
        auto field = std::make_unique<WaylandClient>(WaylandClient::tool(QStringLiteral("vantor-text-field")),
                                                     QStringList{QStringLiteral("--app-id"), appId});
        EXPECT_TRUE(field->waitForOutput(QStringLiteral("ready"))) << field->output().toStdString();
        return field;
    }

    bool frontIs(const QString& appId)
    {
        return QTest::qWaitFor(
            [&] {
                const std::optional<RunningApplication> front = workspace().frontmostApplication();
                return front && front->appId == appId;
            },
            waylandWaitMs);
    }

    static void copy(const QString& text) { runWaylandClient(QStringLiteral("wl-copy"), {text}); }

    QTemporaryDir m_data;
    ScopedEnv m_dataHome{"XDG_DATA_HOME", QFile::encodeName(m_data.path())};
    ScopedEnv m_dataDirs{"XDG_DATA_DIRS", QByteArrayLiteral("/nonexistent")};
    std::unique_ptr<WaylandKeyInjector> m_userKeyboard;
    std::shared_ptr<WaylandInputConnection> m_connection;
    std::unique_ptr<WaylandWorkspace> m_workspace;
};

struct AttributionCase {
    const char* appId;
    const char* desktopId; // a desktop file written for the case; nullptr: none
    QByteArray desktopBody;
    const char* expectedId;
    const char* expectedName;
};

class WaylandAttributionTest : public WaylandInputTest, public ::testing::WithParamInterface<AttributionCase> {};

TEST_P(WaylandAttributionTest, TheFrontApplicationIsNamedByItsAppIdThroughTheDesktopFiles)
{
    const AttributionCase& c = GetParam();
    if (c.desktopId)
        addDesktopFile(QString::fromLatin1(c.desktopId), c.desktopBody);
    EXPECT_TRUE(workspace().knowsFrontApplication());
    QSignalSpy activations(&workspace(), &platform::Workspace::applicationActivated);
    std::unique_ptr<WaylandClient> field = textField(QString::fromLatin1(c.appId));
    ASSERT_TRUE(frontIs(QString::fromLatin1(c.expectedId)));
    const RunningApplication front = *workspace().frontmostApplication();
    EXPECT_EQ(front.name, QString::fromUtf8(c.expectedName));
    EXPECT_EQ(front.pid, 0) << "Wayland tells no process ids";
    EXPECT_FALSE(activations.isEmpty());
    EXPECT_EQ(workspace().runningApplications(front.appId), QList<RunningApplication>{front});
}

INSTANTIATE_TEST_SUITE_P(
    AppIds, WaylandAttributionTest,
    ::testing::Values(
        AttributionCase{"org.example.Known", "org.example.Known", "Name=Known Example\nIcon=known\n",
                        "org.example.Known", "Known Example"},
        // An older program's app_id is what its X11 windows had as class.
        AttributionCase{"example-editor", "org.example.Editor", "Name=Editor\nStartupWMClass=example-editor\n",
                        "org.example.Editor", "Editor"},
        AttributionCase{"unlisted-tool", nullptr, {}, "unlisted-tool", "unlisted-tool"}));

TEST_F(WaylandInputTest, OwnWindowsTakingTheFocusLeaveTheFrontApplicationWhereItWas)
{
    std::unique_ptr<WaylandClient> other = textField(QStringLiteral("org.example.Other"));
    ASSERT_TRUE(frontIs(QStringLiteral("org.example.Other")));
    const platform::WindowHandle otherWindow = workspace().activeWindow();
    ASSERT_FALSE(otherWindow.isNull());

    QSignalSpy activations(&workspace(), &platform::Workspace::applicationActivated);
    auto own = textField(ownAppId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace().activeWindow() != otherWindow; }, waylandWaitMs));
    EXPECT_EQ(workspace().frontmostApplication()->appId, QStringLiteral("org.example.Other"));
    EXPECT_TRUE(workspace().runningApplications(ownAppId).isEmpty());

    // Given back, the focus lands where it was; the front application never changed.
    own.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace().activeWindow() == otherWindow; }, waylandWaitMs));
    EXPECT_TRUE(activations.isEmpty());
}

TEST_F(WaylandInputTest, ActivatingAWindowBringsItsApplicationToTheFront)
{
    std::unique_ptr<WaylandClient> first = textField(QStringLiteral("org.example.First"));
    ASSERT_TRUE(frontIs(QStringLiteral("org.example.First")));
    const platform::WindowHandle firstWindow = workspace().activeWindow();
    std::unique_ptr<WaylandClient> second = textField(QStringLiteral("org.example.Second"));
    ASSERT_TRUE(frontIs(QStringLiteral("org.example.Second")));

    workspace().activateWindow(firstWindow);
    EXPECT_TRUE(frontIs(QStringLiteral("org.example.First")));
    EXPECT_EQ(workspace().activeWindow(), firstWindow);
}

struct PasteCase {
    const char* name;
    bool terminal;
    const char* variant; // of the layout the seat's keyboard has, "" for plain US
};

class WaylandPasteTest : public WaylandInputTest, public ::testing::WithParamInterface<PasteCase> {
protected:
    const char* userLayoutVariant() const override { return GetParam().variant; }

    // The client in front, and how to see that `text` arrived in it.
    std::unique_ptr<WaylandClient> startClient(const QString& received)
    {
        if (!GetParam().terminal)
            return textField(QStringLiteral("org.example.Field"));
        // Raw and silent: every pasted byte reaches the file at once, as it arrives.
        return std::make_unique<WaylandClient>(
            QStringLiteral("foot"),
            QStringList{QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("stty raw -echo; exec cat > '%1'").arg(received)});
    }
};

TEST_P(WaylandPasteTest, ThePasteKeystrokeFitsTheFrontApplication)
{
    const QString received = m_data.path() + QStringLiteral("/received");
    std::unique_ptr<WaylandClient> client = startClient(received);
    ASSERT_TRUE(frontIs(QString::fromLatin1(GetParam().name)));
    const bool terminal = Categorizer::terminalAppIds().contains(workspace().frontmostApplication()->appId);
    EXPECT_EQ(terminal, GetParam().terminal);

    // The injector takes the seat's keymap, the user's keyboard's. On Dvorak V lies where US
    // has the full stop, and US's V types K: a fixed key code would send Ctrl+K.
    std::unique_ptr<WaylandKeyInjector> keys = WaylandKeyInjector::create(m_connection);
    ASSERT_TRUE(keys && keys->canInject());
    const QString text = QStringLiteral("pasted into %1").arg(QString::fromLatin1(GetParam().name));
    copy(text);
    // The first chord of the injector: a fresh virtual keyboard must not lose it.
    ASSERT_TRUE(keys->sendPaste(std::nullopt, terminal));
    if (terminal) {
        const auto typed = [&] {
            QFile file(received);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return typed() == text.toUtf8(); }, waylandWaitMs))
            << "foot got: " << typed().toStdString();
    } else {
        EXPECT_TRUE(client->waitForOutput(QStringLiteral("text ") + text + QLatin1Char('\n'))) << client->output().toStdString();
        EXPECT_TRUE(client->output().contains(QStringLiteral("key Ctrl+V\n"))) << client->output().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Clients, WaylandPasteTest,
                         ::testing::Values(PasteCase{"org.example.Field", false, ""}, PasteCase{"foot", true, ""},
                                           PasteCase{"org.example.Field", false, "dvorak"}),
                         [](const auto& testParam) {
                             return std::string(testParam.param.terminal ? "Terminal" : "TextField")
                                 + (*testParam.param.variant ? "Dvorak" : "");
                         });

TEST_F(WaylandInputTest, APasteWaitsUntilItsWindowIsActivatedAgain)
{
    std::unique_ptr<WaylandClient> field = textField(QStringLiteral("org.example.Field"));
    ASSERT_TRUE(frontIs(QStringLiteral("org.example.Field")));
    std::unique_ptr<WaylandKeyInjector> keys = WaylandKeyInjector::create(m_connection);
    ASSERT_TRUE(keys);
    // So a panel that held the focus itself may still paste its pick.
    EXPECT_TRUE(keys->waitsForTarget());
    copy(QStringLiteral("after the panel"));
    // A window of ours (the panel) has the focus when the paste is asked for.
    auto panel = textField(ownAppId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace().activeWindow().isNull()
                                              && m_connection->toplevels().activated()->appId == ownAppId; },
                                waylandWaitMs));
    QSignalSpy typed(keys.get(), &WaylandKeyInjector::typed);
    ASSERT_TRUE(keys->sendPaste(std::nullopt, false));
    EXPECT_TRUE(keys->isWaiting());
    EXPECT_TRUE(typed.isEmpty());

    panel.reset();
    EXPECT_TRUE(typed.wait(waylandWaitMs));
    EXPECT_TRUE(field->waitForOutput(QStringLiteral("text after the panel\n"))) << field->output().toStdString();
}

TEST_F(WaylandInputTest, APasteWhoseWindowDoesNotComeBackIsDropped)
{
    std::unique_ptr<WaylandClient> field = textField(QStringLiteral("org.example.Field"));
    ASSERT_TRUE(frontIs(QStringLiteral("org.example.Field")));
    std::unique_ptr<WaylandKeyInjector> keys = WaylandKeyInjector::create(m_connection);
    ASSERT_TRUE(keys);
    std::unique_ptr<WaylandClient> panel = textField(ownAppId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_connection->toplevels().activated()
                                              && m_connection->toplevels().activated()->appId == ownAppId; },
                                waylandWaitMs));
    QSignalSpy gaveUp(keys.get(), &WaylandKeyInjector::gaveUp);
    ASSERT_TRUE(keys->sendPaste(std::nullopt, false));
    EXPECT_TRUE(gaveUp.wait(waylandWaitMs));
    EXPECT_FALSE(keys->isWaiting());
    EXPECT_FALSE(panel->output().contains(QStringLiteral("key Ctrl+V"))) << "nothing typed into our own window";
}

} // namespace
} // namespace vantor::test
