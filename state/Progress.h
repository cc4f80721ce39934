#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zelko {

// What a long command reports as it goes: the caption text of the current
// step and how many of its bytes have moved so far.
struct ProgressStep {
    std::string caption;
    std::int64_t bytesDone = 0;
    std::int64_t bytesTotal = 0;
    // The piece being worked on, counted from 1, and how many there are.
    std::int64_t piece = 0;
    std::int64_t pieces = 0;
};

// Called by the engines between steps. It may throw (Cancelled) to stop the
// command; the engine then cleans up as after any other failure.
using ProgressCallback = std::function<void(const ProgressStep&)>;

}  // namespace zelko
