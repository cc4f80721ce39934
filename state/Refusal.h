#pragma once

#include <stdexcept>
#include <string>

namespace zelko {

// An expected problem with what the user asked for (a size that does not
// fit, a set that is not complete). Its text is meant for a plain message,
// not an error report; nothing has been written when it is thrown.
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace zelko
