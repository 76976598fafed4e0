#pragma once

#include "clipboard/ClipItem.h"
#include "keyboard/NavKey.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

namespace vantor {

class AppSettings;
class Panel;
namespace platform {
class Workspace;
} // namespace platform

// Decides what the keyboard trigger, Escape, the navigation keys and clicks anywhere on the
// screen do to the panels: which panel opens, which one a key goes to, and what is left
// open. At most one panel is open as far as the routing is concerned; where both could be,
// the floating panel is asked first. What is picked in a panel it hands on as a paste or a
// copy, and the settings button as a request for the settings window. Keeps no state of its
// own beyond the panels it routes to. Main thread only.
class PanelRouter : public QObject {
    Q_OBJECT
public:
    // What the keyboard layer must know to decide which keys to act on. `open` only while
    // the open panel wants its keys from it (Panel::wantsKeysFromTap).
    struct PanelState {
        bool open = false;
        bool searchFocused = false;
        bool operator==(const PanelState&) const = default;
    };

    // The workspace tells where the pointer is when a panel opens.
    PanelRouter(const AppSettings& settings, const platform::Workspace& workspace, QObject* parent = nullptr);

    // The panel at the pointer, and the one at the top edge of the screen; either may be
    // absent. Set once at start-up. What a panel picks, asks for and reads from its own
    // window is routed from then on.
    void setFloatPanel(Panel* panel);
    void setTopPanel(Panel* panel);
    // Whether a pick from a panel that read its own keys (it held the keyboard focus) is
    // pasted: only where the paste waits for the front window to come back. Off by default:
    // such a pick is copied only.
    void setPastesAfterOwnFocus(bool pastes) { m_pastesAfterOwnFocus = pastes; }

    // The trigger: closes the open panel, else opens the one the settings select.
    void handleHotkey();
    // Opens the panel the settings select: the top-edge panel when it is active and the
    // position is "top", else the floating panel at the pointer.
    void openInSelectedMode();
    // Escape: clears a non-empty search (leaving its field), else closes the open panel. False when no panel is open.
    bool handleEscape();
    // A navigation key, for the open panel.
    void routeNavigationKey(NavKey key);
    // A mouse button went down somewhere on the screen: to the open panel, else to the
    // top-edge panel (a click on its strip opens it).
    void routeMouseDown(int button, QPoint globalPosition);

    // Closes every panel and asks for the settings window.
    void openSettings();
    void closePanels();

    // While diverted (the first-run walkthrough counts the trigger as its try-out), the
    // trigger opens and closes no panel: it is told as triggerDiverted() instead.
    void setTriggerDiverted(bool diverted) { m_triggerDiverted = diverted; }

    bool isAnyOpen() const;
    PanelState panelState() const;

Q_SIGNALS:
    // panelState() changed.
    void panelStateChanged(vantor::PanelRouter::PanelState state);
    // A clip was picked; every panel is closed by now. Pasted into the application in front,
    // unless the panel was opened by the desktop's shortcut (it read its own keys): the keys
    // of that shortcut were never seen and cannot be let go of, so a synthetic paste would
    // meet them still held, and the clip is only copied.
    void pasteRequested(const vantor::ClipItem& item);
    void copyRequested(const vantor::ClipItem& item);
    // The settings window is wanted; every panel is closed by now.
    void settingsRequested();
    // The trigger while diverted.
    void triggerDiverted();

private:
    void watch(Panel* panel);
    void pick(const Panel& panel, const ClipItem& item);
    void publishState();
    Panel* openPanel() const;

    const AppSettings& m_settings;
    const platform::Workspace& m_workspace;
    bool m_pastesAfterOwnFocus = false;
    QPointer<Panel> m_float;
    QPointer<Panel> m_top;
    PanelState m_published;
    bool m_triggerDiverted = false;
};

} // namespace vantor

Q_DECLARE_METATYPE(vantor::PanelRouter::PanelState)
