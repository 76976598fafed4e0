#include "settings/SettingsFile.h"

#include "settings/SettingCodec.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vantor {

namespace {

using Outcome = SettingsFileRead::Outcome;

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a directory, not a regular file");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device, not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket, not a regular file");
    return QStringLiteral("not a regular file");
}

QByteArray realPath(const QByteArray& path)
{
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.constData(), nullptr), &std::free);
    return resolved ? QByteArray(resolved.get()) : QByteArray();
}

bool isInside(const QByteArray& path, const QByteArray& folder)
{
    if (folder.isEmpty())
        return false;
    const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
    return path.startsWith(prefix);
}

// Where a name leads, found without opening anything, so that a named pipe or a device is
// never opened at all.
struct Examined {
    enum class Kind { Missing, Regular, Refused };
    Kind kind = Kind::Missing;
    QByteArray target; // for Regular: the name itself, or where its link resolves to
    QString problem;   // for Refused
};

Examined refusal(QString problem)
{
    return {Examined::Kind::Refused, {}, std::move(problem)};
}

Examined examine(const QString& filePath, const QString& directory)
{
    const QByteArray name = QFile::encodeName(filePath);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        return refusal(QStringLiteral("unreadable: %1").arg(errorText(errno)));
    }
    QByteArray target = name;
    if (S_ISLNK(info.st_mode)) {
        target = realPath(name);
        if (target.isEmpty())
            return refusal(QStringLiteral("a symbolic link that leads nowhere: %1").arg(errorText(errno)));
        // A link elsewhere could lead to anything on the system; one inside the folder keeps
        // the settings where the user expects them.
        if (!isInside(target, realPath(QFile::encodeName(directory)))) {
            return refusal(QStringLiteral("a symbolic link to %1, outside %2")
                               .arg(QFile::decodeName(target), directory));
        }
        if (::stat(target.constData(), &info) != 0)
            return refusal(QStringLiteral("unreadable: %1").arg(errorText(errno)));
    }
    if (!S_ISREG(info.st_mode))
        return refusal(kindOf(info.st_mode));
    return {Examined::Kind::Regular, target, {}};
}

SettingsFileRead failed(Outcome outcome, QString problem)
{
    SettingsFileRead read;
    read.outcome = outcome;
    read.problem = std::move(problem);
    return read;
}

SettingsFileRead tooLarge(const QString& size)
{
    return failed(Outcome::TooLarge,
                  QStringLiteral("%1, larger than the %2 bytes a settings file may have").arg(size).arg(maxSettingsFileSize));
}

SettingsFileRead parse(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return failed(Outcome::Empty, {});
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return failed(Outcome::Damaged, QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset));
    if (!document.isObject())
        return failed(Outcome::Damaged, QStringLiteral("the top level is not a JSON object"));

    SettingsFileRead read;
    read.outcome = Outcome::Read;
    const QJsonObject entries = document.object();
    for (auto entry = entries.constBegin(); entry != entries.constEnd(); ++entry) {
        if (const auto decoded = decodeSetting(entry.value()))
            read.contents.values.insert(entry.key(), *decoded);
        else
            read.contents.unreadable.insert(entry.key(), entry.value());
    }
    return read;
}

} // namespace

SettingsFileRead readSettingsFile(const QString& filePath, const QString& directory)
{
    const Examined examined = examine(filePath, directory);
    if (examined.kind == Examined::Kind::Missing)
        return {};
    if (examined.kind == Examined::Kind::Refused)
        return failed(Outcome::Refused, examined.problem);

    // O_NONBLOCK: should a named pipe be swapped in after the check above, opening it must
    // not wait for a writer.
    const int fd = ::open(examined.target.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            return {};
        return failed(Outcome::Refused, QStringLiteral("unreadable: %1").arg(errorText(errno)));
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return failed(Outcome::Refused, QStringLiteral("unreadable: %1").arg(errorText(errno)));
    if (!S_ISREG(info.st_mode))
        return failed(Outcome::Refused, kindOf(info.st_mode));
    if (info.st_size > maxSettingsFileSize)
        return tooLarge(QStringLiteral("%1 bytes").arg(info.st_size));

    QByteArray bytes;
    bytes.reserve(info.st_size);
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return failed(Outcome::Refused, QStringLiteral("unreadable: %1").arg(errorText(errno)));
        if (count == 0)
            break;
        // The file may grow while it is read.
        if (bytes.size() + count > maxSettingsFileSize)
            return tooLarge(QStringLiteral("it grew while being read"));
        bytes.append(buffer.data(), count);
    }
    return parse(bytes);
}

QString replaceObstacle(const QString& filePath, const QString& directory)
{
    const Examined examined = examine(filePath, directory);
    return examined.kind == Examined::Kind::Refused ? examined.problem : QString();
}

} // namespace vantor
