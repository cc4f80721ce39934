/*
 * Compares the pieces on disk with the set's slice checksums, then solves for the slices that fail
 * and hands out each file's bytes with those slices recomputed. `verify` yields a `SetCheck`
 * parallel to `set.files`; the `Rebuilder` constructor splits its slices into good and missing,
 * picks independent recovery slices and inverts their matrix. After that nothing in the rebuilder
 * changes: `produce` copies the good slices, computes the others window by window and checks their
 * MD5, while `write` and `bytes` only differ in the sink they pass. The set and the check are held
 * by reference, and pieces and recovery files are read again at that stage, so they must stay as
 * they were when checked.
 */
#include "format/Par2Repair.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>

#include "fileio/IoError.h"
#include "format/Par2Field.h"
#include "format/Par2Io.h"
#include "format/Par2Texts.h"

namespace zelko::par2 {
namespace {

// Upper bound of each read buffer and of a rebuilding window, so memory does not grow with the
// slice size, which a set may state as very large.
constexpr std::int64_t kReadChunk = 1024 * 1024;

// A piece that is not there reads as no bytes at all.
std::optional<File> openPiece(const std::string& path) {
    try {
        return File::openExisting(path, OpenMode::ReadOnly);
    } catch (const IoError& error) {
        // Only a path that does not exist counts as a missing piece. Any other failure, such as
        // denied permission, goes on to the caller, so that a piece which is there but unreadable
        // is not taken for one to rebuild.
        if (error.code() == ENOENT || error.code() == ENOTDIR) {
            return std::nullopt;
        }
        throw;
    }
}

// Rows of 16-bit words, each aligned for gf-complete.
class Matrix {
public:
    // The stride is counted in words: the row's bytes are rounded up to a multiple of 64, then
    // halved. For 33 columns, 66 bytes become 128, so rows lie 64 words apart. All words start at
    // zero, which the identity half of the Gauss-Jordan matrix relies on.
    Matrix(std::size_t rows, std::size_t columns)
        : columns_(columns),
          stride_((columns * 2 + 63) / 64 * 32),
          buffer_(std::max<std::size_t>(1, rows * stride_ * 2)) {
        std::memset(buffer_.data(), 0, buffer_.size());
    }
    std::uint16_t* row(std::size_t r) const {
        return reinterpret_cast<std::uint16_t*>(buffer_.data()) + r * stride_;
    }
    std::size_t rowBytes() const { return columns_ * 2; }

private:
    std::size_t columns_;
    std::size_t stride_;
    AlignedBuffer buffer_;
};

// The coefficient of slice number `slice` in recovery slice `exponent`.
std::uint16_t factorOf(std::int64_t slice, std::uint32_t exponent) {
    // The product is formed in 64 bits, since a recovery slice's exponent alone can take 32.
    return Field::get().powerOfTwo(std::uint64_t{sliceExponent(static_cast<std::size_t>(slice))} *
                                   exponent);
}

// Scales a row in place so that its word `column` is 1.
void normalise(std::uint16_t* row, std::size_t column, std::size_t bytes, AlignedBuffer& scratch) {
    // The word at `column` must not be zero, as its inverse is the factor. `multiplyAdd` adds to
    // its target, so the product goes into a zeroed scratch of at least `bytes` bytes and is then
    // copied back.
    const Field& field = Field::get();
    const std::uint16_t factor = field.divide(1, row[column]);
    std::memset(scratch.data(), 0, bytes);
    field.multiplyAdd(row, scratch.data(), factor, bytes);
    std::memcpy(row, scratch.data(), bytes);
}

}  // namespace

std::int64_t FileCheck::count(SliceState state) const {
    return std::count(slices.begin(), slices.end(), state);
}

std::int64_t SetCheck::slicesToRebuild() const {
    // Missing and damaged slices count alike: a damaged one is recomputed whole, with no use made
    // of the bytes it still has.
    std::int64_t total = 0;
    for (const FileCheck& file : files) {
        total += static_cast<std::int64_t>(file.slices.size()) - file.count(SliceState::Good);
    }
    return total;
}

namespace {

FileCheck checkFile(const RecoverySet& set, const SetFile& file, const std::string& path,
                    const Poll& poll) {
    FileCheck check;
    // Every slice starts as Missing, so returning early for a piece that is not there leaves the
    // whole file to rebuild. A file of length zero has no slices then, and adds nothing to
    // rebuild, yet its `intact` stays false.
    check.slices.assign(file.slices.size(), SliceState::Missing);
    const std::optional<File> piece = path.empty() ? std::nullopt : openPiece(path);
    if (!piece) {
        return check;
    }
    check.path = path;
    check.size = piece->size();
    std::vector<char> buffer(static_cast<std::size_t>(std::min(set.sliceSize, kReadChunk)));
    bool allGood = true;
    for (std::size_t k = 0; k < file.slices.size(); ++k) {
        const std::int64_t start = static_cast<std::int64_t>(k) * set.sliceSize;
        // What the slice holds by the set's length, and what the piece has.
        const std::int64_t stated = std::min(set.sliceSize, file.length - start);
        // With slices of 1000 bytes, a stated length of 2500 and a piece of 1800, slice 0 has 1000
        // bytes there, slice 1 has 800, and slice 2 has none (-200 clamped to 0) and stays
        // Missing.
        const std::int64_t there = std::clamp<std::int64_t>(check.size - start, 0, stated);
        if (there == 0) {
            allGood = false;
            continue;
        }
        Md5Stream md5;
        for (std::int64_t at = 0; at < there;) {
            if (poll) {
                poll();
            }
            const auto step = static_cast<std::size_t>(
                std::min<std::int64_t>(there - at, static_cast<std::int64_t>(buffer.size())));
            readPadded(*piece, buffer.data(), step, start + at);
            md5.update(buffer.data(), step);
            at += static_cast<std::int64_t>(step);
        }
        // PAR 2.0 hashes a slice padded with zeros to the full slice size, so the short last slice
        // needs this to match. It also fills in for a truncated piece: a slice whose lost tail was
        // all zeros still comes out as Good.
        md5.updateZeros(set.sliceSize - there);
        const bool good = md5.finish() == file.slices[k].md5;
        check.slices[k] = good ? SliceState::Good : SliceState::Damaged;
        allGood = allGood && good;
    }
    // The size is compared too, because a piece with extra bytes after the stated length can have
    // every slice good.
    check.intact = allGood && check.size == file.length;
    return check;
}

}  // namespace

SetCheck verify(const RecoverySet& set, const std::vector<GivenFile>& pieces, const Poll& poll) {
    std::map<std::string, std::string> byName;
    for (const GivenFile& piece : pieces) {
        // `emplace` keeps the first entry, so when two pieces are given under one name the later
        // one is ignored.
        byName.emplace(piece.name, piece.path);
    }
    SetCheck check;
    for (const SetFile& file : set.files) {
        const auto it = byName.find(file.name);
        check.files.push_back(
            checkFile(set, file, it == byName.end() ? std::string() : it->second, poll));
    }
    return check;
}

NotEnoughRecovery::NotEnoughRecovery(std::int64_t missing, std::int64_t rebuildable)
    : Refusal(par2_texts::notEnough(missing, rebuildable)),
      missing_(missing),
      rebuildable_(rebuildable) {}

// The three parts take 2, 4 and 2 bytes per pair of slices. For 2896 slices that is 67,094,528
// bytes, just under the 67,108,864 of `kMaxMatrixBytes`; 2897 would pass it.
std::int64_t matrixBytes(std::int64_t slices) {
    // The echelon pass (m x m), Gauss-Jordan on [A | I] (m x 2m) and the
    // inverse kept (m x m), two bytes a word.
    return 8 * slices * slices;
}

Rebuilder::Rebuilder(const RecoverySet& set, const SetCheck& check, const Poll& poll)
    : set_(set), check_(check) {
    // Relies on `check.files` having one entry per file of the set, in the same order. Both lists
    // fill up by file, then by slice, and `addWindow` walks the good slices in that same order to
    // match them with their factors.
    for (std::size_t f = 0; f < set.files.size(); ++f) {
        for (std::size_t k = 0; k < check.files[f].slices.size(); ++k) {
            const std::int64_t slice = set.files[f].firstSlice + static_cast<std::int64_t>(k);
            (check.files[f].slices[k] == SliceState::Good ? good_ : missing_).push_back(slice);
        }
    }
    const std::size_t m = missing_.size();
    if (m == 0) {
        // With nothing to rebuild, `used_` and `inverse_` stay empty and `produce` only copies.
        return;
    }
    if (m > set.recovery.size()) {
        throw NotEnoughRecovery(static_cast<std::int64_t>(m),
                                static_cast<std::int64_t>(set.recovery.size()));
    }
    // Tested before any matrix is allocated, so a badly damaged large set is refused instead of
    // exhausting memory.
    if (matrixBytes(static_cast<std::int64_t>(m)) > kMaxMatrixBytes) {
        throw Refusal(par2_texts::matrixTooLarge(static_cast<std::int64_t>(m),
                                                 matrixBytes(static_cast<std::int64_t>(m)) >> 20,
                                                 kMaxMatrixBytes >> 20));
    }
    auto step = [&] {
        if (poll) {
            poll();
        }
    };
    // Recovery slices taken in order, each kept only when its row is
    // independent of those kept (PAR 2.0's matrices are not always
    // invertible): the rows reduced so far, each with a 1 at its pivot.
    Matrix echelon(m, m);
    std::vector<std::size_t> pivots;
    AlignedBuffer scratch(m * 2 + 64);
    const Field& field = Field::get();
    for (std::size_t r = 0; r < set.recovery.size() && used_.size() < m; ++r) {
        step();
        // The slot after the last kept row. A candidate that turns out dependent does not advance
        // `used_`, so the next one overwrites the same slot.
        std::uint16_t* row = echelon.row(used_.size());
        for (std::size_t c = 0; c < m; ++c) {
            row[c] = factorOf(missing_[c], set.recovery[r].exponent);
        }
        // Addition in GF(2^16) is XOR, so adding a kept row times this row's word at its pivot
        // turns that word to zero. Kept rows must be applied in order: each has zeros at the
        // pivots of those before it, so a word once cleared is not filled again.
        for (std::size_t i = 0; i < used_.size(); ++i) {
            field.multiplyAdd(echelon.row(i), row, row[pivots[i]], echelon.rowBytes());
        }
        const auto pivot = static_cast<std::size_t>(
            std::find_if(row, row + m, [](std::uint16_t v) { return v != 0; }) - row);
        // A row reduced to zeros is a combination of the rows kept and would make the matrix
        // singular.
        if (pivot == m) {
            continue;
        }
        normalise(row, pivot, echelon.rowBytes(), scratch);
        pivots.push_back(pivot);
        used_.push_back(r);
    }
    // Enough recovery slices were there, but too few independent ones; the number reported is the
    // rank reached, not the number of slices in the set.
    if (used_.size() < m) {
        throw NotEnoughRecovery(static_cast<std::int64_t>(m),
                                static_cast<std::int64_t>(used_.size()));
    }
    // Gauss-Jordan on [A | I], A's row j the factors of the missing slices
    // in the j-th recovery slice used.
    Matrix both(m, 2 * m);
    // The factors are computed afresh, since the echelon rows were altered by the reduction and no
    // longer tell how the recovery slices themselves combine.
    for (std::size_t j = 0; j < m; ++j) {
        for (std::size_t c = 0; c < m; ++c) {
            both.row(j)[c] = factorOf(missing_[c], set.recovery[used_[j]].exponent);
        }
        both.row(j)[m + j] = 1;
    }
    AlignedBuffer wide(4 * m + 64);
    for (std::size_t c = 0; c < m; ++c) {
        step();
        std::size_t p = c;
        while (both.row(p)[c] == 0) {
            ++p;  // the rows are independent: some row from c on has one
        }
        if (p != c) {
            // Rows are exchanged whole, both halves, so the right half keeps recording every step
            // done to the left. `wide` holds one full row of 4 * m bytes.
            std::memcpy(wide.data(), both.row(p), both.rowBytes());
            std::memcpy(both.row(p), both.row(c), both.rowBytes());
            std::memcpy(both.row(c), wide.data(), both.rowBytes());
        }
        normalise(both.row(c), c, both.rowBytes(), wide);
        for (std::size_t j = 0; j < m; ++j) {
            // Row c itself must be skipped: added to itself times 1 it would cancel to zeros.
            if (j != c && both.row(j)[c] != 0) {
                field.multiplyAdd(both.row(c), both.row(j), both.row(j)[c], both.rowBytes());
            }
        }
    }
    // The left half is now the identity, so the right half is the inverse. Its column j still
    // belongs to `used_[j]`, as the exchanges moved rows only.
    inverse_.resize(m);
    for (std::size_t j = 0; j < m; ++j) {
        inverse_[j].assign(both.row(j) + m, both.row(j) + 2 * m);
    }
}

std::vector<std::uint16_t> Rebuilder::goodFactors(std::size_t row) const {
    // Missing slice `row` is the sum of the recovery slices used, each times
    // inverse_[row][j], and of every good slice g, times the sum over j of
    // inverse_[row][j] times g's factor in recovery slice j.
    const Field& field = Field::get();
    const std::size_t g = good_.size();
    AlignedBuffer total(g * 2 + 64), term(g * 2 + 64);
    std::memset(total.data(), 0, total.size());
    auto* powers = reinterpret_cast<std::uint16_t*>(term.data());
    for (std::size_t j = 0; j < used_.size(); ++j) {
        const std::uint32_t exponent = set_.recovery[used_[j]].exponent;
        for (std::size_t i = 0; i < g; ++i) {
            powers[i] = factorOf(good_[i], exponent);
        }
        // Adds up over all recovery slices used, so each good slice ends with a single factor and
        // needs reading once per window, however many recovery slices are involved.
        field.multiplyAdd(powers, total.data(), inverse_[row][j], g * 2);
    }
    const auto* words = reinterpret_cast<const std::uint16_t*>(total.data());
    return {words, words + g};
}

namespace {

// The bytes slice k of a file holds by its stated length.
std::int64_t statedBytes(const SetFile& file, std::size_t k, std::int64_t sliceSize) {
    return std::min(sliceSize, file.length - static_cast<std::int64_t>(k) * sliceSize);
}

}  // namespace

// Passes on the good slices cut to the file's stated length, without the padding of the last one.
// They are not hashed again here.
void Rebuilder::copyGood(std::size_t index, const Sink& sink) const {
    const SetFile& file = set_.files[index];
    const FileCheck& fileCheck = check_.files[index];
    const std::int64_t s = set_.sliceSize;
    if (fileCheck.count(SliceState::Good) == 0) {
        return;
    }
    std::vector<char> chunk(static_cast<std::size_t>(std::min(s, kReadChunk)));
    const std::optional<File> piece = openPiece(fileCheck.path);
    for (std::size_t k = 0; k < fileCheck.slices.size(); ++k) {
        if (fileCheck.slices[k] != SliceState::Good) {
            continue;
        }
        const std::int64_t start = static_cast<std::int64_t>(k) * s;
        const std::int64_t stated = statedBytes(file, k, s);
        for (std::int64_t at = 0; at < stated;) {
            const auto step = static_cast<std::size_t>(
                std::min<std::int64_t>(stated - at, static_cast<std::int64_t>(chunk.size())));
            if (piece) {
                readPadded(*piece, chunk.data(), step, start + at);
            }
            sink(chunk.data(), step, start + at);
            at += static_cast<std::int64_t>(step);
        }
    }
}

// What one `produce` call keeps between windows. `factors[r][g]` is indexed by the row's place in
// `rows` and the good slice's place in `good_`, and `sources` holds recovery files open by their
// index in the set, so each is opened once per call.
struct Rebuilder::Window {
    // Rows of inverse_ rebuilt, the slices' numbers in their file, the
    // factors of the good slices in each, and a window of each.
    std::vector<std::size_t> rows, locals;
    std::vector<std::vector<std::uint16_t>> factors;
    std::vector<AlignedBuffer> outs;
    AlignedBuffer in;
    std::map<std::size_t, File> sources;
};

// Adds to `w.outs` the bytes o to o + n of every slice being rebuilt. The arithmetic works word by
// word, so these depend only on the same range of each recovery slice and each good slice. The
// caller must have zeroed the outputs.
void Rebuilder::addWindow(Window& w, std::int64_t o, std::size_t n) const {
    const Field& field = Field::get();
    for (std::size_t j = 0; j < used_.size(); ++j) {
        const RecoverySlice& slice = set_.recovery[used_[j]];
        auto it = w.sources.find(slice.source);
        if (it == w.sources.end()) {
            it = w.sources
                     .emplace(slice.source,
                              File::openExisting(set_.sources[slice.source], OpenMode::ReadOnly))
                     .first;
        }
        readPadded(it->second, w.in.data(), n, slice.dataOffset + o);
        for (std::size_t r = 0; r < w.rows.size(); ++r) {
            field.multiplyAdd(w.in.data(), w.outs[r].data(), inverse_[w.rows[r]][j], n);
        }
    }
    // Counts good slices over the whole set and must keep step with `good_`, so it advances for
    // every good slice, even one with no bytes in this window.
    std::size_t g = 0;
    for (std::size_t h = 0; h < set_.files.size(); ++h) {
        const FileCheck& other = check_.files[h];
        if (other.count(SliceState::Good) == 0) {
            continue;
        }
        const std::optional<File> piece = openPiece(other.path);
        for (std::size_t k = 0; k < other.slices.size(); ++k) {
            if (other.slices[k] != SliceState::Good) {
                continue;
            }
            // The last slice of a file may end before or within the window; the rest counts as
            // zeros, as it did when the recovery data was computed. With 500 stated bytes, o = 400
            // and n = 200, 100 bytes are read and 100 stay zero.
            const auto there = static_cast<std::size_t>(
                std::clamp<std::int64_t>(statedBytes(set_.files[h], k, set_.sliceSize) - o, 0,
                                         static_cast<std::int64_t>(n)));
            std::memset(w.in.data(), 0, n);
            if (piece) {
                readPadded(*piece, w.in.data(), there,
                           static_cast<std::int64_t>(k) * set_.sliceSize + o);
            }
            for (std::size_t r = 0; r < w.rows.size(); ++r) {
                field.multiplyAdd(w.in.data(), w.outs[r].data(), w.factors[r][g], n);
            }
            ++g;
        }
    }
}

void Rebuilder::produce(std::size_t index, const Sink& sink, const Poll& poll) const {
    const SetFile& file = set_.files[index];
    const std::int64_t s = set_.sliceSize;
    copyGood(index, sink);
    Window w;
    for (std::size_t m = 0; m < missing_.size(); ++m) {
        // Turns a number over the whole set into one within this file. If the file has 4 slices
        // from number 10 on, missing slice 12 gives k = 2, while 15 gives 5 and belongs to a later
        // file.
        const std::int64_t k = missing_[m] - file.firstSlice;
        if (k >= 0 && k < static_cast<std::int64_t>(file.slices.size())) {
            w.rows.push_back(m);
            w.locals.push_back(static_cast<std::size_t>(k));
        }
    }
    if (w.rows.empty()) {
        return;
    }
    // A window of every slice to rebuild at once, a few MiB in all.
    const std::int64_t window = std::min<std::int64_t>(
        s, std::clamp<std::int64_t>(
               8 * kReadChunk / static_cast<std::int64_t>(w.rows.size() + 1) / 4 * 4, 4096,
               kReadChunk));
    for (std::size_t m : w.rows) {
        w.factors.push_back(goodFactors(m));
        w.outs.emplace_back(static_cast<std::size_t>(window));
    }
    w.in = AlignedBuffer(static_cast<std::size_t>(window));
    std::vector<Md5Stream> md5s(w.rows.size());
    for (std::int64_t o = 0; o < s; o += window) {
        if (poll) {
            poll();
        }
        // The last window is shorter when the slice size is not a multiple of the window. With 31
        // slices to rebuild, 8 MiB / 32 gives windows of 256 KiB.
        const auto n = static_cast<std::size_t>(std::min(window, s - o));
        for (AlignedBuffer& out : w.outs) {
            std::memset(out.data(), 0, n);
        }
        addWindow(w, o, n);
        for (std::size_t r = 0; r < w.rows.size(); ++r) {
            // The hash takes the whole window, padding included, as the set's checksum does, while
            // the sink gets only what lies within the file's length. `keep` is negative for a
            // window wholly in the padding.
            md5s[r].update(w.outs[r].data(), n);
            const std::int64_t at = static_cast<std::int64_t>(w.locals[r]) * s + o;
            const std::int64_t keep =
                std::min<std::int64_t>(static_cast<std::int64_t>(n), file.length - at);
            if (keep > 0) {
                sink(w.outs[r].data(), static_cast<std::size_t>(keep), at);
            }
        }
    }
    // A slice can be checked only after its last window, when its bytes have already gone to the
    // sink. A caller that gets the Refusal therefore has output that must not be used.
    for (std::size_t r = 0; r < w.rows.size(); ++r) {
        if (md5s[r].finish() != file.slices[w.locals[r]].md5) {
            throw Refusal(par2_texts::rebuiltMismatch(file.name));
        }
    }
}

void Rebuilder::write(std::size_t index, const File& out, const Poll& poll) const {
    write(index, out, 0, 0, poll);
}

void Rebuilder::write(std::size_t index, const File& out, std::int64_t from, std::int64_t at,
                      const Poll& poll) const {
    produce(
        index,
        [&](const char* data, std::size_t n, std::int64_t offset) {
            // Drops what lies before `from` and shifts the rest. With from = 100 and at = 500, 64
            // bytes at offset 64 lose their first 36, and the other 28 go to offset 500.
            const std::int64_t skip =
                std::clamp<std::int64_t>(from - offset, 0, static_cast<std::int64_t>(n));
            if (skip < static_cast<std::int64_t>(n)) {
                writeAt(out, data + skip, n - static_cast<std::size_t>(skip),
                        offset + skip - from + at);
            }
        },
        poll);
}

std::vector<char> Rebuilder::bytes(std::size_t index, const Poll& poll) const {
    std::vector<char> result(static_cast<std::size_t>(set_.files.at(index).length));
    produce(
        index,
        [&](const char* data, std::size_t n, std::int64_t offset) {
            // Stays within the buffer because `produce` cuts both copied and rebuilt slices to the
            // file's stated length, which is the buffer's size.
            std::memcpy(result.data() + offset, data, n);
        },
        poll);
    return result;
}

}  // namespace zelko::par2
