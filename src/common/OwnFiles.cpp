#include "common/OwnFiles.h"

#include <QFile>
#include <QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vantor::ownFiles {

namespace {

using Outcome = Read::Outcome;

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
    QByteArray target; // the name itself, or where its link resolves to
    QString problem;   // for Refused
};

Examined refusal(QString problem)
{
    return {Examined::Kind::Refused, {}, std::move(problem)};
}

Examined examine(const QString& filePath, const QString& linkFolder)
{
    const QByteArray name = QFile::encodeName(filePath);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {Examined::Kind::Missing, name, {}};
        return refusal(QStringLiteral("unreadable: %1").arg(errorText(errno)));
    }
    QByteArray target = name;
    if (S_ISLNK(info.st_mode)) {
        if (linkFolder.isEmpty())
            return refusal(QStringLiteral("a symbolic link, not a regular file"));
        target = realPath(name);
        if (target.isEmpty())
            return refusal(QStringLiteral("a symbolic link that leads nowhere: %1").arg(errorText(errno)));
        // A link elsewhere could lead to anything on the system; one inside the folder keeps
        // the file where the user expects it.
        if (!isInside(target, realPath(QFile::encodeName(linkFolder)))) {
            return refusal(QStringLiteral("a symbolic link to %1, outside %2")
                               .arg(QFile::decodeName(target), linkFolder));
        }
        if (::stat(target.constData(), &info) != 0)
            return refusal(QStringLiteral("unreadable: %1").arg(errorText(errno)));
    }
    if (!S_ISREG(info.st_mode))
        return refusal(kindOf(info.st_mode));
    return {Examined::Kind::Regular, target, {}};
}

Read failed(Outcome outcome, QString problem)
{
    Read read;
    read.outcome = outcome;
    read.problem = std::move(problem);
    return read;
}

Read tooLarge(const QString& size, qint64 maxBytes)
{
    return failed(Outcome::TooLarge, QStringLiteral("%1, larger than the %2 bytes this file may have").arg(size).arg(maxBytes));
}

bool writeAll(int fd, const QByteArray& bytes)
{
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t count = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        written += count;
    }
    return true;
}

} // namespace

Read readFile(const QString& filePath, qint64 maxBytes, const QString& linkFolder)
{
    const Examined examined = examine(filePath, linkFolder);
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
    if (info.st_size > maxBytes)
        return tooLarge(QStringLiteral("%1 bytes").arg(info.st_size), maxBytes);

    Read read;
    read.outcome = Outcome::Read;
    read.bytes.reserve(info.st_size);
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
        if (read.bytes.size() + count > maxBytes)
            return tooLarge(QStringLiteral("it grew while being read"), maxBytes);
        read.bytes.append(buffer.data(), count);
    }
    return read;
}

QByteArray replaceTarget(const QString& filePath, const QString& linkFolder, QString* problem)
{
    Examined examined = examine(filePath, linkFolder);
    if (examined.kind == Examined::Kind::Refused) {
        if (problem)
            *problem = examined.problem;
        return {};
    }
    return examined.target;
}

QString replaceFile(const QByteArray& target, const QByteArray& bytes, bool sync)
{
    QByteArray temporary = target + ".XXXXXX";
    // mkostemp makes the file 0600 from the start.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("cannot create a file beside %1: %2").arg(QFile::decodeName(target), errorText(errno));
    bool ok = writeAll(fd, bytes) && (!sync || ::fsync(fd) == 0);
    int error = ok ? 0 : errno;
    // close() reports a write error that the file system delayed (NFS, quotas).
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.constData(), target.constData()) != 0) {
        ok = false;
        error = errno;
    }
    if (ok)
        return {};
    ::unlink(temporary.constData());
    return QStringLiteral("cannot write %1: %2").arg(QFile::decodeName(target), errorText(error));
}

} // namespace vantor::ownFiles
