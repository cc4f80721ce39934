#include "fileio/SetGuard.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <sstream>
#include <thread>

#include "fileio/FileSystem.h"
#include "fileio/IoError.h"

namespace zelko {
namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(100);
// Far more than the record of a 999-piece split.
constexpr std::int64_t kMaxRecordBytes = std::int64_t{16} << 20;

// FNV-1a: the same on every machine and every build, so that runs of any
// version agree on the names.
std::string hashOf(const std::string& name) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const unsigned char c : name) {
        hash = (hash ^ c) * 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Names may hold any byte but "/" and NUL; in hexadecimal they hold none of
// the record's separators.
std::string toHex(const std::string& text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : text) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

std::optional<std::string> fromHex(const std::string& hex) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        return -1;
    };
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string text;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        // A name never holds "/" or NUL: such a line was not ours.
        if (high < 0 || low < 0 || (high == 0 && low == 0) || (high == 2 && low == 15)) {
            return std::nullopt;
        }
        text += static_cast<char>(high * 16 + low);
    }
    if (text.empty() || text == "." || text == "..") {
        return std::nullopt;
    }
    return text;
}

std::string displayFolder(const std::string& folder) {
    return folder.empty() ? std::string("./") : folder;
}

std::string baseName(const std::string& folder, const std::string& path) {
    return path.substr(folder.size());
}

// The inode a name holds, or 0 when none (0 is no inode any file has).
std::uint64_t inodeAt(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(st.st_ino);
}

bool nameTaken(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// An interrupted run's record, as read back.
struct Record {
    std::string name;
    std::vector<std::string> announced;
    struct Move {
        std::string from;
        std::string to;
        std::uint64_t inode = 0;
    };
    // A new file's hidden name, its final name and its inode.
    std::vector<Move> newFiles;
    // An older file's name, its hidden name and the inode of the empty file
    // that held that hidden name until the older file took it.
    std::vector<Move> older;
    bool swapping = false;
    bool done = false;
};

Record parseRecord(const std::string& folder, const std::string& text) {
    Record record;
    std::istringstream lines(text);
    std::string line;
    bool planned = false;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string tag, first, second;
        std::uint64_t inode = 0;
        fields >> tag;
        if (tag == "zelko-run") {
            fields >> first >> second;
            record.name = fromHex(second).value_or("");
        } else if (tag == "t" && (fields >> first)) {
            if (auto name = fromHex(first)) {
                record.announced.push_back(folder + *name);
            }
        } else if ((tag == "n" || tag == "a") && (fields >> first >> second >> inode)) {
            auto from = fromHex(first);
            auto to = fromHex(second);
            if (from && to) {
                (tag == "n" ? record.newFiles : record.older)
                    .push_back({folder + *from, folder + *to, inode});
            }
        } else if (tag == "s") {
            planned = true;
        } else if (tag == "d" && planned) {
            record.done = true;
        }
    }
    record.swapping = planned;
    return record;
}

void removeIfThere(const std::string& path) {
    if (!removeFile(path) && errno != ENOENT) {
        throw IoError(IoError::Op::Remove, errno, path);
    }
}

// Every new file is still there and can take its name: the swap can end.
bool canComplete(const Record& record) {
    for (const auto& file : record.newFiles) {
        if (inodeAt(file.to) == file.inode) {
            continue;
        }
        if (inodeAt(file.from) != file.inode) {
            return false;
        }
        if (!nameTaken(file.to)) {
            continue;
        }
        // Taken: only by the older file, still waiting to be moved aside.
        bool olderWaiting = false;
        for (const auto& older : record.older) {
            olderWaiting |= older.from == file.to && inodeAt(older.to) == older.inode;
        }
        if (!olderWaiting) {
            return false;
        }
    }
    return true;
}

void complete(const Record& record) {
    for (const auto& file : record.newFiles) {
        if (inodeAt(file.from) == file.inode) {
            renameFile(file.from, file.to);
        }
    }
    for (const auto& older : record.older) {
        // An older file that no new one replaces (a set's file that goes
        // with it) and that was not moved aside yet, its hidden name still
        // the run's own empty file: the swap removes it too.
        const bool replaced = std::any_of(record.newFiles.begin(), record.newFiles.end(),
                                          [&](const auto& file) { return file.to == older.from; });
        if (!replaced && inodeAt(older.to) == older.inode) {
            removeIfThere(older.from);
        }
        removeIfThere(older.to);
    }
}

void rollBack(const Record& record) {
    for (const auto& file : record.newFiles) {
        if (inodeAt(file.to) == file.inode) {
            removeIfThere(file.to);
        }
        if (inodeAt(file.from) == file.inode) {
            removeIfThere(file.from);
        }
    }
    for (const auto& older : record.older) {
        if (!nameTaken(older.to)) {
            continue;
        }
        if (inodeAt(older.to) == older.inode) {
            removeIfThere(older.to);
        } else if (!renameIfFree(older.to, older.from)) {
            throw IoError(IoError::Op::Rename, EEXIST, older.from);
        }
    }
}

// Finishes or undoes what the record says; returns the sentence.
std::string recover(const std::string& folder, const Record& record) {
    const std::string where = displayFolder(folder);
    std::string sentence;
    if (record.done) {
        for (const auto& older : record.older) {
            removeIfThere(older.to);
        }
        sentence = guard_texts::olderCopiesRemoved(record.name, where);
    } else if (record.swapping && canComplete(record)) {
        complete(record);
        sentence = guard_texts::completed(record.name, where);
    } else if (record.swapping) {
        rollBack(record);
        sentence = guard_texts::restored(record.name, where);
    }
    // Whatever hidden file is left holds nothing of either set.
    bool removedAny = false;
    for (const auto& path : record.announced) {
        if (nameTaken(path)) {
            removeIfThere(path);
            removedAny = true;
        }
    }
    if (sentence.empty() && removedAny) {
        sentence = guard_texts::temporariesRemoved(record.name, where);
    }
    return sentence;
}

}  // namespace

std::string SetGuard::lockName(const std::string& name) {
    return ".zelko-lock-" + hashOf(name);
}

std::string SetGuard::recordName(const std::string& name) {
    return ".zelko-run-" + hashOf(name);
}

SetGuard::SetGuard(std::string folder, const std::string& name,
                   const std::function<void()>& waiting)
    : folder_(std::move(folder)),
      name_(name),
      lockPath_(folder_ + lockName(name)),
      recordPath_(folder_ + recordName(name)) {
    const std::string where = displayFolder(folder_);
    for (;;) {
        // Read-only is enough for flock: a lock file that another user
        // created (in a shared folder) locks all the same.
        int fd;
        bool created = false;
        do {
            fd = ::open(lockPath_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno == ENOENT) {
            created = true;
            do {
                fd =
                    ::open(lockPath_.c_str(),
                           O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
            } while (fd < 0 && errno == EINTR);
            if (fd < 0 && errno == EEXIST) {
                continue;
            }
        }
        if (fd < 0) {
            throw IoError(IoError::Op::CreateIn, errno, where);
        }
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            const int error = errno;
            // Nobody can hold a lock on it yet: a run waiting to lock it
            // finds the name gone and looks again.
            if (created) {
                removeFile(lockPath_);
            }
            ::close(fd);
            throw IoError(IoError::Op::CreateIn, error, where);
        }
        if (!S_ISREG(st.st_mode)) {
            ::close(fd);
            throw IoError(IoError::Op::CreateIn, EEXIST, where);
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EINTR) {
                continue;
            }
            if (error != EWOULDBLOCK) {
                if (created) {
                    removeFile(lockPath_);
                }
                throw IoError(IoError::Op::CreateIn, error, where);
            }
            if (waiting) {
                waiting();
            }
            std::this_thread::sleep_for(kPollInterval);
            continue;
        }
        // The owner before removes the file as it lets go: a lock on a file
        // that no longer has the name locks nothing.
        if (inodeAt(lockPath_) != static_cast<std::uint64_t>(st.st_ino)) {
            ::close(fd);
            continue;
        }
        lockFd_ = fd;
        break;
    }
    try {
        struct stat st;
        if (::lstat(recordPath_.c_str(), &st) != 0) {
            return;
        }
        if (!S_ISREG(st.st_mode)) {
            removeIfThere(recordPath_);
            return;
        }
        File file = File::openExisting(recordPath_, OpenMode::ReadOnly);
        const std::int64_t size = std::min(file.size(), kMaxRecordBytes);
        std::string text(static_cast<std::size_t>(size), '\0');
        file.readExact(text.data(), size);
        file.close();
        Record record = parseRecord(folder_, text);
        if (record.name.empty()) {
            record.name = name;
        }
        recovered_ = recover(folder_, record);
        removeIfThere(recordPath_);
        syncDirectory(folder_);
    } catch (...) {
        removeFile(lockPath_);
        ::close(lockFd_);
        throw;
    }
}

SetGuard::~SetGuard() {
    if (!finished_) {
        finish();
    }
    // Removed while still held, so that a run waiting on this file looks
    // again and takes a new one.
    removeFile(lockPath_);
    ::close(lockFd_);
}

void SetGuard::append(const std::string& text) {
    if (!record_.isOpen()) {
        try {
            record_ = File::createExclusive(recordPath_);
        } catch (const IoError& error) {
            throw IoError(IoError::Op::CreateIn, error.code(), displayFolder(folder_));
        }
        const std::string header = "zelko-run 1 " + toHex(name_) + "\n";
        record_.writeExact(header.data(), static_cast<std::int64_t>(header.size()));
    }
    record_.writeExact(text.data(), static_cast<std::int64_t>(text.size()));
}

void SetGuard::announce(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    append("t " + toHex(baseName(folder_, path)) + "\n");
    announced_.push_back(path);
}

File SetGuard::createTemporary(const std::string& shownAs) {
    return File::createTemporaryIn(folder_, shownAs,
                                   [this](const std::string& path) { announce(path); });
}

void SetGuard::beginSwap(const std::vector<NewFile>& newFiles,
                         const std::vector<OlderFile>& older) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string plan;
    for (const auto& file : newFiles) {
        plan += "n " + toHex(baseName(folder_, file.temporary)) + " " +
                toHex(baseName(folder_, file.final)) + " " +
                std::to_string(inodeAt(file.temporary)) + "\n";
    }
    for (const auto& file : older) {
        plan += "a " + toHex(baseName(folder_, file.final)) + " " +
                toHex(baseName(folder_, file.aside)) + " " + std::to_string(inodeAt(file.aside)) +
                "\n";
    }
    plan += "s\n";
    append(plan);
    record_.sync();
    syncDirectory(folder_);
    stage_ = Stage::Swapping;
}

void SetGuard::swapDone() {
    std::lock_guard<std::mutex> lock(mutex_);
    stage_ = Stage::Done;
    // Should this line not make it, the next run finds the new files in
    // place and completes the swap all the same.
    try {
        append("d\n");
    } catch (const IoError&) {
    }
}

void SetGuard::swapUndone() {
    std::lock_guard<std::mutex> lock(mutex_);
    stage_ = Stage::Undone;
}

std::vector<std::string> SetGuard::finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    std::vector<std::string> kept;
    if (!record_.isOpen()) {
        return kept;
    }
    // A swap that was neither completed nor undone: the next run sorts it.
    if (stage_ == Stage::Swapping) {
        return kept;
    }
    for (const auto& path : announced_) {
        if (!removeFile(path) && errno != ENOENT) {
            kept.push_back(guard_texts::hiddenFileKept(path, IoError::reason(errno)));
        }
    }
    if (kept.empty()) {
        try {
            record_.close();
        } catch (const IoError&) {
        }
        removeFile(recordPath_);
    }
    return kept;
}

std::string SetGuard::recoverInterrupted(const std::string& folder, const std::string& name) {
    // The lock file alone is what a run killed before its record leaves.
    struct stat st;
    if (name.empty() || (::lstat((folder + recordName(name)).c_str(), &st) != 0 &&
                         ::lstat((folder + lockName(name)).c_str(), &st) != 0)) {
        return {};
    }
    const SetGuard guard(folder, name);
    return guard.recovered();
}

}  // namespace zelko
