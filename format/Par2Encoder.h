#pragma once

// Writes a PAR 2.0 recovery set for the pieces of a split as they are
// written: `par2 verify STEM.par2` checks the pieces and `par2 repair`
// rebuilds any `piecesToRebuild` of them, missing or damaged.
//
//   EncodePlan plan = planEncoding("video.mkv", pieces, 2);   // Refusal if not
//   Encoder encoder(plan, stagedPathsOf(plan.volumes), readFirstBytes);
//   ... encoder.feed(piece, offset, bytes, n) as each piece is written ...
//   encoder.finish(poll);
//
// The recovery slices add up in the recovery files themselves (read, add,
// write back at their place, through the page cache), never in memory: an
// encoder holds two 256 KiB buffers per piece being fed and the slices'
// checksums, whatever the size of the pieces.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/File.h"
#include "format/Par2Names.h"

namespace zelko::par2 {

struct InputFile {
    // The name as it will be on disk beside the PAR2 files ("video.mkv.001").
    std::string name;
    std::int64_t size = 0;
};

struct EncodePlan {
    // In the caller's order: feed() and the head reader number files so.
    std::vector<InputFile> files;
    std::int64_t sliceSize = 0;
    std::uint32_t recoverySlices = 0;
    // The files to write, "STEM.par2" first.
    std::vector<VolumeName> volumes;
    // The size each of them will have, in volumes' order.
    std::vector<std::int64_t> volumeBytes;
};

// Chooses the slice size and the number of recovery slices that rebuild
// any `piecesToRebuild` pieces, and names the files. Throws Refusal when
// PAR 2.0 cannot protect these pieces (an empty one, more than 32768, a
// count out of 1 .. pieces, a name that cannot be written or is repeated).
EncodePlan planEncoding(std::string_view stem, std::vector<InputFile> files,
                        std::int64_t piecesToRebuild);

class Encoder {
public:
    // Fills `into` with the first `length` bytes of file `file` (the lesser
    // of its size and kHeadBytes): File IDs hash them, and the order of the
    // files' slices follows the IDs, so they are needed before any byte is
    // fed. The bytes fed later are checked against them.
    using HeadReader = std::function<void(std::size_t file, char* into, std::size_t length)>;
    static constexpr std::size_t kHeadBytes = 16 * 1024;

    // Creates the files at `paths` (one per plan.volumes entry, in that
    // order; none may exist yet). A failure later leaves them for the
    // caller to remove.
    Encoder(EncodePlan plan, const std::vector<std::string>& paths, const HeadReader& readHead);
    // The same into files the caller has created (hidden names of a staged
    // split), one per plan.volumes entry, empty and open for reading and
    // writing.
    Encoder(EncodePlan plan, std::vector<File> outputs, const HeadReader& readHead);
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // The next `length` bytes of file `file`, which start at `offset` (each
    // file's bytes in order, from 0 to its size). Files may be fed from
    // several threads at once, each file by one thread at a time.
    void feed(std::size_t file, std::int64_t offset, const void* data, std::size_t length);

    // Once every file has been fed whole: writes the packets and flushes
    // the files to the disk. poll is called between steps (it may throw to
    // stop).
    void finish(const std::function<void()>& poll = {});

    const EncodePlan& plan() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zelko::par2
