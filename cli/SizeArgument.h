#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "split/NamedSizes.h"

namespace zelko {

// A part size as typed on the command line: plain bytes, a number with K,
// M or G (powers of 1024, as in the window), or one of the named sizes in
// any letter case. Empty when the text is not such a size, is 0, or does
// not fit in 64 bits.
std::optional<std::int64_t> parseSizeArgument(const std::string& text);

}  // namespace zelko
