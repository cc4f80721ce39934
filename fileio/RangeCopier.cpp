#include "fileio/RangeCopier.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "fileio/File.h"
#include "fileio/IoError.h"

namespace zelko {

RangeCopier::RangeCopier(bool useKernelCopy) : useKernelCopy_(useKernelCopy) {}

RangeCopier::~RangeCopier() = default;

void RangeCopier::copy(File& source, std::int64_t offset, std::int64_t length, File& destination,
                       const StepCallback& onStep) {
    loff_t in = offset;
    bool copiedHere = false;
    while (length > 0 && useKernelCopy_) {
        ssize_t moved = ::copy_file_range(source.fd(), &in, destination.fd(), nullptr,
                                          static_cast<size_t>(std::min(length, kKernelStep)), 0);
        if (moved < 0) {
            const int error = errno;
            if (error == EINTR) {
                continue;
            }
            // Only "not for these files" before anything moved sends the
            // copy through the buffer; a real fault (EIO, ENOSPC) or one
            // after some bytes went is the copy's failure.
            const bool unsupported =
                error == EXDEV || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
            if (!unsupported || copiedHere) {
                throw IoError(IoError::Op::Copy, error, source.shownPath(),
                              destination.shownPath());
            }
            useKernelCopy_ = false;
            break;
        }
        if (moved == 0) {
            throw IoError(IoError::Op::Read, IoError::kShortRead, source.shownPath());
        }
        copiedHere = true;
        length -= moved;
        if (onStep) {
            onStep(moved);
        }
    }
    if (length > 0) {
        copyBuffered(source, in, length, destination, onStep);
    }
}

void RangeCopier::copyBuffered(File& source, std::int64_t offset, std::int64_t length,
                               File& destination, const StepCallback& onStep) {
    if (!buffer_) {
        buffer_ = std::make_unique<char[]>(kBufferSize);
    }
    while (length > 0) {
        std::int64_t step = std::min(length, kBufferSize);
        source.readExactAt(buffer_.get(), step, offset);
        destination.writeExact(buffer_.get(), step);
        offset += step;
        length -= step;
        if (onStep) {
            onStep(step);
        }
    }
}

}  // namespace zelko
