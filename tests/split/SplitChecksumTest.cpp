#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "format/PieceNames.h"
#include "format/SetFormat.h"
#include "join/JoinEngine.h"
#include "split/SplitEngine.h"
#include "split/SplitPlan.h"
#include "split/SplitTexts.h"
#include "state/Cancelled.h"
#include "state/Refusal.h"
#include "support/Cases.h"
#include "support/Joins.h"
#include "support/Splits.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;

// Writes `data` as "foto de mar.jpg" and asks for its split with the list.
test::SplitSetup photoSplit(const TempDir& dir, const std::vector<char>& data,
                            std::int64_t pieceSize) {
    test::writeBytes(dir.file("foto de mar.jpg"), data);
    return test::SplitSetup(dir.file("foto de mar.jpg"), static_cast<std::int64_t>(data.size()),
                            pieceSize)
        .withChecksums();
}

int inFolder(const TempDir& dir, const std::string& command) {
    return std::system(("cd '" + dir.path() + "' && " + command).c_str());
}

TEST(SplitChecksumTest, ListIsWhatSha256sumWritesAndTheJoinUsesIt) {
    TempDir dir;
    const auto data = test::patternBytes(10000, 5);
    SplitEngine().run(photoSplit(dir, data, 3000));
    EXPECT_EQ(dir.names(),
              (std::vector<std::string>{"foto de mar.jpg", "foto de mar.jpg.sha256",
                                        "foto de mar.jpg001-4", "foto de mar.jpg002-4",
                                        "foto de mar.jpg003-4", "foto de mar.jpg004-4"}));
    // Byte for byte the file sha256sum writes for the pieces in order.
    ASSERT_EQ(inFolder(dir, "sha256sum 'foto de mar.jpg'00?-4 > expected"), 0);
    EXPECT_EQ(test::readBytes(dir.file("foto de mar.jpg.sha256")),
              test::readBytes(dir.file("expected")));
    EXPECT_EQ(inFolder(dir, "sha256sum --quiet -c 'foto de mar.jpg.sha256'"), 0);

    // The join of the set finds the list by the original's name and checks.
    std::filesystem::remove(dir.file("foto de mar.jpg"));
    const std::string piece = dir.file("foto de mar.jpg002-4");
    auto bytes = test::readBytes(piece);
    bytes[2999] ^= 0x80;
    test::writeBytes(piece, bytes);
    EXPECT_THROW(test::join(piece, test::JoinSetup().fromTerminal()), Refusal);
    EXPECT_FALSE(std::filesystem::exists(dir.file("foto de mar.jpg")));
}

TEST(SplitChecksumTest, ACancelledSplitLeavesNoList) {
    TempDir dir;
    const auto data = test::patternBytes(10000, 5);
    // The last piece is reported once the others are written, whether or
    // not its own bytes are.
    EXPECT_THROW(SplitEngine().run(photoSplit(dir, data, 3000),
                                   [&](const ProgressStep& step) {
                                       if (step.piece >= 4) {
                                           throw Cancelled();
                                       }
                                   }),
                 Cancelled);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"foto de mar.jpg"});
}

}  // namespace
}  // namespace zelko

namespace zelko {
namespace {

struct CompanionCase : test::Labelled {
    // The older set beside which the new one is written: its piece size
    // and whether it has its list; or, with `otherList`, only a file with
    // the list's name that lists something else.
    std::int64_t olderPieceSize;
    bool olderSums;
    bool otherList;
    std::int64_t pieceSize;
    bool sums;
    // What stays under the list's name: the new set's list, none, the other
    // list as it was; or the split is refused and nothing changes.
    enum class List { New, None, Other, Refused } list;
};

class SplitCompanions : public ::testing::TestWithParam<CompanionCase> {};

// `NAME.sha256` goes with the set of NAME: a stale one never stays beside
// a new set, whose join then takes the new pieces as good.
TEST_P(SplitCompanions, TheListFollowsTheSet) {
    const CompanionCase& c = GetParam();
    TempDir dir;
    const auto older = test::patternBytes(10000, 1);
    const auto newer = test::patternBytes(10000, 2);
    const std::string source = dir.file("f");
    const std::string list = dir.file("f.sha256");
    auto splitOf = [&](const std::vector<char>& data, std::int64_t pieceSize, bool sums) {
        test::writeBytes(source, data);
        SplitEngine engine;
        engine.run(test::SplitSetup(source, static_cast<std::int64_t>(data.size()), pieceSize)
                       .withChecksums(sums));
        return engine.notices();
    };
    const std::string otherText =
        "2f3c0d5d2e5ae1b0f0d7c7ef7a3a2b93e1b1a3c2d4e5f60718293a4b5c6d7e8f  otra.iso\n";
    if (c.otherList) {
        test::writeBytes(source, newer);
        test::writeBytes(list, std::vector<char>(otherText.begin(), otherText.end()));
    } else {
        splitOf(older, c.olderPieceSize, c.olderSums);
    }
    const auto names = dir.names();
    const std::string first = dir.file(ownPieceName(
        "f", 1, SplitPlan::piecesFor(static_cast<std::int64_t>(newer.size()), c.pieceSize)));

    if (c.list == CompanionCase::List::Refused) {
        try {
            splitOf(newer, c.pieceSize, c.sums);
            ADD_FAILURE() << "the split succeeded";
        } catch (const Refusal& refusal) {
            EXPECT_EQ(std::string(refusal.what()),
                      "Ya existe el fichero " + list +
                          " y no es una lista de sumas de partes de f: no se reemplaza. Muévalo o "
                          "bórrelo, o divida sin la lista de sumas");
        }
        EXPECT_EQ(dir.names(), names);
        EXPECT_EQ(test::readBytes(list), std::vector<char>(otherText.begin(), otherText.end()));
        return;
    }
    const std::vector<std::string> notices = splitOf(newer, c.pieceSize, c.sums);
    // An older set under the same names is replaced, and said to be.
    const std::vector<std::string> replaced =
        !c.otherList && c.olderPieceSize == c.pieceSize
            ? std::vector<std::string>{split_texts::olderSetReplaced("f",
                                                                     Folder(dir.path()).shown())}
            : std::vector<std::string>{};
    switch (c.list) {
        case CompanionCase::List::New:
            EXPECT_EQ(inFolder(dir, "sha256sum --quiet -c f.sha256"), 0);
            EXPECT_EQ(notices, replaced);
            break;
        case CompanionCase::List::None:
            EXPECT_FALSE(std::filesystem::exists(list));
            EXPECT_EQ(notices, replaced);
            break;
        case CompanionCase::List::Other:
            EXPECT_EQ(test::readBytes(list), std::vector<char>(otherText.begin(), otherText.end()));
            EXPECT_EQ(notices, std::vector<std::string>{split_texts::foreignListKept(list)});
            return;
        case CompanionCase::List::Refused:
            break;
    }
    // The join of the new set finds it good.
    std::filesystem::remove(source);
    test::join(first, test::JoinSetup().fromTerminal());
    EXPECT_EQ(test::readBytes(source), newer);
}

using List = CompanionCase::List;
INSTANTIATE_TEST_SUITE_P(
    Lists, SplitCompanions,
    ::testing::Values(
        CompanionCase{"AStaleListOfTheSameCountGoes", 3000, true, false, 3000, false, List::None},
        CompanionCase{"AStaleListOfAnotherCountGoes", 2000, true, false, 3000, false, List::None},
        CompanionCase{"AStaleListIsReplacedByTheNewOne", 2000, true, false, 3000, true, List::New},
        CompanionCase{"ANewListWhereThereWasNone", 3000, false, false, 3000, true, List::New},
        CompanionCase{"AListOfOtherFilesStaysAndIsNamed", 0, false, true, 3000, false, List::Other},
        CompanionCase{"AListOfOtherFilesIsNotReplaced", 0, false, true, 3000, true, List::Refused}),
    test::byLabel);

}  // namespace
}  // namespace zelko
