#pragma once

#include "platform/TapPolicy.h"
#include "platform/TriggerSource.h"

#include <QString>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace vantor::test {

// A keyboard policy for tests of the platform side: wants the grabs a test sets, and keeps
// what the backend tells it (each event, each change of the trigger, the loss of the input
// thread) with the thread it was told on. Thread-safe.
class RecordingTapPolicy final : public platform::TapPolicy {
public:
    void want(const platform::TapGrabs& grabs, std::optional<std::chrono::milliseconds> expiresIn = std::nullopt)
    {
        std::lock_guard guard(m_lock);
        m_wanted = grabs;
        m_expiresIn = expiresIn;
    }

    // What the backend told, as lines: "key CODE", "held", "taken", "lost".
    std::vector<std::string> reports() const
    {
        std::lock_guard guard(m_lock);
        return m_reports;
    }
    std::vector<QString> threads() const
    {
        std::lock_guard guard(m_lock);
        return m_threads;
    }
    // How often `keyCode` went down with exactly `modifiers` (repeats not counted).
    int presses(qint64 keyCode, quint64 modifiers = 0) const
    {
        std::lock_guard guard(m_lock);
        return int(std::count_if(m_events.cbegin(), m_events.cend(), [&](const platform::TapEvent& e) {
            return e.type == platform::TapEvent::Type::KeyDown && !e.isRepeat && e.keyCode == keyCode
                && (e.flags & platform::ModifierFlag::Mask) == modifiers;
        }));
    }

    // Waits up to five seconds for `done`.
    bool waitFor(const std::function<bool()>& done) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            QThread::msleep(2);
        }
        return true;
    }
    bool waitForReports(std::size_t count) const
    {
        return waitFor([&] { return reports().size() >= count; });
    }

    // Asked when inputLost() comes: whether `source` still said it ran then.
    const platform::TriggerSource* source = nullptr;
    std::atomic<bool> runningAtLoss{true};

    void decide(const platform::TapEvent& event) override
    {
        std::lock_guard guard(m_lock);
        m_events.push_back(event);
        note("key " + std::to_string(event.keyCode));
    }
    platform::TapGrabs wantedGrabs() override
    {
        std::lock_guard guard(m_lock);
        return m_wanted;
    }
    std::optional<std::chrono::milliseconds> grabsExpireIn() override
    {
        std::lock_guard guard(m_lock);
        return m_expiresIn;
    }
    void triggerHeldChanged(bool held) override
    {
        std::lock_guard guard(m_lock);
        note(held ? "held" : "taken");
    }
    void inputLost() override
    {
        runningAtLoss = source && source->isRunning();
        std::lock_guard guard(m_lock);
        note("lost");
    }

private:
    void note(const std::string& line) // with m_lock held
    {
        m_reports.push_back(line);
        m_threads.push_back(QThread::currentThread()->objectName());
    }

    mutable std::mutex m_lock;
    platform::TapGrabs m_wanted;
    std::optional<std::chrono::milliseconds> m_expiresIn;
    std::vector<platform::TapEvent> m_events;
    std::vector<std::string> m_reports;
    std::vector<QString> m_threads;
};

} // namespace vantor::test
