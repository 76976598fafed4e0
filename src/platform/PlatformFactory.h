#pragma once

#include "platform/PlatformBackend.h"

#include <QProcessEnvironment>
#include <QString>

#include <memory>

namespace vantor::platform {

// The backend picked for a session, and why.
struct BackendChoice {
    // Null when no desktop can be served; `reason` then says why.
    std::unique_ptr<PlatformBackend> backend;
    // One sentence for the log: which backend runs and what decided it.
    QString reason;
    // A Wayland session whose compositor lets no clipboard manager in (GNOME): X11 serves it
    // through XWayland and sees only what X11 programs copy. The user is told once.
    bool waylandWithoutDataControl = false;
};

// The one place that picks the desktop backend, from the session's environment:
// VANTOR_PLATFORM ("wayland", "x11" or "fake") when set; else Wayland where WAYLAND_DISPLAY
// names a compositor that offers a data-control protocol, else X11 where there is an X
// display (DISPLAY, also XWayland's).
BackendChoice chooseBackend(const QProcessEnvironment& environment);

} // namespace vantor::platform
