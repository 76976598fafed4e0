#include "panels/FloatPanelController.h"
#include "common/Log.h"

#include "clipboard/ClipHistory.h"
#include "panels/PanelTabSource.h"
#include "panels/OverlayWindow.h"
#include "platform/ReducedMotion.h"
#include "platform/ScreenChoice.h"
#include "platform/WindowEffects.h"
#include "platform/Workspace.h"
#include "settings/AppSettings.h"

#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace vantor {
namespace {


using namespace std::chrono_literals;

// Drawn by the view with the same radius.
constexpr qreal cornerRadius = 20;

constexpr int leftButton = 1;
constexpr int rightButton = 3;

const QString panelViewResource = QStringLiteral(":/qt/qml/Vantor/PanelView.qml");

QUrl defaultContentSource()
{
    if (!QFile::exists(panelViewResource))
        return {};
    return QUrl(QStringLiteral("qrc") + panelViewResource);
}

QSizeF sizeFromSettings(const AppSettings& settings)
{
    return FloatPanelPlacement::sizeFor(settings.panelSize(), settings.cursorExtraHeight());
}

} // namespace

FloatPanelController::FloatPanelController(QQmlEngine& engine, platform::WindowEffects& effects,
                                           ClipHistory& history, const PanelTabs& tabs, AppSettings& settings,
                                           platform::Workspace& workspace,
                                           const platform::ReducedMotion& reducedMotion, Scheduler* scheduler,
                                           QObject* parent)
    : Panel(parent), m_engine(engine), m_effects(effects), m_history(history), m_tabs(tabs), m_settings(settings),
      m_workspace(workspace), m_reducedMotion(reducedMotion),
      m_scheduler(schedulerOrOwn(scheduler, m_ownScheduler)), m_state(sizeFromSettings(settings), &m_session),
      m_keyboard(effects, settings, m_session, *this, QStringLiteral("the floating panel"))
{
    m_state.setContentSource(defaultContentSource());
    followKeyboard(m_keyboard);
    connect(&m_session, &PanelSessionState::activeTabChanged, &m_keyboard, &PanelKeyboard::updatePointerGrab);
    followSettings();
    watchScreens();
}

FloatPanelController::~FloatPanelController()
{
    for (const std::optional<Scheduler::TaskId>& task : {m_openTask, m_orderOutTask}) {
        if (task)
            m_scheduler.cancel(*task);
    }
}

FloatPanelPlacement::Placement FloatPanelController::placementOn(const QScreen& screen) const
{
    const QRectF area = screen.availableGeometry();
    const QSizeF size = sizeFromSettings(m_settings);
    if (m_openedAt)
        return FloatPanelPlacement::place(*m_openedAt, area, size);
    if (m_frontWindow && screen.geometry().contains(m_frontWindow->center()))
        return FloatPanelPlacement::centredOn(QRectF(*m_frontWindow).center(), area, size);
    return FloatPanelPlacement::centred(area, size);
}

void FloatPanelController::open(const PanelOpening& opening)
{
    if (m_open)
        return;
    QScreen* screen = platform::ScreenChoice::inUse(m_workspace, opening.pointer);
    if (screen == nullptr)
        return;
    if (!m_panel)
        createPanel();
    // A panel without its view would be an invisible window that takes clicks and keys.
    if (!viewLoaded()) {
        reportBrokenView();
        return;
    }
    m_previousWindow = windowToRestore();

    m_session.reset(true);
    m_session.setSearchQuery(QString());
    m_session.setCategoryFilter(std::nullopt);
    m_history.reloadIfUnreadable();

    m_openedAt = opening.pointer;
    m_frontWindow = opening.pointer ? std::nullopt : m_workspace.activeWindowGeometry();
    m_openedOn = screen;
    const FloatPanelPlacement::Placement placement = placementOn(*screen);
    m_panelRect = placement.panel;
    m_state.setTransparency(m_settings.cursorTransparency());
    m_state.setSize(placement.panel.size());
    m_state.setAnchor(placement.anchor);

    // Opened again while closing: the window stays where it is until it moves below.
    if (m_orderOutTask)
        m_scheduler.cancel(*std::exchange(m_orderOutTask, std::nullopt));
    m_open = true;
    Q_EMIT openChanged();
    m_panel->place(placement.window);
    m_panel->show();
    m_panel->raise();
    followSurface();
    m_keyboard.grabWhenMapped();
    // One turn later: the view has taken the closed look at the new place and grows from it.
    m_openTask = m_scheduler.runAfter(0ms, [this] { finishOpening(); });
}

void FloatPanelController::prepare()
{
    if (m_panel)
        return;
    createPanel();
    if (!viewLoaded()) {
        reportBrokenView();
        return;
    }
    // Done once out of sight, so that the first opening is as quick as the later ones and
    // holds the keyboard before the first key.
    const QSizeF panel = sizeFromSettings(m_settings);
    const QSize window = QSizeF(panel.width() + 2 * FloatPanelPlacement::shadowMargin,
                                panel.height() + 2 * FloatPanelPlacement::shadowMargin)
                             .toSize();
    followSurface();
    m_panel->warmUp(window);
}

void FloatPanelController::followAppearance()
{
    const QScreen* screen = m_open && m_panel ? m_openedOn.data() : nullptr;
    if (screen == nullptr)
        return;
    const FloatPanelPlacement::Placement placement = placementOn(*screen);
    m_panelRect = placement.panel;
    m_state.setTransparency(m_settings.cursorTransparency());
    m_state.setSize(placement.panel.size());
    m_state.setAnchor(placement.anchor);
    m_panel->place(placement.window);
    followSurface();
}

// The settings window's sliders show their effect on the open panel at once.
void FloatPanelController::followSettings()
{
    connect(&m_settings, &AppSettings::changed, this, [this](const QString& key) {
        if (key == SettingsKey::cursorTransparency || key == SettingsKey::cursorExtraHeight
            || key == SettingsKey::panelSize)
            followAppearance();
    });
}

void FloatPanelController::finishOpening()
{
    m_openTask.reset();
    m_state.setOpen(true, m_reducedMotion.isOn());
}

void FloatPanelController::setDragInProgress(bool dragging)
{
    m_dragInProgress = dragging;
    if (!dragging && std::exchange(m_closeAfterDrag, false))
        close();
}

void FloatPanelController::close()
{
    if (!m_open)
        return;
    if (m_dragInProgress) {
        m_closeAfterDrag = true;
        return;
    }
    m_open = false;
    Q_EMIT openChanged();
    if (m_openTask)
        m_scheduler.cancel(*std::exchange(m_openTask, std::nullopt));
    // Keys typed from now on belong to the application in front again.
    m_keyboard.release();
    m_state.setOpen(false, m_reducedMotion.isOn());
    const platform::WindowHandle taken = std::exchange(m_previousWindow, {});
    m_orderOutTask = m_scheduler.runAfter(orderOutDelay, [this, taken] {
        m_orderOutTask.reset();
        const platform::WindowHandle panelWindow = m_workspace.handleOf(*m_panel);
        orderOut();
        // Only a window manager that gave the panel the focus after all needs this; the
        // focus is not taken from a window the user has chosen meanwhile.
        if (!taken.isNull() && m_workspace.activeWindow() == panelWindow)
            m_workspace.activateWindow(taken);
    });
}

void FloatPanelController::orderOut()
{
    m_panel->hide();
}

platform::WindowHandle FloatPanelController::windowToRestore() const
{
    const std::optional<platform::RunningApplication> front = m_workspace.frontmostApplication();
    if (front && front->pid == m_workspace.ownPid())
        return {};
    return m_workspace.activeWindow();
}

bool FloatPanelController::handleNavigation(NavKey key)
{
    if (!m_open)
        return false;
    return m_session.handleNavigation(
        key, [this](PanelSessionState::Tab tab) { return m_session.navigationItems(m_tabs, tab); },
        [this](const ClipItem& item) { Q_EMIT itemActivated(item); });
}

void FloatPanelController::handleGlobalMouseDown(int button, QPoint globalPosition)
{
    if (!m_open || (button != leftButton && button != rightButton))
        return;
    if (m_session.activeTab() == PanelSessionState::Tab::Shelf)
        return;
    if (containsInPanel(globalPosition))
        return;
    close();
}

void FloatPanelController::handleFocusLost()
{
    // The shelf takes files dragged from other windows, which the user goes to for them.
    if (m_open && m_session.activeTab() != PanelSessionState::Tab::Shelf)
        close();
}

bool FloatPanelController::containsInPanel(QPoint globalPosition) const
{
    QPainterPath panel;
    panel.addRoundedRect(m_panelRect, cornerRadius, cornerRadius);
    return panel.contains(QPointF(globalPosition) + QPointF(0.5, 0.5));
}

void FloatPanelController::setContentModel(QObject* model)
{
    m_state.setContentModel(model);
    closeIfViewBroken();
}

void FloatPanelController::setContentSource(const QUrl& source)
{
    m_brokenViewReported = false;
    m_state.setContentSource(source);
    closeIfViewBroken();
}

void FloatPanelController::closeIfViewBroken()
{
    if (!m_open || viewLoaded())
        return;
    reportBrokenView();
    close();
}

bool FloatPanelController::viewLoaded() const
{
    return m_panel && m_panel->rootObject() != nullptr && !m_state.contentFailed();
}

void FloatPanelController::reportBrokenView()
{
    if (std::exchange(m_brokenViewReported, true))
        return;
    qCWarning(lcPanels) << "the floating panel's view did not load; the panel stays closed";
}

void FloatPanelController::createPanel()
{
    // Above every window, full-screen ones included, like the launchers and menus that bypass
    // the window manager: none keeps a managed window above a focused full-screen one.
    m_panel = std::make_unique<OverlayWindow>(m_engine, m_effects, OverlayWindow::Level::AboveFullScreen);
    m_keyboard.setWindow(m_panel.get());
    m_panel->setTitle(QStringLiteral("Vantor"));
    // Text over busy windows stays readable through a thin fill only where they are blurred.
    m_panel->setBlurBehind(true);
    connect(m_panel.get(), &OverlayWindow::warmedUp, this, [this] {
        if (!m_open)
            orderOut();
    });
    // A view that does not load is reported where the panel would show it.
    m_panel->loadView(QStringLiteral("FloatPanelRoot"),
                      {{QStringLiteral("panelState"), QVariant::fromValue<QObject*>(&m_state)}});
}

void FloatPanelController::followSurface()
{
    if (!m_panel)
        return;
    m_state.setTranslucent(m_panel->isTranslucent());
    m_state.setBlurredBehind(m_panel->isBlurred());
}

bool FloatPanelController::leavesPointerFree() const
{
    return m_session.activeTab() == PanelSessionState::Tab::Shelf;
}

void FloatPanelController::watchScreens()
{
    const auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &FloatPanelController::closeIfOffScreen);
    };
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens)
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        closeIfOffScreen();
    });
    // Sent before the screen leaves the list: look once it has gone.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] {
        QTimer::singleShot(0, this, &FloatPanelController::closeIfOffScreen);
    });
}

void FloatPanelController::closeIfOffScreen()
{
    if (!m_open || !m_panel)
        return;
    const QRect window = m_panel->geometry();
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        if (screen->geometry().intersects(window))
            return;
    }
    close();
}

} // namespace vantor
