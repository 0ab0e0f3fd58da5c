/*
 * Sweeps a circle of fear across the field. Initialize settles the whole path up front: it draws
 * the angle, turns it into moveVector and sets centerPoint to the start. SimulationUpdate then
 * advances centerPoint and frightens whoever the targeting handler finds there, until the spell
 * time passes moveDuration.
 */
#include "battle/simulation/spells/propaganda_card.h"

#include <algorithm>
#include <utility>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/spells/spell_unit_effects.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/unit.h"
#include "battle/view/spell_visualizer.h"
#include "lockstep/errors.h"
#include "lockstep/math/random_system.h"
#include "lockstep/math/trig.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapAdd32;
using Lockstep::Math::WrapMul32;
using Lockstep::Math::WrapSub32;

void PropagandaCardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player, int32_t level) {
    RadiusSpellCardStat::Initialize(rule, player, level);
    ReadStats(*this, StatReader(rule.Stats, level), kPropagandaCardStatKeys);
    attackAngle = 0;
    playerId = player;
}

void PropagandaCard::Initialize(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed playedPosition,
                                std::shared_ptr<const CardStat> cardStats) {
    stats_ = RequireSpellStats<PropagandaCardStat>(cardStats, "PropagandaCardStat");
    Spell::Initialize(context, playerIndex, playedPosition, std::move(cardStats));
    CreateVisualizer(stats_->spellId);
    const PropagandaCardStat& stats = *stats_;

    // With maxAngleOffset 30, a draw of 10 from the range of 60 becomes -20, and the wrap below
    // turns that into 340. The draw happens here and not during the flight, so adding or moving
    // one shifts the results of later users of the shared generator.
    int32_t d = 0;
    if (stats.maxAngleOffset >= 1) {
        if (!context.services.randomSystem) throw InvalidOperationException("The battle has no random generator.");
        d = WrapSub32(context.services.randomSystem->genrand_intToN(2 * std::min(stats.maxAngleOffset, 180)),
                      stats.maxAngleOffset);
    }
    d = WrapAdd32(d, stats.attackAngle / 1000);
    if (d > 360)
        d -= 360;
    else if (d < 0)
        d += 360;
    attackAngle = d;

    moveVector = Vector2Fixed(Lockstep::Math::Trig::Cos(d), Lockstep::Math::Trig::Sin(d));
    // Milliseconds times milli-units per second, divided by 1000, is the full travel, and 2000
    // gives half of it: 4000 ms at 3000 gives 6000 of a 12000 path.
    halfTotalMoveDist = WrapMul32(stats.moveDuration, stats.moveSpeed) / 2000;
    centerPoint = position + (-moveVector) * halfTotalMoveDist;
}

void PropagandaCard::CardStart() {
    if (visualization != nullptr) visualization->InitializeFieldEffect(*stats_, position);
}

void PropagandaCard::SimulationUpdate(int64_t elapsedMilliseconds) {
    const PropagandaCardStat& stats = *stats_;
    // An update whose time equals moveDuration still moves and may frighten; the first one past it
    // ends the spell without another step.
    if (accumulatedMilliseconds > stats.moveDuration) {
        if (visualization != nullptr) visualization->RemoveFieldEffectNow();
        DestroyCard();
        return;
    }
    centerPoint = centerPoint + (moveVector * stats.moveSpeed) * elapsedMilliseconds;
    accumulatedTickMilliseconds = Lockstep::Math::WrapAdd(accumulatedTickMilliseconds, elapsedMilliseconds);
    // At most one fright per update, and the excess is carried over: with a tickDuration of 500,
    // 480 + 33 fires at 513 and leaves 13. The circle has already moved, so targets are taken
    // around the new centre.
    if (accumulatedTickMilliseconds >= stats.tickDuration) {
        for (Unit* unit : targetingHandler.GetInitialTargets(*gameSimulationContext, centerPoint, stats))
            FrightenUnit(*gameSimulationContext, *unit, stats.effectDuration);
        accumulatedTickMilliseconds = Lockstep::Math::WrapSub(accumulatedTickMilliseconds, stats.tickDuration);
    }
}

}  // namespace Quarrystone::Drovn::Game
