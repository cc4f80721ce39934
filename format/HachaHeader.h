#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelko {

// The header at the start of the first piece (".0") of a Hacha set:
//   "?????" 4-byte field "?????" name "?????" total "?????" piece "?????" data
// The 4-byte field is a control byte and three zeros in old versions and a
// checksum (or 07 00 00 00) in later ones; it is not interpreted.
struct HachaHeader {
    // The original file's name, in UTF-8 (converted from Windows-1252 when
    // the header's bytes are not UTF-8).
    std::string name;
    std::int64_t totalSize = 0;
    std::int64_t pieceSize = 0;
    // Where the data starts in the first piece: the header's length.
    std::int64_t dataOffset = 0;

    // An empty original still has its first piece, the header alone.
    std::int64_t pieceCount() const {
        return std::max<std::int64_t>(1,
                                      totalSize / pieceSize + (totalSize % pieceSize != 0 ? 1 : 0));
    }

    // Longest header read: a name of any real file system plus two numbers.
    static constexpr std::int64_t kMaxLength = 4096;

    // Reads a header from the first bytes of a ".0" piece whose whole size
    // is fileSize. Empty when the bytes are not a header Hacha writes, or
    // when the name is no plain file name here (empty, "." or "..", a
    // folder separator). Throws Refusal, with unsafeNameReason's text, for a
    // header whose name holds controls or bidirectional formatting
    // characters that would show it as another name.
    static std::optional<HachaHeader> parse(std::string_view bytes, std::int64_t fileSize);
};

}  // namespace zelko
