#pragma once
// Single-impact bombs. After impactDelay a bomb hits every valid unit in its circle once and
// knocks troops away from the played point; its visual then stays for the rest of its time.
//
// The dive bomb (DiveBomb, BunkerBuster) pushes only troops: ulmog-class units and buildings
// take the damage alone. It leaves in the first frame whose spell time exceeds effectDuration.
//
// The fire bomb (Firebomb) sends the knock-back call to buildings too (ulmog-class units take
// the damage alone) and, from the frame after its impact until its spell time exceeds
// impactDelay + effectDuration, sets the living units in its circle alight every frame.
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

class FireBombCardStat : public BombCardStat {
public:
    void Initialize(const SharedDataDefinitions::CardRule& rule, int32_t playerIndex, int32_t cardLevel) override;

    // Milliseconds a burn lasts on a unit.
    int64_t burnEffectDuration = 0;
    // Milliseconds between two burn ticks.
    int64_t burnTickDuration = 0;
    // Milli-health per tick by target class.
    int64_t burnDamagePerTick = 0;
    int64_t burnDamagePerTickVsUlmogs = 0;
    int64_t burnDamagePerTickVsBuildings = 0;
};

inline constexpr auto kFireBombCardStatKeys = StatKeys(
    StatKey::Required("burnEffectDuration", &FireBombCardStat::burnEffectDuration),
    StatKey::Required("burnTickDuration", &FireBombCardStat::burnTickDuration),
    StatKey::Required("burnDamagePerTick", &FireBombCardStat::burnDamagePerTick),
    StatKey::Required("burnDamagePerTickVsUlmogs", &FireBombCardStat::burnDamagePerTickVsUlmogs),
    StatKey::Required("burnDamagePerTickVsBuildings", &FireBombCardStat::burnDamagePerTickVsBuildings));

// What the two bombs share: the state, the circle and the units already hit.
class BombSpell : public Spell {
public:
    enum class SpellState : int32_t { NotStarted = 0, Running = 1, EffectDelay = 2 };

    void CardStart() override;
    // Empties the list of units hit and drops the visual.
    void RemovedFromSimulation() override;

    RadiusSpellTargetingHandler targetingHandler;
    SpellState state = SpellState::NotStarted;
    BattleList<Unit*> unitsDamaged;

protected:
    // Spell base, then the visual. ArgumentException unless the stats are a BombCardStat.
    void InitializeBomb(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed position,
                        std::shared_ptr<const CardStat> cardStats);
    // The impact on every unit of the circle not hit yet; buildings are pushed when
    // pushBuildings is set.
    void Impact(bool pushBuildings);
    const BombCardStat& BombStats() const { return *bombStats_; }

private:
    std::shared_ptr<const BombCardStat> bombStats_;
};

class DiveBombCard final : public BombSpell {
public:
    void Initialize(GameSimulationContext& gameSimulationContext, int32_t playerIndex, Vector2Fixed position,
                    std::shared_ptr<const CardStat> cardStats) override;
    void SimulationUpdate(int64_t elapsedMilliseconds) override;
};

class FireBombCard final : public BombSpell {
public:
    // ArgumentException unless the stats are a FireBombCardStat.
    void Initialize(GameSimulationContext& gameSimulationContext, int32_t playerIndex, Vector2Fixed position,
                    std::shared_ptr<const CardStat> cardStats) override;
    void SimulationUpdate(int64_t elapsedMilliseconds) override;

    // Sets the living units of hits alight.
    void IgniteUnitsInRadius(const SpellTargets& hits);

private:
    std::shared_ptr<const FireBombCardStat> fireStats_;
};

}  // namespace Quarrystone::Drovn::Game
