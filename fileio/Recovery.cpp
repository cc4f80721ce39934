#include "fileio/Recovery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "fileio/Catalog.h"
#include "fileio/FileSystem.h"
#include "fileio/GuardTexts.h"
#include "fileio/IoError.h"
#include "fileio/SetLock.h"

namespace zelko {
namespace {

// The name holds the file the run recorded: this user's, the same inode on
// the same device, the same size and modification time. A file the run
// moved since it recorded it has a change time no earlier; one it did not
// move, the very same.
bool holds(const std::string& path, const FileStamp& recorded, bool movedSince) {
    const std::optional<FileStamp> now = stampAt(path);
    return now && now->owner == ::geteuid() && now->device == recorded.device &&
           now->inode == recorded.inode && now->size == recorded.size &&
           now->modifiedNs == recorded.modifiedNs &&
           (movedSince ? now->changedNs >= recorded.changedNs
                       : now->changedNs == recorded.changedNs);
}

bool taken(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// A hidden file of the run that holds nothing of either set: this user's
// regular file, the one the record says it created when it says so.
bool isOwnTemporary(const std::string& path, const RunRecord::Temporary& temporary) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        return false;
    }
    return !temporary.created ||
           *temporary.created == FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                                              static_cast<std::uint64_t>(st.st_ino)};
}

void removeIfThere(const std::string& path) {
    if (!removeFile(path) && errno != ENOENT) {
        throw IoError(IoError::Op::Remove, errno, path);
    }
}

class Applier {
public:
    Applier(const Folder& folder, const RunRecord& record) : folder_(folder), record_(record) {}

    std::string hidden(std::int64_t number) const { return folder_ / record_.hiddenName(number); }
    std::string final(const std::string& name) const { return folder_ / name; }

    bool newAtFinal(const RunRecord::NewFile& file) const {
        return holds(final(file.final), file.stamp, true);
    }
    bool newAtHidden(const RunRecord::NewFile& file) const {
        return holds(hidden(file.hidden), file.stamp, false);
    }
    // The run's own new file at its name, with less than it wrote: a power
    // cut kept the name and not all the bytes (the same inode and
    // modification time, which come back with the rename, and a smaller
    // size). It never held anything but what the run wrote.
    bool newCutShort(const RunRecord::NewFile& file) const {
        const std::optional<FileStamp> now = stampAt(final(file.final));
        return now && now->owner == ::geteuid() && now->device == file.stamp.device &&
               now->inode == file.stamp.inode && now->modifiedNs == file.stamp.modifiedNs &&
               now->size < file.stamp.size;
    }
    bool olderAtFinal(const RunRecord::OlderFile& file) const {
        return holds(final(file.final), file.stamp, false);
    }
    bool olderAside(const RunRecord::OlderFile& file) const {
        return holds(hidden(file.aside), file.stamp, true);
    }
    bool placeholderThere(const RunRecord::OlderFile& file) const {
        return holds(hidden(file.aside), file.placeholder, false);
    }
    const RunRecord::OlderFile* olderNamed(const std::string& name) const {
        for (const auto& older : record_.older) {
            if (older.final == name) {
                return &older;
            }
        }
        return nullptr;
    }

    // Every new file is where the run left it, and each name it is to take
    // is free or held by the older file it replaces.
    bool canComplete() const {
        for (const auto& file : record_.newFiles) {
            if (newAtFinal(file)) {
                continue;
            }
            if (!newAtHidden(file)) {
                return false;
            }
            const RunRecord::OlderFile* older = olderNamed(file.final);
            if (taken(final(file.final)) && !(older && olderAtFinal(*older))) {
                return false;
            }
        }
        return true;
    }

    void complete() {
        for (const auto& file : record_.newFiles) {
            if (!newAtHidden(file)) {
                continue;
            }
            const RunRecord::OlderFile* older = olderNamed(file.final);
            if (older && olderAtFinal(*older)) {
                removeIfThere(final(file.final));
            }
            if (!renameIfFree(hidden(file.hidden), final(file.final))) {
                throw IoError(IoError::Op::Create, EEXIST, final(file.final));
            }
        }
        for (const auto& older : record_.older) {
            const bool replaced =
                std::any_of(record_.newFiles.begin(), record_.newFiles.end(),
                            [&](const auto& file) { return file.final == older.final; });
            if (!replaced && olderAtFinal(older)) {
                // A file of the older set that no new one replaces goes with it.
                removeIfThere(final(older.final));
            } else if (!replaced && !olderAside(older) && taken(final(older.final))) {
                kept(final(older.final));
            }
            dropAside(older);
        }
    }

    void rollBack() {
        for (const auto& file : record_.newFiles) {
            // A new piece cut short goes too: left alone, it could be taken
            // for a whole set of its own (a numbered f.001).
            if (newAtFinal(file) || newCutShort(file)) {
                removeIfThere(final(file.final));
            } else if (newAtHidden(file)) {
                removeIfThere(hidden(file.hidden));
            }
        }
        for (const auto& older : record_.older) {
            if (olderAside(older)) {
                if (!renameIfFree(hidden(older.aside), final(older.final))) {
                    sentences_.push_back(
                        guard_texts::olderStillAside(final(older.final), hidden(older.aside)));
                    settled_ = false;
                    keep_.insert(older.aside);
                }
            } else if (placeholderThere(older)) {
                removeIfThere(hidden(older.aside));
            } else if (!olderAtFinal(older) && taken(final(older.final))) {
                kept(final(older.final));
            }
        }
    }

    void removeOlder() {
        for (const auto& older : record_.older) {
            dropAside(older);
        }
    }

    // Whatever hidden file of the run is left holds nothing of either set.
    bool removeTemporaries() {
        bool removed = false;
        for (const auto& temporary : record_.temporaries) {
            const std::string path = hidden(temporary.number);
            if (keep_.count(temporary.number) != 0 || !taken(path)) {
                continue;
            }
            const bool holdsOlder =
                std::any_of(record_.older.begin(), record_.older.end(),
                            [&](const auto& older) { return holds(path, older.stamp, true); });
            if (!holdsOlder && isOwnTemporary(path, temporary)) {
                removeIfThere(path);
                removed = true;
            } else {
                settled_ = false;
            }
        }
        return removed;
    }

    void kept(const std::string& path) { sentences_.push_back(guard_texts::changedFileKept(path)); }

    Recovered result() { return {std::move(sentences_), settled_}; }
    std::vector<std::string>& sentences() { return sentences_; }

private:
    void dropAside(const RunRecord::OlderFile& older) {
        if (olderAside(older) || placeholderThere(older)) {
            removeIfThere(hidden(older.aside));
        }
    }

    const Folder& folder_;
    const RunRecord& record_;
    std::vector<std::string> sentences_;
    std::set<std::int64_t> keep_;
    bool settled_ = true;
};

}  // namespace

std::vector<std::string> recordFilesIn(const Folder& folder, const std::string& setName) {
    const std::string prefix =
        std::string(RunRecord::kFilePrefix) + (setName.empty() ? "" : SetLock::hashOf(setName));
    std::vector<std::string> paths;
    for (const std::string& name : namesIn(folder.path())) {
        if (name.compare(0, prefix.size(), prefix) == 0) {
            paths.push_back(folder / name);
        }
    }
    return paths;
}

FoundRecord checkRecord(const Folder& folder, const std::string& path, const SetNames& names) {
    FoundRecord found;
    found.path = path;
    auto refuse = [&](std::string why) {
        found.problem = std::move(why);
        return found;
    };
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return refuse(errno == ELOOP ? _("es un enlace") : IoError::reason(errno));
    }
    struct stat st;
    std::string text;
    bool readable = ::fstat(fd, &st) == 0;
    if (readable && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1 &&
        st.st_size <= kMaxRunRecordBytes) {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                readable = false;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    if (!readable) {
        return refuse(_("no se puede leer"));
    }
    if (!S_ISREG(st.st_mode)) {
        return refuse(_("no es un fichero regular"));
    }
    if (st.st_uid != ::geteuid()) {
        return refuse(_("pertenece a otro usuario"));
    }
    if (st.st_nlink != 1) {
        return refuse(_("tiene otros nombres"));
    }
    if (st.st_size > kMaxRunRecordBytes) {
        return refuse(_("es demasiado grande"));
    }
    if (st.st_size == 0) {
        found.empty = true;
        return refuse(_("está vacío"));
    }
    std::string why;
    std::optional<RunRecord> record = parseRunRecord(text, why);
    if (!record) {
        return refuse(why);
    }
    found.setName = record->setName;
    struct stat here;
    if (record->owner != ::geteuid()) {
        return refuse(_("es de otro usuario"));
    }
    if (::stat(folder.systemPath(), &here) != 0 ||
        static_cast<std::uint64_t>(here.st_dev) != record->folderDevice ||
        static_cast<std::uint64_t>(here.st_ino) != record->folderInode) {
        return refuse(_("es de otra carpeta"));
    }
    if (folder / RunRecord::fileName(record->setName, record->runId) != path) {
        return refuse(_("su nombre no es el de su contenido"));
    }
    std::set<std::int64_t> announced;
    for (const auto& temporary : record->temporaries) {
        announced.insert(temporary.number);
    }
    auto ofTheSet = [&](const std::string& name) { return names && names(record->setName, name); };
    for (const auto& file : record->newFiles) {
        if (!ofTheSet(file.final)) {
            return refuse(formatText(_("nombra {1}, que no es un fichero de {2}"),
                                     {file.final, record->setName}));
        }
        if (announced.count(file.hidden) == 0) {
            return refuse(_("nombra un fichero oculto que no creó"));
        }
    }
    for (const auto& file : record->older) {
        if (!ofTheSet(file.final)) {
            return refuse(formatText(_("nombra {1}, que no es un fichero de {2}"),
                                     {file.final, record->setName}));
        }
        if (announced.count(file.aside) == 0) {
            return refuse(_("nombra un fichero oculto que no creó"));
        }
    }
    found.record = std::move(record);
    return found;
}

NextStep nextStep(const Folder& folder, const RunRecord& record) {
    if (record.done) {
        return NextStep::RemoveOlder;
    }
    if (!record.swapping) {
        return NextStep::RemoveTemporaries;
    }
    return Applier(folder, record).canComplete() ? NextStep::Complete : NextStep::RollBack;
}

std::string nextStepText(const Folder& folder, const RunRecord& record) {
    const std::string where = folder.shown();
    switch (nextStep(folder, record)) {
        case NextStep::Complete:
            return guard_texts::willComplete(record.setName, where);
        case NextStep::RollBack:
            return guard_texts::willUndo(record.setName, where);
        case NextStep::RemoveOlder:
            return guard_texts::willRemoveOlder(record.setName, where);
        case NextStep::RemoveTemporaries:
            break;
    }
    return guard_texts::willRemoveTemporaries(record.setName, where);
}

Recovered applyRecord(const Folder& folder, const RunRecord& record) {
    const std::string where = folder.shown();
    Applier applier(folder, record);
    std::string sentence;
    switch (nextStep(folder, record)) {
        case NextStep::RemoveOlder:
            applier.removeOlder();
            sentence = guard_texts::olderCopiesRemoved(record.setName, where);
            break;
        case NextStep::Complete:
            applier.complete();
            sentence = guard_texts::completed(record.setName, where);
            break;
        case NextStep::RollBack:
            applier.rollBack();
            sentence = guard_texts::restored(record.setName, where);
            break;
        case NextStep::RemoveTemporaries:
            break;
    }
    const bool removed = applier.removeTemporaries();
    if (sentence.empty() && removed) {
        sentence = guard_texts::temporariesRemoved(record.setName, where);
    }
    if (!sentence.empty()) {
        applier.sentences().insert(applier.sentences().begin(), sentence);
    }
    return applier.result();
}

}  // namespace zelko
