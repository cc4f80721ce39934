#pragma once

// The packets of the PAR 2.0 format, as the
// writer lays them out and the reader takes them apart. All numbers are
// little-endian; every packet is a 64-byte header and a body whose length
// is a multiple of 4:
//   magic "PAR2\0PKT" | length (8, whole packet) | MD5 of the rest from the
//   set ID on (16) | Recovery Set ID (16) | type (16) | body

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/Digest.h"

namespace zelko::par2 {

using Md5 = std::array<std::uint8_t, 16>;

// MD5 fed in steps, as raw bytes.
class Md5Stream {
public:
    void update(const void* data, std::size_t size) { digest_.update(data, size); }
    // Feeds `count` zero bytes (a slice's padding past the end of its file).
    void updateZeros(std::int64_t count);
    Md5 finish();

private:
    Digest digest_{DigestKind::Md5};
};

Md5 md5Of(std::string_view bytes);

inline constexpr std::size_t kHeaderBytes = 64;
inline constexpr std::string_view kMagic{"PAR2\0PKT", 8};
// The Creator packet's text, the program's title as the file keeps it
// whatever the language: not texts.
inline constexpr std::string_view kCreatorName = "Zelko v1.50";

enum class PacketType { Main, FileDesc, Ifsc, Recovery, Creator, Other };
// The 16 bytes of the header's type field.
std::string_view typeTag(PacketType type);
PacketType typeOf(std::string_view tag);

// One slice's entry in an Input File Slice Checksum packet: the MD5 and the
// CRC-32 of the slice, padded with zeros to the slice size.
struct SliceCheck {
    Md5 md5{};
    std::uint32_t crc = 0;
    bool operator==(const SliceCheck&) const = default;
};

void putLe32(std::string& out, std::uint32_t value);
void putLe64(std::string& out, std::uint64_t value);
std::uint32_t le32(const void* at);
std::uint64_t le64(const void* at);

// A File ID: the MD5 of the MD5 of its first 16 KiB, its length and its name
// (unpadded, as par2 computes it too).
Md5 fileId(const Md5& hash16k, std::int64_t length, std::string_view name);
// The Main packet's order of File IDs: as 16-byte little-endian integers.
bool fileIdLess(const Md5& a, const Md5& b);

// Bodies, padded to a multiple of 4 with zeros.
std::string mainBody(std::int64_t sliceSize, const std::vector<Md5>& sortedIds);
std::string fileDescBody(const Md5& id, const Md5& hash, const Md5& hash16k, std::int64_t length,
                         std::string_view name);
std::string ifscBody(const Md5& id, const std::vector<SliceCheck>& slices);
std::string creatorBody();

// A whole packet: the header, then the body.
std::string packet(const Md5& setId, PacketType type, std::string_view body);
// The header of a Recovery Slice packet and the exponent that begins its
// body (68 bytes), whose data of `dataLength` bytes hashes to dataMd5 once
// fed after what md5Prefix gives: the packet's MD5 covers the set ID, the
// type, the exponent and the data.
std::string recoveryPrefix(const Md5& setId, std::uint32_t exponent, std::int64_t dataLength,
                           const Md5& packetMd5);
// The bytes the packet MD5 of a Recovery Slice packet starts with (set ID,
// type, exponent), before its data.
std::string recoveryMd5Prefix(const Md5& setId, std::uint32_t exponent);

inline constexpr std::int64_t kRecoveryPrefixBytes = kHeaderBytes + 4;

// Sizes of packets, from what the writer knows before any byte is fed.
std::int64_t padded4(std::int64_t n);
std::int64_t mainPacketBytes(std::size_t files);
std::int64_t fileDescPacketBytes(std::string_view name);
std::int64_t ifscPacketBytes(std::int64_t slices);
std::int64_t creatorPacketBytes();

}  // namespace zelko::par2
