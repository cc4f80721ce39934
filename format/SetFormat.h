#pragma once

#include <span>
#include <string>
#include <vector>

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
    // The same, with names the folder does not hold read as if it did: the
    // pieces a set's recovery files name that are gone. Each one the kind's
    // rule places is a missing piece of the set; the others are passed over.
    // Kinds whose names or header fix the count have no use for them.
    virtual SetDescription describeWith(const std::string& chosenPath,
                                        const std::vector<std::string>& absentNames) const {
        (void)absentNames;
        return describe(chosenPath);
    }
};

// The kinds of set the join reads, one row each, in the order of the join
// panel's "Tipo de fichero" items: a row's place is its item's index. The
// kinds' names, their readers and the panel's items all come from here.
struct SetKindRow {
    SetKind kind;
    // The panel's item and the "Tipo" of zelko-cli info: a msgid (N_), shown
    // through _() (setKindName does).
    const char* name;
    const SetFormat& reader;
};
std::span<const SetKindRow> setKinds();

// The row of a kind; the kind of a panel item (an index out of range is
// the first row's, as an unset radio group shows it).
const SetKindRow& setKindRow(SetKind kind);
SetKind setKindAt(int index);
int setKindIndex(SetKind kind);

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
