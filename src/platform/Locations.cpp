#include "platform/Locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace vantor::platform {

namespace {

QString xdgDirectory(const char* variable, const QString& fallbackBelowHome)
{
    QString base = qEnvironmentVariable(variable);
    // The XDG spec says relative paths are invalid and must be ignored.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QLatin1Char('/') + fallbackBelowHome;
    return QDir::cleanPath(base + QStringLiteral("/Vantor"));
}

} // namespace

QString dataDirectory()
{
    const QString overridden = qEnvironmentVariable("VANTOR_DATA_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(QDir(overridden).absolutePath());
    return xdgDirectory("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString configDirectory()
{
    const QString overridden = qEnvironmentVariable("VANTOR_CONFIG_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(QDir(overridden).absolutePath());
    return xdgDirectory("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString makePrivateDirectory(const QString& path, bool* created)
{
    if (created)
        *created = false;
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        return QStringLiteral("%1 exists and is not a directory").arg(path);
    if (info.exists())
        return {};
    const QString parent = QFileInfo(QDir::cleanPath(path)).path();
    if (!QDir().mkpath(parent))
        return QStringLiteral("cannot create the directory %1").arg(parent);
    // Private from the start: a directory made with wider access and restricted afterwards
    // could be opened by someone else in between.
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0) {
        if (errno == EEXIST && QFileInfo(path).isDir())
            return {};
        return QStringLiteral("cannot create the directory %1: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (created)
        *created = true;
    return {};
}

bool openNewPrivateFile(QFile& file)
{
    // NewOnly is O_EXCL: it neither follows nor replaces a symbolic link in the way.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                     QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace vantor::platform
