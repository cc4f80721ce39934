#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fileio/Folder.h"

namespace zelko {

// True if a file (not a directory) has this name; never fails.
bool fileExists(const std::string& path);
// True if a directory has this name; never fails.
bool directoryExists(const std::string& path);
// Size of the named file, or empty when it has none (missing, a folder).
std::optional<std::int64_t> fileSize(const std::string& path);
// Renames a file, replacing whatever file had the new name; throws IoError.
void renameFile(const std::string& from, const std::string& to);
// Renames a file unless the new name is taken (then false, nothing done);
// throws IoError for any other failure.
bool renameIfFree(const std::string& from, const std::string& to);
// Flushes a folder's entries (a rename or a new name) to the disk; throws
// IoError.
void syncDirectory(const Folder& folder);
// The identity of the file a name leads to (links followed), or empty when
// the name leads nowhere.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> fileIdentity(const std::string& path);
// True when the folder carries the append-only attribute (chattr +a): new
// names may be added there, but none removed or renamed. Never fails.
bool folderOnlyTakesNewNames(const Folder& folder);
// Which files beside a set count as evidence about it (a checksum list,
// recovery data): in a folder that only its owner may write to, every
// file there is that user's doing (or root's); in one that others may
// write to (group or world writable, as /tmp), only the files of the
// pieces' owner are, since anybody else could have planted theirs.
class CompanionOwners {
public:
    // `piece`: the set's chosen piece (a file in `folder`).
    CompanionOwners(const Folder& folder, const std::string& piece);
    // Whether the file at `path` (lstat: a link counts as its own owner's)
    // may be used; true when it cannot be told (the file is gone: reading
    // it then fails on its own).
    bool trusted(const std::string& path) const;
    bool sharedFolder() const { return shared_; }

private:
    bool shared_ = false;
    std::uint32_t owner_ = 0;
};
// An existing name that a new file is to take by a rename, as lstat sees it.
struct ExistingName {
    bool exists = false;
    bool regular = false;
    // 0 when a new file may take the name; otherwise why it must be kept:
    // EISDIR, an IoError::kNotRegular... code, or EACCES for a file that is
    // write-protected (no write permission for anybody) or that this user
    // may not write, as cp and a shell redirection would refuse it.
    int obstacle = 0;
    // Permission bits of an existing regular file, for its replacement.
    unsigned permissions = 0;
};
ExistingName inspectExistingName(const std::string& path);
// The longest file name (one path component) the host takes, in bytes.
inline constexpr std::size_t kMaxNameLength = 255;
// The names in a folder (empty for the working folder), sorted; empty when
// it cannot be read. "." and ".." are left out.
std::vector<std::string> namesIn(const std::string& folder);
// Removes a file; returns false (errno set) when it could not.
bool removeFile(const std::string& path);
// Creates a directory; returns 0 or the system's error number.
int createDirectory(const std::string& path);
// The path made absolute against the working directory (unchanged if it
// already is).
std::string absolutePath(const std::string& path);

}  // namespace zelko
