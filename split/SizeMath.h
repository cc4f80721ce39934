#pragma once

#include <cstdint>
#include <optional>

namespace zelko {

inline constexpr std::int64_t kKilobyte = 1024;
inline constexpr std::int64_t kMegabyte = 1024 * kKilobyte;

// x rounded to two decimals: x × 100 to the nearest integer (halves to the
// even neighbour), divided by 100, in extended precision. 0.125 gives 0.12
// and 0.375 gives 0.38.
double dosDecimales(double x);

// The megabytes a size field shows: two decimals, as dosDecimales gives
// them, except below 0.01, where two decimals would show a part of a few
// kilobytes as 0: three decimals there, and at least 0.001 for a size that
// is not 0 (2 KB show as 0.002, 100 bytes as 0.001).
double megabyteFigure(double megabytes);

// Kilobytes as bytes; empty when the product does not fit in 64 bits.
std::optional<std::int64_t> kilobytesToBytes(std::int64_t kilobytes);

}  // namespace zelko
