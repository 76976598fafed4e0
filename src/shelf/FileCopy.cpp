#include "shelf/FileCopy.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vantor::fileCopy {

namespace {

// Large enough that the kernel copies at full speed, small enough to cancel promptly and
// to report progress several times a second on a slow disk.
constexpr size_t chunkBytes = 8 * 1024 * 1024;
constexpr size_t bufferBytes = 1024 * 1024;

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // Closing reports a delayed write error (NFS, quota).
    int close() { return ::close(std::exchange(m_fd, -1)); }

private:
    int m_fd;
};

std::string native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

Result failed(int error, const std::string& path)
{
    const Failure kind = (error == ENOSPC || error == EDQUOT) ? Failure::OutOfSpace : Failure::Other;
    return {kind, QStringLiteral("%1: %2").arg(QFile::decodeName(path.c_str()), QString::fromLocal8Bit(std::strerror(error)))};
}

struct Copier {
    const Control& control;
    qint64 total = 0;
    qint64 done = 0;

    bool cancelled() const { return control.cancel != nullptr && control.cancel->load(); }

    void advance(qint64 bytes)
    {
        done += bytes;
        if (control.progress)
            control.progress(done, total);
    }

    // One chunk of at most `limit` bytes: in the kernel where the file systems allow it,
    // else through a buffer.
    ssize_t copyChunk(int in, int out, std::vector<char>& buffer, bool& useKernel, size_t limit)
    {
        if (useKernel) {
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, std::min(limit, chunkBytes), 0);
            if (n >= 0 || (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP))
                return n;
            useKernel = false;
        }
        if (buffer.empty())
            buffer.resize(bufferBytes);
        const ssize_t n = ::read(in, buffer.data(), std::min(limit, buffer.size()));
        if (n <= 0)
            return n;
        for (ssize_t written = 0; written < n;) {
            const ssize_t w = ::write(out, buffer.data() + written, size_t(n - written));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return -1;
            }
            written += w;
        }
        return n;
    }

    Result copyFile(const std::string& from, const std::string& to, mode_t mode)
    {
        Fd in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (in.get() < 0)
            return failed(errno, from);
        const mode_t targetMode = (mode & S_IXUSR) ? S_IRWXU : (S_IRUSR | S_IWUSR);
        Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, targetMode));
        if (out.get() < 0)
            return failed(errno, to);
        struct stat info {};
        if (::fstat(in.get(), &info) != 0)
            return failed(errno, from);
        // Only the parts that hold data are copied, so the holes of a sparse file stay holes
        // (a disk image of gigabytes may take a few blocks); the end is set by the size.
        for (off_t at = 0; at < info.st_size;) {
            const DataRun run = nextDataRun(in.get(), at, info.st_size);
            if (run.error != 0)
                return failed(run.error, from);
            if (run.length == 0)
                break;
            if (::lseek(out.get(), run.start, SEEK_SET) < 0)
                return failed(errno, to);
            if (Result result = copyRun(in.get(), out.get(), run.length, to); !result.ok())
                return result;
            at = run.start + run.length;
        }
        if (::ftruncate(out.get(), info.st_size) != 0)
            return failed(errno, to);
        // The umask may have narrowed the mode; it never widens it beyond the owner.
        if (::fchmod(out.get(), targetMode) != 0 || out.close() != 0)
            return failed(errno, to);
        return {};
    }

    struct DataRun {
        off_t start = 0;
        off_t length = 0; // 0: no more data
        int error = 0;
    };

    // The next stretch of data at or after `at`, with `in` positioned at its start. Where
    // the file system cannot tell holes apart, the rest of the file is one stretch.
    static DataRun nextDataRun(int in, off_t at, off_t size)
    {
        off_t start = ::lseek(in, at, SEEK_DATA);
        if (start < 0 && errno == ENXIO)
            return {at, 0, 0};
        off_t end = start < 0 ? size : ::lseek(in, start, SEEK_HOLE);
        if (start < 0 || end < 0) {
            start = at;
            end = size;
        }
        if (::lseek(in, start, SEEK_SET) < 0)
            return {start, 0, errno};
        return {start, std::min(end, size) - start, 0};
    }

    Result copyRun(int in, int out, off_t length, const std::string& to)
    {
        std::vector<char> buffer;
        bool useKernel = true;
        for (off_t left = length; left > 0;) {
            if (cancelled())
                return {Failure::Cancelled, QStringLiteral("cancelled")};
            const ssize_t n = copyChunk(in, out, buffer, useKernel, size_t(left));
            if (n == 0)
                break; // the file shrank meanwhile: the size set at the end fills with zeros
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return failed(errno, to);
            }
            left -= n;
            advance(n);
        }
        return {};
    }

    Result copyLink(const std::string& from, const std::string& to)
    {
        std::vector<char> target(4096);
        const ssize_t n = ::readlink(from.c_str(), target.data(), target.size() - 1);
        if (n < 0)
            return failed(errno, from);
        target[size_t(n)] = '\0';
        if (::symlink(target.data(), to.c_str()) != 0)
            return failed(errno, to);
        return {};
    }

    Result copyDirectory(const std::string& from, const std::string& to)
    {
        if (::mkdir(to.c_str(), S_IRWXU) != 0)
            return failed(errno, to);
        std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(from.c_str()), &::closedir);
        if (!dir)
            return failed(errno, from);
        errno = 0;
        while (const dirent* entry = ::readdir(dir.get())) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            if (Result result = copy(from + '/' + name, to + '/' + name, false); !result.ok())
                return result;
            errno = 0;
        }
        if (errno != 0)
            return failed(errno, from);
        return {};
    }

    Result copy(const std::string& from, const std::string& to, bool top)
    {
        if (cancelled())
            return {Failure::Cancelled, QStringLiteral("cancelled")};
        struct stat info {};
        if (::lstat(from.c_str(), &info) != 0)
            return failed(errno, from);
        if (S_ISLNK(info.st_mode))
            return copyLink(from, to);
        if (S_ISDIR(info.st_mode))
            return copyDirectory(from, to);
        if (S_ISREG(info.st_mode))
            return copyFile(from, to, info.st_mode);
        // Opening a FIFO would wait for a writer; a device is no file to shelve.
        if (top)
            return {Failure::Other, QStringLiteral("%1: not a file or folder").arg(QFile::decodeName(from.c_str()))};
        return {};
    }
};

qint64 sizeOf(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return 0;
    if (S_ISREG(info.st_mode))
        return info.st_size;
    if (!S_ISDIR(info.st_mode))
        return 0;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), &::closedir);
    if (!dir)
        return 0;
    qint64 total = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            total += sizeOf(path + '/' + name);
    }
    return total;
}

bool removeNative(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return ::unlink(path.c_str()) == 0;
    bool ok = true;
    {
        std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), &::closedir);
        if (!dir)
            return false;
        while (const dirent* entry = ::readdir(dir.get())) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                ok = removeNative(path + '/' + name) && ok;
        }
    }
    return ::rmdir(path.c_str()) == 0 && ok;
}

} // namespace

qint64 treeSize(const QString& path)
{
    return sizeOf(native(path));
}

Result copyTree(const QString& source, const QString& target, const Control& control)
{
    Copier copier{control};
    copier.total = control.progress ? treeSize(source) : 0;
    return copier.copy(native(source), native(target), true);
}

bool removeTree(const QString& path)
{
    return removeNative(native(path));
}

bool exists(const QString& path)
{
    struct stat info {};
    return ::lstat(native(path).c_str(), &info) == 0;
}

bool isRealDirectory(const QString& path)
{
    struct stat info {};
    return ::lstat(native(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace vantor::fileCopy
