#pragma once

#include <stdexcept>
#include <string>

namespace zelko {

// A failed file operation. Carries the system's error number (or one of the
// layer's own: kShortRead, kShortWrite, kNot...), the path involved (for a
// copy, both) and a Spanish text that quotes them.
class IoError : public std::runtime_error {
public:
    enum class Op {
        Open,
        Create,
        // A new file in a folder: the path is the folder, never the hidden
        // name the file would have had.
        CreateIn,
        Size,
        Position,
        Seek,
        Read,
        Write,
        Close,
        Sync,
        Remove,
        Rename,
        // An older file with a name that new content must take.
        Replace,
        // From path() to otherPath() in one kernel step.
        Copy,
        // A set's lock file (fileio/SetLock.h).
        Lock
    };

    static constexpr int kShortRead = 100;
    static constexpr int kShortWrite = 101;
    // Names that lead to something other than a regular file or a folder.
    static constexpr int kNotRegularFifo = 102;
    static constexpr int kNotRegularDevice = 103;
    static constexpr int kNotRegularSocket = 104;
    // A folder whose entries may be added but never removed or renamed.
    static constexpr int kAppendOnlyFolder = 105;
    // A file of this program's own kind (a lock) that another user owns.
    static constexpr int kOtherOwner = 106;

    IoError(Op op, int code, std::string path);
    IoError(Op op, int code, std::string path, std::string otherPath);
    // The same failure, its text followed by what it left behind.
    IoError(const IoError& cause, const std::string& aftermath);

    Op op() const { return op_; }
    int code() const { return code_; }
    const std::string& path() const { return path_; }
    const std::string& otherPath() const { return otherPath_; }

    // The kNotRegular... code (or EISDIR) for a file type that is not a
    // regular file, as stat gives it.
    static int notRegularCode(unsigned mode);

    // One of the layer's own codes (kShortRead ... kOtherOwner), which
    // the message describes without a number: none is the system's.
    static bool isOwnCode(int code);

    // Spanish description of an error number, as the system would give it.
    static std::string reason(int code);

private:
    Op op_;
    int code_;
    std::string path_;
    std::string otherPath_;
};

}  // namespace zelko
