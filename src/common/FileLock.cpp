#include "common/FileLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace vantor {

namespace {

bool lockNow(int fd, bool wait)
{
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace

FileLock::FileLock(const QString& lockPath, int waitMs)
{
    const QByteArray path = QFile::encodeName(lockPath);
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (m_fd < 0)
        return;
    if (waitMs < 0) {
        m_held = lockNow(m_fd, true);
        return;
    }
    // flock has no timeout of its own. Holders keep the lock for a few milliseconds, so
    // retrying at a short interval for a bounded time costs nothing while nobody holds it,
    // and a holder that was stopped cannot freeze the waiter.
    const QDeadlineTimer deadline(waitMs);
    while (!(m_held = lockNow(m_fd, false)) && errno == EWOULDBLOCK && !deadline.hasExpired())
        QThread::msleep(5);
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace vantor
