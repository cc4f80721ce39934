#include "format/Par2Reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "fileio/Catalog.h"
#include "fileio/File.h"
#include "fileio/IoError.h"
#include "format/Par2Field.h"
#include "format/Par2Io.h"
#include "format/Par2Texts.h"
#include "state/Refusal.h"

namespace zelko::par2 {
namespace {

constexpr std::size_t kChunk = 1024 * 1024;

class FileInput : public Input {
public:
    explicit FileInput(const std::string& path)
        : file_(File::openExisting(path, OpenMode::ReadOnly)) {}
    std::int64_t size() const override { return file_.size(); }
    std::size_t readAt(void* data, std::size_t n, std::int64_t offset) const override {
        return readPadded(file_, data, n, offset);
    }
    std::int64_t dataFrom(std::int64_t offset) const override {
        const off_t next = ::lseek(file_.fd(), static_cast<off_t>(offset), SEEK_DATA);
        if (next >= 0) {
            return next;
        }
        // ENXIO: only a hole from there to the end. Elsewhere (a file
        // system without SEEK_DATA) the bytes are read as they are.
        return errno == ENXIO ? size() : offset;
    }
    // Less than half of a large file on disk: its holes read as zeros.
    bool sparse() const {
        struct stat st {};
        return ::fstat(file_.fd(), &st) == 0 && st.st_size > kMaxSparseBytes &&
               static_cast<std::int64_t>(st.st_blocks) * 512 < st.st_size / 2;
    }

private:
    File file_;
};

// A packet whose MD5 held, as the set is assembled from them.
struct Found {
    std::size_t source = 0;
    Md5 setId{};
    PacketType type = PacketType::Other;
    // The body of a small packet; for a recovery slice only its exponent.
    std::string body;
    std::int64_t dataOffset = 0;
    std::int64_t dataLength = 0;
    Md5 md5{};
};

// The position of the next packet magic at or after `from`, or the size.
std::int64_t findMagic(const Input& input, std::int64_t from, const Poll& poll) {
    const std::int64_t size = input.size();
    std::vector<char> buffer(static_cast<std::size_t>(
        std::clamp<std::int64_t>(size - from, 0, static_cast<std::int64_t>(kChunk))));
    while (from + static_cast<std::int64_t>(kMagic.size()) <= size) {
        if (poll) {
            poll();
        }
        // A magic starts with a byte that is not zero: never in a hole.
        from = std::max(from, input.dataFrom(from));
        const std::size_t got = input.readAt(buffer.data(), buffer.size(), from);
        const std::string_view text(buffer.data(), got);
        const auto at = text.find(kMagic);
        if (at != std::string_view::npos) {
            return from + static_cast<std::int64_t>(at);
        }
        if (got < kMagic.size()) {
            break;
        }
        // A magic may straddle two reads.
        from += static_cast<std::int64_t>(got - kMagic.size() + 1);
    }
    return size;
}

bool keepsBody(PacketType type) {
    return type == PacketType::Main || type == PacketType::FileDesc || type == PacketType::Ifsc ||
           type == PacketType::Creator;
}

// Checks the MD5 of the packet at `at` (header already read), keeping the
// body where `found` wants it.
bool packetHolds(const Input& input, std::int64_t at, std::int64_t length, const char* header,
                 Found& found, const Poll& poll) {
    Md5Stream md5;
    md5.update(header + 32, 32);
    const bool keep = keepsBody(found.type);
    if (keep) {
        found.body.reserve(static_cast<std::size_t>(length) - kHeaderBytes);
    }
    std::vector<char> buffer(static_cast<std::size_t>(
        std::min<std::int64_t>(length, static_cast<std::int64_t>(kChunk))));
    for (std::int64_t done = kHeaderBytes; done < length;) {
        if (poll) {
            poll();
        }
        const auto step = static_cast<std::size_t>(
            std::min<std::int64_t>(length - done, static_cast<std::int64_t>(buffer.size())));
        if (input.readAt(buffer.data(), step, at + done) != step) {
            return false;
        }
        md5.update(buffer.data(), step);
        if (keep) {
            found.body.append(buffer.data(), step);
        } else if (found.type == PacketType::Recovery && done == kHeaderBytes) {
            found.body.assign(buffer.data(), 4);
        }
        done += static_cast<std::int64_t>(step);
    }
    Md5 stated;
    std::memcpy(stated.data(), header + 16, stated.size());
    return md5.finish() == stated;
}

// What a scan keeps of every file it read.
struct Kept {
    std::vector<Found> found;
    std::vector<std::string> sources;
    std::set<std::pair<Md5, PacketType>> seen;
    std::int64_t bytes = 0;
    std::int64_t damaged = 0;
};

// Every packet of one input whose MD5 holds; damaged ones are counted and
// the scan goes on at the next magic. A packet already kept (a volume
// repeats the set's small packets) is kept once. Returns false, keeping
// nothing of this input, when it would pass the read's budget.
bool scan(const Input& input, std::size_t source, Kept& kept, const Poll& poll) {
    const std::int64_t size = input.size();
    const std::size_t before = kept.found.size();
    const std::int64_t bytesBefore = kept.bytes;
    const std::int64_t damagedBefore = kept.damaged;
    std::vector<std::pair<Md5, PacketType>> added;
    auto undo = [&] {
        kept.found.resize(before);
        kept.bytes = bytesBefore;
        kept.damaged = damagedBefore;
        for (const auto& key : added) {
            kept.seen.erase(key);
        }
        return false;
    };
    char header[kHeaderBytes];
    std::int64_t at = findMagic(input, 0, poll);
    while (at + static_cast<std::int64_t>(kHeaderBytes) <= size) {
        input.readAt(header, kHeaderBytes, at);
        const auto length = le64(header + 8);
        Found packet;
        packet.source = source;
        packet.type = typeOf(std::string_view(header + 48, 16));
        std::memcpy(packet.md5.data(), header + 16, 16);
        const bool fits =
            length >= kHeaderBytes && length % 4 == 0 &&
            length <= static_cast<std::uint64_t>(size - at) &&
            (packet.type != PacketType::Recovery || length >= kRecoveryPrefixBytes) &&
            (!keepsBody(packet.type) || length <= static_cast<std::uint64_t>(kMaxSmallPacket));
        const bool repeated = kept.seen.count({packet.md5, packet.type}) > 0;
        if (fits && !repeated && keepsBody(packet.type) &&
            kept.bytes + static_cast<std::int64_t>(length) > kMaxKeptBytes) {
            return undo();
        }
        if (!fits ||
            !packetHolds(input, at, static_cast<std::int64_t>(length), header, packet, poll)) {
            ++kept.damaged;
            at = findMagic(input, at + 1, poll);
            continue;
        }
        std::memcpy(packet.setId.data(), header + 32, 16);
        if (packet.type == PacketType::Recovery) {
            packet.dataOffset = at + kRecoveryPrefixBytes;
            packet.dataLength = static_cast<std::int64_t>(length) - kRecoveryPrefixBytes;
        }
        if (packet.type != PacketType::Other && !repeated) {
            if (static_cast<std::int64_t>(kept.found.size()) >= kMaxPackets) {
                return undo();
            }
            kept.bytes += static_cast<std::int64_t>(packet.body.size());
            kept.seen.insert({packet.md5, packet.type});
            added.emplace_back(packet.md5, packet.type);
            kept.found.push_back(std::move(packet));
        }
        at += static_cast<std::int64_t>(length);
        if (at + static_cast<std::int64_t>(kHeaderBytes) <= size) {
            char magic[8];
            input.readAt(magic, sizeof magic, at);
            if (std::string_view(magic, 8) != kMagic) {
                at = findMagic(input, at, poll);
            }
        }
    }
    return true;
}

struct MainPacket {
    std::int64_t sliceSize = 0;
    std::vector<Md5> ids;
};

std::optional<MainPacket> parseMain(const std::string& body) {
    if (body.size() < 12 || (body.size() - 12) % 16 != 0) {
        return std::nullopt;
    }
    MainPacket main;
    const std::uint64_t sliceSize = le64(body.data());
    const std::uint32_t count = le32(body.data() + 8);
    if (sliceSize == 0 || sliceSize % 4 != 0 ||
        sliceSize > static_cast<std::uint64_t>(kMaxSliceSize) || count > kMaxSlices ||
        count > (body.size() - 12) / 16) {
        return std::nullopt;
    }
    main.sliceSize = static_cast<std::int64_t>(sliceSize);
    for (std::uint32_t i = 0; i < count; ++i) {
        Md5 id;
        std::memcpy(id.data(), body.data() + 12 + 16 * i, 16);
        main.ids.push_back(id);
    }
    return main;
}

// The File Description packet of `id`, read into `file`; false if unusable.
bool parseDesc(const std::string& body, const Md5& id, SetFile& file) {
    if (body.size() < 56 || std::memcmp(body.data(), id.data(), 16) != 0) {
        return false;
    }
    const std::uint64_t length = le64(body.data() + 48);
    if (length > static_cast<std::uint64_t>(kMaxSliceSize) * kMaxSlices) {
        return false;
    }
    file.id = id;
    std::memcpy(file.hash.data(), body.data() + 16, 16);
    std::memcpy(file.hash16k.data(), body.data() + 32, 16);
    file.length = static_cast<std::int64_t>(length);
    const std::string_view name(body.data() + 56, body.size() - 56);
    file.name = std::string(name.substr(0, name.find('\0')));
    return true;
}

bool parseIfsc(const std::string& body, std::int64_t slices, SetFile& file) {
    if (body.size() < 16 || (body.size() - 16) % 20 != 0 ||
        static_cast<std::int64_t>((body.size() - 16) / 20) != slices) {
        return false;
    }
    for (std::int64_t i = 0; i < slices; ++i) {
        const char* entry = body.data() + 16 + 20 * i;
        SliceCheck check;
        std::memcpy(check.md5.data(), entry, 16);
        check.crc = le32(entry + 16);
        file.slices.push_back(check);
    }
    return true;
}

// The packets of one set ID, by kind.
struct Gathered {
    std::optional<MainPacket> main;
    std::multimap<Md5, const Found*> descs, ifscs;
    std::vector<const Found*> recovery;
    std::string creator;
};

Gathered gather(const std::vector<const Found*>& found, std::int64_t& damaged) {
    Gathered set;
    for (const Found* one : found) {
        const Found& packet = *one;
        Md5 key{};
        if (packet.body.size() >= 16) {
            std::memcpy(key.data(), packet.body.data(), 16);
        }
        switch (packet.type) {
            case PacketType::Main:
                if (!set.main) {
                    set.main = parseMain(packet.body);
                    damaged += set.main ? 0 : 1;
                }
                break;
            case PacketType::FileDesc:
                set.descs.emplace(key, &packet);
                break;
            case PacketType::Ifsc:
                set.ifscs.emplace(key, &packet);
                break;
            case PacketType::Recovery:
                set.recovery.push_back(&packet);
                break;
            case PacketType::Creator:
                set.creator = packet.body.substr(0, packet.body.find('\0'));
                break;
            case PacketType::Other:
                break;
        }
    }
    return set;
}

// The files of the Main packet with their descriptions and checksums.
void assembleFiles(const Gathered& gathered, const std::string& shown, RecoverySet& set) {
    std::int64_t next = 0;
    for (const Md5& id : gathered.main->ids) {
        SetFile file;
        bool described = false;
        for (auto [it, end] = gathered.descs.equal_range(id); it != end && !described; ++it) {
            described = parseDesc(it->second->body, id, file);
        }
        if (!described) {
            throw Refusal(par2_texts::unusableSet(
                shown, formatText(_("falta la descripción de uno de sus ficheros ({1} en el "
                                    "conjunto)"),
                                  {std::to_string(gathered.main->ids.size())})));
        }
        const std::int64_t slices = (file.length + set.sliceSize - 1) / set.sliceSize;
        if (slices > static_cast<std::int64_t>(kMaxSlices) - next) {
            throw Refusal(par2_texts::unusableSet(
                shown, formatText(_("describe más de {1} bloques"), {std::to_string(kMaxSlices)})));
        }
        bool checked = false;
        for (auto [it, end] = gathered.ifscs.equal_range(id); it != end && !checked; ++it) {
            file.slices.clear();
            checked = parseIfsc(it->second->body, slices, file);
        }
        if (!checked) {
            throw Refusal(par2_texts::unusableSet(
                shown, formatText(_("faltan las sumas de comprobación de los bloques de {1}"),
                                  {file.name})));
        }
        file.firstSlice = next;
        next += slices;
        set.files.push_back(std::move(file));
    }
}

}  // namespace

std::int64_t RecoverySet::totalSlices() const {
    return files.empty()
               ? 0
               : files.back().firstSlice + static_cast<std::int64_t>(files.back().slices.size());
}

namespace {

// One set from its packets (those of its set ID, in the order read). Its
// sources are the files holding them, in the order read.
RecoverySet assemble(const Kept& kept, const Md5& setId, const std::vector<const Found*>& packets,
                     const std::set<std::size_t>& shared) {
    RecoverySet set;
    set.setId = setId;
    std::map<std::size_t, std::size_t> local;
    for (const Found* packet : packets) {
        local.emplace(packet->source, 0);
    }
    for (auto& [source, index] : local) {
        index = set.sources.size();
        set.sources.push_back(kept.sources[source]);
        if (shared.count(source) > 0) {
            set.otherSets.push_back(kept.sources[source]);
        }
    }
    std::int64_t damaged = kept.damaged;
    Gathered gathered = gather(packets, damaged);
    const std::string shown = set.sources.front();
    set.sliceSize = gathered.main->sliceSize;
    set.creator = gathered.creator;
    assembleFiles(gathered, shown, set);

    std::set<std::uint32_t> exponents;
    for (const Found* packet : gathered.recovery) {
        if (packet->dataLength != set.sliceSize) {
            ++damaged;
            continue;
        }
        const std::uint32_t exponent = le32(packet->body.data());
        if (exponents.insert(exponent).second) {
            set.recovery.push_back({exponent, local.at(packet->source), packet->dataOffset});
        }
    }
    set.damagedPackets = damaged;
    std::sort(
        set.recovery.begin(), set.recovery.end(),
        [](const RecoverySlice& a, const RecoverySlice& b) { return a.exponent < b.exponent; });
    return set;
}

}  // namespace

struct SetScanner::State {
    Poll poll;
    Kept kept;
};

SetScanner::SetScanner(Poll poll) : state_(std::make_unique<State>()) {
    state_->poll = std::move(poll);
}

SetScanner::~SetScanner() = default;

std::optional<std::string> SetScanner::add(const std::string& path) {
    std::optional<FileInput> input;
    try {
        input.emplace(path);
    } catch (const IoError& error) {
        return std::string(error.what());
    }
    if (input->sparse()) {
        return par2_texts::sparseFile(path);
    }
    return add(path, *input);
}

std::optional<std::string> SetScanner::add(const std::string& shown, const Input& input) {
    Kept& kept = state_->kept;
    try {
        if (!scan(input, kept.sources.size(), kept, state_->poll)) {
            return par2_texts::overBudget(shown, kMaxKeptBytes >> 20);
        }
    } catch (const IoError& error) {
        return std::string(error.what());
    }
    kept.sources.push_back(shown);
    return std::nullopt;
}

SetScanner::Sets SetScanner::sets() const {
    Sets result;
    const Kept& kept = state_->kept;
    // The packets of each set ID, and the files holding packets of more
    // than one.
    std::map<Md5, std::vector<const Found*>> bySet;
    std::map<std::size_t, Md5> firstSetOf;
    std::set<std::size_t> shared;
    for (const Found& packet : kept.found) {
        bySet[packet.setId].push_back(&packet);
        const auto [it, fresh] = firstSetOf.emplace(packet.source, packet.setId);
        if (!fresh && it->second != packet.setId) {
            shared.insert(packet.source);
        }
    }
    for (std::size_t source = 0; source < kept.sources.size(); ++source) {
        if (firstSetOf.count(source) == 0) {
            result.withoutPackets.push_back(kept.sources[source]);
        }
    }
    std::set<Md5> done;
    for (const Found& packet : kept.found) {
        if (packet.type != PacketType::Main || !parseMain(packet.body) ||
            !done.insert(packet.setId).second) {
            continue;
        }
        try {
            RecoverySet set = assemble(kept, packet.setId, bySet.at(packet.setId), shared);
            set.withoutPackets = result.withoutPackets;
            result.sets.push_back(std::move(set));
        } catch (const Refusal& refusal) {
            result.unusable.emplace_back(kept.sources[packet.source], refusal.what());
        }
    }
    return result;
}

std::vector<std::string> SetScanner::holdingOtherThan(const Md5& setId) const {
    std::set<std::size_t> sources;
    for (const Found& packet : state_->kept.found) {
        if (packet.setId != setId) {
            sources.insert(packet.source);
        }
    }
    std::vector<std::string> paths;
    paths.reserve(sources.size());
    for (std::size_t source : sources) {
        paths.push_back(state_->kept.sources[source]);
    }
    return paths;
}

RecoverySet readSet(const std::vector<std::pair<std::string, const Input*>>& inputs) {
    SetScanner scanner;
    for (const auto& [shown, input] : inputs) {
        if (const auto why = scanner.add(shown, *input)) {
            throw Refusal(*why);
        }
    }
    SetScanner::Sets found = scanner.sets();
    // The set whose Main packet comes first, as the index file gives it.
    if (found.sets.empty() && !found.unusable.empty()) {
        throw Refusal(found.unusable.front().second);
    }
    if (found.sets.empty()) {
        throw Refusal(
            par2_texts::noMainPacket(inputs.empty() ? std::string() : inputs.front().first));
    }
    RecoverySet set = std::move(found.sets.front());
    set.otherSets = scanner.holdingOtherThan(set.setId);
    return set;
}

RecoverySet readSet(const std::vector<std::string>& paths) {
    std::vector<std::unique_ptr<FileInput>> files;
    std::vector<std::pair<std::string, const Input*>> inputs;
    for (const std::string& path : paths) {
        files.push_back(std::make_unique<FileInput>(path));
        inputs.emplace_back(path, files.back().get());
    }
    return readSet(inputs);
}

}  // namespace zelko::par2
