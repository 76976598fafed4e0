#include "platform/Locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

QString makePrivateDirectory(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isDir())
        return QStringLiteral("%1 exists and is not a directory").arg(path);
    if (!info.exists() && !QDir().mkpath(path))
        return QStringLiteral("cannot create the directory %1").arg(path);
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QStringLiteral("cannot restrict the permissions of %1").arg(path);
    return {};
}

} // namespace vantor::platform
