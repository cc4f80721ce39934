// Sets made by other splitters (GNU split, 7-Zip) and by hand from the
// formats' documented facts, read from any of their pieces and joined back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "format/LetterSetReader.h"
#include "format/SetFormat.h"
#include "join/JoinEngine.h"
#include "state/Refusal.h"
#include "support/Joins.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;

// Runs a peer's command line in a folder; the test fails if it does.
void shell(const TempDir& dir, const std::string& command) {
    // The braces let the one redirection cover the whole && chain, and the quotes keep a folder
    // path with spaces in one word, so a path must not hold a single quote itself. The command
    // stands outside the quotes and may bring its own. ASSERT_EQ leaves only this function: after
    // a failed command the calling test runs on, with the failure already recorded.
    const std::string line = "cd '" + dir.dir() + "' && { " + command + "; } >/dev/null 2>&1";
    ASSERT_EQ(std::system(line.c_str()), 0) << command;
}

// Asks the shell rather than searching PATH here: "command -v" exits with 0 when the name can be
// run. The name goes into the line unquoted, so it must be a plain word.
bool have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// A shell command that writes a Total Commander .crc file for `data` from
// the format's facts: CR LF lines, the 8-bit name in Windows-1252, the UTF-8
// one, the size and the CRC-32 (from Python's zlib).
std::string crcCommand(const std::string& crcName, const std::string& original,
                       const std::string& data) {
    // Only builds the text; the caller chains it after the commands that make `data`. The script
    // stands in single quotes for the shell, so its own strings use double quotes, and the three
    // names must hold no single quote. Letters that Windows-1252 lacks become "?" and then "_",
    // while filenameutf8 keeps them. %08X pads the checksum to eight digits.
    return "python3 -c 'import sys, zlib\n"
           "name, data, out = sys.argv[1], open(sys.argv[2], \"rb\").read(), sys.argv[3]\n"
           "lines = [b\"filename=\" + name.encode(\"cp1252\", \"replace\").replace(b\"?\", "
           "b\"_\"), b\"filenameutf8=\" + name.encode(), b\"size=%d\" % len(data), "
           "b\"crc32=%08X\" % (zlib.crc32(data) & 0xFFFFFFFF)]\n"
           "open(out, \"wb\").write(b\"\\r\\n\".join(lines) + b\"\\r\\n\")' '" +
           original + "' '" + data + "' '" + crcName + "'";
}

// An aggregate filled in by position, so the order of the fields matters to the cases below.
// `peer` comes last because it has a default: a case names it only when its set needs a tool other
// than split.
struct PeerSet {
    // Becomes the end of the test's name, so it must be unique in the suite and made of letters,
    // digits or underscores, as GoogleTest requires.
    const char* label;
    // Makes the set from the file "orig" in the folder; "orig" is removed
    // afterwards unless it is the output's name.
    std::string make;
    // Bytes in "orig", which with the piece size in `make` fixes the number of pieces: 4500 bytes
    // in pieces of 1000 give five, the last one of 500.
    std::int64_t size;
    SetKind kind;
    std::string output;               // the output's name the set gives ("" = none)
    std::vector<std::string> pieces;  // some of its pieces, each tried
    const char* peer = "split";
};

// GoogleTest prints a parameter through this operator when it finds one; without it a failure
// would show the struct as raw bytes.
std::ostream& operator<<(std::ostream& out, const PeerSet& c) {
    return out << c.label;
}

class PeerSets : public ::testing::TestWithParam<PeerSet> {};

// Each chosen piece must lead to the same kind, name and bytes, whatever its place in the set. The
// joins of one case share the folder with the pieces but write to a fresh folder of their own, so
// no join meets the output of the one before.
TEST_P(PeerSets, JoinByteExactFromAnyPiece) {
    const PeerSet& c = GetParam();
    if (!have(c.peer)) {
        GTEST_SKIP() << c.peer << " is not installed";
    }
    TempDir dir;
    const auto data = test::patternBytes(c.size);
    test::writeBytes(dir.file("orig"), data);
    shell(dir, c.make);
    // With the original gone, the join has nothing but the pieces to take the bytes from, and the
    // listing taken next holds only what the peer left.
    std::filesystem::remove(dir.file("orig"));
    const auto before = dir.names();
    for (const std::string& name : c.pieces) {
        SCOPED_TRACE(name);
        const SetFormat& format = formatFor(dir.file(name));
        // Fatal, unlike the checks after it: with another format chosen, the description below
        // would say nothing about the reader this case is for.
        ASSERT_EQ(format.kind(), c.kind);
        const SetDescription set = format.describe(dir.file(name));
        EXPECT_EQ(set.outputName, c.output);
        EXPECT_TRUE(set.complete());
        TempDir out;
        const std::string written =
            test::join(dir.file(name), test::JoinSetup()
                                           .into(out.dir())
                                           .named(c.output.empty() ? "juntado" : "")
                                           .fromTerminal())
                .output;
        if (c.output == "copia.7z") {
            // The volumes join into the archive: 7-Zip itself accepts it
            // and gives the original back.
            shell(out, "7zz t copia.7z && 7zz e -so copia.7z orig > extraido");
            EXPECT_EQ(test::readBytes(out.file("extraido")), data);
        } else {
            EXPECT_EQ(test::readBytes(written), data);
        }
        // Checked after each join, inside the loop: no deletion was asked for, so the folder must
        // still hold the same names before the next piece is tried.
        EXPECT_EQ(dir.names(), before);
    }
}

// The sizes place the ends. Past 999, the first 1998 bytes make 999 pieces of two, .001 to .999,
// and the last 3 bytes make .1000 with two and .1001 with one. The .crc case has 3000 bytes in
// three full pieces, so its end comes from the stated size. With -mx0 7-Zip stores the data
// uncompressed, so 10000 bytes need more than one 3k volume. v.iso.000 can be chosen too, yet its
// text must not reach the output. Two digits (n.00) are read as the Letters kind, three after a
// dot as Numbered.
INSTANTIATE_TEST_SUITE_P(
    Peers, PeerSets,
    ::testing::Values(
        PeerSet{"SplitNumberedFromOne",
                "split -b 1000 -d -a 3 --numeric-suffixes=1 orig f.bin.",
                4500,
                SetKind::Numbered,
                "f.bin",
                {"f.bin.001", "f.bin.003", "f.bin.005"}},
        PeerSet{"SplitNumberedFromZero",
                "split -b 1000 -d -a 3 orig f.bin.",
                2500,
                SetKind::Numbered,
                "f.bin",
                {"f.bin.000", "f.bin.002"}},
        // split stops at .999; the set goes on as tools that let the number
        // grow write it.
        PeerSet{"SplitNumberedPast999",
                "head -c 1998 orig | split -b 2 -d -a 3 --numeric-suffixes=1 - g. && "
                "tail -c 3 orig | split -b 2 -d -a 4 --numeric-suffixes=1000 - g.",
                2001,
                SetKind::Numbered,
                "g",
                {"g.001", "g.999", "g.1000", "g.1001"}},
        PeerSet{"SplitLetters",
                "split -b 1000 orig datos.tar.",
                3500,
                SetKind::Letters,
                "datos.tar",
                {"datos.tar.aa", "datos.tar.ab", "datos.tar.ad"}},
        // 700 pieces: aa ... yz, then zaaa ... zaax.
        PeerSet{"SplitLettersWidenPastZz",
                "split -b 10 orig w_",
                6995,
                SetKind::Letters,
                "w",
                {"w_aa", "w_yz", "w_zaaa", "w_zaax"}},
        PeerSet{
            "SplitDefaultPrefix", "split -b 1000 orig", 2100, SetKind::Letters, "", {"xaa", "xac"}},
        PeerSet{"SplitNumericSuffixes",
                "split -b 1000 -d orig n.",
                3100,
                SetKind::Letters,
                "n",
                {"n.00", "n.03"}},
        PeerSet{"SevenZipVolumes",
                "7zz a -mx0 -v3k copia.7z orig",
                10000,
                SetKind::Numbered,
                "copia.7z",
                {"copia.7z.001", "copia.7z.002"},
                "7zz"},
        PeerSet{"TotalCommanderCrc",
                "split -b 1000 -d -a 3 --numeric-suffixes=1 orig película.avi. && " +
                    crcCommand("película.crc", "película.avi", "orig"),
                3000,
                SetKind::Numbered,
                "película.avi",
                {"película.avi.001", "película.avi.003"}},
        PeerSet{"InfoFileAtZero",
                "split -b 1000 -d -a 3 --numeric-suffixes=1 orig v.iso. && echo info > v.iso.000",
                2200,
                SetKind::Numbered,
                "v.iso",
                {"v.iso.000", "v.iso.002"}}),
    [](const auto& info) { return std::string(info.param.label); });

// A leading z is kept back to announce a longer suffix, so two letters give 25 x 26 = 650 names,
// aa (0) to yz (649), and 650 becomes zaaa. Inside that range the index is first letter x 26 +
// second: dl is 3 x 26 + 11 = 89.
TEST(LetterSequence, WidensAsGnuSplitDoes) {
    const struct {
        std::int64_t index;
        const char* letters;
        const char* digits;
    } cases[] = {{0, "aa", "00"},     {1, "ab", "01"},         {25, "az", "09"},
                 {649, "yz", "9899"}, {650, "zaaa", "990000"}, {89, "dl", "89"},
                 {90, "dm", "9000"},  {651, "zaab", "990001"}};
    // For letters both directions are compared with the table; for digits the loop asks that
    // indexOf undoes suffixOf, and the exact texts at the point of widening are checked after it.
    for (const auto& c : cases) {
        EXPECT_EQ(LetterSetReader::suffixOf(c.index, false), c.letters) << c.index;
        EXPECT_EQ(LetterSetReader::indexOf(c.letters, false), c.index) << c.letters;
        EXPECT_EQ(LetterSetReader::indexOf(LetterSetReader::suffixOf(c.index, true), true),
                  c.index);
    }
    // In decimal the leading 9 is the one kept back: 00 to 89 are 90 names, so index 89 is the
    // last with two digits and 90 opens the four-digit ones.
    EXPECT_EQ(LetterSetReader::suffixOf(89, true), "89");
    EXPECT_EQ(LetterSetReader::suffixOf(90, true), "9000");
    // Names the sequence never gives: a leading z with too few letters after it, an odd length, a
    // capital, and digits where letters are read.
    for (const char* no : {"za", "zzz", "a", "aA", "z0aa", "9a"}) {
        EXPECT_FALSE(LetterSetReader::indexOf(no, false)) << no;
    }
}

// Ordinary extensions can look like suffixes, so the neighbours decide. otras.txu would follow
// notas.txt by its ending but has another stem and does not count; once notas.txu is there, the
// same file is read as a piece.
TEST(LetterSequence, ALoneNameIsNoSet) {
    TempDir dir;
    test::writeBytes(dir.file("notas.txt"), test::patternBytes(10));
    test::writeBytes(dir.file("otras.txu"), test::patternBytes(10));
    EXPECT_NE(formatFor(dir.file("notas.txt")).kind(), SetKind::Letters);
    test::writeBytes(dir.file("notas.txu"), test::patternBytes(10));
    EXPECT_EQ(formatFor(dir.file("notas.txt")).kind(), SetKind::Letters);
}

// A damaged set of each kind, and the piece the refusal must name.
struct Damage {
    const char* label;
    std::string make;
    // The piece the user picks, in most cases a sound one, so that the refusal has to find the
    // damaged piece by itself.
    std::string chosen;
    std::string remove;   // a piece taken away ("" = none)
    std::string shorten;  // a piece cut to 10 bytes
    std::string named;    // the piece the message names
    const char* message;
};

std::ostream& operator<<(std::ostream& out, const Damage& c) {
    return out << c.label;
}

class DamagedSets : public ::testing::TestWithParam<Damage> {};

// Every case starts from 3500 bytes cut by 1000: three full pieces and one of 500. The damage is
// done before the listing is taken, so the last check compares with the damaged folder as the join
// found it.
TEST_P(DamagedSets, AreRefusedNamingThePieceAndWriteNothing) {
    const Damage& c = GetParam();
    TempDir dir;
    test::writeBytes(dir.file("orig"), test::patternBytes(3500));
    shell(dir, c.make);
    std::filesystem::remove(dir.file("orig"));
    if (!c.remove.empty()) {
        std::filesystem::remove(dir.file(c.remove));
    }
    if (!c.shorten.empty()) {
        std::filesystem::resize_file(dir.file(c.shorten), 10);
    }
    const auto before = dir.names();
    const SetDescription set = formatFor(dir.file(c.chosen)).describe(dir.file(c.chosen));
    // Damage may show in the description in either of two ways, as a set that is not complete or
    // as a stray file beside it; one of them is enough.
    EXPECT_FALSE(set.complete() && set.strays.empty());
    try {
        // The try covers both planning and running, since either may refuse. Questions are
        // answered with yes and deletion is asked for, so that neither the user's consent nor the
        // clean-up can hide a piece lost on the way to a refusal.
        test::ScriptedAnswers yes;
        const auto plan =
            test::planFor(dir.file(c.chosen), test::JoinSetup().deleting().fromTerminal(), yes);
        ASSERT_TRUE(plan);
        JoinEngine().run(*plan);
        FAIL() << "a damaged set was joined";
    } catch (const Refusal& refusal) {
        const std::string text = refusal.what();
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_NE(text.find("(fichero: " + dir.file(c.named) + ")"), std::string::npos) << text;
    }
    // No output folder was given, so the output would appear beside the pieces; equal names mean
    // that nothing was left there and no piece was deleted.
    EXPECT_EQ(dir.names(), before);
}

// Parts are counted from 1 whatever their suffix, so d.ab is part 2. In the .crc case the three
// pieces left are full and hold 3000 bytes; it is the stated 3500 that proves a fourth is missing.
// The short first piece has 10 bytes against 1000 in the next, so the first piece's size cannot
// simply be taken as the measure for the rest.
INSTANTIATE_TEST_SUITE_P(
    Sets, DamagedSets,
    ::testing::Values(
        Damage{"NumberedMissingMiddle", "split -b 1000 -d -a 3 --numeric-suffixes=1 orig f.",
               "f.001", "f.002", "", "f.002", "No existe la parte número 2"},
        Damage{"NumberedShortMiddle", "split -b 1000 -d -a 3 --numeric-suffixes=1 orig f.", "f.004",
               "", "f.003", "f.003", "La parte número 3"},
        Damage{"NumberedShortFirst", "split -b 1000 -d -a 3 --numeric-suffixes=1 orig f.", "f.002",
               "", "f.001", "f.001", "La parte número 1"},
        Damage{"CrcNeedsOneMorePiece",
               "split -b 1000 -d -a 3 --numeric-suffixes=1 orig f.bin. && rm f.bin.004 && "
               "printf 'filename=f.bin\\nsize=3500\\n' > f.crc",
               "f.bin.001", "", "", "f.bin.004", "No existe la parte número 4"},
        Damage{"LettersMissingMiddle", "split -b 1000 orig d.", "d.ad", "d.ab", "", "d.ab",
               "No existe la parte número 2"},
        Damage{"LettersShortMiddle", "split -b 1000 orig d.", "d.ad", "", "d.ab", "d.ab",
               "La parte número 2"}),
    [](const auto& info) { return std::string(info.param.label); });

// 3000 bytes in pieces of 1000 leave a full last piece, and a lost e.004 would look just the same.
// So the set counts as complete and its end as uncertain at once, and the plan depends on the
// answer: a no gives an empty plan and writes nothing.
TEST(UncertainEnd, AFullLastPieceWithoutAStatedEndIsJoinedOnlyWhenAccepted) {
    TempDir dir;
    const auto data = test::patternBytes(3000);
    test::writeBytes(dir.file("orig"), data);
    shell(dir, "split -b 1000 -d -a 3 --numeric-suffixes=1 orig e. && rm orig");
    const SetDescription set = formatFor(dir.file("e.002")).describe(dir.file("e.002"));
    EXPECT_TRUE(set.complete());
    EXPECT_TRUE(set.endUncertain());
    test::ScriptedAnswers no;
    no.yes = false;
    EXPECT_FALSE(test::planFor(dir.file("e.002"), test::JoinSetup().fromTerminal(), no));
    // Fatal because the next line reads the first question, which must exist.
    ASSERT_EQ(no.asked.size(), 1U);
    EXPECT_EQ(no.asked[0].kind, JoinQuestion::Kind::UncertainEnd);
    EXPECT_FALSE(std::filesystem::exists(dir.file("e")));
    EXPECT_EQ(
        test::readBytes(test::join(dir.file("e.002"), test::JoinSetup().fromTerminal()).output),
        data);

    // A .crc file states the end: no question.
    shell(dir, crcCommand("e.crc", "e", "e"));
    // The joined file "e" has just served as the data for the .crc, since the original is gone, so
    // it can be removed only now. What is left is the pieces and the file that states their size.
    std::filesystem::remove(dir.file("e"));
    const SetDescription stated = formatFor(dir.file("e.001")).describe(dir.file("e.001"));
    EXPECT_FALSE(stated.endUncertain());
    EXPECT_EQ(stated.crcFile, dir.file("e.crc"));
}

// t.dat.txt begins with the output's name but has no number after it, so it must outlive the
// deletion. The whole listing is compared, which would show both a piece left behind and a file
// wrongly removed; that is why orig is removed beforehand.
TEST(NumberedSets, JoiningWithDeletionRemovesThePiecesAndTheCrcFileOnly) {
    TempDir dir;
    const auto data = test::patternBytes(2500);
    test::writeBytes(dir.file("orig"), data);
    shell(dir, "split -b 1000 -d -a 3 --numeric-suffixes=1 orig t.dat. && " +
                   crcCommand("t.crc", "t.dat", "orig") + " && rm orig");
    test::writeBytes(dir.file("t.dat.txt"), {'n'});
    test::join(dir.file("t.dat.003"), test::JoinSetup().deleting().fromTerminal());
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"t.dat", "t.dat.txt"}));
    EXPECT_EQ(test::readBytes(dir.file("t.dat")), data);
}

}  // namespace
}  // namespace zelko
