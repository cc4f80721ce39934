#include "support/DiskTrace.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>

// The real calls behind the link-time wrappers (-Wl,--wrap), so that the
// recorder's own looks are neither counted nor recorded.
extern "C" {
int __real_open(const char* path, int flags, ...);
ssize_t __real_write(int fd, const void* buf, size_t n);
ssize_t __real_pwrite(int fd, const void* buf, size_t n, off_t offset);
ssize_t __real_pread(int fd, void* buf, size_t n, off_t offset);
ssize_t __real_copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, size_t n,
                               unsigned flags);
int __real_fstat(int fd, struct stat* st);
off_t __real_lseek(int fd, off_t offset, int whence);
int __real_ftruncate(int fd, off_t length);
int __real_fallocate(int fd, int mode, off_t offset, off_t length);
int __real_fsync(int fd);
int __real_fdatasync(int fd);
int __real_sync_file_range(int fd, off_t offset, off_t n, unsigned flags);
int __real_fchmod(int fd, mode_t mode);
int __real_flock(int fd, int operation);
int __real_close(int fd);
int __real_unlink(const char* path);
int __real_rename(const char* from, const char* to);
int __real_renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags);
int __real_linkat(int fromDir, const char* from, int toDir, const char* to, int flags);
int __real_mkdir(const char* path, mode_t mode);
}

namespace zelko::test {
namespace {

constexpr int kTheFolder = -2;
constexpr int kSubfolder = -3;

struct Recorder {
    std::mutex mutex;
    std::atomic<bool> active{false};
    std::string folder;
    mode_t umask = 022;
    Trace trace;
    // The names as the run leaves them so far, and what each open
    // descriptor of the folder's files names.
    std::map<std::string, int> live;
    std::map<int, int> fds;
    int nextFile = 0;

    enum class Where { TheFolder, Inside, Outside };
    Where where(const char* path, std::string& name) const {
        std::string full = path;
        if (full.empty() || full[0] != '/') {
            full = std::filesystem::current_path().string() + "/" + full;
        }
        if (full == folder || full + "/" == folder || full == folder + ".") {
            return Where::TheFolder;
        }
        if (full.compare(0, folder.size(), folder) == 0 && full.size() > folder.size() &&
            full.find('/', folder.size()) == std::string::npos) {
            name = full.substr(folder.size());
            return Where::Inside;
        }
        return Where::Outside;
    }

    int newFile(int fd) {
        const int file = nextFile++;
        struct stat st;
        if (__real_fstat(fd, &st) == 0) {
            trace.identities[{st.st_dev, st.st_ino}] = file;
        }
        return file;
    }

    void problem(const std::string& what) { trace.problems.push_back(what); }

    void add(DiskOp op) { trace.ops.push_back(std::move(op)); }

    // The file a descriptor of the program names, or -1 when it is none of
    // the folder's (a problem if it is a regular file, as a change there
    // would be outside the trace).
    int fileOf(int fd, const char* call) {
        const auto found = fds.find(fd);
        if (found != fds.end()) {
            return found->second;
        }
        struct stat st;
        if (__real_fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            problem(std::string(call) + " on a file outside the folder (descriptor " +
                    std::to_string(fd) + ")");
        }
        return -1;
    }
};

Recorder& recorder() {
    static Recorder instance;
    return instance;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

DiskOp op(DiskOp::Kind kind, const char* call) {
    DiskOp made;
    made.kind = kind;
    made.call = call;
    return made;
}

}  // namespace

std::string DiskOp::text() const {
    switch (kind) {
        case Kind::Create:
            return call + " creates " + name;
        case Kind::Link:
            return call + " names file " + std::to_string(file) + " " + name;
        case Kind::Rename:
            return call + " " + name + " -> " + to + (noReplace ? " (RENAME_NOREPLACE)" : "");
        case Kind::Unlink:
            return call + " " + name;
        case Kind::Mkdir:
            return call + " " + name;
        case Kind::Write:
            return call + " of " + std::to_string(bytes.size()) + " bytes at " +
                   std::to_string(offset) + " of file " + std::to_string(file);
        case Kind::Truncate:
            return call + " of file " + std::to_string(file) + " to " + std::to_string(offset);
        case Kind::Chmod:
            return call + " of file " + std::to_string(file);
        case Kind::FileSync:
            return call + " of file " + std::to_string(file);
        case Kind::FolderSync:
            return call + " of the folder";
        case Kind::Hint:
            return call + " of file " + std::to_string(file);
    }
    return call;
}

void startTrace(const std::string& folder) {
    Recorder& r = recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.folder = folder.back() == '/' ? folder : folder + "/";
    r.umask = ::umask(0);
    ::umask(r.umask);
    r.trace = Trace{};
    r.live.clear();
    r.fds.clear();
    r.nextFile = 0;
    for (const auto& entry : std::filesystem::directory_iterator(r.folder)) {
        const std::string name = entry.path().filename().string();
        struct stat st;
        if (::lstat(entry.path().c_str(), &st) != 0) {
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            r.trace.folders.push_back(name);
            r.live[name] = kSubfolder;
            continue;
        }
        if (!S_ISREG(st.st_mode)) {
            r.problem("the folder holds " + name + ", which is no regular file");
            continue;
        }
        const int file = r.nextFile++;
        r.trace.names[name] = file;
        r.trace.files[file] = TracedFile{readAll(entry.path().string()), st.st_mode & 07777};
        r.trace.identities[{st.st_dev, st.st_ino}] = file;
        r.live[name] = file;
    }
    r.active = true;
}

Trace stopTrace() {
    Recorder& r = recorder();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.active = false;
    for (const auto& [fd, file] : r.fds) {
        if (file >= 0) {
            r.problem("descriptor " + std::to_string(fd) + " of file " + std::to_string(file) +
                      " is still open");
        }
    }
    return std::move(r.trace);
}

namespace traced {

int open(const char* path, int flags, mode_t mode) {
    Recorder& r = recorder();
    if (!r.active) {
        return __real_open(path, flags, mode);
    }
    std::lock_guard<std::mutex> lock(r.mutex);
    std::string name;
    const Recorder::Where where = r.where(path, name);
    const bool existed = where == Recorder::Where::Inside && r.live.count(name) != 0;
    const int fd = __real_open(path, flags, mode);
    if (fd < 0) {
        return fd;
    }
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    const bool writes = (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
    if (unnamed && where == Recorder::Where::TheFolder) {
        const int file = r.newFile(fd);
        DiskOp made = op(DiskOp::Kind::Create, "open(O_TMPFILE)");
        made.file = file;
        made.mode = mode & ~r.umask & 07777;
        r.add(made);
        r.fds[fd] = file;
    } else if (where == Recorder::Where::TheFolder) {
        r.fds[fd] = kTheFolder;
    } else if (where == Recorder::Where::Inside && !existed) {
        const int file = r.newFile(fd);
        DiskOp made = op(DiskOp::Kind::Create, "open(O_CREAT)");
        made.name = name;
        made.file = file;
        made.mode = mode & ~r.umask & 07777;
        r.add(made);
        r.live[name] = file;
        r.fds[fd] = file;
    } else if (where == Recorder::Where::Inside) {
        const int file = r.live[name];
        if (file == kSubfolder) {
            if (writes) {
                r.problem(std::string("open for writing of the folder ") + name);
            }
            return fd;
        }
        struct stat st;
        if (__real_fstat(fd, &st) == 0) {
            const auto known = r.trace.identities.find({st.st_dev, st.st_ino});
            if (known == r.trace.identities.end() || known->second != file) {
                r.problem(name + " was replaced outside the program's calls");
            }
        }
        if ((flags & O_TRUNC) != 0 && (flags & (O_WRONLY | O_RDWR)) != 0) {
            DiskOp made = op(DiskOp::Kind::Truncate, "open(O_TRUNC)");
            made.file = file;
            made.offset = 0;
            r.add(made);
        }
        r.fds[fd] = file;
    } else if (writes || unnamed) {
        r.problem(std::string("open for writing outside the folder: ") + path);
    }
    return fd;
}

namespace {

ssize_t writeAt(int fd, const void* buf, size_t n, const off_t* offset) {
    Recorder& r = recorder();
    if (!r.active) {
        return offset ? __real_pwrite(fd, buf, n, *offset) : __real_write(fd, buf, n);
    }
    std::lock_guard<std::mutex> lock(r.mutex);
    const int file = r.fileOf(fd, offset ? "pwrite" : "write");
    const off_t at = offset ? *offset : (file >= 0 ? __real_lseek(fd, 0, SEEK_CUR) : 0);
    const ssize_t put = offset ? __real_pwrite(fd, buf, n, *offset) : __real_write(fd, buf, n);
    if (put > 0 && file >= 0) {
        DiskOp made = op(DiskOp::Kind::Write, offset ? "pwrite" : "write");
        made.file = file;
        made.offset = at;
        made.bytes.assign(static_cast<const char*>(buf), static_cast<size_t>(put));
        r.add(made);
    }
    return put;
}

// A call that only names a descriptor: recorded as `kind` when it worked.
template <typename Call>
int onDescriptor(int fd, DiskOp::Kind kind, const char* name, Call call) {
    Recorder& r = recorder();
    if (!r.active) {
        return call();
    }
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto found = r.fds.find(fd);
    const int result = call();
    if (result != 0 || found == r.fds.end()) {
        return result;
    }
    if (found->second == kTheFolder) {
        if (kind == DiskOp::Kind::FileSync) {
            r.add(op(DiskOp::Kind::FolderSync, name));
        } else if (kind != DiskOp::Kind::Hint) {
            r.problem(std::string(name) + " on the folder");
        }
        return result;
    }
    DiskOp made = op(kind, name);
    made.file = found->second;
    r.add(made);
    return result;
}

}  // namespace

ssize_t write(int fd, const void* buf, size_t n) {
    return writeAt(fd, buf, n, nullptr);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset) {
    return writeAt(fd, buf, n, &offset);
}

ssize_t copyFileRange(int in, off_t* inOffset, int out, off_t* outOffset, size_t n,
                      unsigned flags) {
    Recorder& r = recorder();
    if (!r.active) {
        return __real_copy_file_range(in, inOffset, out, outOffset, n, flags);
    }
    std::lock_guard<std::mutex> lock(r.mutex);
    const int file = r.fileOf(out, "copy_file_range");
    const off_t at = outOffset ? *outOffset : __real_lseek(out, 0, SEEK_CUR);
    const off_t from = inOffset ? *inOffset : __real_lseek(in, 0, SEEK_CUR);
    const ssize_t moved = __real_copy_file_range(in, inOffset, out, outOffset, n, flags);
    if (moved > 0 && file >= 0) {
        // The bytes as the source holds them, where they came from.
        DiskOp made = op(DiskOp::Kind::Write, "copy_file_range");
        made.file = file;
        made.offset = at;
        made.bytes.resize(static_cast<size_t>(moved));
        if (__real_pread(in, made.bytes.data(), made.bytes.size(), from) != moved) {
            r.problem("copy_file_range: the source's bytes could not be read back");
        }
        r.add(made);
    }
    return moved;
}

int ftruncate(int fd, off_t length) {
    Recorder& r = recorder();
    if (!r.active) {
        return __real_ftruncate(fd, length);
    }
    std::lock_guard<std::mutex> lock(r.mutex);
    const int file = r.fileOf(fd, "ftruncate");
    const int result = __real_ftruncate(fd, length);
    if (result == 0 && file >= 0) {
        DiskOp made = op(DiskOp::Kind::Truncate, "ftruncate");
        made.file = file;
        made.offset = length;
        r.add(made);
    }
    return result;
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
    Recorder& r = recorder();
    if (!r.active) {
        return __real_fallocate(fd, mode, offset, length);
    }
    std::lock_guard<std::mutex> lock(r.mutex);
    const int file = r.fileOf(fd, "fallocate");
    struct stat before;
    const bool known = __real_fstat(fd, &before) == 0;
    const int result = __real_fallocate(fd, mode, offset, length);
    if (result != 0 || file < 0) {
        return result;
    }
    if (mode == FALLOC_FL_KEEP_SIZE) {
        DiskOp made = op(DiskOp::Kind::Hint, "fallocate(FALLOC_FL_KEEP_SIZE)");
        made.file = file;
        r.add(made);
    } else if (mode == 0 && known) {
        // Blocks reserved past the end read as zeros: a zero extension.
        struct stat after;
        if (__real_fstat(fd, &after) == 0 && after.st_size != before.st_size) {
            DiskOp made = op(DiskOp::Kind::Truncate, "fallocate");
            made.file = file;
            made.offset = after.st_size;
            r.add(made);
        }
    } else {
        r.problem("fallocate with mode " + std::to_string(mode));
    }
    return result;
}

int fsync(int fd, bool dataOnly) {
    return onDescriptor(fd, DiskOp::Kind::FileSync, dataOnly ? "fdatasync" : "fsync",
                        [&] { return dataOnly ? __real_fdatasync(fd) : __real_fsync(fd); });
}

int syncFileRange(int fd, off_t offset, off_t n, unsigned flags) {
    // Not a flush a crash honours: the file's size and names stay behind.
    return onDescriptor(fd, DiskOp::Kind::Hint, "sync_file_range",
                        [&] { return __real_sync_file_range(fd, offset, n, flags); });
}

int fchmod(int fd, mode_t mode) {
    Recorder& r = recorder();
    if (!r.active) {
        return __real_fchmod(fd, mode);
    }
    std::lock_guard<std::mutex> lock(r.mutex);
    const int file = r.fileOf(fd, "fchmod");
    const int result = __real_fchmod(fd, mode);
    if (result == 0 && file >= 0) {
        DiskOp made = op(DiskOp::Kind::Chmod, "fchmod");
        made.file = file;
        made.mode = mode & 07777;
        r.add(made);
    }
    return result;
}

int flock(int fd, int operation) {
    return onDescriptor(fd, DiskOp::Kind::Hint, "flock",
                        [&] { return __real_flock(fd, operation); });
}

int close(int fd) {
    Recorder& r = recorder();
    if (!r.active) {
        return __real_close(fd);
    }
    std::lock_guard<std::mutex> lock(r.mutex);
    r.fds.erase(fd);
    return __real_close(fd);
}

int unlink(const char* path) {
    Recorder& r = recorder();
    if (!r.active) {
        return __real_unlink(path);
    }
    std::lock_guard<std::mutex> lock(r.mutex);
    std::string name;
    const Recorder::Where where = r.where(path, name);
    const int result = __real_unlink(path);
    if (result != 0) {
        return result;
    }
    if (where != Recorder::Where::Inside) {
        r.problem(std::string("unlink outside the folder: ") + path);
        return result;
    }
    DiskOp made = op(DiskOp::Kind::Unlink, "unlink");
    made.name = name;
    r.add(made);
    r.live.erase(name);
    return result;
}

namespace {

int renameIn(const char* from, const char* to, unsigned flags, const char* call,
             const std::function<int()>& real) {
    Recorder& r = recorder();
    if (!r.active) {
        return real();
    }
    std::lock_guard<std::mutex> lock(r.mutex);
    std::string fromName;
    std::string toName;
    const bool inside = r.where(from, fromName) == Recorder::Where::Inside &&
                        r.where(to, toName) == Recorder::Where::Inside;
    const int result = real();
    if (result != 0) {
        return result;
    }
    if (!inside || (flags & ~static_cast<unsigned>(RENAME_NOREPLACE)) != 0) {
        r.problem(std::string(call) + " not modelled: " + from + " -> " + to + " flags " +
                  std::to_string(flags));
        return result;
    }
    DiskOp made = op(DiskOp::Kind::Rename, call);
    made.name = fromName;
    made.to = toName;
    made.noReplace = (flags & RENAME_NOREPLACE) != 0;
    r.add(made);
    const auto moved = r.live.find(fromName);
    if (moved != r.live.end()) {
        r.live[toName] = moved->second;
        r.live.erase(fromName);
    }
    return result;
}

}  // namespace

int rename(const char* from, const char* to) {
    return renameIn(from, to, 0, "rename", [&] { return __real_rename(from, to); });
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    auto real = [&] { return __real_renameat2(fromDir, from, toDir, to, flags); };
    if (recorder().active && (fromDir != AT_FDCWD || toDir != AT_FDCWD)) {
        std::lock_guard<std::mutex> lock(recorder().mutex);
        recorder().problem("renameat2 relative to a descriptor");
    }
    return renameIn(from, to, flags, "renameat2", real);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    Recorder& r = recorder();
    if (!r.active) {
        return __real_linkat(fromDir, from, toDir, to, flags);
    }
    std::lock_guard<std::mutex> lock(r.mutex);
    const int result = __real_linkat(fromDir, from, toDir, to, flags);
    if (result != 0) {
        return result;
    }
    std::string name;
    static constexpr char kSelf[] = "/proc/self/fd/";
    int file = -1;
    if (fromDir == AT_FDCWD && toDir == AT_FDCWD && flags == AT_SYMLINK_FOLLOW &&
        std::strncmp(from, kSelf, sizeof kSelf - 1) == 0) {
        const auto found = r.fds.find(std::atoi(from + sizeof kSelf - 1));
        file = found == r.fds.end() ? -1 : found->second;
    }
    if (file < 0 || r.where(to, name) != Recorder::Where::Inside) {
        r.problem(std::string("linkat not modelled: ") + from + " -> " + to);
        return result;
    }
    DiskOp made = op(DiskOp::Kind::Link, "linkat");
    made.name = name;
    made.file = file;
    r.add(made);
    r.live[name] = file;
    return result;
}

int mkdir(const char* path, mode_t mode) {
    Recorder& r = recorder();
    if (!r.active) {
        return __real_mkdir(path, mode);
    }
    std::lock_guard<std::mutex> lock(r.mutex);
    std::string name;
    const Recorder::Where where = r.where(path, name);
    const int result = __real_mkdir(path, mode);
    if (result != 0) {
        return result;
    }
    if (where != Recorder::Where::Inside) {
        r.problem(std::string("mkdir outside the folder: ") + path);
        return result;
    }
    DiskOp made = op(DiskOp::Kind::Mkdir, "mkdir");
    made.name = name;
    r.add(made);
    r.live[name] = kSubfolder;
    return result;
}

}  // namespace traced
}  // namespace zelko::test
