#pragma once

#include "platform/PlatformBackend.h"
#include "platform/TapRunner.h"

namespace vantor::platform {

class FakeKeyInjector;
class FakeKeyboardTap;

// A desktop that exists only in memory: the fakes tests drive and inspect. Chosen with
// VANTOR_PLATFORM=fake, so the whole application can run where there is no display.
class FakeBackend final : public PlatformBackend {
public:
    QString name() const override { return QStringLiteral("fake"); }
    QString checkDesktop() const override { return {}; }
    std::unique_ptr<Pasteboard> createPasteboard() override;
    std::unique_ptr<Workspace> createWorkspace() override;
    std::unique_ptr<WindowEffects> createWindowEffects() override;
    std::unique_ptr<SoundPlayer> createSoundPlayer() override;
    // A FakeKeyboardTap run as on X11, and a FakeKeyInjector.
    std::shared_ptr<TriggerSource> createTriggerSource() override;
    std::shared_ptr<InputObserver> createInputObserver() override;
    std::unique_ptr<KeyInjector> createKeyInjector() override;

    // The device behind the trigger source and input observer, and the key injector, made
    // last: where a test plays the user and reads what reached the focused application.
    // Valid while the application keeps what was made; null before.
    FakeKeyboardTap* keyboardDevice() const { return m_keyboardDevice; }
    FakeKeyInjector* keyInjector() const { return m_keyInjector; }

private:
    std::shared_ptr<TapRunner> keyboardTap();

    std::weak_ptr<TapRunner> m_keyboardTap;
    FakeKeyboardTap* m_keyboardDevice = nullptr;
    FakeKeyInjector* m_keyInjector = nullptr;
};

} // namespace vantor::platform
