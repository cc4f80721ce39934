#include "ui/TransferRate.h"

#include <algorithm>
#include <cmath>

#include "fileio/Catalog.h"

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
    const char* text = N_("{1} de {2} bytes");
    if (total >= 10 * kMb) {
        unit = kMb;
        text = N_("{1} de {2} MB");
    } else if (total >= 10 * kKb) {
        unit = kKb;
        text = N_("{1} de {2} KB");
    }
    return formatText(_(text), {std::to_string(done / unit), std::to_string(total / unit)});
}

std::string speedText(double bytesPerSecond, std::string_view separator) {
    if (bytesPerSecond < static_cast<double>(kMb)) {
        return formatText(_("{1} KB/s"),
                          {std::to_string(static_cast<std::int64_t>(bytesPerSecond / kKb))});
    }
    // Tenths, rounded to the nearest, written by hand so that the
    // separator is the windows' whatever the C locale says.
    const auto tenths =
        static_cast<std::int64_t>(std::llround(bytesPerSecond * 10 / static_cast<double>(kMb)));
    return formatText(_("{1} MB/s"), {std::to_string(tenths / 10) + std::string(separator) +
                                      std::to_string(tenths % 10)});
}

std::string timeLeftText(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = seconds % 3600 / 60;
    const std::string s = std::to_string(seconds % 60);
    const std::string m = std::to_string(minutes);
    std::string text;
    // The count the sentence is about: the one unit shown, or more than one
    // when two are.
    std::int64_t count = 0;
    if (seconds < 60) {
        text = formatText(_("{1} s"), {s});
        count = seconds;
    } else if (seconds < 600) {
        text = seconds % 60 == 0 ? formatText(_("{1} min"), {m})
                                 : formatText(_("{1} min {2} s"), {m, s});
        count = seconds % 60 == 0 ? minutes : seconds;
    } else if (hours == 0) {
        text = formatText(_("{1} min"), {m});
        count = minutes;
    } else {
        text = minutes == 0 ? formatText(_("{1} h"), {std::to_string(hours)})
                            : formatText(_("{1} h {2} min"), {std::to_string(hours), m});
        count = minutes == 0 ? hours : seconds;
    }
    return formatText(_n("queda {1}", "quedan {1}", static_cast<unsigned long>(count)), {text});
}

}  // namespace zelko
