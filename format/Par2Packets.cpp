#include "format/Par2Packets.h"

#include <algorithm>
#include <cstring>

namespace zelko::par2 {
namespace {

constexpr std::string_view kTags[] = {
    {"PAR 2.0\0Main\0\0\0\0", 16}, {"PAR 2.0\0FileDesc", 16},  {"PAR 2.0\0IFSC\0\0\0\0", 16},
    {"PAR 2.0\0RecvSlic", 16},     {"PAR 2.0\0Creator\0", 16},
};

int hexValue(char c) {
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

Md5 fromHex(const std::string& hex) {
    Md5 bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(hexValue(hex[2 * i]) * 16 + hexValue(hex[2 * i + 1]));
    }
    return bytes;
}

void append(std::string& out, const Md5& md5) {
    out.append(reinterpret_cast<const char*>(md5.data()), md5.size());
}

void padTo4(std::string& out) {
    out.resize(static_cast<std::size_t>(padded4(static_cast<std::int64_t>(out.size()))), '\0');
}

}  // namespace

void Md5Stream::updateZeros(std::int64_t count) {
    static const char kZeros[64 * 1024] = {};
    while (count > 0) {
        const auto step = static_cast<std::size_t>(std::min<std::int64_t>(count, sizeof kZeros));
        digest_.update(kZeros, step);
        count -= static_cast<std::int64_t>(step);
    }
}

Md5 Md5Stream::finish() {
    return fromHex(digest_.finishHex());
}

Md5 md5Of(std::string_view bytes) {
    Md5Stream stream;
    stream.update(bytes.data(), bytes.size());
    return stream.finish();
}

std::string_view typeTag(PacketType type) {
    return kTags[static_cast<std::size_t>(type)];
}

PacketType typeOf(std::string_view tag) {
    for (std::size_t i = 0; i < std::size(kTags); ++i) {
        if (tag == kTags[i]) {
            return static_cast<PacketType>(i);
        }
    }
    return PacketType::Other;
}

void putLe32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i)));
    }
}

void putLe64(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i)));
    }
}

std::uint32_t le32(const void* at) {
    const auto* p = static_cast<const std::uint8_t*>(at);
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | p[i];
    }
    return value;
}

std::uint64_t le64(const void* at) {
    const auto* p = static_cast<const std::uint8_t*>(at);
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | p[i];
    }
    return value;
}

Md5 fileId(const Md5& hash16k, std::int64_t length, std::string_view name) {
    std::string bytes;
    append(bytes, hash16k);
    putLe64(bytes, static_cast<std::uint64_t>(length));
    bytes.append(name);
    return md5Of(bytes);
}

bool fileIdLess(const Md5& a, const Md5& b) {
    return std::lexicographical_compare(a.rbegin(), a.rend(), b.rbegin(), b.rend());
}

std::string mainBody(std::int64_t sliceSize, const std::vector<Md5>& sortedIds) {
    std::string body;
    putLe64(body, static_cast<std::uint64_t>(sliceSize));
    putLe32(body, static_cast<std::uint32_t>(sortedIds.size()));
    for (const Md5& id : sortedIds) {
        append(body, id);
    }
    return body;
}

std::string fileDescBody(const Md5& id, const Md5& hash, const Md5& hash16k, std::int64_t length,
                         std::string_view name) {
    std::string body;
    append(body, id);
    append(body, hash);
    append(body, hash16k);
    putLe64(body, static_cast<std::uint64_t>(length));
    body.append(name);
    padTo4(body);
    return body;
}

std::string ifscBody(const Md5& id, const std::vector<SliceCheck>& slices) {
    std::string body;
    body.reserve(16 + 20 * slices.size());
    append(body, id);
    for (const SliceCheck& slice : slices) {
        append(body, slice.md5);
        putLe32(body, slice.crc);
    }
    return body;
}

std::string creatorBody() {
    std::string body(kCreatorName);
    padTo4(body);
    return body;
}

std::string packet(const Md5& setId, PacketType type, std::string_view body) {
    std::string hashed;
    append(hashed, setId);
    hashed.append(typeTag(type));
    hashed.append(body);
    std::string out(kMagic);
    putLe64(out, kHeaderBytes - 32 + hashed.size());
    append(out, md5Of(hashed));
    out.append(hashed);
    return out;
}

std::string recoveryMd5Prefix(const Md5& setId, std::uint32_t exponent) {
    std::string hashed;
    append(hashed, setId);
    hashed.append(typeTag(PacketType::Recovery));
    putLe32(hashed, exponent);
    return hashed;
}

std::string recoveryPrefix(const Md5& setId, std::uint32_t exponent, std::int64_t dataLength,
                           const Md5& packetMd5) {
    std::string out(kMagic);
    putLe64(out, static_cast<std::uint64_t>(kRecoveryPrefixBytes + dataLength));
    append(out, packetMd5);
    out.append(recoveryMd5Prefix(setId, exponent));
    return out;
}

std::int64_t padded4(std::int64_t n) {
    return (n + 3) / 4 * 4;
}

std::int64_t mainPacketBytes(std::size_t files) {
    return static_cast<std::int64_t>(kHeaderBytes + 12 + 16 * files);
}

std::int64_t fileDescPacketBytes(std::string_view name) {
    return static_cast<std::int64_t>(kHeaderBytes) + 56 +
           padded4(static_cast<std::int64_t>(name.size()));
}

std::int64_t ifscPacketBytes(std::int64_t slices) {
    return static_cast<std::int64_t>(kHeaderBytes) + 16 + 20 * slices;
}

std::int64_t creatorPacketBytes() {
    return static_cast<std::int64_t>(kHeaderBytes) +
           padded4(static_cast<std::int64_t>(kCreatorName.size()));
}

}  // namespace zelko::par2
