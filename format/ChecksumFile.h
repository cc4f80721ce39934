#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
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
    // The coreutils tools': "HEX  name", "HEX *name", BSD's "HEX name" (as
    // md5sum -c reads it) or the tagged "ALGO (name) = HEX".
    Coreutils,
    // hashdeep's: a header ("%%%% HASHDEEP-1.0", then the columns, as
    // "%%%% size,md5,sha256,filename"), "##" comments, then a line per file
    // of those columns separated by commas, the name last (commas and all).
    Hashdeep,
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
// big, a line that cannot be read, a name listed twice with two different
// sums, a hash of the wrong length. The text says which file and what is wrong with it.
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

// A name that gives a checksum file's format: an extension after the name
// of the file it is about (".sha256"), or the whole name of a shared list
// ("SHA256SUMS").
struct ChecksumFileName {
    std::string_view text;
    ChecksumFormat format;
};

// The extensions, strongest hash first (the order findSetChecksums tries
// them in): .sha512, .sha512sum, .b2, .b2sum (BLAKE2b-512, b2sum's
// default), .sha384, .sha384sum, .sha256, .sha256sum, .sha224, .sha224sum,
// .sha1, .sha1sum, .md5, .md5sum, .sfv.
std::span<const ChecksumFileName> checksumExtensions();
// The shared lists, in the same order: SHA512SUMS, B2SUMS, SHA384SUMS,
// SHA256SUMS, SHA224SUMS, SHA1SUMS, MD5SUMS.
std::span<const ChecksumFileName> sharedChecksumLists();

// The format a checksum file has by its name: one of the extensions above
// after a name, or one of the shared lists' names, both in any letter case
// (Windows tools write "NAME.SHA256", some sites "sha256sums"). None for
// other names.
std::optional<ChecksumFormat> checksumFormatOf(std::string_view fileName);

// The algorithm of a checksum file this program cannot compute, by its
// name in any letter case: "SHA-3" (.sha3, .sha3sum, SHA3SUMS), "BLAKE3"
// (.b3, .b3sum, B3SUMS), "xxHash" (.xxh, .xxh32, .xxh64, .xxh128, .xxh3).
// Null for other names.
const char* uncomputableChecksumAlgorithm(std::string_view fileName);

// The refusal of a checksum file whose algorithm this program cannot
// compute, naming it.
BadChecksumFile uncomputableChecksumFile(const std::string& path, const char* algorithm);

// Parses the text of a checksum file, read as Windows and macOS tools
// write it too: UTF-8 with or without a byte order mark, and UTF-16 (little
// or big endian) after its byte order mark. Each name is listed once: a
// line that gives a name again with the same sum is dropped. `path` only
// goes into the messages. Throws BadChecksumFile.
ChecksumList parseChecksumText(std::string_view text, ChecksumFormat format,
                               const std::string& path);

// The file names that the lines of a checksum file's text give, in order,
// as parseChecksumText reads them, also where a line or the file cannot be
// used: a hash of the wrong length or of another algorithm, a name listed
// twice, bytes that are no text. A line of no shape of the syntax names no
// file. Never throws.
std::vector<std::string> checksumLineNames(std::string_view text, ChecksumSyntax syntax);

// What the lines of a file show it to be, for a file whose name gives no
// format: read from its first line that is neither blank nor a comment.
struct SniffedList {
    ChecksumFormat format;
    enum class Doubt {
        // format.kind is the hash its lines give.
        None,
        // A hash this program cannot compute (`algorithm`: "SHA3-256",
        // "Tiger", ...).
        Uncomputable,
        // 128 digits with nothing to tell SHA-512 from BLAKE2b-512.
        SameLength,
    };
    Doubt doubt = Doubt::None;
    std::string algorithm;
};

// Whether the first bytes of a file may begin a checksum list: false once
// a byte that is no text or a whole first line that is no sum line is
// seen. The bytes may stop anywhere, within a line or a character.
bool mayBeChecksumList(std::string_view firstBytes);

// The format of a checksum list by its lines: hashdeep by its header; the
// coreutils tools' lines by a tag ("SHA256 (name) = HEX"), else by the
// format `fileName` gives ("CHECKSUMS.sha256", "SHA256SUMS.txt"), else by
// the hash's length (8 digits CRC-32, as rhash --simple writes it, 32 MD5,
// 40 SHA-1, 56 SHA-224, 64 SHA-256, 96 SHA-384; 128 SHA-512 or BLAKE2b-512
// only as the name says, holding "sha512", "blake2" or "b2sum"); SFV lines
// ("name CRC32", ";" comments).
// None when the text is no checksum list. Never throws.
std::optional<SniffedList> sniffChecksumList(std::string_view text, std::string_view fileName);

// The refusal of a list whose hashes cannot be checked (doubt not None).
BadChecksumFile uncheckableList(const std::string& path, const SniffedList& sniffed);

// A name as names in lists are compared with the names of files: in
// Unicode's composed form (NFC), so that a list written on macOS (which
// decomposes "é" into "e" and an accent) names the files of Linux and
// Windows, and the other way round. Bytes that are no UTF-8 are kept as
// they are.
std::string composedName(std::string_view name);

// Reads and parses the file at path, at most kMaxChecksumFileBytes of it.
// Throws BadChecksumFile for its content, IoError when it cannot be read.
ChecksumList readChecksumFile(const std::string& path, ChecksumFormat format);

// The sha256sum line for a file: "HEX  name\n" (a name with a backslash, line feed
// or carriage return in its escaped form, as sha256sum writes it).
std::string sha256sumLine(std::string_view hex, std::string_view name);

}  // namespace zelko
