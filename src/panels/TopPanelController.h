#pragma once

#include "clipboard/ClipItem.h"
#include "keyboard/NavKey.h"
#include "panels/Panel.h"
#include "panels/PanelKeyboard.h"
#include "panels/PanelSessionState.h"
#include "common/Scheduler.h"
#include "panels/TopPanelState.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>

class QQmlEngine;
class QScreen;

namespace vantor {

class AppSettings;
class ClipHistory;
class OverlayWindow;
class PanelTabs;
namespace platform {
class ReducedMotion;
class WindowEffects;
class Workspace;
} // namespace platform

// The panel that hangs from the top edge of the screen under the pointer. Closed it has no
// window on the screen at all. The pointer on the strip below the top bar makes it peek (the
// window is mapped for that); a click there, the trigger in "top" mode or a file dragged to
// the top edge opens it downwards. Like the floating panel it never takes the active-window
// role, and holds the keyboard grab while open.
//
// It learns where the pointer is from the keyboard tap (pointerZones: only entering and
// leaving them is reported) and that a drag began from the workspace (beginDrag); the drag
// ends with the release of the button (handleMouseUp). The setting that turns it off is
// followed at once. Main thread only.
class TopPanelController final : public Panel, private PanelKeyboard::Owner {
    Q_OBJECT
public:
    // After a close the shrinking panel passes under the pointer: no peeking meanwhile.
    static constexpr std::chrono::milliseconds peekSuppression{700};
    // From closing or un-peeking until the window is taken off the screen.
    static constexpr std::chrono::milliseconds orderOutDelay{550};

    // `reducedMotion` is asked at every change; the workspace where the pointer is now (asked
    // only when something else changed). Without a scheduler the controller runs its timers
    // on the event loop.
    TopPanelController(QQmlEngine& engine, platform::WindowEffects& effects, ClipHistory& history,
                       const PanelTabs& tabs, AppSettings& settings, platform::Workspace& workspace,
                       const platform::ReducedMotion& reducedMotion, Scheduler* scheduler = nullptr,
                       QObject* parent = nullptr);
    ~TopPanelController() override;

    const TopPanelState& state() const { return m_state; }
    PanelSessionState& session() override { return m_session; }

    bool isOpen() const override { return m_open; }
    // Opens on the screen under `opening.pointer`, else on that of the active window. Does
    // nothing while open, inactive or hosting other content.
    void open(const PanelOpening& opening) override;
    void close() override;
    bool handleNavigation(NavKey key) override;
    // Closed: a left click on the hover strip opens the panel. Open: a left or right click
    // outside the drawn panel closes it, unless the shelf is shown.
    void handleGlobalMouseDown(int button, QPoint globalPosition) override;
    // Closes the open panel as a click elsewhere does.
    void handleFocusLost() override;
    bool wantsKeysFromTap() const override
    {
        return m_open && m_keyboard.holdsKeyboard() && !m_keyboard.readsOwnKeys();
    }
    bool holdsKeyboard() const { return m_keyboard.holdsKeyboard(); }
    void setReadsOwnKeys(bool reads) { m_keyboard.setReadsOwnKeys(reads); }
    bool readsOwnKeys() const override { return m_keyboard.readsOwnKeys(); }

    // Chooses the screen, learns the top bars' heights and starts following the desktop.
    void start();
    // Creates the window and draws it once out of sight (see OverlayWindow::warmUp); a window
    // made for hosted content loads the clip content now.
    void prepare();

    // Whether the panel reacts at all; false closes it and stops peeking and drops at once.
    // Follows the setting that turns the panel on and off.
    void setActive(bool active);
    bool isActive() const { return m_state.isActive(); }

    // Where the pointer must be watched now, global coordinates: the hover strip of every
    // screen (and the drop strips during a drag) while closed and active; none otherwise.
    QList<QRect> pointerZones() const { return m_zones; }
    // The pointer entered or left one of the pointer zones.
    void handlePointerZoneChanged(QPoint globalPosition);
    // A mouse button was released anywhere: a drag that did not reach the panel ends.
    void handleMouseUp(int button, QPoint globalPosition);
    // A drag-and-drop began somewhere: the drop strip comes out until it ends.
    void beginDrag();
    // A file is dragged onto the top edge: opens the panel on its shelf.
    void openForFileDrop();

    // The screen the panel is on, and its areas there in global coordinates.
    QScreen* targetScreen() const;
    QRect hoverZone() const;
    QRect dropStrip() const;
    QRectF openRect() const;
    // The window, absent until needed and then kept.
    OverlayWindow* panel() const { return m_panel.get(); }

    // The object the content view works through (see FloatPanelController).
    void setContentModel(QObject* model) { m_state.setContentModel(model); }
    void setContentSource(const QUrl& source) { m_state.setContentSource(source); }

    // Shows other content in the expanded shape instead of the clips, e.g. a first-run
    // guide: a QML file with its initial properties, in a shape of `size`, on the screen under
    // the pointer; the window is named `title` meanwhile. The panel closes first and neither
    // peeks nor opens while it hosts. Hosted content is worked with the mouse: the keyboard
    // stays with the application in front. The hosted item is hostedItem() once loaded.
    void showHostedContent(const QUrl& source, const QVariantMap& properties, QSizeF size, const QString& title);
    void clearHostedContent();
    bool isHosting() const { return m_hosting; }
    bool isShowingOtherContent() const override { return m_hosting; }
    QObject* hostedItem() const { return m_state.hostedItem(); }

    // The first-run walkthrough (the Vantor module's OnboardingView with `model`, see
    // setOnboardingModel) as hosted content, and its end.
    static constexpr QSizeF onboardingSize{400, 440};
    void setOnboardingModel(QObject* model) { m_onboardingModel = model; }
    void restartOnboarding();
    void completeOnboarding();

Q_SIGNALS:
    // Files were dropped onto the top edge or the open panel. Their offers as text: a
    // text/uri-list and an x-special/gnome-copied-files list, either may be empty.
    void filesDropped(const QString& uriList, const QString& gnomeCopiedFiles);
    // pointerZones() changed.
    void pointerZonesChanged(const QList<QRect>& zones);
    // The first frame with the content of showHostedContent() is on the screen, `elapsedMs`
    // after that call.
    void hostedContentShown(qint64 elapsedMs);

private:
    QScreen* screenInUse() const;
    QSizeF gapOf(const QScreen* screen) const;
    void refreshGaps();
    void moveTo(QScreen* screen);
    QRect windowGeometry(const QScreen& screen) const;
    void createPanel();
    void loadContent();
    bool viewLoaded() const;
    QString windowTitle() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // What the view shows that follows from elsewhere: the settings, the screen, the window.
    void updateViewState();
    void setPeeking(bool peeking);
    void endDrag();
    // Whether something of the panel shows: open, hosting, peeking or the drop strip.
    bool isShowing() const;
    void updateWindow();
    void publishZones();
    void recheckPointer();
    void watchScreens();
    void screensChanged();
    void dropTargetChanged();
    void dropFiles(const QString& uriList, const QString& gnomeCopiedFiles);
    bool takesKeys() const override { return m_open || m_hosting; }
    bool containsInPanel(QPoint globalPosition) const override;
    bool mayPeek() const;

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
    TopPanelState m_state;
    std::unique_ptr<OverlayWindow> m_panel;
    QPointer<QScreen> m_target;
    QHash<const QScreen*, QSizeF> m_gaps;
    QList<QRect> m_zones;

    bool m_open = false;
    bool m_hosting = false;
    QUrl m_hostedSource;
    QVariantMap m_hostedProperties;
    QSizeF m_hostedSize;
    QString m_hostedTitle;
    QElapsedTimer m_hostedShownAt;
    bool m_waitingForHostedFrame = false;
    QPointer<QObject> m_onboardingModel;
    bool m_peekSuppressed = false;
    // The press of the click that opened the panel, until the window has read it.
    struct OpeningClick {
        QPoint position;
        std::chrono::steady_clock::time_point at;
    };
    static constexpr std::chrono::seconds openingClickWindow{1};
    std::optional<OpeningClick> m_openingClick;
    bool m_swallowRelease = false;
    std::optional<Scheduler::TaskId> m_orderOutTask;
    std::optional<Scheduler::TaskId> m_suppressionTask;
    PanelKeyboard m_keyboard;
};

} // namespace vantor
