#include "format/NameSafety.h"

#include <cstdint>
#include <cstdio>

#include "fileio/Catalog.h"
#include "fileio/ShownPaths.h"

namespace zelko {
namespace {

// One character of a UTF-8 text: its code point and its length in bytes,
// or no code point (a length of one) where the bytes are not well-formed.
struct Decoded {
    std::optional<std::uint32_t> codePoint;
    std::size_t length = 1;
};

Decoded decodeAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    std::uint32_t value = 0;
    std::uint32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {};
    }
    if (at + length > text.size()) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            return {};
        }
        value = value << 6 | (next & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and code points past Unicode's end
    // are no characters.
    if (value < smallest || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
        return {};
    }
    return {value, length};
}

bool misleads(std::uint32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string visibleName(std::string_view name) {
    std::string shown;
    for (std::size_t at = 0; at < name.size();) {
        const Decoded d = decodeAt(name, at);
        char code[16];
        if (!d.codePoint) {
            std::snprintf(code, sizeof code, "<0x%02X>", static_cast<unsigned char>(name[at]));
            shown += code;
        } else if (misleads(*d.codePoint)) {
            std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(*d.codePoint));
            shown += code;
        } else {
            shown += name.substr(at, d.length);
        }
        at += d.length;
    }
    return shown;
}

std::optional<std::string> unsafeNameReason(std::string_view name, NameOrigin origin) {
    bool found = false;
    for (std::size_t at = 0; at < name.size() && !found;) {
        const Decoded d = decodeAt(name, at);
        found = d.codePoint && misleads(*d.codePoint);
        at += d.length;
    }
    if (!found) {
        return std::nullopt;
    }
    return formatText(origin == NameOrigin::Set
                          ? _("El nombre del fichero original ({1}) contiene caracteres de "
                              "control o de dirección del texto que lo harían aparecer con otro "
                              "nombre")
                          : _("El nombre del fichero juntado ({1}) contiene caracteres de control "
                              "o de dirección del texto que lo harían aparecer con otro nombre"),
                      {quoted(visibleName(name))});
}

}  // namespace zelko
