#pragma once

#include <string>
#include <vector>

#include "join/JoinPlan.h"
#include "join/RecoveryData.h"
#include "state/Progress.h"

namespace zelko {

// What a join left: the output, how its data was checked, and the pieces
// that deleting could not remove, each with the system's error number.
struct JoinResult {
    struct Undeleted {
        std::string path;
        int error = 0;
    };
    std::string output;
    std::int64_t pieces = 0;
    Verification verification;
    std::vector<Undeleted> undeleted;
    // A cancel came once the output had its name: the pieces that were to
    // be deleted are all kept.
    bool deletionCancelled = false;
    // The pieces rebuilt from the recovery data, in order.
    std::vector<RebuiltPiece> rebuilt;
    // Pieces were to be deleted, and some were rebuilt: none was.
    bool keptAfterRebuild = false;
    // What was found and done for an interrupted run in the output's folder
    // (a hidden temporary removed, a split completed), one sentence each.
    std::vector<std::string> notices;
};

// Writes a file back from the pieces of a plan (JoinPlan), in steps:
//   1. guard the output: it is no file of the set, and a file with its
//      name is replaced only when the plan says the user agreed;
//   2. with recovery data, when pieces are gone or short (or a piece
//      proved damaged in an earlier pass of this run), read every piece
//      against it and solve for what is lacking (refused when it cannot);
//   3. open a hidden temporary file beside the output;
//   4. copy each piece into it, or write it rebuilt (each rebuilt slice and
//      the piece checked against the recovery data's MD5s); where the
//      checksum file lists the pieces, each is hashed on the bytes written
//      while the next is copied, and a damaged one stops the join: with
//      recovery data, the run starts again from 1 and rebuilds it;
//   5. flush the data to disk in steps while the last pieces are hashed,
//      then verify: every listed piece, and the whole original's hash
//      (taken from the same buffer that is written);
//   6. commit: the final flush (a cancel is honoured until the output has
//      its name), then the temporary takes the output's name;
//   7. delete the pieces and the set's .crc when asked, never the output,
//      and nothing when a piece was rebuilt.
// Any failure before 6 ends removes the temporary file and leaves every
// file as it was; the pieces are only ever read.
class JoinEngine {
public:
    JoinResult run(const JoinPlan& plan, const ProgressCallback& progress = {});
};

}  // namespace zelko
