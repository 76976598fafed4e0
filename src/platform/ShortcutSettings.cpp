/*
 * Finds the desktop's shortcut settings program, recognises three Wayland compositors and writes
 * their binding syntax. command() takes the desktop list and an installed-check as parameters so
 * it can run without PATH; the ForSession variants feed it the live environment. open() launches
 * what commandForSession() finds.
 */
#include "platform/ShortcutSettings.h"

#include "common/Log.h"

#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace vantor::platform::ShortcutSettings {

namespace {

struct Opener {
    const char* desktop; // as XDG_CURRENT_DESKTOP names it, compared without case
    const char* program;
    const char* argument; // may be empty
};

// A desktop may offer more than one way (Plasma 6 and 5): the first installed one is taken.
const Opener openers[] = {
    {"GNOME", "gnome-control-center", "keyboard"},
    {"Unity", "gnome-control-center", "keyboard"},
    {"Budgie", "budgie-control-center", "keyboard"},
    {"KDE", "systemsettings", "kcm_keys"},
    {"KDE", "systemsettings5", "kcm_keys"},
    {"XFCE", "xfce4-keyboard-settings", ""},
    {"X-Cinnamon", "cinnamon-settings", "keyboard"},
    {"MATE", "mate-keybinding-properties", ""},
    {"LXQt", "lxqt-config-globalkeyshortcuts", ""},
};

} // namespace

QStringList command(const QString& currentDesktops, const std::function<bool(const QString&)>& isInstalled)
{
    // Empty names from "::" or a trailing colon are dropped.
    const QStringList desktops = currentDesktops.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // The desktop order wins over the table order: for "ubuntu:GNOME", "ubuntu" matches no entry
    // and GNOME gives ["gnome-control-center", "keyboard"] when it is installed.
    for (const QString& desktop : desktops) {
        for (const Opener& opener : openers) {
            const QString program = QString::fromLatin1(opener.program);
            // isInstalled is asked only about programs of a matching desktop; with "KDE" and only
            // systemsettings5 installed, the result is ["systemsettings5", "kcm_keys"].
            if (desktop.compare(QLatin1String(opener.desktop), Qt::CaseInsensitive) != 0 || !isInstalled(program))
                continue;
            QStringList result{program};
            // An empty argument adds nothing, so XFCE yields just ["xfce4-keyboard-settings"].
            if (*opener.argument != '\0')
                result.append(QString::fromLatin1(opener.argument));
            return result;
        }
    }
    return {};
}

QStringList commandForSession()
{
    return command(qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                   [](const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); });
}

Compositor compositorOf(const QProcessEnvironment& environment)
{
    const auto has = [&](const char* name) { return !environment.value(QString::fromLatin1(name)).isEmpty(); };
    // The compositor's own variables are checked before XDG_CURRENT_DESKTOP and in this order, so
    // a session setting both SWAYSOCK and HYPRLAND_INSTANCE_SIGNATURE counts as Sway.
    if (has("SWAYSOCK"))
        return Compositor::Sway;
    if (has("HYPRLAND_INSTANCE_SIGNATURE"))
        return Compositor::Hyprland;
    if (has("WAYFIRE_CONFIG_FILE"))
        return Compositor::Wayfire;
    const QStringList desktops = environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).split(QLatin1Char(':'));
    for (const QString& desktop : desktops) {
        if (desktop.compare(QLatin1String("sway"), Qt::CaseInsensitive) == 0)
            return Compositor::Sway;
        if (desktop.compare(QLatin1String("Hyprland"), Qt::CaseInsensitive) == 0)
            return Compositor::Hyprland;
        if (desktop.compare(QLatin1String("Wayfire"), Qt::CaseInsensitive) == 0)
            return Compositor::Wayfire;
    }
    return Compositor::Unknown;
}

QString bindingLines(Compositor compositor, QChar key, const QString& command)
{
    // For key 'v' and "vantor toggle": Sway gets "bindsym Mod1+v exec vantor toggle", Hyprland
    // "bind = ALT, V, exec, vantor toggle", Wayfire "KEY_V".
    const QString lower = key.toLower();
    const QString upper = key.toUpper();
    switch (compositor) {
    case Compositor::Sway:
        return QStringLiteral("bindsym Mod1+%1 exec %2").arg(lower, command);
    case Compositor::Hyprland:
        return QStringLiteral("bind = ALT, %1, exec, %2").arg(upper, command);
    case Compositor::Wayfire:
        // The command plugin's section of wayfire.ini: a binding and its command by one name.
        return QStringLiteral("[command]\nbinding_vantor = <alt> KEY_%1\ncommand_vantor = %2").arg(upper, command);
    case Compositor::Unknown:
        break;
    }
    return {};
}

QString bindingLinesForSession(QChar key, const QString& command)
{
    return bindingLines(compositorOf(QProcessEnvironment::systemEnvironment()), key, command);
}

bool open()
{
    QStringList found = commandForSession();
    if (found.isEmpty())
        return false;
    // takeFirst leaves only the arguments in `found`, the form startDetached expects.
    const QString program = found.takeFirst();
    // Detached, the program is not a child of this process and outlives it; true means it started,
    // not that the settings opened.
    if (QProcess::startDetached(program, found))
        return true;
    qCWarning(lcPlatform) << "the desktop's shortcut settings did not start:" << program;
    return false;
}

} // namespace vantor::platform::ShortcutSettings
