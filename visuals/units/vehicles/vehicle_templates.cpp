/*
 * Builds the placeholder prefabs of vehicles and buildings from a unit id. A table gives the id
 * its kind, the kind selects a visualizer class, and VehiclePrefab or BuildingPrefab returns a
 * function that does the building later, when it is given a root object. That function starts from
 * the shared frame, adds nodes to its body, model and root lists, and hands the assembled result
 * to BuildUnit. Bind connects a node to the component member that refers to it, so the visualizers
 * find their parts without searching by name. The order of the steps counts: the tank parts expect
 * the wreck to be the last model part.
 */
#include "visuals/units/vehicles/vehicle_templates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/physics/physics.h"
#include "platform/render/animator.h"
#include "platform/render/lines.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "rules/names.h"
#include "ui/toolkit/builder.h"
#include "visuals/audio_clean_up.h"
#include "visuals/effects/particle_modifiers.h"
#include "visuals/units/animation_hashes.h"
#include "visuals/units/unit_team_color.h"
#include "visuals/units/vehicles/building_unit_visualizers.h"
#include "visuals/units/vehicles/vehicle_unit_visualizers.h"
#include "visuals/visual_presets.h"

namespace Quarrystone::Drovn::Game {

namespace {

// Sizes the placeholder's parts to the unit once it is bound: each part as wide as the unit.
class VehicleModelFit final : public Platform::Component {
public:
    // Filled through Bind by the hull, crew, wreck, ruin and sandbags nodes. Their meshes are
    // drawn for a hull of side 1, so a scale of 1.5 makes them fit a hull 1.5 wide.
    std::vector<Platform::Ref<Platform::GameObject>> parts;
    float minimumSize = 1.0f;
    // Takes the diameter, but not less than minimumSize: with a minimum of 1, a radius of 0.75
    // gives 1.5 and a radius of 0.4 gives 1 instead of 0.8. Without a visual the radius counts as
    // 0 and the minimum applies. The y scale stays 1, so the heights built into the meshes, which
    // keep the layers apart, do not change with the unit's size.
    void Fit() {
        const UnitVisualizer* visual = object().Find<UnitVisualizer>();
        const float radius = visual ? visual->madeRadius() : 0.0f;
        const float size = std::max(2.0f * radius, minimumSize);
        for (const auto& part : parts)
            if (part) part->transform().SetLocalScale({size, 1.0f, size});
    }

protected:
    void OnStart() override { Fit(); }
    void VisitRefs(Platform::RefVisitor& visit) override { visit(parts); }
};

// The rows for buildings name just a kind, since BuildingPrefab does not read the other fields.
// The capsule numbers reach a collider through TankParts.
struct VehicleLook {
    VehicleTemplateKind kind = VehicleTemplateKind::None;
    float capsuleRadius = 0.6f;   // of the crushing capsule, engine units
    float capsuleLength = 2.4f;
    int crew = 2;
};

// The one place that ties a unit id to its visual. A new unit of an existing kind needs just a row
// here; a new kind also needs a case in VehicleUnitVisualizerTemplate.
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
        // An unlisted id gets the default look, whose kind None leads to a null prefab.
        default: return {};
    }
}

// The sign is tested before the cast, since a negative id turned into size_t would become a huge
// index. Ids outside the table still get a distinct name, such as "Unit-1" for -1, which matters
// because the name starts those of the unit's materials and sounds.
std::string VehicleTemplateName(int32_t unitId) {
    const auto& names = SharedDataDefinitions::Names::UnitNames;
    if (unitId >= 0 && static_cast<size_t>(unitId) < names.size()) return std::string(names[static_cast<size_t>(unitId)]);
    return "Unit" + std::to_string(unitId);
}

using Toolkit::Node;
using Toolkit::Unlit;
using VehicleShape = Platform::ParticleSystem::ShapeType;

constexpr glm::vec4 kVehicleCharcoal{0.18f, 0.17f, 0.16f, 1.0f};
constexpr glm::vec4 kVehicleDust{0.62f, 0.55f, 0.42f, 0.8f};
constexpr glm::vec4 kVehicleFire{1.0f, 0.5f, 0.1f, 1.0f};
constexpr glm::vec4 kVehicleSand{0.78f, 0.68f, 0.45f, 1.0f};

// Every number of the vehicle and building templates.
constexpr struct {
    // Render queues: the tracks under the units, the crew over the hull, the barrels over both.
    int trackQueue = 1600, crewQueue = 2100, barrelQueue = 2200, sandbagsQueue = 1900;
    // Tread dust off the hull's back, on the hull (in its scale).
    glm::vec3 dustAt{0.0f, 0.05f, -0.25f};
    float dustRate = 12.0f, dustSpeed = 0.5f;
    // The tracks behind the treads.
    float trackX = 0.4f, trackHeight = 0.02f, trackBack = -0.3f;
    float trackSeconds = 3.0f, trackVertexDistance = 0.2f, trackWidth = 0.2f;
    // Both ends share one colour and differ in alpha, so a track fades out without changing its
    // tint.
    glm::vec4 trackStart{0.25f, 0.22f, 0.18f, 0.7f}, trackEnd{0.25f, 0.22f, 0.18f, 0.0f};
    // The crew in a row down the hull, in pale side colours.
    float crewFront = 0.3f, crewStep = 0.15f, crewHalf = 0.06f, crewLift = 0.02f;
    // At 0.5 a colour channel of 0.8 becomes 0.5 * 0.8 + 0.5 = 0.9.
    float crewShade = 0.5f;   // of the side colour, the rest white
    // The tank's turret, barrel and the wreck's.
    float turretLift = 0.04f, barrelLift = 0.03f, barrelHalfWidth = 0.07f, barrelBack = -0.15f, barrelFront = 0.62f;
    float barrelShade = 0.55f;      // of the blue side's colour
    float wreckBarrelShade = 0.8f;  // of charcoal
    // WreckBarrel is turned by the negated value, so the two turns cancel; change this number and
    // both follow.
    float wreckMountTurn = -90.0f;  // about x: the imported wreck turret's z axis up
    float turretSinkDuration = 1.0f, turretSinkSpeed = 1.0f;
    float turretDestChance = 0.35f, turretDestForce = 6.0f, turretDestRadius = 1.0f, turretDestLifetime = 3.0f;
    glm::vec4 turretSmoke{0.3f, 0.3f, 0.3f, 0.7f};
    int turretSmokeBurst = 10;
    float destructibleHitTickRate = 0.25f, physicsHitForce = 2.0f, turretTurnSpeed = 4.0f, turretResetTime = 2.0f;
    // The collider's axis index: 0 is x, 1 is y, 2 is z, the way the hull points.
    int capsuleAlongZ = 2;
    // The super heavy tank's launch points, on the turret in the hull's scale.
    float launchHeight = 0.5f, launchFront = 0.45f, secondaryLaunchX = 0.15f;
    // A gun: its place on the turret (the half-track) and its sound.
    glm::vec3 halfTrackGunAt{0.0f, 0.4f, 0.35f};
    float gunSeconds = 0.6f;
    glm::vec2 gunPitchRange{0.9f, 1.1f};
    float engineSeconds = 1.0f;
    // The flame tank's fire on the ground.
    float groundFireRate = 40.0f, groundFireSpeed = 0.8f, scorchedRate = 10.0f, scorchedSize = 0.6f;
    glm::vec4 scorched{0.1f, 0.08f, 0.06f, 0.8f};
    float scorchedWidth = 1.2f, scorchedLength = 1.1f;
    // Buildings: their rise, ruins, the nest's sandbags and gun.
    float spawnRiseDuration = 1.2f, spawnRiseOffset = 1.0f;
    float ruinShade = 0.7f;          // of charcoal, the rest the side's colour
    float sandbagsHeight = 0.5f;     // of the body's
    // The hull's edge lies at 0.5, so the bags stand out by a tenth of the hull's width on each
    // side.
    float sandbagsHalf = 0.6f;
    // The muzzle's place is relative to the gun root, so it circles 0.4 ahead of it as the root
    // turns.
    glm::vec3 gunRootAt{0.0f, 0.3f, 0.0f}, muzzleAt{0.0f, 0.0f, 0.4f};
} kVehicle;

// A square of side 1 at `height`, or a rectangle of half width w from z0 to z1.
Platform::MeshPtr VehicleSquare(const char* name, float height) { return UnitFlatSquare(name, height); }
// The strip is centred on x = 0, so `w` is half its width: the barrel's 0.07 makes it 0.14 wide.
Platform::MeshPtr VehicleStrip(const char* name, float height, float w, float z0, float z1) { return UnitFlatRect(name, height, -w, w, z0, z1); }

// The rate may be 0: the turret smoke passes that and lets its burst alone supply the particles.
Toolkit::ParticleLook VehicleStream(glm::vec4 color, float rate, float speed) {
    return Visuals::Presets.stream.Color(color).Rate(rate).Speed(speed);
}

// Built once, at the first call, and then shared by the templates as a constant. It works on a
// copy of the common placeholder controller, because adding the parameter to the original would
// give it to the other units too.
std::shared_ptr<const Platform::AnimatorController> VehicleAnimatorController() {
    static const std::shared_ptr<const Platform::AnimatorController> controller = [] {
        auto c = std::make_shared<Platform::AnimatorController>(*PlaceholderUnitAnimatorController());
        c->parameters.push_back({"AttackDirection", Platform::AnimatorParameterType::Float});
        return c;
    }();
    return controller;
}

// What every template shares: the unit frame, then the fit (each part as wide as the unit, the
// hull first), then the visual V with its sounds.
template <class V>
UnitFrameNodes VehicleFrame(Platform::Engine& engine, const std::string& name, const UnitTemplateLook& look, bool building) {
    // The nodes returned here are still open: callers go on configuring the root and adding parts
    // until they assemble the frame. Settings made later win, which is how BuildingPrefab turns
    // hasDeathAnimation off again after it is set here.
    UnitFrameNodes f = UnitFrame(engine, name, look,
                                 {.body = VehicleSquare("placeholder unit", look.height), .shadow = VehicleSquare("placeholder shadow", look.shadowHeight),
                                  .buildingPicture = building, .controller = VehicleAnimatorController()});
    f.root.With<VehicleModelFit>()
        .Configure<VehicleModelFit>([size = look.minimumSize](VehicleModelFit& fit) { fit.minimumSize = size; })
        .template With<V>()
        .template Configure<V>(UnitSounds(engine, name, look))
        .template Configure<V>([](V& visual) { visual.hasDeathAnimation = true; });
    f.body.Bind(&VehicleModelFit::parts);
    return f;
}

// Returns the same root so that the caller can chain its own clips onto it.
Node& VehicleAddLoopingSound(Node& root) {
    // On the unit's own root (which has no parent): the visual's ending removes it, not the clean-up.
    return root.With<Visuals::AudioCleanUp>().Configure<Visuals::AudioCleanUp>([](Visuals::AudioCleanUp& cleanUp) {
        cleanUp.shouldIgnoreDestruction = true;
        cleanUp.addLoopingAudioSource = true;
        // The pill box reads this name as well and gives it to the sources of its slits.
        cleanUp.loopingOutput = "SFX";
    });
}

// The vehicle's own parts: engine, treads, crew, and last of the model's parts the wreck.
template <class V>
void VehicleParts(Platform::Engine& engine, UnitFrameNodes& f, const std::string& name, const UnitTemplateLook& look,
                  const VehicleLook& vehicle) {
    // Tones are named after the unit, so each vehicle type asks for an idle and a running sound of
    // its own.
    Platform::PlaceholderAssets& assets = Platform::PlaceholderAssets::Of(engine);
    VehicleAddLoopingSound(f.root).Configure<V>([idle = assets.Tone(name + "EngineIdle", kVehicle.engineSeconds),
                                                 run = assets.Tone(name + "EngineRun", kVehicle.engineSeconds)](V& visual) {
        visual.engineIdleAudioClip = idle;
        visual.engineRunAudioClip = run;
    });

    // On the hull's object (in its scale): the wreck that replaces the hull raises no dust.
    f.bodyParts.push_back(Node("TreadDust").Position(kVehicle.dustAt).Particles(VehicleStream(kVehicleDust, kVehicle.dustRate, kVehicle.dustSpeed))
                              .Bind(&VehicleUnitVisualizer::moveEffects));
    // Start and end width are equal, so a track keeps its breadth along its whole length and just
    // fades.
    const Toolkit::TrailLook track{.time = kVehicle.trackSeconds, .minVertexDistance = kVehicle.trackVertexDistance,
                                   .startWidth = kVehicle.trackWidth, .endWidth = kVehicle.trackWidth, .startColor = kVehicle.trackStart,
                                   .endColor = kVehicle.trackEnd, .material = Unlit(name + " track", kVehicle.trackStart, kVehicle.trackQueue)};
    // The trails hang on the root and are not bound to the fit, so they lie 0.8 engine units apart
    // whatever the hull's size, and they remain when the wreck replaces the hull.
    for (const auto& [trackName, x] : {std::pair{"TrackLeft", -kVehicle.trackX}, std::pair{"TrackRight", kVehicle.trackX}})
        f.rootParts.push_back(Node(trackName).Position({x, kVehicle.trackHeight, kVehicle.trackBack}).Trail(track)
                                  .Bind(&VehicleUnitVisualizer::trackTrails));

    // Index 0 is red and index 1 blue, the order of look.sideColors; the visual receives the list
    // in that same order.
    std::vector<Platform::MaterialPtr> crewMaterials;
    // The white share is added to all four channels, so an opaque side colour keeps an alpha of
    // 0.5 + 0.5 = 1.
    for (int side = 0; side < 2; ++side)
        crewMaterials.push_back(Toolkit::MakeMaterial(Unlit(
            name + (side == 0 ? " crew red" : " crew blue"),
            look.sideColors[static_cast<size_t>(side)] * kVehicle.crewShade + glm::vec4(1.0f - kVehicle.crewShade), kVehicle.crewQueue)));
    f.root.Configure<V>([crewMaterials](V& visual) { visual.soldierMaterials = crewMaterials; });
    std::vector<Node> crew;
    for (int i = 0; i < vehicle.crew; ++i) {
        // Crew members stand 0.15 apart from the front backwards: z is 0.3 for the first and 0.3 -
        // 4 * 0.15 = -0.3 for the fifth. Each square is 0.12 long, which leaves a gap of 0.03. A
        // sixth would reach to -0.51, just past the hull's edge at -0.5.
        const float z = kVehicle.crewFront - kVehicle.crewStep * static_cast<float>(i);
        crew.push_back(Node("Crew" + std::to_string(i))
                           .Mesh(UnitFlatRect("placeholder crew", look.height + kVehicle.crewLift, -kVehicle.crewHalf, kVehicle.crewHalf,
                                              z - kVehicle.crewHalf, z + kVehicle.crewHalf),
                                 crewMaterials[1])
                           .Bind(&VehicleUnitVisualizer::soldierMeshes));
    }
    // The fit scales this parent and not the single members, so the row spreads with the hull and
    // keeps its proportions.
    f.modelParts.push_back(Node("Crew").Bind(&VehicleModelFit::parts).Children(std::move(crew)));
    // Must remain the last model part added here, because VehiclePrefab passes modelParts.back()
    // to TankParts as the wreck. It starts inactive, in the hull's place and at its height.
    f.modelParts.push_back(Node("Wreck").Active(false).Mesh(VehicleSquare("placeholder wreck", look.height), Unlit(name + " wreck", kVehicleCharcoal))
                               .Bind(&VehicleUnitVisualizer::destroyedModel).Bind(&VehicleModelFit::parts));
}

// Used for the live tank and the wreck alike, so the barrel keeps its shape when the turret is
// blown off. It reaches from -0.15 to 0.62 and so sticks out 0.12 beyond the front edge of a hull
// of side 1.
Platform::MeshPtr VehicleBarrel(const char* name, const UnitTemplateLook& look) {
    return VehicleStrip(name, look.height + kVehicle.barrelLift, kVehicle.barrelHalfWidth, kVehicle.barrelBack, kVehicle.barrelFront);
}

// The tank's: turret and barrel (with the caller's turret parts after it), body and capsule, the
// wreck's turret with the dust of its blowing off.
template <class V>
void TankParts(UnitFrameNodes& f, Node& wreck, const std::string& name, const UnitTemplateLook& look, const VehicleLook& vehicle,
               std::vector<Node> turretParts) {
    // On the hull's own object, sized with it and hidden with it when the wreck shows.
    const glm::vec4 dark = look.sideColors[1] * kVehicle.barrelShade + glm::vec4(0, 0, 0, 1.0f - kVehicle.barrelShade);
    // The caller's parts become children of the turret beside the barrel, so launch points and the
    // machine gun turn with it. The alpha added to `dark` makes up for the shading: 0.55 + 0.45 =
    // 1 for an opaque side colour.
    f.bodyParts.push_back(Node("Turret").Position({0.0f, kVehicle.turretLift, 0.0f}).Bind(&TankUnitVisualizer::turretTransform)
                              .Children(Node("Barrel").Mesh(VehicleBarrel("placeholder barrel", look), Unlit(name + " barrel", dark, kVehicle.barrelQueue)))
                              .Children(std::move(turretParts)));

    // Kinematic and without gravity, so the tank takes part in physics through its capsule but is
    // not pushed or pulled by it; its place remains that given to its transform.
    f.root.With<Platform::Rigidbody>().Configure<Platform::Rigidbody>([](Platform::Rigidbody& body) {
        body.isKinematic = true;
        body.useGravity = false;
    });
    // The capsule sits on the root, outside the fit, so its sizes hold in engine units. Raising
    // the centre by one radius rests it on the ground: with 0.6 it spans heights 0 to 1.2.
    f.root.With<Platform::CapsuleCollider>().Configure<Platform::CapsuleCollider>([vehicle](Platform::CapsuleCollider& capsule) {
        capsule.direction = kVehicle.capsuleAlongZ;
        capsule.radius = vehicle.capsuleRadius;
        capsule.height = vehicle.capsuleLength;
        capsule.center = {0.0f, vehicle.capsuleRadius, 0.0f};
    });
    f.root.Configure<V>([](V& tank) {
            tank.turretDestChance = kVehicle.turretDestChance;
            tank.turretDestForce = kVehicle.turretDestForce;
            tank.turretDestRadius = kVehicle.turretDestRadius;
            tank.turretDestLifetime = kVehicle.turretDestLifetime;
            tank.destructibleHitTickRate = kVehicle.destructibleHitTickRate;
            tank.physicsHitForce = kVehicle.physicsHitForce;
            tank.turretTurnSpeed = kVehicle.turretTurnSpeed;
            tank.turretResetTime = kVehicle.turretResetTime;
        });

    // The wreck turret stands as an imported model would, its local z axis up: its yaw is a turn
    // about that axis, and the barrel under it lies flat again.
    wreck.Children(Node("WreckTurretMount").Rotation(Toolkit::Turn(kVehicle.wreckMountTurn, {1, 0, 0})).Children(
        Node("WreckTurret")
            .With<Visuals::SinkAfterDelay>()
            .Configure<Visuals::SinkAfterDelay>([](Visuals::SinkAfterDelay& sink) {
                // Set on the turret's own object, so these values act on it apart from the rest of
                // the wreck.
                sink.sinkDuration = kVehicle.turretSinkDuration;
                sink.sinkSpeed = kVehicle.turretSinkSpeed;
            })
            .Bind(&TankUnitVisualizer::destroyedTurret)
            .Children(Node("WreckBarrel")
                          .Rotation(Toolkit::Turn(-kVehicle.wreckMountTurn, {1, 0, 0}))
                          .Mesh(VehicleBarrel("placeholder wreck barrel", look),
                                Unlit(name + " wreck barrel", kVehicleCharcoal * kVehicle.wreckBarrelShade, kVehicle.barrelQueue))
                          .CastShadows(true),
                      Node("TurretSmoke")
                          .Particles(VehicleStream(kVehicle.turretSmoke, 0.0f, 1.0f).Looping(false).Burst(kVehicle.turretSmokeBurst))
                          .Bind(&TankUnitVisualizer::turretDestSmoke))));
}

// Flames and scorched ground are two emitters, each bound to its own member of the visualizer. The
// scorch particles have speed 0 and stay where they appear, while the flames drift.
Node VehicleGroundFireNode() {
    using Fire = FlameTankGroundFireVisualizer;
    return Node("FlameTankGroundFire")
        .With<Fire>()
        .Configure<Fire>([](Fire& fire) {
            fire.scorchedWidth = kVehicle.scorchedWidth;
            fire.scorchedLength = kVehicle.scorchedLength;
        })
        .Children(Node("Fire").Particles(VehicleStream(kVehicleFire, kVehicle.groundFireRate, kVehicle.groundFireSpeed).Shape(VehicleShape::Box))
                      .Bind(&Fire::fireEffect),
                  Node("ScorchedGround")
                      .Particles(VehicleStream(kVehicle.scorched, kVehicle.scorchedRate, 0.0f).Shape(VehicleShape::Box).Size(kVehicle.scorchedSize))
                      .Bind(&Fire::scorchedGroundEffect));
}

// Serves both the flame tank's template and the public FlameTankGroundFireTemplate, so the two
// give the same fire.
Platform::Prefab VehicleGroundFirePrefab() { return Toolkit::PrefabOf(VehicleGroundFireNode()); }

// The name, look and table row are worked out now and captured by value, because the returned
// function may run long after `look` is gone. The engine is known only from the root passed in, so
// materials, sounds and nodes have to wait until then.
template <class Visual>
Platform::Prefab VehiclePrefab(int32_t unitId, const UnitTemplateLook& look) {
    const std::string name = VehicleTemplateName(unitId);
    const VehicleLook vehicle = VehicleLookOf(unitId);
    return [name, look, vehicle](Platform::GameObject& root) {
        Platform::Engine& engine = root.engine();
        UnitFrameNodes f = VehicleFrame<Visual>(engine, name, look, false);
        VehicleParts<Visual>(engine, f, name, look, vehicle);
        // These branches name members that exist just in certain visualizer classes. As `if
        // constexpr` they are dropped for other classes, where a plain `if` would not compile.
        if constexpr (std::is_base_of_v<TankUnitVisualizer, Visual>) {
            std::vector<Node> turret;
            if constexpr (std::is_same_v<Visual, SuperHeavyTankUnitVisualizer>) {
                // The order of the pairs is the order of binding: the main launch point on the
                // centre line first, then the secondary one 0.15 to its side.
                for (const auto& [launchName, x] : {std::pair{"LaunchMain", 0.0f}, std::pair{"LaunchSecondary", kVehicle.secondaryLaunchX}})
                    turret.push_back(Node(launchName).Position({x, kVehicle.launchHeight, kVehicle.launchFront})   // in the hull's scale
                                         .Bind(&SuperHeavyTankUnitVisualizer::projectileLaunchTransforms));
            }
            if constexpr (std::is_same_v<Visual, HalfTrackUnitVisualizer>) {
                // A child of the turret, so the gun's fire points wherever the turret does.
                turret.push_back(Node("MachineGunFire").Position(kVehicle.halfTrackGunAt).Particles(Visuals::Presets.muzzleFire.Color(kVehicleFire))
                                     .Bind(&HalfTrackUnitVisualizer::attackEffect));
                f.root.Configure<Visual>([clip = Platform::PlaceholderAssets::Of(engine).Tone(name + "MachineGun", kVehicle.gunSeconds)](Visual& visual) {
                    visual.machinegunAudioClip = clip;
                    visual.machinegunOutputGroup = "SFX";
                    visual.machinegunAudioPitchRange = kVehicle.gunPitchRange;
                });
            }
            // The wreck is passed as a reference into modelParts, so TankParts must not add to
            // that list: growing it could move the nodes and leave the reference dangling. It adds
            // to bodyParts instead.
            TankParts<Visual>(f, f.modelParts.back(), name, look, vehicle, std::move(turret));
        }
        if constexpr (std::is_same_v<Visual, FlameTankUnitVisualizer>)
            f.root.Configure<Visual>([](Visual& visual) { visual.groundFireVisualizerTemplate = VehicleGroundFirePrefab(); });
        // Assembling consumes the frame, so changes to `f` have to come before this line.
        BuildUnit(root, std::move(f).Assemble());
    };
}

// Works like VehiclePrefab, with the building flag set for the frame and without treads, crew or
// wreck. The branches further down add what just the nest or the pill box has.
template <class Visual>
Platform::Prefab BuildingPrefab(int32_t unitId, const UnitTemplateLook& look) {
    const std::string name = VehicleTemplateName(unitId);
    return [name, look](Platform::GameObject& root) {
        Platform::Engine& engine = root.engine();
        Platform::PlaceholderAssets& assets = Platform::PlaceholderAssets::Of(engine);
        UnitFrameNodes f = VehicleFrame<Visual>(engine, name, look, true);
        std::vector<Platform::MaterialPtr> ruins;
        // Red comes first, matching the index BuildingUnitVisualizer::Init derives from the team
        // side. A side channel of 1.0 over the charcoal's 0.18 gives 0.7 * 0.18 + 0.3 * 1.0 =
        // 0.426, dark but still telling the sides apart.
        for (int side = 0; side < 2; ++side)
            ruins.push_back(Toolkit::MakeMaterial(Unlit(name + (side == 0 ? " ruin red" : " ruin blue"),
                                                        kVehicleCharcoal * kVehicle.ruinShade +
                                                            look.sideColors[static_cast<size_t>(side)] * (1.0f - kVehicle.ruinShade))));
        f.root.Configure<Visual>([ruins](Visual& visual) {
            visual.hasDeathAnimation = false;
            visual.spawnRiseDuration = kVehicle.spawnRiseDuration;
            visual.spawnRiseOffset = kVehicle.spawnRiseOffset;
            visual.spawnRiseCurve = Platform::AnimationCurve::EaseInOut();
            visual.destroyedMaterials = ruins;
        });
        // Not made inactive here, unlike the vehicles' wreck: Init hides the ruin itself. Init
        // also replaces the plain charcoal with the side's material from destroyedMaterials.
        f.modelParts.push_back(Node("Destroyed").Mesh(VehicleSquare("placeholder ruin", look.height), Unlit(name + " ruin red", kVehicleCharcoal))
                                   .Bind(&BuildingUnitVisualizer::destroyedMesh).Bind(&VehicleModelFit::parts));

        if constexpr (std::is_same_v<Visual, MachineGunNestUnitVisualizer>) {
            // The clean-up component is more than bookkeeping for the nest: PlayMachinegunEffects
            // takes its looping source from there, and without one the gun fires silently.
            VehicleAddLoopingSound(f.root).Configure<Visual>([clip = assets.Tone(name + "MachineGun", kVehicle.gunSeconds)](Visual& visual) {
                visual.machinegunAudioClip = clip;
            });
            // Beside the model, not under it: they stay on the ground while the model rises.
            f.rootParts.push_back(Node("SandBags")
                                      .Mesh(VehicleStrip("placeholder sandbags", look.height * kVehicle.sandbagsHeight, kVehicle.sandbagsHalf,
                                                         -kVehicle.sandbagsHalf, kVehicle.sandbagsHalf),
                                            Unlit(name + " sandbags", kVehicleSand, kVehicle.sandbagsQueue))
                                      .Bind(&VehicleModelFit::parts)
                                      .Bind(&Visual::sandBags));
            // Three nested levels match the aiming in OnFrame: the root turns level, the muzzle in
            // it tilts to the target, and the fire follows both. As a model part the gun rises
            // with the nest, unlike the sandbags.
            f.modelParts.push_back(Node("GunRoot").Position(kVehicle.gunRootAt).Bind(&Visual::attackEffectRoot).Children(
                Node("Muzzle").Position(kVehicle.muzzleAt).Bind(&Visual::attackEffectMuzzle).Children(
                    Node("MachineGunFire").Particles(Visuals::Presets.muzzleFire.Color(kVehicleFire)).Bind(&Visual::attackEffect))));
        }
        if constexpr (std::is_same_v<Visual, PillBoxUnitVisualizer>) {
            // SetupAttackEffects makes sounds only where it finds this clean-up component, so the
            // pill box needs it even though each slit gets a source of its own.
            VehicleAddLoopingSound(f.root).Configure<Visual>(
                [clips = std::vector{assets.Tone(name + "SlitA", kVehicle.gunSeconds), assets.Tone(name + "SlitB", kVehicle.gunSeconds)}](Visual& visual) {
                    // Kept as a prefab and not added as a node, since the number of slits is known
                    // only from the unit's stats. It is instantiated once per attack position at
                    // the first attack, each time drawing one of the two clips.
                    visual.attackEffectTemplate = Toolkit::PrefabOf(Node("SlitFire").Particles(Visuals::Presets.muzzleFire.Color(kVehicleFire)));
                    visual.attackClips = clips;
                    visual.attackAudioPitchRange = kVehicle.gunPitchRange;
                });
        }
        BuildUnit(root, std::move(f).Assemble());
    };
}

}  // namespace

// Reads the same table as the prefabs, so the kind reported and the visual built agree.
VehicleTemplateKind VehicleTemplateKindOf(int32_t unitId) noexcept { return VehicleLookOf(unitId).kind; }

Platform::Prefab FlameTankGroundFireTemplate() { return VehicleGroundFirePrefab(); }

// Returns null for a unit that has no row in the table, so callers must test the prefab before
// using it. Nothing is built yet at this point; the choice of class is all that happens.
Platform::Prefab VehicleUnitVisualizerTemplate(int32_t unitId, const UnitTemplateLook& look) {
    using K = VehicleTemplateKind;
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when a kind is added.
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
    // Covers a value outside the listed kinds, which an enum variable can hold in C++.
    return nullptr;
}

}  // namespace Quarrystone::Drovn::Game
