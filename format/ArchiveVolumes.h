#pragma once

#include <optional>
#include <string>

#include "format/SetFormat.h"

namespace zelko {

// Volumes of archives whose volumes are no plain slices of one file, so
// that joining them byte after byte would give no archive: RAR's
// (NAME.rar with NAME.r00, NAME.r01 ...; NAME.part1.rar, NAME.part2.rar
// ...) and a ZIP split by zip -s (NAME.z01, NAME.z02 ... NAME.zip). A name
// is one when the file that makes it such a set is there (NAME.rar beside
// NAME.r00 and the other way round, another NAME.partN.rar, NAME.zip beside
// NAME.z01 and the other way round), or when its own first bytes are a
// volume's ("Rar!\x1A\x07" for RAR, the spanning mark "PK\x07\x08" of a
// first ZIP segment). The reader recognises them only to refuse them,
// saying what they are, before anything is read or written.
class ArchiveVolumeReader : public SetFormat {
public:
    SetKind kind() const override { return SetKind::Own; }
    bool recognises(const std::string& chosenPath) const override;
    // Always throws: Refusal saying what the file is and what opens it, or
    // IoError when it cannot be opened.
    SetDescription describe(const std::string& chosenPath) const override;

    // The refusal's text for a chosen file that is such a volume.
    static std::optional<std::string> refusalFor(const std::string& chosenPath);
};

}  // namespace zelko
