#include "panels/ToastController.h"
#include "common/Log.h"

#include "panels/OverlayWindow.h"
#include "platform/ReducedMotion.h"
#include "platform/ScreenChoice.h"

#include <QLoggingCategory>
#include <QScreen>

namespace vantor {

ToastController::ToastController(QQmlEngine& engine, platform::WindowEffects& effects,
                                 const platform::Workspace& workspace, const platform::ReducedMotion& reducedMotion,
                                 Scheduler* scheduler, QObject* parent)
    : QObject(parent), m_engine(engine), m_effects(effects), m_workspace(workspace), m_reducedMotion(reducedMotion),
      m_scheduler(schedulerOrOwn(scheduler, m_ownScheduler))
{
    connect(&m_state, &ToastState::actionTriggered, this, &ToastController::takeAction);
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
    show(message, QString());
}

void ToastController::show(const QString& message, const QString& actionLabel)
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
    m_panel->setIgnoresMouseEvents(actionLabel.isEmpty());
    m_panel->show();
    m_panel->raise();
    m_state.setMessage(message);
    m_state.setActionLabel(actionLabel);
    m_actionOffered = !actionLabel.isEmpty();
    m_state.setVisible(true, m_reducedMotion.isOn());
    if (m_hideTask)
        m_scheduler.cancel(*m_hideTask);
    m_hideTask = m_scheduler.runAfter(actionLabel.isEmpty() ? visibleTime : actionVisibleTime, [this] { fadeOut(); });
}

void ToastController::takeAction()
{
    // Once per toast: the toast goes at once and its action with it.
    if (!m_actionOffered)
        return;
    if (m_hideTask)
        m_scheduler.cancel(*m_hideTask);
    fadeOut();
    Q_EMIT actionTriggered();
}

void ToastController::createPanel()
{
    m_panel = std::make_unique<OverlayWindow>(m_engine, m_effects, OverlayWindow::Level::AboveFullScreen,
                                              OverlayWindow::Role::Notice);
    m_panel->setTitle(QStringLiteral("Vantor toast"));
    m_panel->resize(windowSize);
    m_panel->setIgnoresMouseEvents(true);
    if (!m_panel->loadView(QStringLiteral("Toast"),
                           {{QStringLiteral("toastState"), QVariant::fromValue<QObject*>(&m_state)}}))
        qCWarning(lcPanels) << "the toast view did not load; no toast is shown";
}

void ToastController::fadeOut()
{
    // A fading toast offers nothing any more.
    m_actionOffered = false;
    m_panel->setIgnoresMouseEvents(true);
    m_state.setVisible(false, m_reducedMotion.isOn());
    m_hideTask = m_scheduler.runAfter(fadeOutTime, [this] { orderOut(); });
}

void ToastController::orderOut()
{
    m_hideTask.reset();
    m_panel->hide();
}

} // namespace vantor
