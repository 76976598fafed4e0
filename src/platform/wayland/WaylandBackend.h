#pragma once

#include "platform/PlatformBackend.h"

#include <QByteArray>

#include <memory>

namespace vantor::platform {

class SwayIpc;
class WaylandInputConnection;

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
    // The virtual keyboard and the data-control protocol among the compositor's globals.
    QList<AccessCheck> checkAccess() const override;
    std::unique_ptr<Pasteboard> createPasteboard() override;
    bool canWatchPrimarySelection() const override { return true; }
    std::unique_ptr<Pasteboard> createPrimarySelection() override;
    std::unique_ptr<Workspace> createWorkspace() override;
    std::unique_ptr<WindowEffects> createWindowEffects() override;
    std::unique_ptr<SoundPlayer> createSoundPlayer() override;
    // Null where the compositor offers no virtual keyboard (KWin): picks are copied only.
    std::unique_ptr<KeyInjector> createKeyInjector() override;
    // The desktop portal's global shortcuts where the session has them (KDE); elsewhere null:
    // the compositor runs `vantor toggle`.
    std::shared_ptr<TriggerSource> createTriggerSource() override;

private:
    // The workspace's and the key injector's connection, made when the first of them is.
    std::shared_ptr<WaylandInputConnection> inputConnection();
    // A client of the session's sway ($SWAYSOCK); null under another compositor.
    static std::unique_ptr<SwayIpc> swayOfSession();

    QByteArray m_displayName;
    std::shared_ptr<WaylandInputConnection> m_input;
};

} // namespace vantor::platform
