#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fileio/Folder.h"
#include "fileio/RunRecord.h"

namespace zelko {

// Whether `name` is a name a set called `stem` gives its files: a piece or
// a companion (its checksum list, its .crc). Supplied by the set formats.
using SetNames = std::function<bool(const std::string& stem, const std::string& name)>;

// A run's record found in a folder. A record is input, not an order: it is
// trusted only when everything in it can be shown to come from a run of
// this user in this folder, and a record that is not is left where it is.
struct FoundRecord {
    // The record file, inside the folder.
    std::string path;
    // Set when every check passed.
    std::optional<RunRecord> record;
    // Why not, in Spanish.
    std::string problem;
    // The set the record is about, as far as it says.
    std::string setName;
    // A record file of this user that a run killed as it created it left
    // empty: it says nothing, and can go.
    bool empty = false;
};

// The record files of the folder: those of the set `setName`, or every one
// when it is empty. Reads nothing but names.
std::vector<std::string> recordFilesIn(const Folder& folder, const std::string& setName);

// Reads and checks one record file, writing nothing. The record must be a
// regular file of this user (not followed through a link, with no other
// name), in the writer's format, stating this user and this folder's
// device and inode, its name matching its set and run, and naming only
// files of its set (`names`) and hidden files of its own run.
FoundRecord checkRecord(const Folder& folder, const std::string& path, const SetNames& names);

// What the next run will do for a checked record.
enum class NextStep { Complete, RollBack, RemoveOlder, RemoveTemporaries };
NextStep nextStep(const Folder& folder, const RunRecord& record);
// The sentence a command that only reads says of it.
std::string nextStepText(const Folder& folder, const RunRecord& record);

// Finishes or undoes what a checked record says, its set's lock held
// alone. Every file it renames, replaces or removes is this user's and has
// exactly the stamp the run recorded (a file the run moved since may have
// a later change time: a rename sets it); any other file with one of the
// names is kept, and named. `settled` is false when the record must stay
// (an older file still hidden because its name is taken).
struct Recovered {
    std::vector<std::string> sentences;
    bool settled = true;
};
Recovered applyRecord(const Folder& folder, const RunRecord& record);

}  // namespace zelko
