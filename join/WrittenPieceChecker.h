#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fileio/Workers.h"
#include "format/SetChecksums.h"
#include "format/SetDescription.h"

namespace zelko {

class File;

// Checks the pieces of a join against the hashes a checksum file lists,
// on the bytes the join wrote: once a piece is copied into the output, its
// range is read back from the output (from the page cache, where it just
// went) and hashed on another core while the next piece is copied. A piece
// that changes on disk during the join can then only fail the check, never
// pass bytes that were not checked. Bytes of a piece that the output does
// not hold (a Hacha header) are hashed as the join read them.
//
// The output, the set and the sums must outlive the checker; progress and
// cancel stay on the caller's thread, through the polls it passes.
class WrittenPieceChecker {
public:
    WrittenPieceChecker(File& output, const SetDescription& set, const SetChecksums& sums);
    ~WrittenPieceChecker();
    WrittenPieceChecker(const WrittenPieceChecker&) = delete;
    WrittenPieceChecker& operator=(const WrittenPieceChecker&) = delete;

    std::int64_t listedBytes() const { return listedBytes_; }
    std::int64_t hashedBytes() const { return hashed_; }

    // Piece i (its place in the set) now is in the output from `offset`;
    // `prefix` holds its bytes before its data, as read from the piece.
    void written(std::size_t i, std::int64_t offset, std::string prefix = {});

    // The first damaged piece among those checked so far, once the checks
    // of the pieces before it are done too; empty while none is known.
    std::optional<std::size_t> damagedSoFar(const Workers::Poll& poll = {});
    // Waits for every check: the first damaged piece, or empty when all
    // listed pieces match. IoError when the output cannot be read back.
    std::optional<std::size_t> firstDamaged(const Workers::Poll& poll = {});

private:
    struct Range {
        std::int64_t offset = 0;
        std::string prefix;
        bool ready = false;
    };
    void hash(std::size_t job, const std::atomic<bool>& stopping);
    // Waits for the checks of listed pieces up to `last` (a set index).
    std::optional<std::size_t> firstDamagedUpTo(std::size_t last, const Workers::Poll& poll);

    File& output_;
    const SetDescription& set_;
    const SetChecksums& sums_;
    // Set indexes of the listed pieces, in order; a job per listed piece.
    std::vector<std::size_t> listed_;
    std::vector<std::size_t> jobOf_;
    std::vector<Range> ranges_;
    std::vector<bool> damaged_;
    std::int64_t listedBytes_ = 0;
    std::atomic<std::int64_t> hashed_{0};
    std::atomic<bool> anyDamaged_{false};
    bool leaving_ = false;
    std::mutex mutex_;
    std::condition_variable ready_;
    // Last: its threads use everything above and are joined first.
    std::unique_ptr<Workers> workers_;
};

}  // namespace zelko
