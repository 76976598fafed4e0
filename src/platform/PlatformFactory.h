#pragma once

#include "platform/PlatformBackend.h"

#include <QProcessEnvironment>
#include <QString>

#include <memory>

namespace vantor::platform {

// The one place that picks the desktop backend, from the session's environment:
// VANTOR_PLATFORM ("x11" or "fake") when set, else X11 when the session offers an X display
// (DISPLAY, also under XWayland). Null when there is none; `error` then says why.
std::unique_ptr<PlatformBackend> createBackend(const QProcessEnvironment& environment, QString* error);

} // namespace vantor::platform
