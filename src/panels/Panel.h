#pragma once

#include "clipboard/ClipItem.h"
#include "keyboard/NavKey.h"

#include <QObject>
#include <QPoint>

#include <optional>

namespace vantor {

class PanelKeyboard;
class PanelSessionState;

// How a panel is asked to open: where the pointer is (none where the window system does not
// tell), and whether the keyboard asked (the selection then starts on the first row).
struct PanelOpening {
    std::optional<QPoint> pointer;
    bool byKeyboard = true;
};

// A panel as the routing of the keyboard and the pointer sees it. The floating panel at the
// pointer is one; a panel at the top edge of the screen is another. What happens in a panel
// that is not the panel's own business it tells by its signals. Main thread only.
class Panel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Open from open() until close().
    virtual bool isOpen() const = 0;
    // Does nothing while open.
    virtual void open(const PanelOpening& opening) = 0;
    // Does nothing while closed.
    virtual void close() = 0;
    virtual PanelSessionState& session() = 0;
    // A navigation key while open; false when the panel did not take it.
    virtual bool handleNavigation(NavKey key) = 0;
    // A mouse button went down somewhere on the screen (X button numbers).
    virtual void handleGlobalMouseDown(int button, QPoint globalPosition) = 0;
    // Another window took the focus from the open panel's: the user went elsewhere, as with
    // a click outside the panel.
    virtual void handleFocusLost() = 0;
    // Whether the keyboard layer is to act on Escape and the navigation keys for this panel:
    // it is open, the keys reach no other application (its window holds the keyboard), and
    // it does not read them from its window itself.
    virtual bool wantsKeysFromTap() const { return isOpen(); }
    // Whether the panel reads the trigger, Escape and the navigation keys from its own
    // window: no keyboard tap brings them, so the desktop's shortcut opened it.
    virtual bool readsOwnKeys() const { return false; }
    // Whether its window is busy with something else (e.g. the walkthrough), so that
    // open() would not open it now.
    virtual bool isShowingOtherContent() const { return false; }

Q_SIGNALS:
    // isOpen() changed.
    void openChanged();
    // wantsKeysFromTap() may have changed while the panel stayed open.
    void keyboardChanged();
    // A clip was picked in the panel.
    void itemActivated(const vantor::ClipItem& item);
    // The panel's settings button.
    void settingsRequested();
    // Read from the panel's own window (readsOwnKeys): Escape, and the trigger's key
    // combination.
    void escapePressed();
    void triggerPressed();

protected:
    // Passes on what `keyboard`, the panel's, reads from its window: its keys and clicks go
    // where the keyboard tap's would.
    void followKeyboard(PanelKeyboard& keyboard);
};

} // namespace vantor
