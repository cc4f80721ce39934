#include "format/ContentEnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "fileio/Digest.h"
#include "fileio/File.h"
#include "format/PieceSizes.h"

namespace zelko {
namespace {

constexpr std::string_view kSevenZipSignature{"7z\xBC\xAF\x27\x1C", 6};
constexpr std::int64_t kSevenZipHeader = 32;
constexpr std::string_view kZipLocalHeader{"PK\x03\x04", 4};
constexpr std::string_view kZipEnd{"PK\x05\x06", 4};
constexpr std::int64_t kZipEndLength = 22;
constexpr std::int64_t kZipLongestEnd = kZipEndLength + 0xFFFF;

std::uint64_t littleEndian(const std::string& bytes, size_t at, size_t length) {
    std::uint64_t value = 0;
    for (size_t i = length; i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

std::string readAt(const PieceState& piece, std::int64_t offset, std::int64_t length) {
    std::string bytes(static_cast<size_t>(length), '\0');
    File file = File::openExisting(piece.path, OpenMode::ReadOnly);
    file.readExactAt(bytes.data(), length, offset);
    file.close();
    return bytes;
}

// The first bytes of the set's data, or fewer when its first piece is short.
std::string headOf(const SetDescription& set, std::int64_t length) {
    const PieceState& first = set.pieces.front();
    const std::int64_t data = first.size - first.dataOffset;
    return readAt(first, first.dataOffset, std::min(length, data));
}

// The last bytes of the set's data, across pieces when the last is short.
std::string tailOf(const SetDescription& set, std::int64_t length) {
    std::string tail;
    for (auto piece = set.pieces.rbegin();
         piece != set.pieces.rend() && static_cast<std::int64_t>(tail.size()) < length; ++piece) {
        const std::int64_t data = piece->size - piece->dataOffset;
        const std::int64_t take = std::min(data, length - static_cast<std::int64_t>(tail.size()));
        tail.insert(0, readAt(*piece, piece->dataOffset + data - take, take));
    }
    return tail;
}

std::optional<ContentEnd> sevenZipEnd(const std::string& head) {
    if (static_cast<std::int64_t>(head.size()) < kSevenZipHeader ||
        head.compare(0, kSevenZipSignature.size(), kSevenZipSignature) != 0) {
        return std::nullopt;
    }
    Digest crc(DigestKind::Crc32);
    crc.update(head.data() + 12, 20);
    char stated[9];
    std::snprintf(stated, sizeof stated, "%08x", static_cast<unsigned>(littleEndian(head, 8, 4)));
    if (crc.finishHex() != stated) {
        return std::nullopt;
    }
    const std::uint64_t offset = littleEndian(head, 12, 8);
    const std::uint64_t size = littleEndian(head, 20, 8);
    constexpr auto kLongest = static_cast<std::uint64_t>(INT64_MAX - kSevenZipHeader);
    if (offset > kLongest || size > kLongest - offset) {
        return std::nullopt;
    }
    return ContentEnd{static_cast<std::int64_t>(kSevenZipHeader + offset + size)};
}

bool endsWithZipEnd(const std::string& tail) {
    for (auto at = static_cast<std::int64_t>(tail.size()) - kZipEndLength; at >= 0; --at) {
        const auto position = static_cast<size_t>(at);
        if (tail.compare(position, kZipEnd.size(), kZipEnd) == 0 &&
            static_cast<std::int64_t>(littleEndian(tail, position + 20, 2)) ==
                static_cast<std::int64_t>(tail.size()) - at - kZipEndLength) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<ContentEnd> contentEndOf(const SetDescription& set) {
    if (set.pieces.empty() || !set.pieces.front().present) {
        return std::nullopt;
    }
    const std::string head = headOf(set, kSevenZipHeader);
    if (auto end = sevenZipEnd(head)) {
        return end;
    }
    const bool whole = set.unlisted == 0 &&
                       static_cast<std::int64_t>(set.pieces.size()) == set.pieceCount &&
                       std::all_of(set.pieces.begin(), set.pieces.end(),
                                   [](const PieceState& piece) { return piece.present; });
    if (whole && head.compare(0, kZipLocalHeader.size(), kZipLocalHeader) == 0 &&
        endsWithZipEnd(tailOf(set, kZipLongestEnd))) {
        return ContentEnd{};
    }
    return std::nullopt;
}

void settleByContents(SetDescription& set,
                      const std::function<std::string(std::int64_t number)>& pathOf) {
    if (const auto end = contentEndOf(set)) {
        if (end->total) {
            applyStatedTotal(set, *end->total, pathOf);
            return;
        }
        set.endKnown = true;
    }
    settleUnstatedSizes(set);
}

}  // namespace zelko
