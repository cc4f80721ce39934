#include "cli/SizeArgument.h"

#include <cctype>

namespace zelko {

std::optional<std::int64_t> parseSizeArgument(const std::string& text) {
    if (const std::optional<NamedSize> named = findNamedSize(text)) {
        return named->bytes;
    }
    size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
        ++digits;
    }
    if (digits == 0 || text.size() - digits > 1) {
        return std::nullopt;
    }
    int shift = 0;
    if (digits < text.size()) {
        switch (std::toupper(static_cast<unsigned char>(text[digits]))) {
            case 'K':
                shift = 10;
                break;
            case 'M':
                shift = 20;
                break;
            case 'G':
                shift = 30;
                break;
            default:
                return std::nullopt;
        }
    }
    std::int64_t value = 0;
    for (size_t i = 0; i < digits; ++i) {
        if (__builtin_mul_overflow(value, 10, &value) ||
            __builtin_add_overflow(value, text[i] - '0', &value)) {
            return std::nullopt;
        }
    }
    if (value == 0 || value > (INT64_MAX >> shift)) {
        return std::nullopt;
    }
    return value << shift;
}

}  // namespace zelko
