/*
 * Tests the autostart entry helpers. They check the entry's text against the installed desktop
 * file, its validity and how it launches program paths that hold spaces, quotes, shell characters
 * or non-ASCII letters, which command line is chosen for several install layouts and PATH values,
 * and where the entry lives under XDG_CONFIG_HOME. Files go into a QTemporaryDir.
 * desktop-file-validate and `test::launchDesktopEntry` run as real processes.
 */
#include "platform/AutostartDesktopFile.h"

#include "DesktopLaunch.h"
#include "ScopedEnv.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vantor;
using namespace vantor::platform;
using vantor::test::ScopedEnv;

namespace {

// Parent folders are created first. An ASSERT here only leaves this helper, so the calling test
// goes on after a failed write.
void writeFile(const QString& path, const QByteArray& content, bool executable)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
    file.close();
    if (executable) {
        // Only the owner's execute bit is added to the existing permissions, which is enough for
        // the launch test to run the script.
        ASSERT_TRUE(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    }
}

// desktop-file-validate's complaints; empty when the file is valid.
QString validationProblems(const QString& path)
{
    QProcess validator;
    validator.start(QStringLiteral("desktop-file-validate"), {path});
    // A hang becomes a message, so the caller's comparison with an empty string fails and shows
    // it.
    if (!validator.waitForFinished(30000))
        return QStringLiteral("desktop-file-validate did not finish");
    const QString output = QString::fromUtf8(validator.readAllStandardOutput() + validator.readAllStandardError());
    // Output is returned even on exit 0, so a file that validates with warnings still fails the
    // test. A nonzero exit is reported with its code.
    return validator.exitCode() == 0 ? output.trimmed()
                                     : QStringLiteral("exit %1: %2").arg(validator.exitCode()).arg(output);
}

QStringList linesOf(const QString& text)
{
    // Blank lines and the trailing newline yield no empty entries, so `first()` is the first real
    // line.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(AutostartDesktopFileTest, IsTheInstalledEntryWithoutItsMenuParts)
{
    const QString text = autostartEntryText(QStringLiteral("vantor"));
    const QStringList lines = linesOf(text);
    EXPECT_EQ(lines.first(), QStringLiteral("[Desktop Entry]"));
    // `filter` matches substrings, so a TryExec= line would also show up here and break the
    // equality.
    EXPECT_EQ(lines.filter(QStringLiteral("Exec=")), QStringList{QStringLiteral("Exec=vantor")});
    EXPECT_TRUE(lines.contains(QStringLiteral("X-GNOME-Autostart-enabled=true")));
    EXPECT_FALSE(text.contains(QStringLiteral("Desktop Action"))) << text.toStdString();
    // The pattern is anchored at line start, so localized keys such as Keywords[de]= are excluded
    // too.
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^(Actions|Hidden|Keywords)"))).isEmpty());

    // Name, comment and icon, with their translations, are the installed entry's own.
    QFile installed(test::sourcePath(QStringLiteral("../data/app.vantor.Vantor.desktop")));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    // Only the text before the first line starting with '[' after the header is kept: the main
    // group, without any Desktop Action groups.
    const QString mainGroup = QString::fromUtf8(installed.readAll()).section(QStringLiteral("\n["), 0, 0);
    // `[=\[]` takes a key and its translations, e.g. "Name=" and "Name[fr]=", but not a longer key
    // such as "NameX=".
    const QStringList expected = linesOf(mainGroup).filter(
        QRegularExpression(QStringLiteral("^(Type|Name|GenericName|Comment|Icon|Terminal)[=\\[]")));
    // The check below would pass trivially on an empty list, so at least six lines must have been
    // found.
    ASSERT_GE(expected.size(), 6);
    for (const QString& line : expected)
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
}

// The program's folder is written into the entry: whatever its name, the desktop must start
// exactly that file with no arguments, and the entry must stay valid.
TEST(AutostartDesktopFileTest, StartsProgramsInAwkwardFoldersAsOneArgument)
{
    QTemporaryDir dir;
    const QString folders[] = {
        QStringLiteral("plain"),
        QStringLiteral("two words"),
        QStringLiteral("it's \"quoted\""),
        QStringLiteral("$HOME and `id`"),
        QStringLiteral("back\\slash; #hash & (more)"),
        QStringLiteral("Übergröße"),
    };
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        const QString program = dir.path() + QLatin1Char('/') + folder + QStringLiteral("/vantor");
        const QString marker = dir.path() + QStringLiteral("/started");
        // A marker left by the previous folder would otherwise satisfy the wait at once.
        QFile::remove(marker);
        // The script writes its own path ($0) and its argument count to the file named by
        // VANTOR_TEST_MARKER.
        writeFile(program, "#!/bin/sh\nprintf '%s|%s' \"$0\" \"$#\" > \"$VANTOR_TEST_MARKER\"\n", true);
        const QString entry = dir.path() + QStringLiteral("/app.vantor.Vantor.desktop");
        writeFile(entry, autostartEntryText(program).toUtf8(), false);
        EXPECT_EQ(validationProblems(entry), QString());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VANTOR_TEST_MARKER"), marker);
        // An empty result is what this test takes as a launch without error.
        EXPECT_EQ(test::launchDesktopEntry(entry, {}, env), QString());
        QByteArray started;
        // The script runs in a separate process, so the marker is polled for up to 10 s.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QFile file(marker);
                started = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                return !started.isEmpty();
            },
            10000));
        // For "two words" the marker must read "<tmp>/two words/vantor|0": the whole path as $0
        // and no arguments.
        EXPECT_EQ(QString::fromUtf8(started), program + QStringLiteral("|0"));
    }
}

TEST(AutostartDesktopFileTest, FindsTheCommandLineOfItsOwnInstallation)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString installedApp = root + QStringLiteral("/usr/libexec/vantor");
    const QString installedLauncher = root + QStringLiteral("/usr/bin/vantor");
    const QString buildTree = root + QStringLiteral("/build/src/app");
    const QString notExecutable = root + QStringLiteral("/broken/libexec/vantor");
    // A folder name containing '%', the case below described as one GLib cannot start from.
    const QString percent = root + QStringLiteral("/100%/src/app");
    writeFile(percent + QStringLiteral("/vantor"), "#!/bin/sh\n", true);
    ASSERT_TRUE(QDir().mkpath(installedApp));
    writeFile(installedLauncher, "#!/bin/sh\n", true);
    writeFile(buildTree + QStringLiteral("/vantor"), "#!/bin/sh\n", true);
    // A launcher that exists but is not executable, beside `notExecutable`.
    writeFile(root + QStringLiteral("/broken/bin/vantor"), "#!/bin/sh\n", false);
    ASSERT_TRUE(QDir().mkpath(notExecutable));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/links")));
    // A symlink to the installed launcher, so that case checks that a link on the PATH counts.
    ASSERT_TRUE(QFile::link(installedLauncher, root + QStringLiteral("/links/vantor")));

    struct Case {
        const char* what;
        QString applicationDir;
        QString path;
        QString expected;
    };
    // A bare "vantor" is expected when the matching launcher is on PATH or nothing usable is
    // found. An absolute path is expected when the program's own file is not what PATH would find.
    const Case cases[] = {
        {"installed, bin not on the PATH", installedApp, QStringLiteral("/nowhere"), installedLauncher},
        {"installed, bin on the PATH", installedApp, root + QStringLiteral("/usr/bin"), QStringLiteral("vantor")},
        {"installed, a link to it on the PATH", installedApp, root + QStringLiteral("/links"),
         QStringLiteral("vantor")},
        {"another vantor on the PATH", buildTree, root + QStringLiteral("/usr/bin"),
         buildTree + QStringLiteral("/vantor")},
        {"build tree", buildTree, QStringLiteral("/nowhere"), buildTree + QStringLiteral("/vantor")},
        {"not executable", notExecutable, QStringLiteral("/nowhere"), QStringLiteral("vantor")},
        {"a folder GLib cannot start from", percent, QStringLiteral("/nowhere"), QStringLiteral("vantor")},
        {"nothing there", root + QStringLiteral("/empty"), QStringLiteral("/nowhere"), QStringLiteral("vantor")},
    };
    for (const Case& c : cases) {
        // PATH is set through a ScopedEnv held only for this loop body.
        const ScopedEnv path("PATH", c.path.toLocal8Bit());
        EXPECT_EQ(launcherProgram(c.applicationDir), c.expected) << c.what;
    }
}

TEST(AutostartDesktopFileTest, LivesInTheAutostartFolderOfXdgConfigHome)
{
    const QString home = QDir::homePath();
    struct Case {
        const char* configHome;
        QString expected;
    };
    // A trailing slash gives the same path, and a relative or empty value falls back to ~/.config.
    const Case cases[] = {
        {"/tmp/cfg", QStringLiteral("/tmp/cfg/autostart/app.vantor.Vantor.desktop")},
        {"/tmp/cfg/", QStringLiteral("/tmp/cfg/autostart/app.vantor.Vantor.desktop")},
        {"relative/ignored", home + QStringLiteral("/.config/autostart/app.vantor.Vantor.desktop")},
        {"", home + QStringLiteral("/.config/autostart/app.vantor.Vantor.desktop")},
    };
    for (const Case& c : cases) {
        const ScopedEnv configHome("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(autostartEntryPath(), c.expected) << c.configHome;
    }
}

} // namespace
