#include "onboarding/OnboardingViewModel.h"

#include "ManualScheduler.h"
#include "onboarding/KeyboardAccessState.h"
#include "onboarding/LoginItemDefault.h"
#include "onboarding/OnboardingDemo.h"
#include "platform/ShortcutSettings.h"
#include "platform/fake/FakeWorkspace.h"
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vantor::test {
namespace {

using namespace std::chrono_literals;
using Access = OnboardingTypes::KeyboardAccess;
using Step = OnboardingTypes::Step;

// The keyboard layer as the walkthrough sees it: its access is the test's; retries and
// openings of the shortcut settings are counted.
class TestKeyboard final : public OnboardingKeyboard {
public:
    TestKeyboard(const Access& access, int& retries) : m_access(access), m_retries(retries) {}
    Access keyboardAccess() const override { return m_access; }
    void retryKeyboardAccess() override { ++m_retries; }
    bool canOpenShortcutSettings() const override { return shortcutSettingsKnown; }
    bool openShortcutSettings() override
    {
        ++opened;
        return true;
    }
    QString bindingLines(QChar key, const QString& command) const override
    {
        return compositor ? QStringLiteral("bindsym Mod1+%1 exec %2").arg(key).arg(command) : QString();
    }

    bool shortcutSettingsKnown = false;
    int opened = 0;
    // Shortcuts are set in the compositor's configuration file.
    bool compositor = false;

private:
    const Access& m_access;
    int& m_retries;
};

class OnboardingViewModelTest : public testing::Test {
protected:
    // A model over fresh settings whose keyboard access is `m_access`.
    std::unique_ptr<OnboardingViewModel> makeModel()
    {
        return std::make_unique<OnboardingViewModel>(m_settings, &m_keyboard, QVariantList{}, &m_scheduler);
    }

    // The keyboard layer reports a change.
    void setAccess(OnboardingViewModel& model, Access access)
    {
        m_access = access;
        model.refreshPermission();
    }

    QTemporaryDir m_dir;
    SettingsStore m_store{m_dir.path()};
    AppSettings m_settings{m_store};
    ManualScheduler m_scheduler;
    Access m_access = Access::Ready;
    int m_retries = 0;
    TestKeyboard m_keyboard{m_access, m_retries};
};

TEST_F(OnboardingViewModelTest, ActiveUntilCompletedIsStored)
{
    const auto firstRun = makeModel();
    EXPECT_TRUE(firstRun->isActive());
    EXPECT_TRUE(firstRun->takesTrigger()) << "the trigger is the first run's try-out";
    m_settings.setOnboardingCompleted(true);
    const auto model = makeModel();
    EXPECT_FALSE(model->isActive());
    EXPECT_FALSE(model->takesTrigger());
    // A repair starts only while the flow is not on screen.
    model->startPermissionRepair();
    EXPECT_TRUE(model->isActive());
    EXPECT_EQ(model->step(), Step::Permission);
    model->setPanelPosition(QStringLiteral("top"));
    model->startPermissionRepair();
    EXPECT_EQ(model->step(), Step::Permission);
    EXPECT_TRUE(model->isRepairOnly());
    EXPECT_FALSE(model->takesTrigger()) << "`vantor toggle` must open the panel during a repair";
}

TEST_F(OnboardingViewModelTest, FirstRunGoesThroughEveryStepAndFinishesOnce)
{
    m_access = Access::TriggerTaken;
    const auto model = makeModel();
    QSignalSpy finished(model.get(), &OnboardingViewModel::finished);
    EXPECT_EQ(model->step(), Step::Welcome);
    model->advance();
    EXPECT_EQ(model->step(), Step::Permission);
    EXPECT_FALSE(model->permissionGranted());
    EXPECT_EQ(model->keyboardAccess(), Access::TriggerTaken);
    // Skipping without access moves on.
    model->advance();
    EXPECT_EQ(model->step(), Step::Position);
    model->advance();
    EXPECT_EQ(model->step(), Step::TryItOut);
    EXPECT_FALSE(m_settings.onboardingCompleted());
    model->advance();
    EXPECT_FALSE(model->isActive());
    EXPECT_TRUE(m_settings.onboardingCompleted());
    EXPECT_EQ(finished.size(), 1);
    model->advance();
    EXPECT_EQ(finished.size(), 1);
}

TEST_F(OnboardingViewModelTest, GrantedAccessMovesOnAfterAPauseUnlessTheUserDidFirst)
{
    m_access = Access::TriggerTaken;
    const auto model = makeModel();
    model->advance();
    setAccess(*model, Access::Ready);
    EXPECT_TRUE(model->permissionGranted());
    m_scheduler.advance(OnboardingViewModel::grantedPause - 1ms);
    EXPECT_EQ(model->step(), Step::Permission);
    m_scheduler.advance(1ms);
    EXPECT_EQ(model->step(), Step::Position);

    // Granted while on the step, then Continue pressed before the pause ends: the pending
    // move does nothing more.
    const auto second = makeModel();
    m_access = Access::Unavailable;
    second->advance();
    setAccess(*second, Access::Ready);
    second->advance();
    second->advance();
    EXPECT_EQ(second->step(), Step::TryItOut);
    m_scheduler.advance(2s);
    EXPECT_EQ(second->step(), Step::TryItOut);
}

TEST_F(OnboardingViewModelTest, AccessAlreadyGrantedShowsTheStepBrieflyThenMovesOn)
{
    const auto model = makeModel();
    model->advance();
    EXPECT_TRUE(model->permissionGranted());
    EXPECT_EQ(model->step(), Step::Permission);
    m_scheduler.advance(OnboardingViewModel::grantedPause);
    EXPECT_EQ(model->step(), Step::Position);
}

TEST_F(OnboardingViewModelTest, RepairFinishesOnGrantWithoutTheLaterSteps)
{
    m_settings.setOnboardingCompleted(true);
    m_access = Access::TriggerTaken;
    const auto model = makeModel();
    QSignalSpy finished(model.get(), &OnboardingViewModel::finished);
    model->startPermissionRepair();
    // What is missing follows the keyboard layer while the step is shown.
    setAccess(*model, Access::MissingRecord);
    EXPECT_EQ(model->keyboardAccess(), Access::MissingRecord);
    setAccess(*model, Access::Ready);
    m_scheduler.advance(OnboardingViewModel::grantedPause);
    EXPECT_FALSE(model->isActive());
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(m_settings.onboardingCompleted());

    // Its skip finishes too.
    m_access = Access::TriggerTaken;
    model->startPermissionRepair();
    model->advance();
    EXPECT_FALSE(model->isActive());
    EXPECT_EQ(finished.size(), 2);
}

TEST_F(OnboardingViewModelTest, RequestingPermissionRetriesTheKeyboardAndOpensShortcutSettings)
{
    m_access = Access::TriggerTaken;
    m_keyboard.shortcutSettingsKnown = true;
    const auto model = makeModel();
    EXPECT_TRUE(model->canOpenShortcutSettings());
    model->requestPermission();
    EXPECT_EQ(m_retries, 1);
    EXPECT_EQ(m_keyboard.opened, 1);
    m_keyboard.shortcutSettingsKnown = false;
    EXPECT_FALSE(makeModel()->canOpenShortcutSettings());
}

TEST_F(OnboardingViewModelTest, TryOutCelebratesOnceAndOnlyOnItsStep)
{
    m_access = Access::Unavailable;
    const auto model = makeModel();
    model->handleFirstClip();
    model->setOptionHeld(true);
    model->flashV();
    EXPECT_FALSE(model->celebrated());
    EXPECT_FALSE(model->optionHeld());
    EXPECT_FALSE(model->vFlash());
    model->advance();
    model->advance();
    model->advance();
    ASSERT_EQ(model->step(), Step::TryItOut);
    QSignalSpy changes(model.get(), &OnboardingViewModel::tryOutChanged);
    model->handleFirstClip();
    model->handleFirstClip();
    EXPECT_TRUE(model->celebrated());
    EXPECT_EQ(changes.size(), 1);
    model->setOptionHeld(true);
    EXPECT_TRUE(model->optionHeld());

    // Two presses 0.2 s apart: the cap goes up 0.35 s after the first.
    model->flashV();
    m_scheduler.advance(200ms);
    model->flashV();
    EXPECT_TRUE(model->vFlash());
    m_scheduler.advance(150ms);
    EXPECT_FALSE(model->vFlash());

    // A replay starts from the welcome step with the try-out reset.
    model->restart();
    EXPECT_EQ(model->step(), Step::Welcome);
    EXPECT_FALSE(model->celebrated());
    EXPECT_FALSE(model->optionHeld());
    EXPECT_FALSE(m_settings.onboardingCompleted());
}

TEST_F(OnboardingViewModelTest, ChoicesAreTheSettings)
{
    const auto model = makeModel();
    QSignalSpy changes(model.get(), &OnboardingViewModel::choicesChanged);
    EXPECT_EQ(model->panelPosition(), QStringLiteral("cursor"));
    EXPECT_EQ(model->hotkey(), QStringLiteral("optionV"));
    EXPECT_EQ(model->triggerKeys(), (QStringList{QStringLiteral("Alt"), QStringLiteral("V")}));
    model->setPanelPosition(QStringLiteral("top"));
    model->setHotkey(QStringLiteral("doubleOptionV"));
    EXPECT_EQ(m_settings.panelPosition(), PanelPosition::Top);
    EXPECT_EQ(m_settings.hotkey(), HotkeyChoice::DoubleOptionV);
    EXPECT_EQ(model->triggerName(), QStringLiteral("Alt Alt V"));
    EXPECT_EQ(model->triggerKeys().size(), 3);
    EXPECT_GE(changes.size(), 2);
    // Nothing else is written: not an unknown value, not a custom trigger without its keys.
    model->setHotkey(QStringLiteral("custom"));
    model->setPanelPosition(QStringLiteral("left"));
    EXPECT_EQ(m_settings.hotkey(), HotkeyChoice::DoubleOptionV);
    EXPECT_EQ(m_settings.panelPosition(), PanelPosition::Top);
    // A custom trigger recorded in the settings shows no caps.
    m_settings.setHotkey(HotkeyChoice::Custom);
    EXPECT_TRUE(model->triggerKeys().isEmpty());
}

// Where the compositor's file holds the shortcuts, the walkthrough shows the line for the
// chosen trigger and copies it on request; elsewhere it has none to copy.
TEST_F(OnboardingViewModelTest, TheBindingLineFollowsTheTriggerAndIsCopied)
{
    const auto model = makeModel();
    QSignalSpy copies(model.get(), &OnboardingViewModel::copyRequested);
    model->copyBindingLines();
    EXPECT_TRUE(model->bindingLines().isEmpty());
    EXPECT_TRUE(copies.isEmpty());

    m_keyboard.compositor = true;
    EXPECT_EQ(model->bindingLines(), QStringLiteral("bindsym Mod1+v exec vantor toggle"));
    model->setHotkey(QStringLiteral("optionC"));
    EXPECT_EQ(model->bindingLines(), QStringLiteral("bindsym Mod1+c exec vantor toggle"));
    model->copyBindingLines();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies[0][0].toString(), QStringLiteral("bindsym Mod1+c exec vantor toggle"));
}

TEST(KeyboardAccessStateTest, SaysWhatIsMissing)
{
    using platform::TapObstacle;
    struct Case {
        bool running;
        bool held;
        TapObstacle obstacle;
        Access expected;
    };
    const Case cases[] = {
        {true, true, TapObstacle::None, Access::Ready},
        {true, false, TapObstacle::None, Access::TriggerTaken},
        {false, true, TapObstacle::WaylandSession, Access::WaylandSession},
        {false, false, TapObstacle::MissingRecord, Access::MissingRecord},
        {false, true, TapObstacle::MissingXTest, Access::MissingXTest},
        {false, true, TapObstacle::NoDisplay, Access::Unavailable},
        // Trusted, but the tap did not start (yet).
        {false, true, TapObstacle::None, Access::Unavailable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyboardAccessFrom(c.running, c.held, c.obstacle), c.expected) << int(c.obstacle);
}

TEST(LoginItemDefaultTest, RegistersOnceAndNeverAgain)
{
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    AppSettings settings(store);
    int calls = 0;
    const auto failing = [&calls](QString* error) {
        ++calls;
        *error = QStringLiteral("read-only folder");
        return false;
    };
    // Not wired: nothing is tried, nothing remembered.
    EXPECT_FALSE(applyDefaultLoginItemIfNeeded(settings, {}));
    EXPECT_FALSE(settings.loginItemDefaultApplied());
    // A failed attempt still counts: the user decides in the settings from then on.
    EXPECT_TRUE(applyDefaultLoginItemIfNeeded(settings, failing));
    EXPECT_TRUE(settings.loginItemDefaultApplied());
    EXPECT_FALSE(applyDefaultLoginItemIfNeeded(settings, failing));
    EXPECT_EQ(calls, 1);
}

TEST(OnboardingDemoTest, RowsShowInstalledApplicationsElseAGenericSource)
{
    platform::FakeWorkspace workspace;
    workspace.setInstalledApplication(QStringLiteral("firefox"), QStringLiteral("Firefox"), QStringLiteral("firefox"));
    const QVariantList rows = OnboardingDemo::rows(workspace);
    ASSERT_EQ(rows.size(), 4);
    const QVariantMap mail = rows[0].toMap();
    const QVariantMap link = rows[1].toMap();
    EXPECT_EQ(mail.value(QStringLiteral("appId")).toString(), QString());
    EXPECT_FALSE(mail.value(QStringLiteral("meta")).toString().isEmpty());
    EXPECT_EQ(link.value(QStringLiteral("appId")).toString(), QStringLiteral("firefox"));
    EXPECT_EQ(link.value(QStringLiteral("meta")).toString(), QStringLiteral("Firefox"));
    EXPECT_EQ(rows[2].toMap().value(QStringLiteral("swatch")).toString(), QStringLiteral("#3F8CFF"));
    EXPECT_EQ(rows[3].toMap().value(QStringLiteral("category")).toString(), QStringLiteral("image"));
}

TEST(ShortcutSettingsTest, OpensTheCurrentDesktopsOwnSettingsWhereInstalled)
{
    const auto only = [](const QStringList& installed) {
        return [installed](const QString& program) { return installed.contains(program); };
    };
    const QStringList all = {QStringLiteral("gnome-control-center"), QStringLiteral("systemsettings5"),
                             QStringLiteral("xfce4-keyboard-settings")};
    using platform::ShortcutSettings::command;
    EXPECT_EQ(command(QStringLiteral("ubuntu:GNOME"), only(all)),
              (QStringList{QStringLiteral("gnome-control-center"), QStringLiteral("keyboard")}));
    // Plasma 5 where Plasma 6's program is missing.
    EXPECT_EQ(command(QStringLiteral("KDE"), only(all)),
              (QStringList{QStringLiteral("systemsettings5"), QStringLiteral("kcm_keys")}));
    EXPECT_EQ(command(QStringLiteral("xfce"), only(all)), QStringList{QStringLiteral("xfce4-keyboard-settings")});
    EXPECT_TRUE(command(QStringLiteral("GNOME"), only({})).isEmpty());
    EXPECT_TRUE(command(QStringLiteral("openbox"), only(all)).isEmpty());
    EXPECT_TRUE(command(QString(), only(all)).isEmpty());
}

struct CompositorCase {
    const char* name;
    QStringList environment;
    platform::ShortcutSettings::Compositor compositor;
    QString lines; // binding Alt+V to `vantor toggle`
};

class CompositorTest : public testing::TestWithParam<CompositorCase> {};

TEST_P(CompositorTest, TheSessionsCompositorGetsTheLineInItsOwnSyntax)
{
    QProcessEnvironment environment;
    for (const QString& variable : GetParam().environment)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    using namespace platform::ShortcutSettings;
    const Compositor compositor = compositorOf(environment);
    EXPECT_EQ(compositor, GetParam().compositor);
    EXPECT_EQ(bindingLines(compositor, QLatin1Char('v'), QStringLiteral("vantor toggle")), GetParam().lines);
}

using Compositor = platform::ShortcutSettings::Compositor;
const QString swayLine = QStringLiteral("bindsym Mod1+v exec vantor toggle");
const QString hyprlandLine = QStringLiteral("bind = ALT, V, exec, vantor toggle");
const QString wayfireLines
    = QStringLiteral("[command]\nbinding_vantor = <alt> KEY_V\ncommand_vantor = vantor toggle");
const CompositorCase compositorCases[] = {
    {"SwaySocket", {QStringLiteral("SWAYSOCK=/run/user/1000/sway-ipc.sock")}, Compositor::Sway, swayLine},
    {"HyprlandSignature", {QStringLiteral("HYPRLAND_INSTANCE_SIGNATURE=abc")}, Compositor::Hyprland, hyprlandLine},
    {"WayfireConfig", {QStringLiteral("WAYFIRE_CONFIG_FILE=/home/u/.config/wayfire.ini")}, Compositor::Wayfire,
     wayfireLines},
    {"SwayByDesktopName", {QStringLiteral("XDG_CURRENT_DESKTOP=sway")}, Compositor::Sway, swayLine},
    {"HyprlandByDesktopName", {QStringLiteral("XDG_CURRENT_DESKTOP=Hyprland")}, Compositor::Hyprland, hyprlandLine},
    {"WayfireAmongDesktopNames", {QStringLiteral("XDG_CURRENT_DESKTOP=foo:wayfire")}, Compositor::Wayfire,
     wayfireLines},
    {"KdeSetsShortcutsElsewhere", {QStringLiteral("XDG_CURRENT_DESKTOP=KDE")}, Compositor::Unknown, QString()},
    {"EmptySocketIsNoSway", {QStringLiteral("SWAYSOCK=")}, Compositor::Unknown, QString()},
    {"Nothing", {}, Compositor::Unknown, QString()},
};
INSTANTIATE_TEST_SUITE_P(Sessions, CompositorTest, testing::ValuesIn(compositorCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace vantor::test
