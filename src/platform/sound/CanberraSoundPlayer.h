#pragma once

#include "platform/SoundPlayer.h"

#include <QHash>
#include <QTemporaryDir>

struct ca_context;

namespace vantor::platform {

// Plays sounds through libcanberra, the desktop's event-sound service, which honours the
// desktop's "event sounds off" setting.
class CanberraSoundPlayer final : public SoundPlayer {
public:
    CanberraSoundPlayer();
    ~CanberraSoundPlayer() override;
    CanberraSoundPlayer(const CanberraSoundPlayer&) = delete;
    CanberraSoundPlayer& operator=(const CanberraSoundPlayer&) = delete;

    void play(const QString& name, double volume, const QString& fallbackEvent = {}) override;

private:
    QString fileFor(const QString& name);

    ca_context* m_context = nullptr;
    QTemporaryDir m_files; // the shipped sounds, unpacked for the sound service to read
    QHash<QString, QString> m_paths;
    QHash<QString, uint32_t> m_ids;
};

} // namespace vantor::platform
