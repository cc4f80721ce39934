// libFuzzer target: the Hacha header reader on any bytes.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "format/HachaHeader.h"
#include "format/NameSafety.h"
#include "format/Windows1252.h"
#include "state/Refusal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The reader sees at most the first kMaxLength bytes of a longer file.
    const auto fileSize = static_cast<std::int64_t>(size) + (size > 0 ? data[0] : 0);
    std::optional<zelko::HachaHeader> header;
    try {
        header = zelko::HachaHeader::parse(bytes, fileSize);
    } catch (const zelko::Refusal&) {
        // A whole header whose name would show as another.
        return 0;
    }
    if (!header) {
        return 0;
    }
    // What the join relies on when it builds paths and sizes from a header
    // (a total of 0 is an empty original: HOZ writes its header alone).
    const std::string& name = header->name;
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string::npos || !zelko::isValidUtf8(name) ||
        header->totalSize < 0 || header->pieceSize <= 0 || header->pieceCount() < 1 ||
        header->dataOffset <= 0 || header->dataOffset > fileSize || zelko::unsafeNameReason(name)) {
        std::abort();
    }
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            std::abort();
        }
    }
    return 0;
}
