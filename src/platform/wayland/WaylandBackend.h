#pragma once

#include "platform/PlatformBackend.h"

#include <QByteArray>

namespace vantor::platform {

// A Wayland session whose compositor lets a clipboard manager in (ext- or wlr-data-control:
// wlroots compositors, KWin). Everything runs on connections of our own beside Qt's, which
// draws the windows on Qt's Wayland platform.
class WaylandBackend final : public PlatformBackend {
public:
    // An empty display name means $WAYLAND_DISPLAY.
    explicit WaylandBackend(const QByteArray& displayName = {});

    QString name() const override { return QStringLiteral("wayland"); }
    QByteArray qtPlatform() const override { return QByteArrayLiteral("wayland"); }
    QString checkDesktop() const override;
    std::unique_ptr<Pasteboard> createPasteboard() override;
    std::unique_ptr<Workspace> createWorkspace() override;
    std::unique_ptr<WindowEffects> createWindowEffects() override;
    std::unique_ptr<SoundPlayer> createSoundPlayer() override;

private:
    QByteArray m_displayName;
};

} // namespace vantor::platform
