/*
 * Checks that the installed-form manual page and the program's `--help` output both mention
 * everything the command table lists: the commands with their options, the global options and the
 * environment variables. The manual page must also show the listed files, its section headings and
 * each exit code with its help. Each text has its whitespace collapsed by words() before the
 * search.
 */
#include "cli/CommandTable.h"

#include "TestSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace vantor;

namespace {

test::ProgramOutput run(const QString& program, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // MANWIDTH fixes man's line width at 80, so wrapping does not depend on the terminal the tests
    // run in.
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    return test::runProgram(program, arguments, env);
}

// Words separated by single spaces, wherever the renderer broke or indented the lines.
QString words(const QString& text)
{
    // For example, "no\n    such" becomes "no such", so a phrase broken or indented across lines
    // still matches.
    return QString(text).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

// Everything the table documents, as a reader must find it in the help and the manual page.
QStringList documentedNames()
{
    QStringList names;
    for (const cli::Command& command : cli::commands()) {
        names << QString::fromLatin1(command.name);
        for (const cli::Option& option : command.options)
            names << QString::fromLatin1(option.name);
    }
    for (const cli::Option& option : cli::globalOptions())
        names << QString::fromLatin1(option.name);
    for (const cli::Entry& entry : cli::environmentVariables())
        names << QString::fromLatin1(entry.name);
    return names;
}

TEST(ManualPageTest, RendersWithoutWarningsAndDocumentsEveryCommandOptionVariableFileAndExitCode)
{
    // --warnings sends troff warnings to standard error, and -l renders this file rather than
    // searching the manual path.
    const test::ProgramOutput man = run(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"),
                                                    test::binaryPath(QStringLiteral("data/vantor.1.gz"))});
    ASSERT_EQ(man.exitCode, 0) << man.err.toStdString();
    EXPECT_EQ(man.err, QString()) << "troff warnings";
    const QString page = words(man.out);
    QStringList names = documentedNames();
    for (const cli::Entry& entry : cli::files())
        names << QString::fromLatin1(entry.name);
    for (const char* section : {"NAME", "SYNOPSIS", "COMMANDS", "OPTIONS", "ENVIRONMENT", "FILES", "EXIT STATUS"})
        names << QLatin1String(section);
    for (const QString& name : names)
        EXPECT_TRUE(page.contains(name)) << name.toStdString();
    for (const cli::Entry& code : cli::exitCodes())
        EXPECT_TRUE(page.contains(QStringLiteral(" %1 %2").arg(QLatin1String(code.name), QString::fromLatin1(code.help).section(u' ', 0, 1))))
            << code.name;
    // Text a command's help carries reaches the reader whole, also where troff would read a
    // backslash or a leading dot as its own.
    EXPECT_TRUE(page.contains(words(QString::fromLatin1(cli::commands().front().help)))) << page.toStdString();
}

TEST(ManualPageTest, HelpListsTheSameInLinesOfEightyColumns)
{
    const test::ProgramOutput help = run(test::binaryPath(QStringLiteral("src/app/vantor")), {QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0) << help.err.toStdString();
    const QString text = words(help.out);
    for (const QString& name : documentedNames())
        EXPECT_TRUE(text.contains(name)) << name.toStdString();
    // Width is counted in UTF-16 code units, the unit QString::size uses.
    for (const QString& line : help.out.split(u'\n'))
        EXPECT_LE(line.size(), 80) << line.toStdString();
}

} // namespace
