#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fileio/File.h"
#include "fileio/Folder.h"
#include "fileio/GuardTexts.h"
#include "fileio/Recovery.h"
#include "fileio/RunRecord.h"
#include "fileio/SetLock.h"

namespace zelko {

// One run at a time for the files of one set in one folder, and a record of
// what the run is about to do there, so that the next run can finish or
// undo what a run that was killed left behind.
//
// The lock is fileio/SetLock.h, the folder's, held alone. The record is a
// hidden file of the folder named after the set and this run's random id
// (fileio/RunRecord.h); every hidden file the run creates carries that id
// and is named in the record before it exists; before the first older file
// is moved aside, the whole swap (which file goes where, with each file's
// stamp) is written there and flushed to disk. A run that takes the lock
// and finds a record of its set checks it (fileio/Recovery.h): one that
// cannot be shown to be this user's, in this folder, is left untouched and
// named; a trusted one is completed when every new file is still there, or
// undone, each file moved or removed only while it is the one recorded.
class SetGuard {
public:
    // Waits while another run holds the set, calling `waiting` about every
    // 100 ms (it may throw, as a progress callback does, to stop); then
    // finishes or undoes what an interrupted run of the set left. `folder`
    // ends with its separator (empty: the working folder); `name` is the
    // set's name (a split's stem, a join's output name); `names` tells the
    // set's files from others. With `held`, that lock (exclusive, on the
    // same folder) is used instead of a new one. Throws IoError when the
    // folder cannot be locked or takes no new file.
    SetGuard(const std::string& folder, const std::string& name, const SetNames& names,
             const std::function<void()>& waiting = {}, const SetLock* held = nullptr);
    ~SetGuard();
    SetGuard(const SetGuard&) = delete;
    SetGuard& operator=(const SetGuard&) = delete;

    // What was found and done for interrupted runs: Spanish sentences,
    // none when there was nothing.
    const std::vector<std::string>& recovered() const { return recovered_; }

    // A new hidden file in the folder, named in the record before it exists.
    // Errors never name the hidden file: a failed create names the folder,
    // later ones `shownAs`. Removed when the guard goes unless it has taken
    // another name by then.
    File createTemporary(const std::string& shownAs = {});
    // Names the next `count` hidden files in the record at once, with one
    // flush, so that creating them needs none each: a hidden file's name
    // is on disk in the record before the file can be.
    void announce(std::int64_t count);

    // The swap of a staged set: the older files with the final names go to
    // hidden names reserved for them (empty files of this run's own), the
    // new files take the final names. Written and flushed before anything
    // moves. Paths are inside the folder; the hidden ones are this run's.
    struct NewFile {
        std::string temporary;
        std::string final;
    };
    struct OlderFile {
        std::string final;
        std::string aside;
    };
    void beginSwap(const std::vector<NewFile>& newFiles, const std::vector<OlderFile>& older);
    // Every new file has its name: what is left is removing the older ones.
    void swapDone();
    // The swap failed and every name is back as it was.
    void swapUndone();

    // Removes every hidden file of the record that is still there, then the
    // record; returns a sentence for each hidden file that could not be
    // removed (the record then stays, for the next run to finish). While a
    // swap is under way nothing is removed. Called by the destructor.
    std::vector<std::string> finish();

    // What a command that only reads (zelko-cli info, the join panel's
    // selection) says of interrupted runs before it reads a set: for every
    // record in the piece's folder about the chosen piece's name (or about
    // the set `stem`, when known), what the next split or join will do, or
    // that the record is not trusted. Writes, renames and removes nothing.
    static std::vector<std::string> describeInterrupted(const std::string& piecePath,
                                                        const std::string& stem,
                                                        const SetNames& names);

    // What a split or a join does before it reads a set: every trusted
    // record in the piece's folder about the chosen piece's name is
    // finished or undone under its set's lock, so that a set a killed run
    // left hidden is found. Returns the sentences to show.
    static std::vector<std::string> recoverInterrupted(const std::string& piecePath,
                                                       const SetNames& names,
                                                       const std::function<void()>& waiting = {});

    // This run's record file.
    const std::string& recordPath() const { return recordPath_; }

private:
    enum class Stage { Staging, Swapping, Done, Undone };
    void recoverRecords(const SetNames& names);
    void append(const std::string& text);
    std::string hiddenPath(std::int64_t number) const;
    std::int64_t hiddenNumber(const std::string& path) const;

    Folder folder_;
    std::string name_;
    std::optional<SetLock> lock_;
    RunRecord header_;
    std::string recordPath_;
    File record_;
    std::mutex mutex_;
    std::int64_t nextNumber_ = 0;
    std::int64_t announcedUpTo_ = 0;
    std::vector<std::string> announced_;
    Stage stage_ = Stage::Staging;
    bool finished_ = false;
    std::vector<std::string> recovered_;
};

}  // namespace zelko
