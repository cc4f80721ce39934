#pragma once

#include <optional>
#include <string>

#include "format/SetDescription.h"

namespace zelko {

// Whether `name` is one a split of a file called `stem` gives a file of its
// set: an own piece (STEM001-3), a numbered one (STEM.001, STEM.1000) or a
// companion (STEM.sha256, STEM.crc, the PAR 2.0 files STEM.par2 and
// STEM.volF+C.par2). The recovery of interrupted runs
// touches no other name (fileio/Recovery.h).
bool isNameOfSet(const std::string& stem, const std::string& name);

// The name a split of this set would have been made under, which its
// lock is named after: the stem of own and numbered pieces, else the
// output's name (or the first piece's, when the set has none).
std::string splitStemOf(const SetDescription& set);

// The partial file that a browser or a download client keeps beside a
// file it is still downloading (NAME.crdownload, NAME.part, NAME.partial,
// NAME.!ut, NAME.!qB), if there is one.
std::optional<std::string> partialDownloadOf(const std::string& path);

}  // namespace zelko
