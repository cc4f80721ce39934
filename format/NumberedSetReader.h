#pragma once

#include <string>

#include "format/SetFormat.h"

namespace zelko {

// Numbered sets: NAME.001, NAME.002, ... plain slices of the original with
// no header, as HJSplit, 7-Zip, Total Commander and split -d make them. At
// least three digits; past .999 the number grows (.1000). A ".000" is the
// first data piece when it is not smaller than ".001", else an info file
// that is left out. A Total Commander NAME.crc or BASE.crc beside the
// pieces names the output and fixes the total size, so the end is known.
class NumberedSetReader : public SetFormat {
public:
    SetKind kind() const override { return SetKind::Numbered; }
    bool recognises(const std::string& chosenPath) const override;
    SetDescription describe(const std::string& chosenPath) const override;
};

}  // namespace zelko
