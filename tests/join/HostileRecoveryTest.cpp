// Recovery data is input, not an order: .par2 files beside a set that
// state sizes past the disk, hold two sets, are sparse, are no files at all,
// belong to another user in a shared folder, come by the thousand, or
// contradict the set's own list never hang a join, never grow it past its
// budget, and never make it rebuild a good piece into other bytes.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "format/Par2Repair.h"
#include "format/Par2Texts.h"
#include "format/SetTexts.h"
#include "join/JoinTexts.h"
#include "state/Refusal.h"
#include "support/Joins.h"
#include "support/OtherUser.h"
#include "support/TempFiles.h"
#include "tests/format/Par2Sets.h"

namespace zelko {
namespace {

using test::TempDir;

constexpr std::int64_t kPiece = 20000;
constexpr std::int64_t kTotal = 2 * kPiece + 7000;  // 3 pieces

bool notedWith(const std::vector<std::string>& notices, const std::string& text) {
    return std::any_of(notices.begin(), notices.end(),
                       [&](const std::string& n) { return n == text; });
}

std::string describe(const std::vector<std::string>& notices) {
    std::string all;
    for (const auto& n : notices) {
        all += n + "\n";
    }
    return all;
}

// What the join of a piece's set refused with; empty if it joined.
std::string joinRefusal(const std::string& piece) {
    test::ScriptedAnswers answers;
    auto plan = test::planFor(piece, test::JoinSetup().fromTerminal(), answers);
    if (!plan) {
        ADD_FAILURE() << "no plan for " << piece;
        return {};
    }
    try {
        JoinEngine().run(*plan);
    } catch (const Refusal& refusal) {
        return refusal.what();
    }
    return {};
}

// The set's pieces as files of the crafted set, with the bytes given.
test::CraftedSet craftedOver(const test::Pieces& pieces, std::int64_t sliceSize) {
    test::CraftedSet crafted;
    crafted.sliceSize = sliceSize;
    for (std::size_t i = 0; i < pieces.names.size(); ++i) {
        crafted.files.push_back({pieces.names[i], pieces.bytes[i]});
    }
    return crafted;
}

struct PlantedCase {
    const char* label;
    // Writes the planted file(s) beside a good set; the notice expected.
    std::function<std::string(const TempDir&, const test::Pieces&)> plant;
};

class PlantedPar2 : public ::testing::TestWithParam<PlantedCase> {};

// Every piece is there and nothing else checks them: the planted file is
// named and left out, and the set joins as it is.
TEST_P(PlantedPar2, IsNamedAndLeftOutAndTheGoodSetJoins) {
    TempDir dir;
    const test::Pieces pieces = test::writePieces(dir, kTotal, kPiece);
    const std::string notice = GetParam().plant(dir, pieces);
    test::ScriptedAnswers answers;
    auto plan = test::planFor(dir.file(pieces.names[0]), test::JoinSetup().fromTerminal(), answers);
    ASSERT_TRUE(plan.has_value());
    EXPECT_TRUE(notedWith(plan->notices(), notice)) << describe(plan->notices());
    const JoinResult result = JoinEngine().run(*plan);
    EXPECT_EQ(test::readBytes(dir.file("datos.bin")), pieces.original);
    EXPECT_TRUE(result.rebuilt.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlantedPar2,
    ::testing::Values(
        // 808 bytes stating 2^40-byte slices: checking a piece against them
        // would hash a terabyte of padding.
        PlantedCase{"SliceSizeBeyondTheDisk",
                    [](const TempDir& dir, const test::Pieces& pieces) {
                        test::writeText(
                            dir.file("datos.bin.par2"),
                            test::craftPar2(craftedOver(pieces, std::int64_t{1} << 40)));
                        return par2_texts::slicesTooLarge(dir.file("datos.bin.par2"),
                                                          std::int64_t{1} << 40);
                    }},
        // 3 GiB of which a few KiB are on disk.
        PlantedCase{"SparseFile",
                    [](const TempDir& dir, const test::Pieces& pieces) {
                        const std::string path = dir.file("datos.bin.par2");
                        test::writeText(path, test::craftPar2(craftedOver(pieces, 4096)));
                        std::filesystem::resize_file(path, std::uintmax_t{3} << 30);
                        return par2_texts::notUsed(par2_texts::sparseFile(path));
                    }},
        // More distinct description packets than one read keeps.
        PlantedCase{
            "OverTheBudget",
            [](const TempDir& dir, const test::Pieces&) {
                test::CraftedSet crafted;
                std::string bytes;
                for (int i = 0; bytes.size() <= (std::size_t{33} << 20); ++i) {
                    crafted.files = {{"otro" + std::to_string(i), std::vector<char>(8, 'x')}};
                    // A long name makes each description large.
                    crafted.files[0].name += std::string(60000, 'n');
                    bytes += test::craftPar2(crafted);
                }
                const std::string path = dir.file("datos.bin.par2");
                test::writeText(path, bytes);
                return par2_texts::notUsed(par2_texts::overBudget(path, 32));
            }}),
    [](const auto& info) { return std::string(info.param.label); });

// Two recovery sets in one file: each is read once, and the one of these
// pieces rebuilds the missing piece.
TEST(HostileRecovery, TwoSetsInOneFileAreEachReadOnce) {
    TempDir dir, other;
    const test::Pieces pieces = test::writePieces(dir, kTotal, kPiece);
    test::encodePieces(other, pieces, 1);
    test::CraftedSet stranger;
    stranger.files = {{"notas.txt", test::patternBytes(5000, 3)}};
    std::string both = test::craftPar2(stranger);
    for (const auto& name : {"datos.bin.par2", "datos.bin.vol0+1.par2"}) {
        const auto bytes = test::readBytes(other.file(name));
        both.append(bytes.begin(), bytes.end());
    }
    both += test::craftPar2(stranger);
    test::writeText(dir.file("both.par2"), both);
    std::filesystem::remove(dir.file(pieces.names[1]));

    const JoinResult result =
        test::join(dir.file(pieces.names[0]), test::JoinSetup().fromTerminal());
    EXPECT_EQ(test::readBytes(dir.file("datos.bin")), pieces.original);
    ASSERT_EQ(result.rebuilt.size(), 1u);
    EXPECT_EQ(result.rebuilt[0].was, RebuiltPiece::Was::Missing);
}

// Recovery data that calls every slice of a whole set damaged, with
// thousands of recovery slices of zeros: solving for them would take
// gigabytes. The join refuses within its memory budget, writing nothing.
TEST(HostileRecovery, ARebuildPastTheMemoryBudgetIsRefusedWithTheReason) {
    TempDir dir;
    const test::Pieces pieces = test::writePieces(dir, 3 << 20, 1 << 20);
    test::CraftedSet crafted;
    crafted.sliceSize = 1024;
    for (std::size_t i = 0; i < pieces.names.size(); ++i) {
        crafted.files.push_back({pieces.names[i], test::patternBytes(1 << 20, 90 + i)});
    }
    for (std::uint32_t e = 0; e < 3072; ++e) {
        crafted.recovery.emplace_back(e, std::vector<char>(1024, '\0'));
    }
    test::writeText(dir.file("datos.bin.par2"), test::craftPar2(crafted));
    const auto before = test::readBytes(dir.file(pieces.names[0]));

    EXPECT_EQ(joinRefusal(dir.file(pieces.names[0])),
              par2_texts::matrixTooLarge(3072, par2::matrixBytes(3072) >> 20,
                                         par2::kMaxMatrixBytes >> 20));
    EXPECT_FALSE(std::filesystem::exists(dir.file("datos.bin")));
    EXPECT_EQ(test::readBytes(dir.file(pieces.names[0])), before);
}

// Files named as the set's volumes that are no files to read: each is
// named, and the good data beside them rebuilds the missing piece.
TEST(HostileRecovery, UnreadableCandidatesAreNamedAndTheGoodDataIsUsed) {
    TempDir dir;
    const test::Pieces pieces = test::writePieces(dir, kTotal, kPiece);
    test::encodePieces(dir, pieces, 1);
    ASSERT_EQ(::mkfifo(dir.file("datos.bin.vol7+1.par2").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", dir.file("datos.bin.vol8+1.par2"));
    std::filesystem::create_directory(dir.file("datos.bin.vol9+1.par2"));
    std::filesystem::remove(dir.file(pieces.names[2]));

    test::ScriptedAnswers answers;
    auto plan = test::planFor(dir.file(pieces.names[0]), test::JoinSetup().fromTerminal(), answers);
    ASSERT_TRUE(plan.has_value());
    for (const char* name :
         {"datos.bin.vol7+1.par2", "datos.bin.vol8+1.par2", "datos.bin.vol9+1.par2"}) {
        const std::string path = dir.file(name);
        EXPECT_TRUE(
            std::any_of(plan->notices().begin(), plan->notices().end(),
                        [&](const std::string& n) { return n.find(path) != std::string::npos; }))
            << name << "\n"
            << describe(plan->notices());
    }
    const JoinResult result = JoinEngine().run(*plan);
    EXPECT_EQ(test::readBytes(dir.file("datos.bin")), pieces.original);
    EXPECT_EQ(result.rebuilt.size(), 1u);
}

// Thousands of small .par2 files of other sets, and the set's own data
// under another name: read one at a time, within few descriptors.
TEST(HostileRecovery, ThousandsOfPar2FilesAreReadOneAtATime) {
    TempDir dir, other;
    const test::Pieces pieces = test::writePieces(dir, kTotal, kPiece);
    test::encodePieces(other, pieces, 1);
    std::filesystem::copy_file(other.file("datos.bin.par2"), dir.file("recuperacion.par2"));
    std::filesystem::copy_file(other.file("datos.bin.vol0+1.par2"),
                               dir.file("recuperacion.vol0+1.par2"));
    test::CraftedSet stranger;
    for (int i = 0; i < 3000; ++i) {
        stranger.files = {{"otro" + std::to_string(i) + ".txt", test::patternBytes(64, i)}};
        test::writeText(dir.file("otro" + std::to_string(i) + ".par2"), test::craftPar2(stranger));
    }
    std::filesystem::remove(dir.file(pieces.names[1]));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit few = saved;
    few.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    JoinResult result;
    try {
        result = test::join(dir.file(pieces.names[0]), test::JoinSetup().fromTerminal());
    } catch (...) {
        ::setrlimit(RLIMIT_NOFILE, &saved);
        throw;
    }
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(test::readBytes(dir.file("datos.bin")), pieces.original);
    EXPECT_EQ(result.rebuilt.size(), 1u);
}

// The list beside the set vouches for a piece the recovery data calls
// damaged: the list wins. The piece is joined as it is, and data that is
// wrong about it rebuilds nothing else either.
TEST(HostileRecovery, APieceTheListVouchesForIsNeverRebuilt) {
    TempDir dir;
    const test::Pieces pieces = test::writePieces(dir, kTotal, kPiece);
    test::encodePieces(dir, pieces, 1);
    // The piece changes after the data was made; the list is made after.
    test::flipByte(dir.file(pieces.names[1]), 100);
    ASSERT_EQ(test::runIn(dir, "sha256sum datos.bin.0* > datos.bin.sha256"), 0);
    std::vector<char> asTheyAre;
    for (const auto& name : pieces.names) {
        const auto bytes = test::readBytes(dir.file(name));
        asTheyAre.insert(asTheyAre.end(), bytes.begin(), bytes.end());
    }
    const JoinResult result =
        test::join(dir.file(pieces.names[0]), test::JoinSetup().fromTerminal());
    EXPECT_TRUE(result.rebuilt.empty());
    EXPECT_EQ(test::readBytes(dir.file("datos.bin")), asTheyAre);
    EXPECT_EQ(join_texts::verification(result.verification),
              "Comprobado con " + dir.file("datos.bin.sha256") + " (SHA-256 de cada parte)");
    std::filesystem::remove(dir.file("datos.bin"));

    // Another piece damaged, which the list catches: the data would rebuild
    // it from the piece it is wrong about.
    test::flipByte(dir.file(pieces.names[2]), 100);
    EXPECT_EQ(joinRefusal(dir.file(pieces.names[0])),
              join_texts::recoveryContradictsList(2, dir.file(pieces.names[1]),
                                                  dir.file("datos.bin.par2"), 3));
    EXPECT_FALSE(std::filesystem::exists(dir.file("datos.bin")));
}

// Without a list, a whole piece that only the recovery data calls damaged
// (a flipped bit, or a newer version): the output follows the data, and
// the result says so instead of merely "Comprobado".
TEST(HostileRecovery, AnOutputThatFollowsTheDataOverAWholePieceSaysSo) {
    TempDir dir;
    const test::Pieces pieces = test::writePieces(dir, kTotal, kPiece);
    test::encodePieces(dir, pieces, 1);
    test::flipByte(dir.file(pieces.names[2]), 10);
    const JoinResult result =
        test::join(dir.file(pieces.names[0]), test::JoinSetup().fromTerminal());
    EXPECT_EQ(test::readBytes(dir.file("datos.bin")), pieces.original);
    ASSERT_EQ(result.rebuilt.size(), 1u);
    EXPECT_EQ(result.rebuilt[0].was, RebuiltPiece::Was::Differs);
    EXPECT_EQ(join_texts::verification(result.verification),
              "Según " + dir.file("datos.bin.par2") +
                  " (MD5 de cada parte): una parte del tamaño correcto no coincidía con los datos "
                  "de recuperación y el fichero juntado sigue los datos, no la parte");
}

// In a shared folder (as /tmp), recovery data another user made from an
// altered copy of the pieces is not evidence of them: named, never used,
// neither to "rebuild" a good piece nor a missing one.
TEST(HostileRecovery, AnotherUsersRecoveryDataInASharedFolderIsNotUsed) {
    if (!test::canActAsAnotherUser()) {
        GTEST_SKIP() << "needs root to give files to another user";
    }
    TempDir dir, other;
    std::filesystem::permissions(dir.path(), std::filesystem::perms(01777));
    const test::Pieces pieces = test::writePieces(dir, kTotal, kPiece);
    test::Pieces altered = pieces;
    altered.bytes[1][50] ^= 0x20;
    altered.bytes[2][50] ^= 0x20;
    test::encodePieces(other, altered, 1, {}, "holiday");
    for (std::size_t i = 0; i < altered.names.size(); ++i) {
        test::writeBytes(other.file(altered.names[i]), altered.bytes[i]);
    }
    ASSERT_EQ(test::runIn(other, "sha256sum datos.bin.0* > datos.bin.sha256"), 0);
    for (const auto& name : {"holiday.par2", "holiday.vol0+1.par2", "datos.bin.sha256"}) {
        std::filesystem::copy_file(other.file(name), dir.file(name));
        ASSERT_EQ(::chown(dir.file(name).c_str(), 65534, 65534), 0);
    }

    test::ScriptedAnswers answers;
    auto plan = test::planFor(dir.file(pieces.names[0]), test::JoinSetup().fromTerminal(), answers);
    ASSERT_TRUE(plan.has_value());
    for (const char* name : {"holiday.par2", "datos.bin.sha256"}) {
        EXPECT_TRUE(notedWith(plan->notices(), set_texts::companionNotOwned(dir.file(name))))
            << describe(plan->notices());
    }
    const JoinResult result = JoinEngine().run(*plan);
    EXPECT_TRUE(result.rebuilt.empty());
    EXPECT_EQ(test::readBytes(dir.file("datos.bin")), pieces.original);
    std::filesystem::remove(dir.file("datos.bin"));

    // A piece gone: nothing rebuilds it into the other user's bytes.
    std::filesystem::remove(dir.file(pieces.names[1]));
    test::ScriptedAnswers again;
    EXPECT_THROW(test::planFor(dir.file(pieces.names[0]), test::JoinSetup().fromTerminal(), again),
                 Refusal);
    EXPECT_FALSE(std::filesystem::exists(dir.file("datos.bin")));
}

// Recovery data made over the pieces and another file: when that file is
// not there, the refusal names it, since its slices count too.
TEST(HostileRecovery, ARefusalNamesTheOtherFilesTheDataProtects) {
    TempDir dir;
    test::Pieces pieces = test::writePieces(dir, kTotal, kPiece);
    test::Pieces withNotes = pieces;
    withNotes.names.push_back("notas.txt");
    withNotes.bytes.push_back(test::patternBytes(3000, 4));
    test::encodePieces(dir, withNotes, 1);
    std::filesystem::remove(dir.file(pieces.names[1]));
    test::ScriptedAnswers answers;
    try {
        test::planFor(dir.file(pieces.names[0]), test::JoinSetup().fromTerminal(), answers);
        FAIL() << "planned";
    } catch (const Refusal& refusal) {
        EXPECT_NE(std::string(refusal.what())
                      .find("protegen también «notas.txt», que falta o está "
                            "dañado"),
                  std::string::npos)
            << refusal.what();
    }
}

}  // namespace
}  // namespace zelko
