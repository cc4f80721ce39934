#include "fileio/StagedFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fileio/Catalog.h"
#include "fileio/FileSystem.h"
#include "fileio/IoError.h"
#include "fileio/PathParts.h"
#include "fileio/SetGuard.h"

namespace zelko {
namespace {

// In a folder with the sticky bit only the file's owner, the folder's or
// root may rename or remove a name.
bool mayMoveAside(const std::string& path, uid_t owner) {
    const uid_t me = ::geteuid();
    if (me == 0 || owner == me) {
        return true;
    }
    struct stat st;
    if (::stat(Folder::of(path).systemPath(), &st) != 0) {
        return true;
    }
    return (st.st_mode & S_ISVTX) == 0 || st.st_uid == me;
}

}  // namespace

StagedFiles::StagedFiles(const std::string& folder) : folder_(folder) {}

StagedFiles::StagedFiles(const std::string& folder, SetGuard& guard)
    : folder_(folder), guard_(&guard) {}

StagedFiles::~StagedFiles() {
    if (!committed_) {
        for (const auto& entry : entries_) {
            removeFile(entry.temporary);
        }
    }
}

void StagedFiles::checkFolder(const std::string& folder) {
    const Folder where(folder);
    if (folderOnlyTakesNewNames(where)) {
        throw IoError(IoError::Op::CreateIn, IoError::kAppendOnlyFolder, where.shown());
    }
}

void StagedFiles::checkName(const std::string& finalPath) {
    struct stat st;
    if (::lstat(finalPath.c_str(), &st) != 0) {
        return;
    }
    // A link is replaced as a name, whatever it leads to.
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        throw IoError(IoError::Op::Create, IoError::notRegularCode(st.st_mode), finalPath);
    }
    if (!mayMoveAside(finalPath, st.st_uid)) {
        throw IoError(IoError::Op::Replace, EPERM, finalPath);
    }
}

void StagedFiles::expect(std::int64_t count) {
    if (guard_ && count > 0) {
        guard_->announce(count);
    }
}

File StagedFiles::create(const std::string& finalPath) {
    File file =
        guard_ ? guard_->createTemporary(finalPath) : File::createTemporaryIn(folder_, finalPath);
    entries_.push_back({file.path(), finalPath});
    return file;
}

void StagedFiles::retire(const std::string& finalPath) {
    retired_.push_back(finalPath);
}

std::vector<std::string> StagedFiles::finalPaths() const {
    std::vector<std::string> paths;
    for (const auto& entry : entries_) {
        paths.push_back(entry.final);
    }
    return paths;
}

std::vector<SetGuard::OlderFile> StagedFiles::reserveAsides() {
    std::vector<std::string> finals;
    for (const auto& entry : entries_) {
        finals.push_back(entry.final);
    }
    finals.insert(finals.end(), retired_.begin(), retired_.end());
    std::vector<std::string> existing;
    for (const auto& final : finals) {
        struct stat st;
        if (::lstat(final.c_str(), &st) != 0) {
            if (errno == ENOENT) {
                continue;
            }
            throw IoError(IoError::Op::Replace, errno, final);
        }
        if (S_ISDIR(st.st_mode)) {
            throw IoError(IoError::Op::Replace, EISDIR, final);
        }
        existing.push_back(final);
    }
    expect(static_cast<std::int64_t>(existing.size()));
    std::vector<SetGuard::OlderFile> older;
    try {
        for (const auto& final : existing) {
            File holder = guard_ ? guard_->createTemporary() : File::createTemporaryIn(folder_);
            older.push_back({final, holder.path()});
            holder.close();
        }
    } catch (...) {
        for (const auto& file : older) {
            removeFile(file.aside);
        }
        throw;
    }
    return older;
}

std::string StagedFiles::rollBack(const std::vector<SetGuard::OlderFile>& older,
                                  std::size_t movedAside, std::size_t renamed) {
    std::vector<std::string> newNames;
    for (size_t i = 0; i < renamed; ++i) {
        if (::rename(entries_[i].final.c_str(), entries_[i].temporary.c_str()) != 0) {
            newNames.push_back(namePart(entries_[i].final));
        }
    }
    std::vector<std::string> hiddenOlder;
    for (size_t i = 0; i < older.size(); ++i) {
        if (i < movedAside) {
            // Never over a file that somebody else gave the name since:
            // the older one then stays hidden, for the next run to restore
            // once the name is free.
            bool back = false;
            try {
                back = renameIfFree(older[i].aside, older[i].final);
            } catch (const IoError&) {
            }
            if (!back) {
                hiddenOlder.push_back(namePart(older[i].final));
            }
        } else {
            removeFile(older[i].aside);
        }
    }
    if (newNames.empty() && hiddenOlder.empty()) {
        if (guard_) {
            guard_->swapUndone();
        }
        return {};
    }
    // A second failure while putting names back (a disk that turned
    // read-only half way): say what is where. The record stays, and the
    // next run with this set in the folder finishes or undoes the swap.
    auto list = [](const std::vector<std::string>& names) {
        std::string text;
        for (const auto& name : names) {
            text += (text.empty() ? "" : ", ") + name;
        }
        return text;
    };
    if (!newNames.empty() && !hiddenOlder.empty()) {
        return formatText(_("No se ha podido deshacer el cambio de partes: tienen ya el contenido "
                            "nuevo {1}; el contenido anterior de {2} está apartado en ficheros "
                            "ocultos (.zelko-*) de la carpeta {3}; la próxima operación con este "
                            "juego en la carpeta lo terminará o lo deshará"),
                          {list(newNames), list(hiddenOlder), folder_.shown()});
    }
    if (!newNames.empty()) {
        return formatText(_("No se ha podido deshacer el cambio de partes: tienen ya el contenido "
                            "nuevo {1}; la próxima operación con este juego en la carpeta lo "
                            "terminará o lo deshará"),
                          {list(newNames)});
    }
    if (!hiddenOlder.empty()) {
        return formatText(_("No se ha podido deshacer el cambio de partes: el contenido anterior "
                            "de {1} está apartado en ficheros ocultos (.zelko-*) de la carpeta "
                            "{2}; la próxima operación con este juego en la carpeta lo terminará "
                            "o lo deshará"),
                          {list(hiddenOlder), folder_.shown()});
    }
    return _(
        "No se ha podido deshacer el cambio de partes: la próxima operación con este juego "
        "en la carpeta lo terminará o lo deshará");
}

void StagedFiles::commit() {
    // Hidden names of this run's own for the older files, each held by an
    // empty file, so that moving an older file there can replace nothing
    // but that.
    const std::vector<SetGuard::OlderFile> older = reserveAsides();
    if (guard_) {
        std::vector<SetGuard::NewFile> newFiles;
        for (const auto& entry : entries_) {
            newFiles.push_back({entry.temporary, entry.final});
        }
        try {
            guard_->beginSwap(newFiles, older);
        } catch (...) {
            for (const auto& file : older) {
                removeFile(file.aside);
            }
            throw;
        }
    }
    size_t movedAside = 0;
    size_t renamed = 0;
    try {
        // First no final name is left to an older file, so that a run that
        // stops halfway can never show older pieces beside new ones.
        for (const auto& file : older) {
            if (::rename(file.final.c_str(), file.aside.c_str()) != 0) {
                throw IoError(IoError::Op::Replace, errno, file.final);
            }
            ++movedAside;
        }
        // A rename never follows a link at the new name. A name taken since
        // the older file went aside belongs to somebody else: it is kept.
        for (const auto& entry : entries_) {
            if (!renameIfFree(entry.temporary, entry.final)) {
                throw IoError(IoError::Op::Create, EEXIST, entry.final);
            }
            ++renamed;
        }
        // Every new name on disk before an older file goes: else a power
        // cut can keep an older file's removal (or the record's) and lose
        // the new file's name, and leave neither set whole.
        syncDirectory(folder_);
    } catch (const IoError& error) {
        const std::string left = rollBack(older, movedAside, renamed);
        if (left.empty()) {
            throw;
        }
        throw IoError(error, left);
    } catch (...) {
        rollBack(older, movedAside, renamed);
        throw;
    }
    committed_ = true;
    if (guard_) {
        guard_->swapDone();
    }
    for (const auto& file : older) {
        removeFile(file.aside);
    }
}

}  // namespace zelko
