#include "format/Par2Encoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>

#include "fileio/Digest.h"
#include "fileio/File.h"
#include "fileio/Workers.h"
#include "format/Par2Field.h"
#include "format/Par2Io.h"
#include "format/Par2Packets.h"
#include "format/Par2Texts.h"
#include "state/Refusal.h"

namespace zelko::par2 {
namespace {

// The part of a slice handled in one step: read, add to and written back
// per recovery slice. Large enough that a step's system calls cost little
// next to its multiplications, small enough for a few per core in cache.
constexpr std::int64_t kWindow = 256 * 1024;
// Locks on the windows of the recovery slices: two pieces fed at once add
// to the same windows of the same recovery slices, one at a time.
constexpr std::size_t kStripes = 64;

std::uint32_t crcOf(Digest& crc) {
    return static_cast<std::uint32_t>(std::stoul(crc.finishHex(), nullptr, 16));
}

void checkFiles(const std::vector<InputFile>& files, std::int64_t piecesToRebuild) {
    const auto pieces = static_cast<std::int64_t>(files.size());
    const auto refuse = [&](const std::string& reason) {
        return Refusal(par2_texts::cannotProtect(piecesToRebuild, reason));
    };
    if (piecesToRebuild < 1 || piecesToRebuild > pieces) {
        throw refuse(par2_texts::rebuildCount(piecesToRebuild, pieces));
    }
    if (pieces > static_cast<std::int64_t>(kMaxSlices)) {
        throw refuse(par2_texts::tooManySlices(pieces, kMaxSlices));
    }
    std::set<std::string_view> names;
    for (const InputFile& file : files) {
        if (file.size <= 0) {
            throw refuse(par2_texts::emptyPiece(file.name));
        }
        if (file.name.empty() || file.name.find('\0') != std::string::npos) {
            throw refuse(par2_texts::badPieceName(file.name));
        }
        if (!names.insert(file.name).second) {
            throw refuse(par2_texts::repeatedPieceName(file.name));
        }
    }
}

}  // namespace

EncodePlan planEncoding(std::string_view stem, std::vector<InputFile> files,
                        std::int64_t piecesToRebuild) {
    checkFiles(files, piecesToRebuild);
    EncodePlan plan;
    // One slice per piece: the largest piece rounded up to a multiple of 4
    // (PAR 2.0 wants one), shorter pieces padded with zeros. Then a lost or
    // damaged piece is one lost slice, so `piecesToRebuild` recovery slices
    // rebuild any that many pieces, and each byte fed is multiplied into as
    // few recovery slices as can do that: with k slices per piece (a divisor
    // of the piece size) it would take k times the recovery slices, k times
    // the work, for the same pieces rebuilt. Each file needs a slice of its
    // own, so more than 32768 pieces cannot be protected (checkFiles).
    std::int64_t largest = 0;
    for (const InputFile& file : files) {
        largest = std::max(largest, file.size);
    }
    plan.sliceSize = padded4(largest);
    plan.recoverySlices = static_cast<std::uint32_t>(piecesToRebuild);
    plan.volumes = volumeNames(stem, plan.recoverySlices);

    std::int64_t critical = mainPacketBytes(files.size()) + creatorPacketBytes();
    for (const InputFile& file : files) {
        critical += fileDescPacketBytes(file.name) + ifscPacketBytes(1);
    }
    for (const VolumeName& volume : plan.volumes) {
        plan.volumeBytes.push_back(volume.count * (kRecoveryPrefixBytes + plan.sliceSize) +
                                   critical);
    }
    plan.files = std::move(files);
    return plan;
}

struct Encoder::State {
    struct Piece {
        Md5 head16k{};
        Md5 id{};
        std::int64_t firstSlice = 0;
        std::int64_t slices = 0;
        // What feed() has seen.
        std::int64_t fed = 0;
        // Only while the file is being fed, as the buffers below: a set of
        // thousands of pieces holds no hash state for those not begun.
        struct Hashes {
            Md5Stream whole, head, slice;
            Digest crc{DigestKind::Crc32};
        };
        std::unique_ptr<Hashes> hashes;
        std::vector<SliceCheck> checks;
        Md5 wholeMd5{};
        bool done = false;
        AlignedBuffer stage, scratch;
        std::size_t stageFill = 0;
        std::int64_t stageAt = 0;
        std::vector<std::uint16_t> factors;
    };
    // Where recovery slice `exponent`'s data starts.
    struct Place {
        std::size_t volume = 0;
        std::int64_t offset = 0;
    };

    EncodePlan plan;
    std::vector<File> outputs;
    std::vector<Piece> pieces;
    std::vector<std::size_t> order;  // pieces in the Main packet's order
    std::vector<Place> places;
    std::int64_t window = 0;
    std::array<std::mutex, kStripes> stripes;

    void startSlice(Piece& piece);
    void endSlice(Piece& piece);
    void flush(std::size_t index, Piece& piece);
    void endFile(std::size_t index, Piece& piece);
    std::string criticalPackets(const Md5& setId) const;
    std::vector<Md5> recoveryMd5s(const Md5& setId, const std::function<void()>& poll);
};

namespace {

std::vector<File> createOutputs(const std::vector<std::string>& paths) {
    std::vector<File> outputs;
    outputs.reserve(paths.size());
    for (const std::string& path : paths) {
        outputs.push_back(File::createExclusive(path));
    }
    return outputs;
}

}  // namespace

Encoder::Encoder(EncodePlan plan, const std::vector<std::string>& paths, const HeadReader& readHead)
    : Encoder(std::move(plan), createOutputs(paths), readHead) {}

Encoder::Encoder(EncodePlan plan, std::vector<File> outputs, const HeadReader& readHead)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.plan = std::move(plan);
    if (outputs.size() != s.plan.volumes.size()) {
        // A caller's mistake, for developers: not texts.
        throw std::logic_error("Encoder: one file per volume of the plan");
    }
    s.outputs = std::move(outputs);
    s.window = std::min(kWindow, s.plan.sliceSize);
    s.pieces.resize(s.plan.files.size());
    std::vector<char> head(kHeadBytes);
    for (std::size_t i = 0; i < s.pieces.size(); ++i) {
        const InputFile& file = s.plan.files[i];
        const auto length = static_cast<std::size_t>(std::min<std::int64_t>(file.size, kHeadBytes));
        readHead(i, head.data(), length);
        s.pieces[i].head16k = md5Of(std::string_view(head.data(), length));
        s.pieces[i].id = fileId(s.pieces[i].head16k, file.size, file.name);
        s.pieces[i].slices = (file.size + s.plan.sliceSize - 1) / s.plan.sliceSize;
        s.order.push_back(i);
    }
    // The constants of the slices follow the Main packet's order of File IDs.
    std::sort(s.order.begin(), s.order.end(), [&](std::size_t a, std::size_t b) {
        return fileIdLess(s.pieces[a].id, s.pieces[b].id);
    });
    std::int64_t next = 0;
    for (std::size_t i : s.order) {
        s.pieces[i].firstSlice = next;
        next += s.pieces[i].slices;
    }
    for (std::size_t v = 0; v < s.plan.volumes.size(); ++v) {
        for (std::uint32_t k = 0; k < s.plan.volumes[v].count; ++k) {
            s.places.push_back(
                {v, k * (kRecoveryPrefixBytes + s.plan.sliceSize) + kRecoveryPrefixBytes});
        }
    }
}

Encoder::~Encoder() = default;

const EncodePlan& Encoder::plan() const {
    return state_->plan;
}

void Encoder::State::startSlice(Piece& piece) {
    const std::int64_t slice = piece.firstSlice + piece.fed / plan.sliceSize;
    const std::uint64_t exponent = sliceExponent(static_cast<std::size_t>(slice));
    const Field& field = Field::get();
    piece.factors.resize(plan.recoverySlices);
    for (std::uint32_t e = 0; e < plan.recoverySlices; ++e) {
        piece.factors[e] = field.powerOfTwo(exponent * e);
    }
}

void Encoder::State::flush(std::size_t index, Piece& piece) {
    std::size_t bytes = piece.stageFill;
    if (bytes % 2 != 0) {
        // The slice's padding: the words are 16-bit.
        piece.stage.data()[bytes++] = 0;
    }
    const Field& field = Field::get();
    const std::uint32_t count = plan.recoverySlices;
    const std::int64_t chunk = piece.stageAt / window;
    // Pieces fed at once start on different recovery slices, so that they
    // seldom wait for each other's window.
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t e = static_cast<std::uint32_t>((index + k) % count);
        const Place& place = places[e];
        const File& out = outputs[place.volume];
        const std::lock_guard lock(
            stripes[(e * 131 + static_cast<std::uint64_t>(chunk)) % kStripes]);
        readPadded(out, piece.scratch.data(), bytes, place.offset + piece.stageAt);
        field.multiplyAdd(piece.stage.data(), piece.scratch.data(), piece.factors[e], bytes);
        writeAt(out, piece.scratch.data(), bytes, place.offset + piece.stageAt);
    }
    piece.stageFill = 0;
}

void Encoder::State::endSlice(Piece& piece) {
    SliceCheck check;
    const std::int64_t filled = piece.fed - (piece.fed - 1) / plan.sliceSize * plan.sliceSize;
    if (piece.slices == 1 && filled == plan.sliceSize) {
        // The slice is the whole file: its MD5 is the file's, taken at the end.
    } else {
        piece.hashes->slice.updateZeros(plan.sliceSize - filled);
        check.md5 = piece.hashes->slice.finish();
    }
    const std::vector<char> zeros(
        static_cast<std::size_t>(std::min<std::int64_t>(plan.sliceSize - filled, kWindow)));
    for (std::int64_t left = plan.sliceSize - filled; left > 0;) {
        const auto step = static_cast<std::size_t>(std::min<std::int64_t>(left, kWindow));
        piece.hashes->crc.update(zeros.data(), step);
        left -= static_cast<std::int64_t>(step);
    }
    check.crc = crcOf(piece.hashes->crc);
    piece.checks.push_back(check);
}

void Encoder::State::endFile(std::size_t index, Piece& piece) {
    const InputFile& file = plan.files[index];
    piece.wholeMd5 = piece.hashes->whole.finish();
    if (piece.slices == 1 && file.size == plan.sliceSize) {
        piece.checks[0].md5 = piece.wholeMd5;
    }
    if (piece.hashes->head.finish() != piece.head16k) {
        throw Refusal(par2_texts::changedWhileWriting(file.name));
    }
    piece.hashes.reset();
    piece.stage = AlignedBuffer();
    piece.scratch = AlignedBuffer();
    piece.factors = {};
    piece.done = true;
}

void Encoder::feed(std::size_t file, std::int64_t offset, const void* data, std::size_t length) {
    State& s = *state_;
    if (file >= s.pieces.size()) {
        // A caller's mistake, for developers: not texts.
        throw std::logic_error("Encoder::feed: no such file");
    }
    State::Piece& piece = s.pieces[file];
    const std::int64_t size = s.plan.files[file].size;
    if (offset != piece.fed || static_cast<std::int64_t>(length) > size - piece.fed) {
        // A caller's mistake, for developers: not texts.
        throw std::logic_error("Encoder::feed: each file's bytes in order, no more than its size");
    }
    if (length == 0) {
        return;
    }
    if (!piece.stage) {
        piece.hashes = std::make_unique<State::Piece::Hashes>();
        piece.stage = AlignedBuffer(static_cast<std::size_t>(s.window));
        piece.scratch = AlignedBuffer(static_cast<std::size_t>(s.window));
    }
    const auto* p = static_cast<const char*>(data);
    piece.hashes->whole.update(p, length);
    if (piece.fed < static_cast<std::int64_t>(kHeadBytes)) {
        piece.hashes->head.update(p, static_cast<std::size_t>(std::min<std::int64_t>(
                                         static_cast<std::int64_t>(kHeadBytes) - piece.fed,
                                         static_cast<std::int64_t>(length))));
    }
    const bool sliceIsFile = piece.slices == 1 && size == s.plan.sliceSize;
    while (length > 0) {
        const std::int64_t inSlice = piece.fed % s.plan.sliceSize;
        if (piece.stageFill == 0) {
            if (inSlice == 0) {
                s.startSlice(piece);
            }
            piece.stageAt = inSlice;
        }
        const std::int64_t room = std::min<std::int64_t>(
            s.window - static_cast<std::int64_t>(piece.stageFill), s.plan.sliceSize - inSlice);
        const auto take = static_cast<std::size_t>(
            std::min<std::int64_t>(room, static_cast<std::int64_t>(length)));
        std::memcpy(piece.stage.data() + piece.stageFill, p, take);
        if (!sliceIsFile) {
            piece.hashes->slice.update(p, take);
        }
        piece.hashes->crc.update(p, take);
        piece.stageFill += take;
        piece.fed += static_cast<std::int64_t>(take);
        p += take;
        length -= take;
        const bool sliceEnds = piece.fed % s.plan.sliceSize == 0 || piece.fed == size;
        if (sliceEnds || static_cast<std::int64_t>(piece.stageFill) == s.window) {
            s.flush(file, piece);
        }
        if (sliceEnds) {
            s.endSlice(piece);
        }
    }
    if (piece.fed == size) {
        s.endFile(file, piece);
    }
}

std::string Encoder::State::criticalPackets(const Md5& setId) const {
    std::vector<Md5> ids;
    for (std::size_t i : order) {
        ids.push_back(pieces[i].id);
    }
    std::string out = packet(setId, PacketType::Main, mainBody(plan.sliceSize, ids));
    for (std::size_t i : order) {
        const Piece& piece = pieces[i];
        const InputFile& file = plan.files[i];
        out += packet(setId, PacketType::FileDesc,
                      fileDescBody(piece.id, piece.wholeMd5, piece.head16k, file.size, file.name));
        out += packet(setId, PacketType::Ifsc, ifscBody(piece.id, piece.checks));
    }
    out += packet(setId, PacketType::Creator, creatorBody());
    return out;
}

std::vector<Md5> Encoder::State::recoveryMd5s(const Md5& setId, const std::function<void()>& poll) {
    std::vector<Md5> md5s(places.size());
    // Each recovery slice is read back once for its packet's MD5, on the
    // machine's cores.
    Workers workers(places.size(), [&](std::size_t e, const std::atomic<bool>& stopping) {
        Md5Stream md5;
        const std::string prefix = recoveryMd5Prefix(setId, static_cast<std::uint32_t>(e));
        md5.update(prefix.data(), prefix.size());
        std::vector<char> buffer(static_cast<std::size_t>(std::min(plan.sliceSize, 4 * kWindow)));
        for (std::int64_t at = 0; at < plan.sliceSize;) {
            if (stopping) {
                throw Workers::Abandoned{};
            }
            const auto step = static_cast<std::size_t>(std::min<std::int64_t>(
                plan.sliceSize - at, static_cast<std::int64_t>(buffer.size())));
            readPadded(outputs[places[e].volume], buffer.data(), step, places[e].offset + at);
            md5.update(buffer.data(), step);
            at += static_cast<std::int64_t>(step);
        }
        md5s[e] = md5.finish();
    });
    workers.awaitAll(poll);
    return md5s;
}

void Encoder::finish(const std::function<void()>& poll) {
    State& s = *state_;
    for (const State::Piece& piece : s.pieces) {
        if (!piece.done) {
            // A caller's mistake, for developers: not texts.
            throw std::logic_error("Encoder::finish: a file was not fed whole");
        }
    }
    std::vector<Md5> ids;
    for (std::size_t i : s.order) {
        ids.push_back(s.pieces[i].id);
    }
    const Md5 setId = md5Of(mainBody(s.plan.sliceSize, ids));
    const std::string critical = s.criticalPackets(setId);
    // The recovery slices are whole: they go to the disk while they are
    // read back for their MD5, before the packets' heads are written.
    for (File& out : s.outputs) {
        out.startWriteback();
    }
    const std::vector<Md5> md5s = s.recoveryMd5s(setId, poll);
    for (std::size_t e = 0; e < s.places.size(); ++e) {
        const std::string prefix =
            recoveryPrefix(setId, static_cast<std::uint32_t>(e), s.plan.sliceSize, md5s[e]);
        writeAt(s.outputs[s.places[e].volume], prefix.data(), prefix.size(),
                s.places[e].offset - kRecoveryPrefixBytes);
    }
    for (std::size_t v = 0; v < s.outputs.size(); ++v) {
        const std::int64_t at = s.plan.volumes[v].count * (kRecoveryPrefixBytes + s.plan.sliceSize);
        writeAt(s.outputs[v], critical.data(), critical.size(), at);
        s.outputs[v].startWriteback();
    }
    for (File& out : s.outputs) {
        if (poll) {
            poll();
        }
        out.sync();
    }
}

}  // namespace zelko::par2
