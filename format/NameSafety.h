#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelko {

// Who gives the name of the file a join writes; it only changes the words
// of the reason.
enum class NameOrigin {
    // The set: a Hacha header, a Total Commander .crc file.
    Set,
    // The user: "-o NOMBRE", the join panel's question.
    User,
};

// Why a UTF-8 file name must not become the name of a joined file, or
// nothing when it may. A name is refused when it holds a character that
// would show it as another name: a C0 control (U+0000 to U+001F, U+007F), a
// C1 control (U+0080 to U+009F) or a bidirectional formatting character
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), so that
// "factura<U+202E>fdp.exe" cannot pass for "facturaexe.pdf". The reason, in
// Spanish, shows the name with those characters written as <U+XXXX>. Bytes
// that are not well-formed UTF-8 are not judged here (the readers convert
// 8-bit names to UTF-8 before asking); a C0 byte among them still counts.
// Folder separators, "." and ".." are the caller's to refuse.
std::optional<std::string> unsafeNameReason(std::string_view name,
                                            NameOrigin origin = NameOrigin::Set);

// The name as the reason shows it: each character unsafeNameReason refuses
// as <U+XXXX>, each byte that is not UTF-8 as <0xNN>, the rest as it is.
std::string visibleName(std::string_view name);

}  // namespace zelko
