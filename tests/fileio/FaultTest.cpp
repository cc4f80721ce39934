// Every file operation of a split and a join, made to fail in turn.

#include <gtest/gtest.h>

#include <cerrno>

#include "fileio/IoError.h"
#include "join/JoinEngine.h"
#include "join/JoinSelection.h"
#include "split/OwnPieceName.h"
#include "split/SplitEngine.h"
#include "state/ProgramState.h"
#include "state/Refusal.h"
#include "support/FaultInjection.h"
#include "support/HachaSet.h"
#include "support/OwnSet.h"
#include "support/TempDir.h"

namespace zelko {
namespace {

using test::FaultInjection;
using test::TempDir;

struct FaultCase {
    const char* label;
    int error;
    FaultInjection::Kind kind;
    // EINTR and short transfers are the system's normal behaviour: the
    // command must go through them and succeed.
    bool mustSucceed;
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c) {
    return out << c.label;
}

const FaultCase kFaultCases[] = {
    {"NoSpace", ENOSPC, FaultInjection::Kind::Error, false},
    {"IoError", EIO, FaultInjection::Kind::Error, false},
    {"AccessDenied", EACCES, FaultInjection::Kind::Error, false},
    {"Interrupted", EINTR, FaultInjection::Kind::Error, true},
    {"ShortTransfer", 0, FaultInjection::Kind::ShortTransfer, true},
};

// Runs `command` with the fault at every operation in turn, until a run
// ends before reaching it; `check` judges each run. Returns how many runs
// had the fault injected.
template <typename Command, typename Check>
long everyOperation(const FaultCase& fault, Command command, Check check) {
    long injected = 0;
    for (long at = 1; at < 100000; ++at) {
        bool failed = false;
        std::string what;
        {
            test::ScopedFault scope(at, fault.error, fault.kind);
            try {
                command();
            } catch (const IoError& error) {
                failed = true;
                what = error.what();
            } catch (const Refusal& refusal) {
                failed = true;
                what = refusal.what();
            }
            if (!FaultInjection::fired() && FaultInjection::operations() < at) {
                EXPECT_FALSE(failed) << "failed without a fault: " << what;
                break;
            }
        }
        injected += FaultInjection::fired() ? 1 : 0;
        if (fault.mustSucceed) {
            EXPECT_FALSE(failed) << "operation " << at << ": " << what;
        }
        check(at, failed);
    }
    return injected;
}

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

INSTANTIATE_TEST_SUITE_P(Faults, SplitFaults, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.label); });

struct JoinFaultCase {
    FaultCase fault;
    SetKind kind;
};

std::ostream& operator<<(std::ostream& out, const JoinFaultCase& c) {
    return out << c.fault.label << (c.kind == SetKind::Own ? "Own" : "Hacha");
}

class JoinFaults : public ::testing::TestWithParam<JoinFaultCase> {};

TEST_P(JoinFaults, NeverHarmThePiecesNorAnOlderOutput) {
    const JoinFaultCase& c = GetParam();
    TempDir dir;
    const auto bytes = test::patternBytes(2 * 1024 * 1024 + 100);
    std::string chosen;
    if (c.kind == SetKind::Own) {
        chosen = test::writeOwnSet(dir, "j", bytes, 1024 * 1024)[0];
    } else {
        chosen = test::writeHachaSet(dir, "j", "j", bytes, 1024 * 1024)[0];
    }
    // An older file with the output's name.
    const std::vector<char> older{'v', 'i', 'e', 'j', 'o'};
    test::writeBytes(dir.file("j"), older);
    ProgramState state;
    const JoinRequest request = JoinSelection::request(state, JoinSelection::read(chosen, state));
    const auto names = dir.names();
    std::vector<std::vector<char>> pieces;
    for (const auto& name : names) {
        pieces.push_back(test::readBytes(dir.file(name)));
    }
    const int descriptors = test::openDescriptorCount();

    const long injected = everyOperation(
        c.fault, [&] { JoinEngine().run(request, true); },
        [&](long at, bool failed) {
            EXPECT_EQ(test::openDescriptorCount(), descriptors) << "operation " << at;
            const auto output = test::readBytes(dir.file("j"));
            if (failed) {
                // Every piece as it was, and the output either untouched or,
                // when only the last flush of the folder failed, complete.
                EXPECT_EQ(dir.names(), names) << "operation " << at;
                for (size_t i = 0; i < names.size(); ++i) {
                    if (names[i] != "j") {
                        EXPECT_EQ(test::readBytes(dir.file(names[i])), pieces[i])
                            << "operation " << at << ", " << names[i];
                    }
                }
                EXPECT_TRUE(output == older || output == bytes) << "operation " << at;
            } else {
                EXPECT_EQ(output, bytes) << "operation " << at;
            }
            // Back to the set as it was for the next run.
            for (size_t i = 0; i < names.size(); ++i) {
                test::writeBytes(dir.file(names[i]), pieces[i]);
            }
        });
    EXPECT_GE(injected, 3);
    RecordProperty("faults_injected", static_cast<int>(injected));
}

std::vector<JoinFaultCase> joinCases() {
    std::vector<JoinFaultCase> cases;
    for (const FaultCase& fault : kFaultCases) {
        cases.push_back({fault, SetKind::Own});
        cases.push_back({fault, SetKind::Hacha});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Faults, JoinFaults, ::testing::ValuesIn(joinCases()),
                         [](const auto& info) {
                             return std::string(info.param.fault.label) +
                                    (info.param.kind == SetKind::Own ? "Own" : "Hacha");
                         });

}  // namespace
}  // namespace zelko
