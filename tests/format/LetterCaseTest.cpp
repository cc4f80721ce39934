// Sets whose names differ in letter case, as FAT and exFAT media and the
// Windows tools that copy pieces leave them: one set, whatever piece is
// chosen, and never part of it.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>

#include "format/LetterCase.h"
#include "format/SetFormat.h"
#include "state/Refusal.h"
#include "support/Cases.h"
#include "support/FatDisk.h"
#include "support/Joins.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;

TEST(LetterCaseTest, FoldsAsADiskThatIgnoresCaseCompares) {
    EXPECT_EQ(foldCase("VIDEO.MP4.001"), foldCase("video.mp4.001"));
    EXPECT_EQ(foldCase("ÁRBOL.Ñ"), foldCase("árbol.ñ"));
    // A name that is no UTF-8 keeps its bytes; its ASCII letters fold.
    EXPECT_EQ(foldCase("CAF\xe9"), "caf\xe9");
    EXPECT_NE(foldCase("video.001"), foldCase("video.002"));
}

// GNU split makes the set; its pieces are then renamed as a FAT copy left
// them. Every piece chosen joins the whole file, named as the first piece.
struct MixedSet : test::Labelled {
    // split's options, and the names the pieces get, in order.
    std::vector<std::string> splitOptions;
    std::vector<std::string> madeNames;
    std::vector<std::string> names;
    std::string output;
};

class MixedCase : public ::testing::TestWithParam<MixedSet> {};

void makeSet(const TempDir& dir, const MixedSet& c, const std::vector<char>& data) {
    test::writeBytes(dir.file("orig"), data);
    std::string command = "cd '" + dir.path() + "' && split -b 1000";
    for (const auto& option : c.splitOptions) {
        command += " " + option;
    }
    command += " orig";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::filesystem::remove(dir.file("orig"));
    for (std::size_t i = 0; i < c.names.size(); ++i) {
        std::filesystem::rename(dir.file(c.madeNames[i]), dir.file(c.names[i]));
    }
}

TEST_P(MixedCase, JoinsWholeFromEveryPiece) {
    const MixedSet& c = GetParam();
    const auto data = test::patternBytes(3500, 4);
    for (const std::string& chosen : c.names) {
        TempDir dir;
        makeSet(dir, c, data);
        TempDir out;
        const JoinResult result =
            test::join(dir.file(chosen), test::JoinSetup().into(out.dir()).fromTerminal());
        EXPECT_EQ(result.output, out.file(c.output)) << chosen;
        EXPECT_EQ(test::readBytes(out.file(c.output)), data) << chosen;
        ASSERT_FALSE(result.notices.empty()) << chosen;
        EXPECT_NE(result.notices.back().find("mayúsculas y minúsculas"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, MixedCase,
                         ::testing::Values(MixedSet{"Numbered",
                                                    {"-d", "-a", "3", "--numeric-suffixes=1"},
                                                    {"x001", "x002", "x003", "x004"},
                                                    {"VIDEO.MP4.001", "video.mp4.002",
                                                     "Video.Mp4.003", "video.mp4.004"},
                                                    "VIDEO.MP4"},
                                           MixedSet{"Own",
                                                    {},
                                                    {"xaa", "xab", "xac", "xad"},
                                                    {"VIDEO.MP4001-4", "video.mp4002-4",
                                                     "Video.Mp4003-4", "video.mp4004-4"},
                                                    "VIDEO.MP4"}),
                         test::byLabel);

// Two files that are one piece in two spellings, or a split-style name
// in another case: the set is refused with the file named, from any piece.
struct Ambiguous : test::Labelled {
    std::vector<std::string> names;
    std::string named;
    // The pieces chosen (all of them when empty). The capital split-style
    // name alone has no neighbour in its own spelling: no set at all.
    std::vector<std::string> chosen;
};

class CaseAmbiguity : public ::testing::TestWithParam<Ambiguous> {};

TEST_P(CaseAmbiguity, IsRefusedNamingTheFile) {
    const Ambiguous& c = GetParam();
    TempDir dir;
    for (const std::string& name : c.names) {
        test::writeBytes(dir.file(name), test::patternBytes(1000));
    }
    for (const std::string& chosen : c.chosen.empty() ? c.names : c.chosen) {
        try {
            const std::string path = dir.file(chosen);
            formatFor(path).describe(path);
            ADD_FAILURE() << chosen << " was read as a set";
        } catch (const Refusal& refusal) {
            EXPECT_NE(std::string(refusal.what()).find(dir.file(c.named)), std::string::npos)
                << chosen << ": " << refusal.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, CaseAmbiguity,
    ::testing::Values(Ambiguous{"NumberedTwice", {"v.001", "v.002", "V.002"}, "v.002", {}},
                      Ambiguous{"OwnTwice", {"f001-2", "F001-2", "f002-2"}, "f001-2", {}},
                      Ambiguous{"NumberedInTwoWidths", {"w.001", "w.002", "w.0002"}, "w.0002", {}},
                      Ambiguous{"LettersInCapitals", {"xaa", "XAB", "xac"}, "XAB", {"xaa", "xac"}}),
    test::byLabel);

// On a disk that ignores case (a FAT image mounted by fusefat), the same
// names are one family, and join whole from each piece.
TEST(LetterCaseDiskTest, AFatDiskJoinsAMixedSetFromEveryPiece) {
    const test::FatDisk disk;
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.whyNot();
    }
    const std::string& mount = disk.path();
    const auto data = test::patternBytes(3500, 6);
    const std::vector<std::string> names{"VIDEO.MP4.001", "video.mp4.002", "Video.Mp4.003",
                                         "video.mp4.004"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto from = data.begin() + static_cast<std::ptrdiff_t>(i * 1000);
        test::writeBytes(mount + "/" + names[i],
                         std::vector<char>(from, i + 1 < names.size() ? from + 1000 : data.end()));
    }
    for (const std::string& chosen : names) {
        TempDir out;
        test::join(mount + "/" + chosen, test::JoinSetup().into(out.dir()).fromTerminal());
        EXPECT_EQ(test::readBytes(out.file("VIDEO.MP4")), data) << chosen;
    }
}

}  // namespace
}  // namespace zelko
