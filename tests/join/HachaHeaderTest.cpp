#include "format/HachaHeader.h"

#include <gtest/gtest.h>

#include "format/Windows1252.h"
#include "state/Refusal.h"
#include "support/Cases.h"
#include "support/HachaSet.h"

namespace zelko {
namespace {

using test::hachaHeader;

struct HeaderCase : test::Labelled {
    std::string bytes;
    // Expected on success; an empty name means "refused".
    std::string name;
    std::int64_t total = 0;
    std::int64_t piece = 0;
};

HeaderCase refused(const char* label, std::string bytes) {
    HeaderCase c;
    c.label = label;
    c.bytes = std::move(bytes);
    return c;
}

class HachaHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HachaHeaderTest, ReadsWhatHachaWritesAndNothingElse) {
    const HeaderCase& c = GetParam();
    // Data after the header, starting with the header's own marks.
    const std::string data = "?????data";
    const std::string file = c.bytes + data;
    auto header = HachaHeader::parse(file, static_cast<std::int64_t>(file.size()));
    if (c.name.empty()) {
        EXPECT_FALSE(header.has_value());
        return;
    }
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->name, c.name);
    EXPECT_EQ(header->totalSize, c.total);
    EXPECT_EQ(header->pieceSize, c.piece);
    EXPECT_EQ(header->dataOffset, static_cast<std::int64_t>(c.bytes.size()));
}

const std::string kField = test::kNoChecksum;

INSTANTIATE_TEST_SUITE_P(
    Headers, HachaHeaderTest,
    ::testing::Values(
        HeaderCase{"NoChecksum", hachaHeader("datos.zip", 2500, 1000), "datos.zip", 2500, 1000},
        HeaderCase{"OldControlByte", hachaHeader("a.txt", 5, 2, test::kOldField), "a.txt", 5, 2},
        HeaderCase{"ChecksumOfMarks", hachaHeader("b.bin", 9, 3, test::kChecksumWithMarks), "b.bin",
                   9, 3},
        HeaderCase{"Windows1252Name", hachaHeader("canci\xF3n \x80.mp3", 10, 4),
                   "canci\xC3\xB3n \xE2\x82\xAC.mp3", 10, 4},
        HeaderCase{"Utf8NameKept", hachaHeader("ni\xC3\xB1o.avi", 10, 4), "ni\xC3\xB1o.avi", 10, 4},
        HeaderCase{"ZeroBytesInNameDropped", hachaHeader(std::string("ab\0c", 4), 10, 4), "abc", 10,
                   4},
        // HOZ's header of an empty file: the set is that header alone.
        HeaderCase{"ZeroTotalIsAnEmptyOriginal", hachaHeader("n", 0, 4), "n", 0, 4},
        HeaderCase{"LongNumbers", hachaHeader("big.iso", 4831838208, 1073741824), "big.iso",
                   4831838208, 1073741824},
        refused("WrongLeadingMarks", "????x" + kField + "?????n?????1?????1?????"),
        refused("WrongSecondMarks", "?????" + kField + "????xn?????1?????1?????"),
        refused("WrongGapAfterName", "?????" + kField + "?????n??x??1?????1?????"),
        refused("WrongGapAfterTotal", "?????" + kField + "?????n?????1??x??1?????"),
        refused("WrongGapAfterPiece", "?????" + kField + "?????n?????1?????1??x??"),
        refused("EmptyName", hachaHeader("", 10, 4)),
        refused("OnlyZeroBytesName", hachaHeader(std::string("\0\0", 2), 10, 4)),
        refused("NameWithSlash", hachaHeader("../etc/passwd", 10, 4)),
        refused("NameWithBackslash", hachaHeader("..\\win.ini", 10, 4)),
        refused("NameDotDot", hachaHeader("..", 10, 4)),
        refused("NameDot", hachaHeader(".", 10, 4)),
        refused("TotalNotDigits", "?????" + kField + "?????n?????1a?????4?????"),
        refused("SignedTotal", "?????" + kField + "?????n?????+5?????1?????"),
        // Only a whole header is refused for its name.
        refused("ZeroPieceSizeAndControlInName", hachaHeader("a\x01", 10, 0)),
        refused("ZeroPieceSize", hachaHeader("n", 10, 0)),
        refused("EmptyPieceSize", "?????" + kField + "?????n?????10??????????"),
        refused("TotalBeyond64Bits",
                "?????" + kField + "?????n?????99999999999999999999?????1?????")),
    test::byLabel);

struct MisleadingName : test::Labelled {
    std::string rawName;
    // The name as the refusal shows it.
    std::string shown;
};

class HachaHeaderNames : public ::testing::TestWithParam<MisleadingName> {};

// A whole header whose name would show as another is refused saying so,
// not taken for some other file.
TEST_P(HachaHeaderNames, ANameThatWouldShowAsAnotherIsRefusedWithTheReason) {
    const MisleadingName& c = GetParam();
    const std::string file = hachaHeader(c.rawName, 10, 4) + "datos";
    try {
        HachaHeader::parse(file, static_cast<std::int64_t>(file.size()));
        FAIL() << "accepted";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(std::string(refusal.what()),
                  "El nombre del fichero original («" + c.shown +
                      "») contiene caracteres de control o de dirección del texto que lo harían "
                      "aparecer con otro nombre");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, HachaHeaderNames,
    ::testing::Values(MisleadingName{"Control",
                                     "a\x01"
                                     "b",
                                     "a<U+0001>b"},
                      MisleadingName{"ControlInWindows1252Name", "canci\xF3n\x1B",
                                     "canci\xC3\xB3n<U+001B>"},
                      // Bytes Windows-1252 leaves undefined stand for C1 controls.
                      MisleadingName{"UndefinedByte",
                                     "a\x81"
                                     "b",
                                     "a<U+0081>b"},
                      MisleadingName{"C1InUtf8",
                                     "a\xC2\x9B"
                                     "b",
                                     "a<U+009B>b"},
                      MisleadingName{"RightToLeftOverride",
                                     "factura\xE2\x80\xAE"
                                     "fdp.exe",
                                     "factura<U+202E>fdp.exe"},
                      MisleadingName{"IsolateAtStart", "\xE2\x81\xA7x.txt", "<U+2067>x.txt"}),
    test::byLabel);

TEST(HachaHeaderTest, AHeaderLongerThanItsFileIsRefused) {
    const std::string header = hachaHeader("n.bin", 10, 4);
    EXPECT_TRUE(HachaHeader::parse(header, static_cast<std::int64_t>(header.size())));
    EXPECT_FALSE(HachaHeader::parse(header.substr(0, header.size() - 1),
                                    static_cast<std::int64_t>(header.size()) - 1));
    EXPECT_FALSE(HachaHeader::parse("?????", 5));
    EXPECT_FALSE(HachaHeader::parse("", 0));
}

TEST(HachaHeaderTest, PieceCountRoundsUp) {
    HachaHeader header;
    header.pieceSize = 1000;
    for (auto [total, count] : {std::pair{2500, 3}, {3000, 3}, {1, 1}, {1000, 1}, {1001, 2}}) {
        header.totalSize = total;
        EXPECT_EQ(header.pieceCount(), count) << total;
    }
}

TEST(Windows1252Test, ValidatesUtf8AndConvertsTheCodePage) {
    EXPECT_TRUE(isValidUtf8("plain"));
    EXPECT_TRUE(isValidUtf8("canci\xC3\xB3n \xE2\x82\xAC \xF0\x9F\x98\x80"));
    for (const char* bad :
         {"canci\xF3n", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) {
        EXPECT_FALSE(isValidUtf8(bad)) << bad;
    }
    EXPECT_EQ(windows1252ToUtf8("a\xE1\xE9\xED\xF3\xFA\xF1\xD1\xBF\xA1"),
              "a\xC3\xA1\xC3\xA9\xC3\xAD\xC3\xB3\xC3\xBA\xC3\xB1\xC3\x91\xC2\xBF\xC2\xA1");
    EXPECT_EQ(windows1252ToUtf8("\x80\x9F"), "\xE2\x82\xAC\xC5\xB8");
}

}  // namespace
}  // namespace zelko
