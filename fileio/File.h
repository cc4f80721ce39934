#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "fileio/Folder.h"
#include "fileio/OpenMode.h"

namespace zelko {

// An open file, closed when the object goes away. Every operation is checked
// and throws IoError on failure; sizes and offsets are 64-bit.
class File {
public:
    // Opens an existing regular file at position 0. Anything else is refused
    // before it can block: a folder (EISDIR), a FIFO, a device or a socket
    // (IoError::kNotRegular...).
    static File openExisting(const std::string& path, OpenMode mode);
    // Creates the file, or truncates an existing one, open for writing. It
    // follows links: the engines never use it for their results.
    static File create(const std::string& path);
    // Creates a new file that must not exist yet, never through a link; open
    // for reading and writing.
    static File createExclusive(const std::string& path);
    // Creates a new file that must not exist yet, as createExclusive, with
    // its first bytes already in it when it takes its name: a run killed
    // meanwhile leaves no file rather than an empty one (where the file
    // system makes unnamed files; elsewhere the name comes first).
    static File createExclusiveWith(const std::string& path, const std::string& firstBytes);
    // Creates a new hidden file with a name of its own in the folder. Errors
    // never name the hidden file: a failed create names the folder, and
    // later ones `shownAs` (the name the file is going to take), if given.
    static File createTemporaryIn(const Folder& folder, const std::string& shownAs = {});
    // The same, calling `beforeCreate` with each path it tries before
    // creating it, so that the name can be written down where a later run
    // finds it should this one be killed.
    static File createTemporaryIn(const Folder& folder, const std::string& shownAs,
                                  const std::function<void(const std::string& path)>& beforeCreate);

    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // The name errors quote.
    void setShownAs(std::string shownAs) { shownAs_ = std::move(shownAs); }
    const std::string& shownPath() const { return shownAs_.empty() ? path_ : shownAs_; }

    std::int64_t size() const;
    std::int64_t position() const;
    void seek(std::int64_t offset);
    // Reads exactly n bytes; fewer remaining fails with IoError::kShortRead.
    void readExact(void* data, std::int64_t n);
    // Reads exactly n bytes at an offset without moving the position.
    void readExactAt(void* data, std::int64_t n, std::int64_t offset);
    // Writes all n bytes (retrying partial writes); fails if the system stops
    // taking them.
    void writeExact(const void* data, std::int64_t n);
    // Flushes data and metadata to the disk.
    void sync();
    // Asks the system to start writing the data written so far to the disk
    // without waiting for it, so that a later sync() finds little left to
    // do. Only a hint: nothing is reported, and sync() stays needed.
    void startWriteback() noexcept;
    // Writes the range's data to the disk and waits for it, so that a long
    // flush can be done in steps with a look at a cancel between them. Only
    // part of a flush: sync() stays needed, and reports any error.
    void flushRange(std::int64_t offset, std::int64_t length) noexcept;
    // Sets the permission bits (as chmod takes them).
    void setPermissions(unsigned mode);
    void close();

private:
    File(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    static File createWithFlags(const std::string& path, int flags);
    // Reads at the position (offset < 0) or at an offset, until n bytes.
    void readFully(void* data, std::int64_t n, std::int64_t offset);

    int fd_ = -1;
    std::string path_;
    std::string shownAs_;
};

}  // namespace zelko
