#pragma once

#include <cstdint>
#include <string>

#include "fileio/OpenMode.h"

namespace zelko {

// The values one command leaves for the next. One instance lives for the
// whole run of the program; the commands read and assign its fields directly.
struct ProgramState {
    // Size in bytes of the file chosen for splitting.
    std::int64_t tamfichero = 0;
    // Output folder: empty or ending with a separator.
    std::string dirsalida;
    // Name (no folder) of the file being split: the stem of its piece names.
    std::string nombrebase;
    // Folder, with its separator, of the piece chosen for a join.
    std::string dirpartes;
    // Name of the file a join will produce (first the chosen piece's path).
    std::string nombreorig;
    // Where the data starts in the first piece of a Hacha set.
    std::int64_t inicio = 0;
    // Size of the file a join will produce; for display.
    std::int64_t tamtotal = 0;
    // Number of pieces in the chosen set.
    std::int64_t numpartes = 0;
    // Access asked for when an existing file is opened; a selection makes it
    // read-only and nothing sets it back.
    OpenMode fileMode = OpenMode::ReadWrite;
};

}  // namespace zelko
