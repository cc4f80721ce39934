#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelko {

struct ProgramState;

// Finds an own-format set from the name of any one of its pieces.
class OwnSetReader {
public:
    struct NameParts {
        std::string stem;
        std::int64_t count = 0;
    };

    // The stem and count of a piece name (stem + three-digit number + "-" +
    // count). Empty when the name has no "-", the count is not a number, or
    // the count is 0 or more than a split makes.
    static std::optional<NameParts> parseName(const std::string& name);

    // Fills dirpartes, nombreorig, numpartes and tamtotal from the chosen
    // piece. A name that is not a piece name throws Refusal and leaves
    // numpartes and tamtotal as they were; a missing first or last piece
    // leaves tamtotal as it was (the join names the piece).
    static void read(const std::string& chosenPath, ProgramState& state);
};

}  // namespace zelko
