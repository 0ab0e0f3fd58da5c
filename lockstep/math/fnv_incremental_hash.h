#pragma once
// FNV-1a, 64-bit, folded one value at a time into a running hash that the caller owns.
// Multi-byte integers fold least significant byte first.

#include <array>
#include <cstddef>
#include <cstdint>

#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Lockstep::Math {

struct FNVIncrementalHash {
    static constexpr uint64_t initialBasis = 0xCBF29CE484222325ull;
    static constexpr uint64_t magicPrime = 0x100000001B3ull;

    static constexpr uint64_t CalculateIncrementalHash(uint8_t data, uint64_t lastHashValue) noexcept {
        return (lastHashValue ^ data) * magicPrime;
    }
    static constexpr uint64_t CalculateIncrementalHash(bool data, uint64_t lastHashValue) noexcept {
        return CalculateIncrementalHash(static_cast<uint8_t>(data ? 1 : 0), lastHashValue);
    }
    static constexpr uint64_t CalculateIncrementalHash(int32_t data, uint64_t lastHashValue) noexcept {
        return FoldBytes<4>(static_cast<uint32_t>(data), lastHashValue);
    }
    static constexpr uint64_t CalculateIncrementalHash(int64_t data, uint64_t lastHashValue) noexcept {
        return FoldBytes<8>(static_cast<uint64_t>(data), lastHashValue);
    }
    // X through the 64-bit overload, then Y.
    static constexpr uint64_t CalculateIncrementalHash(const Vector2Fixed& data, uint64_t lastHashValue) noexcept {
        return CalculateIncrementalHash(data.Y, CalculateIncrementalHash(data.X, lastHashValue));
    }

private:
    // magicPrime to the powers 0 … 8.
    static constexpr std::array<uint64_t, 9> kPrimePowers = [] {
        std::array<uint64_t, 9> powers{};
        uint64_t power = 1;
        for (uint64_t& entry : powers) {
            entry = power;
            power *= magicPrime;
        }
        return powers;
    }();

    // A zero byte folds to a bare multiplication by the prime, so the zero bytes above a value's
    // highest set bit fold at once, by one power of the prime: the same hash through a shorter
    // chain of dependent multiplications (most state values are small and keep most of their
    // bytes zero). The fold is unrolled over the value's fixed width: a step is a test for the
    // remaining bits and one byte's fold, and the step that finds them all zero multiplies by the
    // power of the bytes left, a constant there (no count of significant bytes, no loop counter).
    template <int Count>
    static constexpr uint64_t FoldBytes(uint64_t bits, uint64_t hash) noexcept {
#pragma GCC unroll 8
        for (int i = 0; i < Count; ++i) {
            if (bits == 0) return hash * kPrimePowers[static_cast<std::size_t>(Count - i)];
            hash = (hash ^ (bits & 0xFFu)) * magicPrime;
            bits >>= 8;
        }
        return hash;
    }
};

}  // namespace Quarrystone::Lockstep::Math
