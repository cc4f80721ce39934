#pragma once

#include <cstddef>
#include <cstdint>

namespace zelko::par2 {

// The Galois field GF(2^16) of PAR 2.0's Reed-Solomon code (generator
// polynomial 0x1100B), from gf-complete: its default field for w = 16 is
// that one, and its region multiply is the SIMD code the machine has.
// One field for the whole program, made on first use; every call may come
// from any thread (gf-complete's default w = 16 tables are only read).
class Field {
public:
    static const Field& get();

    std::uint16_t multiply(std::uint16_t a, std::uint16_t b) const;
    // a / b, b not 0.
    std::uint16_t divide(std::uint16_t a, std::uint16_t b) const;
    // 2 raised to the power k (any k: the powers of 2 repeat every 65535).
    std::uint16_t powerOfTwo(std::uint64_t k) const { return powers_[k % kOrder]; }

    // dest ^= factor * src over `bytes` bytes of 16-bit little-endian words.
    // bytes is even; src and dest are aligned alike modulo 16 (the SIMD code
    // refuses anything else), which buffers from alignedBuffer() are.
    void multiplyAdd(const void* src, void* dest, std::uint16_t factor, std::size_t bytes) const;

    // The multiplicative order of 2: the powers of 2 are every nonzero value.
    static constexpr std::uint32_t kOrder = 65535;

private:
    Field();
    struct Impl;
    Impl* impl_;
    std::uint16_t powers_[kOrder];
};

// The power of 2 that PAR 2.0 gives input slice number `index` (counted
// from 0 over the whole set) as its constant: the index-th exponent n >= 1
// that is no multiple of 3, 5, 17 or 257 (so 2^n has order 65535 and no
// recovery matrix loses rank to a constant of small order). The constant is
// Field::powerOfTwo(sliceExponent(index)). index < kMaxSlices.
std::uint32_t sliceExponent(std::size_t index);

// Input slices a set can have: the exponents above number 32768.
inline constexpr std::size_t kMaxSlices = 32768;

}  // namespace zelko::par2
