#include "format/Par2Field.h"

// gf-complete's header declares no C linkage of its own.
extern "C" {
#include <gf_complete.h>
}

#include <array>
#include <bit>
#include <climits>
#include <stdexcept>
#include <vector>

#include "fileio/Catalog.h"

namespace zelko::par2 {

// gf-complete multiplies words in the machine's byte order, and PAR 2.0's
// words are little-endian. Its message is for developers: not texts.
static_assert(std::endian::native == std::endian::little,
              "PAR 2.0 words are little-endian, as gf-complete's are here");

struct Field::Impl {
    gf_t gf{};
};

Field::Field() : impl_(new Impl) {
    if (gf_init_easy(&impl_->gf, 16) == 0) {
        throw std::runtime_error(
            _("No se puede preparar la aritmética de los datos de recuperación"));
    }
    // PAR 2.0's field is the one whose generator polynomial is 0x1100B:
    // x^16 = x^12 + x^3 + x + 1, so 2 * 0x8000 = 0x100B there. A library
    // built with another default would give other recovery data.
    if (impl_->gf.multiply.w32(&impl_->gf, 2, 0x8000) != 0x100B) {
        throw std::runtime_error(_("La biblioteca gf-complete no usa el cuerpo de PAR 2.0"));
    }
    std::uint32_t value = 1;
    for (std::uint32_t k = 0; k < kOrder; ++k) {
        powers_[k] = static_cast<std::uint16_t>(value);
        value = impl_->gf.multiply.w32(&impl_->gf, value, 2);
    }
}

const Field& Field::get() {
    // Never destroyed: encoders on other threads may still use it at exit.
    static const Field* const field = new Field;
    return *field;
}

std::uint16_t Field::multiply(std::uint16_t a, std::uint16_t b) const {
    return static_cast<std::uint16_t>(impl_->gf.multiply.w32(&impl_->gf, a, b));
}

std::uint16_t Field::divide(std::uint16_t a, std::uint16_t b) const {
    return static_cast<std::uint16_t>(impl_->gf.divide.w32(&impl_->gf, a, b));
}

void Field::multiplyAdd(const void* src, void* dest, std::uint16_t factor,
                        std::size_t bytes) const {
    if (factor == 0 || bytes == 0) {
        return;
    }
    if (bytes > static_cast<std::size_t>(INT_MAX) || bytes % 2 != 0) {
        // A caller's mistake, for developers: not texts.
        throw std::logic_error("multiplyAdd: a region of whole words, below 2 GiB");
    }
    // gf-complete takes non-const pointers and only reads src.
    impl_->gf.multiply_region.w32(&impl_->gf, const_cast<void*>(src), dest, factor,
                                  static_cast<int>(bytes), 1);
}

std::uint32_t sliceExponent(std::size_t index) {
    static const std::vector<std::uint32_t> exponents = [] {
        std::vector<std::uint32_t> found;
        found.reserve(kMaxSlices);
        for (std::uint32_t n = 1; found.size() < kMaxSlices; ++n) {
            if (n % 3 != 0 && n % 5 != 0 && n % 17 != 0 && n % 257 != 0) {
                found.push_back(n);
            }
        }
        return found;
    }();
    return exponents.at(index);
}

}  // namespace zelko::par2
