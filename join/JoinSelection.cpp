/*
 * Turns the path of a chosen piece into a description of its whole set and mirrors that
 * description in the program state. select() stores the path, reads the set together with its
 * recovery data and hands the result to apply(); read() only narrows that result to the kind.
 * shown() later packs the same state fields into the selection that a join compares with the disk.
 */
#include "join/JoinSelection.h"

#include "fileio/PathParts.h"
#include "format/SetFormat.h"
#include "join/RecoveryData.h"
#include "state/ProgramState.h"

namespace zelko {

SetKind JoinSelection::kindOf(const std::string& chosenPath) {
    return formatFor(chosenPath).kind();
}

SetDescription JoinSelection::select(const std::string& chosenPath, ProgramState& state) {
    state.nombreorig = chosenPath;
    state.dirpartes = directoryPart(chosenPath);
    // Reading a set never needs write access: a piece on a read-only disk
    // must open too.
    state.fileMode = OpenMode::ReadOnly;
    // As a join reads it: with the pieces its recovery data names.
    SetDescription set = readWithRecovery([&](const std::vector<std::string>& absent) {
                             return formatFor(chosenPath).describeWith(chosenPath, absent);
                         }).set;
    apply(set, state);
    return set;
}

SetKind JoinSelection::read(const std::string& chosenPath, ProgramState& state) {
    return select(chosenPath, state).kind;
}

void JoinSelection::apply(const SetDescription& set, ProgramState& state) {
    state.dirpartes = set.folder;
    state.nombreorig = set.outputName;
    state.numpartes = set.pieceCount;
    if (set.kind == SetKind::Hacha && !set.pieces.empty()) {
        state.inicio = set.pieces[0].dataOffset;
    }
    if (set.totalSize) {
        state.tamtotal = *set.totalSize;
    } else if (set.sizesUnequal) {
        state.tamtotal = set.dataSize();
    } else if (!set.pieces.empty() && set.pieces.front().present &&
               static_cast<std::int64_t>(set.pieces.size()) == set.pieceCount &&
               set.pieces.back().present) {
        const PieceState& first = set.pieces.front();
        const PieceState& last = set.pieces.back();
        // Every piece but the last counts as long as the first, without the bytes before
        // dataOffset. Five pieces, the first of 1010 bytes with offset 10 and the last of 300 with
        // offset 0, give 4 * 1000 + 300 = 4300.
        state.tamtotal =
            (set.pieceCount - 1) * (first.size - first.dataOffset) + (last.size - last.dataOffset);
    }
}

ShownSelection JoinSelection::shown(const ProgramState& state, SetKind kind) {
    return ShownSelection{kind, state.nombreorig, state.numpartes, state.inicio};
}

}  // namespace zelko
