#pragma once

#include <string>

#include "format/SetDescription.h"

namespace zelko {

// A kind of piece set: it tells whether a chosen file is one of its pieces
// and describes the set that piece belongs to. Reading a set reads names,
// sizes and, where the kind has one, a header or checksum file; it writes
// nothing.
class SetFormat {
public:
    virtual ~SetFormat() = default;

    virtual SetKind kind() const = 0;
    // Whether the chosen file is a piece of this kind, by its name (and,
    // where the name alone cannot tell, its neighbours). Never throws.
    virtual bool recognises(const std::string& chosenPath) const = 0;
    // The set the chosen piece belongs to. Throws Refusal when the file is
    // no piece of this kind, IoError when it cannot be opened.
    virtual SetDescription describe(const std::string& chosenPath) const = 0;
};

// The reader of one kind.
const SetFormat& formatOf(SetKind kind);

// The reader for a chosen file, asked in this order: Hacha for a ".0" (one
// without a header's mark that is a split-style slice goes on) or a later
// Hacha piece beside its ".0", an own piece name, an archive volume (RAR,
// split ZIP: recognised only to be refused), a numbered piece, a
// split-style piece. A name shaped like an own piece name that is none goes
// to the own-format reader, whose refusal says it is no Zelko piece; any
// other file to a reader whose refusal lists the kinds Zelko joins.
const SetFormat& formatFor(const std::string& chosenPath);

}  // namespace zelko
