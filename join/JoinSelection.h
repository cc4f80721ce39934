#pragma once

#include <string>

#include "format/SetDescription.h"
#include "join/JoinPlan.h"

namespace zelko {

struct ProgramState;

// The choice of a piece for a join: the set readers describe its set, and
// this is the one place that copies a description into the program state's
// fields.
class JoinSelection {
public:
    // The kind of set the chosen file is read as (own when no reader
    // recognises it: its refusal then says so).
    static SetKind kindOf(const std::string& chosenPath);

    // Records the chosen path, reads the set it belongs to, copies it into
    // the state and returns it. Refusals and file errors come from the
    // readers; the state then keeps the chosen path in nombreorig, its
    // folder in dirpartes and every other field as it was.
    static SetDescription select(const std::string& chosenPath, ProgramState& state);
    // The same, returning the kind only.
    static SetKind read(const std::string& chosenPath, ProgramState& state);

    // Copies a set into the state: nombreorig, numpartes, inicio (Hacha),
    // and tamtotal when the set states it or its first and last pieces are
    // there (else the older value stays).
    static void apply(const SetDescription& set, ProgramState& state);

    // What the join panel shows of the selection, for a join to check
    // that the set on disk still is that one.
    static ShownSelection shown(const ProgramState& state, SetKind kind);
};

}  // namespace zelko
