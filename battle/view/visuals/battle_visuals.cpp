/*
 * Fills a battle scene with its visual side and connects it to the coordinator. Three root objects
 * carrying the unit, projectile and spell visualizer factories are created and stored in the
 * coordinator, then a camera rig is built for each of the two sides, and the ground is laid last.
 * The unit factory and the camera controls are also returned in BattleVisuals, so the caller can
 * reach them without searching the scene.
 */
#include "battle/view/visuals/battle_visuals.h"

#include <memory>

#include "coordinators/game/game_coordinator.h"
#include "platform/render/material.h"

namespace Quarrystone::Drovn::Game {

namespace {

constexpr float GroundStrip = 8.0f;   // engine units along the field
constexpr int GroundQueue = 1000;     // before the units (2000)

}  // namespace

void AddBattlefieldGround(Platform::GameObject& root, const BattleVisualsLook& look) {
    auto material = std::make_shared<Platform::Material>("Unlit/Color");
    material->name = "battlefield ground";
    material->SetColor(look.groundColor);
    material->renderQueue = GroundQueue;
    const float w = look.groundHalfWidth;
    int index = 0;
    // Cuts the field into strips of at most 8 units. With a half length of 18 they start at -18,
    // -10, -2, 6 and 14, and the last is clipped to end at 18. A half length of zero or less makes
    // no strip.
    for (float z = -look.groundHalfLength; z < look.groundHalfLength; z += GroundStrip, ++index) {
        const float z1 = std::min(z + GroundStrip, look.groundHalfLength);
        auto mesh = std::make_shared<Platform::Mesh>();
        mesh->name = "ground strip";
        mesh->vertices = {{-w, 0.0f, z}, {-w, 0.0f, z1}, {w, 0.0f, z1}, {w, 0.0f, z}};
        mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        Platform::GameObject& strip = root.AddChild("Strip" + std::to_string(index));
        strip.Add<Platform::MeshFilter>().mesh = mesh;
        Platform::MeshRenderer& renderer = strip.Add<Platform::MeshRenderer>();
        renderer.SetSharedMaterial(material);
        renderer.castShadows = false;
    }
}

BattleVisuals AddBattleVisuals(Platform::Scene& scene, GameCoordinator& coordinator, const BattleVisualsLook& look) {
    BattleVisuals made;

    Platform::GameObject& unitObject = scene.CreateRoot("UnitVisualizerFactory");
    UnitVisualizerFactory& units = unitObject.Add<UnitVisualizerFactory>();
    const Platform::Prefab placeholder = PlaceholderUnitTemplate(look.unit);
    // Indexed by unit id, slot 0 included: a unitIds of 5 gives placeholders to ids 1 to 4. The
    // minimum of 1 keeps slot 0 in existence for the next line to clear.
    units.unitVisualizers.assign(static_cast<size_t>(std::max(look.unitIds, 1)), placeholder);
    units.unitVisualizers[0] = nullptr;   // no unit has id 0
    coordinator.unitVisualizerFactory = unitObject;
    made.units = units;

    Platform::GameObject& projectileObject = scene.CreateRoot("ProjectileVisualizerFactory");
    projectileObject.Add<NullProjectileVisualizerFactory>();
    coordinator.projectileVisualizerFactory = projectileObject;
    Platform::GameObject& spellObject = scene.CreateRoot("SpellVisualizerFactory");
    spellObject.Add<NullSpellVisualizerFactory>();
    coordinator.spellVisualizerFactory = spellObject;

    for (int side = 0; side < 2; ++side) {
        Platform::GameObject& rig = scene.CreateRoot(side == 0 ? "DrovnCamera0" : "DrovnCamera1");
        DrovnCameraRig(side == 0, look.camera)(rig);
        made.cameras[static_cast<size_t>(side)] = Platform::Ref<DrovnCameraControl>(*rig.Find<EngineDrovnCameraControl>());
    }

    AddBattlefieldGround(scene.CreateRoot("Battlefield"), look);
    return made;
}

}  // namespace Quarrystone::Drovn::Game
