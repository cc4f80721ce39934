#include "format/NameSafety.h"

#include <gtest/gtest.h>

#include <string>

#include "support/Cases.h"

namespace zelko {
namespace {

struct NameCase : test::Labelled {
    std::string name;
    // How the reason shows the name; empty for a name that passes.
    std::string shown;
};

class NameSafetyTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameSafetyTest, RefusesNamesThatWouldShowAsAnother) {
    const NameCase& c = GetParam();
    const auto reason = unsafeNameReason(c.name);
    if (c.shown.empty()) {
        EXPECT_FALSE(reason) << *reason;
        return;
    }
    ASSERT_TRUE(reason);
    EXPECT_EQ(*reason, "El nombre del fichero original («" + c.shown +
                           "») contiene caracteres de control o de dirección del texto que lo "
                           "harían aparecer con otro nombre");
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Names, NameSafetyTest,
    ::testing::Values(
        // Names that pass, as they are.
        NameCase{"Plain", "datos.zip", ""},
        NameCase{"Accents",
                 "canci\xC3\xB3n a\xC3\xB1o \xC3\x91"
                 "and\xC3\xBA.mp3",
                 ""},
        NameCase{"SpacesAndQuotes",
                 "mi \"v\xC3\xAD"
                 "deo\" 'final' (2).avi",
                 ""},
        NameCase{"EuroAndEmoji", "\xE2\x82\xAC \xF0\x9F\x98\x80.txt", ""},
        NameCase{"RightToLeftLetters", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.txt", ""},
        NameCase{"NoBreakSpaceAfterC1",
                 "a\xC2\xA0"
                 "b",
                 ""},
        NameCase{"ZeroWidthJoinerIsNoDirection",
                 "a\xE2\x80\x8D"
                 "b",
                 ""},
        // A stray 8-bit byte is not UTF-8 and not judged here; it does not
        // hide a C1 control.
        NameCase{"StrayLatin1Byte", "canci\xF3n", ""},
        NameCase{"Latin1ByteOfC1",
                 "a\x85"
                 "b",
                 ""},
        // C0 controls and DEL, at the start, in the middle and at the end.
        NameCase{"NulInside", "a\0b"s, "a<U+0000>b"},
        NameCase{"TabAtStart", "\tnombre", "<U+0009>nombre"},
        NameCase{"LineFeedInside", "uno\ndos", "uno<U+000A>dos"},
        NameCase{"EscapeAtEnd", "nombre\x1B", "nombre<U+001B>"},
        NameCase{"Unit31", "a\x1F", "a<U+001F>"},
        NameCase{"Delete",
                 "a\x7F"
                 "b",
                 "a<U+007F>b"},
        // C1 controls, encoded in UTF-8.
        NameCase{"C1First", "\xC2\x80x", "<U+0080>x"},
        NameCase{"C1NextLine",
                 "a\xC2\x85"
                 "b",
                 "a<U+0085>b"},
        NameCase{"C1Last", "x\xC2\x9F", "x<U+009F>"},
        // Bidirectional formatting characters.
        NameCase{"RightToLeftOverride",
                 "factura\xE2\x80\xAE"
                 "fdp.exe",
                 "factura<U+202E>fdp.exe"},
        NameCase{"LeftToRightMarkFirst", "\xE2\x80\x8Ename", "<U+200E>name"},
        NameCase{"RightToLeftMarkLast", "name\xE2\x80\x8F", "name<U+200F>"},
        NameCase{"LeftToRightEmbedding",
                 "a\xE2\x80\xAA"
                 "b",
                 "a<U+202A>b"},
        NameCase{"PopDirectional",
                 "a\xE2\x80\xAC"
                 "b",
                 "a<U+202C>b"},
        NameCase{"LeftToRightIsolate",
                 "\xE2\x81\xA6"
                 "a",
                 "<U+2066>a"},
        NameCase{"PopIsolate", "a\xE2\x81\xA9", "a<U+2069>"},
        NameCase{"ArabicLetterMark",
                 "a\xD8\x9C"
                 "b",
                 "a<U+061C>b"},
        // Several, each shown; other characters and stray bytes stay readable.
        NameCase{"SeveralWithAccents", "ni\xC3\xB1o\xE2\x80\xAE\xE2\x81\xA7.exe\x01",
                 "ni\xC3\xB1o<U+202E><U+2067>.exe<U+0001>"},
        NameCase{"StrayByteShown", "a\xFF\xE2\x80\xAE", "a<0xFF><U+202E>"}),
    test::byLabel);

TEST(NameSafetyTest, AUserNameIsCalledTheJoinedFile) {
    EXPECT_EQ(unsafeNameReason("a\xE2\x80\xAE"
                               "b",
                               NameOrigin::User),
              "El nombre del fichero juntado («a<U+202E>b») contiene caracteres de control o de "
              "dirección del texto que lo harían aparecer con otro nombre");
    EXPECT_FALSE(unsafeNameReason("juntado.bin", NameOrigin::User));
}

// Overlong forms and surrogates are no characters: they neither hide a
// control nor count as one.
TEST(NameSafetyTest, MalformedSequencesAreNoCharacters) {
    for (const char* bytes : {"a\xC0\x8A", "a\xE0\x80\x8A", "a\xED\xA0\x80", "a\xF4\x90\x80\x80",
                              "a\xE2\x80", "a\xC2"}) {
        EXPECT_FALSE(unsafeNameReason(bytes)) << bytes;
    }
    EXPECT_EQ(visibleName("a\xC0\x8A\x01"), "a<0xC0><0x8A><U+0001>");
}

}  // namespace
}  // namespace zelko
