#include "platform/DesktopEntries.h"

#include "ScopedEnv.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace vantor::platform;

namespace {

void writeFile(const QString& path, const QString& content, bool executable = false)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content.toUtf8());
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

QString app(const QString& body)
{
    return QStringLiteral("[Desktop Entry]\nType=Application\n") + body;
}

// Directory timestamps have a coarse clock; setting them far into the past makes any
// later change visible however fast the test runs.
void ageDirectories(const QString& root)
{
    const timespec past[2] = {{946684800, 0}, {946684800, 0}};
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList dirs{root};
    while (it.hasNext())
        dirs << it.next();
    for (const QString& dir : dirs)
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dir).constData(), past, 0), 0);
}

// Three application directories, the first the most important: home, system, missing.
class DesktopTree : public testing::Test {
protected:
    void SetUp() override
    {
        m_root = vantor::test::makeTempDir(m_dir);
        writeHome();
        writeSystem();
    }

    QString home(const QString& relative) const { return m_root + QStringLiteral("/home/applications/") + relative; }
    QString system(const QString& relative) const { return m_root + QStringLiteral("/system/applications/") + relative; }
    QString bin(const QString& name) const { return m_root + QStringLiteral("/bin/") + name; }

    DesktopEntries entries(const QString& locale = QStringLiteral("C")) const
    {
        return DesktopEntries({m_root + QStringLiteral("/home/applications"),
                               m_root + QStringLiteral("/system/applications"),
                               m_root + QStringLiteral("/missing/applications")},
                              locale);
    }

    QTemporaryDir m_dir;
    QString m_root;

private:
    void writeHome()
    {
        writeFile(home(QStringLiteral("org.example.Editor.desktop")),
                  app(QStringLiteral("Name=Editor\nIcon=editor-icon\nStartupWMClass=EditorMain\nExec=editor-bin %F\n")));
        writeFile(home(QStringLiteral("shared.desktop")), app(QStringLiteral("Name=Shared (home)\n")));
        writeFile(home(QStringLiteral("kde/sub/viewer.desktop")), app(QStringLiteral("Name=Viewer\n")));
        writeFile(home(QStringLiteral("hidden-tool.desktop")),
                  app(QStringLiteral("Name=Hidden Tool\nNoDisplay=true\nStartupWMClass=HiddenTool\n")));
        writeFile(home(QStringLiteral("a-twin.desktop")), app(QStringLiteral("Name=A\nNoDisplay=true\nStartupWMClass=Twin\n")));
        writeFile(home(QStringLiteral("b-twin.desktop")), app(QStringLiteral("Name=B\nStartupWMClass=Twin\n")));
        writeFile(home(QStringLiteral("alpha.desktop")), app(QStringLiteral("Name=Alpha\n")));
        writeFile(home(QStringLiteral("beta.desktop")), app(QStringLiteral("Name=Beta\nStartupWMClass=alpha\n")));
        writeFile(home(QStringLiteral("link.desktop")), QStringLiteral("[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.com\n"));
        writeFile(home(QStringLiteral("notes.txt")), app(QStringLiteral("Name=Not a desktop file\n")));
    }

    void writeSystem()
    {
        writeFile(system(QStringLiteral("shared.desktop")), app(QStringLiteral("Name=Shared (system)\n")));
        writeFile(system(QStringLiteral("link.desktop")), app(QStringLiteral("Name=Shadowed by a link\n")));
        writeFile(system(QStringLiteral("kde-sub-viewer.desktop")), app(QStringLiteral("Name=Flat viewer\n")));
        writeFile(system(QStringLiteral("system-only.desktop")), app(QStringLiteral("Name=System only\nIcon=/opt/sys/icon.png\n")));
    }
};

// --- ids and precedence -------------------------------------------------------------

struct IdCase {
    const char* id;
    std::optional<const char*> name; // none: no application with this id
};

void PrintTo(const IdCase& c, std::ostream* os) { *os << c.id; }

class DesktopIds : public DesktopTree, public testing::WithParamInterface<IdCase> {};

TEST_P(DesktopIds, FindsEntryByDesktopFileId)
{
    const IdCase& c = GetParam();
    const std::optional<DesktopEntry> found = entries().entry(QString::fromUtf8(c.id));
    ASSERT_EQ(found.has_value(), c.name.has_value());
    if (c.name) {
        EXPECT_EQ(found->name, QString::fromUtf8(*c.name));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DesktopIds,
    testing::Values(IdCase{"org.example.Editor", "Editor"},
                    IdCase{"shared", "Shared (home)"}, // the earlier directory wins
                    IdCase{"kde-sub-viewer", "Viewer"}, // subdirectories join the id with "-"
                    IdCase{"system-only", "System only"},
                    IdCase{"hidden-tool", "Hidden Tool"},
                    IdCase{"link", std::nullopt}, // a link in home hides the system application
                    IdCase{"org.example.editor", std::nullopt}, // ids are case-sensitive
                    IdCase{"org.example.Editor.desktop", std::nullopt},
                    IdCase{"notes", std::nullopt},
                    IdCase{"", std::nullopt}));

TEST_F(DesktopTree, KeepsIconAndWindowClassOfEntry)
{
    const std::optional<DesktopEntry> editor = entries().entry(QStringLiteral("org.example.Editor"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->icon, QStringLiteral("editor-icon"));
    EXPECT_EQ(editor->startupWmClass, QStringLiteral("EditorMain"));
    EXPECT_EQ(editor->filePath, home(QStringLiteral("org.example.Editor.desktop")));
    EXPECT_EQ(entries().entry(QStringLiteral("system-only"))->icon, QStringLiteral("/opt/sys/icon.png"));
}

TEST_F(DesktopTree, ReadsDirectoriesAgainWhenTheyChange)
{
    ageDirectories(m_root);
    const DesktopEntries index = entries();
    ASSERT_FALSE(index.entry(QStringLiteral("kde-sub-late")));
    ASSERT_TRUE(index.entry(QStringLiteral("shared")));

    writeFile(home(QStringLiteral("kde/sub/late.desktop")), app(QStringLiteral("Name=Late\n")));
    writeFile(m_root + QStringLiteral("/missing/applications/new.desktop"), app(QStringLiteral("Name=New\n")));
    ASSERT_TRUE(QFile::remove(home(QStringLiteral("shared.desktop"))));

    EXPECT_EQ(index.entry(QStringLiteral("kde-sub-late")).value_or(DesktopEntry{}).name, QStringLiteral("Late"));
    EXPECT_EQ(index.entry(QStringLiteral("new")).value_or(DesktopEntry{}).name, QStringLiteral("New"));
    EXPECT_EQ(index.entry(QStringLiteral("shared")).value_or(DesktopEntry{}).name, QStringLiteral("Shared (system)"));
}

// --- file format --------------------------------------------------------------------

struct LocaleCase {
    const char* locale;
    const char* name;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << '"' << c.locale << '"'; }

class LocalizedName : public testing::TestWithParam<LocaleCase> {
protected:
    static QString writeTranslatedFile(const QString& root)
    {
        const QString path = root + QStringLiteral("/translated.desktop");
        writeFile(path, QStringLiteral(
            "# comment\n[Desktop Entry]\nName=Plain\nName[de]=Deutsch\nName[de_AT]=Österreichisch\n"
            "Name[sr]=Српски\nName[sr@latin]=Srpski latinica\nName[pt_BR]=Brasileiro\nName[fr]=\n"
            "Name[es]=Hola\\smundo\\\\\nType=Application\nName=Second name is ignored\n"
            "[Desktop Action window]\nName=Action name\nName[de]=Aktion\n"));
        return path;
    }
};

TEST_P(LocalizedName, PicksMostSpecificTranslation)
{
    QTemporaryDir dir;
    const QString path = writeTranslatedFile(vantor::test::makeTempDir(dir));
    const std::optional<DesktopEntry> entry =
        DesktopEntries::parseFile(path, QStringLiteral("translated"), QString::fromUtf8(GetParam().locale));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, QString::fromUtf8(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LocalizedName,
    testing::Values(LocaleCase{"", "Plain"}, LocaleCase{"C", "Plain"}, LocaleCase{"C.UTF-8", "Plain"},
                    LocaleCase{"POSIX", "Plain"}, LocaleCase{"de", "Deutsch"},
                    LocaleCase{"de_DE.UTF-8", "Deutsch"}, LocaleCase{"de_AT.UTF-8", "Österreichisch"},
                    LocaleCase{"de_AT.UTF-8@euro", "Österreichisch"},
                    LocaleCase{"sr_RS.UTF-8@latin", "Srpski latinica"}, LocaleCase{"sr_RS", "Српски"},
                    LocaleCase{"pt", "Plain"}, LocaleCase{"pt_BR.UTF-8", "Brasileiro"},
                    LocaleCase{"fr_FR.UTF-8", "Plain"}, // an empty translation is no translation
                    LocaleCase{"es_ES", "Hola mundo\\"}));

TEST(DesktopFile, ParsesFlagsAndPrograms)
{
    QTemporaryDir dir;
    const QString path = vantor::test::makeTempDir(dir) + QStringLiteral("/x.desktop");
    writeFile(path, app(QStringLiteral(
        "NoDisplay=true\nHidden=false\nTerminal=true\nTryExec=/opt/x/bin/x-check\n"
        "Exec=env GDK_BACKEND=x11 LANG=C \"/opt/x y/bin/x\\\\\\\\tool\" --new-window %U\n")));
    const std::optional<DesktopEntry> entry = DesktopEntries::parseFile(path, QStringLiteral("x"), {});
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->noDisplay);
    EXPECT_FALSE(entry->hidden);
    EXPECT_TRUE(entry->terminal);
    EXPECT_EQ(entry->tryExecProgram, QStringLiteral("/opt/x/bin/x-check"));
    EXPECT_EQ(entry->execProgram, QStringLiteral("/opt/x y/bin/x\\tool"));
}

TEST(DesktopFile, RejectsWhatIsNoApplication)
{
    QTemporaryDir dir;
    const QString root = vantor::test::makeTempDir(dir);
    writeFile(root + QStringLiteral("/untyped.desktop"), QStringLiteral("[Desktop Entry]\nName=No type\n"));
    writeFile(root + QStringLiteral("/late-group.desktop"),
              QStringLiteral("[Other Group]\nType=Application\n[Desktop Entry]\nName=Typed elsewhere\n"));
    writeFile(root + QStringLiteral("/binary.desktop"), QString::fromLatin1(QByteArray(4096, '\0')));
    for (const char* name : {"untyped", "late-group", "binary", "absent"}) {
        const QString file = root + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".desktop");
        EXPECT_FALSE(DesktopEntries::parseFile(file, QLatin1String(name), {})) << name;
    }
}

// --- window classes -----------------------------------------------------------------

struct WmClassCase {
    const char* instance;
    const char* wmClass;
    const char* expectedId; // "" for none
};

void PrintTo(const WmClassCase& c, std::ostream* os) { *os << c.instance << '/' << c.wmClass; }

class WindowClass : public DesktopTree, public testing::WithParamInterface<WmClassCase> {};

TEST_P(WindowClass, MatchesStartupClassThenId)
{
    const WmClassCase& c = GetParam();
    EXPECT_EQ(entries().idForWmClass(QString::fromUtf8(c.instance), QString::fromUtf8(c.wmClass)),
              QString::fromUtf8(c.expectedId));
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowClass,
    testing::Values(WmClassCase{"editor", "EditorMain", "org.example.Editor"},
                    WmClassCase{"EditorMain", "", "org.example.Editor"},
                    WmClassCase{"x", "editormain", "org.example.Editor"},
                    WmClassCase{"ORG.EXAMPLE.EDITOR", "Unknown", "org.example.Editor"},
                    WmClassCase{"shared", "Whatever", "shared"},
                    WmClassCase{"foo", "Shared", "shared"},
                    WmClassCase{"kde-sub-viewer", "X", "kde-sub-viewer"},
                    WmClassCase{"hiddentool", "HiddenTool", "hidden-tool"}, // NoDisplay still identifies
                    WmClassCase{"x", "Twin", "b-twin"}, // the visible of two claimants
                    WmClassCase{"alpha", "alpha", "beta"}, // a declared window class beats a file name
                    WmClassCase{"link", "Link", ""},
                    WmClassCase{"nothing", "Nothing", ""},
                    WmClassCase{"", "", ""}));

// --- executables --------------------------------------------------------------------

class Executables : public DesktopTree {
protected:
    void SetUp() override
    {
        DesktopTree::SetUp();
        m_path.emplace("PATH", QFile::encodeName(m_root + QStringLiteral("/bin")) + ':' + qgetenv("PATH"));
        for (const char* name : {"editor-bin", "real-tool", "python3", "termtool", "shared-bin", "x-check"})
            writeFile(bin(QLatin1String(name)), QStringLiteral("#!/bin/sh\n"), true);
        writeFile(m_root + QStringLiteral("/my apps/quoted tool"), QStringLiteral("#!/bin/sh\n"), true);
        ASSERT_TRUE(QFile::link(bin(QStringLiteral("real-tool")), bin(QStringLiteral("tool-link"))));
        writeFile(home(QStringLiteral("linked.desktop")), app(QStringLiteral("Name=Linked\nExec=tool-link --flag\n")));
        writeFile(home(QStringLiteral("quoted.desktop")),
                  app(QStringLiteral("Name=Quoted\nExec=\"") + m_root + QStringLiteral("/my apps/quoted tool\" %u\n")));
        writeFile(home(QStringLiteral("env.desktop")),
                  app(QStringLiteral("Name=Env\nExec=env GDK_BACKEND=x11 ") + m_root + QStringLiteral("/opt/envtool\n")));
        writeFile(home(QStringLiteral("checked.desktop")),
                  app(QStringLiteral("Name=Checked\nTryExec=x-check\nExec=launch-wrapper\n")));
        writeFile(home(QStringLiteral("script.desktop")), app(QStringLiteral("Name=Script\nExec=python3 /opt/s/main.py\n")));
        writeFile(home(QStringLiteral("term.desktop")), app(QStringLiteral("Name=Term\nTerminal=true\nExec=termtool\n")));
        writeFile(home(QStringLiteral("aaa-handler.desktop")),
                  app(QStringLiteral("Name=Handler\nNoDisplay=true\nExec=shared-bin --open %u\n")));
        writeFile(home(QStringLiteral("shared-bin.desktop")), app(QStringLiteral("Name=Shared bin\nExec=shared-bin\n")));
    }

    std::optional<vantor::test::ScopedEnv> m_path;
};

TEST_F(Executables, MatchesProcessExecutableToExecAndTryExec)
{
    const DesktopEntries index = entries();
    const struct {
        QString executable;
        const char* expectedId;
    } cases[] = {
        {bin(QStringLiteral("editor-bin")), "org.example.Editor"}, // found through PATH
        {bin(QStringLiteral("real-tool")), "linked"}, // Exec names a symlink to it
        {m_root + QStringLiteral("/my apps/quoted tool"), "quoted"},
        {m_root + QStringLiteral("/opt/envtool"), "env"}, // not installed: same path
        {bin(QStringLiteral("x-check")), "checked"},
        {QStringLiteral("/elsewhere/editor-bin"), "org.example.Editor"}, // same program name
        {bin(QStringLiteral("shared-bin")), "shared-bin"}, // the entry named after the program
        {bin(QStringLiteral("python3")), ""}, // an interpreter runs many applications
        {bin(QStringLiteral("termtool")), ""}, // runs inside a terminal, owns no window
        {bin(QStringLiteral("launch-wrapper")), "checked"}, // Exec's program, by name
        {QString(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(index.idForExecutable(c.executable), QString::fromUtf8(c.expectedId)) << c.executable.toStdString();
}

// --- whole windows ------------------------------------------------------------------

class WindowApplication : public Executables {
protected:
    void SetUp() override
    {
        Executables::SetUp();
        writeFile(home(QStringLiteral("sleeper.desktop")),
                  app(QStringLiteral("Name=Sleeper\nIcon=sleepy\nExec=sleep 1000\n")));
        m_sleep.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        ASSERT_TRUE(m_sleep.waitForStarted());
    }

    void TearDown() override
    {
        m_sleep.kill();
        m_sleep.waitForFinished();
    }

    QProcess m_sleep;
};

TEST_F(WindowApplication, IdentifiesByApplicationIdThenClassThenExecutable)
{
    const DesktopEntries index = entries();
    const qint64 sleepPid = m_sleep.processId();
    const qint64 ownPid = QCoreApplication::applicationPid();
    QFile comm(QStringLiteral("/proc/self/comm"));
    ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
    const QString ownCommand = QString::fromUtf8(comm.readAll()).trimmed();

    const struct {
        const char* label;
        WindowClues clues;
        RunningApplication expected;
    } cases[] = {
        {"application id first", {QStringLiteral("org.example.Editor"), QStringLiteral("b"), QStringLiteral("Twin"), sleepPid},
         {QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), sleepPid, QStringLiteral("editor-icon")}},
        {"application id, any case", {QStringLiteral("ORG.example.editor"), {}, {}, 0},
         {QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), 0, QStringLiteral("editor-icon")}},
        {"unknown application id, then class", {QStringLiteral("org.unknown"), QStringLiteral("b"), QStringLiteral("Twin"), sleepPid},
         {QStringLiteral("b-twin"), QStringLiteral("B"), sleepPid, {}}},
        {"then executable", {{}, QStringLiteral("zz"), QStringLiteral("Zz"), sleepPid},
         {QStringLiteral("sleeper"), QStringLiteral("Sleeper"), sleepPid, QStringLiteral("sleepy")}},
        {"else the class", {{}, QStringLiteral("zz"), QStringLiteral("Zz"), ownPid},
         {QStringLiteral("Zz"), QStringLiteral("Zz"), ownPid, {}}},
        {"else the application id", {QStringLiteral("org.unknown"), {}, {}, 0},
         {QStringLiteral("org.unknown"), QStringLiteral("org.unknown"), 0, {}}},
        {"else only the process name", {{}, {}, {}, ownPid}, {{}, ownCommand, ownPid, {}}},
        {"nothing at all", {}, {}},
    };
    for (const auto& c : cases) {
        const RunningApplication found = index.applicationFor(c.clues);
        EXPECT_EQ(found.appId, c.expected.appId) << c.label;
        EXPECT_EQ(found.name, c.expected.name) << c.label;
        EXPECT_EQ(found.pid, c.expected.pid) << c.label;
        EXPECT_EQ(found.iconName, c.expected.iconName) << c.label;
    }
}

TEST(DesktopDirectories, FollowXdgVariables)
{
    vantor::test::ScopedEnv home("XDG_DATA_HOME", "/h/data/");
    std::optional<vantor::test::ScopedEnv> dirs;
    dirs.emplace("XDG_DATA_DIRS", "/a:relative/ignored::/b/");
    EXPECT_EQ(DesktopEntries::defaultApplicationDirs(),
              (QStringList{QStringLiteral("/h/data/applications"), QStringLiteral("/a/applications"),
                           QStringLiteral("/b/applications")}));
    vantor::test::ScopedEnv relativeHome("XDG_DATA_HOME", "relative");
    dirs.reset();
    vantor::test::ScopedEnv noDirs("XDG_DATA_DIRS", "");
    EXPECT_EQ(DesktopEntries::defaultApplicationDirs(),
              (QStringList{QDir::homePath() + QStringLiteral("/.local/share/applications"),
                           QStringLiteral("/usr/local/share/applications"), QStringLiteral("/usr/share/applications")}));
}

} // namespace
