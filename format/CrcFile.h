#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelko {

// The .crc file Total Commander writes beside the pieces of a numbered set:
// lines "key=value" (CR LF or LF). It names the original and gives its size
// and the standard CRC-32 of its whole data.
struct CrcFile {
    // "filename": the name in Windows-1252, converted here to UTF-8.
    std::optional<std::string> fileName;
    // "filenameutf8": the real name, when the writer added it.
    std::optional<std::string> fileNameUtf8;
    // "size": bytes of the whole original.
    std::optional<std::int64_t> size;
    // "crc32": eight hex digits.
    std::optional<std::uint32_t> crc32;

    // The name the output takes: the UTF-8 one, else the converted one;
    // empty when neither is a plain file name. Throws Refusal (with
    // unsafeNameReason's text) when the name it would take holds controls or
    // bidirectional formatting characters that would show it as another.
    std::string outputName() const;
    // Whether the file is about the set whose pieces are named `name`.NNN:
    // one of its names is that name in any letter case and normal form, as
    // the numbered reader reads the pieces' names (a "_" in the 8-bit name
    // stands for a character the code page lacks).
    bool describes(const std::string& name) const;

    // Longest .crc file read; real ones are a few lines.
    static constexpr std::int64_t kMaxLength = 64 * 1024;

    // Reads the text of a .crc file. Keys match exactly; unknown keys are
    // ignored. Empty when the text has no valid "size" (the one key the set
    // depends on) or a key's value cannot be read.
    static std::optional<CrcFile> parse(std::string_view text);
    // Reads the file at path; empty when it is missing, too long or no .crc
    // file.
    static std::optional<CrcFile> read(const std::string& path);
};

// The name as it is when it is one plain file name here (UTF-8, no folder
// separator, no control character, not "." or ".."); else empty.
std::string plainFileName(std::string_view raw);
// The same for a name read off the disk (a piece's own, less its number):
// any bytes the file system takes, UTF-8 or not, as long as it is one name.
std::string plainFileBytes(std::string_view raw);

}  // namespace zelko
