#pragma once

#include <QString>

#include <chrono>
#include <optional>

namespace vantor {

// A pause's length as `vantor pause --for` takes it: "30s", "5m", "2h", "1h30m", or plain
// seconds; std::nullopt for anything else or zero. Apart from RecordingPause, so that the
// command line reads it without the application's objects.
std::optional<std::chrono::milliseconds> parsePauseDuration(const QString& text);

} // namespace vantor
