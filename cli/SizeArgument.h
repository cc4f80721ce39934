#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zelko {

// A size known by what it fills, for -t: its name, its bytes and, in
// Spanish for the help, the figure and where it comes from.
struct NamedSize {
    const char* name;
    std::int64_t bytes;
    const char* figure;
};

// fat32, cd, dvd and correo, in the order the help lists them.
std::span<const NamedSize> namedSizes();

// A part size as typed on the command line: plain bytes, a number with K,
// M or G (powers of 1024, as in the window), or one of the named sizes in
// any letter case. Empty when the text is not such a size, is 0, or does
// not fit in 64 bits.
std::optional<std::int64_t> parseSizeArgument(const std::string& text);

}  // namespace zelko
