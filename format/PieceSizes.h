#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "format/SetDescription.h"

namespace zelko {

// Fills in the size every listed piece of a set must have. Pieces 1 .. T-1
// hold `pieceSize` data bytes and the last one the rest: exactly what the
// total leaves when it is known, else 1 .. pieceSize. Without a given piece
// size the pieces' own sizes tell it: the size that pieces 2 .. T-1 share
// when they all agree (so that a damaged first piece is the one blamed),
// else the first piece's.
void settlePieceSizes(SetDescription& set, std::optional<std::int64_t> pieceSize = std::nullopt);

// The data size of a full piece as the pieces' sizes tell it (see above);
// empty when the first piece is missing and the middle ones do not agree.
std::optional<std::int64_t> inferPieceSize(const SetDescription& set);

// After the first missing piece, at most this many more are listed; the
// rest of a longer tail is only counted (a header or a checksum file may
// claim any number of pieces, a stray name any number).
inline constexpr std::int64_t kListedTail = 1000;

// Lists the set's pieces up to `count` in all, after those already listed:
// piece n at pathOf(n), stat'ed (present or not, and its size now). Sets
// pieceCount to `count`, and `unlisted` to the tail that was only counted.
void listPieces(SetDescription& set, std::int64_t count,
                const std::function<std::string(std::int64_t number)>& pathOf);

// A total the set states (a .crc file, an archive's own header): the end is
// known, the piece count follows from the total and the pieces' size, and
// pieces past it are strays; pieces short of it are missing (named by
// pathOf).
void applyStatedTotal(SetDescription& set, std::int64_t total,
                      const std::function<std::string(std::int64_t number)>& pathOf);

// The end a companion of the set states (a checksum list naming pieces 1
// .. count and no more, recovery data describing that many): pieces past
// it are left out and never joined; the end is known and the sizes are
// settled again for the new last piece. Returns the files left out.
std::vector<std::string> endSetAt(SetDescription& set, std::int64_t count);

// Settles the sizes of a set where nothing states them (split-style and
// numbered sets without a .crc file or a header). Sizes that a byte
// splitter makes (every piece but the last of one size, the last no larger)
// are checked as settlePieceSizes checks them. Every piece there and none
// empty, but of other sizes, is a set of unequal pieces (split -n, split -l,
// a set cut by hand): sizesUnequal, each piece expected as it is, and the
// join asks. Except one: when one piece alone (the last excluded) differs
// from the size the others share and the last is no larger than that, the
// piece is taken as damaged and named, as before.
void settleUnstatedSizes(SetDescription& set);

}  // namespace zelko
