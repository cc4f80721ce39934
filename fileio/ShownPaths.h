#pragma once

#include <string>
#include <string_view>

namespace zelko {

// How the core's messages name files, so that every text names them alike:
// - a path stands in the sentence as it is, bare ("El fichero /tmp/a.bin ya
//   existe"), and a folder as Folder::shown() gives it ("./" for the
//   working folder);
// - a message about a piece, or about a file named like one, names the file
//   in parentheses after what it says of it, "(fichero: PATH)", written in
//   the sentence's own text;
// - a text the reader could not tell from the sentence's own words (a name
//   shown with its misleading characters written out, a line of a checksum
//   file) goes between angle quotes (quoted).

// «TEXT»
inline std::string quoted(std::string_view text) {
    std::string shown = "«";
    shown += text;
    shown += "»";
    return shown;
}

}  // namespace zelko
