/*
 * Builds an in-memory fake for each platform service. The trigger source and the input observer
 * are one shared TapRunner over a FakeKeyboardTap, so both calls return the same runner while
 * anyone keeps it. The device and the last key injector are kept as raw pointers for tests to
 * drive and read.
 */
#include "platform/fake/FakeBackend.h"

#include "platform/fake/FakeKeyInjector.h"
#include "platform/fake/FakeKeyboardTap.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeSoundPlayer.h"
#include "platform/fake/FakeWindowEffects.h"
#include "platform/fake/FakeWorkspace.h"

namespace vantor::platform {

std::unique_ptr<Pasteboard> FakeBackend::createPasteboard()
{
    return std::make_unique<FakePasteboard>();
}

std::unique_ptr<Workspace> FakeBackend::createWorkspace()
{
    return std::make_unique<FakeWorkspace>();
}

std::unique_ptr<WindowEffects> FakeBackend::createWindowEffects()
{
    return std::make_unique<FakeWindowEffects>();
}

std::shared_ptr<TapRunner> FakeBackend::keyboardTap()
{
    return sharedTapRunner(m_keyboardTap, [this] {
        auto device = std::make_unique<FakeKeyboardTap>();
        // Set only when a new runner is made. The runner owns the device, so this pointer is valid
        // only while someone keeps that runner.
        m_keyboardDevice = device.get();
        return device;
    });
}

std::shared_ptr<TriggerSource> FakeBackend::createTriggerSource()
{
    return keyboardTap();
}

std::shared_ptr<InputObserver> FakeBackend::createInputObserver()
{
    return keyboardTap();
}

std::unique_ptr<KeyInjector> FakeBackend::createKeyInjector()
{
    auto injector = std::make_unique<FakeKeyInjector>();
    // Each call overwrites this, so it names the injector made last; the caller owns it.
    m_keyInjector = injector.get();
    return injector;
}

std::unique_ptr<SoundPlayer> FakeBackend::createSoundPlayer()
{
    return std::make_unique<FakeSoundPlayer>();
}

} // namespace vantor::platform
