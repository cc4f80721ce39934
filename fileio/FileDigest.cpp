#include "fileio/FileDigest.h"

#include <fcntl.h>

#include <algorithm>
#include <memory>

#include "fileio/File.h"

namespace zelko {
namespace {

template <typename Use>
void blocks(File& source, std::int64_t offset, std::int64_t length, const DigestStep& onStep,
            Use&& use) {
    // Read ahead of the hash: the kernel doubles its window for a file
    // read from start to end.
    ::posix_fadvise(source.fd(), offset, length, POSIX_FADV_SEQUENTIAL);
    const auto buffer = std::make_unique<char[]>(static_cast<std::size_t>(kDigestBlock));
    while (length > 0) {
        const std::int64_t step = std::min(length, kDigestBlock);
        source.readExactAt(buffer.get(), step, offset);
        use(buffer.get(), step);
        offset += step;
        length -= step;
        if (onStep) {
            onStep(step);
        }
    }
}

}  // namespace

void digestRange(File& source, std::int64_t offset, std::int64_t length, Digest& digest,
                 const DigestStep& onStep) {
    blocks(source, offset, length, onStep, [&](const char* data, std::int64_t size) {
        digest.update(data, static_cast<std::size_t>(size));
    });
}

void copyDigesting(File& source, std::int64_t offset, std::int64_t length, File& destination,
                   Digest& digest, const DigestStep& onStep) {
    blocks(source, offset, length, onStep, [&](const char* data, std::int64_t size) {
        digest.update(data, static_cast<std::size_t>(size));
        destination.writeExact(data, size);
    });
}

}  // namespace zelko
