#include "platform/x11/X11Backend.h"

#include "platform/sound/CanberraSoundPlayer.h"
#include "platform/x11/X11KeyInjector.h"
#include "platform/x11/X11KeyboardLayout.h"
#include "platform/x11/X11KeyboardTap.h"
#include "platform/x11/X11Pasteboard.h"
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

std::shared_ptr<TapRunner> X11Backend::keyboardTap()
{
    return sharedTapRunner(m_keyboardTap, [] { return std::make_unique<X11KeyboardTap>(); });
}

std::shared_ptr<TriggerSource> X11Backend::createTriggerSource()
{
    return keyboardTap();
}

std::shared_ptr<InputObserver> X11Backend::createInputObserver()
{
    return keyboardTap();
}

std::unique_ptr<KeyInjector> X11Backend::createKeyInjector()
{
    return std::make_unique<X11KeyInjector>();
}

std::unique_ptr<KeyboardLayout> X11Backend::createKeyboardLayout()
{
    return std::make_unique<x11::X11KeyboardLayout>();
}

std::unique_ptr<SoundPlayer> X11Backend::createSoundPlayer()
{
    return std::make_unique<CanberraSoundPlayer>();
}

} // namespace vantor::platform
