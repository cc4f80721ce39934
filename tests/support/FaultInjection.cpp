#include "support/FaultInjection.h"

#include "support/DiskTrace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace zelko::test {
namespace {

struct State {
    bool armed = false;
    long at = 0;
    long count = 0;
    int error = 0;
    FaultInjection::Kind kind = FaultInjection::Kind::Error;
    bool fired = false;
};

State& state() {
    static State instance;
    return instance;
}

std::mutex hookMutex;
FaultInjection::Hook& hook() {
    static FaultInjection::Hook instance;
    return instance;
}
thread_local bool inHook = false;

}  // namespace

// The file a descriptor is open on, while it still is.
std::string pathOf(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

bool hooked() {
    std::lock_guard<std::mutex> lock(hookMutex);
    return !inHook && static_cast<bool>(hook());
}

void runHook(FaultInjection::Call call, const std::string& path) {
    FaultInjection::Hook copy;
    {
        std::lock_guard<std::mutex> lock(hookMutex);
        if (inHook || !hook()) {
            return;
        }
        copy = hook();
    }
    inHook = true;
    copy(call, path);
    inHook = false;
}

void FaultInjection::setHook(Hook h) {
    std::lock_guard<std::mutex> lock(hookMutex);
    hook() = std::move(h);
}

enum class Op { Transfer, Interruptible, Plain };

// What the wrapped call should do: 0 go on, -1 fail (errno set), or a
// positive byte count to move instead of the whole request.
long decide(Op op, size_t bytes, bool changes = false) {
    // A split writes its pieces on several threads.
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    State& s = state();
    if (!s.armed) {
        return 0;
    }
    ++s.count;
    if (s.kind == FaultInjection::Kind::ReadOnlyFromHere) {
        if (s.count < s.at || !changes) {
            return 0;
        }
        s.fired = true;
        errno = s.error;
        return -1;
    }
    if (s.count != s.at) {
        return 0;
    }
    if (s.kind == FaultInjection::Kind::Kill) {
        ::_exit(FaultInjection::kKilledExitCode);
    }
    if (s.kind == FaultInjection::Kind::ShortTransfer) {
        if (op != Op::Transfer || bytes < 2) {
            return 0;
        }
        s.fired = true;
        return static_cast<long>(bytes / 2);
    }
    // The system gives EINTR only where a call can block.
    if (s.error == EINTR && op == Op::Plain) {
        return 0;
    }
    s.fired = true;
    errno = s.error;
    return -1;
}

void FaultInjection::arm(long at, int error, Kind kind) {
    state() = State{true, at, 0, error, kind, false};
}

void FaultInjection::disarm() {
    state().armed = false;
}

long FaultInjection::operations() {
    return state().count;
}

bool FaultInjection::fired() {
    return state().fired;
}

}  // namespace zelko::test

using zelko::test::decide;
using zelko::test::hooked;
using zelko::test::pathOf;
using zelko::test::runHook;
using Call = zelko::test::FaultInjection::Call;
using Op = zelko::test::Op;

extern "C" {

int __real_open(const char* path, int flags, ...);
ssize_t __real_read(int fd, void* buf, size_t n);
ssize_t __real_pread(int fd, void* buf, size_t n, off_t offset);
ssize_t __real_write(int fd, const void* buf, size_t n);
ssize_t __real_copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, size_t n,
                               unsigned flags);
int __real_fstat(int fd, struct stat* st);
off_t __real_lseek(int fd, off_t offset, int whence);
int __real_fsync(int fd);
int __real_close(int fd);
int __real_unlink(const char* path);
int __real_rename(const char* from, const char* to);
int __real_renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags);
int __real_mkdir(const char* path, mode_t mode);
int __real_stat(const char* path, struct stat* st);

// Calls that change the disk, wrapped only so that a trace of the disk
// (tests/support/DiskTrace.h) misses none: no fault is injected there.
ssize_t __wrap_pwrite(int fd, const void* buf, size_t n, off_t offset) {
    return zelko::test::traced::pwrite(fd, buf, n, offset);
}
int __wrap_ftruncate(int fd, off_t length) {
    return zelko::test::traced::ftruncate(fd, length);
}
int __wrap_fallocate(int fd, int mode, off_t offset, off_t length) {
    return zelko::test::traced::fallocate(fd, mode, offset, length);
}
int __wrap_fdatasync(int fd) {
    return zelko::test::traced::fsync(fd, true);
}
int __wrap_sync_file_range(int fd, off_t offset, off_t n, unsigned flags) {
    return zelko::test::traced::syncFileRange(fd, offset, n, flags);
}
int __wrap_fchmod(int fd, mode_t mode) {
    return zelko::test::traced::fchmod(fd, mode);
}
int __wrap_flock(int fd, int operation) {
    return zelko::test::traced::flock(fd, operation);
}
int __wrap_linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    return zelko::test::traced::linkat(fromDir, from, toDir, to, flags);
}

int __wrap_open(const char* path, int flags, ...) {
    mode_t mode = 0;
    // O_TMPFILE takes a mode as O_CREAT does.
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    if (decide(Op::Interruptible, 0, (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0) < 0) {
        return -1;
    }
    const int fd = zelko::test::traced::open(path, flags, mode);
    if (fd >= 0 && hooked()) {
        runHook(Call::Open, path);
    }
    return fd;
}

ssize_t __wrap_read(int fd, void* buf, size_t n) {
    const long d = decide(Op::Transfer, n);
    return d < 0 ? -1 : __real_read(fd, buf, d > 0 ? static_cast<size_t>(d) : n);
}

ssize_t __wrap_pread(int fd, void* buf, size_t n, off_t offset) {
    const long d = decide(Op::Transfer, n);
    return d < 0 ? -1 : __real_pread(fd, buf, d > 0 ? static_cast<size_t>(d) : n, offset);
}

ssize_t __wrap_write(int fd, const void* buf, size_t n) {
    const long d = decide(Op::Transfer, n, true);
    return d < 0 ? -1 : zelko::test::traced::write(fd, buf, d > 0 ? static_cast<size_t>(d) : n);
}

ssize_t __wrap_copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, size_t n,
                               unsigned flags) {
    const long d = decide(Op::Transfer, n, true);
    return d < 0 ? -1
                 : zelko::test::traced::copyFileRange(in, inOffset, out, outOffset,
                                                      d > 0 ? static_cast<size_t>(d) : n, flags);
}

int __wrap_fstat(int fd, struct stat* st) {
    return decide(Op::Plain, 0) < 0 ? -1 : __real_fstat(fd, st);
}

off_t __wrap_lseek(int fd, off_t offset, int whence) {
    return decide(Op::Plain, 0) < 0 ? -1 : __real_lseek(fd, offset, whence);
}

int __wrap_fsync(int fd) {
    if (decide(Op::Interruptible, 0, true) < 0) {
        return -1;
    }
    const int result = zelko::test::traced::fsync(fd, false);
    if (hooked()) {
        runHook(Call::Fsync, pathOf(fd));
    }
    return result;
}

int __wrap_close(int fd) {
    // Linux closes the descriptor even when close reports an error.
    const long d = decide(Op::Interruptible, 0);
    const std::string path = hooked() ? pathOf(fd) : std::string();
    const int result = zelko::test::traced::close(fd);
    if (!path.empty()) {
        runHook(Call::Close, path);
    }
    if (d < 0) {
        return -1;
    }
    return result;
}

int __wrap_unlink(const char* path) {
    return decide(Op::Plain, 0, true) < 0 ? -1 : zelko::test::traced::unlink(path);
}

int __wrap_rename(const char* from, const char* to) {
    if (decide(Op::Plain, 0, true) < 0) {
        return -1;
    }
    const int result = zelko::test::traced::rename(from, to);
    if (result == 0 && hooked()) {
        runHook(Call::Rename, to);
    }
    return result;
}

int __wrap_renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    if (decide(Op::Plain, 0, true) < 0) {
        return -1;
    }
    const int result = zelko::test::traced::renameat2(fromDir, from, toDir, to, flags);
    if (result == 0 && hooked()) {
        runHook(Call::Rename, to);
    }
    return result;
}

int __wrap_mkdir(const char* path, mode_t mode) {
    return decide(Op::Plain, 0, true) < 0 ? -1 : zelko::test::traced::mkdir(path, mode);
}

int __wrap_stat(const char* path, struct stat* st) {
    return decide(Op::Plain, 0) < 0 ? -1 : __real_stat(path, st);
}

}  // extern "C"
