#pragma once

#include "keyboard/NavKey.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

class QKeyEvent;
class QTimer;
class QWindow;

namespace vantor {

class AppSettings;
class PanelSessionState;
namespace platform {
class WindowEffects;
} // namespace platform

// The keyboard of an open panel's window. The window takes the keyboard grab once it is
// mapped, so its search field gets the typing while the application in front keeps the
// focus. Until the grab holds the panel acts on no key: they still reach that application.
//
// Without a keyboard tap that holds the trigger (setReadsOwnKeys) the panel reads the
// trigger, Escape and the navigation keys from its window, and holds the pointer too, so
// that a click elsewhere comes to the window; it tells of them by its signals. Main thread
// only.
class PanelKeyboard : public QObject {
    Q_OBJECT
public:
    // What the keyboard asks of the panel that owns it.
    class Owner {
    public:
        virtual ~Owner() = default;
        // Whether the panel takes keys now: it is open, or shows content of its own.
        virtual bool takesKeys() const = 0;
        // Whether a point (global coordinates) lies on the drawn panel.
        virtual bool containsInPanel(QPoint globalPosition) const = 0;
        // While true, a panel that reads its own keys leaves the pointer free.
        virtual bool leavesPointerFree() const { return false; }
    };

    // The trigger is the one `settings` name; a digit belongs to the search field while
    // `session` says it has the focus.
    PanelKeyboard(platform::WindowEffects& effects, const AppSettings& settings, const PanelSessionState& session,
                  Owner& owner, QString panelName, QObject* parent = nullptr);

    // The panel's window; its events are read from now on.
    void setWindow(QWindow* window);

    // Takes the keyboard as soon as the window is viewable; gives up after about two seconds
    // (another program holds the keyboard).
    void grabWhenMapped();
    // Gives back whatever this panel holds.
    void release();
    bool holdsKeyboard() const { return m_keyboardGrabbed; }

    // See the class comment; applies from the next grab.
    void setReadsOwnKeys(bool reads) { m_readsOwnKeys = reads; }
    bool readsOwnKeys() const { return m_readsOwnKeys; }

    // Takes or gives back the pointer grab after Owner::leavesPointerFree changed.
    void updatePointerGrab();

Q_SIGNALS:
    // holdsKeyboard() changed.
    void changed();
    // What the window read itself (setReadsOwnKeys): a navigation key, Escape, the trigger's
    // key combination, and a click outside the drawn panel (X button number, global position).
    void navigationKey(vantor::NavKey key);
    void escapePressed();
    void triggerPressed();
    void clickedElsewhere(int button, QPoint globalPosition);
    // The window lost the focus it held with the keyboard: another window took it, which is
    // how a click elsewhere shows where the window system gives the keys with the focus.
    void focusLost();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool handleOwnKey(const QKeyEvent& event);
    bool isTriggerKey(const QKeyEvent& event) const;
    void taken();
    void takePointer();
    void followActivation();

    platform::WindowEffects& m_effects;
    const AppSettings& m_settings;
    const PanelSessionState& m_session;
    Owner& m_owner;
    const QString m_panelName;
    QPointer<QWindow> m_window;
    QTimer* m_retry = nullptr;
    int m_attempts = 0;
    bool m_keyboardGrabbed = false;
    bool m_pointerGrabbed = false;
    bool m_pointerWanted = false;
    bool m_readsOwnKeys = false;
    // The window became active while holding the keyboard: its deactivation now means the
    // user went elsewhere.
    bool m_focused = false;
};

} // namespace vantor
