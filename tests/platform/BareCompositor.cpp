#include "BareCompositor.h"

#include <wayland-server.h>

#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace vantor::test {

namespace {

void bindSeat(wl_client* client, void*, uint32_t version, uint32_t id)
{
    wl_resource_create(client, &wl_seat_interface, int(version), id);
}

int listeningSocket(const QByteArray& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(fd, 8) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

BareCompositor::BareCompositor()
{
    const QByteArray path = m_folder.filePath(QStringLiteral("wayland-bare")).toLocal8Bit();
    const int fd = listeningSocket(path);
    if (fd < 0)
        return;
    m_display = wl_display_create();
    wl_global_create(m_display, &wl_seat_interface, 7, nullptr, bindSeat);
    if (wl_display_add_socket_fd(m_display, fd) != 0) {
        ::close(fd);
        wl_display_destroy(m_display);
        m_display = nullptr;
        return;
    }
    m_socketPath = path;
    // wl_display_terminate() before wl_display_run() has started would be lost: stop by a
    // descriptor of our own in the same loop instead.
    m_stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_stopSource = wl_event_loop_add_fd(wl_display_get_event_loop(m_display), m_stopFd, WL_EVENT_READABLE,
        [](int, uint32_t, void* data) {
            static_cast<BareCompositor*>(data)->m_stop = true;
            return 0;
        },
        this);
    m_thread = std::thread([this] { run(); });
}

void BareCompositor::run()
{
    wl_event_loop* loop = wl_display_get_event_loop(m_display);
    while (!m_stop) {
        wl_display_flush_clients(m_display);
        wl_event_loop_dispatch(loop, -1);
    }
}

BareCompositor::~BareCompositor()
{
    if (!m_display)
        return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_stopFd, &one, sizeof one);
    m_thread.join();
    wl_event_source_remove(m_stopSource);
    wl_display_destroy_clients(m_display);
    wl_display_destroy(m_display);
    ::close(m_stopFd);
}

} // namespace vantor::test
