#pragma once

#include <QByteArray>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

struct wl_display;
struct wl_event_source;

namespace vantor::test {

// A Wayland server that offers only a seat and no clipboard manager protocol, as GNOME's
// compositor does; enough for a client that reads the registry. Runs on a thread of its own.
class BareCompositor {
public:
    BareCompositor();
    ~BareCompositor();
    BareCompositor(const BareCompositor&) = delete;
    BareCompositor& operator=(const BareCompositor&) = delete;

    // Absolute path of its socket (a WAYLAND_DISPLAY value); empty when it could not start.
    QByteArray socketPath() const { return m_socketPath; }

private:
    void run();

    QTemporaryDir m_folder;
    QByteArray m_socketPath;
    wl_display* m_display = nullptr;
    int m_stopFd = -1;
    wl_event_source* m_stopSource = nullptr;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

} // namespace vantor::test
