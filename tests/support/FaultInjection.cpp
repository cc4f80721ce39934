#include "support/FaultInjection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>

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

}  // namespace

enum class Op { Transfer, Interruptible, Plain };

// What the wrapped call should do: 0 go on, -1 fail (errno set), or a
// positive byte count to move instead of the whole request.
long decide(Op op, size_t bytes) {
    // A split writes its pieces on several threads.
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    State& s = state();
    if (!s.armed || ++s.count != s.at) {
        return 0;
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
int __real_mkdir(const char* path, mode_t mode);
int __real_stat(const char* path, struct stat* st);

int __wrap_open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & O_CREAT) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    if (decide(Op::Interruptible, 0) < 0) {
        return -1;
    }
    return __real_open(path, flags, mode);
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
    const long d = decide(Op::Transfer, n);
    return d < 0 ? -1 : __real_write(fd, buf, d > 0 ? static_cast<size_t>(d) : n);
}

ssize_t __wrap_copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, size_t n,
                               unsigned flags) {
    const long d = decide(Op::Transfer, n);
    return d < 0 ? -1
                 : __real_copy_file_range(in, inOffset, out, outOffset,
                                          d > 0 ? static_cast<size_t>(d) : n, flags);
}

int __wrap_fstat(int fd, struct stat* st) {
    return decide(Op::Plain, 0) < 0 ? -1 : __real_fstat(fd, st);
}

off_t __wrap_lseek(int fd, off_t offset, int whence) {
    return decide(Op::Plain, 0) < 0 ? -1 : __real_lseek(fd, offset, whence);
}

int __wrap_fsync(int fd) {
    return decide(Op::Interruptible, 0) < 0 ? -1 : __real_fsync(fd);
}

int __wrap_close(int fd) {
    // Linux closes the descriptor even when close reports an error.
    const long d = decide(Op::Interruptible, 0);
    const int result = __real_close(fd);
    if (d < 0) {
        return -1;
    }
    return result;
}

int __wrap_unlink(const char* path) {
    return decide(Op::Plain, 0) < 0 ? -1 : __real_unlink(path);
}

int __wrap_rename(const char* from, const char* to) {
    return decide(Op::Plain, 0) < 0 ? -1 : __real_rename(from, to);
}

int __wrap_mkdir(const char* path, mode_t mode) {
    return decide(Op::Plain, 0) < 0 ? -1 : __real_mkdir(path, mode);
}

int __wrap_stat(const char* path, struct stat* st) {
    return decide(Op::Plain, 0) < 0 ? -1 : __real_stat(path, st);
}

}  // extern "C"
