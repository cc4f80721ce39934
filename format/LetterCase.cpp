#include "format/LetterCase.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace zelko {

std::string foldCase(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
    const auto length = static_cast<std::int32_t>(name.size());
    for (std::int32_t at = 0; at < length;) {
        const std::int32_t start = at;
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c < 0) {
            // Not UTF-8: the byte stands for itself, ASCII letters folded.
            const char byte = name[static_cast<std::size_t>(start)];
            folded += (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte - 'A' + 'a') : byte;
            at = start + 1;
            continue;
        }
        const UChar32 lower = u_foldCase(c, U_FOLD_CASE_DEFAULT);
        std::uint8_t out[U8_MAX_LENGTH];
        std::int32_t written = 0;
        // A folded code point is a valid one: it always fits.
        U8_APPEND_UNSAFE(out, written, lower);
        folded.append(reinterpret_cast<const char*>(out), static_cast<std::size_t>(written));
    }
    return folded;
}

CaseFamily::CaseFamily(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        byFold_[foldCase(name)].push_back(name);
    }
}

const std::vector<std::string>& CaseFamily::spellings(const std::string& name) const {
    const auto at = byFold_.find(foldCase(name));
    return at == byFold_.end() ? none_ : at->second;
}

}  // namespace zelko
