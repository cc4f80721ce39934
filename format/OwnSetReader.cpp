#include "format/OwnSetReader.h"

#include <algorithm>

#include "fileio/File.h"
#include "fileio/FileSystem.h"
#include "fileio/Folder.h"
#include "fileio/PathParts.h"
#include "format/LetterCase.h"
#include "format/PieceNames.h"
#include "format/PieceSizes.h"
#include "format/SetTexts.h"
#include "state/Refusal.h"

namespace zelko {
namespace {

// The set as the folder's names (listed once by the caller) show it.
SetDescription describeAmong(const Folder& folder, const std::string& stem, std::int64_t count,
                             const std::vector<std::string>& folderNames) {
    SetDescription set;
    set.kind = SetKind::Own;
    set.folder = folder.path();
    set.outputName = stem;
    // Each piece in any letter case, as FAT and exFAT media leave names;
    // two spellings of one piece name cannot be told apart.
    const CaseFamily family(folderNames);
    listPieces(set, count, [&](std::int64_t number) {
        const std::string name = ownPieceName(stem, number, count);
        const std::vector<std::string>& names = family.spellings(name);
        if (names.size() > 1) {
            throw Refusal(set_texts::twoSpellings(number, folder / names[0], folder / names[1]),
                          _(set_texts::kMoveUnexplained));
        }
        return folder / (names.empty() ? name : names.front());
    });
    const bool mixed =
        std::any_of(set.pieces.begin(), set.pieces.end(), [&](const PieceState& piece) {
            return piece.present && namePart(piece.path) != ownPieceName(stem, piece.number, count);
        });
    if (mixed) {
        // Read the same from any piece: named as its first piece is.
        if (const auto first = readOwnPieceName(namePart(set.pieces.front().path))) {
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
    return describeAmong(Folder(folder), stem, count, namesIn(folder));
}

bool OwnSetReader::recognises(const std::string& chosenPath) const {
    return readOwnPieceName(namePart(chosenPath)).has_value();
}

SetDescription OwnSetReader::describe(const std::string& chosenPath) const {
    File::openExisting(chosenPath, OpenMode::ReadOnly).close();
    const auto parts = readOwnPieceName(namePart(chosenPath));
    if (!parts) {
        throw Refusal(_(set_texts::kNotOwn));
    }
    const Folder folder = Folder::of(chosenPath);
    const std::vector<std::string> names = namesIn(folder.path());
    SetDescription set = describeAmong(folder, parts->stem, parts->count, names);
    // Pieces of an earlier split of the same file into another count.
    // (Listed for the set doctor; they are never joined nor deleted.)
    for (const std::string& name : names) {
        const auto other = readOwnPieceName(name);
        if (other && foldCase(other->stem) == foldCase(parts->stem) &&
            other->count != parts->count) {
            set.stale.push_back(folder / name);
        }
    }
    return set;
}

}  // namespace zelko
