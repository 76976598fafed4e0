#pragma once

#include "common/Scheduler.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace vantor::test {

// A scheduler whose clock moves only when the test says so; due tasks run in time order.
class ManualScheduler final : public Scheduler {
public:
    TaskId runAfter(std::chrono::milliseconds delay, std::function<void()> task) override
    {
        m_tasks.push_back({m_now + delay, ++m_lastId, std::move(task)});
        return m_lastId;
    }

    void cancel(TaskId id) override
    {
        std::erase_if(m_tasks, [id](const Task& task) { return task.id == id; });
    }

    void advance(std::chrono::milliseconds step)
    {
        const auto until = m_now + step;
        for (;;) {
            auto next = std::min_element(m_tasks.begin(), m_tasks.end(), [](const Task& a, const Task& b) {
                return a.due != b.due ? a.due < b.due : a.id < b.id;
            });
            if (next == m_tasks.end() || next->due > until)
                break;
            m_now = next->due;
            auto task = std::move(next->run);
            m_tasks.erase(next);
            task();
        }
        m_now = until;
    }

    std::chrono::milliseconds now() const { return m_now; }
    std::size_t pending() const { return m_tasks.size(); }

private:
    struct Task {
        std::chrono::milliseconds due;
        TaskId id;
        std::function<void()> run;
    };

    std::vector<Task> m_tasks;
    std::chrono::milliseconds m_now{0};
    TaskId m_lastId = 0;
};

} // namespace vantor::test
