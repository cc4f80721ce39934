/*
 * Hashes whole piece files on worker threads and compares each digest with the listed one. The
 * constructor numbers the listed pieces as jobs and starts the workers, which store results in
 * verdicts_; verdict() waits for a piece's job before reading its slot. checkPieces gathers those
 * verdicts in set order, while checkWhole uses no workers and runs a single digest through the
 * data of the pieces in sequence.
 */
#include "join/SetVerifier.h"

#include <limits>

#include "fileio/File.h"
#include "fileio/FileDigest.h"
#include "join/JoinTexts.h"

namespace zelko {
namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

}  // namespace

SetVerifier::SetVerifier(const SetDescription& set, const SetChecksums& sums, OpenMode mode,
                         bool stopAtFirstBad)
    : set_(set),
      sums_(sums),
      mode_(mode),
      stopAtFirstBad_(stopAtFirstBad),
      job_(set.pieces.size(), kNone),
      verdicts_(set.pieces.size(), Verdict::NotListed),
      firstBad_(kNone) {
    // With pieces 0 and 2 of three listed, listed_ becomes {0, 2} and job_ {0, kNone, 1}. A piece
    // beyond the end of pieceHex counts as not listed.
    for (std::size_t i = 0; i < set.pieces.size() && i < sums.pieceHex.size(); ++i) {
        if (!sums.pieceHex[i].empty()) {
            job_[i] = listed_.size();
            listed_.push_back(i);
            listedBytes_ += set.pieces[i].size;
        }
    }
    // Started once the tables are filled, since hash() reads them from the workers. With nothing
    // listed workers_ stays null, and verdict() returns before using it because every job_ entry
    // is kNone.
    if (!listed_.empty()) {
        workers_ = std::make_unique<Workers>(
            listed_.size(), [this](std::size_t k, const std::atomic<bool>& stopping) {
                hash(listed_[k], stopping);
            });
    }
}

// Pieces before the lowest damaged one are still hashed, as one of them may prove damaged too. A
// skipped piece keeps NotListed.
void SetVerifier::hash(std::size_t i, const std::atomic<bool>& stopping) {
    // Pieces past a damaged one need no look: the join stops there.
    if (stopAtFirstBad_ && i > firstBad_) {
        return;
    }
    File piece = File::openExisting(set_.pieces[i].path, mode_);
    Digest digest(sums_.kind);
    digestRange(piece, 0, piece.size(), digest, [&](std::int64_t bytes) {
        hashed_ += bytes;
        if (stopping) {
            throw Workers::Abandoned{};
        }
    });
    if (digest.finishHex() == sums_.pieceHex[i]) {
        verdicts_[i] = Verdict::Good;
        return;
    }
    verdicts_[i] = Verdict::Damaged;
    // Keeps the lowest damaged index in whatever order the workers finish: after 7, a find of 4
    // replaces it and a later 6 does not. A failed exchange reloads seen, so the comparison is
    // made afresh.
    std::size_t seen = firstBad_;
    while (i < seen && !firstBad_.compare_exchange_weak(seen, i)) {
    }
}

SetVerifier::Verdict SetVerifier::verdict(std::size_t i, const Workers::Poll& poll) {
    if (job_[i] == kNone) {
        return Verdict::NotListed;
    }
    // The wait orders this read after the worker's write.
    workers_->await(job_[i], poll);
    return verdicts_[i];
}

std::vector<SetVerifier::Verdict> SetVerifier::checkPieces(const SetDescription& set,
                                                           const SetChecksums& sums, OpenMode mode,
                                                           bool stopAtFirstBad,
                                                           const ProgressCallback& progress) {
    SetVerifier verifier(set, sums, mode, stopAtFirstBad);
    std::vector<Verdict> verdicts(set.pieces.size(), Verdict::NotListed);
    for (std::size_t i = 0; i < set.pieces.size(); ++i) {
        const std::int64_t number = set.pieces[i].number;
        verdicts[i] = verifier.verdict(i, [&] {
            if (progress) {
                progress(ProgressStep{join_texts::checking(number), verifier.hashedBytes(),
                                      verifier.listedBytes(), number,
                                      static_cast<std::int64_t>(set.pieces.size())});
            }
        });
        // The entries after this one stay NotListed, even for pieces that have a hash.
        if (stopAtFirstBad && verdicts[i] == Verdict::Damaged) {
            break;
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
        // Leaves out the bytes before the data: a 1000-byte piece with dataOffset 24 adds 976
        // bytes to the digest.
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
