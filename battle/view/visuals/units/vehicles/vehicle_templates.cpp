/*
 * Builds placeholder templates for vehicles and buildings from a unit id. One table gives the id's
 * kind and sizes, and the kind picks the visualizer type that a shared builder is instantiated
 * with. The builder returns a function that fills a root object when it is run: first the common
 * frame, then the visual component, then the parts of that kind. Later steps read what earlier
 * ones stored, so their order matters: the tank step hangs its wreck turret under the wreck made
 * by the vehicle step. Parts drawn at unit size are listed in one fit component, which scales them
 * together at start.
 */
#include "battle/view/visuals/units/vehicles/vehicle_templates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "battle/view/visuals/audio_clean_up.h"
#include "battle/view/visuals/effects/particle_modifiers.h"
#include "battle/view/visuals/units/animation_hashes.h"
#include "battle/view/visuals/units/unit_team_color.h"
#include "battle/view/visuals/units/vehicles/building_unit_visualizers.h"
#include "battle/view/visuals/units/vehicles/vehicle_unit_visualizers.h"
#include "platform/assets/assets.h"
#include "platform/physics/physics.h"
#include "platform/render/animator.h"
#include "platform/render/lines.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "rules/names.h"

namespace Quarrystone::Drovn::Game {

namespace {

using VehicleParticles = Platform::ParticleSystem;

// Sizes the placeholder's parts to the unit once it is bound: each part as wide as the unit.
class VehicleModelFit final : public Platform::Component {
public:
    // Filled while the template is being built. A part that is not listed here keeps the scale it
    // was given, which is how the track trails and the gun root stay in engine units.
    std::vector<Platform::Ref<Platform::GameObject>> parts;
    float minimumSize = 1.0f;
    // The meshes are about one unit across, so the scale is the width in engine units. Height
    // stays at 1 because the meshes are flat and their height above the ground is already in their
    // vertices. May be called again: it sets the scale and does not multiply it.
    void Fit() {
        const UnitVisualizer* visual = object().Find<UnitVisualizer>();
        // Without a visual on this object the radius counts as 0 and the minimum size applies.
        // With the default minimum of 1, a radius of 0.8 gives a size of 1.6, while a radius of
        // 0.3 would give 0.6 and is raised to 1.
        const float radius = visual ? visual->madeRadius() : 0.0f;
        const float size = std::max(2.0f * radius, minimumSize);
        for (const auto& part : parts)
            if (part) part->transform().SetLocalScale({size, 1.0f, size});
    }

protected:
    // Runs after the template has finished adding parts, so parts appended late in the build are
    // sized too.
    void OnStart() override { Fit(); }
    // Hands over the whole list, so appending another part needs no change here.
    void VisitRefs(Platform::RefVisitor& visit) override { visit(parts); }
};

// One row of the id table. The field order matters, because the rows are written as positional
// initialisers and the fields a row leaves out keep the defaults below.
struct VehicleLook {
    VehicleTemplateKind kind = VehicleTemplateKind::None;
    float capsuleRadius = 0.6f;   // of the crushing capsule, engine units
    float capsuleLength = 2.4f;
    // Number of crew figures VehicleParts lays out along the hull.
    int crew = 2;
};

// The one place that ties unit ids to kinds. VehicleTemplateKindOf and VehiclePrefab both read it,
// so the kind that selects the visualizer and the sizes used to build it cannot disagree.
VehicleLook VehicleLookOf(int32_t unitId) noexcept {
    using K = VehicleTemplateKind;
    switch (unitId) {
        case 52: return {K::Tank, 0.6f, 2.4f, 2};      // MediumTank
        case 56: return {K::Tank, 0.5f, 2.0f, 2};      // LightTank
        case 68: return {K::Tank, 0.7f, 2.6f, 2};      // HeavyTank
        case 72: return {K::Tank, 0.55f, 2.2f, 2};     // TankDestroyer
        case 77: return {K::SuperHeavyTank, 0.8f, 3.2f, 2};
        case 79: return {K::FlameTank, 0.6f, 2.4f, 2};
        case 63: return {K::HalfTrack, 0.5f, 2.0f, 5};
        case 60: return {K::Vehicle, 0.6f, 2.6f, 5};   // TroopTransport
        case 53: return {K::Vehicle, 0.5f, 2.0f, 2};   // Howitzer
        case 81: return {K::Vehicle, 0.35f, 1.4f, 1};  // Tankette
        case 55: return {K::MachineGunNest};
        case 76: return {K::PillBox};
        case 61: case 66: case 78: case 82: return {K::Building};   // Outpost, RadioTower, BunkerRockets, WatchTower
        // An id without a row gets the default look, whose kind None makes the template function
        // return an empty template.
        default: return {};
    }
}

// The name prefixes the tones and materials of the unit, so it must be usable for any id. An id
// outside the name table falls back to its number, for example "Unit-1" for -1.
std::string VehicleTemplateName(int32_t unitId) {
    const auto& names = SharedDataDefinitions::Names::UnitNames;
    // The sign is tested before the cast, since a negative id would turn into a huge size_t.
    if (unitId >= 0 && static_cast<size_t>(unitId) < names.size()) return std::string(names[static_cast<size_t>(unitId)]);
    return "Unit" + std::to_string(unitId);
}

// A flat rectangle at `height`, x from x0 to x1 and z from z0 to z1.
Platform::MeshPtr VehicleFlatRect(const char* name, float height, float x0, float x1, float z0, float z1) {
    return UnitFlatRect(name, height, x0, x1, z0, z1);
}

// Makes a new material on every call, so changing one unit's material leaves other units alone.
// The queue settles the order of flat parts that lie almost in one plane, lower values first:
// tracks 1600, sandbags 1900, hull-level parts 2000, crew 2100, barrels 2200.
Platform::MaterialPtr VehicleColorMaterial(const std::string& name, glm::vec4 color, int queue = 2000) {
    auto material = std::make_shared<Platform::Material>("Unlit/Color");
    material->name = name;
    material->SetColor(color);
    material->renderQueue = queue;
    return material;
}

// Adds a child that shows one mesh and returns its renderer; callers reach the child itself
// through object(). It casts no shadow, as the frame already brings a shadow blob.
Platform::MeshRenderer& VehicleMeshPart(Platform::GameObject& parent, const std::string& name, Platform::MeshPtr mesh,
                                        Platform::MaterialPtr material) {
    Platform::GameObject& part = parent.AddChild(name);
    part.Add<Platform::MeshFilter>().mesh = std::move(mesh);
    Platform::MeshRenderer& renderer = part.Add<Platform::MeshRenderer>();
    renderer.SetSharedMaterial(std::move(material));
    renderer.castShadows = false;
    return renderer;
}

// Adds a child with a looping billboard effect that stays silent until something plays it. Callers
// then override what differs, such as lifetime, size, shape or looping. The number of live
// particles is about rate times lifetime: a rate of 40 with the 0.6 seconds set here gives about
// 24.
VehicleParticles& VehicleEffect(Platform::GameObject& parent, const std::string& name, glm::vec4 color, float rate, float speed) {
    Platform::GameObject& o = parent.AddChild(name);
    VehicleParticles& particles = o.Add<VehicleParticles>();
    particles.playOnAwake = false;
    particles.loop = true;
    particles.duration = 1.0f;
    particles.startLifetime = 0.6f;
    particles.startColor = color;
    particles.startSize = 0.3f;
    particles.startSpeed = speed;
    particles.moveParticles = true;
    particles.rateOverTime = rate;
    particles.renderMode = VehicleParticles::RenderMode::Billboard;
    return particles;
}

// The placeholder controller plus one float parameter. It is built on the first call and then
// shared, read-only, by all templates here.
std::shared_ptr<const Platform::AnimatorController> VehicleAnimatorController() {
    static const std::shared_ptr<const Platform::AnimatorController> controller = [] {
        // Copies the controller before extending it, so the one used by the other placeholder
        // units does not gain the parameter.
        auto c = std::make_shared<Platform::AnimatorController>(*PlaceholderUnitAnimatorController());
        c->parameters.push_back({"AttackDirection", Platform::AnimatorParameterType::Float});
        return c;
    }();
    return controller;
}

constexpr glm::vec4 kVehicleCharcoal{0.18f, 0.17f, 0.16f, 1.0f};
constexpr glm::vec4 kVehicleDust{0.62f, 0.55f, 0.42f, 0.8f};
constexpr glm::vec4 kVehicleFire{1.0f, 0.5f, 0.1f, 1.0f};
constexpr glm::vec4 kVehicleSand{0.78f, 0.68f, 0.45f, 1.0f};

// What every template shares: the unit frame (the root's name, "Model" with "Body" and "Target",
// the shadow, the side colours, animator and sound) and the fit. The visual is added by the
// caller and wired with WireUnitVisual.
struct VehicleFrame : UnitFrame {
    // Owned by the root object, not by the frame. The frame is a set of handles for use while the
    // template is being built.
    VehicleModelFit* fit = nullptr;
};

// Has to run before the other steps, because they hang their children on the model and body
// returned here and append to the fit's list.
VehicleFrame VehicleBuildFrame(Platform::GameObject& root, const std::string& name, const UnitTemplateLook& look, bool building) {
    UnitFrameLook frameLook;
    frameLook.body = VehicleFlatRect("placeholder unit", look.height, -0.5f, 0.5f, -0.5f, 0.5f);
    frameLook.shadow = VehicleFlatRect("placeholder shadow", look.shadowHeight, -0.5f, 0.5f, -0.5f, 0.5f);
    frameLook.buildingPicture = building;
    frameLook.controller = VehicleAnimatorController();
    VehicleFrame f;
    // AddUnitFrame returns the base type, so only the base part of the frame is assigned; fit is
    // set on the next line.
    static_cast<UnitFrame&>(f) = AddUnitFrame(root, name, look, frameLook);
    f.fit = &root.Add<VehicleModelFit>();
    f.fit->minimumSize = look.minimumSize;
    f.fit->parts.emplace_back(*f.body);
    return f;
}

// Used by vehicles, machine gun nests and pill boxes. A plain building has no looping sound and
// does not call it.
void VehicleAddLoopingSound(Platform::GameObject& root) {
    Visuals::AudioCleanUp& cleanUp = root.Add<Visuals::AudioCleanUp>();
    // On the unit's own root (which has no parent): the visual's ending removes it, not the
    // clean-up.
    cleanUp.shouldIgnoreDestruction = true;
    cleanUp.addLoopingAudioSource = true;
    cleanUp.loopingOutput = "SFX";
}

// The vehicle's own parts: engine, treads, crew, wreck.
void VehicleParts(Platform::GameObject& root, VehicleUnitVisualizer& visual, const VehicleFrame& f, const std::string& name,
                  const UnitTemplateLook& look, const VehicleLook& vehicle) {
    // The visual must already be on the root. This step also creates destroyedModel, which
    // TankParts dereferences, so it has to come first.
    Platform::PlaceholderAssets& assets = Platform::PlaceholderAssets::Of(root.engine());
    VehicleAddLoopingSound(root);
    visual.engineIdleAudioClip = assets.Tone(name + "EngineIdle", 1.0f);
    visual.engineRunAudioClip = assets.Tone(name + "EngineRun", 1.0f);

    // On the hull's object (in its scale): the wreck that replaces the hull raises no dust.
    VehicleParticles& dust = VehicleEffect(*f.body, "TreadDust", kVehicleDust, 12.0f, 0.5f);
    // Towards the rear of the hull. The offset is scaled with the hull: at a width of 2, the -0.25
    // becomes half a unit behind the centre.
    dust.transform().SetLocalPosition({0.0f, 0.05f, -0.25f});
    visual.moveEffects.emplace_back(dust);
    // The tracks hang on the root and are not in the fit's list, so the 0.4 to either side is in
    // engine units whatever the unit's width. Hiding the hull does not hide them either, and marks
    // already laid can fade out.
    for (const auto& [trackName, x] : {std::pair{"TrackLeft", -0.4f}, std::pair{"TrackRight", 0.4f}}) {
        Platform::GameObject& track = root.AddChild(trackName);
        track.transform().SetLocalPosition({x, 0.02f, -0.3f});
        Platform::TrailRenderer& trail = track.Add<Platform::TrailRenderer>();
        trail.time = 3.0f;
        // A new point is laid only after 0.2 units of travel, which keeps the trail short on a
        // slow or standing vehicle. The end colour differs only in its alpha of 0, so the marks
        // fade with age.
        trail.minVertexDistance = 0.2f;
        trail.startWidth = trail.endWidth = 0.2f;
        trail.startColor = glm::vec4(0.25f, 0.22f, 0.18f, 0.7f);
        trail.endColor = glm::vec4(0.25f, 0.22f, 0.18f, 0.0f);
        trail.SetSharedMaterial(VehicleColorMaterial(name + " track", trail.startColor, 1600));
        visual.trackTrails.emplace_back(trail);
    }

    // The index is the team side, so red has to be pushed before blue. Each colour is mixed half
    // and half with white: the default red channel 0.85 becomes 0.925, and alpha 1 stays 1.
    for (int side = 0; side < 2; ++side)
        visual.soldierMaterials.push_back(
            VehicleColorMaterial(name + (side == 0 ? " crew red" : " crew blue"),
                                 look.sideColors[static_cast<size_t>(side)] * 0.5f + glm::vec4(0.5f, 0.5f, 0.5f, 0.5f), 2100));
    Platform::GameObject& crew = f.model->AddChild("Crew");
    // The figures are placed in hull proportions, so the parent is fitted as a whole and the
    // children need no entry of their own.
    f.fit->parts.emplace_back(crew);
    for (int i = 0; i < vehicle.crew; ++i) {
        // Lines the crew up from front to back. Five figures stand at 0.3, 0.15, 0, -0.15 and
        // -0.3; each is 0.12 deep, which leaves gaps of 0.03. More than five would soon run past
        // the rear edge at -0.5.
        const float z = 0.3f - 0.15f * static_cast<float>(i);
        Platform::MeshRenderer& soldier = VehicleMeshPart(crew, "Crew" + std::to_string(i),
                                                          VehicleFlatRect("placeholder crew", look.height + 0.02f, -0.06f, 0.06f, z - 0.06f, z + 0.06f),
                                                          visual.soldierMaterials[1]);
        visual.soldierMeshes.emplace_back(soldier);
    }

    // Has the same outline and height as the hull, so it can take the hull's place without a jump.
    Platform::MeshRenderer& wreck = VehicleMeshPart(*f.model, "Wreck", VehicleFlatRect("placeholder wreck", look.height, -0.5f, 0.5f, -0.5f, 0.5f),
                                                    VehicleColorMaterial(name + " wreck", kVehicleCharcoal));
    // Hidden from the start, together with everything hung under it later, such as a tank's wreck
    // turret.
    wreck.object().SetActive(false);
    visual.destroyedModel = wreck.object();
    f.fit->parts.emplace_back(wreck.object());
}

// The tank's: turret and barrel, wreck turret, body and capsule, dust of the blown-off turret.
void TankParts(Platform::GameObject& root, TankUnitVisualizer& tank, const VehicleFrame& f, const std::string& name,
               const UnitTemplateLook& look, const VehicleLook& vehicle) {
    // On the hull's own object, sized with it and hidden with it when the wreck shows.
    Platform::GameObject& turret = f.body->AddChild("Turret");
    // Turret and barrel inherit the hull's width scale. The barrel reaches 0.62 forward while the
    // hull ends at 0.5, so its tip shows beyond the front edge.
    turret.transform().SetLocalPosition({0.0f, 0.04f, 0.0f});
    // The added alpha restores what the scaling removes: 0.55 plus 0.45 is 1, so the darker colour
    // stays opaque.
    const glm::vec4 dark = look.sideColors[1] * 0.55f + glm::vec4(0, 0, 0, 0.45f);
    Platform::MeshRenderer& barrel = VehicleMeshPart(turret, "Barrel", VehicleFlatRect("placeholder barrel", look.height + 0.03f, -0.07f, 0.07f, -0.15f, 0.62f),
                                                     VehicleColorMaterial(name + " barrel", dark, 2200));
    (void)barrel;
    tank.turretTransform = turret;

    // The wreck turret stands as an imported model would, its local z axis up: its yaw is a turn
    // about that axis, and the barrel under it lies flat again.
    Platform::GameObject& mount = tank.destroyedModel->AddChild("WreckTurretMount");
    // Turning -90 degrees about x points the local z axis up. The +90 degrees on the barrel below
    // cancels it, so the two must change together.
    mount.transform().SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    Platform::GameObject& wreckTurret = mount.AddChild("WreckTurret");
    Platform::GameObject& wreckBarrel = wreckTurret.AddChild("WreckBarrel");
    wreckBarrel.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    wreckBarrel.Add<Platform::MeshFilter>().mesh = VehicleFlatRect("placeholder wreck barrel", look.height + 0.03f, -0.07f, 0.07f, -0.15f, 0.62f);
    wreckBarrel.Add<Platform::MeshRenderer>().SetSharedMaterial(VehicleColorMaterial(name + " wreck barrel", kVehicleCharcoal * 0.8f, 2200));
    Visuals::SinkAfterDelay& sink = wreckTurret.Add<Visuals::SinkAfterDelay>();
    sink.sinkDuration = 1.0f;
    sink.sinkSpeed = 1.0f;
    tank.destroyedTurret = wreckTurret;
    tank.turretDestChance = 0.35f;
    tank.turretDestForce = 6.0f;
    tank.turretDestRadius = 1.0f;
    tank.turretDestLifetime = 3.0f;
    VehicleParticles& smoke = VehicleEffect(wreckTurret, "TurretSmoke", glm::vec4(0.3f, 0.3f, 0.3f, 0.7f), 0.0f, 1.0f);
    // With a rate of 0 and looping off, the smoke is a single puff of 10 particles at the start of
    // each play.
    smoke.loop = false;
    smoke.bursts = {{0.0f, 10}};
    tank.turretDestSmoke = smoke;

    Platform::Rigidbody& body = root.Add<Platform::Rigidbody>();
    // Kinematic and without gravity, so the physics does not push or drop the tank; its position
    // comes from its transform.
    body.isKinematic = true;
    body.useGravity = false;
    Platform::CapsuleCollider& capsule = root.Add<Platform::CapsuleCollider>();
    capsule.direction = 2;
    capsule.radius = vehicle.capsuleRadius;
    capsule.height = vehicle.capsuleLength;
    // Raised by its own radius so that the lying capsule rests on the ground: a radius of 0.6
    // spans heights 0 to 1.2. It sits on the root, so the fit does not resize it and the table's
    // sizes hold as written.
    capsule.center = {0.0f, vehicle.capsuleRadius, 0.0f};
    tank.destructibleHitTickRate = 0.25f;
    tank.physicsHitForce = 2.0f;
    tank.turretTurnSpeed = 4.0f;
    tank.turretResetTime = 2.0f;
}

// The patch of burning ground of the flame tank. Both effects are wired into the visualizer and
// wait to be played; the scorched one has no speed, so its particles stay where they appear.
Platform::Prefab VehicleGroundFirePrefab() {
    return [](Platform::GameObject& root) {
        root.SetName("FlameTankGroundFire");
        FlameTankGroundFireVisualizer& fire = root.Add<FlameTankGroundFireVisualizer>();
        VehicleParticles& flames = VehicleEffect(root, "Fire", kVehicleFire, 40.0f, 0.8f);
        flames.shape.shapeType = VehicleParticles::ShapeType::Box;
        flames.duration = 1.0f;
        VehicleParticles& scorched = VehicleEffect(root, "ScorchedGround", glm::vec4(0.1f, 0.08f, 0.06f, 0.8f), 10.0f, 0.0f);
        scorched.shape.shapeType = VehicleParticles::ShapeType::Box;
        scorched.startSize = 0.6f;
        fire.fireEffect = flames;
        fire.scorchedGroundEffect = scorched;
        fire.scorchedWidth = 1.2f;
        fire.scorchedLength = 1.1f;
    };
}

// Shared by all moving kinds. The parts are chosen at compile time from the visualizer type, so a
// block may use members that only that type has.
template <class Visual>
Platform::Prefab VehiclePrefab(int32_t unitId, const UnitTemplateLook& look) {
    const std::string name = VehicleTemplateName(unitId);
    const VehicleLook vehicle = VehicleLookOf(unitId);
    // Captures copies, since the template can be run long after this call, when the caller's look,
    // possibly a temporary default, is gone.
    return [name, look, vehicle](Platform::GameObject& root) {
        const VehicleFrame f = VehicleBuildFrame(root, name, look, false);
        Visual& visual = root.Add<Visual>();
        WireUnitVisual(visual, f, name, look);
        VehicleParts(root, visual, f, name, look, vehicle);
        // Tests for the base class, so types derived from the tank visualizer get turret, wreck
        // turret and collider as well. It also sets turretTransform, which the blocks below
        // dereference, so they must stay after it.
        if constexpr (std::is_base_of_v<TankUnitVisualizer, Visual>) TankParts(root, visual, f, name, look, vehicle);
        if constexpr (std::is_same_v<Visual, SuperHeavyTankUnitVisualizer>) {
            // The list keeps this order: main launch point at index 0, secondary at index 1.
            for (const auto& [launchName, x] : {std::pair{"LaunchMain", 0.0f}, std::pair{"LaunchSecondary", 0.15f}}) {
                Platform::GameObject& launch = visual.turretTransform->AddChild(launchName);
                // Only x and z grow with the hull. At a width of 2, the 0.45 forward becomes 0.9
                // engine units, while the height of 0.5 stays.
                launch.transform().SetLocalPosition({x, 0.5f, 0.45f});   // in the hull's scale
                visual.projectileLaunchTransforms.emplace_back(launch);
            }
        }
        if constexpr (std::is_same_v<Visual, HalfTrackUnitVisualizer>) {
            Platform::PlaceholderAssets& assets = Platform::PlaceholderAssets::Of(root.engine());
            VehicleParticles& gun = VehicleEffect(*visual.turretTransform, "MachineGunFire", kVehicleFire, 30.0f, 6.0f);
            gun.transform().SetLocalPosition({0.0f, 0.4f, 0.35f});
            // A short life keeps the muzzle fire short: at speed 6 a particle covers about 0.9
            // units in 0.15 seconds, and a rate of 30 keeps four or five alive.
            gun.startLifetime = 0.15f;
            gun.startSize = 0.15f;
            visual.attackEffect = gun;
            visual.machinegunAudioClip = assets.Tone(name + "MachineGun", 0.6f);
            visual.machinegunOutputGroup = "SFX";
            visual.machinegunAudioPitchRange = {0.9f, 1.1f};
        }
        if constexpr (std::is_same_v<Visual, FlameTankUnitVisualizer>) visual.groundFireVisualizerTemplate = VehicleGroundFirePrefab();
    };
}

// Shared by the fixed kinds. It takes only the name and the look, as these have no crew, tracks or
// collider to size from the table.
template <class Visual>
Platform::Prefab BuildingPrefab(int32_t unitId, const UnitTemplateLook& look) {
    const std::string name = VehicleTemplateName(unitId);
    return [name, look](Platform::GameObject& root) {
        Platform::PlaceholderAssets& assets = Platform::PlaceholderAssets::Of(root.engine());
        const VehicleFrame f = VehicleBuildFrame(root, name, look, true);
        Visual& visual = root.Add<Visual>();
        WireUnitVisual(visual, f, name, look);
        // These buildings show a ruin in place of a death animation.
        visual.hasDeathAnimation = false;
        visual.spawnRiseDuration = 1.2f;
        visual.spawnRiseOffset = 1.0f;
        visual.spawnRiseCurve = Platform::AnimationCurve::EaseInOut();
        Platform::MeshRenderer& destroyed = VehicleMeshPart(*f.model, "Destroyed", VehicleFlatRect("placeholder ruin", look.height, -0.5f, 0.5f, -0.5f, 0.5f),
                                                            VehicleColorMaterial(name + " ruin red", kVehicleCharcoal));
        // Indexed by side like the crew materials. The ruin is 70 percent charcoal and 30 percent
        // side colour: the default red channel becomes 0.126 + 0.255 = 0.381. Both alphas are 1,
        // so the mix stays opaque.
        for (int side = 0; side < 2; ++side)
            visual.destroyedMaterials.push_back(VehicleColorMaterial(
                name + (side == 0 ? " ruin red" : " ruin blue"), kVehicleCharcoal * 0.7f + look.sideColors[static_cast<size_t>(side)] * 0.3f));
        visual.destroyedMesh = destroyed;
        f.fit->parts.emplace_back(destroyed.object());

        if constexpr (std::is_same_v<Visual, MachineGunNestUnitVisualizer>) {
            VehicleAddLoopingSound(root);
            // Beside the model, not under it: they stay on the ground while the model rises.
            Platform::MeshRenderer& bags = VehicleMeshPart(root, "SandBags", VehicleFlatRect("placeholder sandbags", look.height * 0.5f, -0.6f, 0.6f, -0.6f, 0.6f),
                                                           VehicleColorMaterial(name + " sandbags", kVehicleSand, 1900));
            f.fit->parts.emplace_back(bags.object());
            visual.sandBags = bags.object();
            // Under the model, so the gun rises with it. The muzzle is a child 0.4 ahead of the
            // gun root, so turning the root swings the muzzle, and the fire on it, around the
            // centre.
            Platform::GameObject& gunRoot = f.model->AddChild("GunRoot");
            gunRoot.transform().SetLocalPosition({0.0f, 0.3f, 0.0f});
            Platform::GameObject& muzzle = gunRoot.AddChild("Muzzle");
            muzzle.transform().SetLocalPosition({0.0f, 0.0f, 0.4f});
            VehicleParticles& fire = VehicleEffect(muzzle, "MachineGunFire", kVehicleFire, 30.0f, 6.0f);
            fire.startLifetime = 0.15f;
            fire.startSize = 0.15f;
            visual.attackEffectRoot = gunRoot;
            visual.attackEffectMuzzle = muzzle;
            visual.attackEffect = fire;
            visual.machinegunAudioClip = assets.Tone(name + "MachineGun", 0.6f);
        }
        if constexpr (std::is_same_v<Visual, PillBoxUnitVisualizer>) {
            VehicleAddLoopingSound(root);
            // A template and not a ready child, so one fire can be made for each slit. It puts the
            // particles on the object it is given, whereas VehicleEffect would add another child;
            // the values match the machine gun nest's fire.
            visual.attackEffectTemplate = [](Platform::GameObject& slit) {
                slit.SetName("SlitFire");
                VehicleParticles& fire = slit.Add<VehicleParticles>();
                fire.playOnAwake = false;
                fire.loop = true;
                fire.duration = 1.0f;
                fire.startLifetime = 0.15f;
                fire.startColor = kVehicleFire;
                fire.startSize = 0.15f;
                fire.startSpeed = 6.0f;
                fire.moveParticles = true;
                fire.rateOverTime = 30.0f;
                fire.renderMode = VehicleParticles::RenderMode::Billboard;
            };
            visual.attackClips = {assets.Tone(name + "SlitA", 0.6f), assets.Tone(name + "SlitB", 0.6f)};
            visual.attackAudioPitchRange = {0.9f, 1.1f};
        }
    };
}

}  // namespace

// Gives None for an id without a row, so it also serves as the test whether this code has a
// template for a unit.
VehicleTemplateKind VehicleTemplateKindOf(int32_t unitId) noexcept { return VehicleLookOf(unitId).kind; }

// The same template that each flame tank carries in groundFireVisualizerTemplate, offered on its
// own.
Platform::Prefab FlameTankGroundFireTemplate() { return VehicleGroundFirePrefab(); }

// Returns an empty template for an id that is no vehicle or building, so the caller must check the
// result before running it. Nothing is built here; the objects, tones and materials are made when
// the template runs.
Platform::Prefab VehicleUnitVisualizerTemplate(int32_t unitId, const UnitTemplateLook& look) {
    using K = VehicleTemplateKind;
    // Has no default case, so a compiler can warn when a new kind is added to the enum without a
    // visualizer here.
    switch (VehicleTemplateKindOf(unitId)) {
        case K::None: return nullptr;
        case K::Vehicle: return VehiclePrefab<VehicleUnitVisualizer>(unitId, look);
        case K::Tank: return VehiclePrefab<TankUnitVisualizer>(unitId, look);
        case K::SuperHeavyTank: return VehiclePrefab<SuperHeavyTankUnitVisualizer>(unitId, look);
        case K::HalfTrack: return VehiclePrefab<HalfTrackUnitVisualizer>(unitId, look);
        case K::FlameTank: return VehiclePrefab<FlameTankUnitVisualizer>(unitId, look);
        case K::Building: return BuildingPrefab<BuildingUnitVisualizer>(unitId, look);
        case K::MachineGunNest: return BuildingPrefab<MachineGunNestUnitVisualizer>(unitId, look);
        case K::PillBox: return BuildingPrefab<PillBoxUnitVisualizer>(unitId, look);
    }
    // Reached only for a value that matches no case above, and treated like None.
    return nullptr;
}

}  // namespace Quarrystone::Drovn::Game
