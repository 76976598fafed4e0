#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace vantor::platform {

// The desktop's own keyboard-shortcut settings, where a user binds `vantor toggle` when the
// trigger cannot be taken.
namespace ShortcutSettings {

// The program and its arguments that open them on the desktops named in `currentDesktops`
// ($XDG_CURRENT_DESKTOP: names separated by colons), the first one `isInstalled` finds; empty
// when none is known.
QStringList command(const QString& currentDesktops, const std::function<bool(const QString& program)>& isInstalled);

// command() for this session, with programs looked up on PATH.
QStringList commandForSession();

// Starts commandForSession() on its own; false when none is known or it did not start.
bool open();

// The Wayland compositors whose shortcuts the user writes into their configuration file.
enum class Compositor { Unknown, Sway, Hyprland, Wayfire };

// The compositor of a session with `environment`: by the variables each one sets for its
// programs (SWAYSOCK, HYPRLAND_INSTANCE_SIGNATURE, WAYFIRE_CONFIG_FILE), else by
// XDG_CURRENT_DESKTOP.
Compositor compositorOf(const QProcessEnvironment& environment);

// The configuration that runs `command` on Alt plus `key` (a letter) in `compositor`'s own
// syntax, one or more lines; empty for Unknown.
QString bindingLines(Compositor compositor, QChar key, const QString& command);

// bindingLines() for the compositor of this session.
QString bindingLinesForSession(QChar key, const QString& command);

} // namespace ShortcutSettings
} // namespace vantor::platform
