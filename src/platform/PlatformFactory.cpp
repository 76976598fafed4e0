/*
 * Picks the desktop backend from a process environment and explains the pick in one sentence.
 * chooseBackend honours VANTOR_PLATFORM first and otherwise hands over to chooseBySession, which
 * probes the Wayland compositor and falls back to X11. Every X11 or Wayland backend goes through
 * checked(), so a backend is handed out only when its desktop answered checkDesktop(). Each
 * failure comes back as a null backend with the reason, never as an exception.
 */
#include "platform/PlatformFactory.h"

#include "platform/fake/FakeBackend.h"
#include "platform/wayland/WaylandBackend.h"
#include "platform/wayland/WaylandGlobals.h"
#include "platform/x11/X11Backend.h"

namespace vantor::platform {

namespace {

const QString kPlatformVariable = QStringLiteral("VANTOR_PLATFORM");

BackendChoice failed(const QString& reason)
{
    // A failure never sets waylandWithoutDataControl: there is no backend to warn about.
    return { nullptr, reason, false };
}

// Keeps the backend only when its desktop answers.
BackendChoice checked(std::unique_ptr<PlatformBackend> backend, const QString& reason)
{
    // The desktop's own problem sentence replaces `reason`, and the backend is destroyed on
    // return.
    if (const QString problem = backend->checkDesktop(); !problem.isEmpty())
        return failed(problem);
    return { std::move(backend), reason, false };
}

BackendChoice chooseX11(const QProcessEnvironment& environment, const QString& reason)
{
    // DISPLAY is tested before an X11Backend is built, so an unset variable gets a message that
    // names it.
    if (environment.value(QStringLiteral("DISPLAY")).isEmpty())
        return failed(QStringLiteral("no X display (DISPLAY is not set)"));
    return checked(std::make_unique<X11Backend>(), reason);
}

BackendChoice chooseWayland(const QProcessEnvironment& environment, const QString& reason)
{
    const QByteArray display = environment.value(QStringLiteral("WAYLAND_DISPLAY")).toLocal8Bit();
    if (display.isEmpty())
        return failed(QStringLiteral("no Wayland display (WAYLAND_DISPLAY is not set)"));
    return checked(std::make_unique<WaylandBackend>(display), reason);
}

// Neither VANTOR_PLATFORM nor a failed probe of the compositor hides which session this is.
BackendChoice chooseBySession(const QProcessEnvironment& environment)
{
    const QByteArray waylandDisplay = environment.value(QStringLiteral("WAYLAND_DISPLAY")).toLocal8Bit();
    const bool hasX = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    // Without WAYLAND_DISPLAY, XDG_SESSION_TYPE only chooses the wording of the failure, never the
    // backend.
    if (waylandDisplay.isEmpty()) {
        if (!hasX) {
            const bool wayland = environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland");
            return failed(wayland ? QStringLiteral("this is a Wayland session without WAYLAND_DISPLAY or DISPLAY; "
                                                   "Vantor needs one of them")
                                  : QStringLiteral("no display (neither WAYLAND_DISPLAY nor DISPLAY is set); "
                                                   "Vantor needs a Wayland or X11 session"));
        }
        return chooseX11(environment, QStringLiteral("an X11 session (DISPLAY is set, WAYLAND_DISPLAY is not)"));
    }
    QString unreachable;
    // When the probe returns nothing, `unreachable` holds its reason; that text is either the
    // whole failure or the start of the X11 fallback's reason.
    const std::optional<wayland::WaylandGlobals> globals = wayland::WaylandGlobals::probe(waylandDisplay, &unreachable);
    // Wayland is taken only with a data-control protocol, and the protocol's name goes into the
    // reason.
    if (globals && !globals->dataControl().isEmpty()) {
        return checked(std::make_unique<WaylandBackend>(waylandDisplay),
                       QStringLiteral("a Wayland session whose compositor offers %1")
                           .arg(QString::fromLatin1(globals->dataControl())));
    }
    if (!globals) {
        if (!hasX)
            return failed(unreachable);
        // For example the reason becomes "<probe's reason>; using the X display instead".
        return chooseX11(environment, QStringLiteral("%1; using the X display instead").arg(unreachable));
    }
    const QString withoutDataControl =
        QStringLiteral("the Wayland compositor lets no clipboard manager in (no ext- or wlr-data-control)");
    if (!hasX) {
        return failed(withoutDataControl + QStringLiteral(" and there is no X display (XWayland) to fall back on"));
    }
    BackendChoice choice = chooseX11(
        environment, withoutDataControl + QStringLiteral(": using X11 through XWayland, which sees copies of "
                                                         "Wayland programs only while an X11 window has the focus"));
    // Set only when the X11 backend survived checkDesktop(), so the user is never warned about a
    // fallback that did not run.
    choice.waylandWithoutDataControl = choice.backend != nullptr;
    return choice;
}

} // namespace

BackendChoice chooseBackend(const QProcessEnvironment& environment)
{
    const QString chosen = environment.value(kPlatformVariable);
    const QString asked = QStringLiteral("%1=%2").arg(kPlatformVariable, chosen);
    // The value is compared exactly: "X11" or "Fake" ends as an unknown platform. The fake backend
    // skips checkDesktop().
    if (chosen == QLatin1String("fake"))
        return { std::make_unique<FakeBackend>(), asked, false };
    if (chosen == QLatin1String("x11"))
        return chooseX11(environment, asked);
    if (chosen == QLatin1String("wayland"))
        return chooseWayland(environment, asked);
    // Only an unset or empty VANTOR_PLATFORM leads to the automatic choice.
    if (!chosen.isEmpty())
        return failed(QStringLiteral("unknown platform \"%1\" in %2 (known: wayland, x11, fake)").arg(chosen, kPlatformVariable));
    return chooseBySession(environment);
}

} // namespace vantor::platform
