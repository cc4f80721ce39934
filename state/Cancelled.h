#pragma once

#include <stdexcept>

namespace zelko {

// The user stopped a long command. Thrown from a progress callback; the
// engine cleans up as after any failure and the message says so.
class Cancelled : public std::runtime_error {
public:
    Cancelled() : std::runtime_error(kText) {}

    static constexpr const char* kText = "Operación cancelada";
};

}  // namespace zelko
