#pragma once

#include <string>
#include <vector>

// What the command line offers, written once: `vantor --help`, the manual page and the shell
// completions are all made from this table. A new command is one entry here and one line in
// CommandLine.cpp's dispatch. Plain C++, so that the manual page's generator can run at build
// time without Qt.
namespace vantor::cli {

// What a command's operands complete to.
enum class Operand {
    None,
    ClipId, // ids of `vantor list`
    ShelfId, // ids of `vantor shelf list`
    SettingKeyValue, // a key of `vantor config`, then one of its allowed values
    Paths, // files and folders
};

struct Option {
    const char* name; // "--limit"
    const char* value = nullptr; // "N" when the option takes a value
    const char* help = "";
    // The values that may follow, separated by spaces; empty when any value may.
    const char* choices = "";
};

struct Command {
    const char* name; // one word, or "group word" ("shelf add")
    const char* operands; // as the synopsis shows them after name and options ("ID", "[KEY [VALUE]]")
    const char* help; // sentences, wrapped where they are shown
    std::vector<Option> options = {};
    Operand operand = Operand::None;
};

// A documented name and what it means (an environment variable, a file, an exit code).
struct Entry {
    const char* name;
    const char* help;
};

const std::vector<Command>& commands();
// --help, --version: valid instead of a command.
const std::vector<Option>& globalOptions();
const std::vector<Entry>& environmentVariables();
const std::vector<Entry>& files();
const std::vector<Entry>& exitCodes();

// One line: what Vantor is, for the help's head and the manual page's NAME.
const char* summary();
// The paragraph that follows it.
const char* description();

// `vantor --help`, lines of at most 80 columns.
std::string helpText();
// The manual page vantor(1) in troff (man macros). `date` is the release's, YYYY-MM-DD.
std::string manualPage(const std::string& version, const std::string& date);

} // namespace vantor::cli
