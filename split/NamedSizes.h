#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zelko {

// A part size known by what it fills (a FAT32 stick, a CD, a DVD, a mail's
// attachment): its name, its bytes and, for the help, the figure and where
// it comes from. The terminal takes the names as part sizes (-t fat32) and
// the window offers them on its split panel.
struct NamedSize {
    const char* name;
    std::int64_t bytes;
    const char* figure;  // in Spanish, marked for the catalog: _(figure) where shown
};

// fat32, cd, dvd and correo, in the order the help and the window list them.
std::span<const NamedSize> namedSizes();

// The size in the whole kilobytes the window's part size takes, rounded
// down so that a piece stays within what the name promises (FAT32's
// 4294967295 bytes are 4194303 KB, 1023 bytes short of it).
std::int64_t wholeKilobytes(const NamedSize& size);

// The named size of that name, in any letter case.
std::optional<NamedSize> findNamedSize(const std::string& name);

}  // namespace zelko
