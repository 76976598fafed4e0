#include "panels/ToastController.h"
#include "common/Log.h"

#include "panels/OverlayWindow.h"
#include "platform/ReducedMotion.h"
#include "platform/ScreenChoice.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <QScreen>

namespace vantor {

ToastController::ToastController(QQmlEngine& engine, platform::WindowEffects& effects,
                                 const platform::Workspace& workspace, const platform::ReducedMotion& reducedMotion,
                                 Scheduler* scheduler, QObject* parent)
    : QObject(parent), m_engine(engine), m_effects(effects), m_workspace(workspace), m_reducedMotion(reducedMotion),
      m_scheduler(schedulerOrOwn(scheduler, m_ownScheduler))
{
    connect(&m_state, &ToastState::messageChanged, this, &ToastController::syncView);
    connect(&m_state, &ToastState::reducedMotionChanged, this, &ToastController::syncView);
    connect(&m_state, &ToastState::isVisibleChanged, this, &ToastController::syncView);
}

ToastController::~ToastController()
{
    if (m_hideTask)
        m_scheduler.cancel(*m_hideTask);
}

QScreen* ToastController::activeScreen() const
{
    return platform::ScreenChoice::inUse(m_workspace);
}

void ToastController::show(const QString& message)
{
    QScreen* screen = activeScreen();
    if (!m_panel)
        createPanel();
    // Without its view the toast window would only be an empty (or, without a compositor,
    // black) box on the screen.
    if (m_panel->rootObject() == nullptr)
        return;
    if (screen != nullptr) {
        const QRect frame = screen->geometry();
        const QPoint origin(frame.x() + frame.width() / 2 - windowSize.width() / 2, frame.y() + topOffset);
        m_panel->place(QRect(origin, windowSize));
    }
    m_panel->show();
    m_panel->raise();
    m_state.setMessage(message);
    m_state.setVisible(true, m_reducedMotion.isOn());
    if (m_hideTask)
        m_scheduler.cancel(*m_hideTask);
    m_hideTask = m_scheduler.runAfter(visibleTime, [this] { fadeOut(); });
}

void ToastController::createPanel()
{
    m_panel = std::make_unique<OverlayWindow>(m_engine, m_effects, OverlayWindow::Level::AboveFullScreen,
                                              OverlayWindow::Role::Notice);
    m_panel->setTitle(QStringLiteral("Vantor toast"));
    m_panel->resize(windowSize);
    m_panel->setIgnoresMouseEvents(true);
    if (!m_panel->loadView(QStringLiteral("Toast")))
        qCWarning(lcPanels) << "the toast view did not load; no toast is shown";
    syncView();
}

void ToastController::syncView()
{
    QQuickItem* view = m_panel ? m_panel->rootObject() : nullptr;
    if (view == nullptr)
        return;
    // The motion first: the view animates the change of "shown" with it.
    view->setProperty("message", m_state.message());
    view->setProperty("reducedMotion", m_state.reducedMotion());
    view->setProperty("shown", m_state.isVisible());
}

void ToastController::fadeOut()
{
    m_state.setVisible(false, m_reducedMotion.isOn());
    m_hideTask = m_scheduler.runAfter(fadeOutTime, [this] { orderOut(); });
}

void ToastController::orderOut()
{
    m_hideTask.reset();
    m_panel->hide();
}

} // namespace vantor
