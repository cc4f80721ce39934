#pragma once

#include <string>

#include "fileio/OpenMode.h"

namespace zelko {

struct HachaHeader;
struct ProgramState;

// Reads the header of the first piece (".0") of a Hacha set.
class HachaSetReader {
public:
    // Reads the header of the file at path; a file that is not a Hacha
    // first piece throws Refusal.
    static HachaHeader readHeader(const std::string& path, OpenMode mode);

    // Fills dirpartes, nombreorig, inicio, tamtotal and numpartes. On a
    // refusal only dirpartes has changed.
    static void read(const std::string& chosenPath, ProgramState& state);
};

}  // namespace zelko
