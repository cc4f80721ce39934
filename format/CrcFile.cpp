#include "format/CrcFile.h"

#include <algorithm>
#include <vector>

#include "fileio/File.h"
#include "fileio/FileSystem.h"
#include "format/ChecksumFile.h"
#include "format/LetterCase.h"
#include "format/NameSafety.h"
#include "format/Windows1252.h"
#include "state/Refusal.h"

namespace zelko {
namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

std::optional<std::int64_t> decimal(std::string_view digits) {
    if (digits.empty() || digits.size() > 18) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<std::uint32_t> hex32(std::string_view digits) {
    if (digits.size() != 8) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (char c : digits) {
        int v;
        if (c >= '0' && c <= '9') {
            v = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            v = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            v = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value << 4 | static_cast<std::uint32_t>(v);
    }
    return value;
}

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string_view> characters(std::string_view utf8) {
    std::vector<std::string_view> out;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        out.push_back(utf8.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace

std::string plainFileName(std::string_view raw) {
    return isValidUtf8(std::string(raw)) ? plainFileBytes(raw) : std::string();
}

std::string plainFileBytes(std::string_view raw) {
    std::string name(raw);
    if (name.empty() || name == "." || name == "..") {
        return {};
    }
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '/' || c == '\\') {
            return {};
        }
    }
    return name;
}

std::string CrcFile::outputName() const {
    for (const auto* name : {&fileNameUtf8, &fileName}) {
        if (!name->has_value()) {
            continue;
        }
        // Refused before plainFileName would pass over it to the next name
        // or to the pieces' own.
        if (auto reason = unsafeNameReason(**name)) {
            throw Refusal(*reason);
        }
        if (std::string plain = plainFileName(**name); !plain.empty()) {
            return plain;
        }
    }
    return {};
}

bool CrcFile::describes(const std::string& name) const {
    // In any letter case and normal form, as the numbered reader reads the
    // pieces' names: Total Commander writes the .crc on disks that ignore
    // case, and the pieces may come back spelt otherwise.
    const std::string real = foldCase(composedName(name));
    if (fileNameUtf8 && foldCase(composedName(*fileNameUtf8)) == real) {
        return true;
    }
    if (!fileName) {
        return false;
    }
    // Compared character by character: "_" in the 8-bit name may stand for
    // any one character of the real name.
    const std::string folded = foldCase(composedName(*fileName));
    const auto realCharacters = characters(real);
    const auto eight = characters(folded);
    if (realCharacters.size() != eight.size()) {
        return false;
    }
    for (size_t i = 0; i < realCharacters.size(); ++i) {
        if (eight[i] != realCharacters[i] && eight[i] != "_") {
            return false;
        }
    }
    return true;
}

std::optional<CrcFile> CrcFile::parse(std::string_view text) {
    CrcFile crc;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const size_t equals = line.find('=');
        if (line.empty() || equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key == "filename") {
            const std::string raw(value);
            crc.fileName = isValidUtf8(raw) ? raw : windows1252ToUtf8(raw);
        } else if (key == "filenameutf8") {
            crc.fileNameUtf8 = std::string(value);
        } else if (key == "size") {
            crc.size = decimal(value);
            if (!crc.size) {
                return std::nullopt;
            }
        } else if (key == "crc32") {
            crc.crc32 = hex32(value);
            if (!crc.crc32) {
                return std::nullopt;
            }
        }
    }
    if (!crc.size || *crc.size <= 0) {
        return std::nullopt;
    }
    return crc;
}

std::optional<CrcFile> CrcFile::read(const std::string& path) {
    const auto size = fileSize(path);
    if (!size || *size > kMaxLength) {
        return std::nullopt;
    }
    try {
        File file = File::openExisting(path, OpenMode::ReadOnly);
        std::string text(static_cast<size_t>(file.size()), '\0');
        if (static_cast<std::int64_t>(text.size()) > kMaxLength) {
            return std::nullopt;
        }
        file.readExact(text.data(), static_cast<std::int64_t>(text.size()));
        return parse(text);
    } catch (const std::exception&) {
        // A .crc file that cannot be read is as good as none: the set is
        // still checked by its pieces.
        return std::nullopt;
    }
}

}  // namespace zelko
