#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "format/SetFormat.h"

namespace zelko {

// Zelko's own sets, found from the name of any one of their pieces:
// stem + three-digit number + "-" + count, no header.
class OwnSetReader : public SetFormat {
public:
    // The set of `count` pieces named after `stem` in `folder` (with its
    // separator), as it is on disk now.
    static SetDescription describeSet(const std::string& folder, const std::string& stem,
                                      std::int64_t count);

    SetKind kind() const override { return SetKind::Own; }
    bool recognises(const std::string& chosenPath) const override;
    // Refusal when the name is no piece name; IoError when the chosen file
    // cannot be opened. The description names the output after the stem.
    SetDescription describe(const std::string& chosenPath) const override;
};

}  // namespace zelko
