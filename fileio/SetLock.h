#pragma once

#include <functional>
#include <string>

namespace zelko {

// One run at a time for the files of one set in one folder: a flock on a
// hidden file of the folder named after the set (`.zelko-lock-` and a hash
// of the set's name). Readers of a set (a join, zelko-cli info) share it;
// a run that writes the set's names (a split, a join into that folder)
// holds it alone.
//
// The lock file is input like any other file of the folder: one that is a
// link, a FIFO, a folder or another user's file is never used, and the
// command stops with that file named.
class SetLock {
public:
    enum class Mode { Shared, Exclusive };
    // What the command that takes it does in the folder.
    enum class Use {
        // Writes the set's names: the lock must be had; its last holder
        // removes the file.
        Writes,
        // Reads the pieces for a join that writes elsewhere: not taken in a
        // folder this user may not add files to (no run of this user can
        // write the set's names there either).
        ReadsPieces,
        // Only reads (zelko-cli info): as ReadsPieces, and it removes no
        // lock file it did not make.
        OnlyReads,
    };

    // Waits while another run holds the set against this mode, calling
    // `waiting` about every 100 ms (it may throw, as a progress callback
    // does, to stop the wait; nothing has changed then). `folder` ends with
    // its separator (empty: the working folder). Throws IoError naming the
    // lock file when it is in the way, or the folder when it takes no new
    // file (see Use for when the lock is not taken).
    SetLock(const std::string& folder, const std::string& name, Mode mode,
            const std::function<void()>& waiting = {}, Use use = Use::Writes);
    ~SetLock();
    SetLock(const SetLock&) = delete;
    SetLock& operator=(const SetLock&) = delete;

    const std::string& path() const { return path_; }

    // The hidden name, and the hash every hidden name of the set carries.
    static std::string fileName(const std::string& name);
    static std::string hashOf(const std::string& name);

private:
    std::string path_;
    Mode mode_;
    Use use_;
    int fd_ = -1;
    // This lock made the file.
    bool created_ = false;
};

}  // namespace zelko
