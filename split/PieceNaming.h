#pragma once

#include <cstdint>
#include <string>

#include "format/OwnPieceName.h"

namespace zelko {

// How a split names its pieces.
enum class PieceNaming {
    // STEM001-3, STEM002-3, ...: the count in every name tells a reader
    // where the set ends. At most 999 pieces.
    Own,
    // STEM.001, STEM.002, ...: what 7-Zip, Total Commander, HJSplit and
    // `cat` join from the first piece. Three digits or more: .1000 follows
    // .999, as Zelko's own reader (format/NumberedSetReader) and 7-Zip's
    // split handler both look for the next volume by counting on. Nothing
    // in the names says where the set ends.
    Numbered,
};

// The most pieces a numbered split makes: five digits at most, so that a
// listing of the names stays readable and no file system is asked for a
// folder of hundreds of thousands of slices by a size typed wrong.
inline constexpr std::int64_t kMaxNumberedPieces = 99999;

inline std::int64_t maxPiecesOf(PieceNaming naming) {
    return naming == PieceNaming::Own ? kMaxOwnPieces : kMaxNumberedPieces;
}

// STEM.001 ... STEM.999, STEM.1000, ...
inline std::string numberedPieceName(const std::string& stem, std::int64_t number) {
    return stem + "." + zeroPrefix(number) + std::to_string(number);
}

// Name of piece `number` of `count` for a file named `stem`.
inline std::string pieceName(PieceNaming naming, const std::string& stem, std::int64_t number,
                             std::int64_t count) {
    return naming == PieceNaming::Own ? ownPieceName(stem, number, count)
                                      : numberedPieceName(stem, number);
}

}  // namespace zelko
