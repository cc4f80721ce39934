#include "format/LetterSetReader.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "fileio/File.h"
#include "fileio/FileSystem.h"
#include "fileio/Folder.h"
#include "fileio/PathParts.h"
#include "format/ContentEnd.h"
#include "format/LetterCase.h"
#include "format/PieceSizes.h"
#include "format/SetTexts.h"
#include "state/Refusal.h"

namespace zelko {
namespace {

// One scheme of the chosen name and the files of the folder it explains.
struct Reading {
    SplitScheme scheme;
    std::map<std::int64_t, std::string> found;

    std::int64_t first() const { return scheme.startsAtZero() ? 0 : found.begin()->first; }
    std::int64_t last() const { return found.rbegin()->first; }
    bool gapFree() const { return last() - first() + 1 == static_cast<std::int64_t>(found.size()); }
    bool accepted() const { return found.size() >= 2 && gapFree(); }
};

// Whether `a` is a better reading of the same name than `b`.
bool better(const Reading& a, const Reading& b) {
    if (a.found.size() != b.found.size()) {
        return a.found.size() > b.found.size();
    }
    if (a.scheme.prefix.size() != b.scheme.prefix.size()) {
        return a.scheme.prefix.size() < b.scheme.prefix.size();
    }
    if ((a.scheme.width == 0) != (b.scheme.width == 0)) {
        return a.scheme.width == 0;
    }
    return a.scheme.alphabet < b.scheme.alphabet;
}

bool lettersOnly(const Reading& reading) {
    const SplitScheme& scheme = reading.scheme;
    for (const auto& entry : reading.found) {
        const std::string& name = entry.second;
        const std::string_view suffix = std::string_view(name).substr(
            scheme.prefix.size(), name.size() - scheme.prefix.size() - scheme.additional.size());
        if (suffix.find_first_of("0123456789") != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

std::vector<Reading> readingsOf(const std::string& chosenPath,
                                const std::vector<std::string>& absentNames = {}) {
    const std::string folder = directoryPart(chosenPath);
    const std::string chosen = namePart(chosenPath);
    std::vector<Reading> readings;
    std::optional<std::vector<std::string>> names;
    for (const SchemeReading& scheme : schemesOf(chosen)) {
        if (!names) {
            names = namesIn(folder);
            names->insert(names->end(), absentNames.begin(), absentNames.end());
        }
        Reading reading{scheme.scheme, {}};
        for (const std::string& name : *names) {
            if (auto number = scheme.scheme.numberOf(name)) {
                reading.found.emplace(*number, name);
            }
        }
        // The chosen piece is there even if the folder could not be listed.
        reading.found.emplace(scheme.number, chosen);
        if (scheme.scheme.alphabet == SuffixAlphabet::Hex && lettersOnly(reading)) {
            // "ab", "ac", "ad" are letters, not hex numbers from 0xab.
            continue;
        }
        readings.push_back(std::move(reading));
    }
    return readings;
}

std::int64_t gaps(const Reading& reading) {
    return reading.last() - reading.first() + 1 - static_cast<std::int64_t>(reading.found.size());
}

// The files of the family (every reading's under the same additional text)
// that a reading does not explain, in name order.
std::vector<std::string> unexplainedBy(const Reading& reading,
                                       const std::vector<Reading>& readings) {
    std::vector<std::string> left;
    for (const Reading& other : readings) {
        if (other.scheme.additional != reading.scheme.additional) {
            continue;
        }
        for (const auto& entry : other.found) {
            const auto mine = reading.scheme.numberOf(entry.second);
            if (!mine || reading.found.count(*mine) == 0) {
                left.push_back(entry.second);
            }
        }
    }
    std::sort(left.begin(), left.end());
    left.erase(std::unique(left.begin(), left.end()), left.end());
    return left;
}

// A file that is a name of the reading in another letter case (XAB beside
// xaa and xac, as a FAT disk may leave it) is of the family too: split's
// letters are its numbers, so it is named rather than passed over.
void refuseCaseVariants(const Reading& reading, const std::string& chosenPath) {
    const SplitScheme& scheme = reading.scheme;
    const std::string prefix = foldCase(scheme.prefix);
    const std::string additional = foldCase(scheme.additional);
    for (const std::string& name : namesIn(directoryPart(chosenPath))) {
        const std::string folded = foldCase(name);
        if (folded.size() <= prefix.size() + additional.size() ||
            folded.compare(0, prefix.size(), prefix) != 0 ||
            folded.compare(folded.size() - additional.size(), additional.size(), additional) != 0) {
            continue;
        }
        const std::string suffix =
            folded.substr(prefix.size(), folded.size() - prefix.size() - additional.size());
        const auto number = scheme.numberOf(scheme.prefix + suffix + scheme.additional);
        const auto found = number ? reading.found.find(*number) : reading.found.end();
        if (number && (found == reading.found.end() || found->second != name)) {
            throw Refusal(set_texts::caseVariant(Folder::of(chosenPath) / name),
                          _(set_texts::kMoveUnexplained));
        }
    }
}

const Reading* bestOf(const std::vector<Reading>& readings,
                      const std::function<bool(const Reading&)>& fits) {
    const Reading* best = nullptr;
    for (const Reading& reading : readings) {
        if (reading.found.size() >= 2 && fits(reading) && (!best || better(reading, *best))) {
            best = &reading;
        }
    }
    return best;
}

// The reading a set is described by, or none when the chosen name has no
// neighbour in any scheme. The accepted reading with the most pieces,
// when it explains every file of its family. Else the reading that
// explains them all with the fewest gaps (described with its gaps as
// missing pieces) when it has fewer gaps than the accepted one leaves files
// unexplained; else a Refusal naming the first file left unexplained.
std::optional<Reading> bestReading(const std::string& chosenPath,
                                   const std::vector<std::string>& absentNames) {
    const std::vector<Reading> readings = readingsOf(chosenPath, absentNames);
    const Reading* accepted = bestOf(readings, [](const Reading& r) { return r.accepted(); });
    const Reading* any =
        accepted ? accepted : bestOf(readings, [](const Reading&) { return true; });
    if (!any) {
        return std::nullopt;
    }
    refuseCaseVariants(*any, chosenPath);
    const std::vector<std::string> left = unexplainedBy(*any, readings);
    if (left.empty()) {
        return *any;
    }
    const Reading* whole = nullptr;
    for (const Reading& reading : readings) {
        if (reading.found.size() >= 2 && reading.scheme.additional == any->scheme.additional &&
            unexplainedBy(reading, readings).empty() &&
            (!whole || gaps(reading) < gaps(*whole) ||
             (gaps(reading) == gaps(*whole) && better(reading, *whole)))) {
            whole = &reading;
        }
    }
    if (whole && (!accepted || gaps(*whole) < static_cast<std::int64_t>(left.size()))) {
        return *whole;
    }
    throw Refusal(set_texts::unexplainedName(Folder::of(chosenPath) / left.front()),
                  _(set_texts::kMoveUnexplained));
}

}  // namespace

std::string LetterSetReader::suffixOf(std::int64_t index, bool digits) {
    return wideningSuffix(index, digits ? SuffixAlphabet::Decimal : SuffixAlphabet::Letters);
}

std::optional<std::int64_t> LetterSetReader::indexOf(std::string_view suffix, bool digits) {
    return wideningIndex(suffix, digits ? SuffixAlphabet::Decimal : SuffixAlphabet::Letters);
}

bool LetterSetReader::recognises(const std::string& chosenPath) const {
    for (const Reading& reading : readingsOf(chosenPath)) {
        if (reading.found.size() >= 2) {
            return true;
        }
    }
    return false;
}

SetDescription LetterSetReader::describe(const std::string& chosenPath) const {
    return describeWith(chosenPath, {});
}

SetDescription LetterSetReader::describeWith(const std::string& chosenPath,
                                             const std::vector<std::string>& absentNames) const {
    File::openExisting(chosenPath, OpenMode::ReadOnly).close();
    const std::optional<Reading> best = bestReading(chosenPath, absentNames);
    if (!best) {
        throw Refusal(_(set_texts::kNotASet));
    }
    const Reading& reading = *best;
    SetDescription set;
    set.kind = SetKind::Letters;
    const Folder folder = Folder::of(chosenPath);
    set.folder = folder.path();
    std::string name = reading.scheme.prefix;
    while (!name.empty() && (name.back() == '.' || name.back() == '_')) {
        name.pop_back();
    }
    // split's own default prefix says nothing of the original.
    set.outputName = reading.scheme.prefix == "x" ? std::string() : name;
    const std::int64_t first = reading.first();
    auto pathOf = [&](std::int64_t number) {
        const auto at = reading.found.find(first + number - 1);
        return folder /
               (at != reading.found.end() ? at->second : reading.scheme.nameOf(first + number - 1));
    };
    // A stray name far along the sequence leaves a gap that is only counted.
    listPieces(set, reading.last() - first + 1, pathOf);
    set.endKnown = false;
    settleByContents(set, pathOf);
    // split numbers from 0 unless told otherwise: a set that starts later
    // may have lost its first pieces, unless its contents state its size.
    set.startUncertain = first > 0 && !set.totalSize;
    return set;
}

}  // namespace zelko
