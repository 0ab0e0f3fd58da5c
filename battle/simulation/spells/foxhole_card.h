#pragma once
// The foxhole (card Foxhole): every unit in the circle, except one holding a capture point,
// goes into a foxhole for effectDuration ms. There it loses its fear, takes its damage divided
// by the divisor of its class, stops, stops attacking, cannot move and sits on the foxhole
// layer of the spatial partition, where only searches with the Foxhole flag find it; a unit
// walking to a capture point forgets it until the foxhole ends. A unit already in a foxhole has
// its time set to the new effectDuration, longer or shorter. The spell itself only shows its
// visual and leaves in the frame whose time reaches effectDuration.

#include <cstdint>
#include <memory>

#include "battle/simulation/spells/spell.h"
#include "battle/simulation/spells/spell_card_stats.h"
#include "battle/simulation/spells/spell_targeting.h"
#include "battle/base/game_constants.h"
#include "battle/units/effects/time_limited_effect.h"
#include "battle/units/movement/movement_variants.h"

namespace Quarrystone::Drovn::Game {

class IUnitEffectVisualizer;

class FoxholeCardStat : public RadiusSpellCardStat {
public:
    void Initialize(const SharedDataDefinitions::CardRule& rule, int32_t playerIndex, int32_t cardLevel) override;

    // Damage divisors (per mille) for a troop, an ulmog-class unit and a building.
    int32_t damageTakenMultiplierDecrease = 0;
    int32_t damageTakenByUlmogsMultiplierDecrease = 0;
    int32_t damageTakenByBuildingsMultiplierDecrease = 0;
};

inline constexpr auto kFoxholeCardStatKeys = StatKeys(
    StatKey::Required("damageTakenMultiplierDecrease", &FoxholeCardStat::damageTakenMultiplierDecrease),
    StatKey::Required("damageTakenByUlmogsMultiplierDecrease", &FoxholeCardStat::damageTakenByUlmogsMultiplierDecrease),
    StatKey::Required("damageTakenByBuildingsMultiplierDecrease",
                      &FoxholeCardStat::damageTakenByBuildingsMultiplierDecrease));

// One unit's stay in a foxhole.
class FoxholeUnitEffect final : public TimeLimitedEffect {
public:
    void EffectAdded(Unit& unit) override;
    void EffectRemoved(Unit& unit) override;

    IUnitEffectVisualizer* visualizer = nullptr;
    int32_t damageTakenByBuildingsMultiplierDecrease = 0;
    int32_t damageTakenByUlmogsMultiplierDecrease = 0;
    int32_t damageTakenMultiplierDecrease = 0;
    UnitEffectId effectId = UnitEffectId::Foxhole;
    // Stands in for the unit's own movement while it is in the foxhole.
    NoMovement foxholeMovement;

private:
    // The divisor of the unit's class: buildings first, then ulmog-class units.
    int32_t DivisorFor(const Unit& unit) const;
};

class FoxholeCard final : public Spell {
public:
    // ArgumentException unless the stats are a FoxholeCardStat.
    void Initialize(GameSimulationContext& gameSimulationContext, int32_t playerIndex, Vector2Fixed position,
                    std::shared_ptr<const CardStat> cardStats) override;
    void CardStart() override;
    void SimulationUpdate(int64_t elapsedMilliseconds) override;

    RadiusSpellTargetingHandler targetingHandler;

private:
    std::shared_ptr<const FoxholeCardStat> stats_;
};

}  // namespace Quarrystone::Drovn::Game
