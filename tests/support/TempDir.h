#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zelko::test {

// A folder of its own for one test, removed with everything in it.
class TempDir {
public:
    explicit TempDir(const std::string& base = "/tmp") {
        std::string pattern = base + "/zelko-test-XXXXXX";
        if (char* made = ::mkdtemp(pattern.data())) {
            path_ = made;
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, ending with "/".
    std::string dir() const { return path_ + "/"; }
    std::string file(const std::string& name) const { return dir() + name; }
    const std::string& path() const { return path_; }

    // Names of everything in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            result.push_back(entry.path().filename().string());
        }
        std::sort(result.begin(), result.end());
        return result;
    }

private:
    std::string path_;
};

// Bytes that differ from position to position, so that a piece taken from
// the wrong offset never matches.
inline std::vector<char> patternBytes(std::int64_t size, std::uint64_t seed = 7) {
    std::vector<char> bytes(static_cast<size_t>(size));
    std::uint64_t state = seed;
    for (size_t i = 0; i < bytes.size(); i += 8) {
        // splitmix64: fast, and every 8 bytes differ.
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        std::memcpy(bytes.data() + i, &z, std::min<size_t>(8, bytes.size() - i));
    }
    return bytes;
}

inline void writeBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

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
