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

#include "fileio/FileSystem.h"
#include "fileio/Folder.h"
#include "fileio/IoError.h"

namespace zelko {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(100);

int openNoFollow(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool sameFile(const std::string& path, const struct stat& held) {
    struct stat now;
    return ::lstat(path.c_str(), &now) == 0 && now.st_dev == held.st_dev &&
           now.st_ino == held.st_ino;
}

// A name in the folder this user may not create: no run of this user can
// write the set there, so a reader needs no lock against one.
bool cannotCreate(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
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
    : path_(Folder(folder) / fileName(name)), mode_(mode), use_(use) {
    const std::string where = Folder(folder).shown();
    for (;;) {
        bool created = false;
        int fd = openNoFollow(path_, 0);
        if (fd < 0 && errno == ENOENT) {
            fd = openNoFollow(path_, O_CREAT | O_EXCL);
            if (fd < 0 && errno == EEXIST) {
                continue;
            }
            created = fd >= 0;
            if (fd < 0 && use != Use::Writes && cannotCreate(errno)) {
                return;
            }
            if (fd < 0) {
                throw IoError(IoError::Op::CreateIn, errno, where);
            }
        }
        if (fd < 0) {
            // ELOOP: a link has the name.
            throw IoError(IoError::Op::Lock, errno, path_);
        }
        struct stat st;
        int problem = 0;
        if (::fstat(fd, &st) != 0) {
            problem = errno;
        } else if (!S_ISREG(st.st_mode)) {
            problem = IoError::notRegularCode(st.st_mode);
        } else if (st.st_uid != ::geteuid()) {
            problem = IoError::kOtherOwner;
        }
        if (problem != 0) {
            ::close(fd);
            // Nobody can hold a lock on a file this run just made.
            if (created) {
                removeFile(path_);
            }
            throw IoError(IoError::Op::Lock, problem, path_);
        }
        const int operation = mode == Mode::Shared ? LOCK_SH : LOCK_EX;
        if (::flock(fd, operation | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EINTR) {
                continue;
            }
            if (error != EWOULDBLOCK) {
                // Nobody could hold a lock on it: a run waiting for it finds
                // the name gone and looks again.
                if (created) {
                    removeFile(path_);
                }
                throw IoError(IoError::Op::Lock, error, path_);
            }
            if (waiting) {
                waiting();
            }
            std::this_thread::sleep_for(kPollInterval);
            continue;
        }
        // The owner before removes the file as it lets go: a lock on a file
        // that no longer has the name locks nothing.
        if (!sameFile(path_, st)) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        created_ = created;
        return;
    }
}

SetLock::~SetLock() {
    if (fd_ < 0) {
        return;
    }
    // Removed only by the last holder, while it holds the file alone, so
    // that a run waiting on this file looks again and takes a new one. A
    // reader that another reader still shares it with leaves it, and a
    // command that only reads leaves one it did not make.
    const bool mayRemove = use_ != Use::OnlyReads || created_;
    struct stat st;
    if (mayRemove && (mode_ == Mode::Exclusive || ::flock(fd_, LOCK_EX | LOCK_NB) == 0) &&
        ::fstat(fd_, &st) == 0 && sameFile(path_, st)) {
        removeFile(path_);
    }
    ::close(fd_);
}

}  // namespace zelko
