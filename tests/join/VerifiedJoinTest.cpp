#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fileio/PathParts.h"
#include "format/ChecksumFile.h"
#include "format/SetChecksums.h"
#include "format/SetFormat.h"
#include "join/JoinEngine.h"
#include "join/JoinTexts.h"
#include "join/SetVerifier.h"
#include "state/Refusal.h"
#include "support/Cases.h"
#include "support/HachaSet.h"
#include "support/Joins.h"
#include "support/OwnSet.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;

constexpr std::int64_t kPieceSize = 1000;
constexpr std::int64_t kDataSize = 3500;

void shell(const TempDir& dir, const std::string& command) {
    const std::string line = "cd '" + dir.path() + "' && " + command;
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

// The set's piece names, as they would be typed in the folder.
std::string pieceNames(const SetDescription& set) {
    std::string names;
    for (const auto& piece : set.pieces) {
        names += " '" + namePart(piece.path) + "'";
    }
    return names;
}

struct VerifyCase : test::Labelled {
    // How the set is cut: "own", "hacha", "numbered" (split -d) or "letters"
    // (split).
    const char* setKind;
    // Writes the checksum file in the folder; $P is the pieces, datos.bin the
    // original (still there when it runs).
    const char* writer;
    // The checksum file it writes.
    const char* checksumFile;
    // Whether it lists the pieces (else only the original).
    bool listsPieces;
};

class VerifiedJoin : public ::testing::TestWithParam<VerifyCase> {
protected:
    void SetUp() override {
        const VerifyCase& c = GetParam();
        data = test::patternBytes(kDataSize, 11);
        test::writeBytes(dir.file("datos.bin"), data);
        const std::string kind = c.setKind;
        if (kind == "own") {
            test::writeOwnSet(dir, "datos.bin", data, kPieceSize);
            test::writeBytes(dir.file("datos.bin"), data);
            first = dir.file("datos.bin001-4");
        } else if (kind == "hacha") {
            first = test::writeHachaSet(dir, "datos.bin", "datos.bin", data, kPieceSize)[0];
        } else if (kind == "numbered") {
            shell(dir, "split -b 1000 -d -a 3 --numeric-suffixes=1 datos.bin datos.bin.");
            first = dir.file("datos.bin.001");
        } else {
            shell(dir, "split -b 1000 datos.bin datos.bin.");
            first = dir.file("datos.bin.aa");
        }
        const SetDescription set = formatFor(first).describe(first);
        ASSERT_EQ(set.pieces.size(), 4U);
        std::string writer = c.writer;
        writer.replace(writer.find("$P"), 2, pieceNames(set));
        shell(dir, writer);
        std::filesystem::remove(dir.file("datos.bin"));
    }

    JoinResult join(bool deletePieces = false) {
        test::JoinSetup setup = test::JoinSetup().fromTerminal();
        setup.deletePieces = deletePieces;
        return test::join(first, setup);
    }

    TempDir dir;
    std::vector<char> data;
    std::string first;
};

TEST_P(VerifiedJoin, IntactSetJoinsByteExact) {
    const JoinResult result = join();
    EXPECT_EQ(test::readBytes(result.output), data);
    const std::string said = join_texts::verification(result.verification);
    EXPECT_EQ(said.rfind("Comprobado con " + dir.file(GetParam().checksumFile) + " (", 0), 0U)
        << said;
}

// The figures are the user's file: its size, whatever is hashed besides,
// counted up once and reached at the end.
TEST_P(VerifiedJoin, ProgressCountsTheFilesBytesOnce) {
    std::vector<ProgressStep> steps;
    const JoinResult result = test::join(first, test::JoinSetup().fromTerminal(),
                                         [&](const ProgressStep& step) { steps.push_back(step); });
    EXPECT_EQ(test::readBytes(result.output), data);
    ASSERT_FALSE(steps.empty());
    std::int64_t before = 0;
    for (const ProgressStep& step : steps) {
        EXPECT_EQ(step.bytesTotal, kDataSize) << step.caption;
        EXPECT_GE(step.bytesDone, before) << step.caption;
        EXPECT_LE(step.bytesDone, step.bytesTotal) << step.caption;
        before = step.bytesDone;
    }
    EXPECT_EQ(steps.back().bytesDone, kDataSize);
}

TEST_P(VerifiedJoin, AFlippedByteNamesThePieceAndLeavesEverythingAsItWas) {
    const VerifyCase& c = GetParam();
    const SetDescription set = formatFor(first).describe(first);
    const std::string damaged = set.pieces[2].path;
    auto bytes = test::readBytes(damaged);
    bytes[123] ^= 0x40;
    test::writeBytes(damaged, bytes);
    std::vector<std::vector<char>> before;
    for (const auto& piece : set.pieces) {
        before.push_back(test::readBytes(piece.path));
    }
    const auto names = dir.names();
    try {
        join(true);
        FAIL() << "joined a damaged set";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(std::string(refusal.what()),
                  c.listsPieces ? join_texts::damagedPiece(3, damaged)
                                : join_texts::joinedMismatch(dir.file(c.checksumFile)));
    }
    // No output, no temporary, and --eliminar deleted nothing.
    EXPECT_EQ(dir.names(), names);
    for (std::size_t i = 0; i < set.pieces.size(); ++i) {
        EXPECT_EQ(test::readBytes(set.pieces[i].path), before[i]) << i;
    }
}

TEST_P(VerifiedJoin, CheckingWithoutJoiningGivesEachPiece) {
    const VerifyCase& c = GetParam();
    const SetDescription set = formatFor(first).describe(first);
    const auto sums = findSetChecksums(set);
    ASSERT_TRUE(sums);
    EXPECT_EQ(sums->path, dir.file(c.checksumFile));
    EXPECT_EQ(sums->piecesListed(), c.listsPieces ? 4 : 0);
    auto bytes = test::readBytes(set.pieces[1].path);
    bytes[0] ^= 1;
    test::writeBytes(set.pieces[1].path, bytes);
    const auto verdicts = SetVerifier::checkPieces(set, *sums, OpenMode::ReadOnly, false);
    using V = SetVerifier::Verdict;
    const std::vector<V> expected = c.listsPieces
                                        ? std::vector<V>{V::Good, V::Damaged, V::Good, V::Good}
                                        : std::vector<V>(4, V::NotListed);
    EXPECT_EQ(verdicts, expected);
    if (!sums->wholeHex.empty()) {
        EXPECT_FALSE(SetVerifier::checkWhole(set, *sums, OpenMode::ReadOnly));
    }
}

// The .crc file from its documented keys, the CRC-32 computed by zlib.
constexpr const char* kCrcWriter =
    "python3 -c \"import zlib,os; d=open('datos.bin','rb').read(); "
    "open('datos.crc','w',newline='\\r\\n').write('filename=datos.bin\\nsize=%d\\ncrc32=%08X\\n' "
    "% (len(d), zlib.crc32(d)))\" && true $P";

INSTANTIATE_TEST_SUITE_P(
    Peers, VerifiedJoin,
    ::testing::Values(
        VerifyCase{"OwnSha256sum", "own", "sha256sum $P > datos.bin.sha256", "datos.bin.sha256",
                   true},
        // The first piece's hash covers its header too, which the output
        // does not hold: it is hashed as read, the data as written.
        VerifyCase{"HachaSha256sum", "hacha", "sha256sum $P > datos.bin.sha256", "datos.bin.sha256",
                   true},
        VerifyCase{"OwnMd5sumOfOriginal", "own", "md5sum datos.bin > datos.bin.md5 && true $P",
                   "datos.bin.md5", false},
        VerifyCase{"NumberedCksfv", "numbered", "cksfv -b $P > datos.sfv", "datos.sfv", true},
        VerifyCase{"NumberedTotalCommanderCrc", "numbered", kCrcWriter, "datos.crc", false},
        VerifyCase{"LettersCksfv", "letters", "cksfv -b $P > datos.bin.sfv", "datos.bin.sfv", true},
        VerifyCase{"LettersSha256sumsTagged", "letters",
                   "sha256sum --tag datos.bin $P > SHA256SUMS", "SHA256SUMS", true},
        // Lists found by their lines, under the names they go by.
        VerifyCase{"NumberedSha256SumsTxt", "numbered", "sha256sum $P > SHA256SUMS.txt",
                   "SHA256SUMS.txt", true},
        VerifyCase{"LettersSha256sumsTxt", "letters", "sha256sum --tag $P > sha256sums.txt",
                   "sha256sums.txt", true},
        VerifyCase{"OwnChecksums", "own", "sha256sum $P > CHECKSUMS", "CHECKSUMS", true},
        VerifyCase{"HachaChecksumsSha256", "hacha", "sha256sum $P > CHECKSUMS.sha256",
                   "CHECKSUMS.sha256", true},
        VerifyCase{"NumberedNameSum", "numbered", "md5sum $P > datos.bin.sum", "datos.bin.sum",
                   true},
        VerifyCase{"LettersNameSha256Txt", "letters", "sha256sum $P > datos.bin.sha256.txt",
                   "datos.bin.sha256.txt", true},
        VerifyCase{"OwnBaseMd5OfOriginal", "own", "md5sum datos.bin > datos.md5 && true $P",
                   "datos.md5", false},
        VerifyCase{"NumberedBaseSha256", "numbered", "sha256sum $P > datos.sha256", "datos.sha256",
                   true},
        VerifyCase{"NumberedHashdeep", "numbered", "hashdeep -b $P > datos.bin.hashdeep",
                   "datos.bin.hashdeep", true},
        VerifyCase{"HachaHashdeepPaths", "hacha", "hashdeep $P > datos.bin.hashdeep",
                   "datos.bin.hashdeep", true},
        VerifyCase{"LettersHashdeepOfOriginal", "letters",
                   "hashdeep -c md5 -b datos.bin > datos.bin.hashdeep && true $P",
                   "datos.bin.hashdeep", false},
        VerifyCase{"OwnMd5deep", "own", "md5deep -b $P > md5.txt", "md5.txt", true},
        VerifyCase{"NumberedRhashSfvUnderAnotherName", "numbered", "rhash --sfv $P > sumas.txt",
                   "sumas.txt", true},
        VerifyCase{"LettersRhashSimpleCrc32", "letters", "rhash --simple $P > datos.bin.crc32",
                   "datos.bin.crc32", true},
        // As Windows and macOS tools write them.
        VerifyCase{"NumberedUtf16LittleEndianShared", "numbered",
                   "sha256sum $P | (printf '\\377\\376'; iconv -f UTF-8 -t UTF-16LE) > SHA256SUMS",
                   "SHA256SUMS", true},
        VerifyCase{"OwnUtf16BigEndianNamed", "own",
                   "sha1sum $P | (printf '\\376\\377'; iconv -f UTF-8 -t UTF-16BE) > "
                   "datos.bin.sha1",
                   "datos.bin.sha1", true},
        VerifyCase{"LettersUtf16SfvByLines", "letters",
                   "cksfv -b $P | (printf '\\377\\376'; iconv -f UTF-8 -t UTF-16LE) > lista.txt",
                   "lista.txt", true},
        VerifyCase{"HachaUtf8ByteOrderMarkByLines", "hacha",
                   "(printf '\\357\\273\\277'; sha256sum $P) > CHECKSUMS", "CHECKSUMS", true},
        // sha256sum < datos.bin, in a list named after the set.
        VerifyCase{"OwnStandardInputNamed", "own",
                   "sha256sum < datos.bin > datos.bin.sha256 && true $P", "datos.bin.sha256",
                   false}),
    test::byLabel);

struct NormalFormCase : test::Labelled {
    // The pieces' names decomposed ("e" and an accent, as macOS writes
    // them), else composed ("é", as Linux and Windows do); the list's in
    // the other form.
    bool decomposedPieces;
    // The tool that writes the list, given the pieces.
    const char* tool;
    // The list's name; $F the original's name in the pieces' form.
    const char* list;
};

// The other form of every name the list holds, as Python's unicodedata
// makes it.
constexpr const char* kToDecomposed =
    " | python3 -c \"import sys, unicodedata; "
    "sys.stdout.write(unicodedata.normalize('NFD', sys.stdin.read()))\"";
constexpr const char* kToComposed =
    " | python3 -c \"import sys, unicodedata; "
    "sys.stdout.write(unicodedata.normalize('NFC', sys.stdin.read()))\"";

class NamesInAnotherNormalForm : public ::testing::TestWithParam<NormalFormCase> {
protected:
    void SetUp() override {
        const NormalFormCase& c = GetParam();
        const std::string stem = c.decomposedPieces ? "cafe\xCC\x81.bin" : "caf\xC3\xA9.bin";
        data = test::patternBytes(kDataSize, 5);
        pieces = test::writeSlices(dir, data, kPieceSize,
                                   {stem + ".001", stem + ".002", stem + ".003", stem + ".004"});
        test::writeBytes(dir.file(stem), data);
        std::string name = c.list;
        if (const auto at = name.find("$F"); at != std::string::npos) {
            name.replace(at, 2, stem);
        }
        list = dir.file(name);
        shell(dir, std::string(c.tool) + " '" + stem + "'.00?" +
                       (c.decomposedPieces ? kToComposed : kToDecomposed) + " > '" + name + "'");
        std::filesystem::remove(dir.file(stem));
    }
    TempDir dir;
    std::vector<char> data;
    std::vector<std::string> pieces;
    std::string list;
};

TEST_P(NamesInAnotherNormalForm, NameThePiecesAndTellADamagedOne) {
    const JoinResult result = test::join(pieces[1], test::JoinSetup().fromTerminal());
    EXPECT_EQ(test::readBytes(result.output), data);
    EXPECT_EQ(join_texts::verification(result.verification),
              "Comprobado con " + list + " (SHA-256 de cada parte)");
    std::filesystem::remove(result.output);
    auto bytes = test::readBytes(pieces[2]);
    bytes[9] ^= 0x01;
    test::writeBytes(pieces[2], bytes);
    try {
        test::join(pieces[0], test::JoinSetup().fromTerminal());
        FAIL() << "joined a damaged set";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(std::string(refusal.what()), join_texts::damagedPiece(3, pieces[2]));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, NamesInAnotherNormalForm,
    ::testing::Values(
        NormalFormCase{"DecomposedListOfComposedPieces", false, "sha256sum", "SHA256SUMS"},
        NormalFormCase{"ComposedListOfDecomposedPieces", true, "sha256sum", "CHECKSUMS"},
        NormalFormCase{"DecomposedNamedListOfComposedPieces", false, "sha256sum", "$F.sha256"},
        NormalFormCase{"ComposedHashdeepOfDecomposedPieces", true, "hashdeep -c sha256 -b",
                       "lista.hashdeep"}),
    test::byLabel);

struct OtherListsJoinCase : test::Labelled {
    // Writes lists of "otro", a file beside the set removed afterwards.
    const char* writers;
    // What the result says; $D is the folder.
    std::string said;
};

class JoinBesideListsOfOtherFiles : public ::testing::TestWithParam<OtherListsJoinCase> {};

// Lists beside a set that name none of its files check nothing, and the
// result says which they are, as the window and the terminal show it.
TEST_P(JoinBesideListsOfOtherFiles, AreNamedInTheResult) {
    TempDir dir;
    const auto data = test::patternBytes(kDataSize, 9);
    const auto pieces = test::writeOwnSet(dir, "datos.bin", data, kPieceSize);
    shell(dir, std::string("echo x > otro && ") + GetParam().writers + " && rm otro");
    std::string said = GetParam().said;
    for (auto at = said.find("$D"); at != std::string::npos; at = said.find("$D")) {
        said.replace(at, 2, dir.dir());
    }
    for (const bool window : {true, false}) {
        test::JoinSetup setup;
        if (!window) {
            setup.fromTerminal();
        }
        const JoinResult result = test::join(pieces[1], setup);
        EXPECT_EQ(test::readBytes(result.output), data);
        EXPECT_EQ(join_texts::verification(result.verification), said) << window;
        std::filesystem::remove(result.output);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, JoinBesideListsOfOtherFiles,
    ::testing::Values(
        OtherListsJoinCase{"ByTheirLines", "sha256sum otro > CHECKSUMS",
                           "Sin comprobar: $DCHECKSUMS no nombra estas partes"},
        OtherListsJoinCase{"SharedName", "md5sum otro > MD5SUMS",
                           "Sin comprobar: $DMD5SUMS no nombra estas partes"},
        OtherListsJoinCase{
            "Two", "hashdeep -b otro > otro.hashdeep && sha1sum otro > SHA1SUMS.txt",
            "Sin comprobar: $DSHA1SUMS.txt y $Dotro.hashdeep no nombran estas partes"},
        OtherListsJoinCase{"Five", "for n in a b c d e; do cksfv -b otro > $n.sfv; done",
                           "Sin comprobar: $Da.sfv, $Db.sfv, $Dc.sfv y 2 ficheros más no nombran "
                           "estas partes"}),
    test::byLabel);

class BadChecksumFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = test::patternBytes(kDataSize, 3);
        first = test::writeOwnSet(dir, "datos.bin", data, kPieceSize).front();
    }
    // The joined file, or empty when the question about the checksum file
    // was asked (and answered no).
    std::string join(bool skip) {
        test::ScriptedAnswers no;
        no.yes = false;
        const auto plan =
            test::planFor(first, test::JoinSetup().unchecked(skip).fromTerminal(), no);
        asked = no.asked;
        return plan ? JoinEngine().run(*plan).output : std::string();
    }
    std::vector<JoinQuestion> asked;
    TempDir dir;
    std::vector<char> data;
    std::string first;
};

TEST_F(BadChecksumFileTest, IsRefusedUntilTheUserSaysToJoinUnchecked) {
    test::writeBytes(dir.file("datos.bin.sha256"), {'n', 'o', ' ', 's', 'u', 'm', '\n'});
    const auto names = dir.names();
    EXPECT_EQ(join(false), "");
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].kind, JoinQuestion::Kind::UnusableChecksums);
    EXPECT_EQ(dir.names(), names);
    EXPECT_EQ(test::readBytes(join(true)), data);
}

TEST_F(BadChecksumFileTest, ANamedFileAboutOtherFilesIsRefused) {
    shell(dir, "echo 01234567 > otro && cksfv -b otro > datos.bin.sfv && rm otro");
    EXPECT_EQ(join(false), "");
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_NE(asked[0].statement.find(dir.file("datos.bin.sfv")), std::string::npos)
        << asked[0].statement;
}

TEST_F(BadChecksumFileTest, SharedListsAboutOtherFilesAreIgnored) {
    // One lists other files only, one cannot be read but never names the set.
    shell(dir, "echo x > otro && sha256sum otro > SHA256SUMS && echo basura > MD5SUMS");
    EXPECT_EQ(test::readBytes(join(false)), data);
}

}  // namespace
}  // namespace zelko
