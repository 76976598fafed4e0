#pragma once

#include <QString>

namespace vantor {

// An advisory lock (flock) on a lock file, which is created 0600 when missing, for
// programs that change the same files. Released when the object goes, or the process
// ends, so a crashed holder never blocks the others.
class FileLock {
public:
    // Waits for the lock up to `waitMs` milliseconds (0: gives up at once when another
    // holds it; negative: waits as long as it takes).
    FileLock(const QString& lockPath, int waitMs);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

} // namespace vantor
