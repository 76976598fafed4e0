#include "KeyboardContract.h"

#include "platform/fake/FakeBackend.h"
#include "platform/fake/FakeKeyInjector.h"
#include "platform/fake/FakeKeyboardTap.h"

#include <algorithm>

namespace vantor::test {
namespace {

using namespace std::chrono_literals;

// The fake backend's desktop: the user posts to its device, whose grabs decide what
// reaches the focused application, and its injector notes the keystrokes.
class FakeDesktop {
public:
    platform::PlatformBackend& backend() { return m_backend; }

    void press(qint64 keyCode, quint64 modifiers)
    {
        platform::FakeKeyboardTap* device = m_backend.keyboardDevice();
        ASSERT_NE(device, nullptr) << "the backend made no keyboard device";
        device->postKeyDown(keyCode, modifiers);
    }

    bool waitUntilFocusedWindowReceived(qint64 keyCode)
    {
        platform::FakeKeyboardTap* device = m_backend.keyboardDevice();
        return device && device->waitUntilDelivered(5s) && focusedWindowReceived(keyCode);
    }

    bool focusedWindowReceived(qint64 keyCode) const
    {
        const QList<platform::TapEvent> passed = m_backend.keyboardDevice()->passedToFocus();
        return std::any_of(passed.cbegin() + std::min(m_seen, passed.size()), passed.cend(),
                           [&](const platform::TapEvent& event) { return event.keyCode == keyCode; });
    }

    void clearFocusedWindow()
    {
        m_seen = m_backend.keyboardDevice() ? m_backend.keyboardDevice()->passedToFocus().size() : 0;
        m_pastesSeen = m_backend.keyInjector() ? m_backend.keyInjector()->pastes().size() : 0;
    }

    bool waitForPaste(bool terminal) const
    {
        const QList<platform::FakeKeyInjector::Paste>& pastes = m_backend.keyInjector()->pastes();
        return pastes.size() == m_pastesSeen + 1 && pastes.last().terminal == terminal;
    }

private:
    platform::FakeBackend m_backend;
    qsizetype m_seen = 0;
    qsizetype m_pastesSeen = 0;
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, KeyboardContract, FakeDesktop);

} // namespace vantor::test
