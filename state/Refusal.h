#pragma once

#include <stdexcept>
#include <string>

namespace zelko {

// An expected problem with what the user asked for (a size that does not
// fit, a set that is not complete). Its text is meant for a plain message,
// not an error report, and may come with a second message that says what
// to do; nothing has been written when it is thrown.
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const std::string& text, std::string followUp = {})
        : std::runtime_error(text), followUp_(std::move(followUp)) {}

    const std::string& followUp() const { return followUp_; }

private:
    std::string followUp_;
};

}  // namespace zelko
