/*
 * Runs the program's hidden `__complete` command and its bash, fish and zsh completion scripts
 * against a private data and config directory, and checks the candidates each one prints. SetUp
 * fills that directory with two clips, written through ClipStore, and one shelf item, added with
 * `vantor shelf add`, and records their ids. run() and complete() then start child processes with
 * the same environment, so every case sees that history and that shelf. A shell test skips when
 * the shell, or its completion support, is not installed.
 */
#include "clipboard/ClipStore.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstring>

using namespace vantor;

namespace {

using Output = test::ProgramOutput;

// A history of two clips and a shelf of one item, and the programs that complete against
// them: `vantor __complete` itself and the bash, zsh and fish scripts that ask it.
class CompletionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp ends the test, so no path is ever built on a directory that failed to be
        // created.
        ASSERT_TRUE(m_dir.isValid());
        // Both directories live inside the temporary one, so the user's real history and settings
        // are never read or changed.
        m_env.insert(QStringLiteral("VANTOR_DATA_DIR"), m_dir.path() + QStringLiteral("/data"));
        m_env.insert(QStringLiteral("VANTOR_CONFIG_DIR"), m_dir.path() + QStringLiteral("/config"));
        // The scripts run `vantor` as the user typed it: this build's, found on the PATH.
        m_env.insert(QStringLiteral("PATH"), QFileInfo(test::binaryPath(QStringLiteral("src/app/vantor"))).path()
                                                 + u':' + m_env.value(QStringLiteral("PATH")));
        // HOME and the XDG directories point into the temporary directory, so any file a child
        // program or shell looks up there comes from this test.
        m_env.insert(QStringLiteral("HOME"), m_dir.path());
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path() + QStringLiteral("/xdg"));
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.path() + QStringLiteral("/xdg-data"));
        m_env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")); // the shelf is changed on disk

        // The store opens the same data directory the child processes use, so these clips are the
        // ones `paste` offers.
        ClipStore store(m_env.value(QStringLiteral("VANTOR_DATA_DIR")));
        // The second clip holds a tab, so a clip's text printed unescaped would break the check in
        // complete() that a line holds at most one tab.
        for (const char* text : {"first clip", "second\tclip with a tab"}) {
            ClipItem item;
            item.category = ClipCategory::Text;
            item.text = QString::fromUtf8(text);
            item.createdAt = QDateTime::currentDateTimeUtc();
            // Ids are kept in insertion order; the cases expect m_clipIds[1] first, that is the
            // newer clip ahead of the older.
            m_clipIds << QString::number(*store.insert(item).id);
        }
        // An empty file is enough, since `shelf add` only needs an existing path.
        QFile file(m_dir.path() + QStringLiteral("/notes.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // Adding through the command line stores the item the same way a user would; the trimmed
        // standard output is taken as the new item's id.
        const Output added = run(test::binaryPath(QStringLiteral("src/app/vantor")),
                                 {QStringLiteral("shelf"), QStringLiteral("add"), file.fileName()});
        ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
        m_shelfId = added.out.trimmed();
        ASSERT_FALSE(m_shelfId.isEmpty());
    }

    Output run(const QString& program, const QStringList& arguments)
    {
        return test::runProgram(program, arguments, m_env);
    }

    // The candidates' values (before the tab) that `vantor __complete words` prints.
    QStringList complete(const QStringList& words)
    {
        // The last word is the one being completed, and an empty last word means a new word after
        // a space.
        const Output output
            = run(test::binaryPath(QStringLiteral("src/app/vantor")), QStringList{QStringLiteral("__complete")} + words);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that
        // return void; a failure is recorded and parsing goes on.
        EXPECT_EQ(output.exitCode, 0) << output.err.toStdString();
        QStringList values;
        for (const QString& line : output.out.split(u'\n', Qt::SkipEmptyParts)) {
            // A line is a value, optionally followed by one tab and a description. A second tab
            // means a value itself carried a tab.
            EXPECT_LE(line.count(u'\t'), 1) << line.toStdString();
            // section() with 0, 0 returns the text before the first tab, or the whole line when
            // there is no tab.
            values << line.section(u'\t', 0, 0);
        }
        return values;
    }

    static QString script(const char* name)
    {
        return test::sourcePath(QStringLiteral("../data/completions/") + QLatin1String(name));
    }

    QTemporaryDir m_dir;
    // A copy of this process's environment, which SetUp then changes for the child processes.
    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();
    QStringList m_clipIds;
    QString m_shelfId;
};

TEST_F(CompletionTest, OffersWhatMayComeNextAfterEachCommand)
{
    // A single empty word completes the first word after `vantor`, so every command must be
    // offered.
    const QStringList topLevel = complete({QString()});
    for (const char* command : {"list", "paste", "toggle", "settings", "config", "shelf", "doctor"})
        EXPECT_TRUE(topLevel.contains(QLatin1String(command))) << command;
    EXPECT_EQ(topLevel.count(QStringLiteral("shelf")), 1) << "a group is offered once";

    // An empty word, as after a trailing space, asks for everything that may stand at that
    // position.
    const QString any;
    // The expected lists are compared in order, so the order matters: clips come newest first, and
    // `true` comes before `false`. `shelf add` yields only the token `@files` and leaves file
    // names to the shell. An empty list means nothing may follow, for example after one clip id,
    // after `--limit`, which takes a number, after a key's value, or after a free-form or unknown
    // key.
    const struct {
        QStringList words;
        QStringList expected;
    } cases[] = {
        {{QStringLiteral("con")}, {QStringLiteral("config")}},
        {{QStringLiteral("--")}, {QStringLiteral("--help"), QStringLiteral("--version")}},
        {{QStringLiteral("shelf"), any},
         {QStringLiteral("add"), QStringLiteral("list"), QStringLiteral("remove"), QStringLiteral("clear")}},
        {{QStringLiteral("shelf"), QStringLiteral("remove"), any}, {m_shelfId}},
        {{QStringLiteral("shelf"), QStringLiteral("remove"), m_shelfId, any}, {}},
        {{QStringLiteral("shelf"), QStringLiteral("add"), any}, {QStringLiteral("@files")}},
        {{QStringLiteral("shelf"), QStringLiteral("list"), QStringLiteral("-")}, {QStringLiteral("--json")}},
        {{QStringLiteral("paste"), any}, {m_clipIds[1], m_clipIds[0]}},
        {{QStringLiteral("paste"), m_clipIds[0], any}, {}},
        {{QStringLiteral("list"), QStringLiteral("--")}, {QStringLiteral("--json"), QStringLiteral("--limit")}},
        {{QStringLiteral("list"), QStringLiteral("--limit"), any}, {}},
        {{QStringLiteral("list"), QStringLiteral("--limit"), QStringLiteral("5"), QStringLiteral("--j")}, {QStringLiteral("--json")}},
        {{QStringLiteral("config"), QStringLiteral("panelPos")}, {QStringLiteral("panelPosition")}},
        {{QStringLiteral("config"), QStringLiteral("soundOnPaste"), any}, {QStringLiteral("true"), QStringLiteral("false")}},
        {{QStringLiteral("config"), QStringLiteral("soundOnPaste"), QStringLiteral("t")}, {QStringLiteral("true")}},
        {{QStringLiteral("config"), QStringLiteral("updateFeedURL"), any}, {}},
        {{QStringLiteral("config"), QStringLiteral("noSuchKey"), any}, {}},
        {{QStringLiteral("config"), QStringLiteral("soundOnPaste"), QStringLiteral("true"), any}, {}},
        {{QStringLiteral("toggle"), any}, {}},
        {{QStringLiteral("nonsense"), any}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(complete(c.words), c.expected) << c.words.join(u' ').toStdString();

    // Only two of the offered keys are checked, so adding settings does not break this case.
    const QStringList keys = complete({QStringLiteral("config"), any});
    EXPECT_TRUE(keys.contains(QStringLiteral("historyDuration")) && keys.contains(QStringLiteral("panelSize")))
        << keys.join(u' ').toStdString();
}

// Each shell loads its script and turns `vantor con` into `vantor config`; the candidates
// that come from the history and the settings reach the shell as single words.
TEST_F(CompletionTest, EachShellCompletesThroughItsScript)
{
    // The command builder returns a shell command string that prints the candidates; needs is null
    // when the shell needs nothing beyond itself.
    struct Shell {
        const char* program;
        // Prints the candidates for the command line, one a line.
        QString (*command)(const QString& script, const QString& line);
        const char* needs; // a file the shell needs for completion, if any
    };
    const Shell shells[] = {
        {"bash",
         [](const QString& file, const QString& line) {
             // This builds COMP_LINE, COMP_WORDS and COMP_CWORD the way bash's line editor would,
             // then calls _vantor and prints COMPREPLY. For "vantor paste " the trailing space
             // adds an empty word, giving words (vantor paste '') and COMP_CWORD 2. The line sits
             // inside single quotes, so a case's line must not contain one.
             return QStringLiteral("source /usr/share/bash-completion/bash_completion; source '%1'; "
                                   "COMP_LINE='%2'; read -ra COMP_WORDS <<< \"$COMP_LINE\"; "
                                   "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=(''); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
                                   "_vantor; printf '%s\\n' \"${COMPREPLY[@]}\"")
                 .arg(file, line);
         },
         "/usr/share/bash-completion/bash_completion"},
        {"fish",
         [](const QString& file, const QString& line) {
             // `complete -C` prints fish's completions for the line, each value followed by a tab
             // and a description; the regex drops everything from the tab on.
             return QStringLiteral("source '%1'; complete -C '%2' | string replace -r '\\t.*' ''").arg(file, line);
         },
         nullptr},
    };
    const QString any;
    // The panelSize values come from the settings, and the clip ids from the history seeded in
    // SetUp.
    const struct {
        QString line;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("vantor con"), {QStringLiteral("config")}},
        {QStringLiteral("vantor paste "), {m_clipIds[1], m_clipIds[0]}},
        {QStringLiteral("vantor config panelSize "), {QStringLiteral("small"), QStringLiteral("medium"), QStringLiteral("large")}},
    };
    // GTEST_SKIP returns from the test body, so if either shell is missing, neither shell is
    // checked.
    for (const Shell& shell : shells) {
        if (QStandardPaths::findExecutable(QLatin1String(shell.program)).isEmpty()
            || (shell.needs && !QFileInfo::exists(QLatin1String(shell.needs))))
            GTEST_SKIP() << shell.program << " or its completion is not installed (scripts/install-deps.sh installs it)";
    }
    for (const Shell& shell : shells) {
        SCOPED_TRACE(shell.program);
        // Only bash and fish are in the table, so any name other than bash gets the fish script.
        const QString file = script(std::strcmp(shell.program, "bash") == 0 ? "vantor.bash" : "vantor.fish");
        for (const auto& c : cases) {
            const Output output = run(QLatin1String(shell.program), {QStringLiteral("-c"), shell.command(file, c.line)});
            // Any output on standard error fails the case, even when the candidates are right.
            EXPECT_EQ(output.err, QString()) << c.line.toStdString();
            QStringList values = output.out.split(u'\n', Qt::SkipEmptyParts);
            QStringList expected = c.expected;
            // Both lists are sorted, so only the set of candidates is compared, not the order the
            // shell returned them in.
            values.sort();
            expected.sort();
            EXPECT_EQ(values, expected) << c.line.toStdString();
        }
    }
}

// zsh completes only inside its line editor: the script is loaded as compinit finds it, and
// run with zsh's words as the editor would set them and its two helpers standing in, which
// print what they were given.
TEST_F(CompletionTest, ZshScriptLoadsAndHandsOnTheCandidates)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zsh")).isEmpty())
        GTEST_SKIP() << "zsh is not installed (scripts/install-deps.sh installs it)";
    // The folder holding `_vantor` is prepended to fpath, which is where zsh looks for completion
    // functions.
    const QString folder = QFileInfo(script("_vantor")).path();
    // compinit -u uses every fpath folder without the insecure-directory check, and -D writes no
    // dump file, so the script's header is read fresh. `_comps[vantor]` then names the function
    // bound to `vantor`.
    const Output loaded = run(QStringLiteral("zsh"), {QStringLiteral("-c"), QStringLiteral("fpath=('%1' $fpath); autoload -Uz compinit; "
                                                                                           "compinit -u -D; print -r -- ${_comps[vantor]}")
                                                                                 .arg(folder)});
    EXPECT_EQ(loaded.out.trimmed(), QStringLiteral("_vantor")) << loaded.err.toStdString();
    // The _describe stub expands, indirectly, the array named by its last argument and prints one
    // entry per line. The _files stub prints FILES, so a case can see that the script chose file
    // completion.
    const QString stubs = QStringLiteral("fpath=('%1' $fpath); autoload -Uz _vantor; "
                                         "_describe() { print -rl -- \"${(@P)${@[-1]}}\" }; _files() { print -r -- FILES }; ")
                              .arg(folder);
    // words and CURRENT are set as the line editor would set them; CURRENT is the 1-based index of
    // the word being completed.
    const struct {
        const char* words;
        QStringList expected;
    } cases[] = {
        {"words=(vantor con); CURRENT=2", {QStringLiteral("config")}},
        {"words=(vantor paste ''); CURRENT=3", {m_clipIds[1], m_clipIds[0]}},
        {"words=(vantor shelf add ''); CURRENT=4", {QStringLiteral("FILES")}},
    };
    for (const auto& c : cases) {
        const Output output = run(QStringLiteral("zsh"), {QStringLiteral("-c"), stubs + QLatin1String(c.words) + QStringLiteral("; _vantor")});
        EXPECT_EQ(output.err, QString()) << c.words;
        QStringList values;
        for (const QString& line : output.out.split(u'\n', Qt::SkipEmptyParts))
            values << line.section(u':', 0, 0);
        // Unlike the bash and fish test, the order is compared here.
        EXPECT_EQ(values, c.expected) << c.words;
    }
}

} // namespace
