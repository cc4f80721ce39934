// The kernel copy made to fail: what falls back to the buffer and what fails.

#include <gtest/gtest.h>

#include <cerrno>

#include "fileio/File.h"
#include "fileio/IoError.h"
#include "fileio/RangeCopier.h"
#include "support/FaultInjection.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::FaultInjection;
using test::TempDir;

struct KernelCopyCase {
    const char* label;
    int error;
    // Which kernel step fails: the first, or a later one after some bytes
    // already went.
    long step;
    bool fallsBack;
};

std::ostream& operator<<(std::ostream& out, const KernelCopyCase& c) {
    return out << c.label;
}

class KernelCopyFaults : public ::testing::TestWithParam<KernelCopyCase> {};

// Only "not for these files" before anything moved sends a copy through the
// buffer; every other kernel error is the copy's failure and names both.
TEST_P(KernelCopyFaults, FallBackOnlyWhenTheKernelCannotCopyTheseFiles) {
    const KernelCopyCase& c = GetParam();
    TempDir dir;
    // Two kernel steps; sparse, so nothing large is written.
    const std::int64_t size = RangeCopier::kKernelStep + 4096;
    {
        File source = File::create(dir.file("origen"));
        source.seek(size - 5);
        source.writeExact("final", 5);
    }
    File source = File::openExisting(dir.file("origen"), OpenMode::ReadOnly);
    File destination = File::createExclusive(dir.file("destino"));
    RangeCopier copier;
    bool failed = false;
    {
        test::ScopedFault fault(c.step, c.error);
        try {
            copier.copy(source, 0, size, destination);
        } catch (const IoError& error) {
            failed = true;
            EXPECT_EQ(error.op(), IoError::Op::Copy);
            EXPECT_EQ(error.code(), c.error);
            EXPECT_NE(
                std::string(error.what()).find(dir.file("origen") + " en " + dir.file("destino")),
                std::string::npos)
                << error.what();
        }
        EXPECT_TRUE(FaultInjection::fired());
    }
    EXPECT_EQ(failed, !c.fallsBack);
    if (c.fallsBack) {
        destination.close();
        const auto copied = test::readBytes(dir.file("destino"));
        ASSERT_EQ(static_cast<std::int64_t>(copied.size()), size);
        EXPECT_EQ(std::string(copied.end() - 5, copied.end()), "final");
    }
}

INSTANTIATE_TEST_SUITE_P(Errors, KernelCopyFaults,
                         ::testing::Values(KernelCopyCase{"OtherFileSystem", EXDEV, 1, true},
                                           KernelCopyCase{"NotSupported", EOPNOTSUPP, 1, true},
                                           KernelCopyCase{"NoSuchCall", ENOSYS, 1, true},
                                           KernelCopyCase{"NotForTheseFiles", EINVAL, 1, true},
                                           KernelCopyCase{"DiskError", EIO, 1, false},
                                           KernelCopyCase{"DiskFull", ENOSPC, 1, false},
                                           KernelCopyCase{"UnsupportedAfterSomeBytes", EXDEV, 2,
                                                          false}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace zelko
