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

    std::string join(bool deletePieces = false) {
        test::JoinSetup setup = test::JoinSetup().fromTerminal();
        setup.deletePieces = deletePieces;
        return test::join(first, setup).output;
    }

    TempDir dir;
    std::vector<char> data;
    std::string first;
};

TEST_P(VerifiedJoin, IntactSetJoinsByteExact) {
    const std::string output = join();
    EXPECT_EQ(test::readBytes(output), data);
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
                   "sha256sum --tag datos.bin $P > SHA256SUMS", "SHA256SUMS", true}),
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
