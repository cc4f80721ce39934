#include "fileio/StagedFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fileio/FileSystem.h"
#include "fileio/IoError.h"

namespace zelko {
namespace {

// A hidden name of this run's own in the folder: an empty file holds it, so
// that moving an older file there can replace nothing but that.
std::string reserveHiddenName(const std::string& folder) {
    File holder = File::createTemporaryIn(folder);
    std::string path = holder.path();
    holder.close();
    return path;
}

}  // namespace

StagedFiles::StagedFiles(std::string folder) : folder_(std::move(folder)) {}

StagedFiles::~StagedFiles() {
    if (!committed_) {
        for (const auto& entry : entries_) {
            removeFile(entry.temporary);
        }
    }
}

void StagedFiles::checkFolder(const std::string& folder) {
    if (folderOnlyTakesNewNames(folder)) {
        throw IoError(IoError::Op::CreateIn, IoError::kAppendOnlyFolder,
                      folder.empty() ? std::string("./") : folder);
    }
}

void StagedFiles::checkName(const std::string& finalPath) {
    struct stat st;
    if (::lstat(finalPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        throw IoError(IoError::Op::Create, EISDIR, finalPath);
    }
}

File StagedFiles::create(const std::string& finalPath) {
    File file = File::createTemporaryIn(folder_, finalPath);
    entries_.push_back({file.path(), finalPath});
    return file;
}

std::vector<std::string> StagedFiles::finalPaths() const {
    std::vector<std::string> paths;
    for (const auto& entry : entries_) {
        paths.push_back(entry.final);
    }
    return paths;
}

void StagedFiles::commit() {
    struct MovedAside {
        std::string final;
        std::string aside;
    };
    std::vector<MovedAside> movedAside;
    size_t renamed = 0;
    try {
        // First no final name is left to an older file, so that a run that
        // stops halfway can never show older pieces beside new ones.
        for (const auto& entry : entries_) {
            struct stat st;
            if (::lstat(entry.final.c_str(), &st) != 0) {
                if (errno == ENOENT) {
                    continue;
                }
                throw IoError(IoError::Op::Replace, errno, entry.final);
            }
            if (S_ISDIR(st.st_mode)) {
                throw IoError(IoError::Op::Replace, EISDIR, entry.final);
            }
            const std::string aside = reserveHiddenName(folder_);
            if (::rename(entry.final.c_str(), aside.c_str()) != 0) {
                const int error = errno;
                removeFile(aside);
                throw IoError(IoError::Op::Replace, error, entry.final);
            }
            movedAside.push_back({entry.final, aside});
        }
        // A rename never follows a link at the new name: the new file takes
        // the name, whatever held it.
        for (const auto& entry : entries_) {
            if (::rename(entry.temporary.c_str(), entry.final.c_str()) != 0) {
                throw IoError(IoError::Op::Rename, errno, entry.final);
            }
            ++renamed;
        }
    } catch (...) {
        for (size_t i = 0; i < renamed; ++i) {
            ::rename(entries_[i].final.c_str(), entries_[i].temporary.c_str());
        }
        for (const auto& moved : movedAside) {
            ::rename(moved.aside.c_str(), moved.final.c_str());
        }
        throw;
    }
    committed_ = true;
    for (const auto& moved : movedAside) {
        removeFile(moved.aside);
    }
}

}  // namespace zelko
