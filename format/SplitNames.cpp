/*
 * Converts between piece numbers and the names split-style sets use, in both directions. A suffix
 * is read as a number in base 10, 16 or 26, either at a fixed width or in the widening sequence,
 * whose leading top characters tell how long it is. A scheme strips its prefix and additional text
 * from a name before reading the number, and puts them back to build one. One name can fit several
 * schemes, so schemesOf tries the possible cuts and returns each reading without choosing between
 * them.
 */
#include "format/SplitNames.h"

namespace zelko {
namespace {

// A character's place in this text is its digit value and the last one is the widening mark, so
// the order must not change.
std::string_view charactersOf(SuffixAlphabet alphabet) {
    switch (alphabet) {
        case SuffixAlphabet::Decimal:
            return "0123456789";
        case SuffixAlphabet::Hex:
            return "0123456789abcdef";
        case SuffixAlphabet::Letters:
            break;
    }
    return "abcdefghijklmnopqrstuvwxyz";
}

// The match is by exact case: a capital letter gives -1 in any of the alphabets.
int valueOf(char c, std::string_view characters) {
    const size_t at = characters.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Widening stops long before 64 bits overflow: level 6 has 14 characters,
// of which 8 carry the number.
constexpr int kMaxLevel = 6;

// Names at one widening level: `level` top characters, then one of the
// others, then level + 1 of any.
std::int64_t namesAtLevel(int level, std::int64_t base) {
    // The base - 1 leaves out the top character, which is kept to mark a longer suffix. For
    // letters, level 0 has 25 * 26 = 650 names (aa to yz) and level 1 has 25 * 26 * 26 = 16900
    // (zaaa to zyzz).
    std::int64_t count = base - 1;
    for (int i = 0; i <= level; ++i) {
        count *= base;
    }
    return count;
}

std::optional<std::int64_t> fixedNumber(std::string_view suffix, std::string_view characters) {
    std::int64_t value = 0;
    for (char c : suffix) {
        const int digit = valueOf(c, characters);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * static_cast<std::int64_t>(characters.size()) + digit;
    }
    return value;
}

// Digits are filled in from the right over a text of zero digits, so the padding is already there:
// 7 at width 3 in decimal gives "007", and 27 at width 2 in letters gives "bb".
std::string fixedSuffix(std::int64_t number, int width, std::string_view characters) {
    std::string suffix(static_cast<size_t>(width), characters[0]);
    const auto base = static_cast<std::int64_t>(characters.size());
    for (size_t i = suffix.size(); i-- > 0 && number > 0;) {
        suffix[i] = characters[static_cast<size_t>(number % base)];
        number /= base;
    }
    return suffix;
}

// The texts a name may end in after its sequence: nothing, or any tail
// from a "." on (".part", ".bin", ".tar.gz") that leaves a prefix and a
// suffix before it.
std::vector<std::string> additionalTexts(const std::string& name) {
    std::vector<std::string> tails{""};
    // The search starts at position 2 so that one character is left for the prefix and one for the
    // suffix. "x12.tar.gz" gives "", ".tar.gz" and ".gz".
    for (size_t dot = name.find('.', 2); dot != std::string::npos; dot = name.find('.', dot + 1)) {
        tails.push_back(name.substr(dot));
    }
    return tails;
}

}  // namespace

std::string wideningSuffix(std::int64_t index, SuffixAlphabet alphabet) {
    const std::string_view characters = charactersOf(alphabet);
    const auto base = static_cast<std::int64_t>(characters.size());
    int level = 0;
    // Takes off the names of each shorter level until the index falls inside one. Decimal 95 is
    // past the 90 names of level 0, so it becomes 5 at level 1: one mark "9", then "0", then "05",
    // which makes "9005".
    while (level < kMaxLevel && index >= namesAtLevel(level, base)) {
        index -= namesAtLevel(level, base);
        ++level;
    }
    std::string rest;
    for (int i = 0; i <= level; ++i) {
        rest.insert(rest.begin(), characters[static_cast<size_t>(index % base)]);
        index /= base;
    }
    return std::string(static_cast<size_t>(level), characters.back()) +
           characters[static_cast<size_t>(index)] + rest;
}

std::optional<std::int64_t> wideningIndex(std::string_view suffix, SuffixAlphabet alphabet) {
    const std::string_view characters = charactersOf(alphabet);
    const auto base = static_cast<std::int64_t>(characters.size());
    if (suffix.size() < 2 || suffix.size() % 2 != 0) {
        return std::nullopt;
    }
    // The length alone gives the level, since each level adds two characters: one more mark and
    // one more digit.
    const int level = static_cast<int>(suffix.size() / 2) - 1;
    if (level > kMaxLevel) {
        return std::nullopt;
    }
    std::int64_t index = 0;
    for (int i = 0; i < level; ++i) {
        if (suffix[static_cast<size_t>(i)] != characters.back()) {
            return std::nullopt;
        }
        index += namesAtLevel(i, base);
    }
    // The first character after the widening marks is never the top one.
    if (valueOf(suffix[static_cast<size_t>(level)], characters) == base - 1) {
        // "90" is refused here: the sequence goes from "89" straight to "9000", so accepting it
        // would give two names to index 90.
        return std::nullopt;
    }
    // The marks are left out and the rest is read as one number. For "9005" the loop has added the
    // 90 names of level 0 and "005" adds 5, giving 95, the reverse of wideningSuffix.
    const auto value = fixedNumber(suffix.substr(static_cast<size_t>(level)), characters);
    if (!value) {
        return std::nullopt;
    }
    return index + *value;
}

std::optional<std::int64_t> SplitScheme::numberOf(std::string_view name) const {
    // The size is tested first so that the prefix and the additional text cannot overlap and at
    // least one character is left between them for the suffix.
    if (name.size() <= prefix.size() + additional.size() ||
        name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - additional.size()) != additional) {
        return std::nullopt;
    }
    const std::string_view suffix =
        name.substr(prefix.size(), name.size() - prefix.size() - additional.size());
    if (width == 0) {
        return wideningIndex(suffix, alphabet);
    }
    if (suffix.size() != static_cast<size_t>(width)) {
        return std::nullopt;
    }
    return fixedNumber(suffix, charactersOf(alphabet));
}

std::string SplitScheme::nameOf(std::int64_t number) const {
    return prefix +
           (width == 0 ? wideningSuffix(number, alphabet)
                       : fixedSuffix(number, width, charactersOf(alphabet))) +
           additional;
}

std::vector<SchemeReading> schemesOf(const std::string& name) {
    std::vector<SchemeReading> readings;
    for (const std::string& additional : additionalTexts(name)) {
        const std::string rest = name.substr(0, name.size() - additional.size());
        for (SuffixAlphabet alphabet :
             {SuffixAlphabet::Decimal, SuffixAlphabet::Hex, SuffixAlphabet::Letters}) {
            // A prefix of at least one character.
            for (int width = 0; width <= SplitScheme::kMaxWidth; ++width) {
                SplitScheme scheme{alphabet, width, "", additional};
                for (int level = 0; level <= (width == 0 ? kMaxLevel : 0); ++level) {
                    const size_t length = width == 0 ? 2 * static_cast<size_t>(level) + 2
                                                     : static_cast<size_t>(width);
                    if (rest.size() <= length) {
                        // Longer levels only need more characters, so none of them can leave a
                        // prefix either.
                        break;
                    }
                    scheme.prefix = rest.substr(0, rest.size() - length);
                    // "x00" yields six readings, all with number 0: widening, width 1 and width 2,
                    // each in decimal and in hex. Letters give none, as "0" is not in that
                    // alphabet.
                    if (auto number = scheme.numberOf(name)) {
                        readings.push_back({scheme, *number});
                    }
                }
            }
        }
    }
    return readings;
}

}  // namespace zelko
