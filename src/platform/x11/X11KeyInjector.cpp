#include "platform/x11/X11KeyInjector.h"

namespace vantor::platform {

X11KeyInjector::X11KeyInjector(QByteArray displayName) : m_access(displayName), m_keystroke(displayName)
{
}

bool X11KeyInjector::sendPaste(std::optional<qint64>, bool terminal)
{
    return m_keystroke.send(terminal);
}

} // namespace vantor::platform
