#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelko {

// The names of the pieces Zelko writes, made and read in one place, so that
// every name a split writes is one the readers read back as the same piece
// of the same set.

// How a split names its pieces.
enum class PieceNaming {
    // STEM001-3, STEM002-3, ...: the count in every name tells a reader
    // where the set ends. At most kMaxOwnPieces pieces.
    Own,
    // STEM.001, STEM.002, ...: what 7-Zip, Total Commander, HJSplit and
    // `cat` join from the first piece. Three digits or more: .1000 follows
    // .999, as Zelko's own reader and 7-Zip's split handler both look for
    // the next volume by counting on. Nothing in the names says where the
    // set ends.
    Numbered,
};

// The most pieces an own set has: the piece number takes three digits.
inline constexpr std::int64_t kMaxOwnPieces = 999;
// The most pieces a numbered split makes: five digits at most, so that a
// listing of the names stays readable and no file system is asked for a
// folder of hundreds of thousands of slices by a size typed wrong.
inline constexpr std::int64_t kMaxNumberedPieces = 99999;
// The longest piece number a numbered name is read with: eighteen digits
// always fit in 64 bits (other splitters number on past five).
inline constexpr std::size_t kMaxNumberedDigits = 18;

// The checksum list a split writes beside its pieces: STEM.sha256.
inline constexpr const char* kListExtension = ".sha256";

inline std::int64_t maxPiecesOf(PieceNaming naming) {
    return naming == PieceNaming::Own ? kMaxOwnPieces : kMaxNumberedPieces;
}

// Zeros that make a piece number take at least three digits.
std::string zeroPrefix(std::int64_t number);

// STEM + the number in three digits + "-" + the count (never padded).
std::string ownPieceName(const std::string& stem, std::int64_t number, std::int64_t count);
// STEM.001 ... STEM.999, STEM.1000, ...
std::string numberedPieceName(const std::string& stem, std::int64_t number);
// Name of piece `number` of `count` for a file named `stem`.
std::string pieceName(PieceNaming naming, const std::string& stem, std::int64_t number,
                      std::int64_t count);

// An own piece name read back.
struct OwnPieceName {
    std::string stem;
    std::int64_t number = 0;
    std::int64_t count = 0;
};
// The stem, number and count of an own piece name. Empty when the name has
// no "-", the count is not a number or is 0 or more than kMaxOwnPieces, the
// three characters before the "-" are no digits, or nothing (or only "."
// or "..") stands before them. The number is not checked against the
// count: a reader names such a piece as one that does not belong.
std::optional<OwnPieceName> readOwnPieceName(std::string_view name);
// Whether a name is shaped like an own piece name, valid or not: it ends in
// "-" and digits ("f001-1000", "notes-12"), or has three digits before its
// last "-" ("x001-abc"). Such a name that readOwnPieceName refuses is told
// it is no Zelko piece.
bool looksLikeOwnPieceName(std::string_view name);

// A numbered piece name read back: STEM "." and 3 to kMaxNumberedDigits
// digits (any width: "v.0002" is number 2 in four digits).
struct NumberedPieceName {
    std::string stem;
    std::int64_t number = 0;
    std::size_t digits = 0;
};
std::optional<NumberedPieceName> readNumberedPieceName(std::string_view name);
// ".001", ".1000": a dot and three digits or more.
bool isNumberedSuffix(std::string_view suffix);

// Whether `name` is one a split of `stem` with this naming writes: an own
// name of any count up to kMaxOwnPieces with its number in it, or the
// numbered name of a number up to kMaxNumberedPieces spelt as
// numberedPieceName spells it ("v.0002" and "v.000" are not).
bool isPieceNameOf(std::string_view name, std::string_view stem, PieceNaming naming);
// STEM.000, STEM.0000, ...: where a numbered set's info file would be.
bool isZeroNameOf(std::string_view name, std::string_view stem);

}  // namespace zelko
