/*
 * Answers the platform layer's questions for a Wayland session and builds its services, each on a
 * connection of its own beside Qt's. checkDesktop and checkAccess each open a short-lived
 * connection through WaylandGlobals::probe and judge the compositor by the globals it lists. Every
 * pasteboard opens its own connection. The workspace and the key injector share one
 * WaylandInputConnection, made lazily by inputConnection. The workspace and the window effects
 * each receive a new SwayIpc client when SwayIpc::socketOfSession finds a socket, and null
 * otherwise.
 */
#include "platform/wayland/WaylandBackend.h"

#include "platform/WindowEffects.h"
#include "platform/Workspace.h"
#include "platform/sound/CanberraSoundPlayer.h"
#include "platform/wayland/PortalTrigger.h"
#include "platform/wayland/SwayIpc.h"
#include "platform/wayland/WaylandGlobals.h"
#include "platform/wayland/WaylandInputConnection.h"
#include "platform/wayland/WaylandKeyInjector.h"
#include "platform/wayland/WaylandPasteboard.h"
#include "platform/wayland/WaylandWindowEffects.h"
#include "platform/wayland/WaylandWorkspace.h"

namespace vantor::platform {

using wayland::WaylandGlobals;

WaylandBackend::WaylandBackend(const QByteArray& displayName)
    : m_displayName(displayName)
{
}

// An empty string means the session can be served; otherwise the text says why not, either the
// connection error or the lack of both data-control protocols.
QString WaylandBackend::checkDesktop() const
{
    QString error;
    const std::optional<WaylandGlobals> globals = WaylandGlobals::probe(m_displayName, &error);
    if (!globals)
        return error;
    if (globals->dataControl().isEmpty())
        return QStringLiteral("the Wayland compositor offers no clipboard manager protocol "
                              "(neither ext-data-control nor wlr-data-control)");
    return {};
}

// Always yields the keyboard check first and the clipboard manager check second; when the
// compositor cannot be reached, both fail with the same connection error.
QList<AccessCheck> WaylandBackend::checkAccess() const
{
    const QString keyboard = QStringLiteral("keyboard");
    const QString manager = QStringLiteral("clipboard manager");
    QString error;
    const std::optional<WaylandGlobals> globals = WaylandGlobals::probe(m_displayName, &error);
    if (!globals)
        return {{keyboard, false, error}, {manager, false, error}};
    QList<AccessCheck> checks;
    // A missing virtual keyboard still lets Vantor run, copying picks without pasting them, so
    // this check only reports that.
    if (globals->offers(wayland::interfaces::virtualKeyboard)) {
        checks.append({keyboard, true,
                       QStringLiteral("the compositor offers a virtual keyboard for the paste keystroke; "
                                      "the trigger is `vantor toggle` bound to a shortcut of the compositor")});
    } else {
        checks.append({keyboard, false,
                       QStringLiteral("the compositor offers no virtual keyboard: picks are copied, not pasted; "
                                      "the trigger is `vantor toggle` bound to a shortcut of the compositor")});
    }
    // Holds the protocol's interface name, ext first when both are offered, and puts it into the
    // message.
    const QByteArray dataControl = globals->dataControl();
    if (dataControl.isEmpty()) {
        checks.append({manager, false, QStringLiteral("the compositor offers neither ext- nor wlr-data-control")});
    } else {
        checks.append({manager, true, QStringLiteral("the compositor offers %1: copies are read and kept")
                                          .arg(QString::fromLatin1(dataControl))});
    }
    return checks;
}

std::unique_ptr<Pasteboard> WaylandBackend::createPasteboard()
{
    // Each call makes a new pasteboard, and so a new connection, for the clipboard selection.
    return std::make_unique<WaylandPasteboard>(nullptr, m_displayName);
}

std::unique_ptr<Pasteboard> WaylandBackend::createPrimarySelection()
{
    return std::make_unique<WaylandPasteboard>(nullptr, m_displayName, wayland::Selection::Primary);
}

std::unique_ptr<Workspace> WaylandBackend::createWorkspace()
{
    // Each call makes its own SwayIpc client, but the input connection is the one shared with the
    // key injector.
    return std::make_unique<WaylandWorkspace>(inputConnection(), swayOfSession());
}

std::unique_ptr<KeyInjector> WaylandBackend::createKeyInjector()
{
    return WaylandKeyInjector::create(inputConnection());
}

std::shared_ptr<TriggerSource> WaylandBackend::createTriggerSource()
{
    return PortalTrigger::createIfOffered(QDBusConnection::sessionBus());
}

std::shared_ptr<WaylandInputConnection> WaylandBackend::inputConnection()
{
    // Made on the first call and kept, so the workspace and the key injector get the same
    // connection; the shared_ptr keeps it alive while either still holds it. An empty name becomes
    // nullptr so that libwayland falls back to $WAYLAND_DISPLAY.
    if (!m_input)
        m_input = std::make_shared<WaylandInputConnection>(m_displayName.isEmpty() ? nullptr : m_displayName.constData());
    return m_input;
}

std::unique_ptr<WindowEffects> WaylandBackend::createWindowEffects()
{
    return std::make_unique<WaylandWindowEffects>(swayOfSession());
}

std::unique_ptr<SwayIpc> WaylandBackend::swayOfSession()
{
    const std::optional<QString> socket = SwayIpc::socketOfSession();
    // Null when no sway socket is found, which callers take to mean the compositor is not sway.
    return socket ? std::make_unique<SwayIpc>(*socket) : nullptr;
}

std::unique_ptr<SoundPlayer> WaylandBackend::createSoundPlayer()
{
    return std::make_unique<CanberraSoundPlayer>();
}

} // namespace vantor::platform
