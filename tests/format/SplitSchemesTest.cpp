// Split-style sets read by scheme, the ends that archives' own bytes state,
// pieces of unequal size and archive volumes that are no slices: every set
// made by the real tools (GNU split, 7-Zip, zip), joined from its first, a
// middle and its last piece, or refused with the file named.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "format/SetFormat.h"
#include "join/JoinEngine.h"
#include "state/Refusal.h"
#include "support/Cases.h"
#include "support/Joins.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;
using Kind = JoinQuestion::Kind;

void shell(const std::string& folder, const std::string& command) {
    // The && after cd matters: if the folder cannot be entered, the command does not run in the
    // directory the tests were started from. A failure inside the chain gives a status other than
    // 0 and is reported with the command's text.
    const std::string line = "cd '" + folder + "' && { " + command + "; } >/dev/null 2>&1";
    ASSERT_EQ(std::system(line.c_str()), 0) << command;
}

// Text lines of many lengths, for split -l.
std::vector<char> textLines(std::int64_t lines) {
    std::string text;
    for (std::int64_t i = 0; i < lines; ++i) {
        text +=
            "línea " + std::to_string(i) + std::string(static_cast<size_t>(i * 7 % 23), '=') + "\n";
    }
    return {text.begin(), text.end()};
}

// The set's pieces: every file the tool left, in name order (the order of
// every scheme here).
std::vector<std::string> piecesIn(const TempDir& dir) {
    // The .sha256 list is dropped because it lies beside the pieces without being one; counting it
    // would upset both the number of pieces and the choice of the last. Name order holds for
    // widened suffixes too: w_yz sorts before w_zaaa, and n.89 before n.9000.
    std::vector<std::string> names = dir.names();
    std::erase(names, "orig");
    std::erase_if(names, [](const std::string& name) { return name.ends_with(".sha256"); });
    return names;
}

// The first, a middle and the last piece.
std::vector<std::string> chosenOf(const std::vector<std::string>& pieces) {
    // Needs at least one piece, since front() of an empty vector is undefined; the caller checks
    // the count first. One piece is tried once and two are tried as first and last; with five, the
    // middle is index 2.
    std::vector<std::string> chosen{pieces.front()};
    if (pieces.size() > 2) {
        chosen.push_back(pieces[pieces.size() / 2]);
    }
    if (pieces.size() > 1) {
        chosen.push_back(pieces.back());
    }
    return chosen;
}

// The label lives in the base, so each case opens with an inner pair of braces for it and then
// fills the fields in order. The later fields have defaults, and a case stops at the last one it
// needs.
struct GoodSet : test::Labelled {
    // Makes the set from the file "orig" in the folder, which is then removed.
    std::string make;
    // Bytes in "orig", or the number of text lines when `lines` is set.
    std::int64_t size;
    SetKind kind;
    // The output's name the set gives ("" = none: the user names it).
    std::string output;
    // How many files the tool must leave, lists aside; the description and the join's result must
    // both report the same number.
    std::int64_t pieces;
    // The questions the join asks, in order.
    std::vector<Kind> asked = {};
    // True in the cases whose joined bytes are a 7z or ZIP archive, which records where it ends. A
    // .sha256 list beside the set does not make it true.
    bool endKnown = false;
    // Run in the output's folder, writing "extraido" to compare with the
    // original (archives); empty: the output is compared.
    std::string extract = "";
    // Fills "orig" with text lines in place of patterned bytes, so that split -l has lines to
    // count.
    bool lines = false;
};

class GoodSets : public ::testing::TestWithParam<GoodSet> {};

// The plan is made and run in separate steps, so that the questions asked on the way can be
// compared, kind by kind and in order, with those the case expects. An empty list is a check as
// well: a needless question fails the case.
TEST_P(GoodSets, JoinByteExactFromItsFirstAMiddleAndItsLastPiece) {
    const GoodSet& c = GetParam();
    TempDir dir;
    const auto data = c.lines ? textLines(c.size) : test::patternBytes(c.size);
    test::writeBytes(dir.file("orig"), data);
    shell(dir.dir(), c.make + " && rm orig");
    const std::vector<std::string> pieces = piecesIn(dir);
    // Fatal, because everything after it rests on the count: chosenOf needs a piece to choose, and
    // a tool that cut the file in another way would make the expected values meaningless.
    ASSERT_EQ(static_cast<std::int64_t>(pieces.size()), c.pieces);
    for (const std::string& name : chosenOf(pieces)) {
        SCOPED_TRACE(name);
        const SetFormat& format = formatFor(dir.file(name));
        ASSERT_EQ(format.kind(), c.kind);
        const SetDescription set = format.describe(dir.file(name));
        EXPECT_EQ(set.outputName, c.output);
        EXPECT_EQ(set.pieceCount, c.pieces);
        EXPECT_TRUE(set.complete());
        EXPECT_EQ(set.endKnown, c.endKnown);
        // A new folder for each piece tried, so that the output of the previous join is not in the
        // way of this one and an extracted file cannot be a leftover.
        TempDir out;
        test::ScriptedAnswers yes;
        const auto plan = test::planFor(dir.file(name),
                                        test::JoinSetup()
                                            .into(out.dir())
                                            .named(c.output.empty() ? "juntado" : "")
                                            .fromTerminal(),
                                        yes);
        // Every question is answered with yes here, so an empty plan is an error, and the plan is
        // dereferenced below.
        ASSERT_TRUE(plan);
        std::vector<Kind> asked;
        for (const JoinQuestion& question : yes.asked) {
            asked.push_back(question.kind);
        }
        EXPECT_EQ(asked, c.asked);
        const JoinResult result = JoinEngine().run(*plan);
        EXPECT_EQ(result.pieces, c.pieces);
        // An archive's bytes are not the original's, so the tool that made it has to open the
        // joined file and give the original back; other sets are compared directly.
        if (c.extract.empty()) {
            EXPECT_EQ(test::readBytes(result.output), data);
        } else {
            shell(out.dir(), c.extract);
            EXPECT_EQ(test::readBytes(out.file("extraido")), data);
        }
        EXPECT_EQ(piecesIn(dir), pieces);
    }
}

// The counts come from the sizes and reach the edges of each scheme. 950 bytes by 100 use up all
// ten one-digit names, 0 to 9. 1005 by 10 make 101 pieces: 90 named 00 to 89, then 9000 to 9010.
// In hex, 00 to ef are 240 names, so 2405 bytes need one piece beyond them. 1003 does not divide
// by 5 or 4, nor 1001 by 2, hence the question about unequal sizes. ZIP's own records push 5000
// stored bytes past five volumes of 1024 (5120), which gives a sixth.
INSTANTIATE_TEST_SUITE_P(
    Tools, GoodSets,
    ::testing::Values(
        GoodSet{{"LettersWidthOne"}, "split -b 100 -a 1 orig l.", 950, SetKind::Letters, "l", 10},
        GoodSet{{"LettersWidthTwo"},
                "split -b 1000 orig datos.tar.",
                3500,
                SetKind::Letters,
                "datos.tar",
                4},
        GoodSet{{"LettersWidthThree"},
                "split -b 10 -a 3 orig datos.bin.",
                2405,
                SetKind::Letters,
                "datos.bin",
                241},
        GoodSet{{"LettersWidthFour"}, "split -b 100 -a 4 orig q_", 1050, SetKind::Letters, "q", 11},
        GoodSet{{"LettersWidening"}, "split -b 10 orig w_", 6995, SetKind::Letters, "w", 700},
        GoodSet{{"DefaultPrefix"}, "split -b 1000 orig", 2100, SetKind::Letters, "", 3},
        GoodSet{{"DecimalWidthOne"},
                "split -b 100 -d -a 1 orig uno.",
                950,
                SetKind::Letters,
                "uno",
                10},
        GoodSet{{"DecimalWidthThreeNoDot"},
                "split -b 10 -d -a 3 orig mid",
                1855,
                SetKind::Letters,
                "mid",
                186},
        GoodSet{{"DecimalWidthFour"},
                "split -b 100 -d -a 4 orig d4_",
                1250,
                SetKind::Letters,
                "d4",
                13},
        GoodSet{{"DecimalWidening"}, "split -b 10 -d orig n.", 1005, SetKind::Letters, "n", 101},
        GoodSet{{"Hex"}, "split -b 10 -x orig h.", 395, SetKind::Letters, "h", 40},
        GoodSet{{"HexWidening"}, "split -b 10 -x orig w.", 2405, SetKind::Letters, "w", 241},
        GoodSet{{"HexWidthThree"}, "split -b 10 -x -a 3 orig f.", 395, SetKind::Letters, "f", 40},
        // Numbered from later than 0: nothing tells that no piece before
        // the first was lost, so the join asks (once; the last piece is
        // not full).
        GoodSet{{"NumberedFromOne"},
                "split -b 100 --numeric-suffixes=1 orig p_",
                450,
                SetKind::Letters,
                "p",
                5,
                {Kind::UncertainEnd}},
        GoodSet{{"NumberedFromSeven"},
                "split -b 100 --numeric-suffixes=7 orig s7_",
                450,
                SetKind::Letters,
                "s7",
                5,
                {Kind::UncertainEnd}},
        // A list named after the set that names every piece says where it
        // starts: no question.
        GoodSet{{"NumberedFromOneWithItsList"},
                "split -b 100 --numeric-suffixes=1 orig p_ && sha256sum p_0? > p.sha256",
                450,
                SetKind::Letters,
                "p",
                5},
        GoodSet{{"AdditionalSuffix"},
                "split -b 100 -d --additional-suffix=.part orig trozo_",
                450,
                SetKind::Letters,
                "trozo",
                5},
        GoodSet{{"AdditionalSuffixDefaultPrefix"},
                "split -b 100 --additional-suffix=.bin orig",
                450,
                SetKind::Letters,
                "",
                5},
        GoodSet{{"NumberedThreeDigits"},
                "split -b 100 -d -a 3 --numeric-suffixes=1 orig f.bin.",
                450,
                SetKind::Numbered,
                "f.bin",
                5},
        GoodSet{{"ChunksLetters"},
                "split -n 5 orig cinco.",
                1003,
                SetKind::Letters,
                "cinco",
                5,
                {Kind::UnequalSizes}},
        GoodSet{{"ChunksNumbered"},
                "split -n 4 -d -a 3 --numeric-suffixes=1 orig q.",
                1003,
                SetKind::Numbered,
                "q",
                4,
                {Kind::UnequalSizes}},
        GoodSet{{"ChunksOfTwo"},
                "split -n 2 orig dos.",
                1001,
                SetKind::Letters,
                "dos",
                2,
                {Kind::UnequalSizes}},
        GoodSet{{"Lines"},
                "split -l 10 orig lineas.",
                45,
                SetKind::Letters,
                "lineas",
                5,
                {Kind::UnequalSizes},
                false,
                "",
                true},
        GoodSet{{"SevenZipVolumes"},
                "7zz a -mx0 -v1k copia.7z orig",
                5000,
                SetKind::Numbered,
                "copia.7z",
                5,
                {},
                true,
                "7zz e -so copia.7z orig > extraido"},
        GoodSet{{"SevenZipSingleVolume"},
                "7zz a -mx0 -v1m uno.7z orig",
                3000,
                SetKind::Numbered,
                "uno.7z",
                1,
                {},
                true,
                "7zz e -so uno.7z orig > extraido"},
        GoodSet{{"SevenZipArchiveCutBySplit"},
                "7zz a -mx0 arch.7z orig && split -b 1000 arch.7z arch.7z. && rm arch.7z",
                2500,
                SetKind::Letters,
                "arch.7z",
                3,
                {},
                true,
                "7zz e -so arch.7z orig > extraido"},
        GoodSet{{"ZipVolumes"},
                "7zz a -tzip -mx0 -v1k copia.zip orig",
                5000,
                SetKind::Numbered,
                "copia.zip",
                6,
                {},
                true,
                "7zz e -so copia.zip orig > extraido"}),
    test::byLabel);

// A set that is not whole, or not a set of slices; what the refusal must say
// and the file it names, from each piece tried.
struct WrongSet : test::Labelled {
    std::string make;
    // Bytes in "orig"; cases that make their files with touch or printf do not use its content.
    std::int64_t size;
    // The pieces chosen, each with the file its refusal names.
    std::vector<std::pair<std::string, std::string>> chosen;
    // A part of the refusal's text, looked for with find, so it holds no path and no part number;
    // the file is checked on its own.
    const char* message;
};

class WrongSets : public ::testing::TestWithParam<WrongSet> {};

// The same damaged set is tried from several pieces without being made again, which works only
// because a refusal leaves the folder as it was. The listing is therefore compared on every pass.
// Deletion is asked for, so a piece removed before the refusal would show.
TEST_P(WrongSets, AreRefusedNamingTheFileAndWriteNothing) {
    const WrongSet& c = GetParam();
    TempDir dir;
    test::writeBytes(dir.file("orig"), test::patternBytes(c.size));
    // -f keeps the chain from failing if the tools have already taken the original away.
    shell(dir.dir(), c.make + " && rm -f orig");
    const auto before = dir.names();
    for (const auto& [chosen, named] : c.chosen) {
        SCOPED_TRACE(chosen);
        try {
            test::ScriptedAnswers yes;
            const auto plan = test::planFor(
                dir.file(chosen), test::JoinSetup().named("salida").deleting().fromTerminal(), yes);
            ASSERT_TRUE(plan);
            JoinEngine().run(*plan);
            // Not fatal, so the listing is still checked and the remaining pieces are still tried.
            ADD_FAILURE() << "joined";
        } catch (const Refusal& refusal) {
            const std::string text = refusal.what();
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
            EXPECT_NE(text.find(dir.file(named)), std::string::npos) << text;
        }
        EXPECT_EQ(dir.names(), before);
    }
}

// Stops before the number, which differs from case to case; the file's path tells which part is
// meant.
const char* const kMissing = "No existe la parte número";
// A piece shorter than its place is told as incomplete, not damaged.
const char* const kIncomplete = "está incompleta";
const char* const kUnexplained = "no sigue la numeración del conjunto";
// RAR volumes are not plain slices of one file, so joining their bytes in order would not give the
// archive; the text sends the user to an archive program.
const char* const kRar = "es un volumen de un fichero RAR: ábralo con un programa de ficheros";
// Shared by the numbered parts and the closing .zip of a split ZIP, since any of them may be the
// file chosen.
const char* const kZip = "es una parte de un fichero ZIP dividido";

// The names follow from the index. 395 bytes by 10 make 40 hex pieces, 00 to 27, and 1b is the
// 28th. 2405 by 10 make 241, the last being index 240 = 9 x 26 + 6, ajg. With several volumes
// gone, the first gap is named: .002, not .005. A widened decimal set without n.00 is refused
// outright, while the short one in SetStarts only draws a question. 200000 bytes in 64k parts make
// z01 to z03 and the .zip, and each names itself. The touched RAR files are empty, so their names
// alone must tell; notas.r00 is told by its first bytes.
INSTANTIATE_TEST_SUITE_P(
    Sets, WrongSets,
    ::testing::Values(
        WrongSet{{"HexMissingMiddle"},
                 "split -b 10 -x orig h. && rm h.1b",
                 395,
                 {{"h.1c", "h.1b"}, {"h.27", "h.1b"}, {"h.00", "h.1b"}},
                 ""},
        WrongSet{{"DecimalBesideAHexName"},
                 "split -b 10 -d orig h. && head -c 10 h.00 > h.0a",
                 200,
                 {{"h.05", "h.0a"}, {"h.19", "h.0a"}},
                 kUnexplained},
        WrongSet{{"LettersWidthThreeMissingMiddle"},
                 "split -b 10 -a 3 orig datos.bin. && rm datos.bin.abx",
                 2405,
                 {{"datos.bin.aaa", "datos.bin.abx"}, {"datos.bin.ajg", "datos.bin.abx"}},
                 kMissing},
        WrongSet{{"LettersMissingFirst"},
                 "split -b 100 orig d. && rm d.aa",
                 450,
                 {{"d.ab", "d.aa"}, {"d.ae", "d.aa"}},
                 kMissing},
        WrongSet{{"DecimalWideningMissingFirst"},
                 "split -b 10 -d orig n. && rm n.00",
                 1005,
                 {{"n.01", "n.00"}, {"n.9010", "n.00"}},
                 kMissing},
        WrongSet{{"SevenZipMissingLastVolume"},
                 "7zz a -mx0 -v1k copia.7z orig && rm copia.7z.005",
                 5000,
                 {{"copia.7z.001", "copia.7z.005"}, {"copia.7z.004", "copia.7z.005"}},
                 kMissing},
        WrongSet{{"SevenZipCutBySplitMissingLast"},
                 "7zz a -mx0 arch.7z orig && split -b 1000 arch.7z arch.7z. && rm arch.7z "
                 "arch.7z.ac",
                 2500,
                 {{"arch.7z.aa", "arch.7z.ac"}},
                 kMissing},
        WrongSet{{"SevenZipLoneFirstOfMany"},
                 "7zz a -mx0 -v1k copia.7z orig && rm copia.7z.00[2-5]",
                 5000,
                 {{"copia.7z.001", "copia.7z.002"}},
                 kMissing},
        WrongSet{{"ChunksMissingMiddle"},
                 "split -n 5 orig cinco. && rm cinco.ac",
                 1003,
                 {{"cinco.aa", "cinco.ac"}, {"cinco.ae", "cinco.ac"}},
                 kMissing},
        WrongSet{{"ChunksEmptyPiece"},
                 "split -n 5 orig cinco. && : > cinco.ab",
                 1003,
                 {{"cinco.ae", "cinco.ab"}},
                 kIncomplete},
        WrongSet{{"ZipSplitByZip"},
                 "zip -q -0 -s 64k arch.zip orig",
                 200000,
                 {{"arch.z01", "arch.z01"}, {"arch.z03", "arch.z03"}, {"arch.zip", "arch.zip"}},
                 kZip},
        WrongSet{{"RarOldStyleVolumes"},
                 "touch arch.rar arch.r00 arch.r01 arch.r02",
                 10,
                 {{"arch.r01", "arch.r01"}, {"arch.r00", "arch.r00"}, {"arch.rar", "arch.rar"}},
                 kRar},
        WrongSet{{"RarPartVolumes"},
                 "touch arch.part1.rar arch.part2.rar arch.part3.rar",
                 10,
                 {{"arch.part1.rar", "arch.part1.rar"}, {"arch.part3.rar", "arch.part3.rar"}},
                 kRar},
        WrongSet{{"RarVolumeByItsMarkAlone"},
                 "printf 'Rar!\\032\\007\\000' > notas.r00 && cp notas.r00 notas.r01",
                 10,
                 {{"notas.r00", "notas.r00"}},
                 kRar}),
    test::byLabel);

// Each name fits some scheme or none, but a single file has no neighbour to confirm it, and the
// patterned bytes carry no archive mark. The refusal may come from choosing the format or from
// describing the set, so both calls stand in the try.
TEST(SplitSchemes, ALoneNameOrAnUnknownOneIsNoSet) {
    TempDir dir;
    for (const char* name : {"xaa", "notas.r00", "arch.z01", "datos.zip", "informe.pdf"}) {
        test::writeBytes(dir.file(name), test::patternBytes(10));
        try {
            formatFor(dir.file(name)).describe(dir.file(name));
            ADD_FAILURE() << name << " was read as a set";
        } catch (const Refusal& refusal) {
            EXPECT_NE(std::string(refusal.what()).find("no es una parte de ningún conjunto"),
                      std::string::npos)
                << name << ": " << refusal.what();
        }
        // Removed before the next name is written, so that every file is judged alone in its
        // folder.
        std::filesystem::remove(dir.file(name));
    }
}

// The first piece of a decimal set gone: what is left reads as a set
// numbered from 1, which nothing can tell apart; the join asks before it
// joins without the first piece, and the terminal refuses without
// --aceptar-incompleto.
TEST(SetStarts, ASetThatMayHaveLostItsFirstPiecesIsAskedAbout) {
    // 450 bytes by 100 make r.00 to r.04; without r.00 the set runs from r.01 to r.04. Its last
    // piece is short, so the end gives no cause for doubt and the single question is about the
    // start.
    TempDir dir;
    test::writeBytes(dir.file("orig"), test::patternBytes(450));
    shell(dir.dir(), "split -b 100 -d orig r. && rm orig r.00");
    test::ScriptedAnswers no;
    no.yes = false;
    EXPECT_FALSE(test::planFor(dir.file("r.02"), test::JoinSetup().fromTerminal(), no));
    ASSERT_EQ(no.asked.size(), 1U);
    EXPECT_EQ(no.asked[0].kind, Kind::UncertainEnd);
    // The question must name the lowest piece found, r.01, and not r.02, which was the one chosen.
    EXPECT_NE(no.asked[0].statement.find("(fichero: " + dir.file("r.01") + ") no es la primera"),
              std::string::npos)
        << no.asked[0].statement;
    EXPECT_FALSE(std::filesystem::exists(dir.file("r")));
}

// A list named after the set that names a piece which is not there: the
// set is refused with that piece named, even by a user who accepts an
// uncertain end (--aceptar-incompleto).
TEST(SetLists, AListThatNamesAMissingPieceRefusesTheSet) {
    // 500 bytes by 100 make five full pieces, and the list is written while all five are there.
    // Without q.04 the other four are full and in sequence, so the list is what proves the loss.
    // The glob q.0? takes in the pieces and leaves out q.sha256 itself.
    TempDir dir;
    test::writeBytes(dir.file("orig"), test::patternBytes(500));
    shell(dir.dir(), "split -b 100 -d orig q. && sha256sum q.0? > q.sha256 && rm orig q.04");
    const auto before = dir.names();
    test::ScriptedAnswers yes;
    try {
        // The plan is never run: the refusal has to come while planning, before anything could be
        // written or deleted.
        test::planFor(dir.file("q.01"), test::JoinSetup().deleting().fromTerminal(), yes);
        FAIL() << "a set its list says is incomplete was planned";
    } catch (const Refusal& refusal) {
        // Compared whole and not searched for a part, since both paths, the list's and the missing
        // piece's, must stand in their right places.
        EXPECT_EQ(std::string(refusal.what()),
                  "El fichero de comprobación " + dir.file("q.sha256") + " nombra " +
                      dir.file("q.04") +
                      ", que no está junto a las partes: puede ser una parte "
                      "que falta");
    }
    // The refusal comes before any question, so there is nothing a yes could accept.
    EXPECT_TRUE(yes.asked.empty());
    EXPECT_EQ(dir.names(), before);
}

}  // namespace
}  // namespace zelko
