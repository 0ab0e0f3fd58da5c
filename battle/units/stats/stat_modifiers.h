#pragma once
// The generic stat modifiers. Each wraps one value read from a stat record and lets effects,
// auras, runes and bonuses raise or lower it while a unit lives. A modifier converts
// implicitly to its current value, which is all most callers read.
//
// Changes are never overwritten: a holder adds its multiplier (or divisor, or flag) and later
// takes away exactly what it added, so several holders can overlap and the value returns to
// where it was once all of them are gone.
//
// The arithmetic is signed 64-bit, products before quotients, quotients truncated toward zero.
// Sums and products wrap (as the battle's reference arithmetic does) rather than overflow, and
// 32-bit values are the low 32 bits of the 64-bit result.

#include <cstdint>
#include <vector>

#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::Game {

// Multipliers stack by addition: two +200s make x1.4. Computed on every read, never below 0.
class LongModifier {
public:
    explicit LongModifier(int64_t baseStat) noexcept;

    void AddMutiplier(int64_t multiplier) noexcept;
    void SubtractMultiplier(int64_t multiplier) noexcept;
    void ResetToBaseStat() noexcept;
    int64_t BaseStat() const noexcept { return baseStat_; }

    // max(0, baseStat * multiplier / 1000), kept from the last change of the multiplier: the
    // searches read their radius every time (74 k a battle), the multiplier changes rarely.
    int64_t Value() const noexcept { return value_; }
    operator int64_t() const noexcept { return Value(); }

private:
    // Every change of the multiplier ends here; the base never changes.
    void Recalculate() noexcept;

    int64_t baseStat_;
    int64_t currentMultiplier_ = 1000;
    int64_t value_ = 0;
};

// Multipliers stack by addition; the value is cached and, unlike LongModifier, may go negative.
class IntModifier {
public:
    explicit IntModifier(int32_t stat) noexcept : baseStat_(stat), currentStat_(stat) {}

    void AddMutiplier(int64_t multiplier) noexcept;
    void SubtractMultiplier(int64_t multiplier) noexcept;
    // Keeps the present multiplier.
    void SetNewBaseStat(int32_t baseStat) noexcept;
    void ResetToBaseStat() noexcept;
    int32_t GetBaseStat() const noexcept { return baseStat_; }
    int64_t GetCurrentMultiplier() const noexcept { return currentMultiplier_; }

    operator int32_t() const noexcept { return currentStat_; }

private:
    void Recalculate() noexcept;

    int32_t baseStat_;
    int32_t currentStat_;
    int64_t currentMultiplier_ = 1000;
};

// The duration of an attack phase under a per-mille speed offset k (0 at the start): a positive
// offset speeds up, base * 1000 / (1000 + k); a negative one slows down, base * (1000 - k) / 1000.
class DurationModifier {
public:
    explicit DurationModifier(int32_t stat) noexcept : baseStat_(stat), currentStat_(stat) {}

    void DecreaseDurationWithMultiplier(int64_t multiplier);
    void IncreaseDurationWithMutiplier(int64_t multiplier);
    // The duration for the present offset, without storing it.
    int32_t CalculateCurrentStat() const;
    // Keeps the present offset.
    void SetNewBaseStat(int32_t baseStat);
    void ResetToBaseStat() noexcept;
    int32_t GetBaseStat() const noexcept { return baseStat_; }

    operator int32_t() const noexcept { return currentStat_; }

private:
    int32_t baseStat_;
    int32_t currentStat_;
    int64_t currentMultiplier_ = 0;
};

// Multipliers and divisors compound: every multiplier x scales by (1000 + x) / 1000, then every
// divisor d by (1000 - d) / 1000, each step truncated, all multipliers before all divisors and
// each list in insertion order. Taking an entry away and adding it again therefore moves it to
// the end of its list, which can change the truncation.
class LongMultiplicativeModifier {
public:
    explicit LongMultiplicativeModifier(int64_t stat);

    // ArgumentOutOfRangeException for a negative multiplier, nothing changed.
    void AddMultiplier(int64_t multiplier);
    // Removes the first equal entry, if any.
    void SubtractMultiplier(int64_t multiplier);
    // ArgumentOutOfRangeException for a divisor outside 0..1000, nothing changed.
    void AddDivisor(int64_t divisor);
    // Removes the first equal entry, if any.
    void SubtractDivisor(int64_t divisor);
    void CalculateCurrentMultiplier() noexcept;
    void ResetToBaseStat() noexcept;
    int64_t BaseStat() const noexcept { return baseStat_; }

    operator int64_t() const noexcept { return currentStat_; }

private:
    int64_t baseStat_;
    int64_t currentMultiplier_ = 1000;
    int64_t currentStat_ = 0;
    std::vector<int64_t> multipliers_;
    std::vector<int64_t> divisors_;
};

class BoolModifier {
public:
    explicit BoolModifier(bool stat) noexcept : boolStat_(stat), currentValue_(stat) {}
    virtual ~BoolModifier() = default;
    BoolModifier(const BoolModifier&) = default;
    BoolModifier& operator=(const BoolModifier&) = default;

    virtual void SetValue(bool value) { currentValue_ = value; }
    void ResetToBaseStat() noexcept { currentValue_ = boolStat_; }

    operator bool() const noexcept { return currentValue_; }

protected:
    bool boolStat_;
    bool currentValue_;
};

// An override that several holders may set at once: it lasts until the last of them unsets it.
class StackableBoolModifier : public BoolModifier {
public:
    explicit StackableBoolModifier(bool stat) noexcept : BoolModifier(stat) {}

    // Throws (and changes nothing) when value is the base value: that is no override.
    void SetValue(bool value) override;
    // Throws when there was no holder left; the count stays decremented.
    void UnsetValue();

private:
    int32_t stackCount_ = 0;
};

class ObjectFlagModifier {
public:
    explicit ObjectFlagModifier(int32_t stat) noexcept : flagStat_(stat), currentFlags_(stat) {}

    void SetFlags(int32_t flags) noexcept { currentFlags_ |= flags; }
    void ClearFlags(int32_t flags) noexcept { currentFlags_ &= ~flags; }
    // Only the bits of flags return to their base state.
    void ResetFlagsToBase(int32_t flags) noexcept { currentFlags_ = (currentFlags_ & ~flags) | (flagStat_ & flags); }
    void ResetToBaseStat() noexcept { currentFlags_ = flagStat_; }

    operator int32_t() const noexcept { return currentFlags_; }

private:
    int32_t flagStat_;
    int32_t currentFlags_;
};

class Vector2FixedModifier {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    explicit Vector2FixedModifier(Vector2Fixed stat) noexcept : vector2FixedStat_(stat), currentValue_(stat) {}

    void SetValue(Vector2Fixed value) noexcept { currentValue_ = value; }
    int64_t GetValueX() const noexcept { return currentValue_.X; }
    int64_t GetValueY() const noexcept { return currentValue_.Y; }
    void ResetToBaseStat() noexcept { currentValue_ = vector2FixedStat_; }

    operator Vector2Fixed() const noexcept { return currentValue_; }

private:
    Vector2Fixed vector2FixedStat_;
    Vector2Fixed currentValue_;
};

}  // namespace Quarrystone::Drovn::Game
