#include "format/NumberedSetReader.h"

#include <algorithm>
#include <map>
#include <optional>

#include "fileio/File.h"
#include "fileio/FileSystem.h"
#include "fileio/Folder.h"
#include "fileio/PathParts.h"
#include "format/ContentEnd.h"
#include "format/CrcFile.h"
#include "format/LetterCase.h"
#include "format/PieceNames.h"
#include "format/PieceSizes.h"
#include "format/SetTexts.h"
#include "state/Refusal.h"

namespace zelko {
namespace {

// A Total Commander-style .crc file beside a set, and whether it is the
// set's own by its name.
struct FoundCrc {
    std::string path;
    CrcFile crc;
    // False for BASE.crc naming another original: Double Commander and
    // Total Commander both name the file after the original less its
    // extension, so "peli.avi" and "peli.mkv" cut in one folder share
    // "peli.crc".
    bool named = true;
};

// The Total Commander .crc file of the set, if one lies beside it: STEM.crc
// (STEM the pieces' name before ".001") whatever original it names, as
// Total Commander cuts "video.mkv" into "video.001", ... beside "video.crc";
// else BASE.crc (STEM without its last extension), which is the set's when
// it names STEM and another file's when it names another.
std::optional<FoundCrc> findCrcFile(const Folder& folder, const std::string& stem,
                                    const std::vector<std::string>& names) {
    // In any letter case, as the pieces' own names are.
    const CaseFamily family(names);
    for (const std::string& name : family.spellings(stem + ".crc")) {
        if (auto crc = CrcFile::read(folder / name)) {
            return FoundCrc{folder / name, *crc};
        }
    }
    const std::string extension = extensionPart(stem);
    if (extension.empty() || extension.size() >= stem.size()) {
        return std::nullopt;
    }
    const std::string base = stem.substr(0, stem.size() - extension.size());
    for (const std::string& name : family.spellings(base + ".crc")) {
        if (auto crc = CrcFile::read(folder / name)) {
            return FoundCrc{folder / name, *crc, crc->describes(stem)};
        }
    }
    return std::nullopt;
}

// Whether a stated size ends the set inside a piece that holds more, with
// every piece before it whole: the pieces are a regular cut of another
// size, so the .crc file is another original's that shares the base name
// (a damaged piece is short, or makes the pieces irregular).
bool endsInsideAWholePiece(const SetDescription& set, std::int64_t stated) {
    const auto pieceSize = inferPieceSize(set);
    if (!pieceSize || *pieceSize <= 0 || stated < 0) {
        return false;
    }
    const std::int64_t count = std::max<std::int64_t>(1, (stated + *pieceSize - 1) / *pieceSize);
    const std::int64_t rest = stated - (count - 1) * *pieceSize;
    if (count > static_cast<std::int64_t>(set.pieces.size()) || rest >= *pieceSize) {
        return false;
    }
    for (std::int64_t i = 0; i < count; ++i) {
        const PieceState& piece = set.pieces[static_cast<size_t>(i)];
        if (!piece.present || (i + 1 < count && piece.size != *pieceSize)) {
            return false;
        }
    }
    return set.pieces[static_cast<size_t>(count - 1)].size > rest;
}

// Whether the folder holds names that make the set a split-style one, read
// by scheme (LetterSetReader): NAME.XXX of the chosen piece's width in hex
// digits with a letter among them (split -x: "NAME.00a" is a piece), or
// NAME.NN in two digits (split -d widening from "NAME.89" to "NAME.9000").
bool hasSplitSibling(const std::string& folder, const NumberedPieceName& chosen) {
    const std::string start = foldCase(chosen.stem + ".");
    for (const std::string& name : namesIn(folder)) {
        const std::string fileName = foldCase(name);
        if (fileName.compare(0, start.size(), start) != 0) {
            continue;
        }
        const std::string_view digits = std::string_view(fileName).substr(start.size());
        const bool hex = digits.size() == chosen.digits &&
                         digits.find_first_not_of("0123456789abcdef") == std::string_view::npos &&
                         digits.find_first_of("abcdef") != std::string_view::npos;
        const bool two =
            digits.size() == 2 && digits.find_first_not_of("0123456789") == std::string_view::npos;
        if (hex || two) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool NumberedSetReader::recognises(const std::string& chosenPath) const {
    const auto chosen = readNumberedPieceName(namePart(chosenPath));
    return chosen && !hasSplitSibling(directoryPart(chosenPath), *chosen);
}

SetDescription NumberedSetReader::describe(const std::string& chosenPath) const {
    return describeWith(chosenPath, {});
}

SetDescription NumberedSetReader::describeWith(const std::string& chosenPath,
                                               const std::vector<std::string>& absentNames) const {
    File::openExisting(chosenPath, OpenMode::ReadOnly).close();
    const auto chosen = readNumberedPieceName(namePart(chosenPath));
    if (!chosen) {
        throw Refusal(_(set_texts::kNotOwn));
    }
    SetDescription set;
    set.kind = SetKind::Numbered;
    const Folder folder = Folder::of(chosenPath);
    set.folder = folder.path();
    set.outputName = chosen->stem;

    // Every piece of the set in the folder, by number, its name in any
    // letter case (as FAT and exFAT media leave it). Two names that give
    // the same number (.002 and .0002, or two spellings) leave nothing to
    // tell which is the piece: the set is refused with both named.
    const std::string stem = foldCase(chosen->stem);
    std::map<std::int64_t, std::pair<std::string, size_t>> found;
    const std::vector<std::string> names = namesIn(set.folder);
    std::vector<std::string> listed = names;
    for (const std::string& absent : absentNames) {
        if (std::find(names.begin(), names.end(), absent) == names.end()) {
            listed.push_back(absent);
        }
    }
    for (const std::string& fileName : listed) {
        const auto piece = readNumberedPieceName(fileName);
        if (!piece || foldCase(piece->stem) != stem) {
            continue;
        }
        const auto [at, inserted] = found.try_emplace(piece->number, fileName, piece->digits);
        if (!inserted) {
            const std::string one = folder / at->second.first;
            const std::string other = folder / fileName;
            throw Refusal(piece->digits == at->second.second
                              ? set_texts::twoSpellings(piece->number, one, other)
                              : set_texts::twoWidths(piece->number, one, other),
                          _(set_texts::kMoveUnexplained));
        }
    }
    // The chosen piece is there even if the folder could not be listed.
    found.try_emplace(chosen->number, namePart(chosenPath), chosen->digits);
    // The set reads the same from any piece: named as its first piece is.
    const std::string firstStem = readNumberedPieceName(found.begin()->second.first)->stem;
    set.outputName = firstStem;
    std::string spelt;
    for (const auto& [number, entry] : found) {
        if (readNumberedPieceName(entry.first)->stem != firstStem) {
            spelt += (spelt.empty() ? "" : ", ") + entry.first;
        }
    }
    if (!spelt.empty()) {
        set.notes.push_back(set_texts::mixedCase(found.begin()->second.first + ", " + spelt));
    }

    std::int64_t first = 1;
    if (auto zero = found.find(0); zero != found.end()) {
        const auto zeroSize = fileSize(folder / zero->second.first).value_or(0);
        const auto one = found.find(1);
        const auto oneSize =
            one == found.end() ? std::nullopt : fileSize(folder / one->second.first);
        if (oneSize && zeroSize < *oneSize) {
            set.infoFile = folder / zero->second.first;
        } else {
            first = 0;
        }
    }
    const std::int64_t last = std::max(found.rbegin()->first, first);
    // Missing pieces are named like the chosen one.
    auto pathOf = [&](std::int64_t number) {
        if (auto at = found.find(number); at != found.end()) {
            return folder / at->second.first;
        }
        std::string digits = std::to_string(number);
        if (digits.size() < chosen->digits) {
            digits.insert(0, chosen->digits - digits.size(), '0');
        }
        return folder / (firstStem + "." + digits);
    };
    // A stray number far past the others leaves a gap that is only counted.
    auto pieceOf = [&](std::int64_t number) { return pathOf(first + number - 1); };
    listPieces(set, last - first + 1, pieceOf);

    set.endKnown = false;
    if (auto found = findCrcFile(folder, chosen->stem, names)) {
        if (found->named && !endsInsideAWholePiece(set, *found->crc.size)) {
            set.crcFile = found->path;
            set.crc32 = found->crc.crc32;
            if (std::string name = found->crc.outputName(); !name.empty()) {
                set.outputName = name;
            }
            // The stated size fixes the count: pieces past it are strays,
            // and pieces short of it are missing.
            applyStatedTotal(set, *found->crc.size, pieceOf);
            return set;
        }
        // Another original's: named, and the set read as if it were not
        // there.
        set.foreignCrcFile = found->path;
        set.notes.push_back(set_texts::foreignCrcFile(
            found->path,
            plainFileName(found->crc.fileNameUtf8.value_or(found->crc.fileName.value_or(""))),
            *found->crc.size));
    }
    settleByContents(set, pieceOf);
    return set;
}

}  // namespace zelko
