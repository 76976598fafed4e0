#include "DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

#include <sys/stat.h>

namespace vantor::platform {

namespace {

// Desktop files are a few kilobytes; anything far larger is not one.
constexpr qint64 maxDesktopFileSize = 1024 * 1024;

QString unescapeValue(const QString& raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c != QLatin1Char('\\') || i + 1 == raw.size()) {
            out.append(c);
            continue;
        }
        const QChar next = raw.at(++i);
        switch (next.unicode()) {
        case 's': out.append(QLatin1Char(' ')); break;
        case 'n': out.append(QLatin1Char('\n')); break;
        case 't': out.append(QLatin1Char('\t')); break;
        case 'r': out.append(QLatin1Char('\r')); break;
        case '\\': out.append(QLatin1Char('\\')); break;
        default: out.append(QLatin1Char('\\')).append(next); break;
        }
    }
    return out;
}

// Keys of the [Desktop Entry] group with their raw values; the first occurrence counts.
QHash<QString, QString> readMainGroup(QFile& file)
{
    QHash<QString, QString> values;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (inMainGroup)
                break; // actions and other groups follow the main group
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inMainGroup || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (!values.contains(key))
            values.insert(key, line.mid(eq + 1).trimmed());
    }
    return values;
}

// Name[...] keys to try for a POSIX locale, most specific first (XDG locale matching).
QStringList localeKeys(const QString& locale)
{
    QString rest = locale;
    QString modifier;
    if (const qsizetype at = rest.indexOf(QLatin1Char('@')); at >= 0) {
        modifier = rest.mid(at + 1);
        rest.truncate(at);
    }
    if (const qsizetype dot = rest.indexOf(QLatin1Char('.')); dot >= 0)
        rest.truncate(dot);
    if (rest.isEmpty() || rest == QLatin1String("C") || rest == QLatin1String("POSIX"))
        return {};
    const qsizetype underscore = rest.indexOf(QLatin1Char('_'));
    const QString lang = underscore >= 0 ? rest.left(underscore) : rest;
    const QString country = underscore >= 0 ? rest.mid(underscore + 1) : QString();
    QStringList keys;
    if (!country.isEmpty() && !modifier.isEmpty())
        keys << lang + QLatin1Char('_') + country + QLatin1Char('@') + modifier;
    if (!country.isEmpty())
        keys << lang + QLatin1Char('_') + country;
    if (!modifier.isEmpty())
        keys << lang + QLatin1Char('@') + modifier;
    keys << lang;
    return keys;
}

QString localizedValue(const QHash<QString, QString>& values, const QString& key,
                       const QString& locale)
{
    for (const QString& suffix : localeKeys(locale)) {
        const auto it = values.find(key + QLatin1Char('[') + suffix + QLatin1Char(']'));
        if (it != values.end() && !it->isEmpty())
            return unescapeValue(*it);
    }
    return unescapeValue(values.value(key));
}

// Splits an Exec value (already unescaped as a string) into arguments: words separated
// by spaces, double-quoted words with \" \` \$ \\ escapes.
QStringList execArguments(const QString& exec)
{
    QStringList args;
    QString current;
    bool inQuotes = false;
    bool inWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size())
                current.append(exec.at(++i));
            else if (c == QLatin1Char('"'))
                inQuotes = false;
            else
                current.append(c);
        } else if (c == QLatin1Char('"')) {
            inQuotes = inWord = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord)
                args << current;
            current.clear();
            inWord = false;
        } else {
            current.append(c);
            inWord = true;
        }
    }
    if (inWord)
        args << current;
    return args;
}

QString fileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The program an Exec line starts; "env VAR=value program" starts `program`.
QString programOf(const QString& exec)
{
    const QStringList args = execArguments(exec);
    qsizetype i = 0;
    if (i < args.size() && fileNameOf(args.at(i)) == QLatin1String("env")) {
        for (++i; i < args.size(); ++i) {
            if (!args.at(i).contains(QLatin1Char('=')) && !args.at(i).startsWith(QLatin1Char('-')))
                break;
        }
    }
    return i < args.size() ? args.at(i) : QString();
}

// Interpreters and launchers run many different applications, so the executable of a
// process says nothing about which one when it is one of these.
bool isSharedLauncher(const QString& programName)
{
    static const QRegularExpression launchers(QStringLiteral(
        "^(sh|bash|dash|zsh|fish|env|python[0-9.]*|perl[0-9.]*|ruby[0-9.]*|lua[0-9.]*|node|nodejs|"
        "gjs|java|mono|wine|wine64|flatpak|snap)$"));
    return launchers.match(programName).hasMatch();
}

QString resolveProgram(const QString& program)
{
    QString path;
    if (program.startsWith(QLatin1Char('/')))
        path = program;
    else if (!program.contains(QLatin1Char('/')))
        path = QStandardPaths::findExecutable(program);
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

bool isVisible(const DesktopEntry& entry)
{
    return !entry.noDisplay && !entry.hidden;
}

// Several files may start the same program or claim the same window class; the one
// that is shown in menus, and that is named after the program, is the application.
int preference(const DesktopEntry& entry, const QString& programName)
{
    const QString id = entry.id.toLower();
    const QString name = programName.toLower();
    const bool namedAfterProgram = !name.isEmpty()
        && (id == name || id.endsWith(QLatin1Char('.') + name));
    return (namedAfterProgram ? 2 : 0) + (isVisible(entry) ? 1 : 0);
}

QString processCommand(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(comm.readAll()).trimmed();
}

QString processExecutable(qint64 pid)
{
    QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    const QLatin1String deleted(" (deleted)");
    if (exe.endsWith(deleted))
        exe.chop(deleted.size());
    return exe;
}

} // namespace

DesktopEntries::DesktopEntries(QStringList applicationDirs, QString locale)
    : m_dirs(std::move(applicationDirs)), m_locale(std::move(locale))
{
}

QStringList DesktopEntries::defaultApplicationDirs()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(home))
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QStringList dataDirs;
    const QStringList listed = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& dir : listed) {
        if (QDir::isAbsolutePath(dir))
            dataDirs << dir;
    }
    if (dataDirs.isEmpty())
        dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    QStringList result{QDir::cleanPath(home + QStringLiteral("/applications"))};
    for (const QString& dir : std::as_const(dataDirs))
        result << QDir::cleanPath(dir + QStringLiteral("/applications"));
    return result;
}

QString DesktopEntries::defaultMessagesLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

std::optional<DesktopEntry> DesktopEntries::parseFile(const QString& path, const QString& id,
                                                      const QString& locale)
{
    QFile file(path);
    if (file.size() > maxDesktopFileSize || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QHash<QString, QString> values = readMainGroup(file);
    if (values.value(QStringLiteral("Type")) != QLatin1String("Application"))
        return std::nullopt;
    const auto flag = [&](const char* key) {
        return values.value(QLatin1String(key)) == QLatin1String("true");
    };
    DesktopEntry entry;
    entry.id = id;
    entry.filePath = path;
    entry.name = localizedValue(values, QStringLiteral("Name"), locale);
    entry.icon = localizedValue(values, QStringLiteral("Icon"), locale);
    entry.startupWmClass = unescapeValue(values.value(QStringLiteral("StartupWMClass")));
    entry.execProgram = programOf(unescapeValue(values.value(QStringLiteral("Exec"))));
    entry.tryExecProgram = unescapeValue(values.value(QStringLiteral("TryExec")));
    entry.noDisplay = flag("NoDisplay");
    entry.hidden = flag("Hidden");
    entry.terminal = flag("Terminal");
    return entry;
}

std::optional<DesktopEntry> DesktopEntries::entry(const QString& id) const
{
    ensureCurrent();
    const auto it = m_entries.constFind(id);
    if (it == m_entries.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> DesktopEntries::displayName(const QString& id) const
{
    const std::optional<DesktopEntry> found = entry(id);
    if (!found)
        return std::nullopt;
    return found->name.isEmpty() ? found->id : found->name;
}

QString DesktopEntries::iconName(const QString& id) const
{
    const std::optional<DesktopEntry> found = entry(id);
    return found ? found->icon : QString();
}

QString DesktopEntries::idForApplicationId(const QString& applicationId) const
{
    ensureCurrent();
    if (applicationId.isEmpty())
        return {};
    if (m_entries.contains(applicationId))
        return applicationId;
    return m_idByLowerId.value(applicationId.toLower());
}

QString DesktopEntries::idForWmClass(const QString& instance, const QString& wmClass) const
{
    ensureCurrent();
    QStringList keys;
    for (const QString& key : {wmClass, instance}) {
        if (!key.isEmpty() && !keys.contains(key))
            keys << key;
    }
    for (const QString& key : std::as_const(keys)) {
        if (const QString id = m_idByWmClass.value(key); !id.isEmpty())
            return id;
    }
    for (const QString& key : std::as_const(keys)) {
        if (m_entries.contains(key))
            return key;
    }
    for (const QString& key : std::as_const(keys)) {
        const QString lower = key.toLower();
        if (const QString id = m_idByLowerWmClass.value(lower); !id.isEmpty())
            return id;
        if (const QString id = m_idByLowerId.value(lower); !id.isEmpty())
            return id;
    }
    return {};
}

QString DesktopEntries::idForExecutable(const QString& path) const
{
    ensureCurrent();
    ensureExecutableIndex();
    const QString programName = fileNameOf(path);
    if (path.isEmpty() || isSharedLauncher(programName))
        return {};
    QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = path;
    if (const QString id = m_idByExecutable.value(canonical); !id.isEmpty())
        return id;
    return m_idByProgramName.value(programName);
}

RunningApplication DesktopEntries::applicationFor(const WindowClues& clues) const
{
    QString id = idForApplicationId(clues.gtkApplicationId);
    if (id.isEmpty())
        id = idForWmClass(clues.wmInstance, clues.wmClass);
    if (id.isEmpty() && clues.pid > 0)
        id = idForExecutable(processExecutable(clues.pid));

    RunningApplication app;
    app.pid = clues.pid;
    if (const auto found = id.isEmpty() ? std::nullopt : entry(id)) {
        app.appId = found->id;
        app.name = found->name.isEmpty() ? found->id : found->name;
        app.iconName = found->icon;
        return app;
    }
    app.appId = clues.wmClass.isEmpty() ? clues.gtkApplicationId : clues.wmClass;
    app.name = app.appId;
    if (app.name.isEmpty() && clues.pid > 0)
        app.name = processCommand(clues.pid);
    return app;
}

void DesktopEntries::ensureCurrent() const
{
    if (!m_loaded || directoriesChanged())
        load();
}

DesktopEntries::DirStamp DesktopEntries::stampOf(const QString& path)
{
    DirStamp stamp;
    stamp.path = path;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
        stamp.seconds = info.st_mtim.tv_sec;
        stamp.nanoseconds = info.st_mtim.tv_nsec;
    }
    return stamp;
}

bool DesktopEntries::directoriesChanged() const
{
    for (const DirStamp& stamp : std::as_const(m_stamps)) {
        if (!(stampOf(stamp.path) == stamp))
            return true;
    }
    return false;
}

QList<DesktopEntry> DesktopEntries::applications() const
{
    ensureCurrent();
    QList<DesktopEntry> visible;
    for (const QString& id : std::as_const(m_order)) {
        const DesktopEntry& entry = m_entries[id];
        if (isVisible(entry))
            visible << entry;
    }
    std::sort(visible.begin(), visible.end(), [](const DesktopEntry& a, const DesktopEntry& b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return visible;
}

void DesktopEntries::load() const
{
    m_stamps.clear();
    m_entries.clear();
    m_order.clear();
    m_idByLowerId.clear();
    m_idByWmClass.clear();
    m_idByLowerWmClass.clear();
    m_executablesIndexed = false;
    m_idByExecutable.clear();
    m_idByProgramName.clear();
    QSet<QString> seen;
    for (const QString& dir : m_dirs)
        scanDirectory(dir, QString(), seen);
    m_loaded = true;
}

void DesktopEntries::scanDirectory(const QString& dir, const QString& idPrefix,
                                   QSet<QString>& seen) const
{
    m_stamps.append(stampOf(dir));
    const QDir directory(dir);
    if (!directory.exists())
        return;
    const QFileInfoList files = directory.entryInfoList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString id = idPrefix + file.completeBaseName();
        if (seen.contains(id))
            continue; // an earlier directory has this id, valid or not
        seen.insert(id);
        if (auto parsed = parseFile(file.filePath(), id, m_locale))
            addEntry(std::move(*parsed));
    }
    const QFileInfoList subdirs = directory.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& subdir : subdirs)
        scanDirectory(subdir.filePath(), idPrefix + subdir.fileName() + QLatin1Char('-'), seen);
}

void DesktopEntries::addEntry(DesktopEntry entry) const
{
    const QString id = entry.id;
    m_idByLowerId.insert(id.toLower(), id);
    if (!entry.startupWmClass.isEmpty()) {
        const auto claim = [&](QHash<QString, QString>& index, const QString& key) {
            const auto it = index.constFind(key);
            if (it == index.constEnd() || (!isVisible(m_entries.value(*it)) && isVisible(entry)))
                index.insert(key, id);
        };
        claim(m_idByWmClass, entry.startupWmClass);
        claim(m_idByLowerWmClass, entry.startupWmClass.toLower());
    }
    m_order << id;
    m_entries.insert(id, std::move(entry));
}

void DesktopEntries::ensureExecutableIndex() const
{
    if (m_executablesIndexed)
        return;
    m_executablesIndexed = true;
    for (const QString& id : std::as_const(m_order)) {
        const DesktopEntry& entry = *m_entries.constFind(id);
        // A terminal application's process never owns a window: the terminal does.
        if (entry.terminal)
            continue;
        indexProgram(entry.tryExecProgram, entry);
        indexProgram(entry.execProgram, entry);
    }
}

void DesktopEntries::indexProgram(const QString& program, const DesktopEntry& entry) const
{
    const QString name = fileNameOf(program);
    if (name.isEmpty() || isSharedLauncher(name))
        return;
    const auto claim = [&](QHash<QString, QString>& index, const QString& key) {
        const auto it = index.constFind(key);
        if (it == index.constEnd() || preference(m_entries.value(*it), name) < preference(entry, name))
            index.insert(key, entry.id);
    };
    if (const QString resolved = resolveProgram(program); !resolved.isEmpty())
        claim(m_idByExecutable, resolved);
    claim(m_idByProgramName, name);
}

} // namespace vantor::platform
