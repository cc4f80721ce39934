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
    struct NameParts {
        std::string stem;
        std::int64_t count = 0;
    };

    // The stem and count of a piece name. Empty when the name has no "-",
    // the count is not a number or is 0 or more than a split makes, the
    // three characters before the "-" are no digits, or nothing (or only
    // "." or "..") stands before them.
    static std::optional<NameParts> parseName(const std::string& name);

    // Whether a name is shaped like a piece name, valid or not: it ends in
    // "-" and digits ("f001-1000", "notes-12"), or has three digits before
    // its last "-" ("x001-abc"). Such a name that parseName refuses is told
    // it is no Zelko piece.
    static bool looksLikePieceName(const std::string& name);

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
