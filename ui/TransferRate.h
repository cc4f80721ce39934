#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace zelko {

// The speed of a long command and the time it has left, from what it
// reported so far. Times are given, in milliseconds on any steady clock, so
// that the rule can be driven without waiting. The speed is measured over
// the last few seconds only: a disk that slows down (a cache filled up)
// shows at once, and a stall does not hide behind a good start.
class TransferRate {
public:
    // The span the speed is measured over.
    static constexpr std::int64_t kWindowMs = 5000;
    // No speed is told before the command ran this long: the first steps
    // of a copy go to the cache and tell nothing of the disk.
    static constexpr std::int64_t kFirstEstimateMs = 1000;

    // What has moved by `nowMs`. A new total, or fewer bytes than before (a
    // new phase: checking after writing), starts the measure again.
    void add(std::int64_t nowMs, std::int64_t bytesDone, std::int64_t bytesTotal);

    // Bytes a second over the last seconds; nothing until a little data
    // moved for at least kFirstEstimateMs.
    std::optional<double> bytesPerSecond() const;
    // Whole seconds left at that speed, rounded up; nothing without a
    // speed, or at a standstill.
    std::optional<std::int64_t> secondsLeft() const;

private:
    struct Sample {
        std::int64_t ms;
        std::int64_t bytes;
    };
    std::deque<Sample> samples_;
    // Where the measure started.
    std::int64_t firstMs_ = 0;
    std::int64_t firstBytes_ = 0;
    std::int64_t total_ = -1;
};

// The texts of the progress window (the design's units: 1 KB = 1024 bytes,
// 1 MB = 1024 KB; `separator` is the decimal separator the windows use).

// "312 de 1024 MB": done and total in one unit, the largest in which the
// total is at least 10 (bytes, KB, MB), as whole numbers rounded down.
std::string amountText(std::int64_t done, std::int64_t total);
// "45,3 MB/s" from 1 MB/s on, "850 KB/s" below.
std::string speedText(double bytesPerSecond, std::string_view separator);
// "quedan 12 s", "quedan 3 min 10 s" (under 10 minutes), "quedan 25 min",
// "quedan 1 h 5 min"; "queda 1 s" for a single unit of one.
std::string timeLeftText(std::int64_t seconds);

}  // namespace zelko
