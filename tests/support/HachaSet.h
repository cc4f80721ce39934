#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/TempFiles.h"

namespace zelko::test {

// The 4-byte field after the first "?????": a control byte and three zeros
// in old Hacha versions, a little-endian checksum (or 07 00 00 00) later.
inline const std::string kOldField("\x05\0\0\0", 4);
inline const std::string kNoChecksum("\x07\0\0\0", 4);
inline const std::string kChecksumWithMarks("\x3F\x12\x3F\x3F", 4);

inline std::string hachaHeader(const std::string& rawName, std::int64_t total,
                               std::int64_t pieceSize, const std::string& field = kNoChecksum) {
    return "?????" + field + "?????" + rawName + "?????" + std::to_string(total) + "?????" +
           std::to_string(pieceSize) + "?????";
}

// Writes a Hacha set of `data` as Hacha lays it out: name.0 holds the header
// and the first piece of data, name.1 ... the following pieces. Returns the
// pieces' paths.
inline std::vector<std::string> writeHachaSet(const TempDir& dir, const std::string& fileName,
                                              const std::string& rawName,
                                              const std::vector<char>& data, std::int64_t pieceSize,
                                              const std::string& field = kNoChecksum) {
    std::vector<std::string> paths;
    const auto total = static_cast<std::int64_t>(data.size());
    const std::string header = hachaHeader(rawName, total, pieceSize, field);
    for (std::int64_t k = 0; k * pieceSize < total; ++k) {
        std::vector<char> bytes;
        if (k == 0) {
            bytes.assign(header.begin(), header.end());
        }
        const std::int64_t from = k * pieceSize;
        const std::int64_t to = std::min(total, from + pieceSize);
        bytes.insert(bytes.end(), data.begin() + from, data.begin() + to);
        paths.push_back(dir.file(fileName + "." + std::to_string(k)));
        writeBytes(paths.back(), bytes);
    }
    return paths;
}

}  // namespace zelko::test
