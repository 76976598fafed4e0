// Another program that took keys first, for end-to-end tests of what Vantor does then.
//
//   vantor-key-holder --alt-v VARIANTS   holds Alt+V in the listed lock variants, a comma-
//                                         separated subset of none, caps, num, capsnum
//   vantor-key-holder --keyboard         holds the whole keyboard (an active grab)
//
// It prints "ready 0" once it holds what it was asked for (or "refused" and exits 1), then
// "key KEYCODE" for every key press it receives. It exits on SIGTERM. Num Lock is taken to be
// Mod2, as on Xvfb's default keymap.

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr xcb_keycode_t vKey = 55;

std::vector<uint16_t> lockVariants(const std::string& list)
{
    std::vector<uint16_t> variants;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        const std::string name = list.substr(start, end - start);
        if (name == "none")
            variants.push_back(0);
        else if (name == "caps")
            variants.push_back(XCB_MOD_MASK_LOCK);
        else if (name == "num")
            variants.push_back(XCB_MOD_MASK_2);
        else if (name == "capsnum")
            variants.push_back(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2);
        start = end + 1;
    }
    return variants;
}

bool holdAltV(xcb_connection_t* connection, xcb_window_t root, const std::vector<uint16_t>& variants)
{
    bool all = !variants.empty();
    for (const uint16_t locks : variants) {
        xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_grab_key_checked(connection, 1, root, uint16_t(XCB_MOD_MASK_1 | locks), vKey,
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        all = all && error == nullptr;
        std::free(error);
    }
    return all;
}

bool holdKeyboard(xcb_connection_t* connection, xcb_window_t root)
{
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
        connection,
        xcb_grab_keyboard(connection, 1, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const bool held = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(reply);
    return held;
}

} // namespace

int main(int argc, char** argv)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    bool held = false;
    if (argc == 3 && std::strcmp(argv[1], "--alt-v") == 0)
        held = holdAltV(connection, root, lockVariants(argv[2]));
    else if (argc == 2 && std::strcmp(argv[1], "--keyboard") == 0)
        held = holdKeyboard(connection, root);
    if (!held) {
        std::printf("refused\n");
        return 1;
    }
    std::printf("ready 0\n");
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
            std::printf("key %d\n", int(reinterpret_cast<xcb_key_press_event_t*>(event)->detail));
            std::fflush(stdout);
        }
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}
