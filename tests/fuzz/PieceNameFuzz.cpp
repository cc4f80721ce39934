// libFuzzer target: the own-format piece-name reader on any name.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "format/PieceNames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    const auto parts = zelko::readOwnPieceName(name);
    if (!parts) {
        return 0;
    }
    // A count a split can make, and a stem taken from the front of the name.
    if (parts->count < 1 || parts->count > 999 ||
        name.compare(0, parts->stem.size(), parts->stem) != 0) {
        std::abort();
    }
    // The name a split gives the last piece reads back the same way.
    const auto again =
        zelko::readOwnPieceName(zelko::ownPieceName(parts->stem, parts->count, parts->count));
    if (!again || again->stem != parts->stem || again->count != parts->count) {
        std::abort();
    }
    return 0;
}
