#pragma once
// The propaganda spell: a circle of fear that travels in a straight line through the played
// point, starting half its travel behind it, for moveDuration ms at moveSpeed. Every
// tickDuration ms each living troop inside it that is neither a building nor ulmog-class is
// frightened for effectDuration (an existing longer fear is kept). The direction is +X turned
// by a random whole-degree angle of up to maxAngleOffset either way.
//
// No card, rune or unit of the battle plays it: it is complete for a card the rules may add,
// and is started only by creating it directly (see its tests).
//
// Random draws: one when it is created (none when maxAngleOffset is below 1).

#include <cstdint>
#include <memory>

#include "battle/simulation/spells/spell.h"
#include "battle/simulation/spells/spell_card_stats.h"
#include "battle/simulation/spells/spell_targeting.h"

namespace Quarrystone::Drovn::Game {

class PropagandaCardStat : public RadiusSpellCardStat {
public:
    void Initialize(const SharedDataDefinitions::CardRule& rule, int32_t playerIndex, int32_t cardLevel) override;

    // Milliseconds the circle travels.
    int32_t moveDuration = 0;
    // Milli-units per second.
    int32_t moveSpeed = 0;
    // Milliseconds between two frights.
    int32_t tickDuration = 0;
    // Read and used by nothing.
    int32_t tickDelayDuration = 0;
    // Whole degrees.
    int32_t maxAngleOffset = 0;
    // Millidegrees; 0 for either player.
    int32_t attackAngle = 0;
    int32_t playerId = 0;
};

inline constexpr auto kPropagandaCardStatKeys =
    StatKeys(StatKey::Required("moveDuration", &PropagandaCardStat::moveDuration),
             StatKey::Required("moveSpeed", &PropagandaCardStat::moveSpeed),
             StatKey::Required("tickDuration", &PropagandaCardStat::tickDuration),
             StatKey::Required("tickDelayDuration", &PropagandaCardStat::tickDelayDuration),
             StatKey::Required("maxAngleOffset", &PropagandaCardStat::maxAngleOffset));

class PropagandaCard final : public Spell {
public:
    // Draws the direction and places the circle. ArgumentException unless the stats are a
    // PropagandaCardStat.
    void Initialize(GameSimulationContext& gameSimulationContext, int32_t playerIndex, Vector2Fixed position,
                    std::shared_ptr<const CardStat> cardStats) override;
    void CardStart() override;
    void SimulationUpdate(int64_t elapsedMilliseconds) override;

    // (cos, sin) of attackAngle, scaled by 1000.
    Vector2Fixed moveVector;
    RadiusSpellTargetingHandler targetingHandler;
    // Whole degrees.
    int32_t attackAngle = 0;
    // The circle's current centre.
    Vector2Fixed centerPoint;
    int64_t accumulatedTickMilliseconds = 0;
    // Milli-units.
    int64_t halfTotalMoveDist = 0;

private:
    std::shared_ptr<const PropagandaCardStat> stats_;
};

}  // namespace Quarrystone::Drovn::Game
