#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "format/SetFormat.h"
#include "format/SplitNames.h"

namespace zelko {

// Split-style sets: the names GNU split and its look-alikes write, read by
// scheme (format/SplitNames.h): a prefix, a suffix of decimal digits, hex
// digits or letters of a fixed width or split's widening sequence, and a
// fixed additional text. Every scheme the chosen name fits is tried against
// the folder; a reading is accepted when it has two pieces or more and no
// gap from its first number (the sequence's first for letters and widening
// suffixes, the lowest found for a fixed width of digits) to its highest.
// The accepted reading with the most pieces wins (shortest prefix, then the
// widening sequence, then decimal before hex, on a tie), and any other file
// that fits one of the chosen name's schemes under the winner's prefix and
// additional text refuses the set, named: "h.0a" beside a decimal
// "h.00" ... "h.09", "h.10" .... When no reading is accepted, the one with
// the most pieces is described with its gaps as missing pieces. Nothing in
// the names states the end; the contents may (a 7-Zip or ZIP archive cut
// into slices: format/ContentEnd.h).
class LetterSetReader : public SetFormat {
public:
    SetKind kind() const override { return SetKind::Letters; }
    bool recognises(const std::string& chosenPath) const override;
    // The output is named after the prefix without a trailing "." or "_";
    // for split's bare default prefix "x" the name is left empty, for the
    // user to give.
    SetDescription describe(const std::string& chosenPath) const override;
    SetDescription describeWith(const std::string& chosenPath,
                                const std::vector<std::string>& absentNames) const override;

    // The suffix of piece `index` (from 0) in split's widening sequence of
    // letters (digits = false) or digits.
    static std::string suffixOf(std::int64_t index, bool digits);
    // The index of a suffix in its sequence, when it is one.
    static std::optional<std::int64_t> indexOf(std::string_view suffix, bool digits);
};

}  // namespace zelko
