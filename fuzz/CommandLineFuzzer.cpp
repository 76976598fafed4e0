// The command line: whatever arguments it is given (split at NUL bytes), it answers with an
// exit status and never crashes. It runs against a data and a configuration folder of its
// own, without a session bus; arguments that would copy real files onto the shelf are not
// run.
#include "FuzzSupport.h"

#include "cli/CommandLine.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace vantor;

namespace {

std::FILE* sink()
{
    static std::FILE* file = std::fopen("/dev/null", "w");
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QTemporaryDir folder;
    qputenv("VANTOR_DATA_DIR", QFile::encodeName(folder.path() + QStringLiteral("/data")));
    qputenv("VANTOR_CONFIG_DIR", QFile::encodeName(folder.path() + QStringLiteral("/config")));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // No bus is found at the default place either.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> parts = fuzz::bytesOf(data, size).split('\0');
    QStringList arguments;
    for (const QByteArray& part : parts)
        arguments.append(QString::fromUtf8(part));
    if (arguments.contains(QStringLiteral("add")))
        return 0;
    const int status = cli::run(arguments, sink(), sink(), {});
    VANTOR_FUZZ_CHECK(status >= 0 && status <= 2);
    return 0;
}
