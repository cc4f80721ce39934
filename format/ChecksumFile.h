#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/Digest.h"
#include "state/Refusal.h"

namespace zelko {

// How a checksum file writes its lines.
enum class ChecksumSyntax {
    // "name CRC32", the CRC the last field; ";" starts a comment.
    Sfv,
    // The coreutils tools': "HEX  name", "HEX *name" or "ALGO (name) = HEX".
    Coreutils,
};

struct ChecksumFormat {
    ChecksumSyntax syntax = ChecksumSyntax::Coreutils;
    DigestKind kind = DigestKind::Sha256;
    bool operator==(const ChecksumFormat&) const = default;
};

// One line of a checksum file: a file name and its hash.
struct ChecksumEntry {
    std::string name;
    // Lowercase hexadecimal, Digest::hexLength(kind) digits.
    std::string hex;
    // Counted from 1, for messages.
    std::int64_t line = 0;
};

// A checksum file as read: its path, its hash kind and its lines in order.
struct ChecksumList {
    std::string path;
    DigestKind kind = DigestKind::Sha256;
    std::vector<ChecksumEntry> entries;

    // The entry for a file name, compared byte for byte; null if none.
    const ChecksumEntry* find(std::string_view name) const;
};

// A checksum file that cannot be trusted to check anything: not text, too
// big, a line that cannot be read, a name listed twice, a hash of the wrong
// length. The text says which file and what is wrong with it.
class BadChecksumFile : public Refusal {
public:
    BadChecksumFile(const std::string& text, std::string path)
        : Refusal(text), path_(std::move(path)) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Read at most this much of a checksum file; a bigger one is refused (the
// lists these tools write are a line per file, far below it).
inline constexpr std::int64_t kMaxChecksumFileBytes = std::int64_t{1} << 20;

// The format a checksum file has by its name: ".sfv" (any case), ".sha256",
// ".sha1", ".md5", "SHA256SUMS", "SHA1SUMS", "MD5SUMS". None for other names.
std::optional<ChecksumFormat> checksumFormatOf(std::string_view fileName);

// Parses the text of a checksum file. `path` only goes into the messages.
// Throws BadChecksumFile.
ChecksumList parseChecksumText(std::string_view text, ChecksumFormat format,
                               const std::string& path);

// Reads and parses the file at path, at most kMaxChecksumFileBytes of it.
// Throws BadChecksumFile for its content, IoError when it cannot be read.
ChecksumList readChecksumFile(const std::string& path, ChecksumFormat format);

// The sha256sum line for a file: "HEX  name\n" (a name with a backslash, line feed
// or carriage return in its escaped form, as sha256sum writes it).
std::string sha256sumLine(std::string_view hex, std::string_view name);

}  // namespace zelko
