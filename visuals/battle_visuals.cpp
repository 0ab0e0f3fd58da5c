/*
 * Assembles what a battle scene needs to be drawn. The template functions pack the look into
 * prefabs, and AddBattleVisuals runs such prefabs on new scene roots, hands the three factory
 * objects to the coordinator and returns references to the unit factory and the two camera
 * controls. The ground is a row of flat strips that share one material.
 */
#include "visuals/battle_visuals.h"

#include <algorithm>
#include <memory>
#include <string>

#include "coordinators/game/game_coordinator.h"
#include "platform/render/material.h"
#include "ui/toolkit/builder.h"
#include "visuals/capture/capture_point_visuals.h"
#include "visuals/projectiles/projectile_templates.h"
#include "visuals/spells/spell_templates.h"

namespace Quarrystone::Drovn::Game {

namespace {

constexpr float GroundStrip = 8.0f;   // engine units along the field
constexpr int GroundQueue = 1000;     // before the units (2000)
constexpr glm::vec4 UnspawnGlow{0.85f, 0.95f, 1.0f, 1.0f};

}  // namespace

// The strips run from one end of the field to the other. With a half length of 82 the 164 units
// give 21 strips: twenty of 8 units, then one from 78 to 82. A half length of 0 or less gives
// none.
void AddBattlefieldGround(Platform::GameObject& root, const BattleVisualsLook& look) {
    const Platform::MaterialPtr material = Toolkit::MakeMaterial(Toolkit::Unlit("battlefield ground", look.groundColor, GroundQueue));
    const float w = look.groundHalfWidth;
    std::vector<Toolkit::Node> strips;
    int index = 0;
    for (float z = -look.groundHalfLength; z < look.groundHalfLength; z += GroundStrip, ++index) {
        // Cuts the last strip at the field's end when the length is no multiple of the strip.
        const float z1 = std::min(z + GroundStrip, look.groundHalfLength);
        strips.push_back(Toolkit::Node("Strip" + std::to_string(index)).Mesh(Toolkit::FlatRectMesh("ground strip", 0.0f, -w, w, z, z1), material));
    }
    Toolkit::BuildOn(root, Toolkit::Node("").Children(std::move(strips)));
}

// The templates are built once, here, and each factory object configured by the prefab receives a
// copy of the lists.
Platform::Prefab UnitVisualizerFactoryTemplate(const BattleVisualsLook& look) {
    // At least 1 is passed on, because a negative number cast to size_t would become a huge count.
    std::vector<Platform::Prefab> unitTemplates = UnitVisualizerTemplates(static_cast<size_t>(std::max(look.unitIds, 1)), look.unit);
    std::vector<Platform::Prefab> effectTemplates = UnitEffectVisualizerTemplates();
    return Toolkit::PrefabOf(Toolkit::Node("").With<UnitVisualizerFactory>().With<CapturePointVisualsSwitch>().Configure<UnitVisualizerFactory>(
        [unitTemplates, effectTemplates](UnitVisualizerFactory& units) {
            units.unitVisualizers = unitTemplates;   // none for id 0: no unit has it
            units.unitEffectVisualizers = effectTemplates;
            // Unspawned units dissolve in a pale glow.
            auto dissolve = std::make_shared<Platform::Material>("Custom/Dissolve");
            dissolve->name = "unit unspawn";
            dissolve->SetColor(UnspawnGlow);
            dissolve->SetFloat(Platform::MaterialProperty::DissolveAmount, 1.0f);
            units.unspawnMaterial = dissolve;
        }));
}

Platform::Prefab NullProjectileVisualizerFactoryTemplate() { return Toolkit::PrefabOf(Toolkit::Node("").With<NullProjectileVisualizerFactory>()); }

Platform::Prefab NullSpellVisualizerFactoryTemplate() { return Toolkit::PrefabOf(Toolkit::Node("").With<NullSpellVisualizerFactory>()); }

// Holds its own copy of the look, which may be a default argument that ends with the call.
Platform::Prefab BattlefieldGroundTemplate(const BattleVisualsLook& look) {
    return [look](Platform::GameObject& root) { AddBattlefieldGround(root, look); };
}

// The factories are wired to the coordinator here, while the cameras are just returned. Calling it
// twice on one scene would add a second set of roots and point the coordinator at the newer
// factories.
BattleVisuals AddBattleVisuals(Platform::Scene& scene, GameCoordinator& coordinator, const BattleVisualsLook& look) {
    BattleVisuals made;
    Platform::GameObject& unitObject = scene.CreateRoot("UnitVisualizerFactory");
    UnitVisualizerFactoryTemplate(look)(unitObject);
    coordinator.unitVisualizerFactory = unitObject;
    // Dereferenced without a check because the template run two lines above adds this component;
    // the camera loop below relies on its rig in the same way.
    made.units = *unitObject.Find<UnitVisualizerFactory>();

    Platform::GameObject& projectileObject = scene.CreateRoot("ProjectileVisualizerFactory");
    ProjectileVisualizerFactoryTemplate(look.projectiles)(projectileObject);
    coordinator.projectileVisualizerFactory = projectileObject;
    Platform::GameObject& spellObject = scene.CreateRoot("SpellVisualizerFactory");
    Visuals::SpellVisualizerFactoryTemplate()(spellObject);
    coordinator.spellVisualizerFactory = spellObject;

    // The side is also the player index: side 0 builds the main rig and lands in cameras[0], side
    // 1 builds the turned rig and lands in cameras[1].
    for (int side = 0; side < 2; ++side) {
        Platform::GameObject& rig = scene.CreateRoot("Camera" + std::to_string(side));
        DrovnCameraRig(side == 0, look.camera)(rig);
        made.cameras[static_cast<size_t>(side)] = Platform::Ref<DrovnCameraControl>(*rig.Find<EngineDrovnCameraControl>());
    }

    BattlefieldGroundTemplate(look)(scene.CreateRoot("Battlefield"));
    return made;
}

}  // namespace Quarrystone::Drovn::Game
