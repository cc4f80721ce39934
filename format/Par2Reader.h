#pragma once

// Reads a PAR 2.0 set (Zelko's or another tool's: any slice size, any
// number of files and recovery files) from its files, taking every packet
// whose MD5 holds and nothing else. Sizes, counts and lengths are bounded
// before anything is allocated from them, and what is kept of all the
// files read together stays within a fixed budget, so any bytes can be
// read: a file that would pass it is refused, named, and nothing of it kept.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "format/Par2Packets.h"

namespace zelko::par2 {

// A file of a set as the reader sees it: a file on disk, or bytes in memory.
class Input {
public:
    virtual ~Input() = default;
    virtual std::int64_t size() const = 0;
    // Reads up to n bytes at offset (fewer only at the end).
    virtual std::size_t readAt(void* data, std::size_t n, std::int64_t offset) const = 0;
    // The first offset at or after `offset` that may hold data: holes of a
    // sparse file read as zeros and hold no packet, so a scan skips them.
    virtual std::int64_t dataFrom(std::int64_t offset) const { return offset; }
};

// Called between steps of reading and rebuilding; throws (Cancelled) to stop.
using Poll = std::function<void()>;

// A file of the recovery set, as its File Description and Input File Slice
// Checksum packets give it. The name is only ever compared with the names
// of pieces: it is no path.
struct SetFile {
    Md5 id{};
    std::string name;
    std::int64_t length = 0;
    Md5 hash{};
    Md5 hash16k{};
    std::vector<SliceCheck> slices;
    // Its first slice's number over the whole set (the constants' order).
    std::int64_t firstSlice = 0;
};

struct RecoverySlice {
    std::uint32_t exponent = 0;
    // Index into RecoverySet::sources, and where the slice's data starts.
    std::size_t source = 0;
    std::int64_t dataOffset = 0;
};

struct RecoverySet {
    Md5 setId{};
    std::int64_t sliceSize = 0;
    // In the Main packet's order.
    std::vector<SetFile> files;
    // One per exponent, by exponent.
    std::vector<RecoverySlice> recovery;
    // The files holding packets of this set, in the order read.
    std::vector<std::string> sources;
    // Files holding packets of another set (whose Recovery Set ID is not
    // this one's), none of which is used here: from readSet, any file read;
    // from SetScanner, those of `sources`.
    std::vector<std::string> otherSets;
    // The files read that hold no packet whose MD5 holds, of any set: no
    // PAR2 files.
    std::vector<std::string> withoutPackets;
    // Packets whose MD5 does not hold, or that contradict the set: ignored.
    std::int64_t damagedPackets = 0;
    std::string creator;

    std::int64_t totalSlices() const;
};

// Bounds on what a set may state: beyond them a packet is ignored.
inline constexpr std::int64_t kMaxSliceSize = std::int64_t{1} << 40;
inline constexpr std::int64_t kMaxSmallPacket = 2 * 1024 * 1024;
// What one read keeps of all its files: the bodies of the small packets
// (each distinct packet once, however many volumes repeat it) and an entry
// per packet. A real set of 32 768 slices and a few thousand files keeps a
// few MiB.
inline constexpr std::int64_t kMaxKeptBytes = std::int64_t{32} << 20;
inline constexpr std::int64_t kMaxPackets = 262144;
// A file larger than this that holds less than half its size on disk is
// sparse: its holes would read as zeros, so it is not read at all (no tool
// writes recovery files with holes).
inline constexpr std::int64_t kMaxSparseBytes = std::int64_t{16} << 20;

// Every recovery set a group of files holds, the files read one at a time
// (each opened, scanned once and closed), so that a folder of thousands
// of them needs one descriptor and one pass.
class SetScanner {
public:
    explicit SetScanner(Poll poll = {});
    ~SetScanner();
    SetScanner(const SetScanner&) = delete;
    SetScanner& operator=(const SetScanner&) = delete;

    // Scans one more file. Returns why it was not read (it cannot be
    // opened, it is sparse, it holds more than the budget left), nothing
    // when it was; a file not read is in no set's sources.
    std::optional<std::string> add(const std::string& path);
    std::optional<std::string> add(const std::string& shown, const Input& input);

    // Every set whose Main packet was found, in the order of those packets,
    // each assembled from the files added; sets that cannot be assembled
    // come as the refusal's text in `unusable` (first file holding them).
    struct Sets {
        std::vector<RecoverySet> sets;
        std::vector<std::pair<std::string, std::string>> unusable;
        // The files read that hold no packet of any set.
        std::vector<std::string> withoutPackets;
    };
    Sets sets() const;
    // The files read that hold packets of a set other than `setId`.
    std::vector<std::string> holdingOtherThan(const Md5& setId) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Reads the set whose Main packet comes first in `paths` (the index file
// first, then its volumes). Throws Refusal when no usable set is there
// (no Main packet; a file of the set without its description or its
// checksums; more slices than PAR 2.0 allows), IoError when a file cannot
// be read.
RecoverySet readSet(const std::vector<std::string>& paths);
// The same on inputs already open, each with the name it is shown by.
RecoverySet readSet(const std::vector<std::pair<std::string, const Input*>>& inputs);

}  // namespace zelko::par2
