#include "platform/FileUrl.h"

#include <QDir>

namespace vantor::platform {

std::optional<QString> localFilePath(const QUrl& url)
{
    if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Another host's path names some other machine's file, even where the same path exists here.
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    if (!url.userInfo().isEmpty() || url.port() != -1 || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!bytes.startsWith('/') || bytes.contains('\0'))
        return std::nullopt;
    const QString path = QString::fromUtf8(bytes);
    // File names are UTF-8 here; other bytes could not name the file again.
    if (path.toUtf8() != bytes)
        return std::nullopt;
    QString normalised = QDir::cleanPath(path);
    // cleanPath keeps ".." above the root, where it stays at the root.
    while (normalised.startsWith(QLatin1String("/../")))
        normalised.remove(0, 3);
    return normalised == QLatin1String("/..") ? QStringLiteral("/") : normalised;
}

} // namespace vantor::platform
