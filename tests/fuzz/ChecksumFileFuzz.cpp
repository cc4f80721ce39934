// libFuzzer target: the checksum-file reader on any bytes, in every format.

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "format/ChecksumFile.h"

namespace {

void check(std::string_view text, zelko::ChecksumFormat format) {
    zelko::ChecksumList list;
    try {
        list = zelko::parseChecksumText(text, format, "f");
    } catch (const zelko::BadChecksumFile&) {
        return;
    }
    // What the join relies on when it compares hashes and looks names up.
    std::set<std::string> names;
    if (list.entries.empty() || list.kind != format.kind) {
        std::abort();
    }
    for (const auto& entry : list.entries) {
        if (entry.name.empty() || !names.insert(entry.name).second || entry.line < 1 ||
            entry.hex.size() != zelko::Digest::hexLength(format.kind)) {
            std::abort();
        }
        for (char c : entry.hex) {
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
                std::abort();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using zelko::ChecksumSyntax;
    using zelko::DigestKind;
    check(text, {ChecksumSyntax::Sfv, DigestKind::Crc32});
    check(text, {ChecksumSyntax::Coreutils, DigestKind::Sha256});
    check(text, {ChecksumSyntax::Coreutils, DigestKind::Md5});
    check(text, {ChecksumSyntax::Coreutils, DigestKind::Blake2b512});
    return 0;
}
