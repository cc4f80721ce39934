#pragma once

// The CRC-32 of some bytes as a Total Commander .crc file writes it: eight
// hexadecimal digits in capitals.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "fileio/Digest.h"

namespace zelko::test {

inline std::string crc32Hex(const std::vector<char>& data) {
    Digest digest(DigestKind::Crc32);
    digest.update(data.data(), data.size());
    std::string hex = digest.finishHex();
    std::transform(hex.begin(), hex.end(), hex.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return hex;
}

}  // namespace zelko::test
