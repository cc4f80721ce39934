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
#include "support/HachaSet.h"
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
        ListCase{"Md5SumsOneSpace", "rhash -p '%{md5} %p\\n' $P", "MD5SUMS", DigestKind::Md5},
        // Found by their lines, under any name.
        ListCase{"Sha256SumsTxt", "sha256sum $P", "SHA256SUMS.txt", DigestKind::Sha256},
        ListCase{"Sha256sumsTxtTagged", "sha256sum --tag $P", "sha256sums.txt", DigestKind::Sha256},
        ListCase{"Checksums", "sha256sum $P", "CHECKSUMS", DigestKind::Sha256},
        ListCase{"ChecksumsOfSha1", "sha1sum $P", "CHECKSUMS", DigestKind::Sha1},
        ListCase{"ChecksumsDotSha256", "sha256sum -b $P", "CHECKSUMS.sha256", DigestKind::Sha256},
        ListCase{"NameDotSum", "md5sum $P", "datos.bin.sum", DigestKind::Md5},
        ListCase{"NameSha256Txt", "sha256sum $P", "datos.bin.sha256.txt", DigestKind::Sha256},
        ListCase{"BaseMd5OfOriginal", "md5sum datos.bin", "datos.md5", DigestKind::Md5, false},
        ListCase{"BaseSha256", "sha256sum $P", "datos.sha256", DigestKind::Sha256},
        ListCase{"BaseSha512Txt", "sha512sum $P", "datos.sha512.txt", DigestKind::Sha512},
        ListCase{"B2ByItsName", "b2sum $P", "sumas.blake2", DigestKind::Blake2b512},
        ListCase{"Hashdeep", "hashdeep -b $P", "datos.bin.hashdeep", DigestKind::Sha256},
        ListCase{"HashdeepPaths", "hashdeep $P", "datos.bin.hashdeep", DigestKind::Sha256},
        ListCase{"HashdeepMd5Sha1Relative", "hashdeep -c md5,sha1 -l $P", "hashdeep.txt",
                 DigestKind::Sha1},
        ListCase{"HashdeepOfOriginal", "hashdeep -b datos.bin", "datos.bin.hashdeep",
                 DigestKind::Sha256, false},
        ListCase{"Md5deep", "md5deep -b $P", "md5.txt", DigestKind::Md5},
        ListCase{"Sha256deepPaths", "sha256deep $P", "lista", DigestKind::Sha256},
        ListCase{"RhashSimpleCrc32", "rhash --simple $P", "datos.bin.crc32", DigestKind::Crc32},
        ListCase{"RhashSfvUnderAnotherName", "rhash --sfv $P", "comprobacion.txt",
                 DigestKind::Crc32},
        ListCase{"CksfvUnderAnotherName", "cksfv -b $P", "datos.bin.crc.txt", DigestKind::Crc32},
        // As Windows and macOS tools write them.
        ListCase{"Utf16LittleEndianShared",
                 "sha256sum $P | (printf '\\377\\376'; iconv -f UTF-8 -t UTF-16LE)", "SHA256SUMS",
                 DigestKind::Sha256},
        ListCase{"Utf16BigEndianNamed",
                 "md5sum $P | (printf '\\376\\377'; iconv -f UTF-8 -t UTF-16BE)", "datos.bin.md5",
                 DigestKind::Md5},
        ListCase{"Utf16LittleEndianByLines",
                 "cksfv -b $P | (printf '\\377\\376'; iconv -f UTF-8 -t UTF-16LE)", "sumas.txt",
                 DigestKind::Crc32},
        ListCase{"Utf16HashdeepByLines",
                 "hashdeep -b $P | (printf '\\377\\376'; iconv -f UTF-8 -t UTF-16LE)",
                 "datos.bin.hashdeep", DigestKind::Sha256},
        ListCase{"Utf8ByteOrderMarkByLines", "(printf '\\357\\273\\277'; sha1sum $P)", "CHECKSUMS",
                 DigestKind::Sha1},
        // What sha256sum writes of its input, in a list named after the set.
        ListCase{"StandardInputNamed", "sha256sum < datos.bin", "datos.bin.sha256",
                 DigestKind::Sha256, false}),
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
                       "MD5SUMS"},
        PreferenceCase{"StrongestByLinesFirst",
                       {"md5sum datos.bin > a.txt", "sha512sum datos.bin > z.sha512.txt"},
                       "z.sha512.txt"},
        PreferenceCase{"StrongerByLinesBeforeASharedName",
                       {"md5sum datos.bin > MD5SUMS", "sha256sum datos.bin > CHECKSUMS"},
                       "CHECKSUMS"},
        PreferenceCase{
            "AListOfOtherFilesByLinesIsPassedOver",
            {"echo x > otro && sha512sum otro > CHECKSUMS && rm otro", "md5sum datos.bin > sumas"},
            "sumas"},
        // 128 digits of no telling name may be SHA-512 or BLAKE2b.
        PreferenceCase{"CheckableBeforeUncheckable",
                       {"b2sum datos.bin > CHECKSUMS", "md5sum datos.bin > sumas.txt"},
                       "sumas.txt"}),
    test::byLabel);

struct OtherListsCase : test::Labelled {
    // Run where "otro" is a file beside the set, removed afterwards.
    std::vector<std::string> writers;
    // The lists of other files, in name order.
    std::vector<std::string> lists;
};

class ListsOfOtherFiles : public SplitSet, public ::testing::WithParamInterface<OtherListsCase> {};

// Lists beside the set, by their names or their lines, that name none of
// its files are told, and files that are no lists are not.
TEST_P(ListsOfOtherFiles, AreToldWhenTheSetHasNone) {
    std::vector<std::string> writers{"echo x > otro"};
    writers.insert(writers.end(), GetParam().writers.begin(), GetParam().writers.end());
    writers.emplace_back("rm otro");
    makeSet(writers);
    const ChecksumSearch search = searchSetChecksums(set);
    EXPECT_FALSE(search.sums);
    std::vector<std::string> expected;
    for (const std::string& list : GetParam().lists) {
        expected.push_back(dir.file(list));
    }
    EXPECT_EQ(search.otherLists, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListsOfOtherFiles,
    ::testing::Values(
        OtherListsCase{"ByTheirLines", {"sha256sum otro > CHECKSUMS"}, {"CHECKSUMS"}},
        OtherListsCase{"NamedAfterAnotherFile", {"sha256sum otro > otro.sha256"}, {"otro.sha256"}},
        // A shared list's name says it is one, whatever its lines.
        OtherListsCase{"SharedNameOfAnotherHash", {"md5sum otro > SHA256SUMS"}, {"SHA256SUMS"}},
        OtherListsCase{
            "SharedNameOfAHashZelkoCannotCompute", {"echo 'aaaa  otro' > B3SUMS"}, {"B3SUMS"}},
        OtherListsCase{"HashdeepAndSfv",
                       {"hashdeep -b otro > otro.hashdeep", "cksfv -b otro > sumas"},
                       {"otro.hashdeep", "sumas"}},
        OtherListsCase{"NotesAndPicturesAreNoLists",
                       {"echo 'Notas de la versión' > LEEME",
                        "head -c 3000 /dev/urandom > foto.jpg", "sha1sum otro > sumas.txt"},
                       {"sumas.txt"}}),
    test::byLabel);

// Names in other normal forms than the files' are the same names: a file
// beside the pieces under another form is there, and two lines that name
// one piece in two other forms with different hashes say nothing sure.
TEST_F(SplitSet, NamesInOtherNormalFormsAreTheFilesNames) {
    // "notas é.txt", decomposed in the list and composed on disk.
    makeSet({std::string("sha256sum ") + kPieces +
             " > datos.bin.sha256 && echo x > 'notas \xC3\xA9.txt' && "
             "printf '%s  notas e\\314\\201.txt\\n' $(printf %064d 0) >> datos.bin.sha256"});
    EXPECT_EQ(listedButAbsent(set, findSetChecksums(set)), std::nullopt);
    shell(dir, "printf '%s  falta e\\314\\201.txt\\n' $(printf %064d 0) >> datos.bin.sha256");
    EXPECT_EQ(listedButAbsent(set, findSetChecksums(set)), dir.file("falta e\xCC\x81.txt"));

    // "ệ.001": e, dot below and circumflex, in either order.
    TempDir other;
    const std::string piece = "\xE1\xBB\x87.001";
    test::writeSlices(other, test::patternBytes(1500), 1000, {piece, "\xE1\xBB\x87.002"});
    const SetDescription accented = formatFor(other.file(piece)).describe(other.file(piece));
    for (const bool sameHash : {true, false}) {
        SCOPED_TRACE(sameHash);
        shell(other,
              std::string("printf '%s  e\\314\\243\\314\\202.001\\n%s  "
                          "e\\314\\202\\314\\243.001\\n' ") +
                  "$(sha256sum < '" + piece + "' | cut -c1-64) " +
                  (sameHash ? "$(sha256sum < '" + piece + "' | cut -c1-64)" : "$(printf %064d 0)") +
                  " > SHA256SUMS");
        if (sameHash) {
            const auto sums = findSetChecksums(accented);
            ASSERT_TRUE(sums);
            EXPECT_EQ(SetVerifier::checkPieces(accented, *sums, OpenMode::ReadOnly, false),
                      (std::vector<V>{V::Good, V::NotListed}));
            continue;
        }
        try {
            findSetChecksums(accented);
            ADD_FAILURE() << "not refused";
        } catch (const BadChecksumFile& bad) {
            EXPECT_EQ(std::string(bad.what()),
                      "El fichero de comprobación " + other.file("SHA256SUMS") +
                          " da dos sumas distintas del fichero " + piece + " (líneas 1 y 2)");
        }
    }
}

// The numbered and own readers read a set's names in any letter case, as
// FAT and exFAT media leave them.
const std::vector<std::string> kMixedNumbered{"VIDEO.MP4.001", "video.mp4.002", "Video.Mp4.003",
                                              "video.mp4.004"};
const std::vector<std::string> kLowerNumbered{"video.mp4.001", "video.mp4.002", "video.mp4.003",
                                              "video.mp4.004"};
const std::vector<std::string> kUpperNumbered{"VIDEO.MP4.001", "VIDEO.MP4.002", "VIDEO.MP4.003",
                                              "VIDEO.MP4.004"};
const std::vector<std::string> kMixedOwn{"Video.mp4001-4", "VIDEO.MP4002-4", "video.mp4003-4",
                                         "video.MP4004-4"};
const std::vector<std::string> kLowerOwn{"video.mp4001-4", "video.mp4002-4", "video.mp4003-4",
                                         "video.mp4004-4"};

struct CaseListCase : test::Labelled {
    // The command that writes the list over the pieces ($P), named then
    // as `listed`; the pieces then take the names `pieces`.
    std::string writer;
    const char* list;
    DigestKind kind;
    std::vector<std::string> listed = kLowerNumbered;
    std::vector<std::string> pieces = kMixedNumbered;
};

class ListsInAnotherCase : public ::testing::TestWithParam<CaseListCase> {};

// A list names the pieces of a set read in any letter case in any case and
// normal form, in every dialect: each piece is listed and checked, and the
// damaged one found, as sha256sum -c finds it on the disk that ignores case.
TEST_P(ListsInAnotherCase, NameEveryPieceAndTellTheDamagedOne) {
    const CaseListCase& c = GetParam();
    TempDir dir;
    test::writeSlices(dir, test::patternBytes(3500, 23), 1000, c.listed);
    std::string writer = c.writer;
    std::string names;
    for (const std::string& name : c.listed) {
        names += " '" + name + "'";
    }
    writer.replace(writer.find("$P"), 2, names);
    shell(dir, writer + " > '" + c.list + "'");
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
        std::filesystem::rename(dir.file(c.listed[i]), dir.file(c.pieces[i]));
    }
    const SetDescription set = formatFor(dir.file(c.pieces[2])).describe(dir.file(c.pieces[2]));
    ASSERT_EQ(set.pieces.size(), c.pieces.size());
    const auto sums = findSetChecksums(set);
    ASSERT_TRUE(sums);
    EXPECT_EQ(sums->path, dir.file(c.list));
    EXPECT_EQ(sums->kind, c.kind);
    EXPECT_EQ(sums->piecesListed(), 4);
    EXPECT_TRUE(sums->otherNames.empty()) << sums->otherNames.front();
    EXPECT_EQ(SetVerifier::checkPieces(set, *sums, OpenMode::ReadOnly, false),
              std::vector<V>(4, V::Good));
    auto bytes = test::readBytes(set.pieces[2].path);
    bytes[500] ^= 1;
    test::writeBytes(set.pieces[2].path, bytes);
    EXPECT_EQ(SetVerifier::checkPieces(set, *sums, OpenMode::ReadOnly, false),
              (std::vector<V>{V::Good, V::Good, V::Damaged, V::Good}));
}

INSTANTIATE_TEST_SUITE_P(
    Dialects, ListsInAnotherCase,
    ::testing::Values(
        CaseListCase{"Sha256sumNamed", "sha256sum $P", "video.mp4.sha256", DigestKind::Sha256},
        CaseListCase{"Sha256sumNamedInCapitals", "sha256sum $P", "VIDEO.MP4.SHA256",
                     DigestKind::Sha256, kUpperNumbered, kLowerNumbered},
        CaseListCase{"Utf16Named", "sha256sum $P | (printf '\\377\\376'; iconv -t UTF-16LE)",
                     "video.mp4.sha256", DigestKind::Sha256},
        CaseListCase{"BsdTaggedShared", "sha512sum --tag $P", "SHA512SUMS", DigestKind::Sha512,
                     kUpperNumbered},
        CaseListCase{"ByLinesTxt", "sha256sum $P", "SHA256SUMS.txt", DigestKind::Sha256},
        CaseListCase{"OneSpaceSum", "rhash -p '%{md5} %p\\n' $P", "video.mp4.sum", DigestKind::Md5},
        CaseListCase{"BaseMd5", "md5sum $P", "video.md5", DigestKind::Md5},
        CaseListCase{"SfvNamed", "cksfv -b $P", "Video.Mp4.sfv", DigestKind::Crc32, kUpperNumbered},
        CaseListCase{"BaseSfv", "rhash --sfv $P", "video.sfv", DigestKind::Crc32},
        CaseListCase{"HashdeepBare", "hashdeep -b $P", "video.mp4.hashdeep", DigestKind::Sha256},
        CaseListCase{"HashdeepPaths", "hashdeep $P", "lista", DigestKind::Sha256},
        CaseListCase{"DecomposedLowerAgainstComposedCapitals",
                     "b2sum $P",
                     "B2SUMS",
                     DigestKind::Blake2b512,
                     {"a\xCC\x81rbol.bin.001", "a\xCC\x81rbol.bin.002", "a\xCC\x81rbol.bin.003",
                      "a\xCC\x81rbol.bin.004"},
                     {"\xC3\x81RBOL.BIN.001", "\xC3\xA1rbol.bin.002", "\xC3\x81rbol.Bin.003",
                      "\xC3\xA1RBOL.bin.004"}},
        CaseListCase{"OwnSet", "sha1sum $P", "video.mp4.sha1", DigestKind::Sha1, kLowerOwn,
                     kMixedOwn},
        CaseListCase{"OwnSetSfvShared", "cksfv -b $P", "sumas.txt", DigestKind::Crc32, kMixedOwn,
                     kLowerOwn}),
    test::byLabel);

// Hacha's and split-style sets are read as their names are spelt (a
// split-style piece in another case refuses the set): a list naming their
// pieces in another case names other files.
TEST(ListsOfSetsReadAsSpelt, NameOtherFilesInAnotherCase) {
    TempDir letters;
    test::writeSlices(letters, test::patternBytes(2500), 1000,
                      {"video.mp4.aa", "video.mp4.ab", "video.mp4.ac"});
    shell(letters, "sha256sum video.mp4.a? | sed 's/  video.mp4.a/  VIDEO.MP4.A/' > SHA256SUMS");
    shell(letters, "sha256sum video.mp4.a? | sed 's/  video.mp4/  VIDEO.MP4/' > video.mp4.sha256");
    SetDescription set =
        formatFor(letters.file("video.mp4.ab")).describe(letters.file("video.mp4.ab"));
    ASSERT_EQ(set.kind, SetKind::Letters);
    try {
        findSetChecksums(set);
        FAIL() << "not refused";
    } catch (const BadChecksumFile& bad) {
        EXPECT_EQ(bad.path(), letters.file("video.mp4.sha256"));
    }
    std::filesystem::remove(letters.file("video.mp4.sha256"));
    const ChecksumSearch search = searchSetChecksums(set);
    EXPECT_FALSE(search.sums);
    EXPECT_EQ(search.otherLists, std::vector<std::string>{letters.file("SHA256SUMS")});

    TempDir hacha;
    const std::vector<std::string> pieces =
        test::writeHachaSet(hacha, "hola.bin", "hola.bin", test::patternBytes(2500), 1000);
    shell(hacha, "sha256sum hola.bin.? | tr a-z A-Z > SHA256SUMS");
    set = formatFor(pieces[1]).describe(pieces[1]);
    ASSERT_EQ(set.kind, SetKind::Hacha);
    EXPECT_FALSE(findSetChecksums(set));
}

struct TwoSumsCase : test::Labelled {
    // The names of the two lines about the third piece, Video.Mp4.003.
    const char* one;
    const char* other;
    bool sameSum;
    // The refusal's text when the sums differ, after the list's path.
    const char* refusal = nullptr;
};

class OnePieceTwice : public ::testing::TestWithParam<TwoSumsCase> {};

// Two lines that name one piece, in one spelling or two, must give it one
// sum: two sums say nothing sure of it, and the list is refused, named.
TEST_P(OnePieceTwice, RefusesTheListOnlyForTwoSums) {
    const TwoSumsCase& c = GetParam();
    TempDir dir;
    test::writeSlices(dir, test::patternBytes(3500, 24), 1000, kMixedNumbered);
    shell(dir, "sha256sum Video.Mp4.003 | cut -c1-64 > sum");
    auto sum = test::readBytes(dir.file("sum"));
    std::filesystem::remove(dir.file("sum"));
    const std::string good(sum.begin(), sum.end() - 1);
    const std::string bad(64, '0');
    const std::string text =
        good + "  " + c.one + "\n" + (c.sameSum ? good : bad) + "  " + c.other + "\n";
    test::writeBytes(dir.file("SHA256SUMS"), std::vector<char>(text.begin(), text.end()));
    const SetDescription set =
        formatFor(dir.file("video.mp4.002")).describe(dir.file("video.mp4.002"));
    if (c.sameSum) {
        const auto sums = findSetChecksums(set);
        ASSERT_TRUE(sums);
        EXPECT_EQ(sums->piecesListed(), 1);
        EXPECT_EQ(SetVerifier::checkPieces(set, *sums, OpenMode::ReadOnly, false),
                  (std::vector<V>{V::NotListed, V::NotListed, V::Good, V::NotListed}));
        return;
    }
    try {
        findSetChecksums(set);
        FAIL() << "not refused";
    } catch (const BadChecksumFile& refused) {
        EXPECT_EQ(refused.path(), dir.file("SHA256SUMS"));
        EXPECT_EQ(std::string(refused.what()),
                  "El fichero de comprobación " + dir.file("SHA256SUMS") + c.refusal);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, OnePieceTwice,
    ::testing::Values(
        TwoSumsCase{"SameSpellingSameSum", "video.mp4.003", "video.mp4.003", true},
        TwoSumsCase{"TwoSpellingsSameSum", "video.mp4.003", "VIDEO.MP4.003", true},
        TwoSumsCase{"AsOnDiskAndAnotherSameSum", "Video.Mp4.003", "VIDEO.MP4.003", true},
        TwoSumsCase{"SameSpellingTwoSums", "video.mp4.003", "./video.mp4.003", false,
                    " da dos sumas distintas del fichero video.mp4.003 (líneas 1 y 2)"},
        TwoSumsCase{"TwoSpellingsTwoSums", "video.mp4.003", "VIDEO.MP4.003", false,
                    " da dos sumas distintas del fichero Video.Mp4.003: en la línea 1 como "
                    "«video.mp4.003» y en la línea 2 como «VIDEO.MP4.003»"},
        TwoSumsCase{"AsOnDiskAndAnotherTwoSums", "Video.Mp4.003", "video.MP4.003", false,
                    " da dos sumas distintas del fichero Video.Mp4.003: en la línea 1 como "
                    "«Video.Mp4.003» y en la línea 2 como «video.MP4.003»"}),
    test::byLabel);

struct UncheckableCase : test::Labelled {
    std::string writer;
    const char* list;
    // The hash named, or null for 128 digits of no telling name.
    const char* algorithm;
};

class UncheckableListsByTheirLines : public SplitSet,
                                     public ::testing::WithParamInterface<UncheckableCase> {};

// A list found by its lines that names the set, of a hash that cannot be
// checked, stops the join as one that cannot be used.
TEST_P(UncheckableListsByTheirLines, AreRefusedNamingWhy) {
    const UncheckableCase& c = GetParam();
    std::string writer = c.writer;
    writer.replace(writer.find("$P"), 2, kPieces);
    makeSet({writer + " > '" + c.list + "'"});
    const std::string path = dir.file(c.list);
    try {
        findSetChecksums(set);
        FAIL() << "not refused";
    } catch (const BadChecksumFile& bad) {
        EXPECT_EQ(bad.path(), path);
        EXPECT_EQ(std::string(bad.what()),
                  c.algorithm ? uncomputableChecksumFile(path, c.algorithm).what()
                              : "El fichero de comprobación " + path +
                                    " tiene sumas de 128 cifras sin nombre de algoritmo, que "
                                    "pueden ser SHA-512 o BLAKE2b-512: no se sabe con cuál "
                                    "comprobar las partes");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tools, UncheckableListsByTheirLines,
    ::testing::Values(
        UncheckableCase{"RhashSha3", "rhash --sha3-256 --bsd $P", "CHECKSUMS", "SHA3-256"},
        UncheckableCase{"HashdeepTiger", "hashdeep -c tiger -b $P", "datos.bin.hashdeep", "Tiger"},
        UncheckableCase{"B2sumOfNoTellingName", "b2sum $P", "CHECKSUMS", nullptr}),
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
