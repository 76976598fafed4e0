/*
 * Wraps the core X grab requests with the handling the callers need. Passive key grabs are made in
 * every Caps Lock and Num Lock combination that lockVariants lists, sent in one batch and then
 * checked one by one, so BadAccess from another client's grab can be told apart from other errors.
 * An active keyboard grab is retried for a while, because a freshly mapped window or a competing
 * grab can refuse it briefly. The ungrab functions end with a round trip so the release has taken
 * effect on return.
 */
#include "X11KeyGrabs.h"
#include "platform/x11/XcbReply.h"

#include "common/Log.h"

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace vantor::platform::x11 {

namespace {

template <typename T>
using Reply = XcbReply<T>;

// The core protocol's error code for BadAccess, which a grab of a combination already grabbed by
// another client produces.
constexpr uint8_t badAccess = 10;
constexpr auto retryInterval = std::chrono::milliseconds(10);

// Variants[0] is always the plain combination. With Control (0x4) and Num Lock on Mod2 (0x10):
// {0x4, 0x6, 0x14, 0x16}. When numLockMask is zero or already part of `modifiers`, only the plain
// and Caps Lock variants remain.
std::vector<uint16_t> lockVariants(uint16_t modifiers, uint16_t numLockMask)
{
    std::vector<uint16_t> variants { modifiers, uint16_t(modifiers | XCB_MOD_MASK_LOCK) };
    if (numLockMask && !(modifiers & numLockMask)) {
        variants.push_back(uint16_t(modifiers | numLockMask));
        variants.push_back(uint16_t(modifiers | numLockMask | XCB_MOD_MASK_LOCK));
    }
    return variants;
}

void sync(xcb_connection_t* connection)
{
    // GetInputFocus needs a reply, so waiting for it makes sure the server has processed every
    // request sent before; the reply itself is discarded.
    Reply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

GrabStatus grabKeyCombination(xcb_connection_t* connection, xcb_window_t window, xcb_keycode_t keycode,
                              uint16_t modifiers, uint16_t numLockMask, std::vector<uint16_t>* refusedVariants)
{
    if (refusedVariants)
        refusedVariants->clear();
    if (!connection || xcb_connection_has_error(connection))
        return GrabStatus::Failed;
    const std::vector<uint16_t> variants = lockVariants(modifiers, numLockMask);
    std::vector<xcb_void_cookie_t> cookies;
    // All grabs are sent before any is checked, so their errors come back in one round trip
    // instead of one per variant.
    for (const uint16_t variant : variants) {
        cookies.push_back(xcb_grab_key_checked(connection, 1, window, variant, keycode, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
    }
    bool failed = false;
    bool plainTaken = false;
    std::vector<uint16_t> taken;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        Reply<xcb_generic_error_t> error(xcb_request_check(connection, cookies[i]));
        if (!error)
            continue;
        // Any error other than BadAccess counts as a failure of the whole combination.
        if (error->error_code != badAccess) {
            failed = true;
            continue;
        }
        taken.push_back(variants[i]);
        plainTaken = plainTaken || i == 0; // variants[0] is the combination without locks
    }
    GrabStatus status = GrabStatus::Grabbed;
    if (failed || xcb_connection_has_error(connection))
        status = GrabStatus::Failed;
    else if (plainTaken)
        status = GrabStatus::Taken;
    else if (!taken.empty())
        status = GrabStatus::Partial;
    // Only variants refused with BadAccess are listed, also when the status is Failed.
    if (refusedVariants)
        *refusedVariants = taken;
    if (status == GrabStatus::Taken || status == GrabStatus::Failed) {
        qCInfo(lcX11) << "key" << keycode << "with modifiers" << Qt::hex << modifiers
                      << (status == GrabStatus::Taken ? "is grabbed by another program" : "cannot be grabbed");
        // Releases only this client's variants; another client's grab stays untouched.
        ungrabKeyCombination(connection, window, keycode, modifiers, numLockMask);
    }
    return status;
}

void ungrabKeyCombination(xcb_connection_t* connection, xcb_window_t window, xcb_keycode_t keycode,
                          uint16_t modifiers, uint16_t numLockMask)
{
    if (!connection || xcb_connection_has_error(connection))
        return;
    for (const uint16_t variant : lockVariants(modifiers, numLockMask))
        xcb_ungrab_key(connection, keycode, window, variant);
    sync(connection);
}

GrabStatus grabKeyboard(xcb_connection_t* connection, xcb_window_t window, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (!connection || xcb_connection_has_error(connection))
            return GrabStatus::Failed;
        // owner_events is 0 here, so every key event goes to `window` itself.
        Reply<xcb_grab_keyboard_reply_t> reply(xcb_grab_keyboard_reply(connection,
            xcb_grab_keyboard(connection, 0, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr));
        if (!reply)
            return GrabStatus::Failed; // BadWindow
        if (reply->status == XCB_GRAB_STATUS_SUCCESS)
            return GrabStatus::Grabbed;
        if (std::chrono::steady_clock::now() >= deadline) {
            qCInfo(lcX11) << "keyboard grab refused, status" << reply->status;
            // After the deadline, only a keyboard held or frozen by another client counts as
            // Taken; a window still not viewable or an invalid time is Failed.
            return reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED || reply->status == XCB_GRAB_STATUS_FROZEN
                ? GrabStatus::Taken
                : GrabStatus::Failed;
        }
        // A patience of zero still makes one attempt before giving up.
        std::this_thread::sleep_for(retryInterval);
    }
}

void ungrabKeyboard(xcb_connection_t* connection)
{
    if (!connection || xcb_connection_has_error(connection))
        return;
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    sync(connection);
}

} // namespace vantor::platform::x11
