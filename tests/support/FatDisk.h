#pragma once

// A FAT image mounted through fusefat for the test's life: a disk that
// ignores letter case, as the USB media that pieces travel on. Where the
// tools or FUSE are missing it mounts nothing and says why, for the test to
// skip:
//
//     test::FatDisk disk;
//     if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempFiles.h"

namespace zelko::test {

class FatDisk {
public:
    FatDisk() {
        if (std::system("command -v fusefat >/dev/null && command -v mkfs.vfat >/dev/null") != 0 ||
            !std::filesystem::exists("/dev/fuse")) {
            whyNot_ = "needs fusefat, mkfs.vfat and /dev/fuse";
            return;
        }
        std::filesystem::create_directory(path_);
        const std::string img = image_.file("fat.img");
        if (std::system(("mkfs.vfat -C '" + img + "' 4096 >/dev/null 2>&1 && fusefat -o rw+ '" +
                         img + "' '" + path_ + "' >/dev/null 2>&1")
                            .c_str()) != 0) {
            whyNot_ = "this machine mounts no FUSE file system";
            return;
        }
        mounted_ = true;
    }
    ~FatDisk() {
        if (mounted_) {
            std::system(
                ("fusermount -u '" + path_ + "' 2>/dev/null || umount '" + path_ + "'").c_str());
        }
    }
    FatDisk(const FatDisk&) = delete;
    FatDisk& operator=(const FatDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& whyNot() const { return whyNot_; }
    // The mounted disk's root, without a separator at the end.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    TempDir image_;
    std::string path_ = image_.file("disk");
    bool mounted_ = false;
    std::string whyNot_;
};

}  // namespace zelko::test
