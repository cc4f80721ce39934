#include "format/PieceSizes.h"

#include <algorithm>

#include "fileio/FileSystem.h"

namespace zelko {
namespace {

std::int64_t dataBytes(const PieceState& piece) {
    return piece.size - piece.dataOffset;
}

// The size pieces 2 .. T-1 share, when every one of them is there and they
// all agree.
std::optional<std::int64_t> sharedMiddleSize(const SetDescription& set) {
    const auto& pieces = set.pieces;
    if (set.unlisted > 0 || pieces.size() < 3 ||
        static_cast<std::int64_t>(pieces.size()) != set.pieceCount) {
        return std::nullopt;
    }
    std::optional<std::int64_t> shared;
    for (size_t i = 1; i + 1 < pieces.size(); ++i) {
        if (!pieces[i].present || (shared && *shared != dataBytes(pieces[i]))) {
            return std::nullopt;
        }
        shared = dataBytes(pieces[i]);
    }
    return shared;
}

}  // namespace

void listPieces(SetDescription& set, std::int64_t count,
                const std::function<std::string(std::int64_t number)>& pathOf) {
    bool missing = std::any_of(set.pieces.begin(), set.pieces.end(),
                               [](const PieceState& piece) { return !piece.present; });
    auto number = static_cast<std::int64_t>(set.pieces.size()) + 1;
    for (; number <= count; ++number) {
        if (missing && count - number + 1 > kListedTail) {
            break;
        }
        PieceState piece;
        piece.number = number;
        piece.path = pathOf(number);
        const auto size = fileSize(piece.path);
        piece.present = size.has_value();
        piece.size = size.value_or(0);
        missing = missing || !piece.present;
        set.pieces.push_back(std::move(piece));
    }
    set.pieceCount = count;
    set.unlisted = count - number + 1;
}

std::optional<std::int64_t> inferPieceSize(const SetDescription& set) {
    const auto middle = sharedMiddleSize(set);
    if (middle && (!set.pieces[0].present || dataBytes(set.pieces[0]) != *middle)) {
        return middle;
    }
    if (!set.pieces.empty() && set.pieces[0].present) {
        return dataBytes(set.pieces[0]);
    }
    return std::nullopt;
}

void settlePieceSizes(SetDescription& set, std::optional<std::int64_t> pieceSize) {
    if (!pieceSize) {
        pieceSize = inferPieceSize(set);
    }
    const std::int64_t count = set.pieceCount;
    for (auto& piece : set.pieces) {
        piece.expectationKnown = false;
        if (!pieceSize) {
            continue;
        }
        const std::int64_t p = *pieceSize;
        std::int64_t min = p;
        std::int64_t max = p;
        if (piece.number == count) {
            if (set.totalSize) {
                min = max = *set.totalSize - (count - 1) * p;
            } else {
                min = 1;
            }
        }
        // Every piece holds at least one byte of data, but for the one
        // piece of an empty original (a Hacha header alone).
        const bool emptyOriginal = set.totalSize == std::optional<std::int64_t>(0);
        piece.expectationKnown = true;
        piece.expectedMin =
            (emptyOriginal ? min : std::max<std::int64_t>(min, 1)) + piece.dataOffset;
        piece.expectedMax = max + piece.dataOffset;
    }
}

void applyStatedTotal(SetDescription& set, std::int64_t total,
                      const std::function<std::string(std::int64_t number)>& pathOf) {
    set.totalSize = total;
    set.endKnown = true;
    const auto pieceSize = inferPieceSize(set);
    if (!pieceSize || *pieceSize <= 0) {
        settlePieceSizes(set);
        return;
    }
    const std::int64_t count = std::max<std::int64_t>(1, (total + *pieceSize - 1) / *pieceSize);
    while (static_cast<std::int64_t>(set.pieces.size()) > count) {
        if (set.pieces.back().present) {
            set.strays.insert(set.strays.begin(), set.pieces.back().path);
        }
        set.pieces.pop_back();
    }
    // A size that claims far more pieces than there are: the tail is only
    // counted, as for a Hacha header.
    listPieces(set, count, pathOf);
    settlePieceSizes(set, pieceSize);
}

namespace {

// Whether the sizes of a whole set are not what a byte splitter makes, and
// not one damaged piece among regular ones either.
bool unequalPieces(const SetDescription& set) {
    const auto& pieces = set.pieces;
    if (pieces.size() < 2 || set.unlisted > 0 ||
        static_cast<std::int64_t>(pieces.size()) != set.pieceCount) {
        return false;
    }
    for (const PieceState& piece : pieces) {
        if (!piece.present || dataBytes(piece) <= 0) {
            return false;
        }
    }
    const auto pieceSize = inferPieceSize(set);
    if (!pieceSize) {
        return false;
    }
    std::int64_t differing = 0;
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        differing += dataBytes(pieces[i]) != *pieceSize ? 1 : 0;
    }
    return differing >= 2 || dataBytes(pieces.back()) > *pieceSize;
}

}  // namespace

void settleUnstatedSizes(SetDescription& set) {
    settlePieceSizes(set);
    if (set.totalSize || set.complete() || !unequalPieces(set)) {
        return;
    }
    set.sizesUnequal = true;
    for (PieceState& piece : set.pieces) {
        piece.expectationKnown = true;
        piece.expectedMin = piece.expectedMax = piece.size;
    }
}

std::vector<std::string> endSetAt(SetDescription& set, std::int64_t count) {
    std::vector<std::string> leftOut;
    while (static_cast<std::int64_t>(set.pieces.size()) > count) {
        if (set.pieces.back().present) {
            leftOut.insert(leftOut.begin(), set.pieces.back().path);
        }
        set.pieces.pop_back();
    }
    set.pieceCount = count;
    set.unlisted = 0;
    set.endKnown = true;
    set.sizesUnequal = false;
    if (set.totalSize) {
        settlePieceSizes(set);
    } else {
        settleUnstatedSizes(set);
    }
    return leftOut;
}

}  // namespace zelko
