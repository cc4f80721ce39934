#pragma once

#include <string>
#include <vector>

#include "fileio/File.h"
#include "fileio/Folder.h"
#include "fileio/SetGuard.h"

namespace zelko {

// New files written under hidden temporary names in one folder, which take
// their final names together once every one is complete. Until then no
// final name changes: a failure or a cancel removes the temporaries and
// leaves older files with those names as they were, and a run that is
// killed leaves only hidden names behind.
class StagedFiles {
public:
    // The folder ends with its separator (empty: the working folder).
    explicit StagedFiles(const std::string& folder);
    // With the set's guard: every hidden file is named in its record before
    // it exists and the swap is written there before it begins, so that the
    // next run can finish or undo a run that was killed.
    StagedFiles(const std::string& folder, SetGuard& guard);
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Throw IoError when a final name can never be taken: the folder does
    // not let names be removed or renamed, a folder or another file that is
    // not a regular file (a FIFO, a device, a socket) holds the name, or an
    // older file holds it in a folder with the sticky bit (as /tmp) where
    // only its owner or the folder's may remove it. They read nothing but
    // names and attributes, so they run before data moves.
    static void checkFolder(const std::string& folder);
    static void checkName(const std::string& finalPath);

    // The number of files that create() will make: their hidden names go
    // in the guard's record at once (one flush for all).
    void expect(std::int64_t count);
    // Creates the hidden file that will become finalPath, open for writing.
    File create(const std::string& finalPath);

    // An older file that goes with the set but has no new file to take its
    // name: it is moved aside with the others and removed with them.
    void retire(const std::string& finalPath);

    // Moves any older files with the final names aside, gives the new files
    // their names in the order they were created (the last one last) and
    // then removes the older files. A name that something outside this run
    // took after the older file went aside is never replaced: the commit
    // then fails with EEXIST. Should a step fail, every name goes back to
    // how it was before the error leaves. The caller flushes the files
    // whose content must be on disk before they carry their names.
    void commit();

    // The final names, in order.
    std::vector<std::string> finalPaths() const;

private:
    std::vector<SetGuard::OlderFile> reserveAsides();
    // Puts every name back after a failed swap: the new files taken back
    // under their hidden names, the older ones given their names again.
    // Empty when all went back; else what is where, for the message.
    std::string rollBack(const std::vector<SetGuard::OlderFile>& older, std::size_t movedAside,
                         std::size_t renamed);

    struct Entry {
        std::string temporary;
        std::string final;
    };
    Folder folder_;
    SetGuard* guard_ = nullptr;
    std::vector<Entry> entries_;
    std::vector<std::string> retired_;
    bool committed_ = false;
};

}  // namespace zelko
