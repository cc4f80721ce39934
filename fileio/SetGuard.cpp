#include "fileio/SetGuard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "fileio/FileSystem.h"
#include "fileio/IoError.h"
#include "fileio/PathParts.h"

namespace zelko {
namespace {

// The record is about the chosen name: the name is one of its files, or of
// its set's.
bool about(const RunRecord& record, const std::string& chosenName, const SetNames& names) {
    auto named = [&](const auto& files) {
        return std::any_of(files.begin(), files.end(),
                           [&](const auto& file) { return file.final == chosenName; });
    };
    return named(record.newFiles) || named(record.older) ||
           (names && names(record.setName, chosenName));
}

void removeIfThere(const std::string& path) {
    if (!removeFile(path) && errno != ENOENT) {
        throw IoError(IoError::Op::Remove, errno, path);
    }
}

bool ofStem(const std::string& recordPath, const Folder& folder, const std::string& stem) {
    const std::string prefix = std::string(RunRecord::kFilePrefix) + SetLock::hashOf(stem);
    return !stem.empty() && recordPath.compare(folder.path().size(), prefix.size(), prefix) == 0;
}

// Why this user can change nothing in the folder (a read-only mount, a
// folder of another user's): 0 when it can.
int unchangeable(const Folder& folder) {
    if (::faccessat(AT_FDCWD, folder.systemPath(), W_OK | X_OK, AT_EACCESS) == 0) {
        return 0;
    }
    return errno == EROFS || errno == EACCES || errno == EPERM ? errno : 0;
}

}  // namespace

SetGuard::SetGuard(const std::string& folder, const std::string& name, const SetNames& names,
                   const std::function<void()>& waiting, const SetLock* held)
    : folder_(folder), name_(name) {
    if (held == nullptr) {
        lock_.emplace(folder_.path(), name, SetLock::Mode::Exclusive, waiting);
    }
    struct stat st;
    if (::stat(folder_.systemPath(), &st) != 0) {
        throw IoError(IoError::Op::CreateIn, errno, folder_.shown());
    }
    header_.runId = RunRecord::newRunId();
    header_.owner = ::geteuid();
    header_.folderDevice = static_cast<std::uint64_t>(st.st_dev);
    header_.folderInode = static_cast<std::uint64_t>(st.st_ino);
    header_.setName = name;
    recordPath_ = folder_ / RunRecord::fileName(name, header_.runId);
    recoverRecords(names);
}

void SetGuard::recoverRecords(const SetNames& names) {
    bool changed = false;
    for (const std::string& path : recordFilesIn(folder_, name_)) {
        if (path == recordPath_) {
            continue;
        }
        const FoundRecord found = checkRecord(folder_, path, names);
        if (found.empty) {
            removeIfThere(path);
            continue;
        }
        if (!found.record) {
            recovered_.push_back(guard_texts::recordNotTrusted(path, found.problem));
            continue;
        }
        // Another set whose name has the same hash: not this guard's.
        if (found.record->setName != name_) {
            continue;
        }
        const std::optional<FileStamp> checked = stampAt(path);
        Recovered done = applyRecord(folder_, *found.record);
        changed = true;
        recovered_.insert(recovered_.end(), done.sentences.begin(), done.sentences.end());
        if (done.settled && checked && stampAt(path) == checked) {
            removeIfThere(path);
        }
    }
    if (changed) {
        syncDirectory(folder_);
    }
}

SetGuard::~SetGuard() {
    if (!finished_) {
        finish();
    }
}

std::string SetGuard::hiddenPath(std::int64_t number) const {
    return folder_ / header_.hiddenName(number);
}

std::int64_t SetGuard::hiddenNumber(const std::string& path) const {
    const std::string prefix = folder_ / (".zelko-" + header_.runId + "-");
    if (path.compare(0, prefix.size(), prefix) != 0) {
        throw IoError(IoError::Op::Rename, EINVAL, path);
    }
    return std::stoll(path.substr(prefix.size()));
}

void SetGuard::append(const std::string& text) {
    if (!record_.isOpen()) {
        try {
            record_ = File::createExclusiveWith(recordPath_, header_.headerLine() + text);
            // On disk, under its name, before the hidden file it announces
            // is created: else a power cut can keep that file and lose the
            // record (its bytes or its name), and no run ever removes it.
            record_.sync();
            syncDirectory(folder_);
        } catch (const IoError& error) {
            throw IoError(IoError::Op::CreateIn, error.code(), folder_.shown());
        }
        return;
    }
    record_.writeExact(text.data(), static_cast<std::int64_t>(text.size()));
}

File SetGuard::createTemporary(const std::string& shownAs) {
    for (int attempt = 0;; ++attempt) {
        std::int64_t number = 0;
        std::string path;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            number = ++nextNumber_;
            path = hiddenPath(number);
            if (number > announcedUpTo_) {
                const bool flushed = !record_.isOpen();
                append(RunRecord::temporaryLine(number));
                announcedUpTo_ = number;
                // A line not on disk when the file is created: a power cut
                // can keep the file and not the line, and the next run
                // would not know the file for this run's.
                if (!flushed) {
                    record_.sync();
                }
            }
            announced_.push_back(path);
        }
        try {
            File file = File::createExclusive(path);
            file.setShownAs(shownAs);
            struct stat st;
            if (::fstat(file.fd(), &st) == 0) {
                std::lock_guard<std::mutex> lock(mutex_);
                append(RunRecord::createdLine(number, static_cast<std::uint64_t>(st.st_dev),
                                              static_cast<std::uint64_t>(st.st_ino)));
            }
            return file;
        } catch (const IoError& error) {
            // A name of this run's that something else took: never used.
            if (error.code() != EEXIST || attempt >= 100) {
                throw IoError(IoError::Op::CreateIn, error.code(), folder_.shown());
            }
            std::lock_guard<std::mutex> lock(mutex_);
            announced_.erase(std::remove(announced_.begin(), announced_.end(), path),
                             announced_.end());
        }
    }
}

void SetGuard::announce(std::int64_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    announcedUpTo_ = std::max(announcedUpTo_, nextNumber_);
    std::string lines;
    for (std::int64_t i = 1; i <= count; ++i) {
        lines += RunRecord::temporaryLine(announcedUpTo_ + i);
    }
    const bool flushed = !record_.isOpen();
    append(lines);
    if (!flushed) {
        record_.sync();
    }
    announcedUpTo_ += count;
}

void SetGuard::beginSwap(const std::vector<NewFile>& newFiles,
                         const std::vector<OlderFile>& older) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto stamp = [](const std::string& path) {
        const std::optional<FileStamp> found = stampAt(path);
        if (!found) {
            throw IoError(IoError::Op::Replace, errno, path);
        }
        return *found;
    };
    std::string plan;
    for (const auto& file : newFiles) {
        plan += RunRecord::newFileLine(
            {hiddenNumber(file.temporary), namePart(file.final), stamp(file.temporary)});
    }
    for (const auto& file : older) {
        plan += RunRecord::olderFileLine(
            {namePart(file.final), stamp(file.final), hiddenNumber(file.aside), stamp(file.aside)});
    }
    plan += RunRecord::kSwapLine;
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
        append(std::string(RunRecord::kDoneLine));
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
    // After a swap the older files were removed; else this removes what
    // is left of the run's hidden files.
    bool removed = stage_ == Stage::Done;
    for (const auto& path : announced_) {
        if (removeFile(path)) {
            removed = true;
        } else if (errno != ENOENT) {
            kept.push_back(guard_texts::hiddenFileKept(path, IoError::reason(errno)));
        }
    }
    // The removals on disk before the record's: else a power cut can keep
    // the record's and not a hidden file's, which no run then removes.
    if (kept.empty() && removed) {
        try {
            syncDirectory(folder_);
        } catch (const IoError&) {
            // The record stays: the next run removes what is left.
            return kept;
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

std::vector<std::string> SetGuard::describeInterrupted(const std::string& piecePath,
                                                       const std::string& stem,
                                                       const SetNames& names) {
    const Folder folder = Folder::of(piecePath);
    const std::string chosen = namePart(piecePath);
    std::vector<std::string> sentences;
    for (const std::string& path : recordFilesIn(folder, {})) {
        const FoundRecord found = checkRecord(folder, path, names);
        if (found.empty) {
            continue;
        }
        if (found.record) {
            if (about(*found.record, chosen, names) || ofStem(path, folder, stem)) {
                sentences.push_back(nextStepText(folder, *found.record));
            }
        } else if (ofStem(path, folder, stem) ||
                   (!found.setName.empty() && names && names(found.setName, chosen))) {
            sentences.push_back(guard_texts::recordNotTrusted(path, found.problem));
        }
    }
    return sentences;
}

std::vector<std::string> SetGuard::recoverInterrupted(const std::string& piecePath,
                                                      const SetNames& names,
                                                      const std::function<void()>& waiting) {
    const Folder folder = Folder::of(piecePath);
    const std::string chosen = namePart(piecePath);
    std::vector<std::string> sentences;
    std::set<std::string> done;
    for (const std::string& path : recordFilesIn(folder, {})) {
        const FoundRecord found = checkRecord(folder, path, names);
        if (!found.record) {
            if (!found.setName.empty() && names && names(found.setName, chosen)) {
                sentences.push_back(guard_texts::recordNotTrusted(path, found.problem));
            }
            continue;
        }
        const std::string& set = found.record->setName;
        if (!about(*found.record, chosen, names) || !done.insert(set).second) {
            continue;
        }
        // Nothing the record asks can be done in a folder that takes no
        // change. Hidden files left, or older copies, do not change what
        // the set's names hold: the set is read as it is, and the record
        // stays for a run that can act on it. A swap half done leaves the
        // names holding two sets: it cannot be read.
        if (const int code = unchangeable(folder)) {
            const NextStep step = nextStep(folder, *found.record);
            if (step == NextStep::RemoveTemporaries || step == NextStep::RemoveOlder) {
                sentences.push_back(
                    guard_texts::recordLeftAsIs(set, folder.shown(), IoError::reason(code), path));
                continue;
            }
            const std::string named = found.record->newFiles.empty()
                                          ? path
                                          : folder / found.record->newFiles.front().final;
            throw IoError(IoError(IoError::Op::Replace, code, named),
                          nextStepText(folder, *found.record));
        }
        // Checked again once the set is held: a run still at work has its
        // record there, and ends it.
        const SetGuard guard(folder.path(), set, names, waiting);
        sentences.insert(sentences.end(), guard.recovered().begin(), guard.recovered().end());
    }
    return sentences;
}

}  // namespace zelko
