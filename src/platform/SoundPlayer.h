#pragma once

#include <QString>

namespace vantor::platform {

// Short feedback sounds. A sound played again while it still plays starts over.
// Where there is no audio, nothing plays and nothing is reported.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Plays one of the sounds shipped with Vantor ("PasteTok", "DropTok") at `volume`
    // (0 to 1); when it is missing, the desktop theme's `fallbackEvent`, if one is named.
    virtual void play(const QString& name, double volume, const QString& fallbackEvent = {}) = 0;
};

} // namespace vantor::platform
