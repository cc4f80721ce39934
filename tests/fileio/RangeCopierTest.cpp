/*
 * Copies byte ranges between real files and checks the resulting bytes, the reported progress and
 * the errors. Each test runs once per CopyCase, which sets whether the copier may use the kernel's
 * copy and where the destination lives, and the expectations are the same for all four
 * combinations. Source and destination sit in separate temporary folders, except where the
 * destination is a device.
 */
#include "fileio/RangeCopier.h"

#include <gtest/gtest.h>

#include "fileio/File.h"
#include "fileio/IoError.h"
#include "support/Cases.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;

struct CopyCase : test::Labelled {
    // Handed to the RangeCopier constructor; the cases with false are the ones labelled as
    // buffered.
    bool kernel;
    // Folder of the destination: the same file system or another one.
    const char* destinationBase;
};

class RangeCopierTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(RangeCopierTest, CopiesRangesToTheEndOfTheDestination) {
    TempDir sourceDir;
    TempDir destinationDir(GetParam().destinationBase);
    // Larger than the buffer, not a multiple of it.
    const std::int64_t size = 3 * RangeCopier::kBufferSize + 17;
    const auto bytes = test::patternBytes(size);
    test::writeBytes(sourceDir.file("origen"), bytes);

    File source = File::openExisting(sourceDir.file("origen"), OpenMode::ReadOnly);
    File destination = File::create(destinationDir.file("destino"));
    RangeCopier copier(GetParam().kernel);
    std::int64_t reported = 0;
    // Adds up what it is given, so the final check holds only if each call reports the bytes moved
    // since the last one, not a running total: (size - 5) + 5 = size.
    auto count = [&](std::int64_t moved) { reported += moved; };
    // Two ranges appended one after the other, the second from the start.
    copier.copy(source, 5, size - 5, destination, count);
    copier.copy(source, 0, 5, destination, count);
    destination.close();

    // The destination holds the ranges in the order they were copied: byte 5 to the end, then
    // bytes 0 to 4.
    std::vector<char> expected(bytes.begin() + 5, bytes.end());
    expected.insert(expected.end(), bytes.begin(), bytes.begin() + 5);
    EXPECT_EQ(test::readBytes(destinationDir.file("destino")), expected);
    EXPECT_EQ(reported, size);
    // Copying never moves the source's own position.
    EXPECT_EQ(source.position(), 0);
}

TEST_P(RangeCopierTest, ASourceThatEndsEarlyIsAShortRead) {
    TempDir sourceDir;
    TempDir destinationDir(GetParam().destinationBase);
    test::writeBytes(sourceDir.file("origen"), test::patternBytes(1000));
    File source = File::openExisting(sourceDir.file("origen"), OpenMode::ReadOnly);
    File destination = File::create(destinationDir.file("destino"));
    RangeCopier copier(GetParam().kernel);
    try {
        // Asks for bytes 900 to 1099 of a 1000-byte file, so only 100 of the 200 exist. The error
        // must name the source, not the destination.
        copier.copy(source, 900, 200, destination);
        FAIL() << "a copy past the end succeeded";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), IoError::kShortRead);
        EXPECT_EQ(error.path(), sourceDir.file("origen"));
    }
}

TEST_P(RangeCopierTest, AFullDestinationIsReportedOnIt) {
    TempDir sourceDir;
    test::writeBytes(sourceDir.file("origen"), test::patternBytes(100000));
    File source = File::openExisting(sourceDir.file("origen"), OpenMode::ReadOnly);
    // On Linux, writes to this device fail with ENOSPC, which gives a full disk without filling
    // one.
    File full = File::create("/dev/full");
    RangeCopier copier(GetParam().kernel);
    try {
        copier.copy(source, 0, 100000, full);
        FAIL() << "a copy to a full device succeeded";
    } catch (const IoError& error) {
        EXPECT_EQ(error.code(), ENOSPC);
        EXPECT_EQ(error.path(), "/dev/full");
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, RangeCopierTest,
                         ::testing::Values(CopyCase{"KernelSameFs", true, "/tmp"},
                                           CopyCase{"KernelOtherFs", true, "/dev/shm"},
                                           CopyCase{"BufferedSameFs", false, "/tmp"},
                                           CopyCase{"BufferedOtherFs", false, "/dev/shm"}),
                         test::byLabel);

}  // namespace
}  // namespace zelko
