#pragma once

#include <functional>
#include <string>

namespace zelko::test {

// Makes one file operation of the program's file layer fail on purpose.
//
// Test executables that link tests/support/FaultInjection.cpp are linked
// with -Wl,--wrap for every system call the file layer makes (open, read,
// pread, write, copy_file_range, fstat, lseek, fsync, close, unlink,
// rename, renameat2, mkdir, stat). The wrappers count the calls made by the program's
// own code (Qt and the C library itself are not affected) and let the k-th
// one fail with a chosen errno, or move only part of its bytes. The other
// calls that change the disk (pwrite, ftruncate, fallocate, fdatasync,
// sync_file_range, fchmod, flock, linkat) are wrapped too, uncounted, so
// that a trace of the disk (support/DiskTrace.h) sees every change.
class FaultInjection {
public:
    // Kill ends the process at that operation, before the call is made, as
    // SIGKILL would (with kKilledExitCode): for a run in a forked child, to
    // see what the next run finds.
    // ReadOnlyFromHere: from that operation on, every call that would change
    // the file system (a write, an open for writing, a rename, an unlink, a
    // mkdir) fails with the error, as when a disk is remounted read-only.
    enum class Kind { Error, ShortTransfer, Kill, ReadOnlyFromHere };
    static constexpr int kKilledExitCode = 99;

    // From now on, the `at`-th operation fails (counting from 1).
    static void arm(long at, int error, Kind kind = Kind::Error);
    static void disarm();
    // Operations counted since arm(), and whether the fault was injected.
    static long operations();
    static bool fired();

    // Something a test does right after the program's own call returned,
    // before the program goes on: rewrite a piece it just opened or
    // closed, stall a flush, ask for a cancel after a rename. The hook gets
    // the path involved (for a descriptor, the file it was open on; for a
    // rename, the new name). Its own file operations are not hooked.
    enum class Call { Open, Close, Fsync, Rename };
    using Hook = std::function<void(Call call, const std::string& path)>;
    static void setHook(Hook hook);
};

// A hook for one scope.
class ScopedHook {
public:
    explicit ScopedHook(FaultInjection::Hook hook) { FaultInjection::setHook(std::move(hook)); }
    ~ScopedHook() { FaultInjection::setHook({}); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;
};

// Arms a fault for one scope.
class ScopedFault {
public:
    ScopedFault(long at, int error, FaultInjection::Kind kind = FaultInjection::Kind::Error) {
        FaultInjection::arm(at, error, kind);
    }
    ~ScopedFault() { FaultInjection::disarm(); }
    ScopedFault(const ScopedFault&) = delete;
    ScopedFault& operator=(const ScopedFault&) = delete;
};

}  // namespace zelko::test
