// Every file operation of a join, made to fail in turn.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "join/JoinEngine.h"
#include "join/JoinSelection.h"
#include "join/JoinTexts.h"
#include "state/Cancelled.h"
#include "state/ProgramState.h"
#include "support/Descriptors.h"
#include "support/FaultRuns.h"
#include "support/HachaSet.h"
#include "support/Joins.h"
#include "support/OwnSet.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::everyOperation;
using test::FaultCase;
using test::FaultInjection;
using test::kFaultCases;
using test::TempDir;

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
    const auto names = dir.names();
    std::vector<std::vector<char>> pieces;
    for (const auto& name : names) {
        pieces.push_back(test::readBytes(dir.file(name)));
    }
    const int descriptors = test::openDescriptorCount();

    const long injected = everyOperation(
        c.fault,
        [&] {
            // The window's route whole: the selection, the plan, the join.
            test::ScriptedAnswers yes;
            const std::optional<JoinPlan> plan =
                test::planFor(chosen, test::JoinSetup().deleting(), yes);
            ASSERT_TRUE(plan);
            JoinEngine().run(*plan);
        },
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

// The same bytes with every one flipped, written over the file in place
// (same file, same size), as a download still running or a sync client
// would rewrite it.
void rewriteInPlace(const std::string& path) {
    auto bytes = test::readBytes(path);
    for (char& byte : bytes) {
        byte = static_cast<char>(~byte);
    }
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Rewrite : test::Labelled {
    // When piece 2 is rewritten: right after the join opens it, or once the
    // join closed it for the first time.
    FaultInjection::Call after;
};

class RewrittenPieces : public ::testing::TestWithParam<Rewrite> {};

// A verified join is checked on the bytes it wrote: a piece that changes
// while the join runs fails the check (naming it) or did not reach the
// output; either way what is called joined is the original.
TEST_P(RewrittenPieces, NeverGiveAWrongFileCalledChecked) {
    const Rewrite& c = GetParam();
    TempDir dir;
    const auto data = test::patternBytes(3 * 1024 * 1024 + 10, 5);
    const auto pieces = test::writeOwnSet(dir, "datos.bin", data, 1024 * 1024);
    ASSERT_EQ(
        std::system(
            ("cd '" + dir.path() + "' && sha256sum datos.bin00?-4 > datos.bin.sha256").c_str()),
        0);
    test::ScriptedAnswers yes;
    const std::optional<JoinPlan> plan = test::planFor(pieces[0], test::JoinSetup(), yes);
    ASSERT_TRUE(plan);
    bool rewritten = false;
    std::optional<JoinResult> result;
    std::string refusal;
    {
        test::ScopedHook hook([&](FaultInjection::Call call, const std::string& path) {
            if (call == c.after && path == pieces[1] && !rewritten) {
                rewritten = true;
                rewriteInPlace(pieces[1]);
            }
        });
        try {
            result = JoinEngine().run(*plan);
        } catch (const Refusal& refused) {
            refusal = refused.what();
        }
    }
    ASSERT_TRUE(rewritten);
    if (result) {
        EXPECT_EQ(test::readBytes(result->output), data) << "a wrong file was called checked";
        EXPECT_EQ(result->verification.mode, Verification::Mode::Checked);
    } else {
        EXPECT_EQ(refusal, join_texts::damagedPiece(2, pieces[1]));
        EXPECT_FALSE(std::filesystem::exists(dir.file("datos.bin")));
        EXPECT_EQ(dir.names().size(), 5U) << "a temporary file stayed";
    }
    // Opened once and rewritten before its bytes were read: only a refusal
    // is right.
    if (c.after == FaultInjection::Call::Open) {
        EXPECT_FALSE(result);
    }
}

INSTANTIATE_TEST_SUITE_P(Pieces, RewrittenPieces,
                         ::testing::Values(Rewrite{"RightAfterItIsOpened",
                                                   FaultInjection::Call::Open},
                                           Rewrite{"OnceItWasRead", FaultInjection::Call::Close}),
                         test::byLabel);

// A cancel is honoured until the output takes its name, the final flush
// included; once the output has its name it keeps every piece.
struct LateCancel : test::Labelled {
    // The call after which the user cancels.
    FaultInjection::Call after;
    bool joined;
};

class LateCancels : public ::testing::TestWithParam<LateCancel> {};

TEST_P(LateCancels, KeepEveryPieceAndNeverLeaveAHalfOutput) {
    const LateCancel& c = GetParam();
    TempDir dir;
    const auto data = test::patternBytes(2 * 1024 * 1024 + 100);
    const auto pieces = test::writeOwnSet(dir, "j", data, 1024 * 1024);
    const auto before = dir.names();
    test::ScriptedAnswers yes;
    const std::optional<JoinPlan> plan =
        test::planFor(pieces[0], test::JoinSetup().deleting(), yes);
    ASSERT_TRUE(plan);
    bool cancelled = false;
    auto progress = [&](const ProgressStep&) {
        if (cancelled) {
            throw Cancelled();
        }
    };
    std::optional<JoinResult> result;
    {
        test::ScopedHook hook([&](FaultInjection::Call call, const std::string& path) {
            const bool ours = call == FaultInjection::Call::Rename
                                  ? path == dir.file("j")
                                  : path.find("/.zelko-") != std::string::npos;
            if (call == c.after && ours) {
                // A slow disk: the user presses Ctrl-C while it flushes.
                if (call == FaultInjection::Call::Fsync) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                cancelled = true;
            }
        });
        try {
            result = JoinEngine().run(*plan, progress);
        } catch (const Cancelled&) {
        }
    }
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(result.has_value(), c.joined);
    if (result) {
        EXPECT_TRUE(result->deletionCancelled);
        EXPECT_TRUE(result->undeleted.empty());
        EXPECT_EQ(test::readBytes(dir.file("j")), data);
        auto withOutput = before;
        withOutput.insert(withOutput.begin(), "j");
        EXPECT_EQ(dir.names(), withOutput);
    } else {
        EXPECT_EQ(dir.names(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cancels, LateCancels,
    ::testing::Values(LateCancel{"DuringTheFinalFlush", FaultInjection::Call::Fsync, false},
                      LateCancel{"OnceTheOutputHasItsName", FaultInjection::Call::Rename, true}),
    test::byLabel);

}  // namespace
}  // namespace zelko
