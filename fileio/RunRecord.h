#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/FileSystem.h"

namespace zelko {

// What identifies one file on disk, as lstat sees it: a file put in its
// place later, or changed since, has another stamp.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t owner = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of what a name holds (a link is not followed), or empty.
std::optional<FileStamp> stampAt(const std::string& path);

// The record a run keeps of what it does in a folder, so that the next run
// can finish or undo it should it be killed (fileio/SetGuard.h). The text
// is written line by line as the run goes and read back, by the next run,
// as input that anybody could have written: the writer and the parser live
// here side by side, and the parser accepts nothing else.
//
//   zelko-run 2 RUNID UID DEVICE INODE SETNAME   the run, its user, the
//                                                folder's identity, the set
//   t N             hidden file N is about to be created
//   c N DEVICE INODE                ... and was, as this file
//   n N FINAL STAMP                 new file N takes the name FINAL
//   a FINAL STAMP N STAMP           the older file FINAL goes to hidden N,
//                                   held until then by the empty file N
//   s                               the swap begins
//   d                               every new file has its name
//
// Hidden files are all named `.zelko-RUNID-N`: a record can name no other
// hidden file than its own run's. Names are in hexadecimal (a name may hold
// any byte but "/" and NUL); a stamp is DEVICE INODE OWNER SIZE MTIME CTIME
// (times in nanoseconds).
struct RunRecord {
    std::string runId;
    std::uint32_t owner = 0;
    std::uint64_t folderDevice = 0;
    std::uint64_t folderInode = 0;
    std::string setName;

    struct Temporary {
        std::int64_t number = 0;
        // The file the `c` line says it made.
        std::optional<FileIdentity> created;
        bool operator==(const Temporary&) const = default;
    };
    struct NewFile {
        std::int64_t hidden = 0;
        std::string final;
        FileStamp stamp;
        bool operator==(const NewFile&) const = default;
    };
    struct OlderFile {
        std::string final;
        FileStamp stamp;
        std::int64_t aside = 0;
        FileStamp placeholder;
        bool operator==(const OlderFile&) const = default;
    };
    std::vector<Temporary> temporaries;
    std::vector<NewFile> newFiles;
    std::vector<OlderFile> older;
    bool swapping = false;
    bool done = false;

    bool operator==(const RunRecord&) const = default;

    std::string hiddenName(std::int64_t number) const;
    // The whole record as a run that did all it says would have written it.
    std::string text() const;

    // The writer, a line at a time.
    std::string headerLine() const;
    static std::string temporaryLine(std::int64_t number);
    static std::string createdLine(std::int64_t number, std::uint64_t device, std::uint64_t inode);
    static std::string newFileLine(const NewFile& file);
    static std::string olderFileLine(const OlderFile& file);
    static constexpr std::string_view kSwapLine = "s\n";
    static constexpr std::string_view kDoneLine = "d\n";

    // A fresh random run id, and the test a parsed one must pass.
    static std::string newRunId();
    static bool isRunId(std::string_view text);
    // `.zelko-run-HASH-RUNID`, HASH that of the set's name.
    static std::string fileName(const std::string& setName, const std::string& runId);
    static constexpr std::string_view kFilePrefix = ".zelko-run-";
};

// Reads a record's text; empty, with `problem` set to a Spanish reason,
// when any line is not one the writer makes, in the writer's order.
std::optional<RunRecord> parseRunRecord(std::string_view text, std::string& problem);

// The most a record may hold: far more than the record of a 99999-piece
// split.
inline constexpr std::int64_t kMaxRunRecordBytes = std::int64_t{64} << 20;

}  // namespace zelko
