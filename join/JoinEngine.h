#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fileio/OpenMode.h"
#include "state/Progress.h"

namespace zelko {

enum class SetKind { Own, Hacha };

// What to join: the set as a selection left it in the program state.
struct JoinRequest {
    SetKind kind = SetKind::Own;
    // Folder of the pieces, with its separator.
    std::string piecesDir;
    // Name of the file the join produces (and, for Hacha, of the pieces).
    std::string originalName;
    std::int64_t pieceCount = 0;
    // Hacha: where the data starts in the first piece.
    std::int64_t dataOffset = 0;
    // Folder for the result, with its separator; empty means the pieces'.
    std::string outputDir;
    OpenMode openMode = OpenMode::ReadOnly;
};

// One piece as it is on disk against what the set expects of it.
struct PieceState {
    // Counted from 1, as the messages and captions count.
    std::int64_t number = 0;
    std::string path;
    bool present = false;
    std::int64_t size = 0;
    // Expected size range of the whole file; unknown when the piece it
    // depends on is missing.
    bool expectationKnown = false;
    std::int64_t expectedMin = 0;
    std::int64_t expectedMax = 0;
    // Where this piece's data starts.
    std::int64_t dataOffset = 0;

    bool sizeOk() const {
        return present && (!expectationKnown || (size >= expectedMin && size <= expectedMax));
    }
};

// Writes a file back from its pieces. The set is checked whole before
// anything is written; the result goes to a temporary file that takes the
// output's name only once complete and on disk, so a failed join leaves no
// partial file and never harms an existing one.
class JoinEngine {
public:
    static std::string outputPath(const JoinRequest& request);

    // Each piece as it is now; reads nothing but names, sizes and, for a
    // Hacha set, the first piece's header. Never fails on a missing piece.
    // Once a piece is missing the set is incomplete, and if more than
    // kSurveyTail pieces remain they are only counted in `unlisted` (a
    // header may claim any number of pieces).
    struct Survey {
        std::vector<PieceState> pieces;
        std::int64_t unlisted = 0;
        bool complete() const;
    };
    static constexpr std::int64_t kSurveyTail = 1000;
    static Survey survey(const JoinRequest& request);

    // Refusal for the first missing piece (own sets) or the first piece of
    // the wrong size; IoError for a Hacha piece that cannot be opened.
    static std::vector<PieceState> check(const JoinRequest& request);

    // Joins the set and returns the output's path. With deletePieces, the
    // pieces are removed once the output is safely on disk.
    std::string run(const JoinRequest& request, bool deletePieces,
                    const ProgressCallback& progress = {});
};

}  // namespace zelko
