/*
 * Exercises SettingsModel against a real SettingsStore in a temporary folder, two hand-written
 * .desktop applications and an autostart entry path inside the same folder. Each test calls the
 * model's setters, then checks what the model reports back, what reached AppSettings, and how
 * often the changed or launchAtLoginChanged signals fired, counted with QSignalSpy. The fixture
 * members are declared in dependency order, so m_dir exists before the store, settings, autostart
 * entry, desktop entries and model are built from its path. The model gets a null fourth argument
 * and nothing is attached to it, which the last test relies on.
 */
#include "platform/DesktopEntries.h"
#include "settings/AppSettings.h"
#include "settings/AutostartEntry.h"
#include "settings/SettingsStore.h"
#include "settingswindow/SettingsModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vantor;

namespace {

class SettingsModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        // QFile::open does not create missing folders, so the applications folder must exist
        // before addApplication writes into it.
        QDir().mkpath(m_apps);
        addApplication(QStringLiteral("org.example.Vault"), QStringLiteral("Vault"));
        addApplication(QStringLiteral("org.example.Editor"), QStringLiteral("Editor"));
    }

    // Writes a minimal desktop entry whose Icon equals the id, so appIcon can be checked against
    // the id. Extra lines such as "NoDisplay=true\n" are appended after Exec. ASSERT_TRUE in a
    // void helper only returns from the helper, not from the test.
    void addApplication(const QString& id, const QString& name, const QByteArray& extra = {})
    {
        QFile file(m_apps + QLatin1Char('/') + id + QStringLiteral(".desktop"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[Desktop Entry]\nType=Application\nName=") + name.toUtf8() + "\nIcon=" + id.toUtf8()
                   + "\nExec=/bin/true\n" + extra);
    }

    QTemporaryDir m_dir;
    // Initialised from m_dir, which is declared above it; reordering these members would read an
    // unconstructed QTemporaryDir.
    QString m_apps = m_dir.path() + QStringLiteral("/applications");
    SettingsStore m_store{m_dir.path()};
    AppSettings m_settings{m_store};
    AutostartEntry m_autostart{m_dir.path() + QStringLiteral("/autostart/app.vantor.Vantor.desktop"),
                               QStringLiteral("/usr/bin/vantor")};
    platform::DesktopEntries m_entries{{m_apps}, QStringLiteral("C")};
    // The version string passed here is what version() returns in the last test.
    SettingsModel m_model{m_settings, m_autostart, m_entries, nullptr, QStringLiteral("1.2.3")};
};

TEST_F(SettingsModelTest, ChoicesAreStoredOnlyWhenAllowed)
{
    // "week" is accepted and stored as HistoryDuration::Week with one changed signal; the next
    // three values are refused, so nothing changes and no further signal fires.
    QSignalSpy changed(&m_model, &SettingsModel::changed);
    m_model.setHistoryDuration(QStringLiteral("week"));
    EXPECT_EQ(m_settings.historyDuration(), HistoryDuration::Week);
    EXPECT_EQ(changed.count(), 1);
    m_model.setHistoryDuration(QStringLiteral("year"));
    m_model.setCursorExtraHeight(50);
    m_model.setCursorTransparency(0.3);
    EXPECT_EQ(m_model.historyDuration(), QStringLiteral("week"));
    EXPECT_EQ(m_model.cursorExtraHeight(), 0);
    // After 0.3 is refused, the transparency still reads back as 1.
    EXPECT_EQ(m_model.cursorTransparency(), 1);
    EXPECT_EQ(changed.count(), 1);
    // 48 is stored where 50 was refused just above.
    m_model.setCursorExtraHeight(48);
    EXPECT_EQ(m_settings.cursorExtraHeight(), 48);
}

TEST_F(SettingsModelTest, AChangeMadeElsewhereShowsAtOnce)
{
    QSignalSpy changed(&m_model, &SettingsModel::changed);
    // A second AppSettings on the same store stands for a change made elsewhere; the model emits
    // changed once and reports the new size as the string "large".
    AppSettings other(m_store);
    other.setPanelSize(PanelSize::Large);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_model.panelSize(), QStringLiteral("large"));
}

TEST_F(SettingsModelTest, SecretKindsAreTurnedOffAndOnOneByOne)
{
    // cardNumber is switched off twice and an unknown kind once; the list holds each known kind
    // once, in the order they were first switched off, and the unknown name is ignored.
    m_model.setSecretKindRecognized(QStringLiteral("cardNumber"), false);
    m_model.setSecretKindRecognized(QStringLiteral("webToken"), false);
    m_model.setSecretKindRecognized(QStringLiteral("cardNumber"), false);
    m_model.setSecretKindRecognized(QStringLiteral("noSuchKind"), false);
    EXPECT_EQ(m_model.secretKindsOff(), (QStringList{QStringLiteral("cardNumber"), QStringLiteral("webToken")}));
    m_model.setSecretKindRecognized(QStringLiteral("cardNumber"), true);
    EXPECT_EQ(m_settings.secretKindsNotRecognized(), QList<SecretKind>{SecretKind::WebToken});
    // Turning recognition off as a whole empties recognizedSecretKinds, separately from the
    // per-kind list.
    m_model.setRecognizeSecrets(false);
    EXPECT_TRUE(m_settings.recognizedSecretKinds().isEmpty());
}

TEST_F(SettingsModelTest, ExcludedApplicationsAreAddedOnceAndRemovedByName)
{
    // addExcludedApps returns how many ids were newly added: the duplicate Vault and "bad id" (it
    // has a space) are not counted, giving 1; the second call skips the existing Vault and adds
    // the uninstalled gone.app, again 1.
    EXPECT_EQ(m_model.addExcludedApps({QStringLiteral("org.example.Vault"), QStringLiteral("org.example.Vault"),
                                       QStringLiteral("bad id")}),
              1);
    EXPECT_EQ(m_model.addExcludedApps({QStringLiteral("org.example.Vault"), QStringLiteral("gone.app")}), 1);
    // Added after the password managers excluded from the start.
    const QStringList managers = AppSettings::passwordManagerIds();
    // The stored list keeps the password manager ids from the start and appends new ids in the
    // order added.
    EXPECT_EQ(m_settings.excludedAppBundleIDs(),
              (managers + QStringList{QStringLiteral("org.example.Vault"), QStringLiteral("gone.app")}));

    // Only the two installed entries are offered, sorted by name, so Editor comes before Vault;
    // each map carries name, id and whether the app is excluded.
    const QVariantList installed = m_model.installedApplications();
    ASSERT_EQ(installed.size(), 2);
    EXPECT_EQ(installed[0].toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Editor"));
    EXPECT_FALSE(installed[0].toMap().value(QStringLiteral("excluded")).toBool());
    EXPECT_TRUE(installed[1].toMap().value(QStringLiteral("excluded")).toBool());

    EXPECT_EQ(m_model.appDisplayName(QStringLiteral("org.example.Vault")), QStringLiteral("Vault"));
    EXPECT_EQ(m_model.appIcon(QStringLiteral("org.example.Vault")), QStringLiteral("org.example.Vault"));
    // No longer installed: listed by its id, without an icon, and still removable.
    EXPECT_EQ(m_model.appDisplayName(QStringLiteral("gone.app")), QStringLiteral("gone.app"));
    EXPECT_EQ(m_model.appIcon(QStringLiteral("gone.app")), QString());
    // Removing an id that is not in the list does nothing.
    m_model.removeExcludedApp(QStringLiteral("gone.app"));
    m_model.removeExcludedApp(QStringLiteral("never.there"));
    m_model.removeExcludedApp(managers.first());
    // The installed ones are listed first, the rest marked as not installed.
    EXPECT_EQ(m_model.excludedApps(), QStringList{QStringLiteral("org.example.Vault")} + managers.mid(1));
    // Vault has a .desktop file here, the password manager ids do not.
    EXPECT_TRUE(m_model.appInstalled(QStringLiteral("org.example.Vault")));
    EXPECT_FALSE(m_model.appInstalled(managers.last()));
}

TEST_F(SettingsModelTest, HiddenApplicationsAreNotOffered)
{
    // The NoDisplay line marks the entry hidden, so it must not show among the offered
    // applications.
    addApplication(QStringLiteral("org.example.Helper"), QStringLiteral("Helper"), "NoDisplay=true\n");
    for (const QVariant& app : m_model.installedApplications())
        EXPECT_NE(app.toMap().value(QStringLiteral("id")).toString(), QStringLiteral("org.example.Helper"));
}

TEST_F(SettingsModelTest, LaunchAtLoginShowsTheRealStateAndWhyAChangeFailed)
{
    // launchAtLogin reads the real state of the autostart entry; the spy counts one signal per
    // setLaunchAtLogin call, including the failed one.
    QSignalSpy changed(&m_model, &SettingsModel::launchAtLoginChanged);
    m_model.setLaunchAtLogin(true);
    EXPECT_TRUE(m_model.launchAtLogin());
    EXPECT_TRUE(m_model.launchAtLoginError().isEmpty());
    m_model.setLaunchAtLogin(false);
    EXPECT_FALSE(m_model.launchAtLogin());

    // The autostart folder cannot be made: a file is in its place.
    QFile blocker(m_dir.path() + QStringLiteral("/autostart"));
    // The first enable may have left the autostart folder behind; it is removed so a plain file
    // can take its path and make folder creation fail.
    ASSERT_TRUE(QDir(m_dir.path() + QStringLiteral("/autostart")).removeRecursively());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_model.setLaunchAtLogin(true);
    EXPECT_FALSE(m_model.launchAtLogin());
    EXPECT_FALSE(m_model.launchAtLoginError().isEmpty());
    // Three calls, three signals: the failed enable still emits, so the view can show the error
    // and the unchanged state.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(SettingsModelTest, WithoutAKeyboardMonitorRecordingDoesNothingAndAccessIsMissing)
{
    // Nothing is attached to the model, so starting a recording leaves it off and cancelling has
    // nothing to end.
    m_model.startRecording();
    EXPECT_FALSE(m_model.isRecordingHotkey());
    m_model.cancelRecording();
    EXPECT_FALSE(m_model.accessibilityGranted());
    // The en dash is the placeholder text when no custom hotkey is set.
    EXPECT_EQ(m_model.customHotkeyText(), QStringLiteral("–"));
    m_model.openAccessibilitySettings();
    EXPECT_FALSE(m_model.accessibilityHint().isEmpty());
    EXPECT_EQ(m_model.version(), QStringLiteral("1.2.3"));
}

} // namespace
