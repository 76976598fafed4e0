#pragma once

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace vantor {

// An eventfd that a worker thread polls beside its other descriptors, so that another thread
// can wake it: wake() from any thread, drain() on the worker once poll found it readable.
class WakeUpFd {
public:
    WakeUpFd() : m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~WakeUpFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    WakeUpFd(const WakeUpFd&) = delete;
    WakeUpFd& operator=(const WakeUpFd&) = delete;

    int fd() const { return m_fd; }

    void wake() const
    {
        if (m_fd < 0)
            return;
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_fd, &one, sizeof one);
    }

    void drain() const
    {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(m_fd, &count, sizeof count);
    }

private:
    int m_fd;
};

} // namespace vantor
