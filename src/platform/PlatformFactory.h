#pragma once

#include <QString>

#include <memory>

namespace vantor::platform {

class Pasteboard;
class Workspace;

// The one place that picks the desktop backend.

// Empty when the desktop can be reached; else a sentence saying why not.
QString checkDesktop();

std::unique_ptr<Pasteboard> createPasteboard();
std::unique_ptr<Workspace> createWorkspace();

} // namespace vantor::platform
