#pragma once

#include <optional>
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

    // The empty piece past a set whose size is an exact multiple of its
    // piece size, as HOZ writes one (NAME.N after NAME.0 .. NAME.N-1),
    // when it is there: left out of the set, and no stray.
    static std::optional<std::string> emptyTrailingPiece(const SetDescription& set,
                                                         const HachaHeader& header,
                                                         const std::string& ownName);

    // The first piece of the set a chosen piece belongs to: the chosen ".0"
    // itself; for a later piece NAME.k, the NAME.0 beside it that starts
    // like a Hacha header, else the ".0" of any Hacha header in the folder
    // whose name gives NAME; empty when there is none.
    static std::optional<std::string> findFirstPiece(const std::string& chosenPath);
    // As findFirstPiece, but a later piece whose first piece is not found
    // gives the ".0" under its own name, to be reported as missing.
    static std::string firstPieceFor(const std::string& chosenPath);
    // Whether the file starts as a Hacha header does ("?????"): a damaged
    // header is still Hacha's, a ".0" without that mark may be a slice.
    static bool hasHeaderMark(const std::string& path);

    SetKind kind() const override { return SetKind::Hacha; }
    // ".0", or a later piece (".1", ".2" ...) whose first piece is found.
    bool recognises(const std::string& chosenPath) const override;
    // The set read from its first piece, whichever piece is chosen.
    // Refusal when the first piece has no Hacha header, or when the chosen
    // piece lies past the set the header describes; IoError when it cannot
    // be read. Reading a header never needs write access.
    SetDescription describe(const std::string& chosenPath) const override;
};

}  // namespace zelko
