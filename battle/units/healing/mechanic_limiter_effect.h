#pragma once
// How many mechanics repair one ulmog at once: the effect lives on the repaired unit from the
// first mechanic that takes it as a target, with the number of slots that mechanic brings, and
// stays for the unit's life. A slot is freed when its mechanic takes another target or dies,
// or when the unit is fully repaired.

#include <cstdint>
#include <vector>

#include "battle/units/battle_memory.h"
#include "battle/units/components/unit_effect.h"

namespace Quarrystone::Drovn::Game {

class MechanicLimiterEffect final : public virtual IUnitEffect {
public:
    // slots: 0 to StatReader::maximumCount (ArgumentOutOfRangeException otherwise); memory: the
    // battle's, for the slots (null: the heap).
    explicit MechanicLimiterEffect(int32_t slots, BattleMemory* memory = nullptr);

    // Frees the slots of dead mechanics, and every slot once the unit is at full health.
    // Never leaves.
    bool UpdateEffect(Unit& unit, int64_t elapsedMilliseconds) override;
    // Every slot empty.
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit&) override {}

    // Into the first empty slot, unless already held or no slot is empty.
    void AddMechanic(Unit& mechanic);
    // Empties the first slot holding it.
    void RemoveMechanic(const Unit& mechanic);
    bool ContainsMechanic(const Unit& mechanic) const;
    bool AtMaxCapacity() const;
    void UpdateCurrentCount();

    // Fixed length; null is an empty slot.
    BattleList<Unit*> mechanics;
    int32_t currentCount = 0;
};

}  // namespace Quarrystone::Drovn::Game
