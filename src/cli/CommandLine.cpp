#include "cli/CommandLine.h"

#include "cli/CliSupport.h"
#include "cli/CommandTable.h"
#include "cli/CompletionCommand.h"
#include "cli/ListCommand.h"
#include "cli/ShelfCommand.h"
#include "clipboard/PauseDuration.h"
#include "common/BusNames.h"
#include "platform/Locations.h"
#include "settings/AppSettings.h"
#include "settings/SettingRules.h"
#include "settings/SettingsStore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QLocale>

#include <optional>

namespace vantor::cli {

namespace {

struct ListOptions {
    bool json = false;
    int limit = 500;
    // Only for `search`.
    std::optional<ClipCategory> category;
    QStringList words;
};

// Parses the options of `list` or `search` (which also takes --category and words to search
// for); returns an error message, empty on success.
QString parseListOptions(const QString& command, const QStringList& arguments, ListOptions& options)
{
    const bool search = command == QLatin1String("search");
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const auto valueOf = [&](const QString& option) {
            if (argument.startsWith(option + QLatin1Char('=')))
                return argument.section(QLatin1Char('='), 1);
            return i + 1 < arguments.size() ? arguments[++i] : QString();
        };
        const auto is = [&](const char* option) {
            return argument == QLatin1String(option) || argument.startsWith(QLatin1String(option) + QLatin1Char('='));
        };
        if (optionsEnded || (search && !argument.startsWith(QLatin1Char('-')))) {
            options.words.append(argument);
        } else if (search && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--json")) {
            options.json = true;
        } else if (is("--limit")) {
            const QString value = valueOf(QStringLiteral("--limit"));
            bool ok = false;
            options.limit = value.toInt(&ok);
            if (!ok || options.limit < 0)
                return QStringLiteral("--limit needs a whole number of 0 or more, not '%1'").arg(value);
        } else if (search && is("--category")) {
            const QString value = valueOf(QStringLiteral("--category"));
            options.category = clipCategoryFromRaw(value);
            if (!options.category) {
                QStringList names;
                for (ClipCategory category : allClipCategories())
                    names.append(rawValue(category));
                return QStringLiteral("--category needs one of %1, not '%2'").arg(names.join(QStringLiteral(", ")), value);
            }
        } else {
            return QStringLiteral("%1: unknown option '%2'").arg(command, argument);
        }
    }
    if (search && options.words.isEmpty())
        return QStringLiteral("search: what to search for is missing");
    return {};
}

int listCommand(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    ListOptions options;
    if (const QString error = parseListOptions(QStringLiteral("list"), arguments, options); !error.isEmpty())
        return usageError(err, error);

    const std::optional<QList<ClipItem>> items = readHistory(options.limit, err);
    if (!items)
        return Failure;
    print(out, options.json ? formatJsonList(*items) : formatPlainList(*items));
    return Success;
}

// The panel's search over the whole history, for scripts and launcher menus: like `list`,
// and exit 1 when nothing matches.
int searchCommand(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    ListOptions options;
    if (const QString error = parseListOptions(QStringLiteral("search"), arguments, options); !error.isEmpty())
        return usageError(err, error);

    const ClipQuery query{options.words.join(QLatin1Char(' ')), options.category};
    QList<ClipItem> items;
    if (!readStore(err, [&](ClipStore& store) { items = store.search(query, options.limit); }))
        return Failure;
    print(out, options.json ? formatJsonList(items) : formatPlainList(items));
    return items.isEmpty() ? Failure : Success;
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
    return callRunning(QStringLiteral("toggle"), {}, err, 5000, false, AutoStart::Yes).reply ? Success : Failure;
}

int settingsCommand(const QStringList& arguments, std::FILE* err, const std::function<int()>& startApplication)
{
    if (!arguments.isEmpty())
        return usageError(err, QStringLiteral("settings takes no arguments"));
    const RunningCall call
        = callRunning(QStringLiteral("openSettings"), {}, err, 5000, bool(startApplication), AutoStart::Yes);
    if (call.reply)
        return Success;
    // The application shows its settings once started: it is given the same arguments.
    return call.notRunning && startApplication ? startApplication() : Failure;
}

// What a pause (std::nullopt: none) means, for the user.
QString pauseText(const std::optional<QDateTime>& until)
{
    if (!until)
        return QStringLiteral("Recording is paused until 'vantor resume'.\n");
    return QStringLiteral("Recording is paused until %1.\n")
        .arg(QLocale::c().toString(until->toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

int pauseCommand(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    std::optional<std::chrono::milliseconds> duration;
    if (!arguments.isEmpty()) {
        QString value;
        if (arguments.first().startsWith(QLatin1String("--for=")) && arguments.size() == 1)
            value = arguments.first().section(QLatin1Char('='), 1);
        else if (arguments.first() == QLatin1String("--for") && arguments.size() == 2)
            value = arguments[1];
        else
            return usageError(err, QStringLiteral("pause takes only --for DURATION"));
        duration = parsePauseDuration(value);
        if (!duration) {
            return usageError(err, QStringLiteral("pause: '%1' is not a duration; give one such as 30s, 5m, 2h or 1h30m")
                                       .arg(value));
        }
    }
    const std::optional<QDateTime> until
        = duration ? std::optional(QDateTime::currentDateTimeUtc().addMSecs(duration->count())) : std::nullopt;
    const RunningCall call
        = callRunning(QStringLiteral("pause"), {qlonglong(duration ? duration->count() : 0)}, err, 5000, true);
    if (call.reply) {
        if (!call.reply->arguments().value(0).toBool()) {
            print(err, QStringLiteral("vantor: recording is paused, but the pause could not be saved in the settings\n"));
            return Failure;
        }
        print(out, pauseText(until));
        return Success;
    }
    if (!call.notRunning)
        return Failure;
    // Kept where Vantor reads it at its start: a pause whose end has passed by then is over.
    SettingsStore store(platform::configDirectory());
    AppSettings settings(store);
    if (!settings.pauseRecording(until)) {
        print(err, QStringLiteral("vantor: cannot write %1\n").arg(store.filePath()));
        return Failure;
    }
    print(out, QStringLiteral("Vantor is not running; it starts paused. ") + pauseText(until));
    return Success;
}

int resumeCommand(const QStringList& arguments, std::FILE* out, std::FILE* err)
{
    if (!arguments.isEmpty())
        return usageError(err, QStringLiteral("resume takes no arguments"));
    const RunningCall call = callRunning(QStringLiteral("resume"), {}, err, 5000, true);
    if (!call.reply && !call.notRunning)
        return Failure;
    bool resumed = call.reply && call.reply->arguments().value(0).toBool();
    if (!call.reply) {
        SettingsStore store(platform::configDirectory());
        resumed = AppSettings(store).resumeRecording();
    }
    if (!resumed) {
        print(err, QStringLiteral("vantor: the settings could not be written\n"));
        return Failure;
    }
    print(out, QStringLiteral("Recording copies again.\n"));
    return Success;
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
        print(out, QString::fromStdString(helpText()));
        return Success;
    }
    // Both ask the desktop backends, which only the background application's program loads.
    if (first == QLatin1String("--version") || first == QLatin1String("doctor")) {
        if (arguments.size() > 1)
            return usageError(err, QStringLiteral("%1 takes no arguments").arg(first));
        if (!startApplication) {
            print(err, QStringLiteral("vantor: %1 needs the background application's program\n").arg(first));
            return Failure;
        }
        return startApplication();
    }
    // For the shells' completion scripts; not a command people type.
    if (first == QLatin1String("__complete"))
        return completeCommand(arguments.mid(1), out);
    if (first == QLatin1String("list"))
        return listCommand(arguments.mid(1), out, err);
    if (first == QLatin1String("search"))
        return searchCommand(arguments.mid(1), out, err);
    if (first == QLatin1String("paste"))
        return pasteCommand(arguments.mid(1), err);
    if (first == QLatin1String("toggle"))
        return toggleCommand(arguments.mid(1), err);
    if (first == QLatin1String("settings"))
        return settingsCommand(arguments.mid(1), err, startApplication);
    if (first == QLatin1String("config"))
        return configCommand(arguments.mid(1), out, err);
    if (first == QLatin1String("pause"))
        return pauseCommand(arguments.mid(1), out, err);
    if (first == QLatin1String("resume"))
        return resumeCommand(arguments.mid(1), out, err);
    if (first == QLatin1String("shelf"))
        return shelfCommand(arguments.mid(1), out, err);
    return usageError(err, QStringLiteral("unknown command '%1'").arg(first));
}

} // namespace vantor::cli
