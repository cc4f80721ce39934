#include "format/Par2Names.h"

#include <algorithm>

namespace zelko::par2 {
namespace {

std::string withDigits(std::uint32_t value, std::size_t width) {
    std::string text = std::to_string(value);
    return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool endsWithPar2(std::string_view name) {
    if (name.size() < 5) {
        return false;
    }
    std::string tail(name.substr(name.size() - 5));
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return tail == ".par2";
}

}  // namespace

std::vector<VolumeName> volumeNames(std::string_view stem, std::uint32_t recoverySlices) {
    std::vector<VolumeName> volumes;
    volumes.push_back({std::string(stem) + ".par2", 0, 0});
    std::uint32_t first = 0;
    std::uint32_t largest = 0;
    for (std::uint32_t size = 1; first < recoverySlices; size *= 2) {
        const std::uint32_t count = std::min(size, recoverySlices - first);
        volumes.push_back({{}, first, count});
        largest = std::max(largest, count);
        first += count;
    }
    const std::size_t firstWidth = std::to_string(recoverySlices).size();
    const std::size_t countWidth = std::to_string(largest).size();
    for (auto it = volumes.begin() + 1; it != volumes.end(); ++it) {
        it->name = std::string(stem) + ".vol" + withDigits(it->firstExponent, firstWidth) + "+" +
                   withDigits(it->count, countWidth) + ".par2";
    }
    return volumes;
}

bool isPar2NameOf(std::string_view fileName, std::string_view stem) {
    if (fileName.size() <= stem.size() || fileName.substr(0, stem.size()) != stem ||
        !endsWithPar2(fileName)) {
        return false;
    }
    const std::string_view middle = fileName.substr(stem.size(), fileName.size() - stem.size() - 5);
    if (middle.empty()) {
        return true;
    }
    if (middle.substr(0, 4) != ".vol") {
        return false;
    }
    const std::string_view range = middle.substr(4);
    const auto sign = range.find_first_of("+-");
    return sign != std::string_view::npos && allDigits(range.substr(0, sign)) &&
           allDigits(range.substr(sign + 1));
}

}  // namespace zelko::par2
