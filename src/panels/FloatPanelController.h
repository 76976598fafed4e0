#pragma once

#include "clipboard/ClipItem.h"
#include "keyboard/NavKey.h"
#include "panels/FloatPanelPlacement.h"
#include "panels/FloatPanelState.h"
#include "panels/Panel.h"
#include "panels/PanelKeyboard.h"
#include "panels/PanelSessionState.h"
#include "common/Scheduler.h"
#include "platform/WindowHandle.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class QQmlEngine;
class QScreen;
class QTimer;

namespace vantor {

class AppSettings;
class ClipHistory;
class PanelTabs;
class OverlayWindow;
namespace platform {
class ReducedMotion;
class WindowEffects;
class Workspace;
} // namespace platform

// The panel that opens next to the mouse pointer. It never takes the active-window role:
// the application in front stays in front, so that a chosen clip can be pasted into it.
// While it is open its window holds the keyboard grab, so typing reaches its search field;
// the navigation keys, Escape and clicks anywhere on the screen come from the keyboard tap
// through the application (handleNavigation, close, handleGlobalMouseDown). Without a tap
// that holds the trigger (setReadsOwnKeys) it reads them from its own window instead.
// Until its window holds the keyboard it acts on no key: the keys still reach the
// application in front. It follows the appearance settings while open.
// Main thread only.
class FloatPanelController final : public Panel, private PanelKeyboard::Owner {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds closeAnimationTime{180};
    // From close() until the window is taken off the screen.
    static constexpr std::chrono::milliseconds orderOutDelay{250};

    // `reducedMotion` is asked at every opening and closing. Without a scheduler the
    // controller runs its timers on the event loop.
    FloatPanelController(QQmlEngine& engine, platform::WindowEffects& effects, ClipHistory& history,
                         const PanelTabs& tabs, AppSettings& settings, platform::Workspace& workspace,
                         const platform::ReducedMotion& reducedMotion, Scheduler* scheduler = nullptr,
                         QObject* parent = nullptr);
    ~FloatPanelController() override;

    const FloatPanelState& state() const { return m_state; }
    PanelSessionState& session() override { return m_session; }
    const PanelSessionState& session() const { return m_session; }

    // Open from open() until close(); the view's state follows one event-loop turn later.
    bool isOpen() const override { return m_open; }

    // Opens the panel at the pointer position (global screen coordinates); where that is not
    // known, over the middle of the active window, else in the middle of the screen. It is
    // always driven from the keyboard. Does nothing while open.
    void open(const PanelOpening& opening) override;
    void open(QPoint globalPosition) { open(PanelOpening{globalPosition, true}); }
    // Closes the panel; does nothing while closed. While a drag out of the panel runs, the
    // panel closes once the drop is done.
    void close() override;

    // A drag that started in the panel (a shelved file) runs until its drop: the window
    // must stay, or the drag loses its source.
    void setDragInProgress(bool dragging);

    // Creates the window and its view ahead of the first opening, so that the first opening
    // is as quick as the later ones and its keyboard grab is in place before the user types.
    void prepare();

    // A navigation key while the panel is open. False when closed, and for a digit while the
    // search field has focus.
    bool handleNavigation(NavKey key) override;

    // A mouse button went down somewhere on the screen (X button numbers: 1 left, 3 right).
    // A left or right click outside the drawn panel closes it, unless the shelf is shown
    // (files are then picked elsewhere and dragged onto it).
    void handleGlobalMouseDown(int button, QPoint globalPosition) override;
    // Closes the panel as a click elsewhere does.
    void handleFocusLost() override;

    bool wantsKeysFromTap() const override
    {
        return m_open && m_keyboard.holdsKeyboard() && !m_keyboard.readsOwnKeys();
    }
    bool holdsKeyboard() const { return m_keyboard.holdsKeyboard(); }

    // True while no keyboard tap brings the trigger, Escape, the navigation keys and the
    // clicks elsewhere (it does not run, or another program holds the trigger and the
    // panel is opened by `vantor toggle`). The panel then reads its keys from its window
    // through its own keyboard grab, and holds the pointer too, to see clicks elsewhere.
    // As the grab hides every key from the desktop, the shortcut that opened the panel
    // cannot reach the desktop again: the trigger's key combination typed into the panel
    // closes it (triggerPressed). Applies from the next opening.
    void setReadsOwnKeys(bool reads) { m_keyboard.setReadsOwnKeys(reads); }
    bool readsOwnKeys() const override { return m_keyboard.readsOwnKeys(); }

    // The object the content view works through; handed to it as `contentModel`. Without
    // one the panel shows no content, so it is set before the first opening.
    void setContentModel(QObject* model);
    // The content view: the Vantor module's "PanelView" unless set otherwise (tests). While
    // it (or the panel's own view) does not load, the panel stays closed.
    void setContentSource(const QUrl& source);
    QUrl contentSource() const { return m_state.contentSource(); }

    // While open: takes over a changed transparency, size or extra height at once, placed
    // again as at its opening. Done by itself when those settings change.
    void followAppearance();

    // The drawn panel of the latest opening, in global screen coordinates.
    QRectF panelRect() const { return m_panelRect; }
    // The window, absent until the first opening and then kept.
    OverlayWindow* panel() const { return m_panel.get(); }

private:
    FloatPanelPlacement::Placement placementOn(const QScreen& screen) const;
    void createPanel();
    // Whether the window shows the panel: its view and the content view in it loaded.
    bool viewLoaded() const;
    // Logs once per content source that the panel cannot be shown.
    void reportBrokenView();
    // A content view that stopped loading takes the open panel off the screen.
    void closeIfViewBroken();
    // What the window found at its latest show: a compositor, and the blur.
    void followSurface();
    void finishOpening();
    void orderOut();
    bool takesKeys() const override { return m_open; }
    bool containsInPanel(QPoint globalPosition) const override;
    // On the Shelf tab a pointer grab would stop files being dragged from other windows onto
    // the panel.
    bool leavesPointerFree() const override;
    void followSettings();
    void watchScreens();
    void closeIfOffScreen();
    platform::WindowHandle windowToRestore() const;

    QQmlEngine& m_engine;
    platform::WindowEffects& m_effects;
    ClipHistory& m_history;
    const PanelTabs& m_tabs;
    AppSettings& m_settings;
    platform::Workspace& m_workspace;
    const platform::ReducedMotion& m_reducedMotion;
    std::unique_ptr<TimerScheduler> m_ownScheduler;
    Scheduler& m_scheduler;

    PanelSessionState m_session;
    FloatPanelState m_state;
    std::unique_ptr<OverlayWindow> m_panel;
    bool m_brokenViewReported = false;

    bool m_open = false;
    QRectF m_panelRect;
    std::optional<QPoint> m_openedAt;
    // Where the pointer is unknown: the window in front, which the panel opens over.
    std::optional<QRect> m_frontWindow;
    QPointer<QScreen> m_openedOn;
    // The window that was active when the panel opened; it gets the focus back if the
    // panel took it meanwhile.
    platform::WindowHandle m_previousWindow;
    std::optional<Scheduler::TaskId> m_openTask;
    std::optional<Scheduler::TaskId> m_orderOutTask;
    bool m_dragInProgress = false;
    bool m_closeAfterDrag = false;
    PanelKeyboard m_keyboard;
};

} // namespace vantor
