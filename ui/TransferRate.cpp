#include "ui/TransferRate.h"

#include <algorithm>
#include <cmath>

namespace zelko {
namespace {

constexpr std::int64_t kKb = 1024;
constexpr std::int64_t kMb = 1024 * kKb;

}  // namespace

void TransferRate::add(std::int64_t nowMs, std::int64_t bytesDone, std::int64_t bytesTotal) {
    if (bytesTotal != total_ || (!samples_.empty() && bytesDone < samples_.back().bytes)) {
        samples_.clear();
        total_ = bytesTotal;
    }
    if (samples_.empty()) {
        firstMs_ = nowMs;
        firstBytes_ = bytesDone;
    }
    samples_.push_back({nowMs, bytesDone});
    // The oldest sample kept is the last one at or before the window's
    // start, so that the measure always spans the whole window.
    while (samples_.size() > 2 && samples_[1].ms <= nowMs - kWindowMs) {
        samples_.pop_front();
    }
}

std::optional<double> TransferRate::bytesPerSecond() const {
    if (samples_.size() < 2) {
        return std::nullopt;
    }
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    if (last.ms - firstMs_ < kFirstEstimateMs || last.ms <= first.ms) {
        return std::nullopt;
    }
    if (last.bytes == firstBytes_) {
        return std::nullopt;
    }
    return static_cast<double>(last.bytes - first.bytes) * 1000.0 /
           static_cast<double>(last.ms - first.ms);
}

std::optional<std::int64_t> TransferRate::secondsLeft() const {
    const std::optional<double> rate = bytesPerSecond();
    if (!rate || *rate <= 0) {
        return std::nullopt;
    }
    const double left = static_cast<double>(total_ - samples_.back().bytes);
    return static_cast<std::int64_t>(std::ceil(std::max(0.0, left) / *rate));
}

std::string amountText(std::int64_t done, std::int64_t total) {
    std::int64_t unit = 1;
    const char* name = "bytes";
    if (total >= 10 * kMb) {
        unit = kMb;
        name = "MB";
    } else if (total >= 10 * kKb) {
        unit = kKb;
        name = "KB";
    }
    return std::to_string(done / unit) + " de " + std::to_string(total / unit) + " " + name;
}

std::string speedText(double bytesPerSecond, std::string_view separator) {
    if (bytesPerSecond < static_cast<double>(kMb)) {
        return std::to_string(static_cast<std::int64_t>(bytesPerSecond / kKb)) + " KB/s";
    }
    // Tenths, rounded to the nearest, written by hand so that the
    // separator is the windows' whatever the C locale says.
    const auto tenths =
        static_cast<std::int64_t>(std::llround(bytesPerSecond * 10 / static_cast<double>(kMb)));
    return std::to_string(tenths / 10) + std::string(separator) + std::to_string(tenths % 10) +
           " MB/s";
}

std::string timeLeftText(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = seconds % 3600 / 60;
    std::string text;
    bool single = false;
    if (seconds < 60) {
        text = std::to_string(seconds) + " s";
        single = seconds == 1;
    } else if (seconds < 600) {
        text = std::to_string(minutes) + " min";
        single = minutes == 1 && seconds % 60 == 0;
        if (seconds % 60 != 0) {
            text += " " + std::to_string(seconds % 60) + " s";
        }
    } else if (hours == 0) {
        text = std::to_string(minutes) + " min";
    } else {
        text = std::to_string(hours) + " h";
        single = hours == 1 && minutes == 0;
        if (minutes != 0) {
            text += " " + std::to_string(minutes) + " min";
        }
    }
    return (single ? "queda " : "quedan ") + text;
}

}  // namespace zelko
