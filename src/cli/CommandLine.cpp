#include "cli/CommandLine.h"

#include "cli/CliSupport.h"
#include "cli/ListCommand.h"
#include "cli/ShelfCommand.h"
#include "clipboard/ClipStore.h"
#include "common/BusNames.h"
#include "platform/Locations.h"
#include "settings/AppSettings.h"
#include "settings/SettingRules.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>

#include <optional>

namespace vantor::cli {

namespace {

struct Command {
    const char* name;
    const char* summary;
};

// The subcommands, in the order --help lists them.
constexpr Command commands[] = {
    {"list", "Print the clipboard history, newest first, then older pinned clips.\n"
             "                     --json       print a JSON array of clip records\n"
             "                     --limit N    list the N newest clips (default 500)"},
    {"paste", "ID   Paste the clip with this id (see 'list --json') into the application\n"
              "                     in front, through the running Vantor. Exits 1 with a message\n"
              "                     when it was not pasted."},
    {"toggle", "Open or close the panel of the running Vantor, as the keyboard trigger\n"
               "                     does (bind it to a desktop shortcut where the trigger cannot work)."},
    {"settings", "Show the settings window; starts Vantor first when it is not running."},
    {"config", "[KEY [VALUE]]   List every setting with its value, print one, or set one.\n"
               "                     A running Vantor follows a change at once. A key or value that is\n"
               "                     not allowed is refused with what is allowed (exit 2)."},
    {"shelf", "add PATH...   Copy files or folders onto the shelf (prints their ids)\n"
              "                     shelf list [--json]  List the shelf, newest first: id, added, name\n"
              "                     shelf remove ID      Take an item off the shelf and delete its copy\n"
              "                     shelf clear          Empty the shelf"},
};

QString helpText()
{
    QString text = QStringLiteral(
        "Usage: vantor [COMMAND] [OPTIONS]\n"
        "Clipboard history for the Linux desktop. Without a command, Vantor starts in the\n"
        "background and records what you copy.\n\nCommands:\n");
    for (const Command& command : commands)
        text += QStringLiteral("  %1 %2\n").arg(QLatin1String(command.name), -18).arg(QLatin1String(command.summary));
    text += QStringLiteral("\nOptions:\n  --help             Show this help\n"
                           "  --version          Show the version\n"
                           "\nFiles: the history lives in $VANTOR_DATA_DIR, else $XDG_DATA_HOME/Vantor.\n");
    return text;
}

struct ListOptions {
    bool json = false;
    int limit = 500;
};

// Parses the options of `list`; returns an error message, empty on success.
QString parseListOptions(const QStringList& arguments, ListOptions& options)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--json")) {
            options.json = true;
        } else if (argument == QLatin1String("--limit") || argument.startsWith(QLatin1String("--limit="))) {
            QString value;
            if (argument.contains(QLatin1Char('=')))
                value = argument.section(QLatin1Char('='), 1);
            else if (i + 1 < arguments.size())
                value = arguments[++i];
            bool ok = false;
            options.limit = value.toInt(&ok);
            if (!ok || options.limit < 0)
                return QStringLiteral("--limit needs a whole number of 0 or more, not '%1'").arg(value);
        } else {
            return QStringLiteral("list: unknown option '%1'").arg(argument);
        }
    }
    return {};
}

int listCommand(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    ListOptions options;
    if (const QString error = parseListOptions(arguments, options); !error.isEmpty())
        return usageError(err, error);

    const QString directory = platform::dataDirectory();
    QList<ClipItem> items;
    // A missing history is an empty one: listing must not create files.
    if (QFileInfo::exists(directory + QStringLiteral("/history.sqlite"))) {
        try {
            ClipStore store(directory, ClipStore::Access::ReadOnly);
            items = store.fetchAll(options.limit);
        } catch (const StoreError& error) {
            print(err, QStringLiteral("vantor: cannot read the history in %1: %2\n")
                           .arg(directory, error.message()));
            return Failure;
        }
    }
    print(out, options.json ? formatJsonList(items) : formatPlainList(items));
    return Success;
}

int pasteCommand(const QStringList& arguments, std::FILE* err)
{
    if (arguments.size() != 1)
        return usageError(err, QStringLiteral("paste needs exactly one clip id"));
    bool ok = false;
    const qlonglong id = arguments.first().toLongLong(&ok);
    if (!ok)
        return usageError(err, QStringLiteral("paste: '%1' is not a clip id").arg(arguments.first()));
    // The running Vantor answers with an error that says why when the clip was not pasted.
    return callRunning(QStringLiteral("paste"), {id}, err).reply ? Success : Failure;
}

int toggleCommand(const QStringList& arguments, std::FILE* err)
{
    if (!arguments.isEmpty())
        return usageError(err, QStringLiteral("toggle takes no arguments"));
    return callRunning(QStringLiteral("toggle"), {}, err).reply ? Success : Failure;
}

int settingsCommand(const QStringList& arguments, std::FILE* err, const std::function<int()>& startApplication)
{
    if (!arguments.isEmpty())
        return usageError(err, QStringLiteral("settings takes no arguments"));
    const RunningCall call = callRunning(QStringLiteral("openSettings"), {}, err, 5000, bool(startApplication));
    if (call.reply)
        return Success;
    // The application shows its settings once started: it is given the same arguments.
    return call.notRunning && startApplication ? startApplication() : Failure;
}

QString allowedKeys()
{
    QStringList keys;
    for (const SettingRules::Rule& rule : SettingRules::all())
        keys << rule.key;
    return keys.join(QStringLiteral(", "));
}

int configCommand(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    if (arguments.size() > 2)
        return usageError(err, QStringLiteral("config takes at most a key and a value"));
    SettingsStore store(platform::configDirectory());
    AppSettings settings(store);
    if (arguments.isEmpty()) {
        QString listing;
        for (const SettingRules::Rule& rule : SettingRules::all())
            listing += rule.key + QLatin1Char('=') + SettingRules::currentText(settings, rule.key) + QLatin1Char('\n');
        print(out, listing);
        return Success;
    }
    const QString& key = arguments.first();
    const SettingRules::Rule* rule = SettingRules::find(key);
    if (!rule)
        return usageError(err, QStringLiteral("config: unknown key '%1'; the keys are: %2").arg(key, allowedKeys()));
    if (arguments.size() == 1) {
        print(out, SettingRules::currentText(settings, key) + QLatin1Char('\n'));
        return Success;
    }
    const std::optional<SettingValue> value = SettingRules::parse(key, arguments[1]);
    if (!value) {
        return usageError(err, QStringLiteral("config: '%1' is not allowed for %2; allowed: %3")
                                   .arg(arguments[1], key, rule->allowed));
    }
    if (!store.set(key, *value)) {
        print(err, QStringLiteral("vantor: the setting was not changed: %1\n").arg(store.writeError()));
        return Failure;
    }
    return Success;
}

} // namespace

int run(const QStringList& arguments, std::FILE* out, std::FILE* err, const std::function<int()>& startApplication)
{
    if (arguments.isEmpty())
        return usageError(err, QStringLiteral("no command given"));
    const QString& first = arguments.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
        print(out, helpText());
        return Success;
    }
    if (first == QLatin1String("--version")) {
        print(out, QStringLiteral("vantor %1\n").arg(QCoreApplication::applicationVersion()));
        return Success;
    }
    if (first == QLatin1String("list"))
        return listCommand(arguments.mid(1), out, err);
    if (first == QLatin1String("paste"))
        return pasteCommand(arguments.mid(1), err);
    if (first == QLatin1String("toggle"))
        return toggleCommand(arguments.mid(1), err);
    if (first == QLatin1String("settings"))
        return settingsCommand(arguments.mid(1), err, startApplication);
    if (first == QLatin1String("config"))
        return configCommand(arguments.mid(1), out, err);
    if (first == QLatin1String("shelf"))
        return shelfCommand(arguments.mid(1), out, err);
    return usageError(err, QStringLiteral("unknown command '%1'").arg(first));
}

} // namespace vantor::cli
