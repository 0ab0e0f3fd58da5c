/*
 * Does the arithmetic by which effects change a stat and later undo the change. Each numeric
 * modifier keeps its base apart from its per-mille contributions and derives the current value
 * from both after a change, so undoing one leaves no rounding error behind. The simple kinds sum
 * contributions, the multiplicative kind keeps them in lists, and the flag counts how often it was
 * set.
 */
#include "battle/units/stats/stat_modifiers.h"

#include <algorithm>
#include <string>

#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Div;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapAdd32;
using Lockstep::Math::WrapMul;
using Lockstep::Math::WrapSub;
using Lockstep::Math::WrapSub32;

namespace {

// The low 32 bits, as the reference arithmetic narrows.
constexpr int32_t Narrow(int64_t value) noexcept { return static_cast<int32_t>(value); }

// value * multiplier / 1000, the product wrapping.
constexpr int64_t PerMille(int64_t value, int64_t multiplier) noexcept { return WrapMul(value, multiplier) / 1000; }

[[noreturn]] void ThrowOutOfRange(const char* parameter) {
    throw ArgumentOutOfRangeException(std::string("Specified argument was out of the range of valid values. (Parameter '") +
                                      parameter + "')");
}

// A misused stackable flag raises the plain error type, not one of the argument errors.
[[noreturn]] void ThrowPlainError(const char* message) { throw Exception(message); }

}  // namespace

// LongModifier

LongModifier::LongModifier(int64_t baseStat) noexcept : baseStat_(baseStat) { Recalculate(); }

// Contributions add up instead of compounding: from 1000, adding 200 twice gives 1400, so a base
// of 50 reads 70.
void LongModifier::AddMutiplier(int64_t multiplier) noexcept {
    currentMultiplier_ = WrapAdd(currentMultiplier_, multiplier);
    Recalculate();
}

void LongModifier::SubtractMultiplier(int64_t multiplier) noexcept {
    currentMultiplier_ = WrapSub(currentMultiplier_, multiplier);
    Recalculate();
}

void LongModifier::ResetToBaseStat() noexcept {
    currentMultiplier_ = 1000;
    Recalculate();
}

// Only the result is floored at 0. The multiplier may go negative and keeps its true sum, so later
// subtractions still balance.
void LongModifier::Recalculate() noexcept { value_ = std::max<int64_t>(0, PerMille(baseStat_, currentMultiplier_)); }

// IntModifier

void IntModifier::AddMutiplier(int64_t multiplier) noexcept {
    currentMultiplier_ = WrapAdd(currentMultiplier_, multiplier);
    Recalculate();
}

void IntModifier::SubtractMultiplier(int64_t multiplier) noexcept {
    currentMultiplier_ = WrapSub(currentMultiplier_, multiplier);
    Recalculate();
}

// The multiplier is kept, so active contributions apply to the new base at once.
void IntModifier::SetNewBaseStat(int32_t baseStat) noexcept {
    baseStat_ = baseStat;
    Recalculate();
}

void IntModifier::ResetToBaseStat() noexcept {
    currentStat_ = baseStat_;
    currentMultiplier_ = 1000;
}

// No floor here: base 10 at -500 gives -5. Division truncates toward zero, so 15 at 1100 gives 16.
void IntModifier::Recalculate() noexcept { currentStat_ = Narrow(PerMille(baseStat_, currentMultiplier_)); }

// DurationModifier

void DurationModifier::DecreaseDurationWithMultiplier(int64_t multiplier) {
    currentMultiplier_ = WrapAdd(currentMultiplier_, multiplier);
    currentStat_ = CalculateCurrentStat();
}

void DurationModifier::IncreaseDurationWithMutiplier(int64_t multiplier) {
    currentMultiplier_ = WrapSub(currentMultiplier_, multiplier);
    currentStat_ = CalculateCurrentStat();
}

// The offset k is centred on 0, not 1000. Shortening divides and lengthening multiplies: for base
// 1000, k = 250 gives 1000000 / 1250 = 800, while k = -250 gives 1000 * 1250 / 1000 = 1250.
int32_t DurationModifier::CalculateCurrentStat() const {
    const int64_t base = baseStat_;
    const int64_t k = currentMultiplier_;
    if (k == 0) return baseStat_;
    // base * 1000 always fits; 1000 + k only wraps for offsets no rule gives, and is never 0
    // for a positive k, so Div never throws here.
    if (k > 0) return Narrow(Div(base * 1000, WrapAdd(1000, k)));
    return Narrow(PerMille(base, WrapSub(1000, k)));
}

void DurationModifier::SetNewBaseStat(int32_t baseStat) {
    baseStat_ = baseStat;
    currentStat_ = CalculateCurrentStat();
}

void DurationModifier::ResetToBaseStat() noexcept {
    currentStat_ = baseStat_;
    currentMultiplier_ = 0;
}

// LongMultiplicativeModifier

LongMultiplicativeModifier::LongMultiplicativeModifier(int64_t stat) : baseStat_(stat) { CalculateCurrentMultiplier(); }

void LongMultiplicativeModifier::AddMultiplier(int64_t multiplier) {
    if (multiplier < 0) ThrowOutOfRange("multiplier");
    multipliers_.push_back(multiplier);
    CalculateCurrentMultiplier();
}

void LongMultiplicativeModifier::SubtractMultiplier(int64_t multiplier) {
    // Erases a single match, so equal contributions from two effects are undone one at a time; a
    // value not in the list changes nothing.
    const auto entry = std::find(multipliers_.begin(), multipliers_.end(), multiplier);
    if (entry != multipliers_.end()) multipliers_.erase(entry);
    CalculateCurrentMultiplier();
}

void LongMultiplicativeModifier::AddDivisor(int64_t divisor) {
    // A divisor is a per-mille reduction: 1000 brings the stat to 0, and the upper bound keeps
    // 1000 - d from going negative.
    if (divisor < 0 || divisor > 1000) ThrowOutOfRange("divisor");
    divisors_.push_back(divisor);
    CalculateCurrentMultiplier();
}

void LongMultiplicativeModifier::SubtractDivisor(int64_t divisor) {
    const auto entry = std::find(divisors_.begin(), divisors_.end(), divisor);
    if (entry != divisors_.end()) divisors_.erase(entry);
    CalculateCurrentMultiplier();
}

// Contributions compound, truncating at each step: multipliers 500 and 200 with divisor 250 give
// 1500, 1800, then 1350, so a base of 200 reads 270. Because of the truncation, the order of the
// entries can affect the result.
void LongMultiplicativeModifier::CalculateCurrentMultiplier() noexcept {
    int64_t multiplier = 1000;
    for (const int64_t x : multipliers_) multiplier = PerMille(multiplier, WrapAdd(1000, x));
    for (const int64_t d : divisors_) multiplier = PerMille(multiplier, 1000 - d);
    currentMultiplier_ = multiplier;
    currentStat_ = std::max<int64_t>(0, PerMille(baseStat_, currentMultiplier_));
}

void LongMultiplicativeModifier::ResetToBaseStat() noexcept {
    currentMultiplier_ = 1000;
    // With the lists emptied, a later subtract finds no entry and leaves the base value in place.
    multipliers_.clear();
    divisors_.clear();
    currentStat_ = std::max<int64_t>(0, baseStat_);
}

// StackableBoolModifier

void StackableBoolModifier::SetValue(bool value) {
    // Thrown before any state changes, so the count covers only overrides to the opposite of the
    // base.
    if (value == boolStat_) ThrowPlainError("A stackable flag cannot be overridden with its base value.");
    currentValue_ = value;
    stackCount_ = WrapAdd32(stackCount_, 1);
}

void StackableBoolModifier::UnsetValue() {
    stackCount_ = WrapSub32(stackCount_, 1);
    // Overlapping overrides hold the flag until the last one is unset: two sets need two unsets.
    if (stackCount_ == 0) {
        ResetToBaseStat();
    } else if (stackCount_ < 0) {
        ThrowPlainError("A stackable flag was unset more often than it was set.");
    }
}

}  // namespace Quarrystone::Drovn::Game
