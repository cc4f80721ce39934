#pragma once

#include <string>

#include "fileio/OpenMode.h"
#include "format/SetFormat.h"

namespace zelko {

struct HachaHeader;

// Hacha sets: the first piece (".0") starts with a header that names the
// original and gives its size and the piece size; ".1", ".2", ... follow.
class HachaSetReader : public SetFormat {
public:
    // Reads the header of the file at path; a file that is not a Hacha
    // first piece throws Refusal.
    static HachaHeader readHeader(const std::string& path, OpenMode mode);

    // The set whose first piece is `firstPiece`, as its header describes it.
    // Each piece is looked for under the first piece's own name (which may
    // be spelt otherwise than the header's: another code page, capitals),
    // then under the header's; the output takes the header's name.
    static SetDescription describeSet(const std::string& firstPiece, const HachaHeader& header);

    SetKind kind() const override { return SetKind::Hacha; }
    // ".0" exactly: a Hacha first piece, or no piece of any kind.
    bool recognises(const std::string& chosenPath) const override;
    // Refusal when the file has no Hacha header; IoError when it cannot be
    // read. Reading a header never needs write access.
    SetDescription describe(const std::string& chosenPath) const override;
};

}  // namespace zelko
