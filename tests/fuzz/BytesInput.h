#pragma once

// Fuzz input bytes as a file of a PAR 2.0 set: what lies past the end reads
// as zeros, as a file's does.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "format/Par2Reader.h"

namespace zelko::fuzz {

class BytesInput : public par2::Input {
public:
    BytesInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::int64_t size() const override { return static_cast<std::int64_t>(size_); }
    std::size_t readAt(void* into, std::size_t n, std::int64_t offset) const override {
        const auto at = static_cast<std::size_t>(std::min<std::int64_t>(offset, size()));
        const std::size_t got = std::min(n, size_ - at);
        std::memcpy(into, data_ + at, got);
        std::memset(static_cast<char*>(into) + got, 0, n - got);
        return got;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

}  // namespace zelko::fuzz
