// Joins of sets with PAR 2.0 recovery data beside them, made by the real
// par2 and by Zelko's encoder: pieces gone, short or damaged are rebuilt
// byte for byte without touching a file of the set; too much damage is
// refused with the counts and nothing written; the data checks the pieces
// when no checksum list does; zelko-cli info --comprobar tells each piece.

#include <gtest/gtest.h>

#include <filesystem>

#include "format/PieceNames.h"
#include "join/JoinTexts.h"
#include "state/Refusal.h"
#include "support/Cases.h"
#include "support/Cli.h"
#include "support/FolderSnapshot.h"
#include "support/Joins.h"
#include "support/TempFiles.h"
#include "tests/format/Par2Sets.h"

namespace zelko {
namespace {

using test::TempDir;

constexpr std::int64_t kPiece = 6000;
constexpr std::int64_t kTotal = 5 * kPiece + 2345;  // 6 pieces

enum class Kind { Numbered, Own, Letters, SevenZip };

// A set of one kind made in a folder, its pieces' names in order and the
// original's bytes; the recovery data is made over the pieces afterwards.
struct MadeSet {
    std::vector<char> original;
    std::vector<std::string> pieces;
    // The output's name and the stem par2 is given.
    std::string output;
    std::string par2Stem;
};

MadeSet makeSet(const TempDir& dir, Kind kind, std::uint64_t seed = 11) {
    MadeSet set;
    set.original = test::patternBytes(kTotal, seed);
    switch (kind) {
        case Kind::Numbered:
            set.output = set.par2Stem = "datos.bin";
            for (int n = 1; n <= 6; ++n) {
                set.pieces.push_back("datos.bin.00" + std::to_string(n));
            }
            break;
        case Kind::Own:
            set.output = set.par2Stem = "datos.bin";
            for (int n = 1; n <= 6; ++n) {
                set.pieces.push_back(ownPieceName("datos.bin", n, 6));
            }
            break;
        case Kind::Letters:
            // split's bare prefix: par2 is given the name the user chose.
            set.output = set.par2Stem = "copia";
            for (const char* name : {"xaa", "xab", "xac", "xad", "xae", "xaf"}) {
                set.pieces.emplace_back(name);
            }
            break;
        case Kind::SevenZip: {
            set.output = "copia.7z";
            set.par2Stem = "copia.7z";
            test::writeBytes(dir.file("orig"), set.original);
            EXPECT_EQ(test::runIn(dir, "7zz a -mx0 -v6k copia.7z orig && rm orig"), 0);
            set.original = {};
            for (const auto& name : dir.names()) {
                set.pieces.push_back(name);
            }
            // The archive is the original: its volumes joined.
            for (const auto& name : set.pieces) {
                const auto bytes = test::readBytes(dir.file(name));
                set.original.insert(set.original.end(), bytes.begin(), bytes.end());
            }
            return set;
        }
    }
    test::writeSlices(dir, set.original, kPiece, set.pieces);
    return set;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        text += " '" + name + "'";
    }
    return text;
}

// par2 create over the pieces (options as given), or Zelko's encoder with
// `zelkoSlices` recovery slices (one slice per piece).
void protect(const TempDir& dir, const MadeSet& set, const char* par2Options,
             std::int64_t zelkoSlices) {
    if (par2Options != nullptr) {
        ASSERT_EQ(test::runIn(dir, std::string("par2 create -q -t1 ") + par2Options + " '" +
                                       set.par2Stem + ".par2'" + joined(set.pieces)),
                  0);
        return;
    }
    test::Pieces pieces;
    pieces.names = set.pieces;
    for (const auto& name : set.pieces) {
        pieces.bytes.push_back(test::readBytes(dir.file(name)));
    }
    test::encodePieces(dir, pieces, zelkoSlices, {}, set.par2Stem);
}

struct RepairCase : test::Labelled {
    Kind kind;
    const char* par2Options;  // nullptr: Zelko's encoder
    std::vector<std::size_t> deleted, truncated, flipped;
    bool fromTerminal = false;
};

class RepairJoin : public ::testing::TestWithParam<RepairCase> {};

TEST_P(RepairJoin, RebuildsWhatIsLackingByteForByteAndLeavesTheSetAsItWas) {
    const RepairCase& c = GetParam();
    ZELKO_NEED_PAR2();
    if (c.kind == Kind::SevenZip && test::runIn(TempDir(), "command -v 7zz") != 0) {
        GTEST_SKIP() << "7zz is not installed";
    }
    TempDir dir;
    const MadeSet set = makeSet(dir, c.kind);
    protect(dir, set, c.par2Options, 3);
    for (std::size_t i : c.deleted) {
        std::filesystem::remove(dir.file(set.pieces[i]));
    }
    for (std::size_t i : c.truncated) {
        test::truncateBy(dir.file(set.pieces[i]), 700);
    }
    for (std::size_t i : c.flipped) {
        test::flipByte(dir.file(set.pieces[i]), 1234);
    }
    const auto before = test::snapshotOf(dir.path());
    // A piece that is there is chosen: the last one left.
    std::string chosen;
    for (std::size_t i = 0; i < set.pieces.size(); ++i) {
        if (std::find(c.deleted.begin(), c.deleted.end(), i) == c.deleted.end()) {
            chosen = dir.file(set.pieces[i]);
        }
    }
    test::JoinSetup setup;
    if (c.fromTerminal) {
        setup.fromTerminal();
    }
    test::ScriptedAnswers answers;
    answers.name = set.output;
    auto plan = test::planFor(chosen, setup, answers);
    ASSERT_TRUE(plan.has_value());
    const JoinResult result = JoinEngine().run(*plan);

    EXPECT_EQ(test::readBytes(dir.file(set.output)), set.original);
    auto after = test::snapshotOf(dir.path());
    after.erase(set.output);
    EXPECT_EQ(before, after) << test::differences(before, after);
    std::vector<std::pair<std::int64_t, RebuiltPiece::Was>> rebuilt, expected;
    for (const auto& piece : result.rebuilt) {
        rebuilt.emplace_back(piece.number, piece.was);
    }
    for (std::size_t i = 0; i < set.pieces.size(); ++i) {
        const auto in = [&](const std::vector<std::size_t>& list) {
            return std::find(list.begin(), list.end(), i) != list.end();
        };
        const auto number = static_cast<std::int64_t>(i + 1);
        if (in(c.deleted)) {
            expected.emplace_back(number, RebuiltPiece::Was::Missing);
        } else if (in(c.flipped)) {
            // Whole and of the right size, and no list beside the set: only
            // the recovery data says it is not the original's.
            expected.emplace_back(number, RebuiltPiece::Was::Differs);
        } else if (in(c.truncated)) {
            expected.emplace_back(number, RebuiltPiece::Was::Short);
        }
    }
    EXPECT_EQ(rebuilt, expected);
    // Nothing asked but the name split's bare prefix leaves open.
    for (const auto& question : answers.asked) {
        ADD_FAILURE() << "asked: " << question.statement;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, RepairJoin,
    ::testing::Values(
        // par2's defaults: 2000 slices of 16 bytes, 5 % of them.
        RepairCase{{"NumberedPar2Default"}, Kind::Numbered, "", {}, {2}, {4}},
        RepairCase{{"NumberedLastPieceGone"}, Kind::Numbered, "-s1000 -c8", {5}, {}, {}, true},
        RepairCase{{"NumberedFirstPieceGone"}, Kind::Numbered, "-s6000 -c1", {0}, {}, {}},
        RepairCase{{"OwnSliceCount"}, Kind::Own, "-b12 -c5", {3}, {}, {1}},
        RepairCase{{"OwnZelko"}, Kind::Own, nullptr, {0, 5}, {}, {2}},
        RepairCase{{"LettersPar2NamedByTheUser"}, Kind::Letters, "-s2000 -c6", {5}, {1}, {}},
        RepairCase{{"SevenZipFirstVolumeGone"}, Kind::SevenZip, "-s3000 -c4", {0}, {}, {}, true},
        // Every size right: the damage shows only as the pieces are read.
        RepairCase{{"NumberedZelkoFlipped"}, Kind::Numbered, nullptr, {}, {}, {1, 4}, true}),
    test::byLabel);

struct TooMuchCase : test::Labelled {
    std::vector<std::size_t> deleted, flipped;
    const char* refusal;
};

class TooMuchDamage : public ::testing::TestWithParam<TooMuchCase> {};

TEST_P(TooMuchDamage, IsRefusedWithTheCountsAndNothingIsWritten) {
    const TooMuchCase& c = GetParam();
    TempDir dir;
    const MadeSet set = makeSet(dir, Kind::Numbered);
    protect(dir, set, nullptr, 1);
    for (std::size_t i : c.deleted) {
        std::filesystem::remove(dir.file(set.pieces[i]));
    }
    for (std::size_t i : c.flipped) {
        test::flipByte(dir.file(set.pieces[i]), 10);
    }
    const auto before = test::snapshotOf(dir.path());
    try {
        test::join(dir.file(set.pieces[3]), test::JoinSetup().fromTerminal());
        ADD_FAILURE() << "joined";
    } catch (const Refusal& refusal) {
        EXPECT_NE(std::string(refusal.what()).find(c.refusal), std::string::npos) << refusal.what();
    }
    const auto after = test::snapshotOf(dir.path());
    EXPECT_EQ(before, after) << test::differences(before, after);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, TooMuchDamage,
    ::testing::Values(
        // Told by the sizes, before a piece is read.
        TooMuchCase{{"TwoGone"},
                    {1, 2},
                    {},
                    "faltan 2 partes y los datos de recuperación solo pueden reconstruir 1"},
        // Found as the pieces are read.
        TooMuchCase{{"TwoDamaged"},
                    {},
                    {0, 5},
                    "hay 2 partes dañadas y los datos de recuperación solo pueden reconstruir 1"},
        TooMuchCase{
            {"GoneAndDamaged"},
            {4},
            {0},
            "falta 1 parte y hay 1 dañada; los datos de recuperación solo pueden reconstruir 1"}),
    test::byLabel);

TEST(RepairJoin, ARebuiltPieceIsCheckedAgainstTheListBesideTheSetToo) {
    ZELKO_NEED_PAR2();
    TempDir dir;
    const MadeSet set = makeSet(dir, Kind::Numbered);
    ASSERT_EQ(test::runIn(dir, "sha256sum datos.bin.0* > datos.bin.sha256"), 0);
    protect(dir, set, "-s3000 -c2", 0);
    std::filesystem::remove(dir.file(set.pieces[2]));
    const JoinResult result = test::join(dir.file(set.pieces[0]));
    EXPECT_EQ(test::readBytes(dir.file("datos.bin")), set.original);
    EXPECT_EQ(join_texts::verification(result.verification),
              "Comprobado con " + dir.file("datos.bin.sha256") + " (SHA-256 de cada parte)");
    ASSERT_EQ(result.rebuilt.size(), 1u);
    EXPECT_EQ(join_texts::rebuilt(result.rebuilt[0]),
              "La parte número 3 (fichero: " + dir.file(set.pieces[2]) +
                  ") faltaba y se ha reconstruido con los datos de recuperación");

    // A list whose line for the piece is not what the data rebuilds: the
    // join stops on it and names the list.
    std::filesystem::remove(dir.file("datos.bin"));
    std::string list;
    for (const char c : test::readBytes(dir.file("datos.bin.sha256"))) {
        list += c;
    }
    const auto line = list.find("datos.bin.003");
    list[line - 3] = list[line - 3] == '0' ? '1' : '0';
    test::writeBytes(dir.file("datos.bin.sha256"), {list.begin(), list.end()});
    try {
        test::join(dir.file(set.pieces[0]));
        ADD_FAILURE() << "joined";
    } catch (const Refusal& refusal) {
        EXPECT_NE(std::string(refusal.what())
                      .find("reconstruida con los datos de recuperación no "
                            "coincide con su suma en " +
                            dir.file("datos.bin.sha256")),
                  std::string::npos)
            << refusal.what();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("datos.bin")));
}

TEST(RepairJoin, TheDataChecksEachPieceWhenNoListDoes) {
    TempDir dir;
    const MadeSet set = makeSet(dir, Kind::Own);
    protect(dir, set, nullptr, 1);
    const JoinResult result = test::join(dir.file(set.pieces[0]));
    EXPECT_EQ(join_texts::verification(result.verification),
              "Comprobado con " + dir.file("datos.bin.par2") + " (MD5 de cada parte)");
    EXPECT_TRUE(result.rebuilt.empty());
    EXPECT_EQ(test::readBytes(dir.file("datos.bin")), set.original);
}

TEST(RepairJoin, OtherFilesNamedPar2AreNamedAndLeftOut) {
    TempDir dir, other;
    const MadeSet set = makeSet(dir, Kind::Numbered);
    protect(dir, set, nullptr, 1);
    // Another set's volume under this set's name, a .par2 of other files
    // and one that holds no PAR2 data at all.
    const MadeSet strangers = makeSet(other, Kind::Numbered, 12);
    protect(other, strangers, nullptr, 2);
    test::writeBytes(other.file("otro.txt"), test::patternBytes(100, 5));
    test::Pieces foreign;
    foreign.names = {"otro.txt"};
    foreign.bytes = {test::readBytes(other.file("otro.txt"))};
    test::encodePieces(other, foreign, 1, {}, "otro");
    std::filesystem::copy_file(other.file("datos.bin.vol1+1.par2"),
                               dir.file("datos.bin.vol1+1.par2"));
    std::filesystem::copy_file(other.file("otro.par2"), dir.file("otro.par2"));
    test::writeBytes(dir.file("notas.PAR2"), test::patternBytes(300, 3));

    std::filesystem::remove(dir.file(set.pieces[4]));
    const auto plan = [&] {
        test::ScriptedAnswers answers;
        return test::planFor(dir.file(set.pieces[0]), {}, answers);
    }();
    ASSERT_TRUE(plan.has_value());
    // The set's own files fit every piece there: the folder's other .par2
    // files are not even read.
    EXPECT_EQ(plan->notices(),
              (std::vector<std::string>{
                  "El fichero " + dir.file("datos.bin.vol1+1.par2") +
                  " es de otro conjunto de recuperación PAR2 (otro identificador de "
                  "conjunto): no se usa"}));
    const JoinResult result = JoinEngine().run(*plan);
    EXPECT_EQ(test::readBytes(dir.file("datos.bin")), set.original);
    ASSERT_EQ(result.rebuilt.size(), 1u);

    // With every piece there, a .par2 of other files is never a reason to
    // refuse the set: it is named and the join goes on, unchecked, and says
    // why.
    for (const char* name :
         {"datos.bin", "datos.bin.par2", "datos.bin.vol0+1.par2", "datos.bin.vol1+1.par2"}) {
        std::filesystem::remove(dir.file(name));
    }
    test::writeBytes(dir.file(set.pieces[4]),
                     {set.original.begin() + 4 * kPiece, set.original.begin() + 5 * kPiece});
    const JoinResult plain = test::join(dir.file(set.pieces[0]));
    EXPECT_EQ(test::readBytes(dir.file("datos.bin")), set.original);
    EXPECT_EQ(join_texts::verification(plain.verification),
              "Sin comprobar: " + dir.file("notas.PAR2") + " y " + dir.file("otro.par2") +
                  " no nombran estas partes");
}

TEST(RepairJoin, DeletingThePiecesDeletesNothingOnceOneWasRebuilt) {
    TempDir dir;
    const MadeSet set = makeSet(dir, Kind::Own);
    protect(dir, set, nullptr, 1);
    test::flipByte(dir.file(set.pieces[1]), 7);
    const auto before = test::snapshotOf(dir.path());
    const JoinResult result = test::join(dir.file(set.pieces[0]), test::JoinSetup().deleting());
    EXPECT_TRUE(result.keptAfterRebuild);
    auto after = test::snapshotOf(dir.path());
    after.erase("datos.bin");
    EXPECT_EQ(before, after) << test::differences(before, after);
    EXPECT_EQ(join_texts::repairLines(result.rebuilt, result.keptAfterRebuild).back(),
              join_texts::kKeptAfterRebuild);
}

TEST(RepairInfo, TellsEachPieceAndTheSlicesWithoutWritingAnything) {
    ZELKO_NEED_PAR2();
    TempDir dir, scratch;
    const MadeSet set = makeSet(dir, Kind::Numbered);
    protect(dir, set, "-s3000 -c3", 0);
    std::filesystem::remove(dir.file(set.pieces[1]));
    test::flipByte(dir.file(set.pieces[3]), 100);
    auto before = test::snapshotOf(dir.path());
    auto info = test::runCli({"info", "--comprobar", dir.file(set.pieces[0])}, scratch);
    EXPECT_EQ(info.exitCode, 0) << info.err;
    for (const std::string& line :
         {"  1 " + dir.file("datos.bin.001") + ": correcta\n",
          "  2 " + dir.file("datos.bin.002") + ": reconstruible (falta)\n",
          "  4 " + dir.file("datos.bin.004") +
              ": reconstruible (dañada: 1 de 2 bloques; 6000 bytes)\n",
          std::string("Bloques de datos: 11; disponibles 8, reconstruibles 3, sin recuperar 0 "
                      "(bloques de recuperación: 3)\n")}) {
        EXPECT_NE(info.out.find(line), std::string::npos) << line << info.out;
    }
    EXPECT_EQ(before, test::snapshotOf(dir.path()));

    test::flipByte(dir.file(set.pieces[5]), 10);
    info = test::runCli({"info", "--comprobar", dir.file(set.pieces[0])}, scratch);
    EXPECT_NE(info.exitCode, 0);
    for (const std::string& line :
         {"  2 " + dir.file("datos.bin.002") + ": falta\n",
          "  4 " + dir.file("datos.bin.004") + ": DAÑADA (1 de 2 bloques; 6000 bytes)\n",
          std::string("Bloques de datos: 11; disponibles 7, reconstruibles 3, sin recuperar 1 "
                      "(bloques de recuperación: 3)\n")}) {
        EXPECT_NE(info.out.find(line), std::string::npos) << line << info.out;
    }
    EXPECT_NE(info.err.find("de sus 4 bloques de datos, los datos de recuperación solo pueden "
                            "reconstruir 3"),
              std::string::npos)
        << info.err;
}

// A piece the list finds damaged that the data rebuilds: info says the
// join will go ahead (exit 0), and refuses (1) once the data cannot.
TEST(RepairInfo, ADamagedPieceTheJoinRebuildsIsNoRefusal) {
    ZELKO_NEED_PAR2();
    TempDir dir, scratch;
    const MadeSet set = makeSet(dir, Kind::Numbered);
    ASSERT_EQ(test::runIn(dir, "sha256sum datos.bin.0* > datos.bin.sha256"), 0);
    protect(dir, set, "-s3000 -c1", 0);
    test::flipByte(dir.file(set.pieces[2]), 100);
    auto info = test::runCli({"info", "--comprobar", dir.file(set.pieces[0])}, scratch);
    EXPECT_EQ(info.exitCode, 0) << info.out << info.err;
    EXPECT_NE(info.out.find("  3 " + dir.file("datos.bin.003") +
                            ": DAÑADA (su suma de comprobación no coincide)\n"),
              std::string::npos)
        << info.out;

    test::flipByte(dir.file(set.pieces[4]), 100);
    info = test::runCli({"info", "--comprobar", dir.file(set.pieces[0])}, scratch);
    EXPECT_EQ(info.exitCode, 1) << info.out << info.err;
}

// Recovery data made over the original before it was split describes the
// output itself: its MD5 checks the joined file, and its size states where
// the set ends; it is no "recovery data of other files".
TEST(RepairJoin, RecoveryDataOfTheOriginalChecksTheOutput) {
    ZELKO_NEED_PAR2();
    TempDir dir;
    const auto original = test::patternBytes(3 * kPiece, 21);
    test::writeBytes(dir.file("datos.bin"), original);
    ASSERT_EQ(test::runIn(dir, "par2 create -q -b30 -c3 datos.bin.par2 datos.bin && split -b " +
                                   std::to_string(kPiece) +
                                   " -d -a 3 --numeric-suffixes=1 datos.bin datos.bin. && "
                                   "rm datos.bin"),
              0);
    test::ScriptedAnswers answers;
    answers.yes = false;  // no question: the data states the end
    auto plan = test::planFor(dir.file("datos.bin.001"), test::JoinSetup().fromTerminal(), answers);
    ASSERT_TRUE(plan.has_value());
    EXPECT_TRUE(plan->notices().empty()) << ::testing::PrintToString(plan->notices());
    const JoinResult result = JoinEngine().run(*plan);
    EXPECT_EQ(test::readBytes(dir.file("datos.bin")), original);
    EXPECT_EQ(join_texts::verification(result.verification),
              "Comprobado con " + dir.file("datos.bin.par2") + " (MD5 del fichero completo)");
    std::filesystem::remove(dir.file("datos.bin"));

    test::flipByte(dir.file("datos.bin.002"), 10);
    auto damaged =
        test::planFor(dir.file("datos.bin.001"), test::JoinSetup().fromTerminal(), answers);
    ASSERT_TRUE(damaged.has_value());
    EXPECT_THROW(JoinEngine().run(*damaged), Refusal);
    EXPECT_FALSE(std::filesystem::exists(dir.file("datos.bin")));
}

}  // namespace
}  // namespace zelko
