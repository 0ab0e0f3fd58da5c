#pragma once
// The templates of the infantry with visuals of their own: the placeholder unit (see
// unit_visualizer_templates.h) with the unit's visualizer class, an animator offering "AnimMode",
// and its props as separate placeholder meshes on the model (hidden and shown by the visual):
//
//   combat engineer (59)  rifle and repair tool, each in the hands or on the back
//   commando (71)         submachine gun and charge in the hands, a cap; the charge he places
//   radioman (74)         pistol and radio; the air-strike line, its two dots and the reticle
//   AT gunner (85)        a rifle; the grenade on it and on the back, one of each per side
//   grenadier (73)        a grenade prop per side; the thrown grenade
//   war hero (83)         machine-gun fire with its looping sound, the thrown grenade, the flame
//                         on its sweep transform
//   flamethrower (51)     the fuel tank; the flame on its sweep transform
//   sniper (36)           the rifle; the aiming line, played by the wind-up effect
//   trebuchet (38)        the arm; the attack animation's "Retract" event plays the arm's sound

#include <cstdint>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/render/animator.h"
#include "visuals/units/unit_visualizer_templates.h"

namespace Quarrystone::Drovn::Game {

// The template of one of the units above; an empty template for any other unit id.
Platform::Prefab InfantryUnitVisualizerTemplate(int32_t unitId, const UnitTemplateLook& look = {});

// The placeholder controller with the float "AnimMode"; the trebuchet's also raises "Retract" a
// third into its attack.
std::shared_ptr<const Platform::AnimatorController> InfantryAnimatorController();
std::shared_ptr<const Platform::AnimatorController> TrebuchetAnimatorController();

// The unit ids that have one of these templates.
inline constexpr int32_t kSniperUnitId = 36, kTrebuchetUnitId = 38, kFlamethrowerUnitId = 51, kCombatEngineerUnitId = 59,
                         kCommandoUnitId = 71, kGrenadierUnitId = 73, kRadiomanUnitId = 74, kWarHeroUnitId = 83,
                         kATGunnerUnitId = 85;

}  // namespace Quarrystone::Drovn::Game
