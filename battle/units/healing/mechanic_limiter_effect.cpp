/*
 * Keeps a fixed-length list of the mechanics working on one unit, with a count of the taken slots.
 * A mechanic enters through AddMechanic and leaves through RemoveMechanic, or in UpdateEffect when
 * it has died or the repaired unit is back at full health. Every change of a slot is followed by a
 * recount, so currentCount matches the list between calls.
 */
#include "battle/units/healing/mechanic_limiter_effect.h"

#include <algorithm>
#include <string>

#include "battle/units/components/unit_life.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

MechanicLimiterEffect::MechanicLimiterEffect(int32_t slots, BattleMemory* memory)
    : mechanics(BattleAllocator<Unit*>(memory)) {
    // Checked before the cast to size_t, which would turn a negative number into a huge length.
    if (slots < 0 || slots > StatReader::maximumCount)
        throw ArgumentOutOfRangeException("A mechanic limiter cannot have " + std::to_string(slots) + " slots.");
    mechanics.assign(static_cast<std::size_t>(slots), nullptr);
}

void MechanicLimiterEffect::EffectAdded(Unit& /*unit*/) {
    std::fill(mechanics.begin(), mechanics.end(), nullptr);
    UpdateCurrentCount();
}

bool MechanicLimiterEffect::UpdateEffect(Unit& unit, int64_t /*elapsedMilliseconds*/) {
    if (unit.unitLife == nullptr) throw InvalidOperationException("A repaired unit has no life component.");
    for (Unit*& mechanic : mechanics) {
        if (mechanic == nullptr) continue;
        // Life is counted in thousandths: at 999 living mechanics keep their slots, at 1000 this
        // one pass empties all of them.
        if (!mechanic->Alive || unit.unitLife->currentLifeFraction() >= 1000) {
            mechanic = nullptr;
            UpdateCurrentCount();
        }
    }
    return true;
}

void MechanicLimiterEffect::AddMechanic(Unit& mechanic) {
    if (ContainsMechanic(mechanic)) return;
    const auto empty = std::find(mechanics.begin(), mechanics.end(), nullptr);
    // A full list turns the mechanic away silently; ContainsMechanic tells whether it got a slot.
    if (empty == mechanics.end()) return;
    *empty = &mechanic;
    UpdateCurrentCount();
}

void MechanicLimiterEffect::RemoveMechanic(const Unit& mechanic) {
    const auto held = std::find(mechanics.begin(), mechanics.end(), &mechanic);
    if (held == mechanics.end()) return;
    *held = nullptr;
    UpdateCurrentCount();
}

bool MechanicLimiterEffect::ContainsMechanic(const Unit& mechanic) const {
    return std::find(mechanics.begin(), mechanics.end(), &mechanic) != mechanics.end();
}

bool MechanicLimiterEffect::AtMaxCapacity() const {
    // A limiter with 0 slots counts as full, since find then returns end at once.
    return std::find(mechanics.begin(), mechanics.end(), nullptr) == mechanics.end();
}

void MechanicLimiterEffect::UpdateCurrentCount() {
    currentCount = static_cast<int32_t>(std::count_if(mechanics.begin(), mechanics.end(),
                                                      [](const Unit* mechanic) { return mechanic != nullptr; }));
}

}  // namespace Quarrystone::Drovn::Game
