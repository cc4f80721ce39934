#pragma once

#include <string>

#include "format/SetFormat.h"

namespace zelko {

// GNU split's default names: PREFIXaa, PREFIXab, ... PREFIXyz, then the
// suffix widens (PREFIXzaaa ... PREFIXzyzz, PREFIXzzaaaa, ...); numeric
// suffixes widen the same way (00 ... 89, 9000 ... 9899, 990000, ...). A
// name is a piece only when its suffix fits that sequence and a neighbour
// in the sequence exists: "notas.txt" beside "notas.txu" is no set of one.
// Nothing states where such a set ends.
class LetterSetReader : public SetFormat {
public:
    SetKind kind() const override { return SetKind::Letters; }
    bool recognises(const std::string& chosenPath) const override;
    // The output is named after the prefix without a trailing "." or "_";
    // for split's bare default prefix "x" the name is left empty, for the
    // user to give.
    SetDescription describe(const std::string& chosenPath) const override;

    // The suffix of piece `index` (from 0) in the sequence of letters
    // (digits = false) or digits.
    static std::string suffixOf(std::int64_t index, bool digits);
    // The index of a suffix in its sequence, when it is one.
    static std::optional<std::int64_t> indexOf(std::string_view suffix, bool digits);
};

}  // namespace zelko
