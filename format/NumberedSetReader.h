#pragma once

#include <string>

#include "format/SetFormat.h"

namespace zelko {

// Numbered sets: NAME.001, NAME.002, ... plain slices of the original with
// no header, as HJSplit, 7-Zip, Total Commander and split -d make them. At
// least three digits; past .999 the number grows (.1000). A ".000" is the
// first data piece when it is not smaller than ".001", else an info file
// that is left out. A Total Commander .crc file beside the pieces names the
// output and fixes the total size, so the end is known: NAME.crc whatever
// original it names (Total Commander cuts "video.mkv" into "video.001", ...
// and writes "video.crc" naming "video.mkv"), or BASE.crc (NAME without its
// last extension) when it names NAME. A name there that would show as
// another is refused (unsafeNameReason).
class NumberedSetReader : public SetFormat {
public:
    SetKind kind() const override { return SetKind::Numbered; }
    bool recognises(const std::string& chosenPath) const override;
    SetDescription describe(const std::string& chosenPath) const override;
    SetDescription describeWith(const std::string& chosenPath,
                                const std::vector<std::string>& absentNames) const override;
};

}  // namespace zelko
