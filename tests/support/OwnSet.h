#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "split/SplitEngine.h"
#include "support/Splits.h"
#include "support/TempFiles.h"

namespace zelko::test {

// Writes `data` as dir/name, splits it into own pieces of pieceSize with the
// split engine and removes the original. Returns the pieces' paths in order.
inline std::vector<std::string> writeOwnSet(const TempDir& dir, const std::string& name,
                                            const std::vector<char>& data, std::int64_t pieceSize) {
    writeBytes(dir.file(name), data);
    auto pieces = SplitEngine().run(
        SplitSetup(dir.file(name), static_cast<std::int64_t>(data.size()), pieceSize));
    std::filesystem::remove(dir.file(name));
    return pieces;
}

}  // namespace zelko::test
