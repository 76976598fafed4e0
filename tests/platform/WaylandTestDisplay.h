#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace vantor::test {

// The private headless sway that scripts/with-wayland.sh started (an absolute socket path),
// empty where there is none. Never the developer's own session.
QByteArray testWaylandDisplay();

// Runs a Wayland command-line client (wl-copy, wl-paste) against the test compositor and
// returns its standard output; wl-copy's forked server keeps no pipe of ours open.
QByteArray runWaylandClient(const QString& program, const QStringList& arguments, const QByteArray& input = {});

} // namespace vantor::test

// Skips the test where no private compositor runs (sway missing or not started).
#define VANTOR_REQUIRE_TEST_WAYLAND()                                                                            \
    do {                                                                                                         \
        if (::vantor::test::testWaylandDisplay().isEmpty())                                                     \
            GTEST_SKIP() << "no private Wayland compositor (VANTOR_TEST_WAYLAND_DISPLAY; scripts/with-wayland.sh)"; \
    } while (false)
