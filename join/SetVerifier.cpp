#include "join/SetVerifier.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

#include "fileio/File.h"
#include "fileio/FileDigest.h"
#include "join/JoinTexts.h"

namespace zelko {
namespace {

// Thrown inside a worker to leave a piece half hashed when the check stops.
struct Stopped {};

}  // namespace

std::vector<SetVerifier::Verdict> SetVerifier::checkPieces(const SetDescription& set,
                                                           const SetChecksums& sums, OpenMode mode,
                                                           bool stopAtFirstBad,
                                                           const ProgressCallback& progress) {
    const std::size_t count = set.pieces.size();
    std::vector<Verdict> verdicts(count, Verdict::NotListed);
    std::vector<std::size_t> listed;
    std::int64_t total = 0;
    for (std::size_t i = 0; i < count && i < sums.pieceHex.size(); ++i) {
        if (!sums.pieceHex[i].empty()) {
            listed.push_back(i);
            total += set.pieces[i].size;
        }
    }
    if (listed.empty()) {
        return verdicts;
    }

    std::atomic<std::size_t> next{0};
    std::atomic<std::int64_t> done{0};
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> firstBad{std::numeric_limits<std::size_t>::max()};
    std::atomic<std::size_t> current{listed.front()};
    std::vector<std::exception_ptr> errors(count);
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t running = 0;

    auto work = [&] {
        for (;;) {
            const std::size_t k = next.fetch_add(1);
            if (k >= listed.size() || stop) {
                break;
            }
            const std::size_t i = listed[k];
            // Pieces past a damaged one need no look: the join stops there.
            if (stopAtFirstBad && i > firstBad) {
                break;
            }
            current = i;
            try {
                File piece = File::openExisting(set.pieces[i].path, mode);
                Digest digest(sums.kind);
                digestRange(piece, 0, piece.size(), digest, [&](std::int64_t bytes) {
                    done += bytes;
                    if (stop) {
                        throw Stopped{};
                    }
                });
                if (digest.finishHex() == sums.pieceHex[i]) {
                    verdicts[i] = Verdict::Good;
                } else {
                    verdicts[i] = Verdict::Damaged;
                    std::size_t seen = firstBad;
                    while (i < seen && !firstBad.compare_exchange_weak(seen, i)) {
                    }
                }
            } catch (const Stopped&) {
                break;
            } catch (...) {
                errors[i] = std::current_exception();
                stop = true;
            }
        }
        std::lock_guard<std::mutex> lock(mutex);
        --running;
        finished.notify_all();
    };

    const std::size_t threads = std::min<std::size_t>(
        {2, std::max(1U, std::thread::hardware_concurrency()), listed.size()});
    std::vector<std::thread> workers;
    running = threads;
    for (std::size_t t = 0; t < threads; ++t) {
        workers.emplace_back(work);
    }
    // Whatever leaves this function (a cancel from progress), the workers
    // stop and are joined first.
    struct Joiner {
        std::vector<std::thread>& workers;
        std::atomic<bool>& stop;
        ~Joiner() {
            stop = true;
            for (auto& worker : workers) {
                worker.join();
            }
        }
    } joiner{workers, stop};

    std::unique_lock<std::mutex> lock(mutex);
    while (running > 0) {
        finished.wait_for(lock, std::chrono::milliseconds(100));
        if (progress) {
            const std::size_t i = current;
            lock.unlock();
            progress(ProgressStep{join_texts::checking(set.pieces[i].number), done, total,
                                  set.pieces[i].number, static_cast<std::int64_t>(count)});
            lock.lock();
        }
    }
    lock.unlock();
    for (const auto& error : errors) {
        if (error) {
            std::rethrow_exception(error);
        }
    }
    return verdicts;
}

bool SetVerifier::checkWhole(const SetDescription& set, const SetChecksums& sums, OpenMode mode,
                             const ProgressCallback& progress) {
    Digest digest(sums.kind);
    const std::int64_t total = set.dataSize();
    std::int64_t done = 0;
    for (const PieceState& expected : set.pieces) {
        File piece = File::openExisting(expected.path, mode);
        const ProgressStep step{join_texts::checking(expected.number), done, total, expected.number,
                                static_cast<std::int64_t>(set.pieces.size())};
        if (progress) {
            progress(step);
        }
        digestRange(piece, expected.dataOffset, piece.size() - expected.dataOffset, digest,
                    [&](std::int64_t bytes) {
                        done += bytes;
                        if (progress) {
                            ProgressStep now = step;
                            now.bytesDone = done;
                            progress(now);
                        }
                    });
    }
    return digest.finishHex() == sums.wholeHex;
}

}  // namespace zelko
