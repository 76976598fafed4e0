#include "platform/AutostartDesktopFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

// Outside any namespace, as the resource system requires.
static void initDesktopEntryResource()
{
    Q_INIT_RESOURCE(desktopentry);
}

namespace vantor::platform {

namespace {

const QString entryGroup = QStringLiteral("[Desktop Entry]");

// The installed desktop entry, built into the program so that both always agree.
QString applicationEntry()
{
    initDesktopEntryResource();
    QFile file(QStringLiteral(":/desktop/app.vantor.Vantor.desktop"));
    if (!file.open(QIODevice::ReadOnly))
        return entryGroup + QStringLiteral("\nType=Application\nName=Vantor\n");
    return QString::fromUtf8(file.readAll());
}

// Keys that make sense in the application menu only, or that the autostart entry sets itself.
bool leftOutOfAutostart(const QString& line)
{
    const QString key = line.section(QLatin1Char('='), 0, 0).trimmed().section(QLatin1Char('['), 0, 0);
    static const QStringList keys
        = {QStringLiteral("Exec"),     QStringLiteral("TryExec"),         QStringLiteral("Actions"),
           QStringLiteral("Keywords"), QStringLiteral("DBusActivatable"), QStringLiteral("X-GNOME-Autostart-enabled"),
           QStringLiteral("Hidden")};
    return keys.contains(key);
}

bool needsQuoting(QChar c)
{
    static const QString reserved = QStringLiteral(" \t\n\r\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

} // namespace

QString quoteExecArgument(const QString& argument)
{
    QString escaped;
    bool quote = argument.isEmpty();
    for (const QChar c : argument) {
        quote = quote || needsQuoting(c);
        // Inside double quotes these four take a backslash; the value as a whole is a string,
        // whose own escaping doubles every backslash once more.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            escaped += QStringLiteral("\\\\") + c;
        else if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            escaped += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else if (c == QLatin1Char('%'))
            escaped += QStringLiteral("%%");
        else
            escaped += c;
    }
    if (!quote)
        return escaped;
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString autostartEntryText(const QString& program)
{
    QStringList lines;
    bool inEntryGroup = false;
    for (const QString& line : applicationEntry().split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inEntryGroup = line.trimmed() == entryGroup;
        if (!inEntryGroup || line.trimmed().isEmpty() || leftOutOfAutostart(line))
            continue;
        lines << line;
    }
    lines << QString(QStringLiteral("Exec=") + quoteExecArgument(program))
          << QStringLiteral("X-GNOME-Autostart-enabled=true");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString autostartEntryPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Relative paths are invalid in XDG variables and are ignored.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/autostart/app.vantor.Vantor.desktop"));
}

QString launcherProgram(const QString& applicationDir)
{
    const QString name = QStringLiteral("vantor");
    // Installed: libexec/vantor/vantor-app and bin/vantor; built: both in one folder.
    const QString candidates[] = {
        applicationDir + QStringLiteral("/" VANTOR_CLIENT_FOLDER_FROM_APP "/") + name,
        applicationDir + QLatin1Char('/') + name,
    };
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (!info.isFile() || !info.isExecutable())
            continue;
        const QString onPath = QStandardPaths::findExecutable(name);
        const QString path = QDir::cleanPath(info.absoluteFilePath());
        // GLib looks for the program of an Exec line before it expands the "%%" that stands
        // for a "%", and then refuses the entry: such a path only works through the PATH.
        if (path.contains(QLatin1Char('%'))
            || (!onPath.isEmpty() && QFileInfo(onPath).canonicalFilePath() == info.canonicalFilePath()))
            return name;
        return path;
    }
    return name;
}

} // namespace vantor::platform
