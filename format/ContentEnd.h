#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "format/SetDescription.h"

namespace zelko {

// What the bytes of a set of plain slices say about where it ends, when
// the slices are those of an archive that records its own length:
// - 7-Zip: the first volume starts with the 32-byte signature header
//   ("7z\xBC\xAF\x27\x1C", version, the CRC-32 of the next 20 bytes, the
//   next header's offset and size, 8 bytes little-endian each at 12 and
//   20); the archive is 32 + offset + size bytes long.
// - ZIP: the set starts with a local file header ("PK\x03\x04") and its
//   last bytes are an end-of-central-directory record ("PK\x05\x06", 22
//   bytes and the comment its length field gives): the end is there.
struct ContentEnd {
    // The archive's whole length, when its header gives it.
    std::optional<std::int64_t> total;
};

// Empty when the pieces' bytes state no end (or the pieces needed are not
// there to be read). Throws IoError when a piece cannot be read.
std::optional<ContentEnd> contentEndOf(const SetDescription& set);

// Settles a set whose names state no end: by the total its contents state
// (applyStatedTotal, missing pieces named by pathOf), as ended when they
// only show the end, else by the pieces' own sizes (settleUnstatedSizes).
void settleByContents(SetDescription& set,
                      const std::function<std::string(std::int64_t number)>& pathOf);

}  // namespace zelko
