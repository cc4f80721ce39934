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
#include "format/Par2Packets.h"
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

// A recovery set built packet by packet, as a hostile file would state it:
// any slice size, any files (their names, lengths and contents as given),
// any recovery slices (their exponents and bytes as given, their MD5s
// right). The slices' checksums are right where the slice size is small
// enough to hash, zeros past that.
struct CraftedFile {
    std::string name;
    std::vector<char> bytes;
    // Stated in place of the bytes' length, when set.
    std::int64_t statedLength = -1;
};

struct CraftedSet {
    std::int64_t sliceSize = 4096;
    std::vector<CraftedFile> files;
    std::vector<std::pair<std::uint32_t, std::vector<char>>> recovery;
};

inline std::string craftPar2(const CraftedSet& crafted) {
    using namespace par2;
    struct Described {
        Md5 id;
        std::string desc, ifsc;
    };
    std::vector<Described> files;
    for (const CraftedFile& file : crafted.files) {
        const std::string_view bytes(file.bytes.data(), file.bytes.size());
        const std::int64_t length =
            file.statedLength >= 0 ? file.statedLength : static_cast<std::int64_t>(bytes.size());
        const Md5 hash16k = md5Of(bytes.substr(0, 16384));
        const Md5 id = fileId(hash16k, length, file.name);
        std::vector<SliceCheck> checks;
        const std::int64_t s = crafted.sliceSize;
        for (std::int64_t at = 0; at < length; at += s) {
            SliceCheck check;
            if (s <= (std::int64_t{16} << 20)) {
                std::string slice(static_cast<std::size_t>(s), '\0');
                const auto from = std::min<std::size_t>(static_cast<std::size_t>(at), bytes.size());
                const auto n =
                    std::min<std::size_t>(static_cast<std::size_t>(s), bytes.size() - from);
                std::copy_n(bytes.data() + from, n, slice.data());
                check.md5 = md5Of(slice);
            }
            checks.push_back(check);
        }
        files.push_back(
            {id, fileDescBody(id, md5Of(bytes), hash16k, length, file.name), ifscBody(id, checks)});
    }
    std::vector<Md5> ids;
    for (const Described& file : files) {
        ids.push_back(file.id);
    }
    std::sort(ids.begin(), ids.end(), fileIdLess);
    const std::string main = mainBody(crafted.sliceSize, ids);
    const Md5 setId = md5Of(main);
    std::string out = packet(setId, PacketType::Main, main);
    for (const Described& file : files) {
        out += packet(setId, PacketType::FileDesc, file.desc);
        out += packet(setId, PacketType::Ifsc, file.ifsc);
    }
    for (const auto& [exponent, data] : crafted.recovery) {
        Md5Stream md5;
        const std::string prefix = recoveryMd5Prefix(setId, exponent);
        md5.update(prefix.data(), prefix.size());
        md5.update(data.data(), data.size());
        out +=
            recoveryPrefix(setId, exponent, static_cast<std::int64_t>(data.size()), md5.finish());
        out.append(data.data(), data.size());
    }
    return out;
}

inline void writeText(const std::string& path, const std::string& text) {
    writeBytes(path, std::vector<char>(text.begin(), text.end()));
}

}  // namespace zelko::test
