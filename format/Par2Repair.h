#pragma once

// Checks pieces against a PAR 2.0 set's slice checksums and rebuilds what
// is missing or damaged from its recovery slices (Gaussian elimination over
// GF(2^16) with PAR 2.0's constants), without touching the pieces: the
// rebuilt bytes of a file go to a file or a buffer the caller gives.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fileio/File.h"
#include "format/Par2Reader.h"
#include "state/Refusal.h"

namespace zelko::par2 {

// A piece on disk under the name the set gives it.
struct GivenFile {
    std::string name;
    std::string path;
};

enum class SliceState : std::uint8_t { Good, Missing, Damaged };

struct FileCheck {
    // The piece read, empty when none of that name was given or none is there.
    std::string path;
    // Its size on disk (0 when there is none).
    std::int64_t size = 0;
    std::vector<SliceState> slices;
    // The stated length and every slice as the set states them.
    bool intact = false;

    std::int64_t count(SliceState state) const;
};

struct SetCheck {
    // One per RecoverySet::files, in that order.
    std::vector<FileCheck> files;
    // Slices missing or damaged, over the whole set.
    std::int64_t slicesToRebuild() const;
    bool intact() const { return slicesToRebuild() == 0; }
};

// Reads each file of the set from the piece given under its name (compared
// byte for byte; the set's names are never made into paths) and checks its
// slices.
SetCheck verify(const RecoverySet& set, const std::vector<GivenFile>& pieces,
                const Poll& poll = {});

// Fewer usable recovery slices than slices to rebuild.
class NotEnoughRecovery : public Refusal {
public:
    NotEnoughRecovery(std::int64_t missing, std::int64_t rebuildable);
    std::int64_t missing() const { return missing_; }
    std::int64_t rebuildable() const { return rebuildable_; }

private:
    std::int64_t missing_;
    std::int64_t rebuildable_;
};

// The memory solving for the slices to rebuild may take: 64 MiB solves for
// 2 896 slices at once, far more than a damaged download needs (a set
// protected by 10 % recovery data of 2 000 slices rebuilds 200).
inline constexpr std::int64_t kMaxMatrixBytes = std::int64_t{64} << 20;
std::int64_t matrixBytes(std::int64_t slices);

class Rebuilder {
public:
    // Solves for every slice to rebuild; throws NotEnoughRecovery when the
    // recovery slices cannot give them all, and Refusal when solving would
    // need more than kMaxMatrixBytes (8 bytes per pair of slices to
    // rebuild, while solving). `poll` runs between the matrix's rows.
    // set and check must outlive the rebuilder.
    Rebuilder(const RecoverySet& set, const SetCheck& check, const Poll& poll = {});

    // Writes file `index`'s bytes, rebuilt where they were missing or
    // damaged, at offsets 0 .. its length of `out`; checks every rebuilt
    // slice against the set's checksums (Refusal if one does not match).
    void write(std::size_t index, const File& out, const Poll& poll = {}) const;
    // The same for its bytes from `from` on, written from `at` in `out` (a
    // piece's data in a joined file).
    void write(std::size_t index, const File& out, std::int64_t from, std::int64_t at,
               const Poll& poll = {}) const;
    std::vector<char> bytes(std::size_t index, const Poll& poll = {}) const;

private:
    using Sink = std::function<void(const char* data, std::size_t n, std::int64_t offset)>;
    struct Window;
    void produce(std::size_t index, const Sink& sink, const Poll& poll) const;
    void copyGood(std::size_t index, const Sink& sink) const;
    void addWindow(Window& window, std::int64_t offset, std::size_t n) const;
    std::vector<std::uint16_t> goodFactors(std::size_t row) const;

    const RecoverySet& set_;
    const SetCheck& check_;
    // Global numbers of the slices to rebuild, and of the good ones.
    std::vector<std::int64_t> missing_, good_;
    // The recovery slices used (indices into set_.recovery) and the inverse
    // of their matrix: row m gives missing slice m from them.
    std::vector<std::size_t> used_;
    std::vector<std::vector<std::uint16_t>> inverse_;
};

}  // namespace zelko::par2
