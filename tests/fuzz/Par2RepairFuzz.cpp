// libFuzzer target: the rebuild's planning on any recovery set. The input
// is read as one PAR 2.0 file; its last bytes, a bit per slice, say which
// slices of the set are missing. Solving must refuse what is past its
// memory budget and never allocate from what the set merely states.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "format/Par2Reader.h"
#include "format/Par2Repair.h"
#include "state/Refusal.h"
#include "tests/fuzz/BytesInput.h"

using Bytes = zelko::fuzz::BytesInput;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelko::par2;
    const Bytes input(data, size);
    RecoverySet set;
    try {
        set = readSet({{"a.par2", &input}});
    } catch (const zelko::Refusal&) {
        return 0;
    }
    SetCheck check;
    std::size_t bit = 0;
    for (const SetFile& file : set.files) {
        FileCheck one;
        for (std::size_t k = 0; k < file.slices.size(); ++k, ++bit) {
            const std::uint8_t byte = size == 0 ? 0 : data[size - 1 - (bit / 8) % size];
            one.slices.push_back((byte >> (bit % 8)) & 1 ? SliceState::Missing : SliceState::Good);
        }
        one.intact = one.count(SliceState::Good) == static_cast<std::int64_t>(one.slices.size());
        check.files.push_back(std::move(one));
    }
    try {
        const Rebuilder rebuilder(set, check);
    } catch (const zelko::Refusal&) {
        // Not enough independent recovery slices, or past the memory budget.
    }
    return 0;
}
