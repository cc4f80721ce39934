#include "format/HachaHeader.h"

#include "format/NameSafety.h"
#include "format/Windows1252.h"
#include "state/Refusal.h"

namespace zelko {
namespace {

constexpr std::string_view kMark = "?????";
constexpr std::string_view kGap = "????";

// Reads up to the next "?" without crossing the end; the "?" is consumed.
std::optional<std::string_view> field(std::string_view bytes, size_t& pos) {
    const size_t end = bytes.find('?', pos);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view value = bytes.substr(pos, end - pos);
    pos = end + 1;
    return value;
}

bool expect(std::string_view bytes, size_t& pos, std::string_view what) {
    if (bytes.substr(pos, what.size()) != what) {
        return false;
    }
    pos += what.size();
    return true;
}

// Plain decimal digits inside 64 bits.
std::optional<std::int64_t> number(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9' || __builtin_mul_overflow(value, 10, &value) ||
            __builtin_add_overflow(value, c - '0', &value)) {
            return std::nullopt;
        }
    }
    return value;
}

// The name decides where the join writes: it must be one plain name, and
// show as the name it is.
std::optional<std::string> safeName(std::string_view raw) {
    std::string name;
    for (char c : raw) {
        // Old headers pad the name with zero bytes; they are no part of it.
        if (c != '\0') {
            name += c;
        }
    }
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string::npos) {
        return std::nullopt;
    }
    if (!isValidUtf8(name)) {
        // The bytes the code page leaves undefined become C1 controls,
        // refused below with the rest.
        name = windows1252ToUtf8(name);
    }
    if (auto reason = unsafeNameReason(name)) {
        throw Refusal(*reason);
    }
    return name;
}

}  // namespace

std::optional<HachaHeader> HachaHeader::parse(std::string_view bytes, std::int64_t fileSize) {
    size_t pos = 0;
    if (!expect(bytes, pos, kMark)) {
        return std::nullopt;
    }
    pos += 4;  // the control byte or checksum: any bytes, "?" included
    if (pos > bytes.size() || !expect(bytes, pos, kMark)) {
        return std::nullopt;
    }
    // The name, the total and the piece size each end at a "?" that is
    // followed by a four-"?" gap; data starts after the last gap.
    auto rawName = field(bytes, pos);
    if (!rawName || !expect(bytes, pos, kGap)) {
        return std::nullopt;
    }
    auto total = field(bytes, pos);
    if (!total || !expect(bytes, pos, kGap)) {
        return std::nullopt;
    }
    auto piece = field(bytes, pos);
    if (!piece || !expect(bytes, pos, kGap)) {
        return std::nullopt;
    }
    HachaHeader header;
    // A total of 0 is an empty original: HOZ writes its header alone.
    auto totalSize = number(*total);
    auto pieceSize = number(*piece);
    if (!totalSize || !pieceSize || *pieceSize == 0 || static_cast<std::int64_t>(pos) > fileSize) {
        return std::nullopt;
    }
    // Last: only a header that is whole is refused for its name.
    auto name = safeName(*rawName);
    if (!name) {
        return std::nullopt;
    }
    header.name = std::move(*name);
    header.totalSize = *totalSize;
    header.pieceSize = *pieceSize;
    header.dataOffset = static_cast<std::int64_t>(pos);
    return header;
}

}  // namespace zelko
