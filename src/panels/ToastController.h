#pragma once

#include "common/Scheduler.h"
#include "panels/ToastState.h"

#include <QObject>
#include <QSize>

#include <chrono>
#include <memory>
#include <optional>

class QQmlEngine;
class QScreen;

namespace vantor {

class OverlayWindow;
namespace platform {
class ReducedMotion;
class WindowEffects;
class Workspace;
} // namespace platform

// Shows short one-line confirmations near the top of the screen under the pointer. The
// toast never takes focus, and takes clicks only while it offers an action, so it may appear
// while another application is in front. Main thread only; one instance for the whole program.
class ToastController : public QObject {
    Q_OBJECT
public:
    static constexpr QSize windowSize{600, 80};
    // From the top edge of the screen to the top edge of the toast window.
    static constexpr int topOffset = 60;
    static constexpr std::chrono::milliseconds visibleTime{1800};
    // A toast that offers an action stays long enough to be read and clicked.
    static constexpr std::chrono::milliseconds actionVisibleTime{6000};
    static constexpr std::chrono::milliseconds fadeOutTime{300};

    // `reducedMotion` is asked at every change of the toast's visibility. Without a scheduler
    // the controller runs its timers on the event loop.
    ToastController(QQmlEngine& engine, platform::WindowEffects& effects, const platform::Workspace& workspace,
                    const platform::ReducedMotion& reducedMotion, Scheduler* scheduler = nullptr,
                    QObject* parent = nullptr);
    ~ToastController() override;

    // Shows `message` (already localised) as the toast, replacing one that is visible or
    // fading; it disappears visibleTime after the latest call.
    void show(const QString& message);
    // The same with an action (`actionLabel`, localised) that a click on the toast takes:
    // actionTriggered() follows, once, unless another toast replaced this one first.
    void show(const QString& message, const QString& actionLabel);

    const ToastState& state() const { return m_state; }
    // The toast window, absent until the first show and then kept.
    OverlayWindow* panel() const { return m_panel.get(); }

    // The screen the toast shows on: the one under the pointer, else the one of the active
    // window, else the primary screen.
    QScreen* activeScreen() const;

Q_SIGNALS:
    void actionTriggered();

private:
    void takeAction();
    void createPanel();
    void fadeOut();
    void orderOut();

    QQmlEngine& m_engine;
    platform::WindowEffects& m_effects;
    const platform::Workspace& m_workspace;
    const platform::ReducedMotion& m_reducedMotion;
    std::unique_ptr<TimerScheduler> m_ownScheduler;
    Scheduler& m_scheduler;
    ToastState m_state;
    std::unique_ptr<OverlayWindow> m_panel;
    std::optional<Scheduler::TaskId> m_hideTask;
    bool m_actionOffered = false;
};

} // namespace vantor
