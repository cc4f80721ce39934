#include "fileio/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

#include "fileio/IoError.h"

namespace zelko {

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool directoryExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::int64_t> fileSize(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        return std::nullopt;
    }
    return st.st_size;
}

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino)};
}

void renameFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        throw IoError(IoError::Op::Rename, errno, to);
    }
}

bool renameIfFree(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    // A file system that cannot keep a name free in the same step: look,
    // then rename (a file created in between is the only thing missed).
    if (errno == EINVAL || errno == ENOSYS) {
        struct stat st;
        if (::lstat(to.c_str(), &st) == 0) {
            return false;
        }
        renameFile(from, to);
        return true;
    }
    throw IoError(IoError::Op::Rename, errno, to);
}

void syncDirectory(const Folder& folder) {
    const std::string path = folder.systemPath();
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        throw IoError(IoError::Op::Sync, errno, path);
    }
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    const int error = errno;
    ::close(fd);
    // Some file systems cannot flush a folder; that is no failure.
    if (result != 0 && error != EINVAL && error != ENOTSUP) {
        throw IoError(IoError::Op::Sync, error, path);
    }
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(Folder(folder).systemPath()),
                                                  ::closedir);
    if (!dir) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

ExistingName inspectExistingName(const std::string& path) {
    ExistingName name;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        return name;
    }
    name.exists = true;
    // A link is replaced as a name: nothing is written where it leads.
    if (S_ISLNK(st.st_mode)) {
        return name;
    }
    if (!S_ISREG(st.st_mode)) {
        name.obstacle = IoError::notRegularCode(st.st_mode);
        return name;
    }
    name.regular = true;
    // Set-user and set-group bits never pass to a file this program wrote.
    name.permissions = st.st_mode & 01777;
    if ((st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        name.obstacle = EACCES;
    }
    return name;
}

bool folderOnlyTakesNewNames(const Folder& folder) {
    const int fd = ::open(folder.systemPath(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    // File systems without attributes answer ENOTTY: nothing is held back.
    const bool appendOnly = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL);
    ::close(fd);
    return appendOnly;
}

CompanionOwners::CompanionOwners(const Folder& folder, const std::string& piece) {
    struct stat dir {};
    struct stat file {};
    if (::stat(folder.systemPath(), &dir) != 0) {
        return;
    }
    shared_ = (dir.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    // Without the piece (a set started from its other files), the folder's
    // owner stands for whoever made the set.
    owner_ = ::stat(piece.c_str(), &file) == 0 ? file.st_uid : dir.st_uid;
}

bool CompanionOwners::trusted(const std::string& path) const {
    struct stat st {};
    if (!shared_ || ::lstat(path.c_str(), &st) != 0) {
        return true;
    }
    return st.st_uid == owner_;
}

bool removeFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

int createDirectory(const std::string& path) {
    return ::mkdir(path.c_str(), 0777) == 0 ? 0 : errno;
}

std::string absolutePath(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    std::error_code ec;
    auto abs = std::filesystem::absolute(path, ec);
    return ec ? path : abs.string();
}

}  // namespace zelko
