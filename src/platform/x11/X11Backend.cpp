#include "platform/x11/X11Backend.h"

#include "platform/sound/CanberraSoundPlayer.h"
#include "platform/x11/X11KeyboardLayout.h"
#include "platform/x11/X11KeyboardTap.h"
#include "platform/x11/X11Pasteboard.h"
#include "platform/x11/X11SyntheticKeys.h"
#include "platform/x11/X11WindowEffects.h"
#include "platform/x11/X11Workspace.h"

#include <xcb/xcb.h>

namespace vantor::platform {

QString X11Backend::checkDesktop() const
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    if (error != 0)
        return QStringLiteral("cannot connect to the X display %1").arg(qEnvironmentVariable("DISPLAY"));
    return {};
}

std::unique_ptr<Pasteboard> X11Backend::createPasteboard()
{
    return std::make_unique<X11Pasteboard>();
}

std::unique_ptr<Workspace> X11Backend::createWorkspace()
{
    return std::make_unique<X11Workspace>();
}

std::unique_ptr<WindowEffects> X11Backend::createWindowEffects()
{
    return std::make_unique<X11WindowEffects>();
}

std::unique_ptr<KeyboardTap> X11Backend::createKeyboardTap()
{
    return std::make_unique<X11KeyboardTap>();
}

std::unique_ptr<KeyboardLayout> X11Backend::createKeyboardLayout()
{
    return std::make_unique<x11::X11KeyboardLayout>();
}

std::unique_ptr<SoundPlayer> X11Backend::createSoundPlayer()
{
    return std::make_unique<CanberraSoundPlayer>();
}

PasteKeystroke X11Backend::createPasteKeystroke()
{
    // X11 delivers synthetic keys to the focused window, which is the one that was in front:
    // the panels never take the focus. The process id is not needed.
    auto keystroke = std::make_shared<x11::X11PasteKeystroke>();
    return [keystroke](std::optional<qint64>, bool terminal) { keystroke->send(terminal); };
}

} // namespace vantor::platform
