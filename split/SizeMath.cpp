#include "split/SizeMath.h"

#include <cfenv>
#include <cmath>

namespace zelko {

double dosDecimales(double x) {
    const long double scaled = static_cast<long double>(x) * 100.0L;
    // llrintl rounds in the current mode, which is to nearest with halves to
    // even unless someone changed it.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long long rounded = std::llrint(scaled);
    std::fesetround(previous);
    return static_cast<double>(static_cast<long double>(rounded) / 100.0L);
}

std::optional<std::int64_t> kilobytesToBytes(std::int64_t kilobytes) {
    std::int64_t bytes = 0;
    if (__builtin_mul_overflow(kilobytes, kKilobyte, &bytes)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace zelko
