#pragma once

// The states a folder may be left in by a power cut at each point of a
// traced run (support/DiskTrace.h), built in user space. After a power cut
// the disk holds what was made durable: a file's data up to its last flush
// (fsync, fdatasync), a folder's names up to the folder's last flush. Three
// rules make the states, at every point of the trace:
//
//   Kill      everything up to the point, as a killed process leaves it.
//   Durable   only what is durable there; then the folder's names that
//             came later, in order, cut after any step (a rename is three
//             steps: the target's old entry goes, the source's entry goes,
//             the target's new entry appears), with the files' data still
//             only what is durable.
//   LeftOut   everything up to the point but one change not yet durable,
//             and what depends on it: the later writes to the same file (a
//             file's data reaches the disk in the order it was written),
//             the later changes of the same names (a folder's entries do),
//             and any later change that could not have been made without
//             it (a rename whose source is not there).
//
// A write left out may also have its first sectors (512 bytes) on disk and
// not the rest. The states made at the last point are marked afterResult:
// what a run that said it was done may leave.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "support/DiskTrace.h"

namespace zelko::test {

struct CrashFile {
    std::string bytes;
    unsigned mode = 0600;
    bool operator==(const CrashFile&) const = default;
};

struct CrashState {
    // Name -> the trace's file number, or kFolderEntry for a folder.
    std::map<std::string, int> names;
    // What each file with a name holds.
    std::map<int, CrashFile> files;
    // How the state was made, for a failure's message (the first way found).
    std::string how;
    // A power cut may leave it after the run's last operation: once the run
    // returned, and said what it did. (It may also be made earlier.)
    bool afterResult = false;
    static constexpr int kFolderEntry = -1;
};

enum class CrashRule { Kill, Durable, LeftOut };
inline constexpr CrashRule kCrashRules[] = {CrashRule::Kill, CrashRule::Durable,
                                            CrashRule::LeftOut};
const char* crashRuleName(CrashRule rule);

struct CrashExploration {
    // Distinct states, in the order first made.
    std::vector<CrashState> states;
    // Points of the trace (the start and after each change), states made
    // under each rule, and how many of those were new.
    std::size_t points = 0;
    std::map<CrashRule, std::size_t> made;
    std::map<CrashRule, std::size_t> distinct;
    // More distinct states than the bound: the rest were not kept.
    bool capped = false;
    std::string summary() const;
};

CrashExploration exploreCrashStates(const Trace& trace, std::size_t maxStates);

}  // namespace zelko::test
