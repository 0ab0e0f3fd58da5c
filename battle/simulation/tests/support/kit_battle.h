#pragma once
// A real battle for the tests of the unit kits: the bundled rules and profiles set up as a
// coordinator sets them up (castles, towers, obstacles), plus still stand-in units to aim at,
// and units spawned by the real factory from their rules, stepped frame by frame.
//
//     KitBattle battle;
//     Unit& mortar = battle.Spawn(0, kMortarUnitId, {0, -9000});
//     Unit& dummy = battle.Spawn(1, kStillTroopId, {0, -2000});
//     battle.Frames(20);

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/units/unit.h"
#include "lockstep/simulation/lockstep_simulant.h"
#include "lockstep/simulation/lockstep_simulation_interface.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game::Testing {

// The kits' units in the bundled rules.
inline constexpr int32_t kMortarUnitId = 46;
inline constexpr int32_t kCombatEngineerUnitId = 59;
inline constexpr int32_t kMedicUnitId = 69;
inline constexpr int32_t kCommandoUnitId = 71;
inline constexpr int32_t kRadiomanUnitId = 74;
inline constexpr int32_t kMechanicUnitId = 80;

// Still units that never attack, of 1000000 health and radius 500: a troop, a building, an
// ulmog and a building that is also an ulmog.
inline constexpr int32_t kStillTroopId = 9001;
inline constexpr int32_t kStillBuildingId = 9002;
inline constexpr int32_t kStillUlmogId = 9003;
inline constexpr int32_t kStillBuildingUlmogId = 9004;

// Sets one stat of a rule to a single value (for every level).
void SetStat(SharedDataDefinitions::UnitRule& rule, const std::string& key, int32_t value);
SharedDataDefinitions::UnitRule& RuleOf(SharedDataDefinitions::BattleRuleset& rules, int32_t unitId);

// Runs its step in every frame after all units have updated, before the frame handlers end
// the frame (the target search limiter serves its queues there).
class PostUpdateWatch final : public Lockstep::Simulation::ILockstepSimulant {
public:
    explicit PostUpdateWatch(std::function<void()> step) : step_(std::move(step)) {}
    void SimulationPreUpdate(int64_t) override {}
    void SimulationUpdate(int64_t) override {}
    void SimulationPostUpdate(int64_t) override { step_(); }
    void CleanupReferences(const std::vector<Lockstep::Simulation::ILockstepSimulant*>&) override {}
    void RemovedFromSimulation() override {}

private:
    std::function<void()> step_;
};

class KitBattle {
public:
    using Edit = std::function<void(SharedDataDefinitions::BattleRuleset&)>;

    explicit KitBattle(Edit edit = {}, uint32_t seed = 1);
    KitBattle(const KitBattle&) = delete;
    KitBattle& operator=(const KitBattle&) = delete;

    // At level 0 through the factory, on the field without placement limits.
    Unit& Spawn(int32_t player, int32_t unitId, Lockstep::Math::Vector2Fixed position);
    void Frames(int32_t count);
    // Frames until done() holds or the limit passes; the frames run.
    int32_t FramesUntil(const std::function<bool()>& done, int32_t limit);
    int64_t frame() const;
    // A PostUpdateWatch from the next frame on.
    void EveryFrameAfterUpdates(std::function<void()> step);
    // The simulants of the loop that are a T, in list order.
    template <class T>
    std::vector<T*> Simulants() const {
        std::vector<T*> found;
        context.lockstepSimulation->Process([&found](Lockstep::Simulation::ILockstepSimulant& simulant) {
            if (T* typed = dynamic_cast<T*>(&simulant)) found.push_back(typed);
        });
        return found;
    }

    BuiltBattle battle;
    GameSimulationContext& context;
};

}  // namespace Quarrystone::Drovn::Game::Testing
