#include "fileio/Digest.h"

#include <libdeflate.h>
#include <openssl/evp.h>

#include <new>
#include <stdexcept>

#include "fileio/Catalog.h"

namespace zelko {
namespace {

const EVP_MD* evpAlgorithm(DigestKind kind) {
    switch (kind) {
        case DigestKind::Md5:
            return EVP_md5();
        case DigestKind::Sha1:
            return EVP_sha1();
        case DigestKind::Sha224:
            return EVP_sha224();
        case DigestKind::Sha256:
            return EVP_sha256();
        case DigestKind::Sha384:
            return EVP_sha384();
        case DigestKind::Sha512:
            return EVP_sha512();
        case DigestKind::Blake2b512:
            return EVP_blake2b512();
        case DigestKind::Crc32:
            break;
    }
    return nullptr;
}

std::string toHex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        hex[2 * i] = kDigits[bytes[i] >> 4];
        hex[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
    return hex;
}

}  // namespace

struct Digest::Evp {
    EVP_MD_CTX* context = nullptr;
    ~Evp() { EVP_MD_CTX_free(context); }
};

Digest::Digest(DigestKind kind) : kind_(kind) {
    if (kind_ != DigestKind::Crc32) {
        evp_ = std::make_unique<Evp>();
        evp_->context = EVP_MD_CTX_new();
        if (evp_->context == nullptr) {
            throw std::bad_alloc();
        }
    }
    restart();
}

Digest::Digest(Digest&& other) noexcept = default;
Digest& Digest::operator=(Digest&& other) noexcept = default;
Digest::~Digest() = default;

void Digest::restart() {
    crc_ = 0;
    if (evp_ && EVP_DigestInit_ex(evp_->context, evpAlgorithm(kind_), nullptr) != 1) {
        // Only a library without the algorithm (a FIPS-only build without
        // MD5) gets here; nothing the user can mend.
        throw std::runtime_error(
            formatText(_("La biblioteca de cifrado no ofrece {1}"), {displayName(kind_)}));
    }
}

void Digest::update(const void* data, std::size_t size) {
    if (!evp_) {
        crc_ = libdeflate_crc32(crc_, data, size);
        return;
    }
    EVP_DigestUpdate(evp_->context, data, size);
}

std::string Digest::finishHex() {
    std::string hex;
    if (!evp_) {
        const unsigned char bytes[4] = {
            static_cast<unsigned char>(crc_ >> 24), static_cast<unsigned char>(crc_ >> 16),
            static_cast<unsigned char>(crc_ >> 8), static_cast<unsigned char>(crc_)};
        hex = toHex(bytes, sizeof bytes);
    } else {
        unsigned char bytes[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_DigestFinal_ex(evp_->context, bytes, &size);
        hex = toHex(bytes, size);
    }
    restart();
    return hex;
}

std::size_t Digest::hexLength(DigestKind kind) {
    switch (kind) {
        case DigestKind::Crc32:
            return 8;
        case DigestKind::Md5:
            return 32;
        case DigestKind::Sha1:
            return 40;
        case DigestKind::Sha224:
            return 56;
        case DigestKind::Sha256:
            return 64;
        case DigestKind::Sha384:
            return 96;
        case DigestKind::Sha512:
        case DigestKind::Blake2b512:
            return 128;
    }
    return 0;
}

const char* Digest::displayName(DigestKind kind) {
    switch (kind) {
        case DigestKind::Crc32:
            return "CRC-32";
        case DigestKind::Md5:
            return "MD5";
        case DigestKind::Sha1:
            return "SHA-1";
        case DigestKind::Sha224:
            return "SHA-224";
        case DigestKind::Sha256:
            return "SHA-256";
        case DigestKind::Sha384:
            return "SHA-384";
        case DigestKind::Sha512:
            return "SHA-512";
        case DigestKind::Blake2b512:
            return "BLAKE2b-512";
    }
    return "";
}

}  // namespace zelko
