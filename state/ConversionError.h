#pragma once

#include <stdexcept>
#include <string>

namespace zelko {

// A text that should have been a number and is not.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace zelko
