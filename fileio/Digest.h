#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zelko {

// The hashes that checksum files carry.
enum class DigestKind { Crc32, Md5, Sha1, Sha224, Sha256, Sha384, Sha512, Blake2b512 };

// A running hash over bytes fed in any number of steps. CRC-32 comes from
// libdeflate, the others from OpenSSL's libcrypto (which uses the CPU's hash
// instructions where it has them).
class Digest {
public:
    explicit Digest(DigestKind kind);
    Digest(Digest&& other) noexcept;
    Digest& operator=(Digest&& other) noexcept;
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;
    ~Digest();

    DigestKind kind() const { return kind_; }
    void update(const void* data, std::size_t size);
    // The hash of everything fed so far in lowercase hexadecimal; the digest
    // starts again empty afterwards.
    std::string finishHex();

    // Hexadecimal digits of a hash of this kind (8 for CRC-32, 64 for SHA-256,
    // 128 for SHA-512 and BLAKE2b-512).
    static std::size_t hexLength(DigestKind kind);
    // The name users know it by: "CRC-32", "MD5", "SHA-1", "SHA-256",
    // "BLAKE2b-512" (b2sum's default length).
    static const char* displayName(DigestKind kind);

private:
    struct Evp;
    void restart();

    DigestKind kind_;
    std::uint32_t crc_ = 0;
    std::unique_ptr<Evp> evp_;
};

}  // namespace zelko
