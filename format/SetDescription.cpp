/*
 * Judges a set from the sizes already recorded in its pieces, reading no file: completeness rests
 * on firstProblem, and endUncertain on completeness.
 */
#include "format/SetDescription.h"

#include <algorithm>

namespace zelko {

bool SetDescription::complete() const {
    return unlisted == 0 && !pieces.empty() &&
           static_cast<std::int64_t>(pieces.size()) == pieceCount && firstProblem() == nullptr;
}

const PieceState* SetDescription::firstProblem() const {
    for (const auto& piece : pieces) {
        if (!piece.sizeOk()) {
            return &piece;
        }
    }
    return nullptr;
}

bool SetDescription::endUncertain() const {
    if (endKnown || sizesUnequal || pieces.empty() || !complete()) {
        return false;
    }
    const PieceState& last = pieces.back();
    // With expectedMax 100, a last piece of 40 marks the end by itself; one of 100 could have
    // others after it.
    return last.expectationKnown && last.size == last.expectedMax;
}

std::int64_t SetDescription::dataSize() const {
    std::int64_t total = 0;
    for (const auto& piece : pieces) {
        // A 1000-byte piece with dataOffset 24 adds 976.
        total += piece.size - piece.dataOffset;
    }
    return total;
}

}  // namespace zelko
