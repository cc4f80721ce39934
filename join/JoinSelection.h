#pragma once

#include <string>

#include "join/JoinEngine.h"

namespace zelko {

struct ProgramState;

// The choice of a piece for a join: its extension decides the kind of set,
// and the matching reader fills the program state.
class JoinSelection {
public:
    // ".0" exactly is a Hacha first piece; anything else an own piece.
    static SetKind kindOf(const std::string& chosenPath);

    // Records the chosen path, reads the set it belongs to and returns its
    // kind. Refusals and file errors come from the readers.
    static SetKind read(const std::string& chosenPath, ProgramState& state);

    // The set the state describes, as the join engines take it.
    static JoinRequest request(const ProgramState& state, SetKind kind);
};

}  // namespace zelko
