// The radioman's air support: three spell records built once per radioman from the cards'
// rules at its player and level, with its own numbers, and a new spell per call. Only battle
// objects (the air support and its spells) hold the records: they live in the battle's memory.

#include <memory>
#include <string>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/spells/artillery_barrage_card.h"
#include "battle/simulation/spells/strafing_run_card.h"
#include "battle/units/kits/air_support.h"
#include "battle/units/kits/kit_stats.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Holds the three records as pointers to const, so spells from different calls can share one
// record without changing it for each other. The radioman's numbers are copied in the constructor;
// later changes to the RadiomanStat have no effect here.
class RadiomanAirSupport final : public IAirSupport {
public:
    RadiomanAirSupport(GameSimulationContext& context, int32_t playerIndex, int32_t level, const RadiomanStat& stat)
        : context_(context), playerIndex_(playerIndex) {
        auto artillery = context.MakeShared<ArtilleryBarrageCardStat>();
        // Initialize fills the record from the card's rule, so the radioman's own numbers must be
        // written after it or they would be overwritten.
        artillery->Initialize(Rule(kArtilleryBarrageCardId), playerIndex, level);
        artillery->numberOfShots = stat.artilleryShots;
        artillery->spellRadius = stat.artilleryRadius;
        artillery_ = std::move(artillery);

        auto bombingRun = context.MakeShared<ArtilleryBarrageCardStat>();
        // The bombing run is the same kind of record and spell as the artillery; the card's rule
        // and the run distance set it apart. With a run, shells scatter by the card's
        // maxPosOffset, so spellRadius is left as the card has it.
        bombingRun->Initialize(Rule(kBombingRunCardId), playerIndex, level);
        bombingRun->numberOfShots = stat.bombingRunShots;
        bombingRun->runDistance = stat.bombingRunDistance;
        bombingRun_ = std::move(bombingRun);

        auto strafingRun = context.MakeShared<StrafingRunCardStat>();
        strafingRun->Initialize(Rule(kStrafingRunCardId), playerIndex, level);
        strafingRun->numberOfWaves = stat.strafingRunShots;
        strafingRun_ = std::move(strafingRun);
    }

    void Call(AirSupportKind kind, Lockstep::Math::Vector2Fixed position) override {
        switch (kind) {
            case AirSupportKind::BombingRun:
                context_.Spawn<ArtilleryBarrageCard>().Initialize(context_, playerIndex_, position, bombingRun_);
                return;
            case AirSupportKind::ArtilleryBarrage:
                context_.Spawn<ArtilleryBarrageCard>().Initialize(context_, playerIndex_, position, artillery_);
                return;
            case AirSupportKind::StrafingRun:
                context_.Spawn<StrafingRunCard>().Initialize(context_, playerIndex_, position, strafingRun_);
                return;
        }
        // Each case returns, so only a value outside the three kinds gets here.
        throw ArgumentOutOfRangeException("No air support of kind " + std::to_string(static_cast<int32_t>(kind)) + ".");
    }

private:
    const SharedDataDefinitions::CardRule& Rule(int32_t cardId) const {
        // A battle without a ruleset and a ruleset without the card end in the same exception. As
        // the lookups run in the constructor, either one shows when the support is prepared, not
        // at the first call.
        const SharedDataDefinitions::CardRule* rule = context_.ruleset ? context_.ruleset->GetCardRule(cardId) : nullptr;
        if (rule == nullptr)
            throw InvalidOperationException("The radioman's air support needs the rule of card " +
                                            std::to_string(cardId) + ".");
        return *rule;
    }

    GameSimulationContext& context_;
    int32_t playerIndex_;
    std::shared_ptr<const CardStat> artillery_;
    std::shared_ptr<const CardStat> bombingRun_;
    std::shared_ptr<const CardStat> strafingRun_;
};

}  // namespace

// Each call builds a new support object with its own three records.
IAirSupport& GameSimulationContext::PrepareAirSupport(int32_t playerIndex, int32_t level,
                                                      const RadiomanStat& radiomanStat) {
    return Spawn<RadiomanAirSupport>(*this, playerIndex, level, radiomanStat);
}

}  // namespace Quarrystone::Drovn::Game
