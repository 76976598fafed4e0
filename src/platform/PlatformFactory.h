#pragma once

#include <QString>

#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

namespace vantor::platform {

class KeyboardTap;
class Pasteboard;
class SoundPlayer;
class Workspace;
class WindowEffects;

// The one place that picks the desktop backend.

// Empty when the desktop can be reached; else a sentence saying why not.
QString checkDesktop();

std::unique_ptr<Pasteboard> createPasteboard();
std::unique_ptr<Workspace> createWorkspace();
// Needs the QGuiApplication: the effects go through its connection to the display.
std::unique_ptr<WindowEffects> createWindowEffects();
std::unique_ptr<KeyboardTap> createKeyboardTap();
std::unique_ptr<SoundPlayer> createSoundPlayer();

// Types the paste keystroke into the focused window: Ctrl+V, or Ctrl+Shift+V for a terminal.
// `pid` is the process that was in front when the paste was asked for. Main thread only.
using PasteKeystroke = std::function<void(std::optional<qint64> pid, bool terminal)>;
PasteKeystroke createPasteKeystroke();

} // namespace vantor::platform
