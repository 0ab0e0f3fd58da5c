/*
 * Implements the shared kit helpers kept out of the header: a throw for missing array entries, an
 * angle comparison and the capture-point bonus.
 */
#include "battle/units/kits/kit_support.h"

#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game::Kits {

namespace {

constexpr int64_t kKitSupportFullTurn = 360000;
constexpr int64_t kKitSupportHalfTurn = 180000;

}  // namespace

void ThrowMissingEntry(int32_t index, const char* what) {
    throw IndexOutOfRangeException(std::string("The unit's attack stat has no ") + what + " entry " +
                                   std::to_string(index) + ".");
}

int64_t AngleOff(int64_t rotation, int64_t heading) noexcept {
    // The remainder keeps the sign of the heading: -90000 stays -90000 and becomes 270000 below.
    int64_t h = heading % kKitSupportFullTurn;
    if (h < 0) h += kKitSupportFullTurn;
    int64_t d = Lockstep::Math::WrapSub(rotation, h);
    if (d < 0) d = Lockstep::Math::WrapNeg(d);
    // Past half a turn the other way round is shorter: 10000 against 350000 differs by 340000,
    // giving 20000.
    if (d > kKitSupportHalfTurn) d = kKitSupportFullTurn - d;
    return d;
}

int32_t CapturePointProtection(const Unit& unit) {
    const auto* effect = unit.GetUnitEffect<CapturePointUnitEffect>();
    return effect != nullptr ? effect->currentDamageBonus : 0;
}

}  // namespace Quarrystone::Drovn::Game::Kits
