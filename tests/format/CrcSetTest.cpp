// Numbered sets beside a Total Commander .crc file: which .crc belongs to
// the set, the name it gives the output, and the size and CRC-32 it states.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "format/SetChecksums.h"
#include "format/SetFormat.h"
#include "join/JoinEngine.h"
#include "join/JoinTexts.h"
#include "state/Refusal.h"
#include "support/Cases.h"
#include "support/Joins.h"
#include "support/TempFiles.h"

namespace zelko {
namespace {

using test::TempDir;

constexpr std::int64_t kDataSize = 2500;

void shell(const TempDir& dir, const std::string& command) {
    const std::string line = "cd '" + dir.dir() + "' && { " + command + "; } >/dev/null 2>&1";
    ASSERT_EQ(std::system(line.c_str()), 0) << command;
}

// Writes a .crc file for the file "orig" as Total Commander does: CR LF
// lines, "filename" in Windows-1252 ("_" for what it lacks), "filenameutf8"
// when the name is not plain ASCII, the size and the CRC-32 (Python's
// zlib). `size` and `crc` replace the true values when not empty.
std::string crcWriter(const std::string& crcName, const std::string& original,
                      const std::string& size = "", const std::string& crc = "") {
    return "python3 -c 'import sys, zlib\n"
           "name, out, size, crc = sys.argv[1:5]\n"
           "data = open(\"orig\", \"rb\").read()\n"
           "lines = [b\"filename=\" + name.encode(\"cp1252\", \"replace\").replace(b\"?\", "
           "b\"_\")]\n"
           "if not name.isascii(): lines.append(b\"filenameutf8=\" + name.encode())\n"
           "lines.append(b\"size=\" + (size or str(len(data))).encode())\n"
           "lines.append(b\"crc32=\" + (crc or \"%08X\" % (zlib.crc32(data) & "
           "0xFFFFFFFF)).encode())\n"
           "open(out, \"wb\").write(b\"\\r\\n\".join(lines) + b\"\\r\\n\")' '" +
           original + "' '" + crcName + "' '" + size + "' '" + crc + "'";
}

std::string trueCrc(const TempDir& dir) {
    shell(dir,
          "python3 -c 'import zlib; print(\"%08x\" % (zlib.crc32(open(\"orig\", \"rb\")"
          ".read()) & 0xFFFFFFFF))' > crc.txt");
    auto bytes = test::readBytes(dir.file("crc.txt"));
    std::filesystem::remove(dir.file("crc.txt"));
    return std::string(bytes.begin(), bytes.begin() + 8);
}

struct CrcCase : test::Labelled {
    // The pieces' name before ".001" (split into 1000-byte pieces).
    std::string stem;
    // Writes the .crc file (crcWriter) or any other file.
    std::string make;
    // The .crc file the set takes; empty for none.
    std::string crcFile;
    std::string outputName;
    // With a .crc: whether the pieces agree with its size.
    bool complete = true;
    // Without: whether a .crc of another original is named and set aside.
    bool setAside = false;
};

class CrcSets : public ::testing::TestWithParam<CrcCase> {
protected:
    void SetUp() override {
        const CrcCase& c = GetParam();
        test::writeBytes(dir.file("orig"), test::patternBytes(kDataSize, 5));
        shell(dir, "split -b 1000 -d -a 3 --numeric-suffixes=1 orig '" + c.stem + ".'");
        shell(dir, c.make);
        crc = trueCrc(dir);
        std::filesystem::remove(dir.file("orig"));
        first = dir.file(c.stem + ".001");
    }
    TempDir dir;
    std::string crc;
    std::string first;
};

TEST_P(CrcSets, TheSetsOwnCrcNamesTheOutputAndStatesSizeAndCrc) {
    const CrcCase& c = GetParam();
    const SetFormat& format = formatFor(first);
    ASSERT_EQ(format.kind(), SetKind::Numbered);
    const SetDescription set = format.describe(first);
    EXPECT_EQ(set.outputName, c.outputName);
    if (c.crcFile.empty()) {
        EXPECT_FALSE(set.crcFile);
        EXPECT_FALSE(set.totalSize);
        EXPECT_TRUE(set.endUncertain() || !set.endKnown);
        EXPECT_FALSE(findSetChecksums(set));
        EXPECT_EQ(set.foreignCrcFile.has_value(), c.setAside);
        EXPECT_EQ(set.notes.size(), c.setAside ? 1U : 0U);
        return;
    }
    ASSERT_TRUE(set.crcFile);
    EXPECT_EQ(*set.crcFile, dir.file(c.crcFile));
    EXPECT_TRUE(set.endKnown);
    EXPECT_EQ(set.complete() && set.strays.empty(), c.complete);
    if (!c.complete) {
        return;
    }
    EXPECT_EQ(set.totalSize, kDataSize);
    EXPECT_EQ(set.pieces.size(), 3U);
    // The join checks the whole data against the .crc's CRC-32.
    const auto sums = findSetChecksums(set);
    ASSERT_TRUE(sums);
    EXPECT_EQ(sums->path, dir.file(c.crcFile));
    EXPECT_EQ(sums->kind, DigestKind::Crc32);
    EXPECT_EQ(sums->wholeHex, crc);
    EXPECT_EQ(sums->piecesListed(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Crc, CrcSets,
    ::testing::Values(
        // Total Commander cuts "video.mkv" into video.001, ... and writes
        // video.crc naming video.mkv.
        CrcCase{"TotalCommanderStem", "video", crcWriter("video.crc", "video.mkv"), "video.crc",
                "video.mkv"},
        CrcCase{"StemCapitalCrc", "video", crcWriter("video.CRC", "video.mkv"), "video.CRC",
                "video.mkv"},
        CrcCase{"StemCrcUtf8Name", "video", crcWriter("video.crc", "видео ñ.mkv"), "video.crc",
                "видео ñ.mkv"},
        CrcCase{"StemCrcNamingTheStem", "video", crcWriter("video.crc", "video"), "video.crc",
                "video"},
        // The pieces keep the extension: NAME.crc or BASE.crc naming NAME.
        CrcCase{"SetNameCrc", "disco.iso", crcWriter("disco.iso.crc", "disco.iso"), "disco.iso.crc",
                "disco.iso"},
        CrcCase{"BaseCrcNamingTheSet", "disco.iso", crcWriter("disco.crc", "disco.iso"),
                "disco.crc", "disco.iso"},
        // Pieces back from a disk that ignores case, as the numbered
        // reader reads them.
        CrcCase{"BaseCrcNamingTheSetInAnotherCase", "DISCO.ISO",
                crcWriter("disco.crc", "disco.iso"), "disco.crc", "disco.iso"},
        CrcCase{"BaseCrcAboutAnotherFile", "disco.iso", crcWriter("disco.crc", "otro.iso"), "",
                "disco.iso", true, true},
        CrcCase{"OtherStemCrc", "video", crcWriter("vídeo.crc", "video.mkv"), "", "video"},
        // Its size is checked against the pieces.
        CrcCase{"StemCrcSizeNeedsAnotherPiece", "video",
                crcWriter("video.crc", "video.mkv", "3500"), "video.crc", "video.mkv", false},
        CrcCase{"StemCrcSizeLeavesAPieceOver", "video", crcWriter("video.crc", "video.mkv", "2000"),
                "video.crc", "video.mkv", false},
        // A size that ends inside a whole piece, every piece before it whole:
        // these pieces are no cut of that file.
        CrcCase{"StemCrcEndingInsideAMiddlePiece", "video",
                crcWriter("video.crc", "video.avi", "1500"), "", "video", true, true},
        CrcCase{"StemCrcEndingInsideTheLastPiece", "video",
                crcWriter("video.crc", "video.mkv", "2400"), "", "video", true, true}),
    test::byLabel);

class TotalCommanderJoin : public ::testing::Test {
protected:
    void SetUp() override {
        data = test::patternBytes(kDataSize, 9);
        test::writeBytes(dir.file("orig"), data);
        shell(dir, "split -b 1000 -d -a 3 --numeric-suffixes=1 orig video.");
    }
    std::string join() {
        std::filesystem::remove(dir.file("orig"));
        return test::join(dir.file("video.001"), test::JoinSetup().deleting().fromTerminal())
            .output;
    }
    TempDir dir;
    std::vector<char> data;
};

TEST_F(TotalCommanderJoin, JoinsUnderTheNameTheCrcGives) {
    shell(dir, crcWriter("video.crc", "video.mkv"));
    EXPECT_EQ(join(), dir.file("video.mkv"));
    EXPECT_EQ(test::readBytes(dir.file("video.mkv")), data);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"video.mkv"});
}

TEST_F(TotalCommanderJoin, AWrongCrc32RefusesTheJoin) {
    shell(dir, crcWriter("video.crc", "video.mkv", "", "0BADC0DE"));
    const std::vector<std::string> pieces = {"video.001", "video.002", "video.003", "video.crc"};
    try {
        join();
        FAIL() << "joined against a wrong CRC-32";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(std::string(refusal.what()), join_texts::joinedMismatch(dir.file("video.crc")));
    }
    EXPECT_EQ(dir.names(), pieces);
}

// A name the .crc gives that would show as another refuses the set, saying
// why, rather than falling back to the pieces' name.
TEST(CrcNames, ANameThatWouldShowAsAnotherIsRefusedWithTheReason) {
    const struct {
        const char* label;
        std::string lines;
        const char* shown;
    } cases[] = {
        {"Utf8Override",
         "filename=factura_fdp.exe\r\nfilenameutf8=factura\xE2\x80\xAE"
         "fdp.exe\r\n",
         "factura<U+202E>fdp.exe"},
        {"Utf8Isolate", "filename=\xE2\x81\xA6x.exe\r\n", "<U+2066>x.exe"},
        {"EightBitControl",
         "filename=a\x1B"
         "b.txt\r\n",
         "a<U+001B>b.txt"},
        {"EightBitUndefinedByte",
         "filename=a\x9D"
         "b.txt\r\n",
         "a<U+009D>b.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        test::writeSlices(dir, test::patternBytes(1500), 1000, {"factura.001", "factura.002"});
        const std::string crc = c.lines + "size=1500\r\n";
        test::writeBytes(dir.file("factura.crc"), std::vector<char>(crc.begin(), crc.end()));
        try {
            formatFor(dir.file("factura.001")).describe(dir.file("factura.001"));
            FAIL() << "described";
        } catch (const Refusal& refusal) {
            EXPECT_EQ(std::string(refusal.what()),
                      "El nombre del fichero original («" + std::string(c.shown) +
                          "») contiene caracteres de control o de dirección del texto que lo "
                          "harían aparecer con otro nombre");
        }
    }
}

}  // namespace
}  // namespace zelko
