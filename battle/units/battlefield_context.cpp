#include "battle/units/battlefield_context.h"

#include <algorithm>
#include <cstdint>

#include "battle/units/projectile_factory.h"
#include "battle/units/target_search_limiter.h"
#include "battle/units/unit_bounds.h"
#include "battle/units/unit_factory.h"
#include "battle/units/unit_tracker.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

BattlefieldContext::BattlefieldContext() = default;

BattlefieldContext::~BattlefieldContext() { DestroyBattleObjects(); }

void BattlefieldContext::DestroyBattleObjects() noexcept {
    while (!arena_.empty()) arena_.pop_back();
}

const SharedDataDefinitions::MatchRuleset& BattlefieldContext::Match() const {
    if (!ruleset || !ruleset->MatchRuleset) throw InvalidOperationException("The battle has no match ruleset.");
    return *ruleset->MatchRuleset;
}

IAirSupport& BattlefieldContext::PrepareAirSupport(int32_t /*playerIndex*/, int32_t /*level*/,
                                                  const RadiomanStat& /*radiomanStat*/) {
    throw NotSupportedException("This battle cannot call air support.");
}

}  // namespace Quarrystone::Drovn::Game
