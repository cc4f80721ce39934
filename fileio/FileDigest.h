#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "fileio/Digest.h"

namespace zelko {

class File;

// Hashing files in large blocks: the bytes have to come into user space for
// the hash, so each block is read once and, when copying, written from the
// same buffer. Memory stays at one block whatever the file's size.
inline constexpr std::int64_t kDigestBlock = std::int64_t{1} << 20;

// Called after each block with the number of bytes it took; may throw
// (Cancelled) to stop.
using DigestStep = std::function<void(std::int64_t bytes)>;

// Feeds length bytes of source from offset into digest.
void digestRange(File& source, std::int64_t offset, std::int64_t length, Digest& digest,
                 const DigestStep& onStep = {});

// Copies length bytes of source from offset to destination's position,
// feeding the same bytes into digest. A source that ends early fails with
// IoError::kShortRead.
void copyDigesting(File& source, std::int64_t offset, std::int64_t length, File& destination,
                   Digest& digest, const DigestStep& onStep = {});

}  // namespace zelko
