// Every file operation of a split, made to fail in turn.

#include <gtest/gtest.h>

#include "format/PieceNames.h"
#include "split/SplitEngine.h"
#include "support/Descriptors.h"
#include "support/FaultRuns.h"
#include "support/Splits.h"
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
    const auto size = static_cast<std::int64_t>(bytes.size());
    constexpr std::int64_t kPieceSize = 1024 * 1024;
    // Operation k must be the same operation in every run.
    const test::SplitSetup split =
        test::SplitSetup(dir.file("f"), size, kPieceSize).pieces(3).oneThread();
    const int descriptors = test::openDescriptorCount();

    const long injected = everyOperation(
        GetParam(), [&] { SplitEngine().run(split); },
        [&](long at, bool failed) {
            EXPECT_EQ(test::readBytes(dir.file("f")), bytes) << "operation " << at;
            EXPECT_EQ(test::openDescriptorCount(), descriptors) << "operation " << at;
            if (failed) {
                EXPECT_EQ(dir.names(), std::vector<std::string>{"f"}) << "operation " << at;
                return;
            }
            for (int i = 1; i <= 3; ++i) {
                const std::int64_t from = (i - 1) * kPieceSize;
                const std::int64_t to = std::min<std::int64_t>(from + kPieceSize, size);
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
