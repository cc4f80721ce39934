/*
 * Runs PartSizeCalculator on rows that each give one edit, the typed text, a file size and the
 * values shown before it, then checks the values returned. One parameterised test compares all six
 * results, a second expects a ConversionError with an exact message, and a last plain test changes
 * the decimal separator. The expected numbers follow one chain: megabytes become whole kilobytes,
 * kilobytes times 1024 become bytes, and the file size divided by those bytes, rounded up, gives
 * the pieces. Where the size cannot be used, splitting is off and the piece count keeps its
 * earlier value. Each row builds its own calculator, so the rows can run in any order.
 */
#include "split/PartSizeCalculator.h"

#include <gtest/gtest.h>

#include "state/ConversionError.h"
#include "support/Cases.h"

namespace zelko {
namespace {

// Typed as 64 bits so that sizes such as 1410 * KB have the same width as the byte fields they
// fill and are compared with.
constexpr std::int64_t KB = 1024;
constexpr std::int64_t MB = 1024 * KB;

// The fields as the panel shows them before anything is typed.
PartSizeValues shown(std::string kilobytes = "1400", std::string megabytes = "1,38",
                     bool canSplit = true, std::int64_t bytes = 0, std::int64_t pieces = 1) {
    // The custom flag is not set here, so it starts at whatever default PartSizeValues gives it.
    // The default bytes (0) and pieces (1) do not match 1400 KB: a row that expects real numbers
    // after shown() therefore proves that they were worked out and not carried over.
    PartSizeValues values;
    values.kilobytes = std::move(kilobytes);
    values.megabytes = std::move(megabytes);
    values.bytes = bytes;
    values.pieces = pieces;
    values.canSplit = canSplit;
    return values;
}

// Filled by position in the rows, and not in the order shown() takes its arguments: here bytes and
// pieces come before canSplit, there after it. A mix-up in a call to shown() still compiles,
// because bool and integers convert to each other.
struct Expected {
    const char* kilobytes;
    const char* megabytes;
    std::int64_t bytes;
    std::int64_t pieces;
    bool canSplit;
    // False in the rows where the preset is chosen, true in those where a size is typed. A new
    // file can give either, as its own rows show.
    bool custom;
};

// The first string of a row fills the label of the Labelled base, and the rest follow in field
// order. Adding a field in the middle shifts the meaning of every row.
struct CalculatorCase : test::Labelled {
    PartSizeEdit edited;
    // What was typed in the edited field. Preset and NewFile rows leave it empty, since their size
    // comes from the preset or from the kilobytes in the current values.
    const char* text;
    std::int64_t fileSize;
    // The values before the edit. They matter most in the rows with no usable size, where some of
    // them must come back unchanged.
    PartSizeValues current;
    Expected expected;
};

class PartSizeCalculatorTest : public ::testing::TestWithParam<CalculatorCase> {};

// Checks all six values in every row, including those the edit should leave alone. The
// expectations are not fatal, so one run shows each field that differs.
TEST_P(PartSizeCalculatorTest, KeepsTheFieldsInStep) {
    const CalculatorCase& c = GetParam();
    const PartSizeValues values =
        PartSizeCalculator(",").calculate(c.edited, c.text, c.fileSize, c.current);
    // Both size fields are compared as text, not as numbers: \"1,5000\" and \"1,5\" are the same
    // size but would not match.
    EXPECT_EQ(values.kilobytes, c.expected.kilobytes);
    EXPECT_EQ(values.megabytes, c.expected.megabytes);
    EXPECT_EQ(values.bytes, c.expected.bytes);
    EXPECT_EQ(values.pieces, c.expected.pieces);
    EXPECT_EQ(values.canSplit, c.expected.canSplit);
    EXPECT_EQ(values.custom, c.expected.custom);
}

using E = PartSizeEdit;

// Typed kilobytes stay as typed and the megabytes follow, with exact halves going to the even
// digit: 128 / 1024 = 0.125 gives 0,12 and 384 / 1024 = 0.375 gives 0,38. Pieces round up, so 5121
// bytes in parts of 2048 make 3. An empty file gives 0 pieces yet can still be split. The refused
// rows start from 10 KB and 103 pieces (1024 / 10 = 102.4, rounded up), so an unwanted
// recalculation would show.
INSTANTIATE_TEST_SUITE_P(
    Kilobytes, PartSizeCalculatorTest,
    ::testing::Values(
        CalculatorCase{
            "Whole", E::Kilobytes, "2048", 5 * MB, shown(), {"2048", "2", 2 * MB, 3, true, true}},
        // Under 0,01 MB three decimals, so that a part of a few kilobytes
        // does not show as 0 MB.
        CalculatorCase{"AFewKilobytes",
                       E::Kilobytes,
                       "2",
                       5 * KB + 1,
                       shown(),
                       {"2", "0,002", 2 * KB, 3, true, true}},
        CalculatorCase{"HalfRoundsDownToEven",
                       E::Kilobytes,
                       "128",
                       1000000,
                       shown(),
                       {"128", "0,12", 128 * KB, 8, true, true}},
        CalculatorCase{"HalfRoundsUpToEven",
                       E::Kilobytes,
                       "384",
                       1000000,
                       shown(),
                       {"384", "0,38", 384 * KB, 3, true, true}},
        CalculatorCase{"PastThirtyTwoBits",
                       E::Kilobytes,
                       "2097152",
                       5LL << 30,
                       shown(),
                       {"2097152", "2048", 2LL << 30, 3, true, true}},
        CalculatorCase{
            "EmptyFile", E::Kilobytes, "100", 0, shown(), {"100", "0,1", 100 * KB, 0, true, true}},
        // Nothing to divide by: the other fields stay, the button goes.
        CalculatorCase{"Empty",
                       E::Kilobytes,
                       "",
                       MB,
                       shown("10", "0,01", true, 10 * KB, 103),
                       {"", "0,01", 10 * KB, 103, false, true}},
        CalculatorCase{"Zero",
                       E::Kilobytes,
                       "0",
                       MB,
                       shown("10", "0,01", true, 10 * KB, 103),
                       {"0", "0,01", 10 * KB, 103, false, true}},
        CalculatorCase{"Negative",
                       E::Kilobytes,
                       "-5",
                       MB,
                       shown("10", "0,01", true, 10 * KB, 103),
                       {"-5", "0,01", 10 * KB, 103, false, true}}),
    test::byLabel);

// Megabytes are cut down to whole kilobytes: 1,333 * 1024 = 1364.99 gives 1364, which reads back
// as 1,33. When the kilobytes stay the same the text is kept, but bytes and pieces are still
// worked out. Zero or empty text leaves kilobytes and bytes as they were, whereas 0,0001 (0.1 KB)
// writes 0 into both and -2 writes -2048 KB. All four turn splitting off and keep the 103 pieces.
INSTANTIATE_TEST_SUITE_P(
    Megabytes, PartSizeCalculatorTest,
    ::testing::Values(
        CalculatorCase{"Exact",
                       E::Megabytes,
                       "1,5",
                       10 * MB,
                       shown(),
                       {"1536", "1,5", 1536 * KB, 7, true, true}},
        // The kilobytes drive the megabytes back, to two decimals.
        CalculatorCase{"RoundedToTwoDecimals",
                       E::Megabytes,
                       "1,333",
                       10 * MB,
                       shown(),
                       {"1364", "1,33", 1364 * KB, 8, true, true}},
        CalculatorCase{
            "Whole", E::Megabytes, "3", 10 * MB, shown(), {"3072", "3", 3 * MB, 4, true, true}},
        // Kilobytes that do not change leave the typed text alone.
        CalculatorCase{"SameKilobytes",
                       E::Megabytes,
                       "1,5000",
                       3 * MB,
                       shown("1536", "1,5"),
                       {"1536", "1,5000", 1536 * KB, 2, true, true}},
        CalculatorCase{"UnderOneKilobyte",
                       E::Megabytes,
                       "0,0001",
                       MB,
                       shown("10", "0,01", true, 10 * KB, 103),
                       {"0", "0,0001", 0, 103, false, true}},
        CalculatorCase{"Negative",
                       E::Megabytes,
                       "-2",
                       MB,
                       shown("10", "0,01", true, 10 * KB, 103),
                       {"-2048", "-2", -2 * MB, 103, false, true}},
        CalculatorCase{"Zero",
                       E::Megabytes,
                       "0",
                       MB,
                       shown("10", "0,01", true, 10 * KB, 103),
                       {"10", "0", 10 * KB, 103, false, true}},
        CalculatorCase{"Empty",
                       E::Megabytes,
                       "",
                       MB,
                       shown("10", "0,01", true, 10 * KB, 103),
                       {"10", "", 10 * KB, 103, false, true}},
        // After a selection refused the kilobyte text, the megabytes still work.
        CalculatorCase{"AfterKilobytesThatAreNotANumber",
                       E::Megabytes,
                       "0,05",
                       100 * KB,
                       shown("abc", "1,38"),
                       {"51", "0,05", 51 * KB, 2, true, true}}),
    test::byLabel);

// The preset replaces whatever size was there with 1410 KB, shown as 1,38 since 1410 / 1024 =
// 1.377, and clears custom. One byte over 1410 KB already needs a second piece. The last row
// starts with the right kilobytes, so it checks that the megabytes text and canSplit are restored
// even when the kilobytes do not change.
INSTANTIATE_TEST_SUITE_P(
    Preset, PartSizeCalculatorTest,
    ::testing::Values(CalculatorCase{"Exactly1410KB",
                                     E::Preset,
                                     "",
                                     1410 * KB,
                                     shown("500", "0,49"),
                                     {"1410", "1,38", 1410 * KB, 1, true, false}},
                      CalculatorCase{"OneByteMore",
                                     E::Preset,
                                     "",
                                     1410 * KB + 1,
                                     shown("500", "0,49"),
                                     {"1410", "1,38", 1410 * KB, 2, true, false}},
                      // The kilobytes already read 1410 but the megabytes were emptied.
                      CalculatorCase{"AfterTheMegabytesWereEmptied",
                                     E::Preset,
                                     "",
                                     3 * 1410 * KB,
                                     shown("1410", "", false),
                                     {"1410", "1,38", 1410 * KB, 3, true, false}}),
    test::byLabel);

// A new file keeps the kilobytes and works out the rest from them. In these rows custom comes out
// true just where the megabytes text changes: 1,38 becomes 1,37 for 1400 KB, while 1410 KB already
// reads 1,38 and stays false. Zero or negative kilobytes turn splitting off and keep the 7 pieces,
// though -5 still gives -5 KB in bytes and 0 as its megabytes.
INSTANTIATE_TEST_SUITE_P(NewFile, PartSizeCalculatorTest,
                         ::testing::Values(
                             // 1400 KB stay 1400: the rounded 1,37 MB would give 1402.
                             CalculatorCase{"DesignSize",
                                            E::NewFile,
                                            "",
                                            2800 * KB + 1,
                                            shown(),
                                            {"1400", "1,37", 1400 * KB, 3, true, true}},
                             CalculatorCase{"PresetSizeKeepsThePreset",
                                            E::NewFile,
                                            "",
                                            1410 * KB,
                                            shown("1410", "1,38"),
                                            {"1410", "1,38", 1410 * KB, 1, true, false}},
                             // A valid size after the megabytes were emptied or zeroed.
                             CalculatorCase{"AfterTheMegabytesWereEmptied",
                                            E::NewFile,
                                            "",
                                            100 * KB,
                                            shown("10", "", false),
                                            {"10", "0,01", 10 * KB, 10, true, true}},
                             CalculatorCase{"AfterZeroMegabytes",
                                            E::NewFile,
                                            "",
                                            2800 * KB,
                                            shown("1400", "0", false),
                                            {"1400", "1,37", 1400 * KB, 2, true, true}},
                             CalculatorCase{"EmptyFile",
                                            E::NewFile,
                                            "",
                                            0,
                                            shown("3", "0,003", true, 3 * KB, 4),
                                            {"3", "0,003", 3 * KB, 0, true, false}},
                             CalculatorCase{"ZeroKilobytes",
                                            E::NewFile,
                                            "",
                                            MB,
                                            shown("0", "0", false, 0, 7),
                                            {"0", "0", 0, 7, false, false}},
                             CalculatorCase{"NegativeKilobytes",
                                            E::NewFile,
                                            "",
                                            MB,
                                            shown("-5", "", false, 0, 7),
                                            {"-5", "0", -5 * KB, 7, false, true}}),
                         test::byLabel);

// No file size here: the test passes 1 MB for every row, as these errors come from the text or the
// current kilobytes.
struct ErrorCase : test::Labelled {
    PartSizeEdit edited;
    const char* text;
    PartSizeValues current;
    const char* message;
};

class PartSizeCalculatorErrors : public ::testing::TestWithParam<ErrorCase> {};

// The whole message is compared, including the quoted text, because which text is quoted tells at
// what step the conversion failed.
TEST_P(PartSizeCalculatorErrors, AreTheWindowsConversionErrors) {
    const ErrorCase& c = GetParam();
    try {
        PartSizeCalculator(",").calculate(c.edited, c.text, MB, c.current);
        // Reached only if calculate returns normally. An exception of another type is not caught
        // below and fails the test as well.
        ADD_FAILURE() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), c.message);
    }
}

// Two limits are told apart. Twenty nines do not fit in 64 bits, so they are no valid integer;
// seventeen nines do fit, but not once multiplied by 1024, so the size is too large. From
// megabytes, 1E20 already overflows as kilobytes and the typed text is quoted, while 8E15 gives
// 8192000000000000000 KB, which fits, and only the bytes overflow, so the kilobytes are quoted.
// Empty kilobytes are an error for a new file, though not while typing them.
INSTANTIATE_TEST_SUITE_P(
    Errors, PartSizeCalculatorErrors,
    ::testing::Values(ErrorCase{"KilobytesWithALetter", E::Kilobytes, "10x", shown(),
                                "'10x' no es un valor entero válido"},
                      ErrorCase{"KilobytesBlank", E::Kilobytes, " ", shown(),
                                "' ' no es un valor entero válido"},
                      ErrorCase{"KilobytesPast64Bits", E::Kilobytes, "99999999999999999999",
                                shown(), "'99999999999999999999' no es un valor entero válido"},
                      ErrorCase{"BytesPast64Bits", E::Kilobytes, "99999999999999999", shown(),
                                "'99999999999999999' es un tamaño demasiado grande"},
                      ErrorCase{"MegabytesWithThePoint", E::Megabytes, "1.5", shown(),
                                "'1.5' no es un valor de coma flotante válido"},
                      ErrorCase{"MegabytesWithALetter", E::Megabytes, "abc", shown(),
                                "'abc' no es un valor de coma flotante válido"},
                      ErrorCase{"KilobytesPast64BitsFromMegabytes", E::Megabytes, "1E20", shown(),
                                "'1E20' es un tamaño demasiado grande"},
                      ErrorCase{"BytesPast64BitsFromMegabytes", E::Megabytes, "8E15", shown(),
                                "'8192000000000000000' es un tamaño demasiado grande"},
                      ErrorCase{"NewFileWithKilobytesThatAreNotANumber", E::NewFile, "",
                                shown("abc"), "'abc' no es un valor entero válido"},
                      ErrorCase{"NewFileWithNoKilobytes", E::NewFile, "", shown(""),
                                "'' no es un valor entero válido"}),
    test::byLabel);

// The separator serves both ways: \"1.333\", refused under a comma, is read here, and the result
// is written back with a point. The numbers are those of the comma row, 1364 KB and 1.33.
TEST(PartSizeCalculatorTest, ShowsMegabytesWithTheSeparatorItIsGiven) {
    const PartSizeValues values =
        PartSizeCalculator(".").calculate(PartSizeEdit::Megabytes, "1.333", MB, shown());
    EXPECT_EQ(values.kilobytes, "1364");
    EXPECT_EQ(values.megabytes, "1.33");
}

}  // namespace
}  // namespace zelko
