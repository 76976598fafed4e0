#pragma once

#include "platform/PlatformBackend.h"
#include "platform/TapRunner.h"

namespace vantor::platform {

// The X11 desktop: the CLIPBOARD selection, the window manager's hints, RECORD and XTEST.
class X11Backend final : public PlatformBackend {
public:
    QString name() const override { return QStringLiteral("x11"); }
    // Window effects go through Qt's own X connection, also under XWayland.
    QByteArray qtPlatform() const override { return QByteArrayLiteral("xcb"); }
    QString checkDesktop() const override;
    // RECORD and XTEST; XFIXES and who holds CLIPBOARD_MANAGER.
    QList<AccessCheck> checkAccess() const override;
    std::unique_ptr<Pasteboard> createPasteboard() override;
    std::unique_ptr<Workspace> createWorkspace() override;
    std::unique_ptr<WindowEffects> createWindowEffects() override;
    std::unique_ptr<SoundPlayer> createSoundPlayer() override;
    // RECORD and the grabs, on one thread.
    std::shared_ptr<TriggerSource> createTriggerSource() override;
    std::shared_ptr<InputObserver> createInputObserver() override;
    // XTEST.
    std::unique_ptr<KeyInjector> createKeyInjector() override;
    std::unique_ptr<KeyboardLayout> createKeyboardLayout() override;

private:
    std::shared_ptr<TapRunner> keyboardTap();

    std::weak_ptr<TapRunner> m_keyboardTap;
};

} // namespace vantor::platform
