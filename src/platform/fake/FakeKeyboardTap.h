#pragma once

#include "platform/TapDevice.h"

#include <QList>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace vantor::platform {

// A keyboard tap device in memory, the fake backend's trigger source and input observer
// (through TapRunner). Tests play the user (post events, which the tap thread's next pump
// delivers) and the desktop (trust, refused grabs, a broken connection), and read back what
// was asked of it: open/close, the grabs over time, the thread it ran on, and which key
// presses the grabs let through to the focused application. Every member is thread-safe.
class FakeKeyboardTap final : public TapDevice {
public:
    FakeKeyboardTap() = default;

    // -- the desktop
    // Whether the tap may run (isTrusted, and whether open succeeds). Initially true.
    void setTrusted(bool trusted);
    // What obstacle() reports while the tap is not trusted. Initially NoDisplay.
    void setObstacle(TapObstacle obstacle);
    // open() takes this long before it answers (a slow display).
    void setOpenDelay(std::chrono::milliseconds delay);
    // These combinations belong to another program: setGrabs refuses them.
    void setTakenGrabs(const QList<KeyGrab>& taken);
    // False: the tap stops working (the connection broke); a waiting pump returns, as a
    // closed connection wakes a real one. Initially true.
    void setHealthy(bool healthy);

    // -- the user
    // Delivered by the next pump while the tap is open; else it only reaches the focused
    // application.
    void post(const TapEvent& event);
    void postKeyDown(qint64 keyCode, quint64 flags = 0);
    void postFlagsChanged(qint64 keyCode, quint64 flags);
    // Waits until every posted event has been handed to the handler; false on timeout.
    bool waitUntilDelivered(std::chrono::milliseconds timeout);

    // -- what was asked
    bool isOpen() const;
    int openCount() const;
    int closeCount() const;
    int pumpCount() const; // pump() calls that returned
    // The timeout of the pump() that is waiting or ran last.
    std::chrono::milliseconds lastPumpTimeout() const;
    int promptCount() const;
    int wakeCount() const;
    TapGrabs grabs() const; // held now; empty while closed
    QList<TapGrabs> grabHistory() const; // every setGrabs call, in order
    QString threadName() const; // QThread object name of the last open()
    // The key presses that reached the focused application: those no grab held when they
    // were delivered.
    QList<TapEvent> passedToFocus() const;
    // Waits until `done` holds; false on timeout. `done` may use the accessors below.
    bool waitFor(const std::function<bool(const FakeKeyboardTap&)>& done, std::chrono::milliseconds timeout) const;

    bool isTrusted() const override;
    TapObstacle obstacle() const override;
    void promptForTrust() override;
    bool open(TapHandler& handler) override;
    bool setGrabs(const TapGrabs& grabs) override;
    QList<KeyGrab> refusedGrabs() const override;
    void pump(std::chrono::milliseconds timeout) override;
    void wake() override;
    bool isHealthy() const override;
    void close() override;

private:
    void changed(); // call with m_lock held
    bool isGrabbed(const TapEvent& event) const; // call with m_lock held

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    quint64 m_generation = 0; // moves with every change, for waitFor
    bool m_trusted = true;
    TapObstacle m_obstacle = TapObstacle::NoDisplay;
    bool m_healthy = true;
    std::chrono::milliseconds m_openDelay{0};
    QList<KeyGrab> m_taken;

    std::deque<TapEvent> m_queue;
    int m_delivering = 0;
    bool m_woken = false;

    TapHandler* m_handler = nullptr;
    TapGrabs m_grabs;
    QList<TapGrabs> m_grabHistory;
    QList<TapEvent> m_passedToFocus;
    QString m_threadName;
    int m_openCount = 0;
    int m_closeCount = 0;
    int m_pumps = 0;
    std::chrono::milliseconds m_lastPumpTimeout{0};
    int m_prompts = 0;
    int m_wakes = 0;
};

} // namespace vantor::platform
