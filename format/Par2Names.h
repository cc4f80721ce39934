#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelko::par2 {

// One file of a PAR 2.0 set as written: its name and the recovery slices it
// holds (exponents firstExponent .. firstExponent + count - 1; none for the
// index file).
struct VolumeName {
    std::string name;
    std::uint32_t firstExponent = 0;
    std::uint32_t count = 0;
    bool operator==(const VolumeName&) const = default;
};

// The files of a set with `recoverySlices` recovery slices, named as par2
// names them: "STEM.par2" (no recovery slice), then "STEM.volF+C.par2"
// holding 1, 2, 4, 8 ... slices, the last one what is left. F has the digits
// of recoverySlices, C those of the largest C, both with leading zeros
// (20 slices: vol00+1, vol01+2, vol03+4, vol07+8, vol15+5).
std::vector<VolumeName> volumeNames(std::string_view stem, std::uint32_t recoverySlices);

// Whether a file name is one of a set's files by the names par2 and the
// PAR 2.0 conventions give them: "STEM.par2", "STEM.volF+C.par2" or
// "STEM.volF-L.par2" (digits only), ".par2" in any letter case.
bool isPar2NameOf(std::string_view fileName, std::string_view stem);

}  // namespace zelko::par2
