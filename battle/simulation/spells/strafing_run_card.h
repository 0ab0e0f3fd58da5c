#pragma once
// The strafing run (card 76): several waves, each a damage circle that flies in a straight line
// across the point where the card was played, starting half its travel behind it. The first
// wave's direction deviates randomly from the owner's attack direction (+Y for player 0, -Y for
// player 1) by up to maxAngleOffset degrees, each later wave from the first one's by up to
// secondaryAngleOffset. While a wave travels it hits every unit under the circle once per tick;
// after it comes a pause, then the next wave.
//
// Random draws, from the battle's generator only: one when the spell is created (none when
// maxAngleOffset is below 1) and one at the end of every wave, the last included (none when
// secondaryAngleOffset is 0: there is no range to draw from).

#include <cstdint>
#include <memory>

#include "battle/simulation/spells/spell.h"
#include "battle/simulation/spells/spell_card_stats.h"
#include "battle/simulation/spells/spell_targeting.h"

namespace Quarrystone::Drovn::Game {

class StrafingRunCardStat : public RadiusSpellCardStat {
public:
    void Initialize(const SharedDataDefinitions::CardRule& rule, int32_t playerIndex, int32_t cardLevel) override;

    int32_t damage = 0;
    int32_t ulmogDamage = 0;
    int32_t damageVsBuilding = 0;
    // Milliseconds one wave travels.
    int32_t waveDuration = 0;
    // Milliseconds between two hits of a wave.
    int32_t waveTickDuration = 0;
    // Milliseconds of pause after a wave.
    int32_t waveSpacingDuration = 0;
    // Milli-units per second.
    int32_t waveSpeed = 0;
    int32_t numberOfWaves = 0;
    // Whole degrees.
    int32_t maxAngleOffset = 0;
    int32_t secondaryAngleOffset = 0;
    // Millidegrees: 90000 for player 0, 270000 for player 1.
    int32_t attackAngle = 0;
};

// The attack angle follows the player.
inline constexpr auto kStrafingRunCardStatKeys = StatKeys(
    StatKey::Required("damage", &StrafingRunCardStat::damage),
    StatKey::Required("damageVsUlmog", &StrafingRunCardStat::ulmogDamage),
    StatKey::Required("damageVsBuilding", &StrafingRunCardStat::damageVsBuilding),
    StatKey::Required("waveDuration", &StrafingRunCardStat::waveDuration),
    StatKey::Required("waveTickDuration", &StrafingRunCardStat::waveTickDuration),
    StatKey::Required("waveSpacingDuration", &StrafingRunCardStat::waveSpacingDuration),
    StatKey::Required("waveSpeed", &StrafingRunCardStat::waveSpeed),
    StatKey::Count("numberOfWaves", &StrafingRunCardStat::numberOfWaves),
    StatKey::Required("maxAngleOffset", &StrafingRunCardStat::maxAngleOffset),
    StatKey::Required("secondaryAngleOffset", &StrafingRunCardStat::secondaryAngleOffset));

class StrafingRunCard final : public Spell {
public:
    // Draws the first wave's angle and places the circle for it. ArgumentException unless the
    // stats are a StrafingRunCardStat.
    void Initialize(GameSimulationContext& gameSimulationContext, int32_t playerIndex, Vector2Fixed position,
                    std::shared_ptr<const CardStat> cardStats) override;
    void CardStart() override;
    void SimulationUpdate(int64_t elapsedMilliseconds) override;

    // Hits every unit of hits with the damage of its class.
    static void DamageUnitsInRadius(const SpellTargets& hits, int32_t damage, int32_t damageVsUlmog,
                                    int32_t damageVsBuilding);

    // The current wave's direction: (cos, sin) of its angle, scaled by 1000.
    Vector2Fixed moveVector;
    RadiusSpellTargetingHandler targetingHandler;
    int32_t wavesRemaining = 0;
    // Whole degrees: the first wave's angle, the base of every later wave's.
    int32_t attackAngle = 0;
    // The damage circle's current centre.
    Vector2Fixed centerPoint;
    // Milliseconds since the last hit.
    int64_t accumulatedTickMilliseconds = 0;
    // Half the distance one wave travels, milli-units.
    int64_t halfTotalMoveDist = 0;

private:
    // Sets the direction for angle and moves the circle to the start of its flight.
    void AimWave(int32_t angle);
    std::shared_ptr<const StrafingRunCardStat> stats_;
};

}  // namespace Quarrystone::Drovn::Game
