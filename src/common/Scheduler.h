#pragma once

#include <QHash>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

class QTimer;

namespace vantor {

// Runs functions later on the main thread. Tests use one whose time they step by hand.
class Scheduler {
public:
    using TaskId = quint64;

    virtual ~Scheduler() = default;

    // Runs `task` once, `delay` from now.
    virtual TaskId runAfter(std::chrono::milliseconds delay, std::function<void()> task) = 0;

    // Drops a task that has not run yet; ids of tasks that ran or were dropped are ignored.
    virtual void cancel(TaskId id) = 0;
};

// Scheduler on Qt timers of the calling thread's event loop.
class TimerScheduler final : public QObject, public Scheduler {
    Q_OBJECT
public:
    using QObject::QObject;

    TaskId runAfter(std::chrono::milliseconds delay, std::function<void()> task) override;
    void cancel(TaskId id) override;

private:
    QHash<TaskId, QTimer*> m_timers;
    TaskId m_lastId = 0;
};

// `given`, else a TimerScheduler made into `own`: for owners whose tests bring their own.
Scheduler& schedulerOrOwn(Scheduler* given, std::unique_ptr<TimerScheduler>& own);

} // namespace vantor
