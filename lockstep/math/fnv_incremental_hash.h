#pragma once
// FNV-1a, 64-bit, folded one value at a time into a running hash that the caller owns.
// Multi-byte integers fold least significant byte first.

#include <bit>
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
        return FoldBytes(static_cast<uint32_t>(data), 4, lastHashValue);
    }
    static constexpr uint64_t CalculateIncrementalHash(int64_t data, uint64_t lastHashValue) noexcept {
        return FoldBytes(static_cast<uint64_t>(data), 8, lastHashValue);
    }
    // X through the 64-bit overload, then Y.
    static constexpr uint64_t CalculateIncrementalHash(const Vector2Fixed& data, uint64_t lastHashValue) noexcept {
        return CalculateIncrementalHash(data.Y, CalculateIncrementalHash(data.X, lastHashValue));
    }

private:
    // magicPrime to the powers 0 to 8.
    static constexpr auto kPrimePowers = [] {
        struct Powers {
            uint64_t value[9];
        } powers{};
        powers.value[0] = 1;
        for (int i = 1; i < 9; ++i) powers.value[i] = powers.value[i - 1] * magicPrime;
        return powers;
    }();

    // A zero byte folds as a plain multiplication by the prime, so the zero bytes above the
    // highest non-zero one fold together as one multiplication by the prime's power: the same
    // value with a far shorter chain of dependent multiplications, since most of the values
    // folded are small.
    static constexpr uint64_t FoldBytes(uint64_t bits, int count, uint64_t hash) noexcept {
        const int used = (std::bit_width(bits) + 7) / 8;
        for (int i = 0; i < used; ++i) {
            hash = (hash ^ (bits & 0xFFu)) * magicPrime;
            bits >>= 8;
        }
        return hash * kPrimePowers.value[count - used];
    }
};

}  // namespace Quarrystone::Lockstep::Math
