// The checksum lists people download beside a set, made by the real tools
// under each name they go by: found for the set, and telling a damaged
// piece from a good one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fileio/PathParts.h"
#include "format/ChecksumFile.h"
#include "format/SetChecksums.h"
#include "format/SetFormat.h"
#include "join/SetVerifier.h"
#include "support/Cases.h"
#include "support/OwnSet.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;
using V = SetVerifier::Verdict;

void shell(const TempDir& dir, const std::string& command) {
    const std::string line = "cd '" + dir.path() + "' && " + command;
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

// datos.bin cut by split into datos.bin.001 ... .004; datos.bin itself is
// still there while the lists are written, and removed afterwards.
class SplitSet : public ::testing::Test {
protected:
    void makeSet(const std::vector<std::string>& writers) {
        test::writeBytes(dir.file("datos.bin"), test::patternBytes(3500, 21));
        shell(dir, "split -b 1000 -d -a 3 --numeric-suffixes=1 datos.bin datos.bin.");
        for (const std::string& writer : writers) {
            shell(dir, writer);
        }
        std::filesystem::remove(dir.file("datos.bin"));
        set = formatFor(dir.file("datos.bin.002")).describe(dir.file("datos.bin.002"));
        ASSERT_EQ(set.pieces.size(), 4U);
    }
    void damage(std::size_t piece) {
        auto bytes = test::readBytes(set.pieces[piece].path);
        bytes[321] ^= 0x10;
        test::writeBytes(set.pieces[piece].path, bytes);
    }
    TempDir dir;
    SetDescription set;
};

constexpr const char* kPieces = "datos.bin.001 datos.bin.002 datos.bin.003 datos.bin.004";

struct ListCase : test::Labelled {
    // The command that writes the list; $P stands for the pieces.
    std::string writer;
    // The list it writes.
    const char* list;
    DigestKind kind;
    // Whether it lists the pieces (else only the original, datos.bin).
    bool listsPieces = true;
};

class DownloadedLists : public SplitSet, public ::testing::WithParamInterface<ListCase> {};

TEST_P(DownloadedLists, AreFoundForTheSetAndTellADamagedPiece) {
    const ListCase& c = GetParam();
    std::string writer = c.writer;
    if (const auto at = writer.find("$P"); at != std::string::npos) {
        writer.replace(at, 2, kPieces);
    }
    makeSet({writer + " > '" + c.list + "'"});
    const auto sums = findSetChecksums(set);
    ASSERT_TRUE(sums);
    EXPECT_EQ(sums->path, dir.file(c.list));
    EXPECT_EQ(sums->kind, c.kind);
    EXPECT_EQ(sums->piecesListed(), c.listsPieces ? 4 : 0);
    EXPECT_EQ(sums->wholeHex.empty(), c.listsPieces);
    if (!c.listsPieces) {
        EXPECT_TRUE(SetVerifier::checkWhole(set, *sums, OpenMode::ReadOnly));
        damage(3);
        EXPECT_FALSE(SetVerifier::checkWhole(set, *sums, OpenMode::ReadOnly));
        return;
    }
    EXPECT_EQ(SetVerifier::checkPieces(set, *sums, OpenMode::ReadOnly, false),
              std::vector<V>(4, V::Good));
    damage(2);
    EXPECT_EQ(SetVerifier::checkPieces(set, *sums, OpenMode::ReadOnly, false),
              (std::vector<V>{V::Good, V::Good, V::Damaged, V::Good}));
}

INSTANTIATE_TEST_SUITE_P(
    Tools, DownloadedLists,
    ::testing::Values(
        // Named after the original, extensions in any letter case.
        ListCase{"Sha512", "sha512sum $P", "datos.bin.sha512", DigestKind::Sha512},
        ListCase{"Sha512sum", "sha512sum $P", "datos.bin.sha512sum", DigestKind::Sha512},
        ListCase{"Sha512Capitals", "sha512sum --tag $P", "datos.bin.SHA512", DigestKind::Sha512},
        ListCase{"B2", "b2sum $P", "datos.bin.b2", DigestKind::Blake2b512},
        ListCase{"B2sumTagged", "b2sum --tag $P", "datos.bin.b2sum", DigestKind::Blake2b512},
        ListCase{"B2OfOriginal", "b2sum datos.bin", "datos.bin.B2", DigestKind::Blake2b512, false},
        ListCase{"Sha384", "sha384sum $P", "datos.bin.sha384", DigestKind::Sha384},
        ListCase{"Sha256Capitals", "sha256sum $P", "datos.bin.SHA256", DigestKind::Sha256},
        ListCase{"Sha256sum", "sha256sum -b $P", "datos.bin.sha256sum", DigestKind::Sha256},
        ListCase{"Sha256RhashBsd", "rhash --bsd --sha256 $P", "datos.bin.Sha256",
                 DigestKind::Sha256},
        ListCase{"Sha224", "sha224sum --tag $P", "datos.bin.sha224", DigestKind::Sha224},
        ListCase{"Sha1sum", "sha1sum $P", "datos.bin.sha1sum", DigestKind::Sha1},
        ListCase{"Sha1Capitals", "sha1sum datos.bin", "datos.bin.SHA1", DigestKind::Sha1, false},
        ListCase{"Md5Capitals", "md5sum $P", "datos.bin.MD5", DigestKind::Md5},
        ListCase{"Md5sum", "md5sum $P", "datos.bin.md5sum", DigestKind::Md5},
        ListCase{"Md5Tagged", "md5sum --tag $P", "datos.bin.Md5", DigestKind::Md5},
        // md5 -r's one-space lines.
        ListCase{"Md5OneSpace", "rhash -p '%{md5} %p\\n' $P", "datos.bin.md5", DigestKind::Md5},
        ListCase{"Md5OneSpaceOfOriginal", "rhash -p '%{md5} %p\\n' datos.bin", "datos.bin.md5",
                 DigestKind::Md5, false},
        ListCase{"SfvCapitals", "cksfv -b $P", "datos.bin.SFV", DigestKind::Crc32},
        ListCase{"BaseSfvRhash", "rhash --sfv $P", "datos.Sfv", DigestKind::Crc32},
        // Shared lists, their names in any letter case.
        ListCase{"Sha512Sums", "sha512sum $P", "SHA512SUMS", DigestKind::Sha512},
        ListCase{"Sha512SumsLowercase", "sha512sum datos.bin", "sha512sums", DigestKind::Sha512,
                 false},
        ListCase{"B2Sums", "b2sum $P", "B2SUMS", DigestKind::Blake2b512},
        ListCase{"B2SumsTaggedOfOriginal", "b2sum --tag datos.bin", "B2SUMS",
                 DigestKind::Blake2b512, false},
        ListCase{"Sha384Sums", "sha384sum $P", "SHA384SUMS", DigestKind::Sha384},
        ListCase{"Sha256SumsMixedCase", "sha256sum $P", "Sha256Sums", DigestKind::Sha256},
        ListCase{"Sha224Sums", "sha224sum $P", "SHA224SUMS", DigestKind::Sha224},
        ListCase{"Sha1SumsLowercase", "sha1sum --tag $P", "sha1sums", DigestKind::Sha1},
        ListCase{"Md5SumsOneSpace", "rhash -p '%{md5} %p\\n' $P", "MD5SUMS", DigestKind::Md5}),
    test::byLabel);

// The tools themselves accept the one-space lines read above.
TEST_F(SplitSet, GnuMd5sumChecksTheOneSpaceLines) {
    makeSet({std::string("rhash -p '%{md5} %p\\n' ") + kPieces + " > datos.bin.md5"});
    shell(dir, "md5sum --quiet -c datos.bin.md5");
}

struct PreferenceCase : test::Labelled {
    std::vector<std::string> writers;
    const char* chosen;
};

class ListPreference : public SplitSet, public ::testing::WithParamInterface<PreferenceCase> {};

TEST_P(ListPreference, TheFirstListInTheOrderIsUsed) {
    makeSet(GetParam().writers);
    const auto sums = findSetChecksums(set);
    ASSERT_TRUE(sums);
    EXPECT_EQ(namePart(sums->path), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Order, ListPreference,
    ::testing::Values(
        PreferenceCase{
            "StrongestNamedFirst",
            {"md5sum datos.bin > datos.bin.md5", "sha1sum datos.bin > datos.bin.sha1",
             "sha256sum datos.bin > datos.bin.sha256", "sha512sum datos.bin > datos.bin.sha512"},
            "datos.bin.sha512"},
        PreferenceCase{"B2BeforeSha256",
                       {"sha256sum datos.bin > datos.bin.sha256", "b2sum datos.bin > datos.bin.b2"},
                       "datos.bin.b2"},
        PreferenceCase{
            "ExtensionBeforeItsSumVariant",
            {"sha256sum datos.bin > datos.bin.sha256sum", "sha256sum datos.bin > datos.bin.sha256"},
            "datos.bin.sha256"},
        PreferenceCase{"LowercaseSpellingFirst",
                       {"md5sum datos.bin > datos.bin.Md5", "md5sum datos.bin > datos.bin.md5"},
                       "datos.bin.md5"},
        PreferenceCase{"NamedBeforeShared",
                       {"sha512sum datos.bin > SHA512SUMS", "md5sum datos.bin > datos.bin.md5sum"},
                       "datos.bin.md5sum"},
        PreferenceCase{"SfvBeforeShared",
                       {"sha512sum datos.bin > SHA512SUMS", "cksfv -b datos.bin > datos.sfv"},
                       "datos.sfv"},
        PreferenceCase{"StrongestSharedFirst",
                       {"md5sum datos.bin > MD5SUMS", "sha256sum datos.bin > SHA256SUMS",
                        "b2sum datos.bin > B2SUMS"},
                       "B2SUMS"},
        PreferenceCase{"ASharedListAboutOtherFilesIsPassedOver",
                       {"echo x > otro && sha512sum otro > SHA512SUMS && rm otro",
                        "md5sum datos.bin > md5sums"},
                       "md5sums"},
        PreferenceCase{"ComputableBeforeUncomputable",
                       {"echo x > datos.bin.sha3", "md5sum datos.bin > MD5SUMS"},
                       "MD5SUMS"}),
    test::byLabel);

struct SharedListCase : test::Labelled {
    // The lines of SHA256SUMS, one of them unusable; $S stands for the
    // set's name.
    std::vector<std::string> lines;
    bool aboutTheSet;
};

class SharedListWithABadLine : public ::testing::TestWithParam<SharedListCase> {};

// A shared list that cannot be used is the set's problem only when one of
// its lines names one of the set's pieces or the original exactly; a list
// of other files is passed over, whatever the set is called: "f" is in many
// a hash and in many a name, "zz" in few.
TEST_P(SharedListWithABadLine, IsTheSetsOnlyWhenALineNamesOneOfItsFiles) {
    const SharedListCase& c = GetParam();
    for (const std::string stem : {"f", "zz"}) {
        SCOPED_TRACE(stem);
        TempDir dir;
        const auto pieces = test::writeOwnSet(dir, stem, test::patternBytes(2500), 1000);
        std::string text;
        for (std::string line : c.lines) {
            for (auto at = line.find("$S"); at != std::string::npos; at = line.find("$S")) {
                line.replace(at, 2, stem);
            }
            text += line + "\n";
        }
        test::writeBytes(dir.file("SHA256SUMS"), std::vector<char>(text.begin(), text.end()));
        const SetDescription set = formatFor(pieces[1]).describe(pieces[1]);
        if (!c.aboutTheSet) {
            EXPECT_FALSE(findSetChecksums(set));
            continue;
        }
        try {
            findSetChecksums(set);
            ADD_FAILURE() << "not refused";
        } catch (const BadChecksumFile& bad) {
            EXPECT_EQ(bad.path(), dir.file("SHA256SUMS"));
        }
    }
}

constexpr const char* kHashOfX = "73cb3858a687a8494ca3323053016282f3dad39d42cf62ca4e79dda2aac7d9ac";

INSTANTIATE_TEST_SUITE_P(
    Lines, SharedListWithABadLine,
    ::testing::Values(
        SharedListCase{"OtherFilesOnly", {std::string(kHashOfX) + "  otro", "abc  roto"}, false},
        SharedListCase{"NamesHoldingTheSetsNames",
                       {std::string(kHashOfX) + "  $S002-3.bak",
                        std::string(kHashOfX) + "  copia-$S", "abc  $S.old"},
                       false},
        SharedListCase{
            "ALineNamesAPiece", {std::string(kHashOfX) + "  $S002-3", "abc  roto"}, true},
        SharedListCase{
            "ALineNamesTheOriginal", {"abc  roto", std::string(kHashOfX) + " *$S"}, true},
        SharedListCase{
            "TheBadLineNamesAPiece", {std::string(kHashOfX) + "  otro", "abc  $S003-3"}, true},
        SharedListCase{"ATaggedLineOfAnotherHashNamesAPiece",
                       {std::string("SHA3-256 ($S001-3) = ") + kHashOfX, "abc  roto"},
                       true},
        SharedListCase{
            "ADotSlashNameOfAPiece", {"abc  roto", std::string(kHashOfX) + "  ./$S001-3"}, true}),
    test::byLabel);

// A list of a hash Zelko cannot compute stops the join as a checksum file
// that cannot be used, naming the algorithm, rather than being passed over.
TEST_F(SplitSet, AListOfAHashZelkoCannotComputeIsRefusedNamingIt) {
    const struct {
        const char* list;
        const char* algorithm;
    } cases[] = {
        {"datos.bin.sha3", "SHA-3"},
        {"datos.bin.B3", "BLAKE3"},
        {"datos.bin.xxh128", "xxHash"},
        {"B3SUMS", "BLAKE3"},
    };
    makeSet({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const std::string text = std::string(64, 'a') + "  datos.bin\n";
        test::writeBytes(dir.file(c.list), std::vector<char>(text.begin(), text.end()));
        try {
            findSetChecksums(set);
            FAIL() << "not refused";
        } catch (const BadChecksumFile& bad) {
            EXPECT_EQ(bad.path(), dir.file(c.list));
            EXPECT_EQ(std::string(bad.what()),
                      uncomputableChecksumFile(dir.file(c.list), c.algorithm).what());
        }
        std::filesystem::remove(dir.file(c.list));
    }
    // A shared list that never names the set is not its business; nor is a
    // list named after another file.
    shell(dir, "echo 'aaaa  otro' > B3SUMS && echo 'aaaa  datos' > datos.bin.old.sha3");
    EXPECT_FALSE(findSetChecksums(set));
}

}  // namespace
}  // namespace zelko
