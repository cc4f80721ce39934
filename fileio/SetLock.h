#pragma once

#include <functional>
#include <string>

namespace zelko {

// One run at a time for the files of the sets of one folder: a flock on
// the folder itself (opened read-only as a folder). Readers of a set (a
// join, zelko-cli info) share it; a run that writes a set's names (a split,
// a join into that folder) holds it alone.
//
// The folder is locked, not a file in it: a name in a shared folder (one
// with the sticky bit, as /tmp) can be taken by any user before this one
// comes, and a lock file another user made could stop this user's work for
// as long as it stays. A folder's flock needs no file; it is held only
// while the run that took it lives, and the kernel lets it go when that run
// ends however it ends, so that a run killed at any point leaves no lock
// behind. Two runs exclude each other whoever runs them, since every user
// that can read the folder locks the same object.
//
// The price: one folder, one writer at a time, whatever set it writes. A
// split of one set waits while another set of the same folder is being
// split or joined into it (it says so, as it waits, and can be stopped), and
// a join writing beside its pieces under another name takes one lock, not
// two. Runs of different sets in one folder are rare, and quick next to the
// time a user takes to start the next; a lock per set would need a file per
// set, which is what another user can plant.
//
// Lock files an older version made (`.zelko-lock-` and the set's hash) are
// not used: whoever made them, they stop nothing. A regular one of this
// user's is removed by a run that holds the folder alone; any other is left
// as it is.
class SetLock {
public:
    enum class Mode { Shared, Exclusive };
    // What the command that takes it does in the folder.
    enum class Use {
        // Writes the set's names: the lock must be had.
        Writes,
        // Reads the pieces for a join that writes elsewhere: not taken in a
        // folder this user may not read as a folder (no run of this user can
        // list the set there to rewrite it either).
        ReadsPieces,
        // Only reads (zelko-cli info): as ReadsPieces, and it removes no
        // file.
        OnlyReads,
    };

    // Waits while another run holds the folder against this mode, calling
    // `waiting` about every 100 ms (it may throw, as a progress callback
    // does, to stop the wait; nothing has changed then). `folder` ends with
    // its separator (empty: the working folder); `name` is the set's name.
    // Throws IoError naming the folder when it cannot be locked (see Use
    // for when the lock is not taken).
    SetLock(const std::string& folder, const std::string& name, Mode mode,
            const std::function<void()>& waiting = {}, Use use = Use::Writes);
    ~SetLock();
    SetLock(const SetLock&) = delete;
    SetLock& operator=(const SetLock&) = delete;

    // The folder that is locked, as given.
    const std::string& path() const { return path_; }

    // The name an older version's lock file of the set had, and the hash
    // every hidden name of the set carries.
    static std::string fileName(const std::string& name);
    static std::string hashOf(const std::string& name);

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace zelko
