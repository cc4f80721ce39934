#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace zelko {

class File;

// Copies byte ranges from one file to the end of another in bounded steps.
// The kernel copies (copy_file_range) unless its first step says it cannot
// for these files (EXDEV, EOPNOTSUPP, ENOSYS, EINVAL); from then on this
// copier reads and writes through a small buffer. Any other kernel error
// fails the copy with IoError::Op::Copy, which names both files.
class RangeCopier {
public:
    // Called after each step with the number of bytes it moved.
    using StepCallback = std::function<void(std::int64_t bytes)>;

    static constexpr std::int64_t kKernelStep = std::int64_t{64} << 20;
    static constexpr std::int64_t kBufferSize = std::int64_t{1} << 20;

    explicit RangeCopier(bool useKernelCopy = true);
    ~RangeCopier();

    // Copies length bytes starting at offset of source to destination's
    // current position. A source that ends early fails with kShortRead.
    void copy(File& source, std::int64_t offset, std::int64_t length, File& destination,
              const StepCallback& onStep = {});

private:
    void copyBuffered(File& source, std::int64_t offset, std::int64_t length, File& destination,
                      const StepCallback& onStep);

    bool useKernelCopy_;
    std::unique_ptr<char[]> buffer_;
};

}  // namespace zelko
