#pragma once

// What this process holds open, to catch files a command forgets to close.

#include <dirent.h>

#include <filesystem>
#include <string>

namespace zelko::test {

// Open descriptors of this process, to catch files left open.
inline int openDescriptorCount() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir)) {
            ++count;
        }
        ::closedir(dir);
    }
    return count;
}

// Open descriptors of this process on files under a folder: unlike the
// plain count, not moved by what libraries open and close on their own.
inline int openDescriptorsUnder(const std::string& folder) {
    int count = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        const auto target = std::filesystem::read_symlink(entry.path(), linkError).string();
        if (!linkError && target.rfind(folder, 0) == 0) {
            ++count;
        }
    }
    return count;
}

}  // namespace zelko::test
