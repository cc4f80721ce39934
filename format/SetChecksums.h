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

    std::int64_t piecesListed() const;
    // "las 3 partes", "2 de las 3 partes y el fichero unido", "el fichero unido".
    std::string coverage() const;
};

// Looks beside the set for a checksum file under the set's own names, never
// among unrelated files: NAME.sha256, NAME.sha1, NAME.md5, NAME.sfv or
// BASE.sfv (NAME the original's name, BASE it without its last extension),
// the set's Total Commander .crc file, then SHA256SUMS, SHA1SUMS, MD5SUMS.
// The first one found is used. A file named after the set must list at
// least one of its pieces or the original; a shared SUMS list is only used
// when it does. Throws BadChecksumFile for one that cannot be used (the SUMS
// lists only when they mention the set), IoError when it cannot be read.
std::optional<SetChecksums> findSetChecksums(const SetDescription& set);

}  // namespace zelko
