// Numbered sets written by the split (NAME.001, NAME.002, ...), joined back
// by the peers their receivers use (7-Zip, cat, sha256sum) and by Zelko from
// any piece; splits into a number of pieces.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "format/PieceNames.h"
#include "format/SetFormat.h"
#include "split/SplitEngine.h"
#include "split/SplitPlan.h"
#include "split/SplitTexts.h"
#include "state/Cancelled.h"
#include "state/Refusal.h"
#include "support/Cases.h"
#include "support/Crc.h"
#include "support/Joins.h"
#include "support/Splits.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;

int inFolder(const TempDir& dir, const std::string& command) {
    return std::system(("cd '" + dir.dir() + "' && { " + command + "; } >/dev/null 2>&1").c_str());
}

bool have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(NumberedPieceNameTest, ThreeDigitsOrMoreAndNoCount) {
    const struct {
        std::int64_t number;
        const char* name;
    } cases[] = {{1, "v.mp4.001"},     {10, "v.mp4.010"},    {999, "v.mp4.999"},
                 {1000, "v.mp4.1000"}, {1001, "v.mp4.1001"}, {99999, "v.mp4.99999"}};
    for (const auto& c : cases) {
        EXPECT_EQ(pieceName(PieceNaming::Numbered, "v.mp4", c.number, 5), c.name);
    }
    EXPECT_EQ(pieceName(PieceNaming::Own, "v.mp4", 2, 5), "v.mp4002-5");
}

struct PeerCase : test::Labelled {
    std::int64_t size;
    std::int64_t pieceSize;
    std::int64_t pieces;
    // How cat is given the pieces in their order: a shell glob sorts
    // ".1000" between ".100" and ".101", so four digits come after three.
    const char* catPieces;
};

class NumberedPeers : public ::testing::TestWithParam<PeerCase> {};

// A numbered set with its NAME.sha256 is joined byte for byte by 7-Zip
// (from .001), by cat, by Zelko from its first, a middle and its last piece
// (with no question: the list states where the set ends), and the list
// passes sha256sum -c.
TEST_P(NumberedPeers, JoinByteExact) {
    const PeerCase& c = GetParam();
    TempDir dir;
    const auto data = test::patternBytes(c.size);
    test::writeBytes(dir.file("v.mp4"), data);
    const auto pieces = SplitEngine().run(
        test::SplitSetup(dir.file("v.mp4"), c.size, c.pieceSize).numbered().withChecksums());
    ASSERT_EQ(static_cast<std::int64_t>(pieces.size()), c.pieces);
    EXPECT_EQ(pieces.front(), dir.file("v.mp4.001"));
    EXPECT_EQ(pieces.back(), dir.file(numberedPieceName("v.mp4", c.pieces)));
    EXPECT_EQ(dir.names().size(), static_cast<std::size_t>(c.pieces + 2));
    std::filesystem::remove(dir.file("v.mp4"));

    EXPECT_EQ(inFolder(dir, "sha256sum --quiet -c v.mp4.sha256"), 0);
    ASSERT_EQ(inFolder(dir, std::string("cat ") + c.catPieces + " > ../cat-" + c.label), 0);
    const std::string catted = dir.path() + "/../cat-" + c.label;
    EXPECT_EQ(test::readBytes(catted), data);
    std::filesystem::remove(catted);
    if (have("7zz")) {
        TempDir out;
        ASSERT_EQ(inFolder(dir, "7zz x v.mp4.001 -o'" + out.path() + "' -y"), 0);
        EXPECT_EQ(test::readBytes(out.file("v.mp4")), data);
    }
    for (std::int64_t number : {std::int64_t{1}, (c.pieces + 1) / 2, c.pieces}) {
        SCOPED_TRACE(number);
        const std::string piece = dir.file(numberedPieceName("v.mp4", number));
        ASSERT_EQ(formatFor(piece).kind(), SetKind::Numbered);
        TempDir out;
        test::ScriptedAnswers answers;
        auto plan = test::planFor(piece, test::JoinSetup{}.into(out.dir()), answers);
        ASSERT_TRUE(plan);
        JoinEngine().run(*plan);
        EXPECT_TRUE(answers.asked.empty());
        EXPECT_EQ(test::readBytes(out.file("v.mp4")), data);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, NumberedPeers,
    ::testing::Values(PeerCase{"OnePiece", 1000, 1000, 1, "v.mp4.[0-9][0-9][0-9]"},
                      PeerCase{"ExactMultiple", 3000, 1000, 3, "v.mp4.[0-9][0-9][0-9]"},
                      PeerCase{"ShorterLastPiece", 2500, 1000, 3, "v.mp4.[0-9][0-9][0-9]"},
                      // .999, .1000, .1001, .1002: past three digits.
                      PeerCase{"PastThreeDigits", 1002 * 7 - 2, 7, 1002,
                               "v.mp4.[0-9][0-9][0-9] v.mp4.[0-9][0-9][0-9][0-9]"}),
    test::byLabel);

// An archive cut into numbered pieces opens in 7-Zip from its first piece.
TEST(NumberedPeersTest, AnArchiveSplitNumberedOpensIn7Zip) {
    if (!have("7zz")) {
        GTEST_SKIP() << "7zz is not installed";
    }
    TempDir dir;
    test::writeBytes(dir.file("orig"), test::patternBytes(20000));
    ASSERT_EQ(inFolder(dir, "7zz a -mx0 copia.7z orig && rm orig"), 0);
    const std::int64_t size = test::readBytes(dir.file("copia.7z")).size();
    EXPECT_EQ(
        SplitEngine().run(test::SplitSetup(dir.file("copia.7z"), size, 3000).numbered()).size(),
        static_cast<std::size_t>(SplitPlan::piecesFor(size, 3000)));
    std::filesystem::remove(dir.file("copia.7z"));
    EXPECT_EQ(inFolder(dir, "7zz t copia.7z.001"), 0);
}

// Numbered names carry no count: an older, longer set's pieces past the new
// count go with the older set, but only once the new set is complete, and
// the split says so. A cancelled split leaves all of it.
TEST(NumberedSplitTest, AnOlderLongerSetGoesWholeOnlyOnceTheNewOneIsComplete) {
    TempDir dir;
    const auto older = test::patternBytes(5000, 1);
    const auto newer = test::patternBytes(3000, 2);
    test::writeBytes(dir.file("f"), older);
    SplitEngine().run(test::SplitSetup(dir.file("f"), 5000, 1000).numbered().withChecksums());
    test::writeBytes(dir.file("f.000"), test::patternBytes(10, 4));
    test::writeBytes(dir.file("f.01"), test::patternBytes(10, 5));
    test::writeBytes(dir.file("f.1"), newer);
    std::map<std::string, std::vector<char>> before;
    for (const auto& name : dir.names()) {
        before[name] = test::readBytes(dir.file(name));
    }
    const auto request =
        test::SplitSetup(dir.file("f.1"), 3000, 1000).numbered().withChecksums().stem("f");
    EXPECT_THROW(SplitEngine().run(request,
                                   [](const ProgressStep& step) {
                                       if (step.piece >= 3 && step.bytesDone > 0) {
                                           throw Cancelled();
                                       }
                                   }),
                 Cancelled);
    for (const auto& [name, bytes] : before) {
        EXPECT_EQ(test::readBytes(dir.file(name)), bytes) << name;
    }
    EXPECT_EQ(dir.names().size(), before.size());

    SplitEngine engine;
    engine.run(request);
    EXPECT_EQ(engine.notices(),
              (std::vector<std::string>{
                  "Se ha reemplazado el juego de partes anterior de «f» en la carpeta " + dir.dir(),
                  "Se han borrado 2 partes de un juego numerado anterior que seguían a las "
                  "nuevas: " +
                      dir.file("f.004") + " … " + dir.file("f.005")}));
    EXPECT_EQ(engine.replacedSetNotice(), engine.notices().front());
    // What no numbered reader takes for piece 1 or more stays: a .000
    // smaller than the first piece (an info file), and names of fewer than
    // three digits.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"f", "f.000", "f.001", "f.002", "f.003",
                                                     "f.01", "f.1", "f.sha256"}));
    EXPECT_EQ(inFolder(dir, "sha256sum --quiet -c f.sha256"), 0);
}

// A Total Commander STEM.crc gives the numbered reader the size of the set
// it describes, whatever original it names: an older set's goes with that
// set once the new one is complete, and the split says so, so that the new
// set joins. A file of that name that is no .crc file stays, named. A
// cancelled split leaves either as it was.
TEST(NumberedSplitTest, AnOlderSetsCrcFileGoesWithItsPieces) {
    const auto older = test::patternBytes(5000, 1);
    const auto newer = test::patternBytes(3000, 2);
    const struct {
        const char* label;
        std::string crc;
        bool removed;
    } cases[] = {
        {"the older set's", "filename=v\r\nsize=5000\r\ncrc32=" + test::crc32Hex(older) + "\r\n",
         true},
        {"one naming another original", "filename=v.mkv\nsize=5000\n", true},
        {"no .crc file", "notas del viaje\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        test::writeBytes(dir.file("v"), older);
        SplitEngine().run(test::SplitSetup(dir.file("v"), 5000, 1000).numbered());
        test::writeBytes(dir.file("v.crc"), std::vector<char>(c.crc.begin(), c.crc.end()));
        test::writeBytes(dir.file("v"), newer);
        const auto crcBefore = test::readBytes(dir.file("v.crc"));
        EXPECT_THROW(SplitEngine().run(
                         test::SplitSetup(dir.file("v"), 3000, 1000).numbered().withChecksums(),
                         [](const ProgressStep& step) {
                             if (step.piece >= 3 && step.bytesDone > 0) {
                                 throw Cancelled();
                             }
                         }),
                     Cancelled);
        EXPECT_EQ(test::readBytes(dir.file("v.crc")), crcBefore);

        SplitEngine engine;
        engine.run(test::SplitSetup(dir.file("v"), 3000, 1000).numbered().withChecksums());
        const std::string replaced =
            "Se ha reemplazado el juego de partes anterior de «v» en la carpeta " + dir.dir();
        const std::string piecesRemoved =
            "Se han borrado 2 partes de un juego numerado anterior que seguían a las nuevas: " +
            dir.file("v.004") + " … " + dir.file("v.005");
        if (c.removed) {
            EXPECT_EQ(engine.notices(),
                      (std::vector<std::string>{
                          "Se ha borrado el fichero .crc de Total Commander de un juego numerado "
                          "anterior, que al juntar las partes nuevas se habría tomado por el "
                          "suyo: " +
                              dir.file("v.crc"),
                          replaced, piecesRemoved}));
            EXPECT_FALSE(std::filesystem::exists(dir.file("v.crc")));
        } else {
            EXPECT_EQ(engine.notices(),
                      (std::vector<std::string>{"El fichero " + dir.file("v.crc") +
                                                    " no es un fichero .crc de Total Commander y "
                                                    "se ha dejado como estaba",
                                                replaced, piecesRemoved}));
            EXPECT_EQ(test::readBytes(dir.file("v.crc")), crcBefore);
        }
        TempDir out;
        test::ScriptedAnswers answers;
        auto plan = test::planFor(dir.file("v.002"), test::JoinSetup{}.into(out.dir()), answers);
        ASSERT_TRUE(plan);
        JoinEngine().run(*plan);
        EXPECT_TRUE(answers.asked.empty());
        EXPECT_EQ(test::readBytes(out.file("v")), newer);
    }
}

// A file with a numbered name that no older set explains would be joined
// with the new pieces, or lost with an older set that is not there: the
// split refuses, names it and writes nothing.
TEST(NumberedSplitTest, NumberedNamesNoOlderSetExplainsAreRefusedAndKept) {
    const struct {
        const char* label;
        std::vector<std::pair<const char*, std::int64_t>> others;  // name, size
        const char* named;
    } cases[] = {
        {"a lone piece past the new count", {{"f.004", 5}}, "f.004"},
        {"a piece past a gap", {{"f.001", 9}, {"f.002", 9}, {"f.003", 9}, {"f.005", 9}}, "f.005"},
        {"a number spelt with more digits", {{"f.0002", 9}}, "f.0002"},
        {"a .000 as large as a piece (GNU split -d)", {{"f.000", 1000}}, "f.000"},
        {"a .0000 larger than a piece", {{"f.0000", 1500}}, "f.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        test::writeBytes(dir.file("f"), test::patternBytes(3000));
        for (const auto& [name, size] : c.others) {
            test::writeBytes(dir.file(name), test::patternBytes(size, 7));
        }
        std::map<std::string, std::vector<char>> before;
        for (const auto& name : dir.names()) {
            before[name] = test::readBytes(dir.file(name));
        }
        try {
            SplitEngine().run(
                test::SplitSetup(dir.file("f"), 3000, 1000).numbered().withChecksums());
            ADD_FAILURE() << "not refused";
        } catch (const Refusal& refusal) {
            EXPECT_NE(std::string(refusal.what()).find(dir.file(c.named)), std::string::npos)
                << refusal.what();
        }
        EXPECT_EQ(dir.names().size(), before.size());
        for (const auto& [name, bytes] : before) {
            EXPECT_EQ(test::readBytes(dir.file(name)), bytes) << name;
        }
    }
}

// A checksum list goes only with the kind of set the split replaces: the
// other kind's pieces stay, and so does their list.
TEST(NumberedSplitTest, TheOtherNamingsListStaysWithItsPieces) {
    for (const PieceNaming first : {PieceNaming::Own, PieceNaming::Numbered}) {
        SCOPED_TRACE(first == PieceNaming::Own ? "own, then numbered" : "numbered, then own");
        TempDir dir;
        test::writeBytes(dir.file("f"), test::patternBytes(3000));
        test::SplitSetup request(dir.file("f"), 3000, 1000);
        SplitEngine().run(request.naming(first).withChecksums());
        const auto list = test::readBytes(dir.file("f.sha256"));
        request.naming(first == PieceNaming::Own ? PieceNaming::Numbered : PieceNaming::Own)
            .withChecksums(false);
        SplitEngine engine;
        engine.run(request);
        EXPECT_EQ(test::readBytes(dir.file("f.sha256")), list);
        EXPECT_EQ(engine.notices().size(), 1u);
        EXPECT_EQ(inFolder(dir, "sha256sum --quiet -c f.sha256"), 0);
    }
}

TEST(NumberedSplitTest, LimitsOfEachNaming) {
    TempDir dir;
    test::writeBytes(dir.file("f"), test::patternBytes(100000));
    EXPECT_THROW(SplitPlan::make(test::SplitSetup(dir.file("f"), 100000, 100)), Refusal);
    EXPECT_NO_THROW(SplitPlan::make(test::SplitSetup(dir.file("f"), 100000, 2).numbered()));
    try {
        SplitEngine().run(test::SplitSetup(dir.file("f"), 100000, 1).numbered());
        ADD_FAILURE() << "100000 pieces were written";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(std::string(refusal.what()),
                  split_texts::tooManyNumberedPieces(100000, 99999, 1));
    }
    EXPECT_EQ(dir.names(), std::vector<std::string>{"f"});
}

// The refusal of too many pieces names the smallest part that fits, in
// the whole kilobytes both the window and -t NK take: that part gives no
// more pieces than the maximum, one kilobyte less gives more. Own names
// add that numbered ones take more. Sizes only: no file is read.
TEST(NumberedSplitTest, TooManyPiecesNamesTheSmallestPartThatFits) {
    struct Case {
        std::int64_t size;
        std::int64_t pieceSize;
        PieceNaming naming;
        std::int64_t pieces;
    };
    const std::int64_t kGiB = std::int64_t{1} << 30;
    for (const Case& c : {
             // A 3 GiB file at the window's default 1400 KB.
             Case{3 * kGiB, 1400 * 1024, PieceNaming::Own, 2247},
             Case{999 * 1024 + 1, 1024, PieceNaming::Own, 1000},
             Case{100 * kGiB, 1024 * 1024, PieceNaming::Numbered, 102400},
         }) {
        SplitRequest request;
        request.sourcePath = "/nonexistent/f";
        request.expectedSize = c.size;
        request.pieceSize = c.pieceSize;
        request.naming = c.naming;
        try {
            SplitPlan::make(request);
            ADD_FAILURE() << c.size << " bytes were planned";
        } catch (const TooManyPieces& refusal) {
            const std::int64_t most = c.naming == PieceNaming::Own ? 999 : 99999;
            const std::int64_t k = refusal.smallestKilobytes();
            EXPECT_LE(SplitPlan::piecesFor(c.size, k * 1024), most) << c.size;
            EXPECT_GT(SplitPlan::piecesFor(c.size, (k - 1) * 1024), most) << c.size;
            EXPECT_NE(std::string(refusal.what()).find(std::to_string(c.pieces) + " partes"),
                      std::string::npos);
            EXPECT_NE(std::string(refusal.what())
                          .find("Elija partes de " + std::to_string(k) + " KB o más"),
                      std::string::npos);
            EXPECT_EQ(refusal.followUp().empty(), c.naming == PieceNaming::Numbered);
        }
    }
}

struct CountCase : test::Labelled {
    std::int64_t size;
    std::int64_t count;
    PieceNaming naming;
    std::int64_t pieceSize;  // 0: refused
    const char* message = "";
    const char* followUp = "";
};

class PiecesByCount : public ::testing::TestWithParam<CountCase> {};

// Exactly the pieces asked for, all of one size but the last, which is no
// larger; or a refusal that says why and what can be asked instead.
TEST_P(PiecesByCount, GiveExactlyThatManyOrSayWhyNot) {
    const CountCase& c = GetParam();
    if (c.pieceSize > 0) {
        const std::int64_t pieceSize = SplitPlan::pieceSizeForCount("f", c.size, c.count, c.naming);
        EXPECT_EQ(pieceSize, c.pieceSize);
        EXPECT_EQ(SplitPlan::piecesFor(c.size, pieceSize), c.count);
        return;
    }
    try {
        SplitPlan::pieceSizeForCount("f", c.size, c.count, c.naming);
        ADD_FAILURE() << "no refusal";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(std::string(refusal.what()), c.message);
        EXPECT_EQ(refusal.followUp(), c.followUp);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, PiecesByCount,
    ::testing::Values(
        CountCase{"LastSmaller", 10, 4, PieceNaming::Own, 3},
        CountCase{"EqualPieces", 12, 4, PieceNaming::Own, 3},
        CountCase{"OnePiece", 1000, 1, PieceNaming::Own, 1000},
        CountCase{"OneByteEach", 5, 5, PieceNaming::Own, 1},
        CountCase{"TheOwnMaximum", 999 * 1000, 999, PieceNaming::Own, 1000},
        CountCase{"NumberedPastTheOwnMaximum", 100000, 1000, PieceNaming::Numbered, 100},
        CountCase{"NoSizeGivesThatCount", 9, 4, PieceNaming::Own, 0,
                  "Un fichero de 9 bytes no se puede dividir en exactamente 4 partes del mismo "
                  "tamaño (salvo la última, que puede ser menor): con partes de 3 bytes salen 3 y "
                  "con partes de 2 bytes, 5",
                  "Pida 3 o 5 partes, o indique el tamaño de las partes"},
        CountCase{"TheLargerCountIsPastTheMaximum", 1996, 999, PieceNaming::Own, 0,
                  "Un fichero de 1996 bytes no se puede dividir en exactamente 999 partes del "
                  "mismo tamaño (salvo la última, que puede ser menor): con partes de 2 bytes "
                  "salen 998 y con partes de 1 byte, 1996",
                  "Pida 998 partes, o indique el tamaño de las partes"},
        CountCase{"FewerBytesThanPieces", 3, 5, PieceNaming::Numbered, 0,
                  "El fichero f tiene 3 bytes y no se puede dividir en 5 partes de al menos 1 "
                  "byte cada una. Pida como mucho 3 partes"},
        CountCase{"PastTheOwnMaximum", 100000, 1000, PieceNaming::Own, 0,
                  "No se puede dividir en 1000 partes: el máximo es 999",
                  "Pida como mucho 999 partes, o divídalo en partes numeradas (.001, .002...), "
                  "que admiten hasta 99999"},
        CountCase{"PastTheNumberedMaximum", 1000000, 100000, PieceNaming::Numbered, 0,
                  "No se puede dividir en 100000 partes: el máximo es 99999"},
        CountCase{"NoPieces", 10, 0, PieceNaming::Own, 0,
                  "El número de partes debe ser al menos 1"}),
    test::byLabel);

}  // namespace
}  // namespace zelko
