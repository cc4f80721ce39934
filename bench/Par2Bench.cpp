// Speed and memory of the PAR 2.0 encoder as a split drives it: pieces fed
// in 1 MiB steps, one piece per thread, the threads taking pieces in order.
//   build/tests/par2_bench [PIECE_MIB] [PIECES] [REBUILD] [THREADS] [FOLDER]
// Prints the input's MB/s in all and per thread, and the peak resident size.

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "format/Par2Encoder.h"

int main(int argc, char** argv) {
    const std::int64_t pieceMiB = argc > 1 ? std::atoll(argv[1]) : 64;
    const std::size_t pieces = argc > 2 ? std::atoi(argv[2]) : 16;
    const std::int64_t rebuild = argc > 3 ? std::atoll(argv[3]) : 2;
    const std::size_t threads = argc > 4 ? std::atoi(argv[4]) : 1;
    const std::string folder = argc > 5 ? argv[5] : "/var/tmp";
    const std::int64_t pieceSize = pieceMiB << 20;

    // One piece's worth of bytes, fed as every piece with its number in the
    // first bytes (the File IDs must differ).
    std::vector<char> bytes(static_cast<std::size_t>(pieceSize));
    std::mt19937_64 random(7);
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
        const std::uint64_t word = random();
        std::memcpy(bytes.data() + i, &word, 8);
    }
    std::vector<std::vector<char>> heads(pieces);
    std::vector<zelko::par2::InputFile> files;
    for (std::size_t i = 0; i < pieces; ++i) {
        files.push_back({"bench.bin." + std::to_string(i + 1), pieceSize});
        heads[i].assign(bytes.begin(), bytes.begin() + 16384);
        std::memcpy(heads[i].data(), &i, sizeof i);
    }
    const auto plan = zelko::par2::planEncoding("bench.bin", files, rebuild);
    const std::string dir = folder + "/zelko-par2-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<std::string> paths;
    for (const auto& volume : plan.volumes) {
        paths.push_back(dir + "/" + volume.name);
    }

    const auto start = std::chrono::steady_clock::now();
    zelko::par2::Encoder encoder(plan, paths, [&](std::size_t file, char* into, std::size_t n) {
        std::memcpy(into, heads[file].data(), n);
    });
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        std::vector<char> step(1 << 20);
        for (std::size_t file; (file = next++) < pieces;) {
            for (std::int64_t at = 0; at < pieceSize; at += step.size()) {
                std::memcpy(step.data(), bytes.data() + at, step.size());
                if (at == 0) {
                    std::memcpy(step.data(), heads[file].data(), 16384);
                }
                encoder.feed(file, at, step.data(), step.size());
            }
        }
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < threads; ++t) {
        pool.emplace_back(work);
    }
    for (auto& thread : pool) {
        thread.join();
    }
    const auto fed = std::chrono::steady_clock::now();
    encoder.finish();
    const auto end = std::chrono::steady_clock::now();

    const double seconds = std::chrono::duration<double>(end - start).count();
    const double feeding = std::chrono::duration<double>(fed - start).count();
    const double mb = static_cast<double>(pieceSize) * static_cast<double>(pieces) / 1e6;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "%zu pieces of %lld MiB, %lld recovery slices, %zu threads: %.2f s (feeding %.2f s)\n"
        "  %.0f MB/s, %.0f MB/s per thread; peak resident %.1f MiB (the input buffer %lld "
        "MiB of it)\n",
        pieces, static_cast<long long>(pieceMiB), static_cast<long long>(rebuild), threads, seconds,
        feeding, mb / seconds, mb / seconds / static_cast<double>(threads),
        static_cast<double>(usage.ru_maxrss) / 1024.0, static_cast<long long>(pieceMiB));
    std::filesystem::remove_all(dir);
}
