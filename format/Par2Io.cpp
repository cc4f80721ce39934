#include "format/Par2Io.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "fileio/IoError.h"

namespace zelko::par2 {

std::size_t readPadded(const File& file, void* data, std::size_t n, std::int64_t offset) {
    auto* p = static_cast<char*>(data);
    std::size_t got = 0;
    while (got < n) {
        const ssize_t step = ::pread(file.fd(), p + got, n - got,
                                     static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
        if (step < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw IoError(IoError::Op::Read, errno, file.shownPath());
        }
        if (step == 0) {
            break;
        }
        got += static_cast<std::size_t>(step);
    }
    std::memset(p + got, 0, n - got);
    return got;
}

void writeAt(const File& file, const void* data, std::size_t n, std::int64_t offset) {
    const auto* p = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t step = ::pwrite(file.fd(), p + done, n - done,
                                      static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (step < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw IoError(IoError::Op::Write, errno, file.shownPath());
        }
        if (step == 0) {
            throw IoError(IoError::Op::Write, IoError::kShortWrite, file.shownPath());
        }
        done += static_cast<std::size_t>(step);
    }
}

AlignedBuffer::AlignedBuffer(std::size_t size) : size_(size) {
    // aligned_alloc wants a multiple of the alignment.
    data_ = static_cast<char*>(std::aligned_alloc(64, (size + 63) / 64 * 64));
    if (data_ == nullptr) {
        throw std::bad_alloc();
    }
}

AlignedBuffer::AlignedBuffer(AlignedBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

AlignedBuffer& AlignedBuffer::operator=(AlignedBuffer&& other) noexcept {
    if (this != &other) {
        std::free(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

AlignedBuffer::~AlignedBuffer() {
    std::free(data_);
}

}  // namespace zelko::par2
