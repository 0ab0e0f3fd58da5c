#pragma once
// Two spells that strike where they are played.
//
// The rocket strike (RocketStrike) waits impactDelay, then frightens every troop within
// fearEffectRadius and hits every unit of its circle once: ulmog-class units take the damage
// only, every other unit, buildings included, is also knocked away from the strike point. It
// leaves in the first frame whose spell time exceeds effectDuration.
//
// The bunker rockets (BunkerRockets) arm one of the owner's own towers, the fore tower first,
// when the circle touches it: a rocket unit is spawned on the tower (a fore tower's rocket has
// its attack offsets mirrored in X), made immune to damage and bound to the tower by an effect
// of effectDuration ms that kills the rocket when it ends. Played away from both towers it
// does nothing. The spell leaves in the frame whose time reaches effectDuration.
//
// Neither draws random numbers.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/simulation/spells/spell.h"
#include "battle/simulation/spells/spell_card_stats.h"
#include "battle/simulation/spells/spell_targeting.h"
#include "battle/units/battle_memory.h"

namespace Quarrystone::Drovn::Game {

class RocketStrikeCardStat : public BombCardStat {
public:
    void Initialize(const SharedDataDefinitions::CardRule& rule, int32_t playerIndex, int32_t cardLevel) override;

    // Milliseconds of fear given to troops.
    int64_t fearEffectDuration = 0;
    // Milli-units around the strike point.
    int64_t fearEffectRadius = 0;
};

inline constexpr auto kRocketStrikeCardStatKeys =
    StatKeys(StatKey::Required("fearEffectDuration", &RocketStrikeCardStat::fearEffectDuration),
             StatKey::Required("fearEffectRadius", &RocketStrikeCardStat::fearEffectRadius));

class RocketStrikeCard final : public Spell {
public:
    enum class SpellState : int32_t { NotStarted = 0, Running = 1, EffectDelay = 2 };

    // ArgumentException unless the stats are a RocketStrikeCardStat.
    void Initialize(GameSimulationContext& gameSimulationContext, int32_t playerIndex, Vector2Fixed position,
                    std::shared_ptr<const CardStat> cardStats) override;
    void CardStart() override;
    void SimulationUpdate(int64_t elapsedMilliseconds) override;
    // Empties the list of units hit and drops the visual.
    void RemovedFromSimulation() override;

    void FearUnitsInRadius(const SpellTargets& hits, const RocketStrikeCardStat& stats);
    void DamageUnitsInRadius(const SpellTargets& hits, int32_t damage, int32_t damageVsUlmog, int32_t damageVsBuilding,
                             const RocketStrikeCardStat& stats);

    RadiusSpellTargetingHandler targetingHandler;
    SpellState state = SpellState::NotStarted;
    BattleList<Unit*> unitsDamaged;

private:
    std::shared_ptr<const RocketStrikeCardStat> stats_;
};

class BunkerRocketsCard final : public Spell {
public:
    // ArgumentException unless the stats are a SpawnUnitRadiusCardStat.
    void Initialize(GameSimulationContext& gameSimulationContext, int32_t playerIndex, Vector2Fixed position,
                    std::shared_ptr<const CardStat> cardStats) override;
    // Arms the tower. InvalidOperationException when a fore tower's rocket has no multiple
    // attack.
    void CardStart() override;
    void SimulationUpdate(int64_t elapsedMilliseconds) override;

private:
    std::shared_ptr<const SpawnUnitRadiusCardStat> stats_;
};

}  // namespace Quarrystone::Drovn::Game
