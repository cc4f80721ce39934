/*
 * Checks the size arithmetic: rounding to two decimals with ties going to the even digit, and
 * kilobyte conversion in 64 bits, where overflow gives an empty optional.
 */
#include "split/SizeMath.h"

#include <gtest/gtest.h>

namespace zelko {
namespace {

TEST(SizeMathTest, TwoDecimalsRoundHalvesToEven) {
    const struct {
        double in;
        double out;
    } cases[] = {
        {128.0 / 1024, 0.12},
        {384.0 / 1024, 0.38},
        {1410.0 / 1024, 1.38},
        {1364.0 / 1024, 1.33},
        {700.0 / 1024, 0.68},
        {3.0 / 1024, 0.0},
        {2.0, 2.0},
        {-0.125, -0.12},
        {5242880.0 / 1024, 5120.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(dosDecimales(c.in), c.out) << c.in;
    }
}

TEST(SizeMathTest, KilobytesToBytesIn64Bits) {
    EXPECT_EQ(kilobytesToBytes(1410), 1443840);
    EXPECT_EQ(kilobytesToBytes(std::int64_t{1} << 21), std::int64_t{1} << 31);
    EXPECT_EQ(kilobytesToBytes(-5), -5120);
    // INT64_MAX / 1024 is 2^53 - 1, so this is the smallest count whose product, 2^63, no longer
    // fits.
    EXPECT_EQ(kilobytesToBytes(INT64_MAX / 1024 + 1), std::nullopt);
}

}  // namespace
}  // namespace zelko
