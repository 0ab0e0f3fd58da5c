#pragma once
// What the projectile visuals' tests stand on, on any backend: a battle scene with a coordinator
// that runs no simulation of its own (the test places the shots frame by frame), the projectile
// visualizer factory of our own templates, the audio manager with a listener, and a battle of
// units (its loop never stepped) that owns the projectiles. Units stand outside the battle, each
// with a unit id, an owner, a place and, when asked, a visual that says where shots leave and
// arrive.

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/projectiles/projectile.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/tests/support/battle_services.h"
#include "battle/units/unit.h"
#include "battle/view/unit_visualizer.h"
#include "coordinators/game/game_coordinator.h"
#include "lockstep/avoidance/avoidance_agent_parameters.h"
#include "visuals/audio_manager.h"
#include "visuals/projectiles/projectile_templates.h"
#include "visuals/projectiles/projectile_visualizer_factory.h"
#include "visuals/units/engine_unit_visualizer.h"

namespace Quarrystone::Drovn::Game::Testing {

// A coordinator whose battle stands still between the test's moves.
class StillCoordinator final : public GameCoordinator {
protected:
    void OnFrame() override {}
};

// A unit's visual with fixed launch and aim offsets.
class OffsetVisual final : public NullUnitVisualizer, public IProjectileUnitVisualizer {
public:
    OffsetVisual(glm::vec3 launch, glm::vec3 aim) : launch_(launch), aim_(aim) {}
    glm::vec3 GetProjectileOffset(int32_t) override { return launch_; }
    glm::vec3 GetProjectileTargetOffset() override { return aim_; }

private:
    glm::vec3 launch_, aim_;
};

struct ShotUnit {
    ShotUnit(int32_t unitId, int32_t playerIndex, Lockstep::Math::Vector2Fixed position) : unit(parameters, 1) {
        unit.unitStatsModifier = MakeBattleOwned<UnitStatsModifier>(nullptr, std::make_shared<UnitStats>(unitId, playerIndex, 0));
        unit.unitStatsModifier->playerIndex = playerIndex;
        unit.Position = position;
        unit.lastSimulationPosition = position;
        unit.RadiusFixed = 0;
    }
    void SetOffsets(glm::vec3 launch, glm::vec3 aim) {
        visual = std::make_unique<OffsetVisual>(launch, aim);
        unit.unitVisualizer = visual.get();
    }

    Lockstep::Avoidance::AvoidanceAgentParameters parameters;
    Unit unit;
    std::unique_ptr<OffsetVisual> visual;
};

struct ShotScene {
    Platform::Ref<StillCoordinator> coordinator;
    Platform::Ref<ProjectileVisualizerFactory> factory;
    Platform::Ref<Visuals::AudioManager> audio;
    std::vector<std::unique_ptr<ShotUnit>> units;

    // Into the scene's builder: "Coordinator", "ProjectileVisualizerFactory" (of `looks`) and
    // "AudioManager" with its listener at the origin.
    void Build(Platform::Scene& scene, const ProjectileLooks& looks = {}) {
        Platform::GameObject& c = scene.CreateRoot("Coordinator");
        coordinator = c.Add<StillCoordinator>();
        Platform::GameObject& f = scene.CreateRoot("ProjectileVisualizerFactory");
        ProjectileVisualizerFactoryTemplate(looks)(f);
        factory = *f.Find<ProjectileVisualizerFactory>();
        coordinator->projectileVisualizerFactory = f;
        Platform::GameObject& a = scene.CreateRoot("AudioManager");
        audio = a.Add<Visuals::AudioManager>();
        Platform::GameObject& listener = a.AddChild("Listener");
        listener.Add<Platform::AudioListener>();
        listener.Add<Visuals::AudioListenerSingleton>();
    }
    // A battle of units for the coordinator, positions drawn as they are (no smoothing).
    GameSimulationContext& StartBattle(std::shared_ptr<SharedDataDefinitions::BattleRuleset> ruleset = nullptr) {
        coordinator->gameSimulationContext = SetUpUnitBattle(7, nullptr, std::move(ruleset));
        coordinator->doPositionSmoothing = false;
        return *coordinator->gameSimulationContext;
    }
    ShotUnit& AddUnit(int32_t unitId, int32_t player, Lockstep::Math::Vector2Fixed at) {
        units.push_back(std::make_unique<ShotUnit>(unitId, player, at));
        return *units.back();
    }
    // A shot of the battle from source to target, as the projectile factory fires one: the visual
    // asked for and told of the launch.
    Projectile& Fire(ShotUnit& source, ShotUnit& target, int64_t velocity = 10000, bool tracking = true) {
        GameSimulationContext& context = *coordinator->gameSimulationContext;
        Projectile& shot = context.Spawn<Projectile>();
        shot.InitializeProjectile(context, source.unit.Position, velocity, 0, source.unit, target.unit, tracking, 0);
        shot.projectileVisualizer =
            factory->CreateVisualizer(source.unit.unitStatsModifier->unitStats->unitId, shot);
        if (shot.projectileVisualizer) shot.projectileVisualizer->ProjectileLaunched();
        return shot;
    }
    static ProjectileVisualizer& VisualOf(Projectile& shot) { return *dynamic_cast<ProjectileVisualizer*>(shot.projectileVisualizer); }
};

}  // namespace Quarrystone::Drovn::Game::Testing
