#include "fileio/SetLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "fileio/Folder.h"
#include "fileio/IoError.h"

namespace zelko {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(100);

// A folder this user may not open to read: a reader goes on without the
// lock, as it would without the folder's names.
bool mayNotRead(int error) {
    return error == EACCES || error == EPERM;
}

// An older version's lock file of the set, this user's own and a regular
// file: nothing uses it now, and it would stay for good. Anything else with
// the name (another user's file, a link, a folder) is not this run's to
// remove.
void removeOwnLeftover(int folderFd, const std::string& name) {
    const std::string lockName = SetLock::fileName(name);
    const int fd = ::openat(folderFd, lockName.c_str(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return;
    }
    struct stat st;
    struct stat named;
    // Left only while an older version's run still holds it.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        st.st_nlink == 1 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folderFd, lockName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == st.st_dev && named.st_ino == st.st_ino) {
        // Failing to remove it (a folder that takes no removals) harms
        // nothing: it is not used.
        ::unlinkat(folderFd, lockName.c_str(), 0);
    }
    ::close(fd);
}

}  // namespace

std::string SetLock::hashOf(const std::string& name) {
    // FNV-1a: the same on every machine and every build, so that runs of
    // any version agree on the names.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const unsigned char c : name) {
        hash = (hash ^ c) * 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string SetLock::fileName(const std::string& name) {
    return ".zelko-lock-" + hashOf(name);
}

SetLock::SetLock(const std::string& folder, const std::string& name, Mode mode,
                 const std::function<void()>& waiting, Use use)
    : path_(folder) {
    const Folder where(folder);
    int fd;
    do {
        fd = ::open(where.systemPath(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (use != Use::Writes && mayNotRead(errno)) {
            return;
        }
        // As where the lock was a file of the folder: the folder named,
        // as a folder that takes no new file.
        throw IoError(IoError::Op::CreateIn, errno, where.shown());
    }
    const int operation = mode == Mode::Shared ? LOCK_SH : LOCK_EX;
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0) {
            break;
        }
        const int error = errno;
        if (error == EINTR) {
            continue;
        }
        if (error != EWOULDBLOCK) {
            ::close(fd);
            // A file system that locks no folder: a reader reads as it
            // would where it could not lock.
            if (use != Use::Writes) {
                return;
            }
            throw IoError(IoError::Op::Open, error, where.shown());
        }
        try {
            if (waiting) {
                waiting();
            }
        } catch (...) {
            ::close(fd);
            throw;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    fd_ = fd;
    if (mode == Mode::Exclusive && use != Use::OnlyReads) {
        removeOwnLeftover(fd_, name);
    }
}

SetLock::~SetLock() {
    // Closing the folder lets the lock go.
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace zelko
