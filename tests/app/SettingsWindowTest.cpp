#include "AppHarness.h"
#include "settings/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>


using namespace vantor::test;

namespace {

// The panel opens 40 left of and 14 below the pointer, 400 × 380; its gear sits at the right
// end of the footer.
constexpr QPoint pointer(600, 300);
constexpr QPoint gear(pointer.x() - 40 + 400 - 14 - 15, pointer.y() + 14 + 380 - 12 - 13);

QString visibleWindow(const char* title)
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                    QString::fromLatin1(title)})
        .section(QLatin1Char('\n'), 0, 0);
}

QString panelWindow() { return visibleWindow("^Vantor$"); }
QString settingsWindow() { return visibleWindow("^Vantor Settings$"); }

class SettingsWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_bus = new PrivateBus; }
    static void TearDownTestSuite() { delete s_bus; }

    void SetUp() override
    {
        QDir().mkpath(m_app.dataDir());
        QDir().mkpath(m_app.xdgDataHome() + QStringLiteral("/applications"));
        m_app.writeSettings(R"({"panelPosition": {"string": "cursor"}})");
    }

    void TearDown() override { xdotool(words("keyup alt keyup ctrl")); }

    void start() { ASSERT_TRUE(m_app.start()) << m_app.log().toStdString(); }

    void openPanelWith(const char* keys)
    {
        xdotool({QStringLiteral("mousemove"), QString::number(pointer.x()), QString::number(pointer.y())});
        xdotool(words(keys));
        ASSERT_TRUE(QTest::qWaitFor([] { return !panelWindow().isEmpty(); }, 5000)) << m_app.log().toStdString();
    }

    // The panel's gear: the panel closes, the settings window comes and has the keyboard.
    void openSettingsWithTheGear()
    {
        openPanelWith("keydown alt key v keyup alt");
        // The panel takes the keyboard once it is drawn; a click may still come before it
        // reacts on a busy machine, so it is repeated until the window is there.
        ASSERT_TRUE(QTest::qWaitFor(keyboardIsHeldElsewhere, 5000)) << "the panel did not take the keyboard";
        for (int attempt = 0; attempt < 10 && settingsWindow().isEmpty(); ++attempt) {
            xdotool({QStringLiteral("mousemove"), QString::number(gear.x()), QString::number(gear.y()),
                     QStringLiteral("click"), QStringLiteral("1")});
            (void)QTest::qWaitFor([] { return !settingsWindow().isEmpty(); }, 1500);
        }
        ASSERT_FALSE(settingsWindow().isEmpty()) << m_app.log().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([] { return panelWindow().isEmpty(); }, 3000));
        ASSERT_TRUE(QTest::qWaitFor([] { return xdotool({QStringLiteral("getactivewindow")}) == settingsWindow(); }, 5000));
    }

    void keys(const char* sequence) { xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + words(sequence)); }

    QString config(const char* key)
    {
        return m_app.command({QStringLiteral("config"), QString::fromLatin1(key)}).out.trimmed();
    }

    bool configBecomes(const char* key, const QString& value)
    {
        return QTest::qWaitFor([&] { return config(key) == value; }, 5000);
    }

    void shot(const QString& name)
    {
        if (const QString dir = qEnvironmentVariable("VANTOR_SHOTS"); !dir.isEmpty())
            runCommand(QStringLiteral("import"), {QStringLiteral("-window"), settingsWindow(),
                                                   dir + QStringLiteral("/settings-") + name + QStringLiteral(".png")});
    }

    QString autostartFile() const
    {
        return m_app.xdgConfigHome() + QStringLiteral("/autostart/app.vantor.Vantor.desktop");
    }

    static inline PrivateBus* s_bus = nullptr;
    VantorProcess m_app{*s_bus};
    std::vector<std::unique_ptr<ClipOwner>> m_owners;
};

TEST_F(SettingsWindowTest, TheGearOpensItAndTheKeyboardChangesTheTriggerOfTheRunningApp)
{
    start();
    openSettingsWithTheGear();
    shot(QStringLiteral("general"));
    // Categories first: the second is Panel, the fourth History, then back to Shortcut;
    // past the last two categories to its trigger picker.
    keys("Tab Tab space");
    shot(QStringLiteral("panel"));
    keys("Tab Tab space");
    shot(QStringLiteral("history"));
    keys("shift+Tab space");
    shot(QStringLiteral("shortcut"));
    keys("Tab Tab Tab Right Right");
    ASSERT_TRUE(configBecomes("hotkey", QStringLiteral("optionC"))) << m_app.log().toStdString();
    keys("Escape");
    ASSERT_TRUE(QTest::qWaitFor([] { return settingsWindow().isEmpty(); }, 3000));
    openPanelWith("keydown alt key c keyup alt");
}

TEST_F(SettingsWindowTest, LaunchAtLoginWritesAndRemovesTheAutostartEntryAndShowsAFailure)
{
    start();
    openSettingsWithTheGear();
    // Past the five categories to the first switch of General.
    keys("Tab Tab Tab Tab Tab Tab space");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(autostartFile()); }, 5000));
    QFile entry(autostartFile());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("Exec="));
    keys("space");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(autostartFile()); }, 5000));

    // A folder that cannot be written: a file stands where it belongs.
    QDir(m_app.xdgConfigHome() + QStringLiteral("/autostart")).removeRecursively();
    QFile blocker(m_app.xdgConfigHome() + QStringLiteral("/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    keys("space");
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_app.log().contains(QStringLiteral("Vantor: Login-Item fehlgeschlagen: ")); }, 5000));
    shot(QStringLiteral("startup-failed"));
}

TEST_F(SettingsWindowTest, TheChooserExcludesAnInstalledApplicationWhoseCopiesAreThenIgnored)
{
    QFile desktop(m_app.xdgDataHome() + QStringLiteral("/applications/vantor-test-vault.desktop"));
    ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
    desktop.write("[Desktop Entry]\nType=Application\nName=Test Vault\nExec=/bin/true\nStartupWMClass=VantorTestVault\n");
    desktop.close();
    start();
    openSettingsWithTheGear();
    keys("Tab Tab Tab Tab Tab space");
    shot(QStringLiteral("privacy"));
    // Past the pause switch and the remove buttons of the password managers excluded from the
    // start to the add button, then the chooser: search, pick the match, add.
    const QByteArray toAdd = QByteArray("Tab ").repeated(2 + vantor::AppSettings::passwordManagerIds().size()) + "space";
    keys(toAdd.constData());
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("Test Vault")});
    shot(QStringLiteral("chooser"));
    keys("Down space Return");
    ASSERT_TRUE(configBecomes("excludedAppBundleIDs",
                              (vantor::AppSettings::passwordManagerIds() << QStringLiteral("vantor-test-vault")).join(QLatin1Char(','))))
        << m_app.log().toStdString();
    keys("Escape");

    auto vault = ClipOwner::tool({QStringLiteral("--window"), QStringLiteral("VantorTestVault")});
    auto other = ClipOwner::tool({QStringLiteral("--window"), QStringLiteral("VantorTestOther")});
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), vault->windowId()});
    QTest::qWait(400); // past the attribution window
    m_owners.push_back(ClipOwner::xclip("copied in the vault"));
    QTest::qWait(900);
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), other->windowId()});
    QTest::qWait(400);
    m_owners.push_back(ClipOwner::xclip("copied elsewhere"));
    const QJsonArray history = m_app.waitForHistory(
        [](const QJsonArray& h) { return !findClip(h, QStringLiteral("copied elsewhere")).isEmpty(); });
    EXPECT_TRUE(findClip(history, QStringLiteral("copied in the vault")).isEmpty());
}

TEST_F(SettingsWindowTest, ARecordedCustomTriggerOpensThePanel)
{
    start();
    openSettingsWithTheGear();
    keys("Tab Tab Tab space Tab Tab Tab Right Right Right");
    ASSERT_TRUE(configBecomes("hotkey", QStringLiteral("custom"))) << m_app.log().toStdString();
    // The record button, then the new combination, which the tap captures.
    keys("Tab space");
    // Recording holds the keyboard, so the combination reaches no window.
    ASSERT_TRUE(QTest::qWaitFor(keyboardIsHeldElsewhere, 5000));
    keys("ctrl+alt+k");
    ASSERT_TRUE(configBecomes("customHotkeyKeyCode", QStringLiteral("40"))) << m_app.log().toStdString();
    EXPECT_EQ(config("customHotkeyModifiers"), QStringLiteral("0xc0000"));
    shot(QStringLiteral("shortcut-custom"));
    keys("Escape");
    ASSERT_TRUE(QTest::qWaitFor([] { return settingsWindow().isEmpty(); }, 3000));
    openPanelWith("keydown ctrl keydown alt key k keyup alt keyup ctrl");
}

} // namespace
