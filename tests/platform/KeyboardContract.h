#pragma once

#include "RecordingTapPolicy.h"

#include "platform/InputObserver.h"
#include "platform/KeyInjector.h"
#include "platform/PlatformBackend.h"
#include "platform/TriggerSource.h"

#include <gtest/gtest.h>

#include <memory>

// What every backend's keyboard capabilities promise the application: the key injector
// types the paste keystroke into the focused window, the trigger source hands its policy
// the combination it wants and keeps it from the focused window, the input observer hands
// its policy the keys of other windows. Instantiated for the fake and for X11, so the fake
// cannot drift from the real thing and the next backend is checked by the same tests.
//
// `Desktop` is the session a backend works in, with a user and a focused window of ours:
//   PlatformBackend& backend();
//   void press(qint64 keyCode, quint64 modifiers); // presses and releases the combination
//   bool waitUntilFocusedWindowReceived(qint64 keyCode); // a press of it, since clear
//   bool focusedWindowReceived(qint64 keyCode);
//   void clearFocusedWindow();
//   bool waitForPaste(bool terminal); // Ctrl+V (Ctrl+Shift+V) reached the focused window,
//                                     // since clear
// in canonical key codes. A backend that lacks a capability skips its tests.
namespace vantor::test {

namespace ContractKey {
inline constexpr qint64 a = 0;
inline constexpr qint64 v = 9;
inline constexpr qint64 escape = 53;
inline constexpr qint64 f12 = 111; // the marker that ends what a test typed
inline constexpr quint64 alt = platform::ModifierFlag::Alt;
} // namespace ContractKey

template <typename Desktop>
class KeyboardContract : public ::testing::Test {
protected:
    // Presses the combination, then the marker, and waits until the focused window, and
    // the policy while it listens, have had the marker: the combination has arrived by then.
    // What the focused window received before is forgotten.
    void type(qint64 keyCode, quint64 modifiers, bool policyListens)
    {
        desktop.clearFocusedWindow();
        desktop.press(keyCode, modifiers);
        desktop.press(ContractKey::f12, 0);
        ASSERT_TRUE(desktop.waitUntilFocusedWindowReceived(ContractKey::f12));
        if (policyListens) {
            ASSERT_TRUE(policy.waitFor([&] { return policy.presses(ContractKey::f12) >= 1; }));
        }
    }

    void wantAltV()
    {
        platform::TapGrabs grabs;
        grabs.keys = {{ContractKey::v, ContractKey::alt}};
        policy.want(grabs);
    }

    // Before the desktop: the backend's thread calls the policy until it is stopped.
    RecordingTapPolicy policy;
    Desktop desktop;
};

TYPED_TEST_SUITE_P(KeyboardContract);

TYPED_TEST_P(KeyboardContract, TheInjectorTypesThePasteKeystrokeIntoTheFocusedWindow)
{
    std::unique_ptr<platform::KeyInjector> keys = this->desktop.backend().createKeyInjector();
    if (!keys)
        GTEST_SKIP() << "no key injector";
    ASSERT_TRUE(keys->canInject());
    for (const bool terminal : {false, true}) {
        this->desktop.clearFocusedWindow();
        ASSERT_TRUE(keys->sendPaste(terminal ? std::optional<qint64>(4242) : std::nullopt, terminal));
        EXPECT_TRUE(this->desktop.waitForPaste(terminal)) << (terminal ? "Ctrl+Shift+V" : "Ctrl+V");
    }
}

TYPED_TEST_P(KeyboardContract, TheTriggerFiresOnceAndNeverReachesTheFocusedWindow)
{
    std::shared_ptr<platform::TriggerSource> trigger = this->desktop.backend().createTriggerSource();
    if (!trigger)
        GTEST_SKIP() << "no trigger source";
    this->wantAltV();
    this->policy.source = trigger.get();
    ASSERT_EQ(trigger->obstacle(), platform::TapObstacle::None);
    ASSERT_TRUE(trigger->start(this->policy));
    EXPECT_TRUE(trigger->isRunning());
    EXPECT_TRUE(trigger->isTriggerHeld());

    this->type(ContractKey::v, ContractKey::alt, true);
    EXPECT_EQ(this->policy.presses(ContractKey::v, ContractKey::alt), 1);
    EXPECT_FALSE(this->desktop.focusedWindowReceived(ContractKey::v));

    // What it does not want is the focused window's.
    this->type(ContractKey::a, 0, true);
    EXPECT_TRUE(this->desktop.focusedWindowReceived(ContractKey::a));

    // Stopped, it keeps nothing from the focused window.
    trigger->stop();
    EXPECT_FALSE(trigger->isRunning());
    this->type(ContractKey::v, ContractKey::alt, false);
    EXPECT_TRUE(this->desktop.focusedWindowReceived(ContractKey::v));
    EXPECT_EQ(this->policy.presses(ContractKey::v, ContractKey::alt), 1);
}

TYPED_TEST_P(KeyboardContract, TheObserverReportsEscapeWithoutTakingIt)
{
    std::shared_ptr<platform::InputObserver> observer = this->desktop.backend().createInputObserver();
    if (!observer)
        GTEST_SKIP() << "no input observer";
    ASSERT_EQ(observer->obstacle(), platform::TapObstacle::None);
    ASSERT_TRUE(observer->start(this->policy));
    EXPECT_TRUE(observer->isObserving());

    this->type(ContractKey::escape, 0, true);
    EXPECT_EQ(this->policy.presses(ContractKey::escape), 1);
    EXPECT_TRUE(this->desktop.focusedWindowReceived(ContractKey::escape));
    observer->stop();
    EXPECT_FALSE(observer->isObserving());
}

REGISTER_TYPED_TEST_SUITE_P(KeyboardContract, TheInjectorTypesThePasteKeystrokeIntoTheFocusedWindow,
                            TheTriggerFiresOnceAndNeverReachesTheFocusedWindow,
                            TheObserverReportsEscapeWithoutTakingIt);

} // namespace vantor::test
