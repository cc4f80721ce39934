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

    // Waits while another run holds the set against this mode, calling
    // `waiting` about every 100 ms (it may throw, as a progress callback
    // does, to stop the wait; nothing has changed then). `folder` ends with
    // its separator (empty: the working folder). Throws IoError naming the
    // lock file when it is in the way, or the folder when it takes no new
    // file. A reader's lock (`readerOnly`) in a folder this user may not
    // add files to is not taken: no run of this user can write the set's
    // names there either.
    SetLock(const std::string& folder, const std::string& name, Mode mode,
            const std::function<void()>& waiting = {}, bool readerOnly = false);
    ~SetLock();
    SetLock(const SetLock&) = delete;
    SetLock& operator=(const SetLock&) = delete;

    Mode mode() const { return mode_; }
    // False only for a reader's lock that could not be taken (see above).
    bool held() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    // The hidden name, and the hash every hidden name of the set carries.
    static std::string fileName(const std::string& name);
    static std::string hashOf(const std::string& name);

private:
    std::string path_;
    Mode mode_;
    int fd_ = -1;
};

}  // namespace zelko
