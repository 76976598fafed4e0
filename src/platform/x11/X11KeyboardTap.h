#pragma once

#include "platform/TapDevice.h"
#include "platform/x11/X11KeyboardAccess.h"
#include "platform/x11/X11ModifierMap.h"
#include "platform/x11/X11RecordObserver.h"

#include <QByteArray>
#include <QList>

#include <xcb/xcb.h>

#include <bitset>
#include <memory>
#include <vector>

namespace vantor::platform {

// The keyboard tap device of an X11 session. RECORD observes every key and click; what
// must not reach the focused application is taken with passive key grabs on the root
// window (each in every Caps/Num Lock variant) or, while a trigger is recorded, an active
// keyboard grab. Events reach the handler from pump() on the tap thread.
class X11KeyboardTap final : public TapDevice {
public:
    // `displayName` empty: $DISPLAY.
    explicit X11KeyboardTap(QByteArray displayName = {});
    ~X11KeyboardTap() override;
    X11KeyboardTap(const X11KeyboardTap&) = delete;
    X11KeyboardTap& operator=(const X11KeyboardTap&) = delete;

    bool isTrusted() const override;
    TapObstacle obstacle() const override;
    bool open(TapHandler& handler) override;
    bool setGrabs(const TapGrabs& grabs) override;
    QList<KeyGrab> refusedGrabs() const override;
    void pump(std::chrono::milliseconds timeout) override;
    void wake() override;
    bool isHealthy() const override;
    void close() override;

private:
    // A passive grab this connection holds, in the core terms it was made with.
    struct HeldGrab {
        KeyGrab grab;
        xcb_keycode_t keycode = 0;
        uint16_t modifiers = 0;
        // Lock variants another client holds; asked for again with the next setGrabs.
        std::vector<uint16_t> refusedVariants;
    };
    // A lock variant (full core state) of a wanted combination that another client holds.
    struct ForeignVariant {
        KeyGrab grab;
        uint16_t state = 0;
        bool operator==(const ForeignVariant&) const = default;
    };
    // A wanted combination in core terms.
    struct CoreCombination {
        xcb_keycode_t keycode = 0;
        uint16_t modifiers = 0;
    };

    bool connectGrabConnection();
    bool takeKeys(const QList<KeyGrab>& wanted);
    bool takeKey(const KeyGrab& grab);
    void reportForeignVariants(const KeyGrab& grab, const std::vector<uint16_t>& states);
    bool missedOurGrabs(const x11::RecordedInput& input) const;
    void releaseKeysNotIn(const QList<KeyGrab>& wanted);
    void releaseAllKeys();
    bool takeKeyboard(bool wanted);
    void retakeAfterMappingChange();
    int dispatchReady();
    void drainGrabConnection();
    void deliver(const x11::RecordedInput& input);
    TapEvent toTapEvent(const x11::RecordedInput& input);
    bool activatesHeldGrab(const x11::RecordedInput& input) const;
    void waitForInput(std::chrono::milliseconds timeout);
    void clearWake();

    const QByteArray m_displayName;
    const x11::X11KeyboardAccess m_access;
    int m_wakeFd = -1;

    // Tap thread only.
    TapHandler* m_handler = nullptr;
    std::unique_ptr<x11::X11RecordObserver> m_observer;
    // Grabs and their events travel on a connection of their own; RECORD's are busy.
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    x11::X11ModifierMap m_modifiers;
    TapGrabs m_wanted;
    QList<HeldGrab> m_heldKeys;
    // Wanted combinations another client holds in their plain form.
    QList<KeyGrab> m_refusedKeys;
    // Every wanted combination that has a place on the keyboard, held or not.
    QList<CoreCombination> m_wantedCore;
    // Reported once each, not at every retry.
    QList<ForeignVariant> m_reportedVariants;
    bool m_keyboardGrabbed = false;
    bool m_broken = false;
    std::bitset<256> m_keysDown;
};

} // namespace vantor::platform
