// Every file operation of a join, made to fail in turn.

#include <gtest/gtest.h>

#include "join/JoinEngine.h"
#include "join/JoinSelection.h"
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

}  // namespace
}  // namespace zelko
