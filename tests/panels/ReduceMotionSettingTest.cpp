/*
 * Tests ReduceMotionSetting against GSettings: a temporary folder holds a compiled copy of the
 * interface schema and the key file that GLib's keyfile backend reads. For each start case a
 * separate probe process reads the setting with the environment pointed there, so every case
 * starts with a fresh GLib. The change test sets the same environment in this process before the
 * setting is created, then rewrites the key file and waits for changed. storeAnimations with an
 * empty value leaves the file empty, so the schema default applies.
 */
#include "TestSupport.h"

#include "platform/ReduceMotionSetting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

#include <memory>

namespace vantor {
namespace {

// A private settings world: GNOME's interface schema (only "enable-animations") compiled
// into a temporary folder, and GLib's key-file backend storing values there.
class SettingsWorld {
public:
    SettingsWorld()
    {
        const QString root = m_dir.path();
        // "nothing" stays empty and serves as a search path where no schema exists.
        for (const char* sub : {"schemas", "nothing", "config/glib-2.0/settings"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        QFile::copy(test::sourcePath(QStringLiteral("panels/data/org.gnome.desktop.interface.gschema.xml")),
                    root + QStringLiteral("/schemas/org.gnome.desktop.interface.gschema.xml"));
        // QProcess::execute returns the exit code, or a negative value when the program cannot
        // start or crashes. Only 0 counts as compiled.
        m_compiled = QProcess::execute(QStringLiteral("glib-compile-schemas"), {root + QStringLiteral("/schemas")}) == 0;
    }

    bool isValid() const { return m_dir.isValid() && m_compiled; }

    // withSchema false: no schema can be found at all (not even the system's).
    QProcessEnvironment environment(bool withSchema) const
    {
        const QString root = m_dir.path();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("GSETTINGS_SCHEMA_DIR"), root + (withSchema ? QStringLiteral("/schemas") : QStringLiteral("/nothing")));
        // The data dirs also point at the empty folder, so the system's schemas cannot be found.
        env.insert(QStringLiteral("XDG_DATA_DIRS"), root + QStringLiteral("/nothing"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        // The keyfile backend reads XDG_CONFIG_HOME/glib-2.0/settings/keyfile, the file
        // storeAnimations writes.
        env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
        return env;
    }

    // Empty: the key is not stored, so its default holds.
    bool storeAnimations(const QByteArray& value) const
    {
        QFile file(m_dir.path() + QStringLiteral("/config/glib-2.0/settings/keyfile"));
        // Truncate makes each call replace the previous value instead of appending to it.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        if (!value.isEmpty())
            file.write("[org/gnome/desktop/interface]\nenable-animations=" + value + "\n");
        return true;
    }

private:
    QTemporaryDir m_dir;
    bool m_compiled = false;
};

struct StartCase {
    const char* name;
    bool withSchema;
    QByteArray stored;
    const char* expected;
};

// Lets gtest print a case by its name.
std::ostream& operator<<(std::ostream& out, const StartCase& c)
{
    return out << c.name;
}

class ReduceMotionAtStartTest : public testing::TestWithParam<StartCase> {};

TEST_P(ReduceMotionAtStartTest, ReadsTheDesktopSetting)
{
    SettingsWorld world;
    ASSERT_TRUE(world.isValid()) << "glib-compile-schemas failed";
    ASSERT_TRUE(world.storeAnimations(GetParam().stored));
    QProcess probe;
    probe.setProcessEnvironment(world.environment(GetParam().withSchema));
    probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vantor_motion_probe"), {});
    ASSERT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    // Reduce motion is the inverse of enable-animations. Only a stored "false" gives on=1, and
    // with no schema the setting is unreadable and off.
    EXPECT_EQ(probe.readAllStandardOutput().trimmed().toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    ReduceMotion, ReduceMotionAtStartTest,
    testing::Values(StartCase{"NoSchemaMeansFullMotion", false, "false", "readable=0 on=0"},
                    StartCase{"DefaultAnimationsOn", true, "", "readable=1 on=0"},
                    StartCase{"AnimationsOn", true, "true", "readable=1 on=0"},
                    StartCase{"AnimationsOffReducesMotion", true, "false", "readable=1 on=1"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// In this process GLib is pointed at the private world before it reads anything.
TEST(ReduceMotionSetting, FollowsChangesWhileRunning)
{
    SettingsWorld world;
    ASSERT_TRUE(world.isValid()) << "glib-compile-schemas failed";
    ASSERT_TRUE(world.storeAnimations("true"));
    const QProcessEnvironment env = world.environment(true);
    // qputenv runs before the setting is constructed, so GLib first reads the private world.
    for (const QString& name : env.keys())
        qputenv(name.toLocal8Bit().constData(), env.value(name).toLocal8Bit());

    platform::ReduceMotionSetting setting;
    ASSERT_TRUE(setting.isReadable());
    EXPECT_FALSE(setting.isOn());

    QSignalSpy changes(&setting, &platform::ReduceMotionSetting::changed);
    ASSERT_TRUE(world.storeAnimations("false"));
    // The keyfile backend has to notice the rewritten file, so the test waits up to 10 s.
    ASSERT_TRUE(changes.wait(10000)) << "no change reported";
    // The signal's argument carries the new isOn value.
    EXPECT_TRUE(changes.last().at(0).toBool());
    EXPECT_TRUE(setting.isOn());

    ASSERT_TRUE(world.storeAnimations("true"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !setting.isOn(); }, 10000));
    EXPECT_FALSE(changes.last().at(0).toBool());
}

} // namespace
} // namespace vantor
