#pragma once

namespace zelko::test {

// Makes one file operation of the program's file layer fail on purpose.
//
// Test executables that link tests/support/FaultInjection.cpp are linked
// with -Wl,--wrap for every system call the file layer makes (open, read,
// pread, write, copy_file_range, fstat, lseek, fsync, close, unlink,
// rename, mkdir, stat). The wrappers count the calls made by the program's
// own code (Qt and the C library itself are not affected) and let the k-th
// one fail with a chosen errno, or move only part of its bytes.
class FaultInjection {
public:
    enum class Kind { Error, ShortTransfer };

    // From now on, the `at`-th operation fails (counting from 1).
    static void arm(long at, int error, Kind kind = Kind::Error);
    static void disarm();
    // Operations counted since arm(), and whether the fault was injected.
    static long operations();
    static bool fired();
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
