#pragma once

// Everything a folder holds, name by name: the kind of file, its inode and
// its bytes (or a link's target), so that a test can show that a command
// changed nothing there.

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "support/TempFiles.h"

namespace zelko::test {

struct Entry {
    unsigned mode = 0;
    std::uint64_t inode = 0;
    std::vector<char> bytes;
    bool operator==(const Entry&) const = default;
};

using FolderSnapshot = std::map<std::string, Entry>;

inline FolderSnapshot snapshotOf(const std::string& folder) {
    FolderSnapshot snapshot;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string path = entry.path().string();
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            continue;
        }
        Entry& e = snapshot[entry.path().filename().string()];
        e.mode = st.st_mode;
        e.inode = st.st_ino;
        if (S_ISREG(st.st_mode)) {
            e.bytes = readBytes(path);
        } else if (S_ISLNK(st.st_mode)) {
            const std::string target = std::filesystem::read_symlink(path).string();
            e.bytes.assign(target.begin(), target.end());
        }
    }
    return snapshot;
}

// The names that differ, for a failure's message.
inline std::string differences(const FolderSnapshot& before, const FolderSnapshot& after) {
    std::string text;
    for (const auto& [name, entry] : before) {
        const auto now = after.find(name);
        if (now == after.end()) {
            text += " -" + name;
        } else if (!(now->second == entry)) {
            text += " ~" + name;
        }
    }
    for (const auto& [name, entry] : after) {
        if (before.count(name) == 0) {
            text += " +" + name;
        }
    }
    return text;
}

}  // namespace zelko::test
