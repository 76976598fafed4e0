#include "common/Scheduler.h"

#include <QTimer>

namespace vantor {

Scheduler::TaskId TimerScheduler::runAfter(std::chrono::milliseconds delay, std::function<void()> task)
{
    const TaskId id = ++m_lastId;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, id, task = std::move(task)] {
        // Forget the timer first: the task may schedule or cancel others.
        if (QTimer* done = m_timers.take(id))
            done->deleteLater();
        task();
    });
    m_timers.insert(id, timer);
    timer->start(delay);
    return id;
}

void TimerScheduler::cancel(TaskId id)
{
    if (QTimer* timer = m_timers.take(id)) {
        timer->stop();
        timer->deleteLater();
    }
}

Scheduler& schedulerOrOwn(Scheduler* given, std::unique_ptr<TimerScheduler>& own)
{
    if (given != nullptr)
        return *given;
    own = std::make_unique<TimerScheduler>();
    return *own;
}

} // namespace vantor
