#pragma once
// What a battle scene holds to be drawn, beside its coordinator: the three visualizer factory
// objects the coordinator puts into the battle's context, the two camera rigs (the view of player
// 0 and that of player 1) and the battlefield's ground.

#include <array>

#include "battle/view/projectile_visualizer_factory.h"
#include "platform/engine/engine.h"
#include "presentation/battle_presentation.h"
#include "visuals/camera/drovn_camera_control.h"
#include "visuals/projectiles/projectile_templates.h"
#include "visuals/units/unit_visualizer_factory.h"
#include "visuals/units/unit_visualizer_templates.h"

namespace Quarrystone::Drovn::Game {

class GameCoordinator;

// Projectiles drawn by nothing: the projectile skips every call on the missing visual.
class NullProjectileVisualizerFactory final : public Platform::Component, public IProjectileVisualizerFactory {
public:
    IProjectileVisualizer* CreateVisualizer(int32_t, Projectile&) override { return nullptr; }
};

// Spells drawn by nothing, and nothing to warm.
class NullSpellVisualizerFactory final : public Platform::Component, public SpellVisualizerFactory {
public:
    ISpellVisualizer* CreateVisualizer(int32_t, Spell&) override { return nullptr; }
    Platform::GameObject* CreateDummyVisualizer(int32_t) override { return nullptr; }
};

// Scene data of our own.
struct BattleVisualsLook {
    UnitTemplateLook unit{};
    CameraRigLook camera{};
    ProjectileLooks projectiles{};
    // Unit ids 1 ... unitIds - 1 get a unit template of our own.
    int unitIds = 256;
    glm::vec4 groundColor{0.33f, 0.42f, 0.22f, 1.0f};
    float groundHalfWidth = 12, groundHalfLength = 82;
};

struct BattleVisuals {
    Platform::Ref<UnitVisualizerFactory> units;
    // By player index: [0] the main camera's control, [1] the other's.
    std::array<Platform::Ref<DrovnCameraControl>, 2> cameras;
};

// The templates of a battle scene's roots, as the program's kit hands them to the scene assembly:
// the unit visualizer factory with a unit template for ids 1 ... unitIds - 1 and one for every
// unit effect id, and beside it the capture points' visuals switch; the projectile and spell factories that draw nothing (the battle's own are
// ProjectileVisualizerFactoryTemplate and Visuals::SpellVisualizerFactoryTemplate); the camera
// rigs (DrovnCameraRig); the battlefield's ground.
Platform::Prefab UnitVisualizerFactoryTemplate(const BattleVisualsLook& look = {});
Platform::Prefab NullProjectileVisualizerFactoryTemplate();
Platform::Prefab NullSpellVisualizerFactoryTemplate();
Platform::Prefab BattlefieldGroundTemplate(const BattleVisualsLook& look = {});

// Builds them as roots of the scene, the projectile factory with our own projectile templates
// (ProjectileVisualizerFactoryTemplate) and the spell factory with the placeholder spells
// (Visuals::SpellVisualizerFactoryTemplate) (from its builder: "UnitVisualizerFactory",
// "ProjectileVisualizerFactory", "SpellVisualizerFactory", "Camera0", "Camera1", "Battlefield") and
// wires the factory objects into the coordinator, as the scene assembly does with a kit. The
// coordinator's camera controls are the caller's to set from the result.
BattleVisuals AddBattleVisuals(Platform::Scene& scene, GameCoordinator& coordinator, const BattleVisualsLook& look = {});

// The battlefield's ground under root: strips across the field (the painter leaves out a mesh
// that reaches behind a camera, so one quad of the whole field would vanish), drawn before
// everything else.
void AddBattlefieldGround(Platform::GameObject& root, const BattleVisualsLook& look = {});

}  // namespace Quarrystone::Drovn::Game
