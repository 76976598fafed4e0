#pragma once

#include "common/Locked.h"
#include "platform/InputObserver.h"
#include "platform/TapDevice.h"
#include "platform/TriggerSource.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace vantor::platform {

// How long a run waits for a starting device, and how often it asks again for key
// combinations another program held when they were taken.
struct TapRunnerTiming {
    std::chrono::milliseconds startTimeout{2000};
    std::chrono::milliseconds refusedGrabRetry{5000};
};

// Runs a TapDevice on a thread of its own for a TapPolicy: hands the policy every event,
// keeps the device's grabs what the policy wants (and asks again for those another program
// holds), and tells the policy when the device stops working. A device that observes and
// grabs serves as both trigger source and input observer, as X11's does.
class TapRunner final : public TriggerSource, public InputObserver, private TapHandler {
public:
    using Timing = TapRunnerTiming;

    explicit TapRunner(std::unique_ptr<TapDevice> device, Timing timing = {});
    // Ends the thread (waits for it).
    ~TapRunner() override;
    TapRunner(const TapRunner&) = delete;
    TapRunner& operator=(const TapRunner&) = delete;

    TapObstacle obstacle() const override { return m_device->obstacle(); }
    void requestAccess() override { m_device->promptForTrust(); }
    // Starts the thread unless one runs, and waits up to Timing::startTimeout for it to open
    // the device. A run that started for one policy serves only that one.
    bool start(TapPolicy& policy) override;
    void stop() override;
    bool isRunning() const override { return m_running.get(); }
    bool isObserving() const override { return m_running.get(); }
    // The device runs without the trigger when another program holds its plain
    // combination; it then still watches keys and clicks.
    bool isTriggerHeld() const override { return m_running.get() && m_triggerHeld.get(); }
    void updateGrabs() override { m_device->wake(); }

private:
    struct StartAttempt;

    void handleTapEvent(const TapEvent& event) override;
    void runThread(const std::shared_ptr<StartAttempt>& attempt);
    bool openDevice();
    void runLoop();
    bool checkDevice();
    void applyGrabs();
    void setGrabs(const TapGrabs& grabs);
    void updateTriggerHeld(const TapGrabs& grabs);
    std::chrono::milliseconds pumpTimeout() const;
    bool finishPreviousThread(std::chrono::steady_clock::time_point deadline);

    const std::unique_ptr<TapDevice> m_device;
    const Timing m_timing;
    // Set by start() before the thread that uses it begins.
    TapPolicy* m_policy = nullptr;

    Locked<bool> m_running{false};
    Locked<bool> m_triggerHeld{true};
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stopRequested{false};

    // Tap thread only.
    std::optional<TapGrabs> m_appliedGrabs;
    // Some of m_appliedGrabs were refused at this time; asked for again after refusedGrabRetry.
    std::optional<std::chrono::steady_clock::time_point> m_grabsRefusedAt;
};

// The runner `slot` refers to while anyone keeps it, else a new one over `makeDevice()`,
// kept in `slot`: a backend hands out one device as its trigger source and input observer.
std::shared_ptr<TapRunner> sharedTapRunner(std::weak_ptr<TapRunner>& slot,
                                           const std::function<std::unique_ptr<TapDevice>()>& makeDevice);

} // namespace vantor::platform
