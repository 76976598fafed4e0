#pragma once

#include "platform/KeyInjector.h"
#include "platform/x11/X11KeyboardAccess.h"
#include "platform/x11/X11SyntheticKeys.h"

#include <QByteArray>

namespace vantor::platform {

// Types the paste keystroke through XTEST into the window that has the focus, which is the
// one that was in front: the panels never take it. The process id is not needed.
class X11KeyInjector final : public KeyInjector {
public:
    // `displayName` empty: $DISPLAY.
    explicit X11KeyInjector(QByteArray displayName = {});

    // The X server offers XTEST and RECORD and sees every key of the session. Under Xwayland
    // synthetic keys would reach the X windows only, so pastes are copied only there.
    bool canInject() const override { return m_access.isOffered(); }
    bool sendPaste(std::optional<qint64> pid, bool terminal) override;

private:
    const x11::X11KeyboardAccess m_access;
    x11::X11PasteKeystroke m_keystroke;
};

} // namespace vantor::platform
