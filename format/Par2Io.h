#pragma once

// Reads and writes at an offset of an open file, for the PAR2 code that
// works on parts of files in place (through the page cache).

#include <cstddef>
#include <cstdint>

#include "fileio/File.h"

namespace zelko::par2 {

// Reads up to n bytes at offset; what lies past the end of the file reads
// as zeros (a recovery slice not yet written, a slice's padding). Returns
// the bytes the file had.
std::size_t readPadded(const File& file, void* data, std::size_t n, std::int64_t offset);
// Writes all n bytes at offset.
void writeAt(const File& file, const void* data, std::size_t n, std::int64_t offset);

// A heap buffer aligned to 64 bytes, as gf-complete's SIMD code wants its
// regions.
class AlignedBuffer {
public:
    AlignedBuffer() = default;
    explicit AlignedBuffer(std::size_t size);
    AlignedBuffer(AlignedBuffer&& other) noexcept;
    AlignedBuffer& operator=(AlignedBuffer&& other) noexcept;
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    ~AlignedBuffer();

    char* data() const { return data_; }
    std::size_t size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace zelko::par2
