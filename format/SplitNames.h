#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelko {

// The characters a split-style suffix is written in.
enum class SuffixAlphabet { Decimal, Hex, Letters };

// One way names of a split-style set can be made, as GNU split and its
// look-alikes write them: PREFIX, a suffix in one alphabet, then a fixed
// ADDITIONAL text (split's --additional-suffix). The suffix has a fixed
// width (1 to 8: split -a N), or widens as split's default does (aa ... yz,
// zaaa ... zyzz, zzaaaa ...; 00 ... 89, 9000 ...; 00 ... ef, f000 ...).
struct SplitScheme {
    SuffixAlphabet alphabet = SuffixAlphabet::Letters;
    // 1 .. kMaxWidth; 0 for the widening sequence.
    int width = 0;
    std::string prefix;
    std::string additional;

    static constexpr int kMaxWidth = 8;

    // The number of a file name in this scheme, when it is one.
    std::optional<std::int64_t> numberOf(std::string_view name) const;
    // The file name of a number in this scheme.
    std::string nameOf(std::int64_t number) const;
    // Where the numbering of such a set starts: split numbers letters and
    // widening suffixes from the first one always; a fixed width of digits
    // may start anywhere (--numeric-suffixes=FROM, --hex-suffixes=FROM).
    bool startsAtZero() const { return width == 0 || alphabet == SuffixAlphabet::Letters; }

    bool operator==(const SplitScheme&) const = default;
};

// Every scheme a name fits, each with the name's number in it.
struct SchemeReading {
    SplitScheme scheme;
    std::int64_t number = 0;
};
std::vector<SchemeReading> schemesOf(const std::string& name);

// The widening sequence alone (no prefix): the suffix of piece `index`
// (from 0), and the index of a suffix when it is one.
std::string wideningSuffix(std::int64_t index, SuffixAlphabet alphabet);
std::optional<std::int64_t> wideningIndex(std::string_view suffix, SuffixAlphabet alphabet);

}  // namespace zelko
