#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fileio/Digest.h"
#include "format/SetDescription.h"

namespace zelko {

// What a checksum file beside a set says about it: hashes of its pieces,
// of the whole original, or both.
struct SetChecksums {
    // The checksum file.
    std::string path;
    DigestKind kind = DigestKind::Sha256;
    // One per piece of the set, in its order; empty where the file does not
    // list that piece.
    std::vector<std::string> pieceHex;
    // The whole original's hash, when listed.
    std::string wholeHex;
    // The file is named after the set (NAME.sha256, NAME.sfv, ...), not a
    // list shared with other files (SHA256SUMS).
    bool namedAfterTheSet = false;
    // Names it lists that are neither a piece of the set nor the original,
    // as it writes them.
    std::vector<std::string> otherNames;

    std::int64_t piecesListed() const;
    // Every piece of the set is listed.
    bool listsEveryPiece() const {
        return !pieceHex.empty() && piecesListed() == static_cast<std::int64_t>(pieceHex.size());
    }
    // "las 3 partes", "2 de las 3 partes y el fichero juntado", "el fichero juntado".
    std::string coverage() const;
};

// What looking for a set's checksum list found: the list a join checks
// with, and the files beside the set that are checksum lists of other files.
struct ChecksumSearch {
    std::optional<SetChecksums> sums;
    // When no list is found: the files beside the set that are checksum
    // lists (by their names or their lines) but name none of its pieces
    // nor its original, as paths in name order.
    std::vector<std::string> otherLists;
    // Files beside the set never read as its lists, one sentence each: in
    // a folder others can write to, another user's (CompanionOwners).
    std::vector<std::string> notes;
};

// Looks beside the set for its checksum list, in this order (NAME the
// original's name, BASE it without its last extension; every extension and
// list name in any letter case):
//   1. NAME.sha512, NAME.sha512sum, NAME.b2, NAME.b2sum, NAME.sha384,
//      NAME.sha384sum, NAME.sha256, NAME.sha256sum, NAME.sha224,
//      NAME.sha224sum, NAME.sha1, NAME.sha1sum, NAME.md5, NAME.md5sum,
//      NAME.sfv, then BASE.sfv: the first found is used, and must list at
//      least one of its pieces or the original ("HASH  -", as sha256sum
//      writes a list of what it read, is the original there);
//   2. the set's Total Commander .crc file (its crc32);
//   3. the shared lists SHA512SUMS, B2SUMS, SHA384SUMS, SHA256SUMS,
//      SHA224SUMS, SHA1SUMS, MD5SUMS, and every other file beside the set
//      of at most kMaxChecksumFileBytes whose lines are checksum lines
//      (sniffChecksumList: CHECKSUMS, SHA256SUMS.txt, NAME.sum, BASE.md5,
//      NAME.hashdeep, ...), each read once: of those that name one of the
//      set's pieces or the original, the one of the strongest hash (a
//      shared list's name first, then name order) is used.
// Names in a list are compared with the files' in composed form (NFC), a
// path into the set's folder as the name in it; for a set whose reader
// reads names in any letter case (numbered and own sets), in any case too,
// and so is NAME in the lists named after the set. A line spelt as the
// file is taken first; a line that names the file in another case with
// another sum refuses the list (BadChecksumFile), as two lines of one
// name with two sums do. When none is found, a
// list of a hash this program cannot compute (NAME.sha3, NAME.b3, B3SUMS
// or lines of SHA3-256 naming the set, ...) is refused rather than passed
// over. Throws BadChecksumFile for a list of the set that cannot be used
// (one found under step 3 only when one of its lines names one of the
// set's pieces or the original: else it is a list of other files),
// IoError when a file named as a list in steps 1 or 3 cannot be read.
// The pieces, the set's .crc and info files and Zelko's own hidden files
// are never read as lists.
ChecksumSearch searchSetChecksums(const SetDescription& set);

// The list searchSetChecksums finds, if any.
std::optional<SetChecksums> findSetChecksums(const SetDescription& set);

// The first file that a list named after the set names and that is not
// beside its pieces (a piece that may be missing), as a path; empty when
// there is none, and for a shared list.
std::optional<std::string> listedButAbsent(const SetDescription& set,
                                           const std::optional<SetChecksums>& sums);

// Whether the checksum list found for a set states where the set starts
// and ends: it is named after the set, names every piece and names no file
// that is not beside them. A join then asks nothing about either end, and
// zelko-cli info gives the set's total.
// A list that names pieces 1 .. N of a numbered or split-style set with
// more, and none past N, states the set's end: the files past it are left
// out (endSetAt) and `sums` follows. One sentence per file left out.
std::vector<std::string> endAtTheListsEnd(SetDescription& set, SetChecksums& sums);

bool listSettlesTheSet(const SetDescription& set, const std::optional<SetChecksums>& sums);

}  // namespace zelko
