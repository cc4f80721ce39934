#pragma once

// Pieces and PAR2 sets for the PAR2 tests: numbered pieces of pattern
// bytes, Zelko's encoder fed as a split feeds it, and the real par2.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "format/Par2Encoder.h"
#include "support/TempFiles.h"

namespace zelko::test {

inline bool havePar2() {
    return std::system("command -v par2 >/dev/null 2>&1") == 0;
}

// Damage as the tests do it to a piece or a recovery file: one bit of the
// byte at `at` flipped, or the last `bytes` bytes cut off.
inline void flipByte(const std::string& path, std::size_t at) {
    auto bytes = readBytes(path);
    bytes.at(at) ^= 0x01;
    writeBytes(path, bytes);
}

inline void truncateBy(const std::string& path, std::size_t bytes) {
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - bytes);
}

#define ZELKO_NEED_PAR2()                                                       \
    do {                                                                        \
        if (!::zelko::test::havePar2()) {                                       \
            GTEST_SKIP() << "par2 is not installed (script/setup installs it)"; \
        }                                                                       \
    } while (0)

// Runs a command line in the folder, its output thrown away; its exit code.
inline int runIn(const TempDir& dir, const std::string& command) {
    const std::string line = "cd '" + dir.dir() + "' && { " + command + "; } >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file cut into numbered pieces ("datos.bin.001" ...) in a folder.
struct Pieces {
    std::vector<char> original;
    std::vector<std::string> names;
    std::vector<std::vector<char>> bytes;
    std::int64_t pieceSize = 0;

    std::vector<par2::InputFile> inputs() const {
        std::vector<par2::InputFile> files;
        for (std::size_t i = 0; i < names.size(); ++i) {
            files.push_back({names[i], static_cast<std::int64_t>(bytes[i].size())});
        }
        return files;
    }
};

inline Pieces writePieces(const TempDir& dir, std::int64_t total, std::int64_t pieceSize,
                          std::uint64_t seed = 7) {
    Pieces pieces;
    pieces.original = patternBytes(total, seed);
    pieces.pieceSize = pieceSize;
    for (std::int64_t at = 0, n = 1; at < total; at += pieceSize, ++n) {
        std::string name = std::to_string(n);
        name = "datos.bin." + std::string(3 - name.size(), '0') + name;
        const auto end = std::min(at + pieceSize, total);
        pieces.names.push_back(name);
        pieces.bytes.emplace_back(pieces.original.begin() + at, pieces.original.begin() + end);
        writeBytes(dir.file(name), pieces.bytes.back());
    }
    return pieces;
}

// How the encoder is fed: each piece whole, or in chunks of `chunk` bytes
// from a thread per piece, all at once (as the split writes pieces on
// several cores).
struct Feeding {
    std::size_t chunk = 0;  // 0: each piece in one call
    bool threads = false;
};

// Writes the recovery set of the pieces under the final names in the folder.
inline par2::EncodePlan encodePieces(const TempDir& dir, const Pieces& pieces, std::int64_t rebuild,
                                     Feeding feeding = {}, const std::string& stem = "datos.bin") {
    par2::EncodePlan plan = par2::planEncoding(stem, pieces.inputs(), rebuild);
    std::vector<std::string> paths;
    for (const auto& volume : plan.volumes) {
        paths.push_back(dir.file(volume.name));
    }
    par2::Encoder encoder(plan, paths, [&](std::size_t file, char* into, std::size_t length) {
        std::copy_n(pieces.bytes[file].data(), length, into);
    });
    const auto feedOne = [&](std::size_t i) {
        const auto& bytes = pieces.bytes[i];
        const std::size_t step = feeding.chunk == 0 ? bytes.size() : feeding.chunk;
        for (std::size_t at = 0; at < bytes.size(); at += step) {
            encoder.feed(i, static_cast<std::int64_t>(at), bytes.data() + at,
                         std::min(step, bytes.size() - at));
        }
    };
    if (feeding.threads) {
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < pieces.bytes.size(); ++i) {
            threads.emplace_back(feedOne, i);
        }
        for (auto& thread : threads) {
            thread.join();
        }
    } else {
        for (std::size_t i = 0; i < pieces.bytes.size(); ++i) {
            feedOne(i);
        }
    }
    encoder.finish();
    return plan;
}

// Every PAR2 file of the folder, the index file ("STEM.par2") first.
inline std::vector<std::string> par2Files(const TempDir& dir, const std::string& stem) {
    std::vector<std::string> paths{dir.file(stem + ".par2")};
    for (const auto& name : dir.names()) {
        if (name != stem + ".par2" && name.size() > 5 && name.substr(name.size() - 5) == ".par2") {
            paths.push_back(dir.file(name));
        }
    }
    return paths;
}

}  // namespace zelko::test
