#include "platform/PlatformFactory.h"

#include "platform/fake/FakeBackend.h"
#include "platform/x11/X11Backend.h"

namespace vantor::platform {

std::unique_ptr<PlatformBackend> createBackend(const QProcessEnvironment& environment, QString* error)
{
    const QString chosen = environment.value(QStringLiteral("VANTOR_PLATFORM"));
    if (chosen == QLatin1String("fake"))
        return std::make_unique<FakeBackend>();
    if (!chosen.isEmpty() && chosen != QLatin1String("x11")) {
        if (error)
            *error = QStringLiteral("unknown platform \"%1\" in VANTOR_PLATFORM (known: x11, fake)").arg(chosen);
        return nullptr;
    }
    if (environment.value(QStringLiteral("DISPLAY")).isEmpty()) {
        const bool wayland = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()
            || environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland");
        if (error)
            *error = wayland ? QStringLiteral("this is a Wayland session without an X display (DISPLAY is not set); "
                                              "Vantor needs X11 or XWayland")
                             : QStringLiteral("no X display (DISPLAY is not set); Vantor needs an X11 session");
        return nullptr;
    }
    auto backend = std::make_unique<X11Backend>();
    if (const QString problem = backend->checkDesktop(); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return nullptr;
    }
    return backend;
}

} // namespace vantor::platform
