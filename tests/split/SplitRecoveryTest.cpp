// A split that writes PAR 2.0 recovery data beside its pieces: the real
// par2 verifies the set and rebuilds up to the count asked, missing,
// cut short or damaged; the recovery files go with the set as its list
// does, and what cannot be protected is refused before anything is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "format/PieceNames.h"
#include "split/SplitEngine.h"
#include "split/SplitPlan.h"
#include "split/SplitTexts.h"
#include "state/Cancelled.h"
#include "state/Refusal.h"
#include "support/Cases.h"
#include "support/FolderSnapshot.h"
#include "support/Splits.h"
#include "support/TempFiles.h"
#include "tests/format/Par2Sets.h"

namespace zelko {
namespace {

using test::TempDir;

constexpr std::int64_t kSize = 13000;
constexpr std::int64_t kPiece = 3000;  // 5 pieces, the last of 1000 bytes

enum class Damage { Deleted, Truncated, Flipped };

void damage(const std::string& path, Damage how) {
    if (how == Damage::Deleted) {
        std::filesystem::remove(path);
    } else if (how == Damage::Truncated) {
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    } else {
        auto bytes = test::readBytes(path);
        bytes[bytes.size() / 3] ^= 0x10;
        test::writeBytes(path, bytes);
    }
}

struct Made {
    std::vector<char> data;
    std::vector<std::string> pieces;
    std::vector<std::string> recovery;
};

Made splitWithRecovery(const TempDir& dir, PieceNaming naming, std::int64_t rebuild,
                       std::uint64_t seed = 3) {
    Made made;
    made.data = test::patternBytes(kSize, seed);
    test::writeBytes(dir.file("datos.bin"), made.data);
    SplitEngine engine;
    made.pieces = engine.run(test::SplitSetup(dir.file("datos.bin"), kSize, kPiece)
                                 .naming(naming)
                                 .withRecovery(rebuild));
    made.recovery = engine.recoveryFiles();
    return made;
}

std::vector<char> joined(const Made& made) {
    std::vector<char> all;
    for (const std::string& piece : made.pieces) {
        const auto bytes = test::readBytes(piece);
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    return all;
}

struct RepairCase {
    PieceNaming naming;
    std::int64_t rebuild;
    Damage damage;
};

class SplitRecoveryRepairs : public testing::TestWithParam<RepairCase> {};

// The pieces damaged include the last, shorter one (its slice padded).
TEST_P(SplitRecoveryRepairs, Par2VerifiesAndRebuildsUpToTheCountAsked) {
    ZELKO_NEED_PAR2();
    const RepairCase c = GetParam();
    TempDir dir;
    const Made made = splitWithRecovery(dir, c.naming, c.rebuild);
    ASSERT_EQ(made.pieces.size(), 5U);
    std::vector<std::string> expected{"datos.bin.par2"};
    expected.push_back("datos.bin.vol0+1.par2");
    if (c.rebuild == 2) {
        expected.push_back("datos.bin.vol1+1.par2");
    }
    std::vector<std::string> names;
    for (const std::string& path : made.recovery) {
        names.push_back(std::filesystem::path(path).filename().string());
    }
    EXPECT_EQ(names, expected);
    ASSERT_EQ(test::runIn(dir, "par2 verify -q datos.bin.par2"), 0);

    std::vector<std::size_t> hit{4};
    if (c.rebuild == 2) {
        hit.insert(hit.begin(), 0);
    }
    for (std::size_t i : hit) {
        damage(made.pieces[i], c.damage);
    }
    EXPECT_NE(test::runIn(dir, "par2 verify -q datos.bin.par2"), 0);
    ASSERT_EQ(test::runIn(dir, "par2 repair -q datos.bin.par2"), 0);
    EXPECT_EQ(joined(made), made.data);

    // One piece more than the data can rebuild: par2 says so.
    for (std::size_t i = 0; i <= static_cast<std::size_t>(c.rebuild); ++i) {
        damage(made.pieces[i + 1], Damage::Deleted);
    }
    EXPECT_NE(test::runIn(dir, "par2 repair -q datos.bin.par2"), 0);
}

std::vector<RepairCase> repairCases() {
    std::vector<RepairCase> cases;
    for (PieceNaming naming : {PieceNaming::Own, PieceNaming::Numbered}) {
        for (std::int64_t rebuild : {1, 2}) {
            for (Damage how : {Damage::Deleted, Damage::Truncated, Damage::Flipped}) {
                cases.push_back({naming, rebuild, how});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(NamingsCountsAndDamages, SplitRecoveryRepairs,
                         testing::ValuesIn(repairCases()),
                         [](const testing::TestParamInfo<RepairCase>& info) {
                             const RepairCase& c = info.param;
                             const char* how = c.damage == Damage::Deleted     ? "Deleted"
                                               : c.damage == Damage::Truncated ? "Truncated"
                                                                               : "Flipped";
                             return std::string(c.naming == PieceNaming::Own ? "Own" : "Numbered") +
                                    std::to_string(c.rebuild) + how;
                         });

TEST(SplitRecoveryTest, WithTheListBothCompanionsDescribeThePieces) {
    ZELKO_NEED_PAR2();
    TempDir dir;
    const auto data = test::patternBytes(kSize, 9);
    test::writeBytes(dir.file("datos.bin"), data);
    SplitEngine().run(
        test::SplitSetup(dir.file("datos.bin"), kSize, kPiece).withChecksums().withRecovery(2));
    EXPECT_EQ(dir.names(),
              (std::vector<std::string>{"datos.bin", "datos.bin.par2", "datos.bin.sha256",
                                        "datos.bin.vol0+1.par2", "datos.bin.vol1+1.par2",
                                        "datos.bin001-5", "datos.bin002-5", "datos.bin003-5",
                                        "datos.bin004-5", "datos.bin005-5"}));
    EXPECT_EQ(test::runIn(dir, "sha256sum --quiet -c datos.bin.sha256"), 0);
    EXPECT_EQ(test::runIn(dir, "par2 verify -q datos.bin.par2"), 0);
}

// The progress of a split with recovery data: one total, the source's bytes
// and the recovery files', the pieces' part named by the piece being
// written (never going back), then the recovery files' writing as a step
// of its own that ends at the total.
TEST(SplitRecoveryTest, ProgressCountsTheRecoveryFilesAsAStepOfTheirOwn) {
    TempDir dir;
    const std::int64_t size = 40 * 1024 * 1024 + 5;
    test::writeBytes(dir.file("datos.bin"), test::patternBytes(size, 5));
    std::vector<ProgressStep> steps;
    SplitEngine engine;
    engine.run(test::SplitSetup(dir.file("datos.bin"), size, 4 * 1024 * 1024).withRecovery(3),
               [&](const ProgressStep& step) { steps.push_back(step); });
    std::int64_t recoveryBytes = 0;
    for (const std::string& path : engine.recoveryFiles()) {
        recoveryBytes += static_cast<std::int64_t>(std::filesystem::file_size(path));
    }
    ASSERT_FALSE(steps.empty());
    std::int64_t done = 0;
    std::int64_t piece = 0;
    bool recovering = false;
    int recoverySteps = 0;
    for (const ProgressStep& step : steps) {
        EXPECT_EQ(step.bytesTotal, size + recoveryBytes);
        EXPECT_GE(step.bytesDone, done);
        done = step.bytesDone;
        if (step.caption == "Escribiendo los datos de recuperación...") {
            recovering = true;
            ++recoverySteps;
            EXPECT_GE(step.bytesDone, size);
        } else {
            EXPECT_FALSE(recovering) << step.caption;
            EXPECT_LE(step.bytesDone, size);
            if (step.caption.rfind("Escribiendo archivo ", 0) == 0) {
                EXPECT_EQ(step.caption, split_texts::writing(step.piece));
                EXPECT_GE(step.piece, piece);
                piece = step.piece;
            }
        }
    }
    // 3 recovery slices of 4 MiB: a step at each 16 MiB would be one; the
    // start, the flushes and the end are more.
    EXPECT_GE(recoverySteps, 3);
    EXPECT_EQ(steps.back().bytesDone, size + recoveryBytes);
}

// An older set's recovery files never stay to describe new pieces: those of
// the new names are replaced, the others removed with the older set, and a
// split without recovery data removes them all, saying so.
TEST(SplitRecoveryTest, AnOlderSetsRecoveryFilesGoWithIt) {
    ZELKO_NEED_PAR2();
    TempDir dir;
    splitWithRecovery(dir, PieceNaming::Numbered, 2, 1);
    ASSERT_TRUE(std::filesystem::exists(dir.file("datos.bin.vol1+1.par2")));

    const Made again = splitWithRecovery(dir, PieceNaming::Numbered, 1, 2);
    EXPECT_FALSE(std::filesystem::exists(dir.file("datos.bin.vol1+1.par2")));
    EXPECT_EQ(again.recovery.size(), 2U);
    EXPECT_EQ(test::runIn(dir, "par2 verify -q datos.bin.par2"), 0);
    damage(again.pieces[2], Damage::Flipped);
    ASSERT_EQ(test::runIn(dir, "par2 repair -q datos.bin.par2"), 0);
    EXPECT_EQ(joined(again), again.data);
    std::filesystem::remove(dir.file("datos.bin.003.1"));

    test::writeBytes(dir.file("datos.bin"), test::patternBytes(kSize, 4));
    SplitEngine plain;
    plain.run(test::SplitSetup(dir.file("datos.bin"), kSize, kPiece).numbered());
    EXPECT_TRUE(plain.recoveryFiles().empty());
    for (const std::string& name : dir.names()) {
        EXPECT_EQ(name.find(".par2"), std::string::npos) << name;
    }
    ASSERT_EQ(plain.notices().size(), 2U);
    EXPECT_EQ(plain.notices()[0], plain.replacedSetNotice());
    EXPECT_NE(plain.notices()[1].find("datos de recuperación del juego anterior"),
              std::string::npos)
        << plain.notices()[0];
}

// A datos.bin.par2 that protects the source itself (par2 create datos.bin)
// is not the set's: a split with recovery data refuses to write beside it,
// one without leaves it as it was.
TEST(SplitRecoveryTest, ARecoverySetOfOtherFilesIsNeverReplaced) {
    ZELKO_NEED_PAR2();
    TempDir dir;
    test::writeBytes(dir.file("datos.bin"), test::patternBytes(kSize, 6));
    ASSERT_EQ(test::runIn(dir, "par2 create -q -s1000 -c1 datos.bin.par2 datos.bin"), 0);
    const test::FolderSnapshot before = test::snapshotOf(dir.path());
    const auto setup = test::SplitSetup(dir.file("datos.bin"), kSize, kPiece).withRecovery(1);
    try {
        SplitEngine().run(setup);
        FAIL() << "split beside another recovery set";
    } catch (const Refusal& refusal) {
        EXPECT_NE(std::string(refusal.what()).find("datos.bin.par2"), std::string::npos)
            << refusal.what();
    }
    EXPECT_EQ(test::snapshotOf(dir.path()), before);

    SplitEngine().run(test::SplitSetup(dir.file("datos.bin"), kSize, kPiece));
    EXPECT_EQ(test::runIn(dir, "par2 verify -q datos.bin.par2"), 0);
}

// What cannot be protected is refused by the plan, with the reason and
// what to ask instead, before any file is written.
TEST(SplitRecoveryTest, WhatCannotBeProtectedIsRefusedBeforeAnythingIsWritten) {
    const std::string longStem(245, 'n');
    struct Case : test::Labelled {
        std::int64_t size, piece, rebuild;
        PieceNaming naming;
        std::string stem;
        std::string text, followUp;
    };
    const std::vector<Case> cases{
        {{"none"}, kSize, kPiece, -1, PieceNaming::Own, "", "reconstruir -1 partes", "de 1 a 5"},
        {{"more than the pieces"},
         kSize,
         kPiece,
         6,
         PieceNaming::Own,
         "",
         "reconstruir 6 partes de un conjunto de 5",
         "de 1 a 5"},
        {{"more pieces than PAR 2.0 takes"},
         40000,
         1,
         1,
         PieceNaming::Numbered,
         "",
         "reconstruyan 1 parte: PAR 2.0 admite como mucho 32768",
         "partes de 1 KB o más"},
        {{"a recovery file's name too long"},
         kSize,
         kPiece,
         1,
         PieceNaming::Numbered,
         longStem,
         ".vol0+1.par2) tendría 257 bytes",
         ""},
    };
    for (const Case& c : cases) {
        const char* label = c.label;
        TempDir dir;
        test::writeBytes(dir.file("datos.bin"), test::patternBytes(c.size, 1));
        const test::FolderSnapshot before = test::snapshotOf(dir.path());
        auto setup = test::SplitSetup(dir.file("datos.bin"), c.size, c.piece)
                         .naming(c.naming)
                         .withRecovery(c.rebuild);
        if (!c.stem.empty()) {
            setup.stem(c.stem);
        }
        try {
            SplitPlan::make(setup);
            ADD_FAILURE() << label << ": no refusal";
        } catch (const Refusal& refusal) {
            EXPECT_NE(std::string(refusal.what()).find(c.text), std::string::npos)
                << label << ": " << refusal.what();
            EXPECT_NE(refusal.followUp().find(c.followUp), std::string::npos)
                << label << ": " << refusal.followUp();
        }
        EXPECT_THROW(SplitEngine().run(setup), Refusal) << label;
        EXPECT_EQ(test::snapshotOf(dir.path()), before) << label;
    }
}

// A cancel while the recovery files are finished leaves the older set, its
// recovery data and the folder as they were.
TEST(SplitRecoveryTest, ACancelWhileFinishingLeavesTheOlderSet) {
    TempDir dir;
    splitWithRecovery(dir, PieceNaming::Own, 1, 1);
    test::writeBytes(dir.file("datos.bin"), test::patternBytes(kSize, 2));
    const test::FolderSnapshot before = test::snapshotOf(dir.path());
    bool finishing = false;
    EXPECT_THROW(
        SplitEngine().run(test::SplitSetup(dir.file("datos.bin"), kSize, kPiece).withRecovery(2),
                          [&](const ProgressStep& step) {
                              if (step.caption == split_texts::kWritingRecovery) {
                                  // Every byte once: the recovery work adds none.
                                  EXPECT_EQ(step.bytesDone, kSize);
                                  finishing = true;
                                  throw Cancelled();
                              }
                          }),
        Cancelled);
    EXPECT_TRUE(finishing);
    EXPECT_EQ(test::snapshotOf(dir.path()), before);
}

}  // namespace
}  // namespace zelko
