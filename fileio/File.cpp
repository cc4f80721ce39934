#include "fileio/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <utility>

#include "fileio/Folder.h"
#include "fileio/IoError.h"

namespace zelko {
namespace {

int accessFlags(OpenMode mode) {
    switch (mode) {
        case OpenMode::ReadOnly:
            return O_RDONLY;
        case OpenMode::WriteOnly:
            return O_WRONLY;
        case OpenMode::ReadWrite:
            return O_RDWR;
    }
    return O_RDONLY;
}

// One system transfer step per call is capped so that counts stay well
// inside ssize_t on every platform.
constexpr std::int64_t kMaxTransfer = std::int64_t{1} << 30;

}  // namespace

File File::openExisting(const std::string& path, OpenMode mode) {
    // Non-blocking, so that a FIFO with no writer or a device that waits
    // cannot hold the open; retrying an interrupted open therefore never
    // keeps a cancel from reaching the next step.
    int fd;
    do {
        fd = ::open(path.c_str(), accessFlags(mode) | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        int error = errno;
        struct stat st;
        // A FIFO opened for writing with no reader says ENXIO.
        if (error == ENXIO && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            error = IoError::notRegularCode(st.st_mode);
        }
        throw IoError(IoError::Op::Open, error, path);
    }
    File file(fd, path);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        throw IoError(IoError::Op::Open, errno, path);
    }
    if (!S_ISREG(st.st_mode)) {
        throw IoError(IoError::Op::Open, IoError::notRegularCode(st.st_mode), path);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        throw IoError(IoError::Op::Open, errno, path);
    }
    return file;
}

File File::createWithFlags(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        throw IoError(IoError::Op::Create, errno, path);
    }
    return File(fd, path);
}

File File::create(const std::string& path) {
    return createWithFlags(path, O_WRONLY | O_TRUNC);
}

File File::createExclusive(const std::string& path) {
    // O_EXCL already refuses a link; O_NOFOLLOW says so for every system.
    // Readable too: a join reads back what it wrote to check it, and a file
    // this open creates is open to its creator whatever its mode.
    return createWithFlags(path, O_RDWR | O_EXCL | O_NOFOLLOW);
}

File File::createExclusiveWith(const std::string& path, const std::string& firstBytes) {
    const Folder folder = Folder::of(path);
    int fd;
    do {
        fd = ::open(folder.systemPath(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        File unnamed(fd, path);
        unnamed.writeExact(firstBytes.data(), static_cast<std::int64_t>(firstBytes.size()));
        // linkat never replaces a name; through /proc it needs no privilege.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return unnamed;
        }
        if (errno != ENOENT && errno != EPERM && errno != EXDEV && errno != EOPNOTSUPP) {
            throw IoError(IoError::Op::Create, errno, path);
        }
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        throw IoError(IoError::Op::Create, errno, path);
    }
    File file = createExclusive(path);
    file.writeExact(firstBytes.data(), static_cast<std::int64_t>(firstBytes.size()));
    return file;
}

File File::createTemporaryIn(const Folder& folder, const std::string& shownAs) {
    return createTemporaryIn(folder, shownAs, {});
}

File File::createTemporaryIn(const Folder& folder, const std::string& shownAs,
                             const std::function<void(const std::string& path)>& beforeCreate) {
    // Short names: a temporary beside a 255-byte name must still fit.
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        std::string name = ".zelko-";
        for (int i = 0; i < 10; ++i) {
            name += kLetters[random() % (sizeof kLetters - 1)];
        }
        if (beforeCreate) {
            beforeCreate(folder / name);
        }
        try {
            File file = createExclusive(folder / name);
            file.shownAs_ = shownAs;
            return file;
        } catch (const IoError& error) {
            if (error.code() != EEXIST || attempt >= 100) {
                throw IoError(IoError::Op::CreateIn, error.code(), folder.shown());
            }
        }
    }
}

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      shownAs_(std::move(other.shownAs_)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        shownAs_ = std::move(other.shownAs_);
    }
    return *this;
}

File::~File() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::int64_t File::size() const {
    struct stat st;
    if (::fstat(fd_, &st) != 0) {
        throw IoError(IoError::Op::Size, errno, shownPath());
    }
    return st.st_size;
}

std::int64_t File::position() const {
    off_t pos = ::lseek(fd_, 0, SEEK_CUR);
    if (pos < 0) {
        throw IoError(IoError::Op::Position, errno, shownPath());
    }
    return pos;
}

void File::seek(std::int64_t offset) {
    if (::lseek(fd_, offset, SEEK_SET) < 0) {
        throw IoError(IoError::Op::Seek, errno, shownPath());
    }
}

void File::readExact(void* data, std::int64_t n) {
    readFully(data, n, -1);
}

void File::readExactAt(void* data, std::int64_t n, std::int64_t offset) {
    readFully(data, n, offset);
}

void File::readFully(void* data, std::int64_t n, std::int64_t offset) {
    auto* p = static_cast<char*>(data);
    while (n > 0) {
        const auto step = static_cast<size_t>(std::min(n, kMaxTransfer));
        ssize_t got = offset < 0 ? ::read(fd_, p, step) : ::pread(fd_, p, step, offset);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw IoError(IoError::Op::Read, errno, shownPath());
        }
        if (got == 0) {
            throw IoError(IoError::Op::Read, IoError::kShortRead, shownPath());
        }
        p += got;
        n -= got;
        if (offset >= 0) {
            offset += got;
        }
    }
}

void File::writeExact(const void* data, std::int64_t n) {
    const auto* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t put = ::write(fd_, p, static_cast<size_t>(std::min(n, kMaxTransfer)));
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw IoError(IoError::Op::Write, errno, shownPath());
        }
        if (put == 0) {
            throw IoError(IoError::Op::Write, IoError::kShortWrite, shownPath());
        }
        p += put;
        n -= put;
    }
}

void File::sync() {
    int result;
    do {
        result = ::fsync(fd_);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        throw IoError(IoError::Op::Sync, errno, shownPath());
    }
}

void File::startWriteback() noexcept {
    // Dirty pages would otherwise wait for the flusher's threshold (a tenth
    // of the memory) and all go out at the final sync.
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void File::flushRange(std::int64_t offset, std::int64_t length) noexcept {
    ::sync_file_range(
        fd_, offset, length,
        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
}

void File::setPermissions(unsigned mode) {
    if (::fchmod(fd_, static_cast<mode_t>(mode)) != 0) {
        throw IoError(IoError::Op::Create, errno, shownPath());
    }
}

void File::close() {
    if (fd_ < 0) {
        return;
    }
    int fd = std::exchange(fd_, -1);
    // Linux closes the descriptor even when close reports EINTR: never retry.
    if (::close(fd) != 0 && errno != EINTR) {
        throw IoError(IoError::Op::Close, errno, shownPath());
    }
}

}  // namespace zelko
