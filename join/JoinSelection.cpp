#include "join/JoinSelection.h"

#include "fileio/PathParts.h"
#include "join/HachaSetReader.h"
#include "join/OwnSetReader.h"
#include "state/ProgramState.h"

namespace zelko {

SetKind JoinSelection::kindOf(const std::string& chosenPath) {
    return extensionPart(chosenPath) == ".0" ? SetKind::Hacha : SetKind::Own;
}

SetKind JoinSelection::read(const std::string& chosenPath, ProgramState& state) {
    const SetKind kind = kindOf(chosenPath);
    state.nombreorig = chosenPath;
    if (kind == SetKind::Hacha) {
        HachaSetReader::read(chosenPath, state);
    } else {
        OwnSetReader::read(chosenPath, state);
    }
    return kind;
}

JoinRequest JoinSelection::request(const ProgramState& state, SetKind kind) {
    JoinRequest request;
    request.kind = kind;
    request.piecesDir = state.dirpartes;
    request.originalName = state.nombreorig;
    request.pieceCount = state.numpartes;
    request.dataOffset = state.inicio;
    request.openMode = state.fileMode;
    return request;
}

}  // namespace zelko
