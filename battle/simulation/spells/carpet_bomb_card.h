#pragma once
// The carpet bomb (card 106): a damage rectangle that sweeps the battlefield's whole length
// along its centre line, from the owner's back edge to the enemy's, whatever position was
// played. After impactDelay it moves at moveSpeed and, once per damage tick, hits every unit
// under it: ulmog-class units and buildings take the damage only, every other unit is also
// knocked away from the bomb line along the field. When the sweep is over the spell waits
// effectDuration more, doing nothing, and leaves. It draws no random numbers.

#include <cstdint>
#include <memory>

#include "battle/simulation/spells/spell.h"
#include "battle/simulation/spells/spell_card_stats.h"
#include "battle/simulation/spells/spell_targeting.h"

namespace Quarrystone::Drovn::Game {

class CarpetBombCardStat : public RectSpellCardStat {
public:
    void Initialize(const SharedDataDefinitions::CardRule& rule, int32_t playerIndex, int32_t cardLevel) override;

    // Toward the enemy: Up for player 0, Down for player 1.
    Lockstep::Math::Vector2Fixed moveVector;
    // Milli-units per second.
    int32_t moveSpeed = 0;
    // Milliseconds between two hits.
    int32_t damageTickDuration = 0;
    int32_t damage = 0;
    int32_t damageVsUlmog = 0;
    int32_t damageVsBuilding = 0;
    // Milliseconds before the sweep starts.
    int32_t impactDelay = 0;
    int32_t knockbackDuration = 0;
    int32_t knockbackSpeed = 0;
};

// The move vector follows the player.
inline constexpr auto kCarpetBombCardStatKeys =
    StatKeys(StatKey::Required("moveSpeed", &CarpetBombCardStat::moveSpeed),
             StatKey::Required("damageTickDuration", &CarpetBombCardStat::damageTickDuration),
             StatKey::Required("damage", &CarpetBombCardStat::damage),
             StatKey::Required("damageVsUlmog", &CarpetBombCardStat::damageVsUlmog),
             StatKey::Required("damageVsBuilding", &CarpetBombCardStat::damageVsBuilding),
             StatKey::Required("impactDelay", &CarpetBombCardStat::impactDelay),
             StatKey::Required("knockbackDuration", &CarpetBombCardStat::knockbackDuration),
             StatKey::Required("knockbackSpeed", &CarpetBombCardStat::knockbackSpeed));

class CarpetBombCard final : public Spell {
public:
    enum class SpellState : int32_t { Starting = 0, Running = 1, Stopping = 2 };

    // The distance between the two back edges, milli-units.
    static constexpr int64_t sweepLength = 130000;

    // Starts from the owner's back edge. ArgumentException unless the stats are a
    // CarpetBombCardStat; DivideByZeroException for a moveSpeed of 0.
    void Initialize(GameSimulationContext& gameSimulationContext, int32_t playerIndex, Vector2Fixed position,
                    std::shared_ptr<const CardStat> cardStats) override;
    void CardStart() override;
    void SimulationUpdate(int64_t elapsedMilliseconds) override;

    // Hits every unit of hits; damagePos is the rectangle's centre, the line units are pushed
    // away from (a unit level with it is pushed toward -Y).
    static void DamageUnitsInRect(const SpellTargets& hits, const CarpetBombCardStat& carpetBombStats,
                                  Vector2Fixed damagePos);

    SpellState state = SpellState::Starting;
    RectSpellTargetingHandler targetingHandler;
    // The rectangle's current centre.
    Vector2Fixed centerPoint;
    // Milliseconds of the sweep.
    int64_t moveDuration = 0;
    // Milliseconds of the whole spell.
    int64_t totalDuration = 0;
    // Milliseconds since the last hit.
    int64_t accumulatedTickMilliseconds = 0;

private:
    std::shared_ptr<const CarpetBombCardStat> stats_;
};

}  // namespace Quarrystone::Drovn::Game
