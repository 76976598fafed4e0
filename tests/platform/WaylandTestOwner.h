#pragma once

#include "platform/wayland/DataControl.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

struct wl_display;
struct wl_proxy;

namespace vantor::test {

// Another client owning the Wayland clipboard (or the primary selection) of the test compositor with exactly the types
// and answers a test needs (wl-copy offers one type): it records what it was asked for, and
// can stay silent (takes the request and never writes nor closes). Serves on its own thread
// until destroyed, which empties the clipboard as an owner quitting does.
class WaylandTestOwner {
public:
    // Type → bytes; a type mapped to a null QByteArray is never answered.
    explicit WaylandTestOwner(const QMap<QByteArray, QByteArray>& answers,
                              platform::wayland::Selection selection = platform::wayland::Selection::Clipboard);
    ~WaylandTestOwner();
    WaylandTestOwner(const WaylandTestOwner&) = delete;
    WaylandTestOwner& operator=(const WaylandTestOwner&) = delete;

    bool isValid() const { return m_wakeFd >= 0; }
    // The types asked for so far, in order. Thread-safe.
    QList<QByteArray> requested() const;

private:
    static void onSend(void* data, wl_proxy* source, const char* mimeType, int32_t fd);
    static void onCancelled(void* data, wl_proxy* source);
    void serve();

    QMap<QByteArray, QByteArray> m_answers;
    wl_display* m_display = nullptr;
    std::unique_ptr<platform::wayland::DataControl> m_dataControl;
    wl_proxy* m_device = nullptr;
    wl_proxy* m_source = nullptr;
    int m_wakeFd = -1;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
    mutable std::mutex m_mutex;
    QList<QByteArray> m_requested; // guarded by m_mutex
    QList<int> m_silent; // descriptors held open, serving thread only
};

} // namespace vantor::test
