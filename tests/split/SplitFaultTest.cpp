// Every file operation of a split, made to fail in turn.

#include <gtest/gtest.h>

#include "format/PieceNames.h"
#include "split/SplitEngine.h"
#include "support/Descriptors.h"
#include "support/FaultRuns.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::everyOperation;
using test::FaultCase;
using test::kFaultCases;
using test::TempDir;

class SplitFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SplitFaults, NeverLeaveAHalfSetNorReportAFailureAsSuccess) {
    TempDir dir;
    const auto bytes = test::patternBytes(2 * 1024 * 1024 + 100);
    test::writeBytes(dir.file("f"), bytes);
    SplitRequest request;
    request.sourcePath = dir.file("f");
    request.expectedSize = static_cast<std::int64_t>(bytes.size());
    request.pieceSize = 1024 * 1024;
    request.pieceCount = 3;
    // Operation k must be the same operation in every run.
    request.threads = 1;
    const int descriptors = test::openDescriptorCount();

    const long injected = everyOperation(
        GetParam(), [&] { SplitEngine().run(request); },
        [&](long at, bool failed) {
            EXPECT_EQ(test::readBytes(dir.file("f")), bytes) << "operation " << at;
            EXPECT_EQ(test::openDescriptorCount(), descriptors) << "operation " << at;
            if (failed) {
                EXPECT_EQ(dir.names(), std::vector<std::string>{"f"}) << "operation " << at;
                return;
            }
            for (int i = 1; i <= 3; ++i) {
                const std::int64_t from = (i - 1) * request.pieceSize;
                const std::int64_t to =
                    std::min<std::int64_t>(from + request.pieceSize, request.expectedSize);
                EXPECT_EQ(test::readBytes(dir.file(ownPieceName("f", i, 3))),
                          std::vector<char>(bytes.begin() + from, bytes.begin() + to))
                    << "operation " << at << ", piece " << i;
            }
            for (int i = 1; i <= 3; ++i) {
                std::filesystem::remove(dir.file(ownPieceName("f", i, 3)));
            }
        });
    // Short transfers only hit the copies and EINTR only calls that can
    // block; the other errors hit every operation.
    EXPECT_GE(injected, 3);
    RecordProperty("faults_injected", static_cast<int>(injected));
}

INSTANTIATE_TEST_SUITE_P(Faults, SplitFaults, ::testing::ValuesIn(kFaultCases), test::byLabel);

}  // namespace
}  // namespace zelko
