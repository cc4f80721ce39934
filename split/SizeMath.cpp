#include "split/SizeMath.h"

#include <algorithm>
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

double megabyteFigure(double megabytes) {
    if (megabytes <= 0 || megabytes >= 0.01) {
        return dosDecimales(megabytes);
    }
    const double thousandths = std::max(1.0, std::nearbyint(megabytes * 1000));
    return thousandths / 1000;
}

std::optional<std::int64_t> kilobytesToBytes(std::int64_t kilobytes) {
    std::int64_t bytes = 0;
    if (__builtin_mul_overflow(kilobytes, kKilobyte, &bytes)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace zelko
