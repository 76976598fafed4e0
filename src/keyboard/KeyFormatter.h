#pragma once

#include "settings/SettingTypes.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace vantor::platform {
class KeyboardLayout;
}

namespace vantor::KeyFormatter {

// A recorded trigger as the settings window shows it, e.g. "Ctrl+Alt+K": the modifiers in the
// fixed order Ctrl, Alt, Shift, Super (other flag bits ignored), then the key's name.
// `layout` names the character keys; without one they read as unknown.
QString describe(qint64 keyCode, quint64 modifiers, const platform::KeyboardLayout* layout);

// The key alone: its fixed name (Return, arrows, F-keys, ...), else the character the current
// layout types there, upper-cased, else the localised "key.unknown" text with the code.
QString keyName(qint64 keyCode, const platform::KeyboardLayout* layout);

// The name of a fixed trigger choice ("Alt+V", "Alt Alt V", "Alt+C"); std::nullopt for
// Custom, whose name is the recorded combination.
std::optional<QString> choiceName(HotkeyChoice choice);

} // namespace vantor::KeyFormatter
