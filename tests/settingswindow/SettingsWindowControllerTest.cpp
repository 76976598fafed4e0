/*
 * Loads the real settings QML view through SettingsWindowController and drives it with simulated
 * key clicks. SetUp wraps a FakeKeyboardTap in a TapRunner, starts a HotkeyMonitor on it and
 * attaches that monitor to the model, so hotkey recording can begin; the fake workspace and a
 * temporary settings folder keep the test off the real desktop. The tests check that one
 * QQuickView is reused across show and close, that Tab walks the categories before the controls
 * and that key presses reach AppSettings, and that closing the window ends a recording.
 */
#include "keyboard/HotkeyMonitor.h"
#include "platform/DesktopEntries.h"
#include "platform/TapRunner.h"
#include "platform/fake/FakeKeyboardTap.h"
#include "platform/fake/FakeWorkspace.h"
#include "settings/AppSettings.h"
#include "settings/AutostartEntry.h"
#include "settings/SettingsStore.h"
#include "settingswindow/SettingsModel.h"
#include "settingswindow/SettingsWindowController.h"
#include "settingswindow/UpdateChecker.h"

#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// The views' module is linked in statically; the application imports it with its panels.
Q_IMPORT_QML_PLUGIN(VantorPlugin)

using namespace vantor;

namespace {

class SettingsWindowControllerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The unique_ptr is moved into the runner below, so the raw pointer is taken first.
        auto tap = std::make_unique<platform::FakeKeyboardTap>();
        m_tap = tap.get();
        // The same runner is passed as both arguments of HotkeyMonitor.
        auto runner = std::make_shared<platform::TapRunner>(std::move(tap));
        m_monitor = std::make_unique<HotkeyMonitor>(m_settings, runner, runner);
        m_monitor->start();
        m_model.attach(m_monitor.get());
    }

    // Only usable after show(); before that the first test expects the view not to exist yet.
    QQuickItem* root() const { return m_controller.window()->rootObject(); }

    // Looks an item up by its QML objectName anywhere below the root.
    template <typename Item = QQuickItem>
    Item* find(const char* name) const
    {
        return root()->findChild<Item*>(QString::fromLatin1(name));
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sends the click to the window, so whichever item has active focus receives it.
        QTest::keyClick(m_controller.window(), key, modifiers);
    }

    QTemporaryDir m_dir;
    SettingsStore m_store{m_dir.path()};
    AppSettings m_settings{m_store};
    AutostartEntry m_autostart{m_dir.path() + QStringLiteral("/autostart/app.vantor.Vantor.desktop"),
                               QStringLiteral("/usr/bin/vantor")};
    platform::DesktopEntries m_entries{{m_dir.path() + QStringLiteral("/applications")}, QStringLiteral("C")};
    // Built with a null fourth argument; SetUp attaches the monitor afterwards.
    SettingsModel m_model{m_settings, m_autostart, m_entries, nullptr, QStringLiteral("1.0")};
    UpdateChecker m_updates{m_settings, QStringLiteral("1.0")};
    QQmlEngine m_engine;
    platform::FakeWorkspace m_workspace;
    // Declared after the engine, model, update checker and workspace it is built from.
    SettingsWindowController m_controller{m_engine, m_model, m_updates, m_workspace};
    platform::FakeKeyboardTap* m_tap = nullptr;
    // Declared last, so it is destroyed first, while m_settings and the runner it was built with
    // still exist.
    std::unique_ptr<HotkeyMonitor> m_monitor;
};

TEST_F(SettingsWindowControllerTest, OneWindowIsReusedAndKeepsTheCategoryEscapeAndCtrlWClose)
{
    m_controller.show();
    QQuickView* window = m_controller.window();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(root(), nullptr) << "the settings view did not load";
    // 720 by 560 is the size the window opens at.
    EXPECT_EQ(window->size(), QSize(720, 560));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The category is set straight on the root item's property, as a click on a category would.
    root()->setProperty("category", QStringLiteral("privacy"));

    press(Qt::Key_Escape);
    EXPECT_FALSE(m_controller.isVisible());
    m_controller.show();
    // Hiding and showing again keeps the same QQuickView, and with it the category chosen before.
    EXPECT_EQ(m_controller.window(), window);
    EXPECT_EQ(root()->property("category").toString(), QStringLiteral("privacy"));
    // The window must be exposed again before a key press can reach it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(m_controller.isVisible());
}

TEST_F(SettingsWindowControllerTest, EveryCategoryLoadsAndTheKeyboardDrivesItsControls)
{
    m_controller.show();
    // Keyboard focus needs an active window, not only an exposed one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_controller.window()));
    // Tab reaches the categories first: the fourth is History, Space shows it.
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Tab);
    // Space activates the category that has focus.
    press(Qt::Key_Space);
    ASSERT_EQ(root()->property("category").toString(), QStringLiteral("history"));
    // Past the last category to the first control: the paste picker.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    // Right moves the paste picker one option on, giving CopyOnly; Tab then reaches the history
    // duration picker, where Left selects Month.
    press(Qt::Key_Right);
    EXPECT_EQ(m_settings.pasteBehavior(), PasteBehavior::CopyOnly);
    press(Qt::Key_Tab);
    press(Qt::Key_Left);
    EXPECT_EQ(m_settings.historyDuration(), HistoryDuration::Month);

    // Each category builds; with VANTOR_SHOTS set, its picture is kept there.
    m_model.addExcludedApps({QStringLiteral("org.example.Vault")});
    for (const char* category : {"general", "panel", "shortcut", "history", "privacy"}) {
        root()->setProperty("category", QString::fromLatin1(category));
        // Lets the view build the newly chosen category before it is pictured.
        QCoreApplication::processEvents();
        if (const QString dir = qEnvironmentVariable("VANTOR_SHOTS"); !dir.isEmpty()) {
            m_controller.window()->grabWindow().save(dir + QStringLiteral("/settings-") + QString::fromLatin1(category)
                                                     + QStringLiteral(".png"));
        }
    }
    root()->setProperty("category", QStringLiteral("panel"));
    QCoreApplication::processEvents();
    // Found by objectName; forceActiveFocus puts the key presses on this control.
    auto* extraHeight = find<QQuickItem>("cursorExtraHeight");
    ASSERT_NE(extraHeight, nullptr);
    extraHeight->forceActiveFocus();
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    // Two Right presses move the height from 0 to 16, so each step is 8.
    EXPECT_EQ(m_settings.cursorExtraHeight(), 16);
}

TEST_F(SettingsWindowControllerTest, ClosingTheWindowEndsARecording)
{
    // With the custom hotkey chosen, startRecording can begin a recording through the attached
    // monitor.
    m_settings.setHotkey(HotkeyChoice::Custom);
    m_controller.show();
    root()->setProperty("category", QStringLiteral("shortcut"));
    m_model.startRecording();
    ASSERT_TRUE(m_model.isRecordingHotkey());
    m_controller.close();
    EXPECT_FALSE(m_model.isRecordingHotkey());
    // Closing ends the recording but keeps the hotkey choice.
    EXPECT_EQ(m_settings.hotkey(), HotkeyChoice::Custom);
}

} // namespace
