/*
 * Builds the node trees that show nine infantry unit ids. InfantryUnitVisualizerTemplate picks a
 * builder by id and returns a prefab that runs it later, on the object it is given. A builder
 * starts from InfantryFrame, which puts the unit's visualizer class on the root, then adds props
 * and effect nodes to the model or the root and binds them to fields of that class before Assemble
 * uses up the frame. Sizes, offsets, times and most colours come from the one constant table
 * kInfantry. The two animator controllers are made on first use and shared from then on.
 */
#include "visuals/units/infantry/infantry_templates.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "platform/assets/assets.h"
#include "platform/render/lines.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "rules/names.h"
#include "ui/toolkit/builder.h"
#include "visuals/effects/effect_player.h"
#include "visuals/effects/line_effects.h"
#include "visuals/projectiles/projectile_templates.h"
#include "visuals/units/animation_hashes.h"
#include "visuals/units/infantry/sweep_visualizers.h"
#include "visuals/units/infantry/weapon_mode_visualizers.h"
#include "visuals/visual_presets.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;

constexpr glm::vec4 kInfantryGunMetal{0.18f, 0.18f, 0.2f, 1.0f};
constexpr glm::vec4 kInfantryWood{0.45f, 0.3f, 0.15f, 1.0f};
constexpr glm::vec4 kInfantryToolGrey{0.65f, 0.65f, 0.7f, 1.0f};
constexpr glm::vec4 kInfantryOlive{0.35f, 0.4f, 0.2f, 1.0f};
constexpr glm::vec4 kInfantryCharge{1.0f, 0.55f, 0.1f, 1.0f};
constexpr glm::vec4 kInfantryFlame{1.0f, 0.5f, 0.1f, 1.0f};

// A prop: a flat coloured rectangle on the model, offset (x, z) from its centre, a little above the body.
struct InfantryPropLook {
    // A literal, so that the table below can be constexpr. It ends up as the name of the node, its
    // mesh and its material.
    const char* name;
    // The second component of both vectors runs along the scene's z: size is width by length, not
    // width by height.
    glm::vec2 at, size;
    glm::vec4 color;
};

// Every number of the soldiers' templates: their props, the effects they carry, the lines they draw.
constexpr struct {
    // Keeps a prop out of the body's own plane, where the two flat meshes would fight for the same
    // depth.
    float propLift = 0.01f;   // of a prop above the body
    InfantryPropLook rifleHand{"RifleHand", {0.3f, 0.25f}, {0.1f, 0.55f}, kInfantryWood};
    // The same rifle as in the hand with width and length swapped, so that it lies across the body
    // instead of along it.
    InfantryPropLook rifleBack{"RifleBack", {0.0f, -0.38f}, {0.55f, 0.1f}, kInfantryWood};
    InfantryPropLook toolHand{"ToolHand", {-0.3f, 0.25f}, {0.15f, 0.3f}, kInfantryToolGrey};
    InfantryPropLook toolBack{"ToolBack", {0.0f, -0.25f}, {0.3f, 0.12f}, kInfantryToolGrey};
    InfantryPropLook smgInHand{"SmgInHand", {0.28f, 0.25f}, {0.1f, 0.4f}, kInfantryGunMetal};
    InfantryPropLook explosiveInHand{"ExplosiveInHand", {0.0f, 0.3f}, {0.25f, 0.18f}, kInfantryCharge};
    InfantryPropLook cap{"Cap", {0.0f, 0.0f}, {0.25f, 0.25f}, kInfantryOlive};
    InfantryPropLook pistol{"Pistol", {0.28f, 0.25f}, {0.1f, 0.2f}, kInfantryGunMetal};
    InfantryPropLook radio{"Radio", {0.0f, -0.3f}, {0.3f, 0.2f}, kInfantryOlive};
    InfantryPropLook gunnerRifle{"Rifle", {0.28f, 0.2f}, {0.1f, 0.55f}, kInfantryWood};
    InfantryPropLook grenadierRifle{"Rifle", {0.28f, 0.2f}, {0.1f, 0.5f}, kInfantryWood};
    InfantryPropLook machineGun{"MachineGun", {0.28f, 0.25f}, {0.12f, 0.6f}, kInfantryGunMetal};
    InfantryPropLook fuelTank{"FuelTank", {0.0f, -0.32f}, {0.35f, 0.2f}, kInfantryOlive};
    InfantryPropLook sniperRifle{"Rifle", {0.28f, 0.3f}, {0.08f, 0.7f}, kInfantryGunMetal};
    InfantryPropLook arm{"Arm", {0.0f, 0.0f}, {0.12f, 0.9f}, kInfantryWood};
    // The AT gunner's grenades by side, on the rifle's muzzle (a little above it) and on the back.
    glm::vec2 rifleGrenadeAt{0.28f, 0.52f}, backGrenadeAt{0.0f, -0.35f}, sideGrenadeAt{-0.3f, 0.0f}, grenadeSize{0.16f, 0.16f};
    // Comes on top of propLift. The grenade (z 0.44 to 0.60) overlaps the end of the gunner's
    // rifle (z up to 0.475), so at equal height the two would share a plane.
    float rifleGrenadeLift = 0.005f;
    // The commando's charge.
    glm::vec2 chargeSize{0.3f, 0.3f};
    // Used as the mesh height as it stands: the charge is an object of its own, with no body under
    // it to add a lift to.
    float chargeHeight = 0.08f;
    glm::vec4 fuseColor{1.0f, 0.9f, 0.4f, 1.0f};
    float fuseSize = 0.1f, fuseSpeed = 0.5f;
    float explosionSeconds = 0.8f, explosionSize = 0.6f;
    float placedSeconds = 0.2f, explodeSeconds = 0.5f;
    // A soldier's blast: how fast and far its motes fly.
    float blastSpeed = 1.5f, blastRadius = 0.5f;
    int blastCount = 16;
    // The radioman's strike: its line, dots and reticle.
    float strikeLineWidth = 0.3f, strikeLineHideDelay = 1.0f, strikeDotSize = 0.6f;
    // The radius and a speed of 0 replace the blast's values for the reticle; only the count of
    // motes is kept from the blast.
    float reticleSeconds = 1.0f, reticleSize = 0.5f, reticleRadius = 1.5f;
    // The flame's sweep from one edge of the arc to the other.
    float flameAhead = 0.4f, flameSize = 0.3f, flameStart = 0.2f, flameStop = 0.8f;
    // The war hero's gun.
    glm::vec4 gunFireColor{1.0f, 0.85f, 0.3f, 1.0f};
    float gunFireSize = 0.15f, machineGunSeconds = 0.5f;
    // The sniper's aim.
    glm::vec3 aimAt{0.28f, 0.1f, 0.6f};
    float aimWidth = 0.05f;
    glm::vec4 aimColor{1.0f, 0.2f, 0.2f, 0.8f};
    // Nothing stops a wind-up effect: the line ends by itself a while after the shot (0.8 s into the aim).
    float aimLineLife = 1.2f;
    float retractSeconds = 0.3f;
    // Shared by the commando's charge and the war hero's machine-gun loop.
    float spatialBlend = 1.0f;
} kInfantry;

// The id indexes the name table unchecked, so it must be a valid unit id. The one caller asks only
// after its switch has accepted the id.
std::string InfantryUnitName(int32_t unitId) {
    return std::string(SharedDataDefinitions::Names::UnitNames[static_cast<size_t>(unitId)]);
}

// A flat rectangle of width × length (engine units) at height y, centred on its object.
Platform::MeshPtr InfantryRect(const std::string& name, float width, float length, float y) {
    // Half extents on both sides of zero keep the object's origin in the middle: a width of 0.1
    // runs from x -0.05 to 0.05.
    const float w = width / 2, l = length / 2;
    return UnitFlatRect(name, y, -w, w, -l, l);
}

// The height goes into the mesh and not into the node's position: the object stays at y 0, and
// at.y becomes its z. A mesh and an unlit material are made for the prop, both under its name.
Node InfantryProp(const std::string& name, glm::vec2 at, glm::vec2 size, glm::vec4 color, float height) {
    return Node(name).Position({at.x, 0.0f, at.y}).Mesh(InfantryRect(name, size.x, size.y, height), Toolkit::Unlit(name, color))
               .CastShadows(true);
}
Node InfantryProp(const InfantryPropLook& prop, float height) { return InfantryProp(prop.name, prop.at, prop.size, prop.color, height); }

// Returns a look that callers may go on changing: the radioman's reticle sets its own radius and
// speed on the result.
Toolkit::ParticleLook InfantryBlast(glm::vec4 color, float seconds, float size) {
    return Visuals::Presets.burst.Seconds(seconds).Speed(kInfantry.blastSpeed).Burst(kInfantry.blastCount).Radius(kInfantry.blastRadius)
        .Size(size).Color(color);
}

// The frame of the plain placeholder unit with the soldier's visual V and the fit; infantry come
// and go without bursts.
template <class V>
UnitFrameNodes InfantryFrame(Platform::Engine& engine, const std::string& name, const UnitTemplateLook& look,
                             std::shared_ptr<const Platform::AnimatorController> controller = InfantryAnimatorController()) {
    // Body and shadow are 1 by 1 rectangles, each at its own height, so the props' offsets and
    // sizes read as fractions of the body's side. The rifle in the hand at x 0.3, for example, has
    // its centre 0.2 inside the edge at 0.5. The controller is a parameter because the trebuchet
    // brings its own.
    UnitFrameNodes f = UnitFrame(engine, name, look,
                                 {.body = InfantryRect("placeholder unit", 1.0f, 1.0f, look.height),
                                  .shadow = InfantryRect("placeholder shadow", 1.0f, 1.0f, look.shadowHeight),
                                  .spawnBurst = std::nullopt, .deathBurst = std::nullopt, .controller = std::move(controller)});
    // The visual V and the fit both sit on the root, where the builders' later Configure and Bind
    // calls for V expect them. The minimum size is captured by value, so the lambda keeps no
    // reference to look.
    f.root.template With<V>()
        .template Configure<V>(UnitSounds(engine, name, look))
        .template Configure<V>([](V& visual) { visual.hasDeathAnimation = true; })
        .template With<PlaceholderUnitModel>()
        .template Configure<PlaceholderUnitModel>([size = look.minimumSize](PlaceholderUnitModel& fit) { fit.minimumSize = size; });
    // Hands the body node to the fit component that was just put on the root.
    f.body.Bind(&PlaceholderUnitModel::body);
    return f;
}

// The common plane of the props. A part that overlaps a prop needs a lift of its own on top, as
// the AT gunner's rifle grenade has.
float PropHeight(const UnitTemplateLook& look) { return look.height + kInfantry.propLift; }

// The flame on its sweep transform, turning from one edge of the arc to the other.
template <class V>
Node InfantryFlameSweep(Node& root, float height) {
    // Does two things: it sets the sweep's curve and limits on the visual at the root, and it
    // returns the node to be swept. The caller still has to add that node to the model. V must
    // have a FlameSweepParts member named sweep.
    root.Configure<V>([](V& visual) {
        // The curve goes from -1 to 1 while time goes from 0 to 1, and the slope of 2 at both ends
        // makes it a straight line. SweepStep multiplies the value by the half arc, so a half arc
        // of 30 degrees turns the flame evenly from -30 to 30.
        visual.sweep.flameSweepCurve = Platform::AnimationCurve({{0.0f, -1.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 2.0f, 2.0f}});
        // Start and stop are shares of the sweep and not seconds: with 0.2 and 0.8, a sweep of 2
        // seconds has its flame on from about 0.4 s to 1.6 s.
        visual.sweep.flameEffectStart = kInfantry.flameStart;
        visual.sweep.flameEffectStop = kInfantry.flameStop;
    });
    // The sweep node is the pivot and the flame is its child without an offset, so turning the
    // node changes the flame's direction and not its place.
    return Node("FlameSweep").Position({0.0f, height, kInfantry.flameAhead}).Bind(&V::sweep, &FlameSweepParts::flameSweepTransform)
               .Children(Node("Flame").Particles(Visuals::Presets.jet.Color(kInfantryFlame).Size(kInfantry.flameSize))
                                       .Bind(&V::sweep, &FlameSweepParts::flameEffect));
}

// The charge a commando places: its fuse sparks, the explosion, the block hidden at the blast.
Platform::Prefab CommandoChargeTemplate(const std::string& name) {
    // The prefab runs when a charge is instantiated, long after the builder's arguments are gone,
    // so it holds its own copy of the name and takes the engine from the object it is given.
    return [name](Platform::GameObject& root) {
        Platform::PlaceholderAssets& assets = Platform::PlaceholderAssets::Of(root.engine());
        using Charge = CommandoExplosiveVisualizer;
        // Builds on the given object itself instead of adding a child, so the charge's component
        // can be found directly on the instantiated object.
        Toolkit::BuildOn(root, Node("CommandoExplosive")
            .With<Charge>()
            .Configure<Charge>([placed = assets.Tone(name + "ChargePlaced", kInfantry.placedSeconds),
                                explode = assets.Tone(name + "ChargeExplode", kInfantry.explodeSeconds)](Charge& charge) {
                charge.audioClipOnStart = placed;
                // The explosion takes a list of clips; here it holds a single one.
                charge.audioClipOnExplode = {explode};
            })
            .With<Platform::AudioSource>()
            .Configure<Platform::AudioSource>([](Platform::AudioSource& source) { source.spatialBlend = kInfantry.spatialBlend; })
            .Bind(&Charge::audioSource)
            .Children(InfantryProp("Charge", {0.0f, 0.0f}, kInfantry.chargeSize, kInfantryCharge, kInfantry.chargeHeight)
                          .Bind(&Charge::disableOnExplode),
                      // Burning from the placing on.
                      Node("Fuse").Particles(Visuals::Presets.jet.Color(kInfantry.fuseColor).Size(kInfantry.fuseSize).PlayOnAwake()
                                                 .Speed(kInfantry.fuseSpeed)).Bind(&Charge::fuseEffect),
                      Node("Explosion").Particles(InfantryBlast(kInfantryCharge, kInfantry.explosionSeconds, kInfantry.explosionSize))
                          .Bind(&Charge::explodeEffect)));
    };
}

// Rifle and tool are each built twice, in the hand and on the back. All four props exist from the
// start, so the visual changes between work and fight by showing and hiding them, with nothing to
// move or create.
Node BuildCombatEngineer(Platform::Engine& engine, const std::string& name, const UnitTemplateLook& look) {
    using V = CombatEngineerUnitVisualizer;
    UnitFrameNodes f = InfantryFrame<V>(engine, name, look);
    const float h = PropHeight(look);
    f.modelParts.push_back(InfantryProp(kInfantry.rifleHand, h).Bind(&V::rifleHand));
    f.modelParts.push_back(InfantryProp(kInfantry.rifleBack, h).Bind(&V::rifleBack));
    f.modelParts.push_back(InfantryProp(kInfantry.toolHand, h).Bind(&V::toolHand));
    f.modelParts.push_back(InfantryProp(kInfantry.toolBack, h).Bind(&V::toolBack));
    // Assemble takes the frame as an rvalue and leaves f used up. Parts and root settings have to
    // be added before this line, here and in the other builders.
    return std::move(f).Assemble();
}

Node BuildCommando(Platform::Engine& engine, const std::string& name, const UnitTemplateLook& look) {
    using V = CommandoUnitVisualizer;
    UnitFrameNodes f = InfantryFrame<V>(engine, name, look);
    const float h = PropHeight(look);
    // Stores only the recipe of the charge. Its nodes and tones come into being when the prefab is
    // instantiated.
    f.root.Configure<V>([charge = CommandoChargeTemplate(name)](V& v) { v.explosiveTemplate = charge; });
    // Bound twice: the node fills its own slot and also joins the stealthMeshes list. A new prop
    // that should follow the commando's stealth look needs that second binding too.
    f.modelParts.push_back(InfantryProp(kInfantry.smgInHand, h).Bind(&V::smgInHand).Bind(&V::stealthMeshes));
    f.modelParts.push_back(InfantryProp(kInfantry.explosiveInHand, h).Bind(&V::explosiveInHand).Bind(&V::stealthMeshes));
    // The cap has no slot of its own; the visual reaches it only through the stealthMeshes list.
    f.modelParts.push_back(InfantryProp(kInfantry.cap, h).Bind(&V::stealthMeshes));
    return std::move(f).Assemble();
}

Node BuildRadioman(Platform::Engine& engine, const std::string& name, const UnitTemplateLook& look) {
    using V = RadiomanUnitVisualizer;
    UnitFrameNodes f = InfantryFrame<V>(engine, name, look);
    const float h = PropHeight(look);
    f.modelParts.push_back(InfantryProp(kInfantry.pistol, h).Bind(&V::pistol));
    f.modelParts.push_back(InfantryProp(kInfantry.radio, h).Bind(&V::radio));
    std::vector<Platform::MaterialPtr> dots;
    // One material per side, red at index 0 and blue at index 1, the same order as
    // look.sideColors.
    for (int side = 0; side < 2; ++side)
        dots.push_back(Toolkit::MakeMaterial(Toolkit::Unlit(name + (side == 0 ? " strike dot red" : " strike dot blue"),
                                                            look.sideColors[static_cast<size_t>(side)])));
    // Colours and materials are captured by value, since look is only a reference here. Both lists
    // given to the visual are indexed by side, so they have to keep the same order.
    f.root.Configure<V>([colors = look.sideColors, dots](V& v) {
        v.airStrikeEffectColors = {colors[0], colors[1]};
        v.airStrikeLineHideDelay = kInfantry.strikeLineHideDelay;
        v.airStrikeDotMaterials = dots;
    });
    // The line, the dots and the reticle go under the root and not under the model, unlike the
    // pistol and the radio: they mark the strike and are no part of the soldier.
    f.rootParts.push_back(Node("AirStrikeLine").With<Platform::LineRenderer>()
        .Configure<Platform::LineRenderer>([](Platform::LineRenderer& line) {
            line.startWidth = line.endWidth = kInfantry.strikeLineWidth;
            line.sortingLayerName = "Effects";
        })
        .Bind(&V::airStrikeLine));
    // Pairs each node name with the field it fills, so that the two dots are built alike. Both
    // start with the material of side 1; the visual holds the materials of both sides in
    // airStrikeDotMaterials.
    for (const auto& [dot, slot] : {std::pair{"AirStrikeStartDot", &V::airStrikeStartDot}, std::pair{"AirStrikeEndDot", &V::airStrikeEndDot}})
        f.rootParts.push_back(Node(dot).Mesh(InfantryRect(dot, kInfantry.strikeDotSize, kInfantry.strikeDotSize, 0.0f), dots[1])
                                  .CastShadows(true).SortingLayer("Effects").Bind(slot));
    // Starts from the blast and overrides it: radius 1.5 instead of 0.5 and speed 0 instead of
    // 1.5. The 16 motes stay where they appear instead of flying apart.
    f.rootParts.push_back(Node("AirStrikeReticle")
        .Particles(InfantryBlast(glm::vec4(1.0f), kInfantry.reticleSeconds, kInfantry.reticleSize).Radius(kInfantry.reticleRadius).Speed(0.0f))
        .Bind(&V::airStrikeReticle));
    return std::move(f).Assemble();
}

Node BuildATGunner(Platform::Engine& engine, const std::string& name, const UnitTemplateLook& look) {
    using V = ATGunnerUnitVisualizer;
    UnitFrameNodes f = InfantryFrame<V>(engine, name, look);
    const float h = PropHeight(look);
    // The rifle is bound to no field, so the visual has no handle by which to hide it.
    f.modelParts.push_back(InfantryProp(kInfantry.gunnerRifle, h));
    // Each pass adds one grenade to each of the two lists, so the index in a list is the side: 0
    // red, 1 blue.
    for (int side = 0; side < 2; ++side) {
        const glm::vec4 color = look.sideColors[static_cast<size_t>(side)];
        const std::string suffix = side == 0 ? "Red" : "Blue";
        // Both sides' grenades lie at the same spot, so only one of them should be visible at a
        // time. The suffix keeps the names of nodes, meshes and materials apart.
        f.modelParts.push_back(InfantryProp("RifleGrenade" + suffix, kInfantry.rifleGrenadeAt, kInfantry.grenadeSize, color,
                                            h + kInfantry.rifleGrenadeLift).Bind(&V::teamColorGrenades));
        f.modelParts.push_back(InfantryProp("BackGrenade" + suffix, kInfantry.backGrenadeAt, kInfantry.grenadeSize, color, h)
                                   .Bind(&V::teamColorBackGrenades));
    }
    return std::move(f).Assemble();
}

Node BuildGrenadier(Platform::Engine& engine, const std::string& name, const UnitTemplateLook& look) {
    using V = GrenadierUnitVisualizer;
    UnitFrameNodes f = InfantryFrame<V>(engine, name, look);
    const float h = PropHeight(look);
    // The visual's FireAttack throws nothing while this template is empty.
    f.root.Configure<V>([](V& v) { v.grenadeTemplate = GrenadeTemplate(); });
    f.modelParts.push_back(InfantryProp(kInfantry.grenadierRifle, h));
    // The order matters: GrenadierUnitVisualizer::Init shows the grenade whose index equals
    // TeamSide, so swapping the two would give each side the other's colour.
    for (int side = 0; side < 2; ++side)
        f.modelParts.push_back(InfantryProp(side == 0 ? "SideGrenadeRed" : "SideGrenadeBlue", kInfantry.sideGrenadeAt, kInfantry.grenadeSize,
                                            look.sideColors[static_cast<size_t>(side)], h).Bind(&V::teamColorGrenades));
    return std::move(f).Assemble();
}

Node BuildWarHero(Platform::Engine& engine, const std::string& name, const UnitTemplateLook& look) {
    using V = WarHeroUnitVisualizer;
    UnitFrameNodes f = InfantryFrame<V>(engine, name, look);
    const float h = PropHeight(look);
    // The tone is made once while the unit is built, and the lambda carries the finished clip.
    f.root.Configure<V>([clip = Platform::PlaceholderAssets::Of(engine).Tone(name + "MachineGunLoop", kInfantry.machineGunSeconds)](V& v) {
        // The clip goes to the visual and not to the audio source: PlayMachinegunEffects puts it
        // on the source just before playing.
        v.machinegunAudioClip = clip;
        v.grenadeTemplate = GrenadeTemplate();
    });
    // The fire is a child of the gun, so it follows the prop. Its playing state also tells the
    // visual whether the gun is already firing.
    f.modelParts.push_back(InfantryProp(kInfantry.machineGun, h).Children(
        Node("MachineGunFire").Particles(Visuals::Presets.jet.Color(kInfantry.gunFireColor).Size(kInfantry.gunFireSize)).Bind(&V::attackEffect)));
    f.modelParts.push_back(Node("MachineGunSource").With<Platform::AudioSource>()
        .Configure<Platform::AudioSource>([](Platform::AudioSource& loop) {
            loop.spatialBlend = kInfantry.spatialBlend;
            // A looping source does not end by itself; StopMachineGunEffects has to silence it.
            loop.loop = true;
        })
        .Bind(&V::machinegunAudioSource));
    // The call also configures the visual on f.root, so it has to come before Assemble moves the
    // frame away.
    f.modelParts.push_back(InfantryFlameSweep<V>(f.root, h));
    return std::move(f).Assemble();
}

Node BuildFlamethrower(Platform::Engine& engine, const std::string& name, const UnitTemplateLook& look) {
    using V = FlamethrowerUnitVisualizer;
    UnitFrameNodes f = InfantryFrame<V>(engine, name, look);
    // The tank is plain decoration, bound to nothing. What the visual drives is the sweep node
    // added next.
    f.modelParts.push_back(InfantryProp(kInfantry.fuelTank, PropHeight(look)));
    f.modelParts.push_back(InfantryFlameSweep<V>(f.root, PropHeight(look)));
    return std::move(f).Assemble();
}

Node BuildSniper(Platform::Engine& engine, const std::string& name, const UnitTemplateLook& look) {
    using V = SniperUnitVisualizer;
    UnitFrameNodes f = InfantryFrame<V>(engine, name, look);
    f.modelParts.push_back(InfantryProp(kInfantry.sniperRifle, PropHeight(look)));
    // Three components share this node. The targeted line is bound to the visual, which sets its
    // end point, and to the effect player, which plays it. The player in turn is bound as a
    // wind-up effect of the base class, so the line starts with the unit's wind-up and needs no
    // call of its own in the sniper's visual.
    f.modelParts.push_back(Node("AimLine")
        .Position(kInfantry.aimAt)
        .With<Platform::LineRenderer>()
        .Configure<Platform::LineRenderer>([](Platform::LineRenderer& line) {
            line.startWidth = line.endWidth = kInfantry.aimWidth;
            line.startColor = line.endColor = kInfantry.aimColor;
            line.sortingLayerName = "Effects";
        })
        .With<Visuals::TargetedLineRenderer>()
        .Configure<Visuals::TargetedLineRenderer>([](Visuals::TargetedLineRenderer& targeted) { targeted.lineLifeTime = kInfantry.aimLineLife; })
        .Bind(&V::attackLineRenderers)
        .With<Visuals::EffectPlayer>()
        .Bind(&Visuals::EffectPlayer::targetedLineRenderers)
        .Bind(&UnitVisualizer::attackWindupEffects));
    return std::move(f).Assemble();
}

Node BuildTrebuchet(Platform::Engine& engine, const std::string& name, const UnitTemplateLook& look) {
    using V = TrebuchetUnitVisualizer;
    // The trebuchet needs its own controller, since the arm's sound hangs on an event in the
    // attack animation.
    UnitFrameNodes f = InfantryFrame<V>(engine, name, look, TrebuchetAnimatorController());
    f.modelParts.push_back(InfantryProp(kInfantry.arm, PropHeight(look)));
    f.root.Configure<V>([clip = Platform::PlaceholderAssets::Of(engine).Tone(name + "Retract", kInfantry.retractSeconds)](V& v) {
        v.retractClip = clip;
    });
    // The animator is on the root: the handler sits beside it.
    f.root.With<TrebuchetAnimationEventHandler>().Bind(&TrebuchetAnimationEventHandler::unitViz);
    return std::move(f).Assemble();
}

}  // namespace

// Built on the first call and kept for the life of the program; later calls return the same
// object. It is handed out as const because the units share it.
std::shared_ptr<const Platform::AnimatorController> InfantryAnimatorController() {
    static const std::shared_ptr<const Platform::AnimatorController> controller = [] {
        // A copy, so that adding the parameter leaves the plain placeholder controller as it is
        // for the other units.
        auto c = std::make_shared<Platform::AnimatorController>(*PlaceholderUnitAnimatorController());
        c->parameters.push_back({"AnimMode", Platform::AnimatorParameterType::Float});
        return std::shared_ptr<const Platform::AnimatorController>(std::move(c));
    }();
    return controller;
}

// Starts from a copy of the infantry controller, so "AnimMode" is there too, and the event reaches
// no other infantry.
std::shared_ptr<const Platform::AnimatorController> TrebuchetAnimatorController() {
    static const std::shared_ptr<const Platform::AnimatorController> controller = [] {
        auto c = std::make_shared<Platform::AnimatorController>(*InfantryAnimatorController());
        const int attack = c->StateIndex("Attack");
        // A controller without an "Attack" state gets no event: the unit still animates, but the
        // arm makes no sound.
        if (attack >= 0) {
            Platform::AnimatorStateDef& state = c->states[static_cast<size_t>(attack)];
            // The event sits a third into the state: an attack state of 1.5 seconds raises it at
            // 0.5. The name has to equal the one that
            // TrebuchetAnimationEventHandler::CallAnimationEventMethod compares with.
            state.events.push_back({state.length / 3.0f, "Retract", 0, 0, ""});
        }
        return std::shared_ptr<const Platform::AnimatorController>(std::move(c));
    }();
    return controller;
}

// A unit gets a template here by a case in the switch and a builder of the common signature.
// Nothing is built in this call; it only chooses the builder and packs its arguments.
Platform::Prefab InfantryUnitVisualizerTemplate(int32_t unitId, const UnitTemplateLook& look) {
    Node (*build)(Platform::Engine&, const std::string&, const UnitTemplateLook&) = nullptr;
    switch (unitId) {
        case kSniperUnitId: build = BuildSniper; break;
        case kTrebuchetUnitId: build = BuildTrebuchet; break;
        case kFlamethrowerUnitId: build = BuildFlamethrower; break;
        case kCombatEngineerUnitId: build = BuildCombatEngineer; break;
        case kCommandoUnitId: build = BuildCommando; break;
        case kGrenadierUnitId: build = BuildGrenadier; break;
        case kRadiomanUnitId: build = BuildRadioman; break;
        case kWarHeroUnitId: build = BuildWarHero; break;
        case kATGunnerUnitId: build = BuildATGunner; break;
        // An empty prefab tells the caller that this id has no template here. Leaving at this
        // point also keeps unknown ids away from the name table.
        default: return nullptr;
    }
    const std::string name = InfantryUnitName(unitId);
    // Name and look are captured by value. The look may be the default argument, a temporary that
    // is gone by the time the prefab runs.
    return [build, name, look](Platform::GameObject& root) { BuildUnit(root, build(root.engine(), name, look)); };
}

}  // namespace Quarrystone::Drovn::Game
