#include "cli/CommandTable.h"

#include <sstream>

namespace vantor::cli {

const std::vector<Command>& commands()
{
    // In the order --help and the manual page list them.
    static const std::vector<Command> table = {
        {"list", "",
         "Print the clipboard history, newest first, then the older pinned clips: id, time, category "
         "and a line of each clip.",
         {{"--json", nullptr, "Print a JSON array of clip records instead."},
          {"--limit", "N", "List the N newest clips (default 500)."}}},
        {"search", "TEXT",
         "Print the clips that contain TEXT (in any case, accents as typed), newest first, from the "
         "whole history, as list does. Read-only; works when Vantor is not running. Exits 1 when no "
         "clip matches.",
         {{"--json", nullptr, "Print a JSON array of clip records instead."},
          {"--limit", "N", "Print at most N clips (default 500)."},
          {"--category", "C", "Only clips of category C.", "text url image file color code"}}},
        {"paste", "ID",
         "Paste the clip with this id (see list) into the application in front, through the running "
         "Vantor. Exits 1 with a message when it was not pasted.",
         {}, Operand::ClipId},
        {"toggle", "",
         "Open or close the panel of the running Vantor, as the keyboard trigger does. Bind it to a "
         "shortcut of the desktop where the trigger cannot work (Wayland)."},
        {"settings", "", "Show the settings window; starts Vantor first when it is not running."},
        {"pause", "",
         "Stop recording copies until `vantor resume`, or for DURATION (30s, 5m, 2h, 1h30m). Nothing is "
         "read from the clipboard meanwhile. The pause holds across a restart, and also when Vantor is "
         "not running.",
         {{"--for", "DURATION", "End the pause by itself after DURATION."}}},
        {"resume", "", "Record copies again after `vantor pause`."},
        {"config", "[KEY [VALUE]]",
         "List every setting with its value, print one, or set one. A running Vantor follows a change "
         "at once. A key or value that is not allowed is refused with what is allowed (exit 2).",
         {}, Operand::SettingKeyValue},
        {"shelf add", "PATH...", "Copy files or folders onto the shelf and print their ids.", {}, Operand::Paths},
        {"shelf list", "", "List the shelf, newest first: id, time added and name.",
         {{"--json", nullptr, "Print a JSON array instead."}}},
        {"shelf remove", "ID", "Take an item off the shelf and delete its copy.", {}, Operand::ShelfId},
        {"shelf clear", "", "Empty the shelf."},
        {"doctor", "",
         "Check the session and Vantor's files: the display, the backend Vantor would use and why, "
         "the keyboard, the clipboard manager's role, the data folder and its mode, the history's "
         "health and what starts Vantor at login. One line each, starting with \"ok\" or "
         "\"problem\", to paste into a bug report. Exits 1 when anything is a problem."},
    };
    return table;
}

const std::vector<Option>& globalOptions()
{
    static const std::vector<Option> options = {
        {"--help", nullptr, "Show the commands and options."},
        {"--version", nullptr, "Show the version and the desktop backend Vantor would use here, with why."},
    };
    return options;
}

const std::vector<Entry>& environmentVariables()
{
    static const std::vector<Entry> entries = {
        {"VANTOR_PLATFORM",
         "The desktop backend: wayland, x11 or fake (in memory, for tests). Unset, Vantor picks Wayland "
         "where the compositor lets a clipboard manager in, else X11."},
        {"VANTOR_DATA_DIR", "The data folder, instead of $XDG_DATA_HOME/Vantor."},
        {"VANTOR_CONFIG_DIR", "The settings folder, instead of $XDG_CONFIG_HOME/Vantor."},
        {"WAYLAND_DISPLAY, DISPLAY", "The Wayland compositor and the X display to serve."},
        {"XDG_DATA_HOME, XDG_CONFIG_HOME", "The XDG base folders for data and settings (default ~/.local/share and ~/.config)."},
    };
    return entries;
}

const std::vector<Entry>& files()
{
    static const std::vector<Entry> entries = {
        {"~/.local/share/Vantor/history.sqlite", "The clipboard history (SQLite)."},
        {"~/.local/share/Vantor/Images/", "The images of image clips."},
        {"~/.local/share/Vantor/Shelf/", "The copies of the shelf's files and folders."},
        {"~/.config/Vantor/settings.json", "The settings."},
        {"~/.config/autostart/app.vantor.Vantor.desktop", "Starts Vantor at login, while \"Start at login\" is on."},
        {"/usr/lib/systemd/user/vantor.service",
         "The systemd user unit, for `systemctl --user enable --now vantor` instead of the autostart entry; "
         "use only one of them."},
    };
    return entries;
}

const std::vector<Entry>& exitCodes()
{
    static const std::vector<Entry> entries = {
        {"0", "Success."},
        {"1", "The command failed (no running Vantor, a clip not pasted, a file that cannot be read, a "
              "problem found by doctor); a message says why."},
        {"2", "The command line was wrong: an unknown command or option, a missing or refused value."},
    };
    return entries;
}

const char* summary()
{
    return "clipboard history for the Linux desktop";
}

const char* description()
{
    return "Without a command, Vantor starts in the background and records what you copy. Alt+V (on "
           "Wayland: `vantor toggle` bound to a shortcut) opens a panel at the pointer; the clip picked "
           "there is pasted into the application you were working in. The commands below read the "
           "history and drive the running Vantor from scripts and launchers.";
}

namespace {

// Words of `text` in lines of at most `width` columns, each starting with `indent` spaces.
std::string wrap(const std::string& text, std::size_t indent, std::size_t width = 80)
{
    std::istringstream words(text);
    std::string word;
    std::string out;
    std::string line;
    while (words >> word) {
        if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
            out += std::string(indent, ' ') + line + '\n';
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty())
        out += std::string(indent, ' ') + line + '\n';
    return out;
}

std::string optionText(const Option& option)
{
    return std::string(option.name) + (option.value ? std::string(" ") + option.value : std::string());
}

std::string usageLine(const Command& command)
{
    std::string line = command.name;
    for (const Option& option : command.options)
        line += " [" + optionText(option) + "]";
    if (*command.operands)
        line += std::string(" ") + command.operands;
    return line;
}

// Two columns: a name, then its help wrapped beside it (or below it when the name is long).
std::string columns(const std::string& name, const char* help, std::size_t indent, std::size_t column)
{
    const std::string head = std::string(indent, ' ') + name;
    std::string text = wrap(help, column);
    if (head.size() + 2 <= column)
        text.replace(0, head.size(), head);
    else
        text = head + '\n' + text;
    return text;
}

// Text for troff: backslashes written as \e, hyphens of options as \-, and a line that would
// start with a control character protected.
std::string roff(const std::string& text, bool minusSigns = false)
{
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-' && minusSigns)
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out.front() == '.' || out.front() == '\''))
        out.insert(0, "\\&");
    return out;
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    return text;
}

} // namespace

std::string helpText()
{
    std::string text = "Usage: vantor [COMMAND] [OPTIONS]\nVantor: " + std::string(summary()) + ".\n"
                     + wrap(description(), 0) + "\nCommands:\n";
    for (const Command& command : commands()) {
        text += "  " + usageLine(command) + '\n' + wrap(command.help, 6);
        for (const Option& option : command.options)
            text += columns(optionText(option), option.help, 6, 21);
    }
    text += "\nOptions:\n";
    for (const Option& option : globalOptions())
        text += columns(optionText(option), option.help, 2, 21);
    text += "\nEnvironment:\n";
    for (const Entry& entry : environmentVariables())
        text += "  " + std::string(entry.name) + '\n' + wrap(entry.help, 6);
    text += "\nExit status:\n";
    for (const Entry& entry : exitCodes())
        text += columns(entry.name, entry.help, 2, 6);
    text += "\nSee vantor(1) for the files Vantor uses.\n";
    return text;
}

std::string manualPage(const std::string& version, const std::string& date)
{
    // Left-aligned and unhyphenated: names of commands, options and files stay whole.
    std::string page = ".TH VANTOR 1 \"" + date + "\" \"Vantor " + version + "\" \"User Commands\"\n.nh\n.ad l\n";
    page += ".SH NAME\nvantor \\- " + roff(summary()) + "\n";
    page += ".SH SYNOPSIS\n.B vantor\n.br\n";
    for (const Command& command : commands())
        page += ".B vantor\n" + roff(usageLine(command), true) + "\n.br\n";
    for (const Option& option : globalOptions())
        page += ".B vantor\n" + roff(optionText(option), true) + "\n.br\n";
    page += ".SH DESCRIPTION\n" + roff(description()) + "\n";
    page += ".SH COMMANDS\n";
    for (const Command& command : commands()) {
        page += ".TP\n.B " + roff(command.name) + (*command.operands ? " " + roff(command.operands) : "") + "\n"
              + roff(command.help) + "\n";
        for (const Option& option : command.options)
            page += ".RS\n.TP\n.B " + roff(optionText(option), true) + "\n" + roff(option.help) + "\n.RE\n";
    }
    page += ".SH OPTIONS\n";
    for (const Option& option : globalOptions())
        page += ".TP\n.B " + roff(optionText(option), true) + "\n" + roff(option.help) + "\n";
    const std::pair<const char*, const std::vector<Entry>*> sections[] = {
        {"environment", &environmentVariables()}, {"files", &files()}, {"exit status", &exitCodes()}};
    for (const auto& [title, entries] : sections) {
        page += ".SH " + upper(title) + "\n";
        for (const Entry& entry : *entries)
            page += ".TP\n.I " + roff(entry.name) + "\n" + roff(entry.help) + "\n";
    }
    page += ".SH SEE ALSO\n.BR systemctl (1)\n";
    return page;
}

} // namespace vantor::cli
