#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fileio/Digest.h"
#include "fileio/FileSystem.h"
#include "fileio/OpenMode.h"
#include "fileio/RunRecord.h"
#include "format/SetChecksums.h"
#include "format/SetDescription.h"
#include "join/JoinQuestions.h"
#include "join/RecoveryData.h"

namespace zelko {

// What the window's join panel showed of the set when the user chose its
// piece. A join checks that the set on disk still is that one.
struct ShownSelection {
    SetKind kind = SetKind::Own;
    std::string outputName;
    std::int64_t pieceCount = 0;
    // Hacha: where the data starts in the first piece.
    std::int64_t dataOffset = 0;
};

// What the user asked to join, from the window or the terminal.
struct JoinParams {
    // The piece the user chose, as an absolute path.
    std::string chosenPiece;
    // Folder for the result, with its separator; empty means the pieces'.
    std::string outputDir;
    // Name of the result (a plain file name); empty means the set's.
    std::string outputName;
    bool deletePieces = false;
    // Join without the checksum file beside the set (--sin-comprobar).
    bool skipChecksums = false;
    OpenMode openMode = OpenMode::ReadOnly;
    // The window's selection; the terminal has none.
    std::optional<ShownSelection> shown;
    // Called about every 100 ms while another run holds a set an
    // interrupted run must be finished for (may throw to stop), and with
    // each sentence of what was found and done for one.
    std::function<void()> waiting;
    std::function<void(const std::string&)> notice;
    // Called between steps of reading the set's recovery data (may throw
    // Cancelled to stop).
    std::function<void()> poll;
};

// How a join checks (or checked) the data it writes.
struct Verification {
    enum class Mode {
        // Checked against `file`.
        Checked,
        // No checksum file under the set's names.
        NoFile,
        // --sin-comprobar.
        Skipped,
        // The file found cannot be used; the user chose to join unchecked.
        Unusable,
        // No checksum file of the set, and `otherLists` beside it, checksum
        // lists that name none of its pieces nor the original.
        OtherFiles,
    };
    Mode mode = Mode::NoFile;
    std::string file;
    DigestKind kind = DigestKind::Sha256;
    // Pieces whose own hash the file lists, of how many.
    std::int64_t piecesListed = 0;
    std::int64_t pieces = 0;
    // The file gives the whole original's hash.
    bool whole = false;
    // OtherFiles: the lists, as paths.
    std::vector<std::string> otherLists;
    // Checked with the recovery data alone: pieces whole and of the right
    // size that the output does not follow (it follows the data).
    std::int64_t followsRecovery = 0;
};

// The check a join makes with the checksum file found beside a set (none:
// NoFile, or OtherFiles when lists of other files are there).
Verification verificationWith(const std::optional<SetChecksums>& sums, std::int64_t pieces,
                              const std::vector<std::string>& otherLists = {});

// One join, decided before a byte moves: the set read once from the chosen
// piece and checked whole, its checksum file found once, the output's name
// and folder settled, and every question asked through JoinQuestions. The
// window and the terminal make a plan the same way and hand it to
// JoinEngine::run.
class JoinPlan {
public:
    // 0. Finishes or undoes an interrupted run that the chosen piece's
    //    folder holds the record of (fileio/SetGuard.h), so that a set a
    //    killed split left hidden is found, telling params.notice.
    // 1. Reads the set the chosen piece belongs to (the kind the window
    //    shows, else the one that recognises the name) and checks it is the
    //    set the window showed: a Hacha first piece replaced since is
    //    reported as a piece of the wrong size, any other set that changed
    //    is refused.
    // 2. Settles the output's name: the one given, the set's, or asked.
    // 3. Checks the set whole (every piece there with its size; a set of
    //    uncertain end is asked about).
    //    With recovery data beside the set (join/RecoveryData.h), pieces
    //    that are gone or of the wrong size are to be rebuilt: refused here
    //    only when more are lacking than the data can rebuild.
    // 4. Finds the checksum file (one that cannot be used is asked about);
    //    without one, the recovery data's MD5 of each piece is the source.
    // Empty when a question was answered no; Refusal for a set that cannot
    // be joined; IoError when a file cannot be read.
    static std::optional<JoinPlan> make(const JoinParams& params, JoinQuestions& questions);

    // 5. The output's folder (the folder chooser's, with its separator).
    //    Then settleOutput() must run again.
    void setOutputFolder(const std::string& folder);
    // 5. Guards the output: refused when it is one of the set's files or a
    //    file that may not be replaced; asked about when a file has its
    //    name. False when the user keeps that file.
    bool settleOutput(JoinQuestions& questions);
    // The checks of settleOutput that ask nothing, as the join makes them
    // again just before it writes: the output's name as it is now.
    ExistingName checkOutput() const;

    const SetDescription& set() const { return set_; }
    const std::optional<SetChecksums>& sums() const { return sums_; }
    // Full path of the result.
    std::string output() const { return folder_ / name_; }
    const Folder& outputFolder() const { return folder_; }
    // The user agreed that an existing file with the output's name goes.
    bool mayReplace() const { return mayReplace_; }
    bool deletePieces() const { return deletePieces_; }
    OpenMode openMode() const { return openMode_; }
    Verification verification() const;
    // The set's PAR 2.0 recovery data, if any, and whether pieces must be
    // rebuilt from it (some are gone or not of their size).
    const std::shared_ptr<const RecoveryData>& recovery() const { return recovery_; }
    bool needsRepair() const { return needsRepair_; }
    // What was found and done for interrupted runs while the plan was made.
    const std::vector<std::string>& notices() const { return notices_; }
    // Every piece still is the file the plan read (the same inode, size and
    // modification time): no split gave the set's names to other files.
    bool piecesUnchanged() const;
    // Every file of the set: its pieces, its .crc or info file, the
    // checksum file used, its recovery files. The output may be none of them.
    std::vector<std::string> setFiles() const;

private:
    JoinPlan() = default;
    // Step 4; false when the user keeps from joining unchecked.
    bool findChecksums(const JoinParams& params, JoinQuestions& questions);
    void endAtTheList(const JoinParams& params);

    SetDescription set_;
    std::vector<std::optional<FileStamp>> stamps_;
    std::shared_ptr<const RecoveryData> recovery_;
    std::vector<std::string> unusedPar2_;
    std::optional<OriginalRecovery> original_;
    bool needsRepair_ = false;
    std::vector<std::string> notices_;
    std::optional<SetChecksums> sums_;
    std::vector<std::string> otherLists_;
    Verification::Mode checksMode_ = Verification::Mode::NoFile;
    std::string unusableFile_;
    Folder folder_;
    std::string name_;
    bool mayReplace_ = false;
    bool deletePieces_ = false;
    OpenMode openMode_ = OpenMode::ReadOnly;
};

}  // namespace zelko
