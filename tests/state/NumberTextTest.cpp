/*
 * Pins down which texts are read as integers and decimals and how a decimal is written back.
 * Reading is strict: a text that is not wholly a number, or is out of range, must throw
 * ConversionError. The decimal separator is an argument in both directions, so the results here do
 * not hang on the locale.
 */
#include "state/NumberText.h"

#include <gtest/gtest.h>

#include <limits>

#include "state/ConversionError.h"

namespace zelko {
namespace {

TEST(NumberTextTest, IntegersAsTheWindowsReadThem) {
    // The row with the no-break space is written as two literals because a hex escape takes in all
    // hex digits after it: joined, the 12 would become part of \xA0.
    const struct {
        const char* text;
        std::int64_t value;
    } cases[] = {
        {"12", 12},
        {"+12", 12},
        {"-0", 0},
        {"0012", 12},
        {" 12\t", 12},
        {"\xC2\xA0"
         "12\xE2\x80\x83",
         12},  // no-break and em spaces
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textToInteger(c.text), c.value) << c.text;
    }
    // The last digit string is one past the largest 64-bit value, though with a minus sign it is
    // accepted above. Digits of another script are refused too.
    for (const char* bad :
         {"", " ", "-", "+", "1 2", "12,0", "0x10", "1e3", "١٢", "9223372036854775808", "--1"}) {
        EXPECT_THROW(textToInteger(bad), ConversionError) << bad;
    }
}

// Digits may be missing on one side of the separator: ",5" is 0.5 and "5," is 5.
TEST(NumberTextTest, DecimalsWithTheSeparatorGiven) {
    const struct {
        const char* text;
        const char* separator;
        double value;
    } cases[] = {
        {"1,5", ",", 1.5}, {"+1,5", ",", 1.5}, {",5", ",", 0.5},
        {"5,", ",", 5},    {"1E3", ",", 1000}, {"1,5e-3", ",", 0.0015},
        {" -2 ", ",", -2}, {"1.5", ".", 1.5},  {"4.9e-324", ".", 4.9e-324},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(textToDecimal(c.text, c.separator), c.value) << c.text;
    }
    // A point where the separator is a comma is not a thousands mark; out of
    // range is refused rather than read as infinity or zero.
    for (const char* bad :
         {"", "1.5", "1,000.5", "1,5,", "inf", "nan", "1E400", "1E-400", "e3", "1,5 MB"}) {
        EXPECT_THROW(textToDecimal(bad, ","), ConversionError) << bad;
    }
    // The mirror of the "1.5" row above: a comma is refused when the separator is a point.
    EXPECT_THROW(textToDecimal("1,5", "."), ConversionError);
}

TEST(NumberTextTest, DecimalTextHasFifteenDigitsAndNoSignedZero) {
    EXPECT_EQ(decimalToText(1.5, ","), "1,5");
    EXPECT_EQ(decimalToText(2048, ","), "2048");
    EXPECT_EQ(decimalToText(1.0 / 3.0, ","), "0,333333333333333");
    EXPECT_EQ(decimalToText(-0.12, ","), "-0,12");
    // -0.0 compares equal to 0.0 but would normally print with its sign; -0.12 above keeps its
    // own.
    EXPECT_EQ(decimalToText(-0.0, ","), "0");
    EXPECT_EQ(decimalToText(8.8e12, ","), "8800000000000");
    EXPECT_EQ(decimalToText(1e20, ","), "1E+20");
    // The 18 digits are cut to 15 with rounding: 123456789012345|678 goes up to ...346.
    EXPECT_EQ(decimalToText(123456789012345678.0, "."), "1.23456789012346E+17");
}

}  // namespace
}  // namespace zelko
