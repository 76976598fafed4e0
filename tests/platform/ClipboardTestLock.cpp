#include "ClipboardTestLock.h"

#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vantor::test {

namespace {

xcb_connection_t* connectWithin(QDeadlineTimer deadline)
{
    for (;;) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (!xcb_connection_has_error(connection) || deadline.hasExpired())
            return connection;
        xcb_disconnect(connection);
        QThread::msleep(50);
    }
}

} // namespace

void ClipboardTestLock::SetUp()
{
    QString display = qEnvironmentVariable("DISPLAY");
    display.replace(QLatin1Char(':'), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('_'));
    const QByteArray path = QFile::encodeName(QDir::tempPath() + QStringLiteral("/vantor-clipboard-tests") + display
        + QStringLiteral(".lock"));
    // Close-on-exec, so that a clipboard owner started by a test never keeps the lock.
    m_fd = ::open(path.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(m_fd, 0) << "cannot open " << path.constData();
    ASSERT_EQ(::flock(m_fd, LOCK_EX), 0);
    m_connection = connectWithin(QDeadlineTimer(5000));
    ASSERT_FALSE(xcb_connection_has_error(m_connection)) << "no X server on DISPLAY";
}

void ClipboardTestLock::TearDown()
{
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace vantor::test
