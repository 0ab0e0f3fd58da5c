#pragma once
// The unit templates of our own placeholder art for the vehicles and the placed buildings.
//
// A vehicle is the placeholder unit (its picture in the side's colour on "Model/Body") with an
// engine sound (idle and running tones on its audio clean-up's looping source), tread dust, two
// track trails ("TrackLeft", "TrackRight"), crew squares ("Crew0" …) in the side's crew colour and
// a charcoal wreck ("Model/Wreck") shown at death. A tank adds "Model/Turret" with its long
// "Barrel" in the side's dark colour, a kinematic body with a capsule along its length for the
// crushing, and a wreck turret that may be blown off; the super-heavy tank two launch points; the
// half-track a machine gun's fire and five passengers; the flame tank the ground fire patch.
// A building rises out of the ground from "Model" and shows "Model/Destroyed" at death; the nest
// adds its sandbags and gun, the pill box its slits' fire.

#include <cstdint>

#include "platform/engine/engine.h"
#include "visuals/units/unit_visualizer_templates.h"

namespace Quarrystone::Drovn::Game {

// The kind of visual a unit id of the vehicles and placed buildings gets.
enum class VehicleTemplateKind { None, Vehicle, Tank, SuperHeavyTank, HalfTrack, FlameTank, Building, MachineGunNest, PillBox };
VehicleTemplateKind VehicleTemplateKindOf(int32_t unitId) noexcept;

// The template of a vehicle or placed building; null for any other unit id.
Platform::Prefab VehicleUnitVisualizerTemplate(int32_t unitId, const UnitTemplateLook& look = {});

// The flame tank's patch of burning ground.
Platform::Prefab FlameTankGroundFireTemplate();

}  // namespace Quarrystone::Drovn::Game
