#pragma once

#include <QString>

// The desktop file that starts Vantor at login (the XDG autostart convention): what it
// says, where it lives and which program it runs. Turning it on and off, and reading
// whether it is on, is AutostartEntry's (src/settings).
namespace vantor::platform {

// The XDG autostart entry that starts Vantor at login. It is the application's own desktop
// entry (the one installed in share/applications) with its menu-only keys left out, an Exec
// line that runs `program`, and "X-GNOME-Autostart-enabled=true".
QString autostartEntryText(const QString& program);

// Where that entry lives: $XDG_CONFIG_HOME/autostart/app.vantor.Vantor.desktop (default
// ~/.config/autostart). It counts as enabled when it exists without "Hidden=true".
QString autostartEntryPath();

// The `vantor` program of the installation whose background application lies in
// `applicationDir` (QCoreApplication::applicationDirPath()), for autostartEntryText(): the
// bare name when the PATH finds that very file, else its absolute path, so that a build tree
// or a prefix outside the PATH still starts at login. "vantor" when no such file is found,
// and for a path with a "%", which GLib-based desktops cannot start from an Exec line.
QString launcherProgram(const QString& applicationDir);

// One argument of an Exec line, quoted and escaped as desktop entries require: a path with
// spaces, quotes, "$" or "%" stays one literal argument.
QString quoteExecArgument(const QString& argument);

} // namespace vantor::platform
