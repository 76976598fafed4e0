#pragma once

#include "platform/PlatformBackend.h"

namespace vantor::platform {

// A desktop that exists only in memory: the fakes tests drive and inspect. Chosen with
// VANTOR_PLATFORM=fake, so the whole application can run where there is no display.
class FakeBackend final : public PlatformBackend {
public:
    QString name() const override { return QStringLiteral("fake"); }
    QString checkDesktop() const override { return {}; }
    std::unique_ptr<Pasteboard> createPasteboard() override;
    std::unique_ptr<Workspace> createWorkspace() override;
    std::unique_ptr<WindowEffects> createWindowEffects() override;
    std::unique_ptr<KeyboardTap> createKeyboardTap() override;
    std::unique_ptr<SoundPlayer> createSoundPlayer() override;
    PasteKeystroke createPasteKeystroke() override;
};

} // namespace vantor::platform
