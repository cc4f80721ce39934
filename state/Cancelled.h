#pragma once

#include <stdexcept>

#include "fileio/Catalog.h"

namespace zelko {

// The user stopped a long command. Thrown from a progress callback; the
// engine cleans up as after any failure and the message says so.
class Cancelled : public std::runtime_error {
public:
    Cancelled() : std::runtime_error(_(kText)) {}

    static constexpr const char* kText = N_("Operación cancelada");
};

}  // namespace zelko
