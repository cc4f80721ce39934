/*
 * Checks what a join wrote by reading it back from the output on worker threads. Each listed piece
 * has a job that waits until written() publishes the piece's range, then hashes prefix and range
 * and records a mismatch. The caller collects results through damagedSoFar() or firstDamaged(),
 * which both go through the jobs in set order, so the lowest damaged piece is the one reported.
 */
#include "join/WrittenPieceChecker.h"

#include <chrono>
#include <limits>

#include "fileio/File.h"
#include "fileio/FileDigest.h"

namespace zelko {
namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

}  // namespace

WrittenPieceChecker::WrittenPieceChecker(File& output, const SetDescription& set,
                                         const SetChecksums& sums)
    : output_(output),
      set_(set),
      sums_(sums),
      jobOf_(set.pieces.size(), kNone),
      ranges_(set.pieces.size()),
      damaged_(set.pieces.size(), false) {
    for (std::size_t i = 0; i < set.pieces.size() && i < sums.pieceHex.size(); ++i) {
        if (!sums.pieceHex[i].empty()) {
            jobOf_[i] = listed_.size();
            listed_.push_back(i);
            listedBytes_ += set.pieces[i].size;
        }
    }
    if (!listed_.empty()) {
        workers_ = std::make_unique<Workers>(
            listed_.size(),
            [this](std::size_t job, const std::atomic<bool>& stopping) { hash(job, stopping); });
    }
}

WrittenPieceChecker::~WrittenPieceChecker() {
    // Jobs waiting for a piece that will never be written must leave
    // before the workers are joined.
    {
        // The flag changes under the mutex so that a job cannot test it, miss the notice and then
        // sleep out its wait.
        std::lock_guard<std::mutex> lock(mutex_);
        leaving_ = true;
    }
    ready_.notify_all();
}

void WrittenPieceChecker::written(std::size_t i, std::int64_t offset, std::string prefix) {
    if (jobOf_[i] == kNone) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ranges_[i].offset = offset;
        ranges_[i].prefix = std::move(prefix);
        ranges_[i].ready = true;
    }
    ready_.notify_all();
}

void WrittenPieceChecker::hash(std::size_t job, const std::atomic<bool>& stopping) {
    const std::size_t i = listed_[job];
    std::int64_t offset = 0;
    std::string prefix;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!ranges_[i].ready) {
            if (leaving_ || stopping || anyDamaged_) {
                throw Workers::Abandoned{};
            }
            // The wait is bounded because hash() sets anyDamaged_ without notifying ready_: a
            // waiting job looks at the flags again every 100 ms or so.
            ready_.wait_for(lock, std::chrono::milliseconds(100));
        }
        offset = ranges_[i].offset;
        prefix = std::move(ranges_[i].prefix);
    }
    const PieceState& piece = set_.pieces[i];
    Digest digest(sums_.kind);
    // The listed hash covers the whole piece, so the bytes before its data go first: with size
    // 1000 and dataOffset 24, 24 bytes come from prefix and 976 from the output.
    digest.update(prefix.data(), prefix.size());
    hashed_ += static_cast<std::int64_t>(prefix.size());
    digestRange(output_, offset, piece.size - piece.dataOffset, digest, [&](std::int64_t bytes) {
        hashed_ += bytes;
        if (stopping) {
            throw Workers::Abandoned{};
        }
    });
    if (digest.finishHex() != sums_.pieceHex[i]) {
        {
            // A vector<bool> packs its flags together, so even writes for different pieces need
            // the lock.
            std::lock_guard<std::mutex> lock(mutex_);
            damaged_[i] = true;
        }
        anyDamaged_ = true;
    }
}

std::optional<std::size_t> WrittenPieceChecker::firstDamagedUpTo(std::size_t last,
                                                                 const Workers::Poll& poll) {
    for (std::size_t job = 0; job < listed_.size() && listed_[job] <= last; ++job) {
        const std::size_t i = listed_[job];
        // Stops at a piece not yet written: its job cannot finish while the caller that should
        // write it waits here.
        if (!ranges_[i].ready) {
            break;
        }
        workers_->await(job, poll);
        std::lock_guard<std::mutex> lock(mutex_);
        if (damaged_[i]) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> WrittenPieceChecker::damagedSoFar(const Workers::Poll& poll) {
    if (!anyDamaged_) {
        return std::nullopt;
    }
    // The count is past the last index, so it sets no limit: the scan ends early just at a damaged
    // or unwritten piece.
    return firstDamagedUpTo(set_.pieces.size(), poll);
}

std::optional<std::size_t> WrittenPieceChecker::firstDamaged(const Workers::Poll& poll) {
    if (!workers_) {
        return std::nullopt;
    }
    return firstDamagedUpTo(set_.pieces.size(), poll);
}

}  // namespace zelko
