#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelko {

// The kinds of piece sets the join side reads.
enum class SetKind {
    // Zelko's own: name001-3, name002-3, name003-3; no header.
    Own,
    // Hacha: name.0 (with a header that describes the set), name.1, ...
    Hacha,
    // name.001, name.002, ... (HJSplit, 7-Zip, Total Commander, split -d).
    Numbered,
    // GNU split's default names: prefixaa, prefixab, ... (or prefix00, 01, ...).
    Letters,
};

// A name for each kind, as the window's join panel and the terminal show it
// (from the table of kinds, format/SetFormat.h).
const char* setKindName(SetKind kind);

// One piece as it is on disk against what the set expects of it.
struct PieceState {
    // Counted from 1, as the messages and captions count.
    std::int64_t number = 0;
    std::string path;
    bool present = false;
    std::int64_t size = 0;
    // Expected size range of the whole file; unknown when the piece it
    // depends on is missing.
    bool expectationKnown = false;
    std::int64_t expectedMin = 0;
    std::int64_t expectedMax = 0;
    // Where this piece's data starts.
    std::int64_t dataOffset = 0;

    bool sizeOk() const {
        return present && (!expectationKnown || (size >= expectedMin && size <= expectedMax));
    }
};

// A set of pieces as one reader found it: what it is, where it is, which
// files make it up and the size each must have. A value: reading a set never
// changes anything else.
struct SetDescription {
    SetKind kind = SetKind::Own;
    // Folder of the pieces, with its separator.
    std::string folder;
    // Name (no folder) of the file the join produces. Empty when the pieces'
    // names do not tell it (GNU split's bare "x" prefix): the user names it.
    std::string outputName;
    // The pieces in order, from the first data piece. After the first
    // missing one, a long tail is only counted in `unlisted` (a Hacha header
    // may claim any number of pieces).
    std::vector<PieceState> pieces;
    std::int64_t unlisted = 0;
    // How many pieces the set has; fixed by the piece names (own), the
    // header (Hacha) or a checksum file's size (numbered), else the ones
    // found.
    std::int64_t pieceCount = 0;
    // False when nothing says where the set ends: a last piece found of
    // full size may be followed by pieces that are missing.
    bool endKnown = true;
    // Data bytes of the original, when the set states it (Hacha header,
    // Total Commander .crc file).
    std::optional<std::int64_t> totalSize;
    // A Total Commander .crc file beside the pieces, when found and about
    // this set.
    std::optional<std::string> crcFile;
    // A .crc file beside the pieces that describes another original of the
    // same base name: named in `notes`, never used for the set's sizes nor
    // for checking it.
    std::optional<std::string> foreignCrcFile;
    // The CRC-32 of the original's data that file states, when it does.
    std::optional<std::uint32_t> crc32;
    // A small info file where a numbered set's ".000" would be; not data.
    std::optional<std::string> infoFile;
    // The first piece found is not the first its numbering can have (a
    // fixed-width number from 1 or more: split --numeric-suffixes=N) and
    // nothing states the set's size: pieces before it may be missing, and a
    // join asks first.
    bool startUncertain = false;
    // Nothing states the pieces' sizes and they are not all the size of the
    // first (split -n, split -l, sets cut by hand): every piece is there
    // and none is empty, so the set is complete, but a join asks first.
    bool sizesUnequal = false;
    // Pieces past the end a checksum file states: the set is not what it
    // says, and is not joined.
    std::vector<std::string> strays;
    // The file whose statement made the strays: the .crc, else the first
    // piece, whose archive header gives the size.
    std::string endStatedBy() const {
        return crcFile.value_or(pieces.empty() ? std::string() : pieces.front().path);
    }
    // Pieces of an earlier split of the same file into another count (own
    // sets); shown, never joined nor deleted.
    std::vector<std::string> stale;
    // What the reader tells of the set as it found it, for the join and
    // zelko-cli info to say (names in mixed letter case read as one set).
    std::vector<std::string> notes;

    // Every piece listed is there with its size and none is left unlisted.
    bool complete() const;
    // The first piece that is missing or of the wrong size, if any.
    const PieceState* firstProblem() const;
    // The last piece has the full size and nothing states the end.
    bool endUncertain() const;
    // Data bytes the pieces hold as they are (only meaningful when complete).
    std::int64_t dataSize() const;
};

}  // namespace zelko
