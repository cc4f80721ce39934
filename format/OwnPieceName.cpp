#include "format/OwnPieceName.h"

namespace zelko {

std::string zeroPrefix(std::int64_t number) {
    if (number < 10) {
        return "00";
    }
    if (number < 100) {
        return "0";
    }
    return {};
}

std::string ownPieceName(const std::string& stem, std::int64_t number, std::int64_t count) {
    return stem + zeroPrefix(number) + std::to_string(number) + "-" + std::to_string(count);
}

}  // namespace zelko
