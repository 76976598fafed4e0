/*
 * Stands in for a sound player by appending each play request, with its name, volume and fallback
 * event, to a list tests read back in call order.
 */
#pragma once

#include "platform/SoundPlayer.h"

#include <QList>

namespace vantor::platform {

// Records every sound it is asked to play.
class FakeSoundPlayer final : public SoundPlayer {
public:
    struct Played {
        QString name;
        double volume;
        QString fallbackEvent;
    };

    void play(const QString& name, double volume, const QString& fallbackEvent = {}) override
    {
        m_played.append({name, volume, fallbackEvent});
    }

    const QList<Played>& played() const { return m_played; }

private:
    QList<Played> m_played;
};

} // namespace vantor::platform
