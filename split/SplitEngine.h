#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fileio/OpenMode.h"
#include "format/PieceNames.h"
#include "state/Progress.h"

namespace zelko {

class SplitPlan;

// What to split and how.
struct SplitRequest {
    std::string sourcePath;
    // Size of the source when it was chosen; a different size now is refused.
    std::int64_t expectedSize = 0;
    std::int64_t pieceSize = 0;
    // The count the window shows for that size; 0: the one it gives.
    std::int64_t pieceCount = 0;
    // Folder for the pieces, ending with a separator; empty means the
    // source's own folder.
    std::string outputDir;
    // Stem of the piece names; empty means the source's name.
    std::string baseName;
    // STEM001-3 (the default) or STEM.001, STEM.002, ...
    PieceNaming naming = PieceNaming::Own;
    OpenMode openMode = OpenMode::ReadOnly;
    // Also write STEM.sha256 beside the pieces, in sha256sum's format (one
    // line per piece, in order), hashed as the pieces are written.
    bool writeChecksumFile = false;
    // Also write PAR 2.0 recovery data beside the pieces (STEM.par2 and
    // STEM.volF+C.par2) that rebuilds any this many of them, missing or
    // damaged; 0: none. Computed from the bytes the split writes.
    std::int64_t recoveryPieces = 0;
    // Threads that write the pieces; 0 means the machine's cores (up to
    // two). One gives the same file operations in the same order each run.
    std::size_t threads = 0;
};

// Cuts a file into pieces named as the request says (own names or
// numbered): pieces 1 .. T-1 of the piece size, piece T with the rest, no
// header. The pieces are written under hidden
// names and take theirs only once all are complete and flushed to disk
// (the last step, "Guardando en el disco..."), the last one last, so that
// a split that returned is on disk. On any failure or cancel (during the
// last step too) nothing with a piece's name changes and the hidden files
// are removed before the error leaves.
// STEM.sha256 goes with the set: replaced by the new list, or, without one,
// removed with the older pieces when it lists pieces of STEM. One run at a
// time writes a set's names in a folder (fileio/SetGuard.h), and a run
// that was killed is finished or undone by the next. Numbered names carry
// no count, so an older numbered set's pieces past the new count (and any
// other spelling of a number, STEM.0002) go with the older set too: left
// there, they would be read as the new set's last pieces. So does a Total
// Commander STEM.crc, whose size the join would take for the new set's.
class SplitEngine {
public:
    // Returns the paths of the pieces written, in order. Waits (with the
    // caption guard_texts::waiting) while another run writes a set of the
    // same name in the folder.
    std::vector<std::string> run(const SplitPlan& plan, const ProgressCallback& progress = {});
    // The same for a request whose plan is made here (SplitPlan::make).
    std::vector<std::string> run(const SplitRequest& request,
                                 const ProgressCallback& progress = {});

    // Whether a file in the plan's folder has the name of one of its pieces:
    // the split would replace an older set of that name (and its
    // companions). Reads the folder only; a run tells the same as a notice
    // (split_texts::olderSetReplaced), which replacedSetNotice() names.
    static bool replacesOlderSet(const SplitPlan& plan);

    // What the last run that succeeded has to tell besides its result, one
    // Spanish sentence each: an interrupted run it finished or undid first,
    // a STEM.sha256 of other files it left alone, older pieces or a .crc
    // file it removed, a STEM.crc it left, a hidden file it could not
    // remove. Shown as warnings after the success message.
    const std::vector<std::string>& notices() const { return notices_; }

    // The recovery files the last run wrote (STEM.par2 first, then its
    // volumes), none without SplitRequest::recoveryPieces.
    const std::vector<std::string>& recoveryFiles() const { return recoveryFiles_; }

    // The notice of notices() that says an older set was replaced, empty
    // when none was: the window asked before, and leaves it out.
    const std::string& replacedSetNotice() const { return replacedSetNotice_; }

private:
    std::vector<std::string> notices_;
    std::vector<std::string> recoveryFiles_;
    std::string replacedSetNotice_;
};

}  // namespace zelko
