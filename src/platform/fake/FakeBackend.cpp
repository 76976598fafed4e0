#include "platform/fake/FakeBackend.h"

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

std::unique_ptr<KeyboardTap> FakeBackend::createKeyboardTap()
{
    return std::make_unique<FakeKeyboardTap>();
}

std::unique_ptr<SoundPlayer> FakeBackend::createSoundPlayer()
{
    return std::make_unique<FakeSoundPlayer>();
}

PasteKeystroke FakeBackend::createPasteKeystroke()
{
    return [](std::optional<qint64>, bool) {};
}

} // namespace vantor::platform
