#pragma once

// Reads a PAR 2.0 set (Zelko's or another tool's: any slice size, any
// number of files and recovery files) from its files, taking every packet
// whose MD5 holds and nothing else. Sizes, counts and lengths are bounded
// before anything is allocated from them, so any bytes can be read.

#include <cstddef>
#include <cstdint>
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
};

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
    // The files read, as given.
    std::vector<std::string> sources;
    // Those of them holding packets of another set (whose Recovery Set ID
    // is not this one's): none of those packets is used.
    std::vector<std::string> otherSets;
    // Those holding no packet whose MD5 holds, of any set: no PAR2 file.
    std::vector<std::string> withoutPackets;
    // Packets whose MD5 does not hold, or that contradict the set: ignored.
    std::int64_t damagedPackets = 0;
    std::string creator;

    std::int64_t totalSlices() const;
};

// Bounds on what a set may state: beyond them a packet is ignored.
inline constexpr std::int64_t kMaxSliceSize = std::int64_t{1} << 40;
inline constexpr std::int64_t kMaxSmallPacket = 2 * 1024 * 1024;

// Reads the set whose Main packet comes first in `paths` (the index file
// first, then its volumes). Throws Refusal when no usable set is there
// (no Main packet; a file of the set without its description or its
// checksums; more slices than PAR 2.0 allows), IoError when a file cannot
// be read.
RecoverySet readSet(const std::vector<std::string>& paths);
// The same on inputs already open, each with the name it is shown by.
RecoverySet readSet(const std::vector<std::pair<std::string, const Input*>>& inputs);

}  // namespace zelko::par2
