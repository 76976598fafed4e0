#include "common/Log.h"

#include <QByteArray>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <syslog.h>

namespace vantor {

Q_LOGGING_CATEGORY(lcApp, "vantor.app", QtWarningMsg)
Q_LOGGING_CATEGORY(lcClipboard, "vantor.clipboard", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "vantor.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPanels, "vantor.panels", QtWarningMsg)
Q_LOGGING_CATEGORY(lcShelf, "vantor.shelf", QtWarningMsg)
Q_LOGGING_CATEGORY(lcKeyboard, "vantor.keyboard", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPlatform, "vantor.platform", QtWarningMsg)
Q_LOGGING_CATEGORY(lcX11, "vantor.platform.x11", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWayland, "vantor.platform.wayland", QtWarningMsg)

namespace {
std::atomic<LogSink> testSink{nullptr};
std::once_flag syslogOpened;
} // namespace

void logLine(const QString& line)
{
    if (LogSink sink = testSink.load())
        sink(line);
    const QByteArray utf8 = line.toUtf8();
    std::call_once(syslogOpened, [] { openlog("vantor", LOG_PID, LOG_USER); });
    syslog(LOG_NOTICE, "%s", utf8.constData());
    std::fprintf(stderr, "%s\n", utf8.constData());
}

void setLogSinkForTesting(LogSink sink)
{
    testSink.store(sink);
}

} // namespace vantor
