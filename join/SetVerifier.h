#pragma once

#include <cstdint>
#include <vector>

#include "fileio/OpenMode.h"
#include "format/SetChecksums.h"
#include "format/SetDescription.h"
#include "state/Progress.h"

namespace zelko {

// Checks the pieces of a set against the hashes a checksum file gives for
// them, reading each listed piece once. Pieces are independent, so they are
// hashed on two threads where the machine has two cores; progress is
// reported from the calling thread only ("Comprobando parte k ...").
class SetVerifier {
public:
    enum class Verdict { NotListed, Good, Damaged };

    // One verdict per piece of the set, in its order. With stopAtFirstBad,
    // pieces after the first damaged one may be left NotListed (unchecked).
    // IoError for a piece that cannot be read; Cancelled from progress.
    static std::vector<Verdict> checkPieces(const SetDescription& set, const SetChecksums& sums,
                                            OpenMode mode, bool stopAtFirstBad,
                                            const ProgressCallback& progress = {});

    // Whether the pieces' data, joined, has the whole original's hash
    // (reads it all without writing anything). Needs sums.wholeHex.
    static bool checkWhole(const SetDescription& set, const SetChecksums& sums, OpenMode mode,
                           const ProgressCallback& progress = {});
};

}  // namespace zelko
