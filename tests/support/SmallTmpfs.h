/*
 * Mounts a tmpfs of a chosen size over a temporary folder, so that a test can run out of space
 * there. A failed mount leaves mounted() false and the cause in reason(), so a test asks mounted()
 * before it relies on the limit.
 */
#pragma once

// A nearly full disk for one test.

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/TempFiles.h"

namespace zelko::test {

// A small tmpfs mounted for one test (needs root); unmounted at the end.
class SmallTmpfs {
public:
    explicit SmallTmpfs(std::int64_t bytes) {
        if (::geteuid() != 0 || dir_.path().empty()) {
            reason_ = "mounting a tmpfs needs root";
            return;
        }
        std::string options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
            reason_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    // The unmount runs before dir_ is destroyed, so the folder is no longer a mount point when
    // TempDir removes it.
    ~SmallTmpfs() {
        if (mounted_) {
            ::umount2(dir_.path().c_str(), MNT_DETACH);
        }
    }
    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    std::string dir() const { return dir_.dir(); }
    std::vector<std::string> names() const { return dir_.names(); }

private:
    TempDir dir_;
    bool mounted_ = false;
    std::string reason_;
};

}  // namespace zelko::test
