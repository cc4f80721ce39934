#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fileio/OpenMode.h"
#include "format/SetDescription.h"
#include "state/Progress.h"

namespace zelko {

// What to join: the set as a selection left it in the program state.
struct JoinRequest {
    SetKind kind = SetKind::Own;
    // Folder of the pieces, with its separator.
    std::string piecesDir;
    // Name of the file the join produces (and, for own sets, the pieces'
    // stem).
    std::string originalName;
    std::int64_t pieceCount = 0;
    // Hacha: where the data starts in the first piece.
    std::int64_t dataOffset = 0;
    // Folder for the result, with its separator; empty means the pieces'.
    std::string outputDir;
    OpenMode openMode = OpenMode::ReadOnly;
    // The piece the user chose. Numbered and letter sets are read again
    // from it; a Hacha set's pieces are looked for under its name first.
    std::string chosenPiece;
    // Join a numbered or letter set whose last piece has the full size,
    // although nothing says that no piece follows.
    bool acceptUncertainEnd = false;
    // Join without the checksum file found beside the set (the user said so
    // after being told what is wrong with it).
    bool skipChecksums = false;
};

// How to join a described set.
struct JoinOptions {
    // Folder for the result, with its separator; empty means the pieces'.
    std::string outputDir;
    // Name of the result; empty means the one the set gives.
    std::string outputName;
    bool deletePieces = false;
    bool acceptUncertainEnd = false;
    OpenMode openMode = OpenMode::ReadOnly;
    // Join without the checksum file found beside the set.
    bool skipChecksums = false;
};

// What a join left: the output, and the pieces that --eliminar could not
// remove, each with the system's error number.
struct JoinResult {
    struct Undeleted {
        std::string path;
        int error = 0;
    };
    std::string output;
    std::vector<Undeleted> undeleted;
};

// Writes a file back from its pieces. The set is checked whole before
// anything is written; the result goes to a temporary file that takes the
// output's name only once complete and on disk, so a failed join leaves no
// partial file and never harms an existing one.
class JoinEngine {
public:
    static std::string outputPath(const JoinRequest& request);

    // The set a request names, as it is on disk now. Never fails on a
    // missing piece; a Hacha first piece whose header no longer describes
    // the chosen set is reported as of the wrong size.
    static SetDescription describe(const JoinRequest& request);

    // Each piece as it is now (the description's pieces, for a request).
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

    // Refusal for the first piece that is missing or of the wrong size, in
    // order, and for a set whose end is uncertain unless that is accepted.
    static void check(const SetDescription& set, bool acceptUncertainEnd = false);
    static std::vector<PieceState> check(const JoinRequest& request);

    // Joins the set. With deletePieces, the pieces (and a numbered set's
    // .crc file) are removed once the output is safely on disk; any that
    // stays is listed in the result, the join itself having succeeded. An
    // existing output is replaced atomically and keeps its permissions,
    // unless it is write-protected or no regular file: that is refused.
    // A checksum file beside the set (findSetChecksums) is used unless
    // skipChecksums: the pieces it lists are checked before a byte is
    // written (a Refusal names the first damaged one), and the original's
    // hash is checked on the joined data before it takes its name (a
    // mismatch removes it). One that cannot be used is a BadChecksumFile.
    JoinResult run(const SetDescription& set, const JoinOptions& options,
                   const ProgressCallback& progress = {});
    JoinResult run(const JoinRequest& request, bool deletePieces,
                   const ProgressCallback& progress = {});
};

}  // namespace zelko
