#pragma once

#include <cstdint>
#include <string>

namespace zelko {

// The most pieces an own set has: the piece number takes three digits.
inline constexpr std::int64_t kMaxOwnPieces = 999;

// Zeros that make a piece number take at least three digits.
std::string zeroPrefix(std::int64_t number);

// Name of piece `number` of `count` for a file named `stem`:
// stem + number padded to three digits + "-" + count (never padded).
std::string ownPieceName(const std::string& stem, std::int64_t number, std::int64_t count);

}  // namespace zelko
