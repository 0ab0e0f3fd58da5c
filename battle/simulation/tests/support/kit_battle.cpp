#include "battle/simulation/tests/support/kit_battle.h"

#include <stdexcept>

#include "battle/units/tests/support/standing_rules.h"
#include "battle/units/unit_factory.h"
#include "lockstep/simulation/lockstep_simulation_interface.h"

namespace Quarrystone::Drovn::Game::Testing {

namespace {

using SharedDataDefinitions::BattleRuleset;
using SharedDataDefinitions::UnitRule;

// Starts from the Standing components and differs only in id and in the building and ulmog flags,
// so tests can compare how a kit treats each kind of target.
UnitRule StillUnit(int32_t unitId, bool building, bool ulmog) {
    UnitRule rule;
    rule.UnitId = unitId;
    rule.Mana = 1000;
    rule.Components = FactoryTesting::Standing();
    rule.Stats.emplace();
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, int32_t>>{{"radius", 500},
                                                      {"isFlying", 0},
                                                      {"maxHealth", 1000000},
                                                      {"isBuilding", building ? 1 : 0},
                                                      {"isUlmog", ulmog ? 1 : 0},
                                                      {"avoidancePriority", 9},
                                                      {"movementSpeed", 0},
                                                      {"stopMovementDuration", 200},
                                                      {"targetSearchRadius", 1000},
                                                      {"canAttackFlying", 0}})
        SetStat(rule, key, value);
    return rule;
}

}  // namespace

// Replaces the whole list with thirteen copies of the value, and adds the stat if the rule lacks
// it.
void SetStat(UnitRule& rule, const std::string& key, int32_t value) {
    if (!rule.Stats) rule.Stats.emplace();
    (*rule.Stats)[key] = std::vector<int32_t>(13, value);
}

// Throws with the id in the message, so a wrong id in a test's edit shows itself at once and not
// as a null access.
UnitRule& RuleOf(BattleRuleset& rules, int32_t unitId) {
    UnitRule* rule = rules.GetUnitRule(unitId);
    if (rule == nullptr) throw std::runtime_error("no rule of unit " + std::to_string(unitId));
    return *rule;
}

KitBattle::KitBattle(Edit edit, uint32_t seed)
    : battle({.seed = seed,
              .editRuleset =
                  [edit = std::move(edit)](BattleRuleset& rules) {
                      rules.Units->push_back(StillUnit(kStillTroopId, false, false));
                      rules.Units->push_back(StillUnit(kStillBuildingId, true, false));
                      rules.Units->push_back(StillUnit(kStillUlmogId, false, true));
                      rules.Units->push_back(StillUnit(kStillBuildingUlmogId, true, true));
                      if (edit) edit(rules);
                  }}),
      context(battle.context) {}

Unit& KitBattle::Spawn(int32_t player, int32_t unitId, Lockstep::Math::Vector2Fixed position) {
    UnitFactory& factory = *context.services.unitFactory;
    factory.AddUnitStat(unitId, player, 0, 0);
    return factory.SpawnUnitOnFieldUnrestricted(player, unitId, position);
}

void KitBattle::Frames(int32_t count) {
    for (int32_t i = 0; i < count; ++i) context.lockstepSimulation->SimulateOneFrame();
}

int32_t KitBattle::FramesUntil(const std::function<bool()>& done, int32_t limit) {
    int32_t frames = 0;
    // The condition is tested before each frame, so one that already holds returns 0. A result
    // equal to the limit doesn't tell whether done() held after the last frame; the caller has to
    // check that itself.
    while (frames < limit && !done()) {
        context.lockstepSimulation->SimulateOneFrame();
        ++frames;
    }
    return frames;
}

// The step stays in the loop for later frames, so whatever it captures by reference must outlive
// the stepping.
void KitBattle::EveryFrameAfterUpdates(std::function<void()> step) {
    context.lockstepSimulation->AddSimulant(context.Spawn<PostUpdateWatch>(std::move(step)));
}

int64_t KitBattle::frame() const { return context.lockstepSimulation->SimulationFrame(); }

}  // namespace Quarrystone::Drovn::Game::Testing
