#pragma once

#include "platform/TriggerSource.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <memory>

namespace vantor::platform {

// One entry of a global shortcuts session: an action's id and what the desktop shows of it
// ("description", "preferred_trigger"). On the bus: (sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

// The trigger where the desktop keeps global shortcuts for its programs (xdg-desktop-portal's
// GlobalShortcuts, KDE): a session with one action, "toggle", bound to Alt+V unless the user
// binds it otherwise in the desktop's settings. Each activation reaches the policy as a
// ShortcutActivated event. The desktop owns the keys: no grabs, no observed presses.
//
// Main thread: the portal's answers and signals come through the session bus's event loop.
class PortalTrigger final : public QObject, public TriggerSource {
    Q_OBJECT
public:
    static inline const QString shortcutId = QStringLiteral("toggle");
    static inline const QString preferredTrigger = QStringLiteral("ALT+v");

    // A trigger through the portal where `bus` offers one with global shortcuts; else null,
    // said once in the log. Asks the bus, waiting at most a moment for a portal to answer.
    static std::shared_ptr<PortalTrigger> createIfOffered(const QDBusConnection& bus);

    explicit PortalTrigger(const QDBusConnection& bus);
    ~PortalTrigger() override;

    TapObstacle obstacle() const override { return TapObstacle::None; }
    // Opens the session and binds the action; waits a moment for the desktop's answer (it
    // may ask the user first: then the trigger is held once they agreed).
    bool start(TapPolicy& policy) override;
    void stop() override;
    bool isRunning() const override { return m_policy != nullptr; }
    bool isTriggerHeld() const override { return m_held; }
    // The desktop keeps the binding; the user changes it in the desktop's settings.
    void updateGrabs() override {}

Q_SIGNALS:
    // The desktop answered the binding, either way.
    void bindingAnswered();

private Q_SLOTS:
    void sessionCreated(uint response, const QVariantMap& results);
    void shortcutsBound(uint response, const QVariantMap& results);
    // Activated(o session_handle, s shortcut_id, t timestamp, a{sv} options)
    void activated(const QDBusMessage& message);

private:
    void request(const QString& method, QVariantList arguments, QVariantMap options, const char* responseSlot);
    void stopListening();
    void setHeld(bool held);
    void fail(const QString& why);

    QDBusConnection m_bus;
    TapPolicy* m_policy = nullptr;
    std::atomic<bool> m_held{false};
    QString m_session;
    // The request object whose Response is awaited, and the slot it goes to.
    QString m_requestPath;
    const char* m_responseSlot = nullptr;
    int m_requests = 0;
};

} // namespace vantor::platform

Q_DECLARE_METATYPE(vantor::platform::PortalShortcut)
