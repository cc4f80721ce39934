#pragma once

// A test's own folder and the bytes it writes and reads back.

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zelko::test {

// A folder of its own for one test, removed with everything in it.
class TempDir {
public:
    explicit TempDir(const std::string& base = "/tmp") {
        std::string pattern = base + "/zelko-test-XXXXXX";
        if (char* made = ::mkdtemp(pattern.data())) {
            path_ = made;
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, ending with "/".
    std::string dir() const { return path_ + "/"; }
    std::string file(const std::string& name) const { return dir() + name; }
    const std::string& path() const { return path_; }

    // Names of everything in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            result.push_back(entry.path().filename().string());
        }
        std::sort(result.begin(), result.end());
        return result;
    }

private:
    std::string path_;
};

// Bytes that differ from position to position, so that a piece taken from
// the wrong offset never matches.
inline std::vector<char> patternBytes(std::int64_t size, std::uint64_t seed = 7) {
    std::vector<char> bytes(static_cast<size_t>(size));
    std::uint64_t state = seed;
    for (size_t i = 0; i < bytes.size(); i += 8) {
        // splitmix64: fast, and every 8 bytes differ.
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        std::memcpy(bytes.data() + i, &z, std::min<size_t>(8, bytes.size() - i));
    }
    return bytes;
}

inline void writeBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// Writes data as consecutive slices of pieceSize bytes under these names in
// dir (the last one takes the rest), as a splitter without a header would;
// returns their paths.
inline std::vector<std::string> writeSlices(const TempDir& dir, const std::vector<char>& data,
                                            std::int64_t pieceSize,
                                            const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (size_t i = 0; i < names.size(); ++i) {
        const auto from = static_cast<std::int64_t>(i) * pieceSize;
        const auto to = std::min<std::int64_t>(from + pieceSize, data.size());
        paths.push_back(dir.file(names[i]));
        writeBytes(paths.back(), std::vector<char>(data.begin() + from, data.begin() + to));
    }
    return paths;
}

}  // namespace zelko::test
