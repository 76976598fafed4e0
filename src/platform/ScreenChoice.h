#pragma once

#include <QPoint>

#include <optional>

class QScreen;

namespace vantor::platform {

class Workspace;

// Which screen a window of Vantor shows on.
namespace ScreenChoice {

// The screen that contains `point` (global coordinates), else the primary screen. Null only
// without any screen.
QScreen* at(QPoint point);

// The screen the user works on: the one under `pointer`; where the pointer is unknown, the
// one that shows the middle of the active window; else the primary screen.
QScreen* inUse(const Workspace& workspace, std::optional<QPoint> pointer);
// The same where the pointer is now, as far as the workspace knows.
QScreen* inUse(const Workspace& workspace);

} // namespace ScreenChoice

} // namespace vantor::platform
