#pragma once

// Every call of the program that changes one folder on disk, in order, as
// the link-time wrappers (tests/support/FaultInjection.cpp) see it: which
// file each descriptor names, the bytes each write put where, each name
// given, moved or removed, each flush of a file or of the folder. A power
// cut's states are built from it (tests/support/CrashStates.h).

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zelko::test {

// One change, in the terms a crash model needs. Files are numbered by the
// trace: the files already in the folder first, then each one the run
// creates (a named file or an O_TMPFILE one).
struct DiskOp {
    enum class Kind {
        Create,      // `name` (none for O_TMPFILE) leads to the new, empty `file`
        Link,        // `name` now leads to `file` (linkat of an O_TMPFILE file)
        Rename,      // `name` moves to `to`, replacing it unless `noReplace`
        Unlink,      // `name` goes
        Mkdir,       // `name` is a new, empty folder
        Write,       // `bytes` at `offset` of `file`
        Truncate,    // `file` is cut or zero-extended to `offset` bytes
        Chmod,       // `file` takes the permission bits `mode`
        FileSync,    // fsync or fdatasync of `file`: its data is on disk
        FolderSync,  // fsync of the folder: its names are on disk
        Hint,        // sync_file_range, flock: nothing a crash keeps
    };
    Kind kind = Kind::Hint;
    std::string call;  // the system call, for the messages
    std::string name;
    std::string to;
    bool noReplace = false;
    int file = -1;
    std::int64_t offset = 0;
    std::string bytes;
    unsigned mode = 0;

    // A namespace change (kept on disk by a folder flush) or a data change
    // (kept by the file's own flush).
    bool changesNames() const {
        return (kind == Kind::Create && !name.empty()) || kind == Kind::Link ||
               kind == Kind::Rename || kind == Kind::Unlink || kind == Kind::Mkdir;
    }
    bool changesData() const {
        return kind == Kind::Write || kind == Kind::Truncate || kind == Kind::Chmod;
    }
    std::string text() const;
};

struct TracedFile {
    std::string bytes;
    unsigned mode = 0600;
};

struct Trace {
    // The folder as it was when recording began: name -> file, and what
    // each file held (all of it on disk).
    std::map<std::string, int> names;
    std::map<int, TracedFile> files;
    std::vector<std::string> folders;
    std::vector<DiskOp> ops;
    // The device and inode each file had in the traced run, for the
    // stamps a run's record keeps.
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> identities;
    // Calls the recorder could not place: a change outside the folder, a
    // descriptor it does not know, a flag it does not model. A test fails
    // on any.
    std::vector<std::string> problems;
};

// Records the calls that change `folder` (ending with "/") from now until
// stop(); the files already there are the trace's first.
void startTrace(const std::string& folder);
Trace stopTrace();

// The wrappers' side: each makes the real call, and records it while a
// trace runs.
namespace traced {
int open(const char* path, int flags, mode_t mode);
ssize_t write(int fd, const void* buf, size_t n);
ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset);
ssize_t copyFileRange(int in, off_t* inOffset, int out, off_t* outOffset, size_t n, unsigned flags);
int ftruncate(int fd, off_t length);
int fallocate(int fd, int mode, off_t offset, off_t length);
int fsync(int fd, bool dataOnly);
int syncFileRange(int fd, off_t offset, off_t n, unsigned flags);
int fchmod(int fd, mode_t mode);
int flock(int fd, int operation);
int close(int fd);
int unlink(const char* path);
int rename(const char* from, const char* to);
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags);
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags);
int mkdir(const char* path, mode_t mode);
}  // namespace traced

}  // namespace zelko::test
