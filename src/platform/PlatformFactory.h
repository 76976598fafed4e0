#pragma once

#include <QString>

#include <memory>

namespace vantor::platform {

class Pasteboard;
class Workspace;
class WindowEffects;

// The one place that picks the desktop backend.

// Empty when the desktop can be reached; else a sentence saying why not.
QString checkDesktop();

std::unique_ptr<Pasteboard> createPasteboard();
std::unique_ptr<Workspace> createWorkspace();
// Needs the QGuiApplication: the effects go through its connection to the display.
std::unique_ptr<WindowEffects> createWindowEffects();

} // namespace vantor::platform
