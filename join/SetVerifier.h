#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "fileio/OpenMode.h"
#include "fileio/Workers.h"
#include "format/SetChecksums.h"
#include "format/SetDescription.h"
#include "state/Progress.h"

namespace zelko {

// Checks the pieces of a set against the hashes a checksum file gives for
// them, reading each listed piece once. Pieces are independent, so they are
// hashed in order on the machine's cores while the caller waits for the
// verdict it needs next: a join copies piece k, already checked, while the
// pieces after it are hashed. Progress and cancel stay on the caller's
// thread. The set and the sums must outlive the verifier.
class SetVerifier {
public:
    enum class Verdict { NotListed, Good, Damaged };

    // Starts hashing. With stopAtFirstBad, pieces after a damaged one are
    // not read (their verdicts are never asked for).
    SetVerifier(const SetDescription& set, const SetChecksums& sums, OpenMode mode,
                bool stopAtFirstBad);

    // Bytes of the listed pieces, and how many of them are hashed so far.
    std::int64_t listedBytes() const { return listedBytes_; }
    std::int64_t hashedBytes() const { return hashed_; }

    // The verdict on piece i (its place in the set), waiting for its hash;
    // poll runs while waiting, as Workers::await's does. IoError for a piece
    // that cannot be read.
    Verdict verdict(std::size_t i, const Workers::Poll& poll = {});

    // One verdict per piece of the set, in its order, reporting "Comprobando
    // parte k ..." (Cancelled from progress).
    static std::vector<Verdict> checkPieces(const SetDescription& set, const SetChecksums& sums,
                                            OpenMode mode, bool stopAtFirstBad,
                                            const ProgressCallback& progress = {});

    // Whether the pieces' data, joined, has the whole original's hash
    // (reads it all without writing anything). Needs sums.wholeHex.
    static bool checkWhole(const SetDescription& set, const SetChecksums& sums, OpenMode mode,
                           const ProgressCallback& progress = {});

private:
    void hash(std::size_t i, const std::atomic<bool>& stopping);

    const SetDescription& set_;
    const SetChecksums& sums_;
    const OpenMode mode_;
    const bool stopAtFirstBad_;
    std::vector<std::size_t> listed_;
    std::vector<std::size_t> job_;
    std::vector<Verdict> verdicts_;
    std::int64_t listedBytes_ = 0;
    std::atomic<std::int64_t> hashed_{0};
    std::atomic<std::size_t> firstBad_;
    // Last: its threads use everything above and are joined first.
    std::unique_ptr<Workers> workers_;
};

}  // namespace zelko
