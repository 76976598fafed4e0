/*
 * Checks chooseBackend on environments built from scratch: each case sets VANTOR_PLATFORM,
 * WAYLAND_DISPLAY and DISPLAY, expects a backend by name (or none) and a piece of the stated
 * reason, and checks whether the Wayland-without-data-control notice is raised. The placeholders
 * "sway", "bare" and "x" are resolved to the test's Wayland compositor, a compositor without data
 * control and the test process's own X display. Cases needing the test compositor or an X display
 * are skipped when those are not available.
 */
#include "BareCompositor.h"
#include "WaylandTestDisplay.h"

#include "platform/PlatformFactory.h"

#include <gtest/gtest.h>

namespace vantor::test {

namespace {

using platform::BackendChoice;
using platform::chooseBackend;

// Also the generated test name.
struct Case {
    const char* name;
    // VANTOR_PLATFORM, WAYLAND_DISPLAY, DISPLAY; "sway", "bare" and "x" stand for the test's
    // compositor, a compositor without data control and the test's X display.
    QString platform;
    QString waylandDisplay;
    QString display;
    QString expectedBackend; // empty: none
    // A substring the stated reason must contain; it is also printed when a check fails.
    QString reasonContains;
    // Expected value of choice.waylandWithoutDataControl.
    bool notice = false;
};

// Maps the three placeholders to real values and passes anything else through unchanged, such as
// "fake", "x11" or "/nonexistent/wayland-0".
QString resolved(const QString& value, const BareCompositor& bare)
{
    if (value == QLatin1String("sway"))
        return QString::fromLocal8Bit(testWaylandDisplay());
    if (value == QLatin1String("bare"))
        return QString::fromLocal8Bit(bare.socketPath());
    // "x" takes the DISPLAY of the test process itself, which the test checks is set before it
    // runs.
    if (value == QLatin1String("x"))
        return qEnvironmentVariable("DISPLAY");
    return value;
}

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class PlatformChoice : public ::testing::TestWithParam<Case> { };

TEST_P(PlatformChoice, PicksTheBackendAndSaysWhy)
{
    const Case& c = GetParam();
    // Cases that need the test compositor are guarded before anything is built.
    if (c.waylandDisplay == QLatin1String("sway"))
        VANTOR_REQUIRE_TEST_WAYLAND();
    if (c.display == QLatin1String("x") && qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs the test's X display";
    // Started for every case, including ones that never use it.
    const BareCompositor bare;
    // A "bare" case cannot run without its compositor's socket, so that case stops here.
    ASSERT_FALSE(c.waylandDisplay == QLatin1String("bare") && bare.socketPath().isEmpty());
    // Starts empty, so only the variables a case sets reach chooseBackend; none of the test
    // process's own environment leaks in.
    QProcessEnvironment environment;
    const auto set = [&](const char* name, const QString& value) {
        // An empty field leaves the variable unset rather than set to an empty string.
        if (!value.isEmpty())
            environment.insert(QLatin1String(name), resolved(value, bare));
    };
    set("VANTOR_PLATFORM", c.platform);
    set("WAYLAND_DISPLAY", c.waylandDisplay);
    set("DISPLAY", c.display);

    const BackendChoice choice = chooseBackend(environment);

    // With no backend the name compares as an empty string, matching `none`; the reason is printed
    // on failure.
    EXPECT_EQ(choice.backend ? choice.backend->name() : QString(), c.expectedBackend) << qPrintable(choice.reason);
    EXPECT_TRUE(choice.reason.contains(c.reasonContains)) << qPrintable(choice.reason);
    EXPECT_EQ(choice.waylandWithoutDataControl, c.notice);
}

// The expected name for "no backend", and the value for "leave unset" in the variable fields.
const QString none;
const QString x11 = QStringLiteral("x11");
const QString wayland = QStringLiteral("wayland");

// An explicit VANTOR_PLATFORM wins when its backend can run and is named in the reason, and an
// unknown value gives no backend even with both displays present. Without a request, Wayland is
// taken when the compositor offers data control. A compositor without it falls back to X11 with
// the notice, or to nothing without an X display, and an unreachable Wayland display falls back to
// X11.
INSTANTIATE_TEST_SUITE_P(Sessions, PlatformChoice,
    ::testing::Values(
        Case { "fakeAsked", QStringLiteral("fake"), none, none, QStringLiteral("fake"), QStringLiteral("VANTOR_PLATFORM=fake") },
        Case { "unknownAsked", QStringLiteral("mir"), QStringLiteral("sway"), QStringLiteral("x"), none,
            QStringLiteral("unknown platform \"mir\"") },
        Case { "noSession", none, none, none, none, QStringLiteral("neither WAYLAND_DISPLAY nor DISPLAY") },
        Case { "x11Session", none, none, QStringLiteral("x"), x11, QStringLiteral("an X11 session") },
        Case { "waylandWithDataControl", none, QStringLiteral("sway"), QStringLiteral("x"), wayland,
            QStringLiteral("data_control_manager") },
        Case { "waylandWithoutX", none, QStringLiteral("sway"), none, wayland, QStringLiteral("data_control_manager") },
        Case { "x11AskedInWayland", QStringLiteral("x11"), QStringLiteral("sway"), QStringLiteral("x"), x11,
            QStringLiteral("VANTOR_PLATFORM=x11") },
        Case { "waylandAsked", QStringLiteral("wayland"), QStringLiteral("sway"), none, wayland,
            QStringLiteral("VANTOR_PLATFORM=wayland") },
        Case { "waylandAskedWithoutDisplay", QStringLiteral("wayland"), none, QStringLiteral("x"), none,
            QStringLiteral("WAYLAND_DISPLAY is not set") },
        // GNOME: X11 through XWayland, and the user is told.
        Case { "waylandWithoutDataControl", none, QStringLiteral("bare"), QStringLiteral("x"), x11,
            QStringLiteral("no ext- or wlr-data-control"), true },
        Case { "waylandWithoutDataControlNorX", none, QStringLiteral("bare"), none, none,
            QStringLiteral("no X display") },
        Case { "waylandAskedWithoutDataControl", QStringLiteral("wayland"), QStringLiteral("bare"), none, none,
            QStringLiteral("no clipboard manager protocol") },
        Case { "compositorGone", none, QStringLiteral("/nonexistent/wayland-0"), QStringLiteral("x"), x11,
            QStringLiteral("cannot connect to the Wayland display") }),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

} // namespace

} // namespace vantor::test
