#include "format/LetterSetReader.h"

#include <map>
#include <optional>

#include "fileio/File.h"
#include "fileio/FileSystem.h"
#include "fileio/PathParts.h"
#include "format/PieceSizes.h"
#include "format/SetTexts.h"
#include "state/Refusal.h"

namespace zelko {
namespace {

struct Alphabet {
    char first;
    int size;
    char top() const { return static_cast<char>(first + size - 1); }
};

Alphabet alphabet(bool digits) {
    return digits ? Alphabet{'0', 10} : Alphabet{'a', 26};
}

// Widening stops long before 64 bits overflow: level 6 has 14 characters.
constexpr int kMaxLevel = 6;

// Names at one widening level: `level` top characters, then one of the
// others, then level + 1 of any.
std::int64_t namesAtLevel(int level, const Alphabet& a) {
    std::int64_t count = a.size - 1;
    for (int i = 0; i <= level; ++i) {
        count *= a.size;
    }
    return count;
}

// A reading of a chosen name: the prefix and the piece's place after it.
struct Reading {
    std::string prefix;
    std::int64_t index = 0;
    bool digits = false;
};

std::vector<Reading> readingsOf(const std::string& name) {
    std::vector<Reading> readings;
    for (bool digits : {false, true}) {
        for (int level = 0; level <= kMaxLevel; ++level) {
            const size_t length = 2 * static_cast<size_t>(level) + 2;
            // A prefix of at least one character.
            if (name.size() <= length) {
                break;
            }
            const std::string_view suffix = std::string_view(name).substr(name.size() - length);
            if (auto index = LetterSetReader::indexOf(suffix, digits)) {
                readings.push_back({name.substr(0, name.size() - length), *index, digits});
            }
        }
    }
    return readings;
}

// The pieces of one reading found in the folder, by index.
std::map<std::int64_t, std::string> piecesOf(const Reading& reading,
                                             const std::vector<std::string>& names) {
    std::map<std::int64_t, std::string> found;
    for (const std::string& name : names) {
        if (name.size() <= reading.prefix.size() ||
            name.compare(0, reading.prefix.size(), reading.prefix) != 0) {
            continue;
        }
        const std::string_view suffix = std::string_view(name).substr(reading.prefix.size());
        if (auto index = LetterSetReader::indexOf(suffix, reading.digits)) {
            found.emplace(*index, name);
        }
    }
    return found;
}

bool hasNeighbour(const Reading& reading, const std::string& folder) {
    for (std::int64_t index : {reading.index - 1, reading.index + 1}) {
        if (index >= 0 && fileExists(folder + reading.prefix +
                                     LetterSetReader::suffixOf(index, reading.digits))) {
            return true;
        }
    }
    return false;
}

// The reading of the chosen name whose set is found with a neighbour of the
// chosen piece; of several, the one with the most pieces (xzaab is piece
// 652 of "x", not piece 2 of "xza", when xaa ... xyz are there).
std::optional<std::pair<Reading, std::map<std::int64_t, std::string>>> bestReading(
    const std::string& chosenPath) {
    const std::string folder = directoryPart(chosenPath);
    std::optional<std::pair<Reading, std::map<std::int64_t, std::string>>> best;
    std::optional<std::vector<std::string>> names;
    for (const Reading& reading : readingsOf(namePart(chosenPath))) {
        if (!hasNeighbour(reading, folder)) {
            continue;
        }
        if (!names) {
            names = namesIn(folder);
        }
        auto found = piecesOf(reading, *names);
        if (!best || found.size() > best->second.size()) {
            best.emplace(reading, std::move(found));
        }
    }
    return best;
}

}  // namespace

std::string LetterSetReader::suffixOf(std::int64_t index, bool digits) {
    const Alphabet a = alphabet(digits);
    int level = 0;
    while (level < kMaxLevel && index >= namesAtLevel(level, a)) {
        index -= namesAtLevel(level, a);
        ++level;
    }
    std::string rest;
    for (int i = 0; i <= level; ++i) {
        rest.insert(rest.begin(), static_cast<char>(a.first + index % a.size));
        index /= a.size;
    }
    return std::string(static_cast<size_t>(level), a.top()) + static_cast<char>(a.first + index) +
           rest;
}

std::optional<std::int64_t> LetterSetReader::indexOf(std::string_view suffix, bool digits) {
    const Alphabet a = alphabet(digits);
    if (suffix.size() < 2 || suffix.size() % 2 != 0) {
        return std::nullopt;
    }
    const int level = static_cast<int>(suffix.size() / 2) - 1;
    if (level > kMaxLevel) {
        return std::nullopt;
    }
    std::int64_t index = 0;
    for (int i = 0; i < level; ++i) {
        if (suffix[static_cast<size_t>(i)] != a.top()) {
            return std::nullopt;
        }
        index += namesAtLevel(i, a);
    }
    std::int64_t value = 0;
    for (size_t i = static_cast<size_t>(level); i < suffix.size(); ++i) {
        const int digit = suffix[i] - a.first;
        if (digit < 0 || digit >= a.size) {
            return std::nullopt;
        }
        // The first character after the widening marks is never the top one.
        if (i == static_cast<size_t>(level) && digit == a.size - 1) {
            return std::nullopt;
        }
        value = value * a.size + digit;
    }
    return index + value;
}

bool LetterSetReader::recognises(const std::string& chosenPath) const {
    for (const Reading& reading : readingsOf(namePart(chosenPath))) {
        if (hasNeighbour(reading, directoryPart(chosenPath))) {
            return true;
        }
    }
    return false;
}

SetDescription LetterSetReader::describe(const std::string& chosenPath) const {
    File::openExisting(chosenPath, OpenMode::ReadOnly).close();
    auto best = bestReading(chosenPath);
    if (!best) {
        throw Refusal(set_texts::kNotOwn);
    }
    // Named references, not a structured binding: the lambda below takes
    // them, which clang 14 does not allow for bindings.
    const Reading& reading = best->first;
    const std::map<std::int64_t, std::string>& found = best->second;
    SetDescription set;
    set.kind = SetKind::Letters;
    set.folder = directoryPart(chosenPath);
    std::string name = reading.prefix;
    while (!name.empty() && (name.back() == '.' || name.back() == '_')) {
        name.pop_back();
    }
    // split's own default prefix says nothing of the original.
    set.outputName = reading.prefix == "x" ? std::string() : name;
    // A stray name far along the sequence leaves a gap that is only counted.
    listPieces(set, found.rbegin()->first + 1, [&](std::int64_t number) {
        const auto at = found.find(number - 1);
        return set.folder + (at != found.end()
                                 ? at->second
                                 : reading.prefix + suffixOf(number - 1, reading.digits));
    });
    set.endKnown = false;
    settlePieceSizes(set);
    return set;
}

}  // namespace zelko
