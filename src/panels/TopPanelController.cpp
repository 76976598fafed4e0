/*
 * Drives the top-edge panel's window and its TopPanelState from pointer-zone crossings, global
 * clicks, drags, the activity setting and screen changes. Peeking, opening, hosting and dragging
 * each make isShowing true, and updateWindow turns that into mapping the window at once or
 * ordering it out after a delay. publishZones recomputes the pointer zones whenever mayPeek may
 * have changed, and the keyboard tap reports only crossings of those zones back. Several flags of
 * the view state are connected to updateViewState, which pushes sizes, the drop rectangle and
 * hosted content into the view. start() must run before work-area, drag and screen changes are
 * followed.
 */
#include "panels/TopPanelController.h"

#include "clipboard/ClipHistory.h"
#include "common/Log.h"
#include "panels/OverlayWindow.h"
#include "panels/PanelTabSource.h"
#include "panels/TopPanelGeometry.h"
#include "platform/ReducedMotion.h"
#include "platform/ScreenChoice.h"
#include "platform/Workspace.h"
#include "settings/AppSettings.h"

#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace vantor {
namespace {

using namespace std::chrono_literals;

// Button numbers as handleGlobalMouseDown and handleMouseUp receive them.
constexpr int leftButton = 1;
constexpr int rightButton = 3;

const QString panelViewResource = QStringLiteral(":/qt/qml/Vantor/PanelView.qml");

// Empty when the view file is not in the resources, so the state is never given a source that
// cannot load; otherwise the same path with a qrc scheme.
QUrl defaultContentSource()
{
    if (!QFile::exists(panelViewResource))
        return {};
    return QUrl(QStringLiteral("qrc") + panelViewResource);
}

} // namespace

// m_ownScheduler is declared before m_scheduler, so schedulerOrOwn can fill it before the
// reference binds; m_session likewise precedes m_state and m_keyboard, which take it.
TopPanelController::TopPanelController(QQmlEngine& engine, platform::WindowEffects& effects, ClipHistory& history,
                                       const PanelTabs& tabs, AppSettings& settings, platform::Workspace& workspace,
                                       const platform::ReducedMotion& reducedMotion, Scheduler* scheduler,
                                       QObject* parent)
    : Panel(parent), m_engine(engine), m_effects(effects), m_history(history), m_tabs(tabs), m_settings(settings),
      m_workspace(workspace), m_reducedMotion(reducedMotion),
      m_scheduler(schedulerOrOwn(scheduler, m_ownScheduler)), m_state(&m_session),
      m_keyboard(effects, settings, m_session, *this, QStringLiteral("the top-edge panel"))
{
    m_state.setContentSource(defaultContentSource());
    followKeyboard(m_keyboard);
    connect(&m_state, &TopPanelState::dropTargetedChanged, this, &TopPanelController::dropTargetChanged);
    connect(&m_state, &TopPanelState::filesDropped, this, &TopPanelController::dropFiles);
    using StateSignal = void (TopPanelState::*)();
    // A change to any of these five state flags refreshes the view's derived values.
    for (const StateSignal signal : {&TopPanelState::isOpenChanged, &TopPanelState::isPeekingChanged,
                                     &TopPanelState::gapChanged, &TopPanelState::activeChanged,
                                     &TopPanelState::draggingChanged})
        connect(&m_state, signal, this, &TopPanelController::updateViewState);
    // Set on the state directly, not through setActive, so no close or zone publishing runs during
    // construction.
    m_state.setActive(m_settings.notchActive());
    // Turning the panel off stops its hovering, clicks, trigger and drops at once.
    connect(&m_settings, &AppSettings::changed, this, [this](const QString& key) {
        if (key == SettingsKey::notchActive)
            setActive(m_settings.notchActive());
    });
}

TopPanelController::~TopPanelController()
{
    // Pending callbacks capture this; cancelling them stops them from running after destruction on
    // a scheduler that outlives the controller.
    for (const std::optional<Scheduler::TaskId>& task : {m_orderOutTask, m_suppressionTask}) {
        if (task)
            m_scheduler.cancel(*task);
    }
}

// refreshGaps runs before moveTo so that the first target screen gets its measured gap rather than
// the fallback.
void TopPanelController::start()
{
    connect(&m_workspace, &platform::Workspace::workAreaChanged, this, [this] {
        refreshGaps();
        publishZones();
    });
    connect(&m_workspace, &platform::Workspace::dragStarted, this, &TopPanelController::beginDrag);
    watchScreens();
    refreshGaps();
    moveTo(screenInUse());
    publishZones();
}

QScreen* TopPanelController::targetScreen() const
{
    return m_target.data();
}

QScreen* TopPanelController::screenInUse() const
{
    return platform::ScreenChoice::inUse(m_workspace);
}

void TopPanelController::prepare()
{
    // An existing window only has its deferred content released.
    if (m_panel) {
        loadContent();
        return;
    }
    createPanel();
    // The warm-up is skipped when the view failed to load or no screen is chosen yet.
    if (!viewLoaded() || m_target == nullptr)
        return;
    m_panel->warmUp(windowGeometry(*m_target).size());
}

QSizeF TopPanelController::gapOf(const QScreen* screen) const
{
    // A screen not yet measured, for example one added since the last refresh, gets the gap for a
    // top bar of height 0.
    return m_gaps.value(screen, TopPanelGeometry::gapFor(0));
}

// The top bars change rarely (a panel added or resized): their heights are asked once per
// change, not at every crossing of the pointer.
void TopPanelController::refreshGaps()
{
    // Cleared first so that screens which are gone leave no entries keyed by stale pointers.
    m_gaps.clear();
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        m_gaps.insert(screen, TopPanelGeometry::gapFor(m_workspace.topPanelHeight(screen->geometry())));
    if (m_target != nullptr)
        m_state.setGap(gapOf(m_target));
}

void TopPanelController::moveTo(QScreen* screen)
{
    // A failed screen choice leaves the panel where it is.
    if (screen == nullptr)
        return;
    m_target = screen;
    m_state.setGap(gapOf(screen));
    // A window that already exists is re-placed at once for the new screen.
    if (m_panel)
        m_panel->place(windowGeometry(*screen));
    updateViewState();
}

// Room for the open panel, and for hosted content that is larger.
QRect TopPanelController::windowGeometry(const QScreen& screen) const
{
    QSizeF shape = TopPanelGeometry::openSize(m_settings.panelSize());
    // Grows per dimension: an open size of 360×300 and a hosted size of 200×500 give 360×500.
    if (m_hosting)
        shape = shape.expandedTo(m_hostedSize);
    return TopPanelGeometry::window(screen.geometry(), shape);
}

QRect TopPanelController::hoverZone() const
{
    return m_target ? TopPanelGeometry::hoverZone(m_target->geometry(), gapOf(m_target)) : QRect();
}

QRect TopPanelController::dropStrip() const
{
    return m_target ? TopPanelGeometry::dropStrip(m_target->geometry(), gapOf(m_target)) : QRect();
}

QRectF TopPanelController::openRect() const
{
    if (m_target == nullptr)
        return {};
    const QRect screen = m_target->geometry();
    const QSizeF size = TopPanelGeometry::openSize(m_settings.panelSize());
    // Centred and flush with the screen's top, in qreal: on a 1921-wide screen at x 0, a 600-wide
    // panel starts at x 660.5.
    return {screen.left() + (screen.width() - size.width()) / 2, qreal(screen.top()), size.width(), size.height()};
}

bool TopPanelController::mayPeek() const
{
    // Peeking and pointer zones exist only for an active, closed panel that is not hosting
    // content.
    return m_state.isActive() && !m_open && !m_hosting;
}

void TopPanelController::publishZones()
{
    QList<QRect> zones;
    // Adds one hover zone per screen and, during a drag, one drop strip per screen too: two
    // screens while dragging give four rectangles.
    if (mayPeek()) {
        const QList<QScreen*> screens = QGuiApplication::screens();
        for (const QScreen* screen : screens) {
            zones.append(TopPanelGeometry::hoverZone(screen->geometry(), gapOf(screen)));
            if (m_state.isDragging())
                zones.append(TopPanelGeometry::dropStrip(screen->geometry(), gapOf(screen)));
        }
    }
    // Unchanged zones emit nothing and skip the pointer recheck.
    if (zones == m_zones)
        return;
    m_zones = zones;
    Q_EMIT pointerZonesChanged(m_zones);
    // Crossings are reported from now on; where the pointer is already is asked once.
    if (!m_zones.isEmpty())
        recheckPointer();
}

void TopPanelController::recheckPointer()
{
    // Does nothing when the workspace cannot report the pointer.
    if (const std::optional<QPoint> pointer = m_workspace.pointerPosition())
        handlePointerZoneChanged(*pointer);
}

void TopPanelController::handlePointerZoneChanged(QPoint globalPosition)
{
    if (!mayPeek())
        return;
    // Without a camera housing on any screen the closed panel follows the pointer.
    QScreen* screen = platform::ScreenChoice::at(globalPosition);
    // The panel follows only onto a screen whose geometry actually contains the pointer.
    if (screen != nullptr && screen != m_target && screen->geometry().contains(globalPosition))
        moveTo(screen);
    const bool inside = hoverZone().contains(globalPosition);
    // A recent close suppresses the peek even with the pointer inside the zone.
    setPeeking(inside && !m_peekSuppressed);
    // During a drag the window is refreshed at each crossing even when the peek did not change.
    if (m_state.isDragging())
        updateWindow();
}

void TopPanelController::setPeeking(bool peeking)
{
    // Equal values return early, so the log line and the window update happen once per change.
    if (peeking == m_state.isPeeking())
        return;
    qCInfo(lcPanels) << (peeking ? "the top-edge panel peeks on" : "the top-edge panel stops peeking on")
                     << (m_target ? m_target->name() : QString());
    m_state.setPeeking(peeking, m_reducedMotion.isOn());
    updateWindow();
}

// Mapped only while something of it shows: a closed panel covers nothing and takes no click.
bool TopPanelController::isShowing() const
{
    return m_open || m_hosting || m_state.isPeeking() || m_state.isDragging();
}

void TopPanelController::updateWindow()
{
    if (isShowing()) {
        // Showing again cancels a pending order-out, so a peek resumed within orderOutDelay keeps
        // the same mapped window.
        if (m_orderOutTask)
            m_scheduler.cancel(*std::exchange(m_orderOutTask, std::nullopt));
        if (!m_panel)
            createPanel();
        // Placed here only while unmapped; a mapped window is re-placed by moveTo when the screen
        // changes.
        if (!m_panel->isVisible() && m_target != nullptr)
            m_panel->place(windowGeometry(*m_target));
        updateViewState();
        m_panel->show();
        m_panel->raise();
        return;
    }
    // If a hide is already pending, that first timer stands, so repeated un-peeks do not push the
    // hide later.
    if (!m_panel || !m_panel->isVisible() || m_orderOutTask)
        return;
    // The window leaves the screen orderOutDelay (550 ms) later, and only if nothing has started
    // showing in the meantime.
    m_orderOutTask = m_scheduler.runAfter(orderOutDelay, [this] {
        m_orderOutTask.reset();
        if (!isShowing())
            m_panel->hide();
    });
}

void TopPanelController::open(const PanelOpening& opening)
{
    if (m_open || !m_state.isActive() || m_hosting)
        return;
    QScreen* screen = platform::ScreenChoice::inUse(m_workspace, opening.pointer);
    // With no screen to use, the panel stays closed.
    if (screen == nullptr)
        return;
    if (screen != m_target)
        moveTo(screen);
    if (!m_panel)
        createPanel();
    // Releases deferred content before the view check, so a window created for hosted content
    // loads its clips now.
    loadContent();
    // A panel without its view would be an invisible window that takes clicks and keys.
    if (!viewLoaded()) {
        qCWarning(lcPanels) << "the top-edge panel's view did not load; the panel stays closed";
        return;
    }
    // Each opening starts a fresh session: reset with how it was opened, with the search and
    // category filter cleared.
    m_session.reset(opening.byKeyboard);
    m_session.setSearchQuery(QString());
    m_session.setCategoryFilter(std::nullopt);
    m_history.reloadIfUnreadable();

    // m_open is set before publishZones so that mayPeek turns false and the hover zones are
    // withdrawn.
    m_open = true;
    m_state.setPeeking(false, m_reducedMotion.isOn());
    Q_EMIT openChanged();
    publishZones();
    // Maps the window before the keyboard grab is asked for, and before the open animation starts.
    updateWindow();
    m_keyboard.grabWhenMapped();
    m_state.setOpen(true, m_reducedMotion.isOn());
    qCInfo(lcPanels) << "the top-edge panel opened on" << screen->name() << "at" << openRect();
}

void TopPanelController::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_openingClick.reset();
    Q_EMIT openChanged();
    // Keys typed from now on belong to the application in front again.
    m_keyboard.release();
    // Blocks peeking for peekSuppression (700 ms); a second close cancels the pending timer and
    // restarts it rather than adding another.
    m_peekSuppressed = true;
    if (m_suppressionTask)
        m_scheduler.cancel(*m_suppressionTask);
    m_suppressionTask = m_scheduler.runAfter(peekSuppression, [this] {
        m_suppressionTask.reset();
        m_peekSuppressed = false;
        // The pointer is asked once at the end, since no crossing may be reported while it stays
        // inside the zone.
        if (mayPeek())
            recheckPointer();
    });
    m_state.setOpen(false, m_reducedMotion.isOn());
    // With nothing else showing, this schedules the order-out; publishZones then restores the
    // hover zones now that mayPeek holds.
    updateWindow();
    publishZones();
}

bool TopPanelController::handleNavigation(NavKey key)
{
    if (!m_open)
        return false;
    // Only the open panel navigates; an activated item is forwarded as itemActivated.
    return m_session.handleNavigation(
        key, [this](PanelSessionState::Tab tab) { return m_session.navigationItems(m_tabs, tab); },
        [this](const ClipItem& item) { Q_EMIT itemActivated(item); });
}

void TopPanelController::handleGlobalMouseDown(int button, QPoint globalPosition)
{
    // While hosting, global clicks are ignored and the hosted content gets its clicks through the
    // window.
    if (m_hosting)
        return;
    if (!m_open) {
        if (button != leftButton || !m_state.isActive())
            return;
        const QScreen* screen = platform::ScreenChoice::at(globalPosition);
        // Each screen's own hover strip is tested, not only the target's, so a click on another
        // screen opens the panel there.
        if (screen != nullptr && TopPanelGeometry::hoverZone(screen->geometry(), gapOf(screen)).contains(globalPosition)) {
            open({globalPosition, false});
            // The press is remembered only when the panel really opened, so that eventFilter can
            // swallow it.
            if (m_open)
                m_openingClick = OpeningClick{globalPosition, std::chrono::steady_clock::now()};
        }
        return;
    }
    if (button != leftButton && button != rightButton)
        return;
    // With the shelf shown, outside clicks leave the panel open.
    if (m_session.activeTab() == PanelSessionState::Tab::Shelf)
        return;
    // The half-pixel offset tests the pixel's centre against the fractional rectangle: with the
    // panel starting at x 660, a click at x 660 is inside and one at x 659 is not.
    if (openRect().contains(QPointF(globalPosition) + QPointF(0.5, 0.5)))
        return;
    close();
}

void TopPanelController::handleFocusLost()
{
    // Applies the same exceptions as an outside click: hosting or the shelf keeps the panel open.
    if (m_open && !m_hosting && m_session.activeTab() != PanelSessionState::Tab::Shelf)
        close();
}

void TopPanelController::setActive(bool active)
{
    if (active == m_state.isActive())
        return;
    m_state.setActive(active);
    // Deactivating closes the panel, drops the peek and any drag, then lets the window order out;
    // publishZones then clears every zone since mayPeek is false.
    if (!active) {
        close();
        m_state.setPeeking(false, m_reducedMotion.isOn());
        m_state.setDragging(false);
        updateWindow();
    }
    publishZones();
}

void TopPanelController::beginDrag()
{
    // No strip appears while the panel is open, hosting or inactive; the panel first moves to the
    // screen in use so the strip appears there.
    if (!mayPeek() || m_state.isDragging())
        return;
    moveTo(screenInUse());
    m_state.setDragging(true);
    publishZones();
    updateWindow();
}

void TopPanelController::handleMouseUp(int button, QPoint)
{
    if (button != leftButton || !m_state.isDragging())
        return;
    // A drop on the strip is still on its way to the window: it ends the drag itself.
    if (m_state.isDropTargeted())
        return;
    endDrag();
}

void TopPanelController::endDrag()
{
    if (!m_state.isDragging())
        return;
    m_state.setDragging(false);
    publishZones();
    updateWindow();
}

void TopPanelController::openForFileDrop()
{
    // Opens at the pointer unless already open; the shelf is chosen only if the panel is open
    // afterwards.
    if (!m_state.isActive() || m_hosting)
        return;
    if (!m_open)
        open({m_workspace.pointerPosition(), false});
    if (!m_open)
        return;
    m_session.setActiveTab(PanelSessionState::Tab::Shelf);
    qCInfo(lcPanels) << "the top-edge panel opened on the shelf for a file drag";
}

void TopPanelController::dropTargetChanged()
{
    // Only the start of targeting opens the panel; leaving the strip does nothing here.
    if (m_state.isDropTargeted())
        openForFileDrop();
}

void TopPanelController::dropFiles(const QString& uriList, const QString& gnomeCopiedFiles)
{
    // The drag ends before the signal, so the strip and zones are cleared whatever the listeners
    // do.
    endDrag();
    qCInfo(lcPanels) << "files dropped on the top-edge panel";
    Q_EMIT filesDropped(uriList, gnomeCopiedFiles);
}

void TopPanelController::showHostedContent(const QUrl& source, const QVariantMap& properties, QSizeF size,
                                           const QString& title)
{
    // The close releases the keyboard and starts peek suppression first; the timer and the flag
    // feed hostedContentShown on the next swapped frame.
    close();
    m_hostedShownAt.start();
    m_waitingForHostedFrame = true;
    m_hosting = true;
    m_hostedSource = source;
    m_hostedProperties = properties;
    m_hostedSize = size;
    m_hostedTitle = title;
    // With m_hosting set, mayPeek is false, so the zones are withdrawn; hosting counts as showing,
    // so updateWindow maps the window.
    m_state.setPeeking(false, m_reducedMotion.isOn());
    moveTo(screenInUse());
    publishZones();
    updateWindow();
    if (m_panel)
        m_panel->setTitle(windowTitle());
}

void TopPanelController::clearHostedContent()
{
    if (!m_hosting)
        return;
    // The hosted properties and size are kept, but updateViewState now passes an empty source;
    // updateWindow then orders out unless something else shows.
    m_hosting = false;
    m_waitingForHostedFrame = false;
    m_hostedSource = QUrl();
    if (m_panel)
        m_panel->setTitle(windowTitle());
    updateViewState();
    updateWindow();
    publishZones();
}

QString TopPanelController::windowTitle() const
{
    return m_hosting ? m_hostedTitle : QStringLiteral("Vantor top panel");
}

void TopPanelController::restartOnboarding()
{
    const QUrl view(QStringLiteral("qrc:/qt/qml/Vantor/onboarding/OnboardingView.qml"));
    // Passed through the QPointer, so a model that has been destroyed arrives as null.
    showHostedContent(view, {{QStringLiteral("model"), QVariant::fromValue<QObject*>(m_onboardingModel.data())}},
                      onboardingSize, QStringLiteral("Vantor onboarding"));
}

void TopPanelController::completeOnboarding()
{
    clearHostedContent();
}

void TopPanelController::loadContent()
{
    // Clears the deferral that createPanel sets for a window made for hosted content.
    m_state.setContentDeferred(false);
}

bool TopPanelController::viewLoaded() const
{
    // Loaded means the window exists, has a root object, and the state reports no content failure.
    return m_panel && m_panel->rootObject() != nullptr && !m_state.contentFailed();
}

void TopPanelController::createPanel()
{
    // Above every window, full-screen ones included, on every workspace and in no task bar:
    // an override-redirect window is all of that.
    m_panel = std::make_unique<OverlayWindow>(m_engine, m_effects, OverlayWindow::Level::AboveFullScreen);
    m_panel->setTitle(windowTitle());
    m_keyboard.setWindow(m_panel.get());
    m_panel->installEventFilter(this);
    connect(
        m_panel.get(), &QQuickWindow::frameSwapped, this,
        [this] {
            // The exchange clears the flag, so only the first frame after showHostedContent
            // reports, and only once; the queued connection delivers it on the controller's
            // thread.
            if (std::exchange(m_waitingForHostedFrame, false))
                Q_EMIT hostedContentShown(m_hostedShownAt.elapsed());
        },
        Qt::QueuedConnection);
    connect(m_panel.get(), &OverlayWindow::warmedUp, this, [this] {
        // After a warm-up the window is hidden again unless something shows by then.
        if (!isShowing())
            m_panel->hide();
    });
    // Made for hosted content, the window shows that first: the clips can wait.
    m_state.setContentDeferred(m_hosting);
    if (m_target != nullptr)
        m_panel->place(windowGeometry(*m_target));
    updateViewState();
    m_panel->loadView(QStringLiteral("TopPanelRoot"),
                      {{QStringLiteral("panelState"), QVariant::fromValue<QObject*>(&m_state)}});
}

// The click that opens the panel is pressed on the peeking shape, and the tap reports it on
// a connection of its own. On a busy machine the window may read that press only after the
// panel has grown under it, where it would land on a tab or a row: that press and its
// release are not the user's click on the panel.
bool TopPanelController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_panel.get())
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        // Any press consumes the opening record; it is swallowed only at the same integer point
        // and within openingClickWindow (1 s) of the opening click.
        const std::optional<OpeningClick> opening = std::exchange(m_openingClick, std::nullopt);
        const auto& press = static_cast<const QMouseEvent&>(*event);
        m_swallowRelease = opening && press.globalPosition().toPoint() == opening->position
            && std::chrono::steady_clock::now() - opening->at < openingClickWindow;
        return m_swallowRelease;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // The window saw the opening press before the panel opened: it is over.
        m_openingClick.reset();
        // A release is swallowed only if its press was, and the flag is reset for the next click.
        return std::exchange(m_swallowRelease, false);
    }
    return false;
}

void TopPanelController::updateViewState()
{
    if (!m_panel)
        return;
    const QRect window = m_panel->geometry();
    m_state.setOpenSize(TopPanelGeometry::openSize(m_settings.panelSize()));
    // The drop strip is given in window coordinates: a strip at global (700, 30) in a window at
    // (660, 0) becomes (40, 30).
    m_state.setDropRect(QRectF(dropStrip().translated(-window.topLeft())));
    m_state.setTranslucent(m_panel->isTranslucent());
    m_state.setHostedContent(m_hosting ? m_hostedSource : QUrl(), m_hostedProperties, m_hostedSize);
}

bool TopPanelController::containsInPanel(QPoint globalPosition) const
{
    return openRect().contains(globalPosition);
}

void TopPanelController::watchScreens()
{
    // Connects a geometry change of each screen, present now or added later, to screensChanged; an
    // added screen also triggers it at once.
    const auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &TopPanelController::screensChanged);
    };
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens)
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        screensChanged();
    });
    // Sent before the screen leaves the list: look once it has gone.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this,
            [this] { QTimer::singleShot(0, this, &TopPanelController::screensChanged); });
}

void TopPanelController::screensChanged()
{
    refreshGaps();
    // If the target is gone (the QPointer is cleared or the screen is no longer listed), the panel
    // closes and moves to the screen in use; otherwise moveTo re-places the window with the fresh
    // gap.
    if (m_target == nullptr || !QGuiApplication::screens().contains(m_target.data())) {
        close();
        moveTo(screenInUse());
    } else {
        moveTo(m_target);
    }
    publishZones();
}

} // namespace vantor
