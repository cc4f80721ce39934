#include "format/OwnSetReader.h"

#include <algorithm>

#include "fileio/File.h"
#include "fileio/FileSystem.h"
#include "fileio/PathParts.h"
#include "format/LetterCase.h"
#include "format/OwnPieceName.h"
#include "format/PieceSizes.h"
#include "format/SetTexts.h"
#include "state/Refusal.h"

namespace zelko {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<OwnSetReader::NameParts> OwnSetReader::parseName(const std::string& name) {
    const size_t dash = name.rfind('-');
    if (dash == std::string::npos) {
        return std::nullopt;
    }
    const std::string countText = name.substr(dash + 1);
    if (countText.empty() || countText.size() > 9) {
        return std::nullopt;
    }
    std::int64_t count = 0;
    for (char c : countText) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
        count = count * 10 + (c - '0');
    }
    if (count < 1 || count > kMaxOwnPieces) {
        return std::nullopt;
    }
    // The three characters before the "-" are the piece number, and the
    // stem before them names the output: without one, the join would write
    // to the folder itself.
    if (dash < 4 || !isDigit(name[dash - 1]) || !isDigit(name[dash - 2]) ||
        !isDigit(name[dash - 3])) {
        return std::nullopt;
    }
    NameParts parts;
    parts.stem = name.substr(0, dash - 3);
    if (parts.stem == "." || parts.stem == "..") {
        return std::nullopt;
    }
    parts.count = count;
    return parts;
}

bool OwnSetReader::looksLikePieceName(const std::string& name) {
    const size_t dash = name.rfind('-');
    if (dash == std::string::npos) {
        return false;
    }
    const bool countAfter = dash + 1 < name.size() &&
                            name.find_first_not_of("0123456789", dash + 1) == std::string::npos;
    const bool numberBefore =
        dash >= 3 && isDigit(name[dash - 1]) && isDigit(name[dash - 2]) && isDigit(name[dash - 3]);
    return countAfter || numberBefore;
}

namespace {

// The set as the folder's names (listed once by the caller) show it.
SetDescription describeAmong(const std::string& folder, const std::string& stem, std::int64_t count,
                             const std::vector<std::string>& folderNames) {
    SetDescription set;
    set.kind = SetKind::Own;
    set.folder = folder;
    set.outputName = stem;
    // Each piece in any letter case, as FAT and exFAT media leave names;
    // two spellings of one piece name cannot be told apart.
    const CaseFamily family(folderNames);
    listPieces(set, count, [&](std::int64_t number) {
        const std::string name = ownPieceName(stem, number, count);
        const std::vector<std::string>& names = family.spellings(name);
        if (names.size() > 1) {
            throw Refusal(set_texts::twoSpellings(number, folder + names[0], folder + names[1]),
                          set_texts::kMoveUnexplained);
        }
        return folder + (names.empty() ? name : names.front());
    });
    const bool mixed =
        std::any_of(set.pieces.begin(), set.pieces.end(), [&](const PieceState& piece) {
            return piece.present && namePart(piece.path) != ownPieceName(stem, piece.number, count);
        });
    if (mixed) {
        // Read the same from any piece: named as its first piece is.
        if (const auto first = OwnSetReader::parseName(namePart(set.pieces.front().path))) {
            set.outputName = first->stem;
        }
        std::string names;
        for (const PieceState& piece : set.pieces) {
            names += (names.empty() ? "" : ", ") + namePart(piece.path);
        }
        set.notes.push_back(set_texts::mixedCase(names));
    }
    settlePieceSizes(set);
    return set;
}

}  // namespace

SetDescription OwnSetReader::describeSet(const std::string& folder, const std::string& stem,
                                         std::int64_t count) {
    return describeAmong(folder, stem, count, namesIn(folder));
}

bool OwnSetReader::recognises(const std::string& chosenPath) const {
    return parseName(namePart(chosenPath)).has_value();
}

SetDescription OwnSetReader::describe(const std::string& chosenPath) const {
    File::openExisting(chosenPath, OpenMode::ReadOnly).close();
    const auto parts = parseName(namePart(chosenPath));
    if (!parts) {
        throw Refusal(set_texts::kNotOwn);
    }
    const std::string folder = directoryPart(chosenPath);
    const std::vector<std::string> names = namesIn(folder);
    SetDescription set = describeAmong(folder, parts->stem, parts->count, names);
    // Pieces of an earlier split of the same file into another count.
    // (Listed for the set doctor; they are never joined nor deleted.)
    for (const std::string& name : names) {
        const auto other = parseName(name);
        if (other && foldCase(other->stem) == foldCase(parts->stem) &&
            other->count != parts->count) {
            set.stale.push_back(set.folder + name);
        }
    }
    return set;
}

}  // namespace zelko
