// libFuzzer target: the PAR 2.0 packet reader on any bytes, read as two
// files: the first byte times 4 is the first one's length (packets are
// multiples of 4 bytes), the rest is the second.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "format/Par2Field.h"
#include "format/Par2Reader.h"
#include "state/Refusal.h"
#include "tests/fuzz/BytesInput.h"

using Bytes = zelko::fuzz::BytesInput;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelko::par2;
    if (size == 0) {
        return 0;
    }
    const std::size_t cut = std::min<std::size_t>(size - 1, std::size_t{data[0]} * 4);
    const Bytes first(data + 1, cut), second(data + 1 + cut, size - 1 - cut);
    const std::vector<std::pair<std::string, const Input*>> inputs{{"a.par2", &first},
                                                                   {"a.vol0+1.par2", &second}};
    RecoverySet set;
    try {
        set = readSet(inputs);
    } catch (const zelko::Refusal&) {
        return 0;
    }
    // What verification and repair rely on before they read or allocate.
    if (set.sliceSize <= 0 || set.sliceSize % 4 != 0 || set.sliceSize > kMaxSliceSize ||
        set.totalSlices() > static_cast<std::int64_t>(kMaxSlices)) {
        std::abort();
    }
    std::int64_t next = 0;
    for (const SetFile& file : set.files) {
        if (file.firstSlice != next || file.length < 0 ||
            static_cast<std::int64_t>(file.slices.size()) !=
                (file.length + set.sliceSize - 1) / set.sliceSize ||
            file.name.find('\0') != std::string::npos) {
            std::abort();
        }
        next += static_cast<std::int64_t>(file.slices.size());
    }
    std::set<std::uint32_t> exponents;
    for (const RecoverySlice& slice : set.recovery) {
        const std::string& source = set.sources.at(slice.source);
        const Input* input = source == inputs[0].first ? inputs[0].second : inputs[1].second;
        if (!exponents.insert(slice.exponent).second || slice.dataOffset < 0 ||
            slice.dataOffset + set.sliceSize > input->size()) {
            std::abort();
        }
    }
    for (const std::string& other : set.otherSets) {
        if (other != inputs[0].first && other != inputs[1].first) {
            std::abort();
        }
    }
    return 0;
}
