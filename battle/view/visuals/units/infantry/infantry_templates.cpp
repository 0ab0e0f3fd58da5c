/*
 * Builds placeholder infantry units from flat coloured rectangles, particles and generated tones.
 * InfantryUnitVisualizerTemplate picks a build function by unit id and returns a prefab that runs
 * it on a new root. A build function first calls InfantryRoot, which adds the common frame and the
 * unit's visualizer and reports the model, then hangs props on that model and links them to the
 * visualizer's fields. The animator controllers are made once and shared between units, so they
 * must not be changed after that.
 */
#include "battle/view/visuals/units/infantry/infantry_templates.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "battle/view/visuals/effects/effect_player.h"
#include "battle/view/visuals/effects/line_effects.h"
#include "battle/view/visuals/projectiles/projectile_templates.h"
#include "battle/view/visuals/units/animation_hashes.h"
#include "battle/view/visuals/units/infantry/sweep_visualizers.h"
#include "battle/view/visuals/units/infantry/weapon_mode_visualizers.h"
#include "platform/assets/assets.h"
#include "platform/render/lines.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "rules/names.h"

namespace Quarrystone::Drovn::Game {

namespace {

constexpr glm::vec4 kInfantryGunMetal{0.18f, 0.18f, 0.2f, 1.0f};
constexpr glm::vec4 kInfantryWood{0.45f, 0.3f, 0.15f, 1.0f};
constexpr glm::vec4 kInfantryToolGrey{0.65f, 0.65f, 0.7f, 1.0f};
constexpr glm::vec4 kInfantryOlive{0.35f, 0.4f, 0.2f, 1.0f};
constexpr glm::vec4 kInfantryCharge{1.0f, 0.55f, 0.1f, 1.0f};
constexpr glm::vec4 kInfantryFlame{1.0f, 0.5f, 0.1f, 1.0f};

// The id is used as an index without a range check, so it must be a valid unit id. The one caller
// asks only after its switch has accepted the id.
std::string InfantryUnitName(int32_t unitId) {
    return std::string(SharedDataDefinitions::Names::UnitNames[static_cast<size_t>(unitId)]);
}

// A flat rectangle of width × length (engine units) at height y, centred on its object.
Platform::MeshPtr InfantryRect(const std::string& name, float width, float length, float y) {
    // A width of 0.55 and a length of 0.1 give x from -0.275 to 0.275 and z from -0.05 to 0.05.
    const float w = width / 2, l = length / 2;
    return UnitFlatRect(name, y, -w, w, -l, l);
}

// Makes a new material on each call, so recolouring one prop does not affect another of the same
// colour.
Platform::MaterialPtr InfantryColorMaterial(const std::string& name, glm::vec4 color) {
    auto material = std::make_shared<Platform::Material>("Unlit/Color");
    material->name = name;
    material->SetColor(color);
    return material;
}

// A prop: a flat coloured rectangle on `parent`, offset (x, z) from its centre, a little above the body.
Platform::GameObject& InfantryProp(Platform::GameObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                                   glm::vec4 color, float height) {
    Platform::GameObject& prop = parent.AddChild(name);
    // The second component of the offset is z, not y: {0.0, -0.38} becomes (0, 0, -0.38). The
    // height is left at zero here because it is already in the mesh's vertices, and setting it in
    // both places would raise the prop twice.
    prop.transform().SetLocalPosition({at.x, 0.0f, at.y});
    prop.Add<Platform::MeshFilter>().mesh = InfantryRect(name, size.x, size.y, height);
    prop.Add<Platform::MeshRenderer>().SetSharedMaterial(InfantryColorMaterial(name, color));
    return prop;
}

// Serves two kinds of effect. A loop is a narrow stream of 20 particles a second that live 0.3 s,
// so about 6 are alive at once, and the given seconds are only its cycle length. Otherwise 16
// particles start together and live for the given seconds. Neither starts by itself.
Platform::ParticleSystem& InfantryParticles(Platform::GameObject& parent, const std::string& name, glm::vec4 color, bool loop,
                                            float seconds, float size) {
    Platform::GameObject& child = parent.AddChild(name);
    Platform::ParticleSystem& particles = child.Add<Platform::ParticleSystem>();
    particles.playOnAwake = false;
    particles.loop = loop;
    particles.duration = seconds;
    particles.startLifetime = loop ? 0.3f : seconds;
    particles.startColor = color;
    particles.startSize = size;
    particles.startSpeed = loop ? 3.0f : 1.5f;
    particles.moveParticles = true;
    particles.renderMode = Platform::ParticleSystem::RenderMode::Billboard;
    particles.rateOverTime = loop ? 20.0f : 0.0f;
    if (!loop) particles.bursts = {{0.0f, 16}};
    particles.shape.shapeType = loop ? Platform::ParticleSystem::ShapeType::Point : Platform::ParticleSystem::ShapeType::Sphere;
    particles.shape.radius = loop ? 0.1f : 0.5f;
    return particles;
}

// What every template here shares with the plain placeholder unit.
struct InfantryParts {
    // Props are made children of this object, so they move and turn with it.
    Platform::GameObject* model = nullptr;
    Platform::AudioSource* source = nullptr;
    float propHeight = 0.0f;
};

// Adds the frame first, because wiring the visualizer and fitting the model both use its parts.
// The visualizer is returned for the caller to complete, and parts is filled with pointers into
// the new object, valid only as long as that object lives.
template <class V>
V& InfantryRoot(Platform::GameObject& root, const std::string& name, const UnitTemplateLook& look,
                std::shared_ptr<const Platform::AnimatorController> controller, InfantryParts& parts) {
    UnitFrameLook frameLook;
    // Body and shadow are the same 1 by 1 square for any infantry unit; only their heights come
    // from the look here.
    frameLook.body = InfantryRect("placeholder unit", 1.0f, 1.0f, look.height);
    frameLook.shadow = InfantryRect("placeholder shadow", 1.0f, 1.0f, look.shadowHeight);
    frameLook.spawnBurst.reset();   // infantry come and go without bursts
    frameLook.deathBurst.reset();
    frameLook.controller = std::move(controller);
    const UnitFrame frame = AddUnitFrame(root, name, look, frameLook);

    V& visual = root.Add<V>();
    WireUnitVisual(visual, frame, name, look);

    PlaceholderUnitModel& fit = root.Add<PlaceholderUnitModel>();
    fit.body = *frame.body;
    fit.minimumSize = look.minimumSize;

    parts.model = frame.model;
    parts.source = frame.source;
    // Slightly above the body's rectangle: at the same height the two flat surfaces would fight
    // for the same pixels and flicker.
    parts.propHeight = look.height + 0.01f;
    return visual;
}

// The flame on its sweep transform, turning from one edge of the arc to the other.
void InfantryFlameSweep(FlameSweepParts& sweep, Platform::GameObject& model, float height) {
    Platform::GameObject& turn = model.AddChild("FlameSweep");
    // The pivot lies 0.4 in front of the model's centre, and the flame is its child, so turning
    // the pivot swings the whole stream.
    turn.transform().SetLocalPosition({0.0f, height, 0.4f});
    sweep.flameSweepTransform = turn;
    sweep.flameEffect = InfantryParticles(turn, "Flame", kInfantryFlame, true, 1.0f, 0.3f);
    // Runs from -1 to 1 in a straight line: the tangents of 2 equal the slope between the keys, a
    // rise of 2 over a time of 1. At 0.25 the value is -0.5 and at 0.5 it is 0, so the sweep has a
    // steady speed.
    sweep.flameSweepCurve = Platform::AnimationCurve({{0.0f, -1.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 2.0f, 2.0f}});
    sweep.flameEffectStart = 0.2f;
    sweep.flameEffectStop = 0.8f;
}

// The charge a commando places: its fuse sparks, the explosion, the block hidden at the blast.
Platform::Prefab CommandoChargeTemplate(const std::string& name) {
    return [name](Platform::GameObject& root) {
        Platform::PlaceholderAssets& assets = Platform::PlaceholderAssets::Of(root.engine());
        root.SetName("CommandoExplosive");
        CommandoExplosiveVisualizer& charge = root.Add<CommandoExplosiveVisualizer>();
        // Hangs directly on the charge's root, as there is no unit model here, with its own low
        // height in place of propHeight.
        Platform::GameObject& block = InfantryProp(root, "Charge", {0.0f, 0.0f}, {0.3f, 0.3f}, kInfantryCharge, 0.08f);
        // Lists the block alone. The explosion's particles are on a sibling object and so stay
        // visible when the block is switched off.
        charge.disableOnExplode = {block};
        Platform::ParticleSystem& fuse = InfantryParticles(root, "Fuse", glm::vec4(1.0f, 0.9f, 0.4f, 1.0f), true, 1.0f, 0.1f);
        fuse.playOnAwake = true;   // burning from the placing on
        // Slower than the helper's 3.0 for loops: in their 0.3 s the sparks travel 0.15 units
        // instead of 0.9 and stay close to the block.
        fuse.startSpeed = 0.5f;
        charge.fuseEffect = fuse;
        charge.explodeEffect = InfantryParticles(root, "Explosion", kInfantryCharge, false, 0.8f, 0.6f);
        Platform::AudioSource& source = root.Add<Platform::AudioSource>();
        source.spatialBlend = 1.0f;
        charge.audioSource = source;
        // The unit's name is part of the tone names, so these clips are told apart from those of
        // other units.
        charge.audioClipOnStart = assets.Tone(name + "ChargePlaced", 0.2f);
        charge.audioClipOnExplode = {assets.Tone(name + "ChargeExplode", 0.5f)};
    };
}

// Rifle and tool are each built twice, once in hand and once on the back. A change of equipment
// then needs only showing and hiding, with no prop moved between places.
void BuildCombatEngineer(Platform::GameObject& root, const std::string& name, const UnitTemplateLook& look) {
    InfantryParts parts;
    auto& v = InfantryRoot<CombatEngineerUnitVisualizer>(root, name, look, InfantryAnimatorController(), parts);
    const float h = parts.propHeight;
    v.rifleHand = InfantryProp(*parts.model, "RifleHand", {0.3f, 0.25f}, {0.1f, 0.55f}, kInfantryWood, h);
    v.rifleBack = InfantryProp(*parts.model, "RifleBack", {0.0f, -0.38f}, {0.55f, 0.1f}, kInfantryWood, h);
    v.toolHand = InfantryProp(*parts.model, "ToolHand", {-0.3f, 0.25f}, {0.15f, 0.3f}, kInfantryToolGrey, h);
    v.toolBack = InfantryProp(*parts.model, "ToolBack", {0.0f, -0.25f}, {0.3f, 0.12f}, kInfantryToolGrey, h);
}

void BuildCommando(Platform::GameObject& root, const std::string& name, const UnitTemplateLook& look) {
    InfantryParts parts;
    auto& v = InfantryRoot<CommandoUnitVisualizer>(root, name, look, InfantryAnimatorController(), parts);
    const float h = parts.propHeight;
    v.smgInHand = InfantryProp(*parts.model, "SmgInHand", {0.28f, 0.25f}, {0.1f, 0.4f}, kInfantryGunMetal, h);
    v.explosiveInHand = InfantryProp(*parts.model, "ExplosiveInHand", {0.0f, 0.3f}, {0.25f, 0.18f}, kInfantryCharge, h);
    Platform::GameObject& cap = InfantryProp(*parts.model, "Cap", {0.0f, 0.0f}, {0.25f, 0.25f}, kInfantryOlive, h);
    // Runs after the props are assigned, since it reads them back from the visualizer.
    // InfantryProp gives each prop a MeshRenderer, so the result of Find can be dereferenced. A
    // prop added to this unit later has to be put in this list too if stealth is to cover it.
    for (Platform::GameObject* prop : {v.smgInHand.get(), v.explosiveInHand.get(), &cap})
        v.stealthMeshes.emplace_back(*prop->Find<Platform::MeshRenderer>());
    // Kept as a prefab, so the unit carries no charge object until one is made from it.
    v.explosiveTemplate = CommandoChargeTemplate(name);
}

void BuildRadioman(Platform::GameObject& root, const std::string& name, const UnitTemplateLook& look) {
    InfantryParts parts;
    auto& v = InfantryRoot<RadiomanUnitVisualizer>(root, name, look, InfantryAnimatorController(), parts);
    const float h = parts.propHeight;
    v.pistol = InfantryProp(*parts.model, "Pistol", {0.28f, 0.25f}, {0.1f, 0.2f}, kInfantryGunMetal, h);
    v.radio = InfantryProp(*parts.model, "Radio", {0.0f, -0.3f}, {0.3f, 0.2f}, kInfantryOlive, h);
    v.airStrikeEffectColors = {look.sideColors[0], look.sideColors[1]};
    v.airStrikeLineHideDelay = 1.0f;

    // The line, its dots and the reticle hang on the root and not on the model, so the model's own
    // movement does not carry them along.
    Platform::GameObject& line = root.AddChild("AirStrikeLine");
    Platform::LineRenderer& lineRenderer = line.Add<Platform::LineRenderer>();
    lineRenderer.startWidth = lineRenderer.endWidth = 0.3f;
    lineRenderer.sortingLayerName = "Effects";
    v.airStrikeLine = lineRenderer;
    // Filled in side order, red at 0 and blue at 1. This has to happen before the dots are made,
    // because the dot helper reads element 1 at once.
    for (int side = 0; side < 2; ++side)
        v.airStrikeDotMaterials.push_back(
            InfantryColorMaterial(name + (side == 0 ? " strike dot red" : " strike dot blue"), look.sideColors[static_cast<size_t>(side)]));
    const auto dot = [&](const char* dotName) -> Platform::GameObject& {
        Platform::GameObject& d = root.AddChild(dotName);
        // The mesh lies at height 0, so a dot's height is decided by its transform alone.
        d.Add<Platform::MeshFilter>().mesh = InfantryRect(dotName, 0.6f, 0.6f, 0.0f);
        Platform::MeshRenderer& r = d.Add<Platform::MeshRenderer>();
        r.SetSharedMaterial(v.airStrikeDotMaterials[1]);
        r.sortingLayerName = "Effects";
        return d;
    };
    v.airStrikeStartDot = dot("AirStrikeStartDot");
    v.airStrikeEndDot = dot("AirStrikeEndDot");
    // White and not looping, with one burst of 16 particles that last 1 s. The two settings below
    // replace the helper's values: a wider radius of 1.5, and no speed, so that the particles stay
    // where they appear and mark an area instead of flying apart.
    Platform::ParticleSystem& reticle = InfantryParticles(root, "AirStrikeReticle", glm::vec4(1.0f), false, 1.0f, 0.5f);
    reticle.shape.radius = 1.5f;
    reticle.startSpeed = 0.0f;
    v.airStrikeReticle = reticle;
}

void BuildATGunner(Platform::GameObject& root, const std::string& name, const UnitTemplateLook& look) {
    InfantryParts parts;
    auto& v = InfantryRoot<ATGunnerUnitVisualizer>(root, name, look, InfantryAnimatorController(), parts);
    const float h = parts.propHeight;
    InfantryProp(*parts.model, "Rifle", {0.28f, 0.2f}, {0.1f, 0.55f}, kInfantryWood, h);
    // Grenades in both colours are built for every gunner, red first, at the same spot; the index
    // in the two lists is the side.
    for (int side = 0; side < 2; ++side) {
        const glm::vec4 color = look.sideColors[static_cast<size_t>(side)];
        const std::string suffix = side == 0 ? "Red" : "Blue";
        // The extra 0.005 is needed because this grenade overlaps the rifle. The rifle is centred
        // at z 0.2 with a length of 0.55 and ends at 0.475, while the grenade begins at 0.52 -
        // 0.08 = 0.44. The grenade on the back touches no other prop and keeps the plain height.
        v.teamColorGrenades.emplace_back(InfantryProp(*parts.model, "RifleGrenade" + suffix, {0.28f, 0.52f}, {0.16f, 0.16f}, color, h + 0.005f));
        v.teamColorBackGrenades.emplace_back(InfantryProp(*parts.model, "BackGrenade" + suffix, {0.0f, -0.35f}, {0.16f, 0.16f}, color, h));
    }
}

void BuildGrenadier(Platform::GameObject& root, const std::string& name, const UnitTemplateLook& look) {
    InfantryParts parts;
    auto& v = InfantryRoot<GrenadierUnitVisualizer>(root, name, look, InfantryAnimatorController(), parts);
    const float h = parts.propHeight;
    InfantryProp(*parts.model, "Rifle", {0.28f, 0.2f}, {0.1f, 0.5f}, kInfantryWood, h);
    // Red is added first, so the list is indexed by side. These grenades hang at x -0.3, away from
    // the rifle at 0.28, and need no extra height.
    for (int side = 0; side < 2; ++side)
        v.teamColorGrenades.emplace_back(InfantryProp(*parts.model, side == 0 ? "SideGrenadeRed" : "SideGrenadeBlue", {-0.3f, 0.0f},
                                                      {0.16f, 0.16f}, look.sideColors[static_cast<size_t>(side)], h));
    // The thrown grenade is a separate template; the ones on the belt are only props of the model.
    v.grenadeTemplate = GrenadeTemplate();
}

void BuildWarHero(Platform::GameObject& root, const std::string& name, const UnitTemplateLook& look) {
    InfantryParts parts;
    auto& v = InfantryRoot<WarHeroUnitVisualizer>(root, name, look, InfantryAnimatorController(), parts);
    const float h = parts.propHeight;
    Platform::GameObject& gun = InfantryProp(*parts.model, "MachineGun", {0.28f, 0.25f}, {0.12f, 0.6f}, kInfantryGunMetal, h);
    // The fire is a child of the gun and so stays with it. It loops but does not start by itself.
    v.attackEffect = InfantryParticles(gun, "MachineGunFire", glm::vec4(1.0f, 0.85f, 0.3f, 1.0f), true, 1.0f, 0.15f);
    Platform::PlaceholderAssets& assets = Platform::PlaceholderAssets::Of(root.engine());
    v.machinegunAudioClip = assets.Tone(name + "MachineGunLoop", 0.5f);
    // A second source next to the frame's own, because this one loops: stopping the machine gun
    // then does not cut off other sounds of the unit, and other sounds do not inherit the loop.
    Platform::AudioSource& loop = parts.model->AddChild("MachineGunSource").Add<Platform::AudioSource>();
    loop.spatialBlend = 1.0f;
    loop.loop = true;
    v.machinegunAudioSource = loop;
    v.grenadeTemplate = GrenadeTemplate();
    InfantryFlameSweep(v.sweep, *parts.model, h);
}

// The only moving part is the flame, set up by the same helper as the war hero's; the tank is a
// plain prop that no field refers to.
void BuildFlamethrower(Platform::GameObject& root, const std::string& name, const UnitTemplateLook& look) {
    InfantryParts parts;
    auto& v = InfantryRoot<FlamethrowerUnitVisualizer>(root, name, look, InfantryAnimatorController(), parts);
    InfantryProp(*parts.model, "FuelTank", {0.0f, -0.32f}, {0.35f, 0.2f}, kInfantryOlive, parts.propHeight);
    InfantryFlameSweep(v.sweep, *parts.model, parts.propHeight);
}

void BuildSniper(Platform::GameObject& root, const std::string& name, const UnitTemplateLook& look) {
    InfantryParts parts;
    auto& v = InfantryRoot<SniperUnitVisualizer>(root, name, look, InfantryAnimatorController(), parts);
    InfantryProp(*parts.model, "Rifle", {0.28f, 0.3f}, {0.08f, 0.7f}, kInfantryGunMetal, parts.propHeight);
    Platform::GameObject& aim = parts.model->AddChild("AimLine");
    // Starts at the rifle's muzzle: the rifle is centred at x 0.28, z 0.3 with a length of 0.7, so
    // it ends at z 0.65, just beyond this point.
    aim.transform().SetLocalPosition({0.28f, 0.1f, 0.6f});
    Platform::LineRenderer& line = aim.Add<Platform::LineRenderer>();
    line.startWidth = line.endWidth = 0.05f;
    line.startColor = line.endColor = glm::vec4(1.0f, 0.2f, 0.2f, 0.8f);
    line.sortingLayerName = "Effects";
    Visuals::TargetedLineRenderer& targeted = aim.Add<Visuals::TargetedLineRenderer>();
    // Nothing stops a wind-up effect: the line ends by itself a while after the shot (0.8 s into the aim).
    targeted.lineLifeTime = 1.2f;
    // The same line component is given to the visualizer here and to the effect player below, so
    // both act on one line. With the shot at 0.8 s and a lifetime of 1.2 s it stays about 0.4 s
    // after firing.
    v.attackLineRenderers = {targeted};
    Visuals::EffectPlayer& aiming = aim.Add<Visuals::EffectPlayer>();
    aiming.targetedLineRenderers = {targeted};
    v.attackWindupEffects = {aiming};
}

// Uses its own controller, because only that one adds the Retract event; with the plain infantry
// controller the handler added below would not get it from here.
void BuildTrebuchet(Platform::GameObject& root, const std::string& name, const UnitTemplateLook& look) {
    InfantryParts parts;
    auto& v = InfantryRoot<TrebuchetUnitVisualizer>(root, name, look, TrebuchetAnimatorController(), parts);
    InfantryProp(*parts.model, "Arm", {0.0f, 0.0f}, {0.12f, 0.9f}, kInfantryWood, parts.propHeight);
    v.retractClip = Platform::PlaceholderAssets::Of(root.engine()).Tone(name + "Retract", 0.3f);
    // The animator is on the root: the handler sits beside it.
    root.Add<TrebuchetAnimationEventHandler>().unitViz = v;
}

}  // namespace

// Works on a copy of the placeholder units' controller, so the extra AnimMode parameter does not
// appear on units that share the original. It is built on the first call, and later calls return
// the same object.
std::shared_ptr<const Platform::AnimatorController> InfantryAnimatorController() {
    static const std::shared_ptr<const Platform::AnimatorController> controller = [] {
        auto c = std::make_shared<Platform::AnimatorController>(*PlaceholderUnitAnimatorController());
        c->parameters.push_back({"AnimMode", Platform::AnimatorParameterType::Float});
        return std::shared_ptr<const Platform::AnimatorController>(std::move(c));
    }();
    return controller;
}

// Starts from a copy of the infantry controller, so it has AnimMode too, and the added event stays
// off the other infantry.
std::shared_ptr<const Platform::AnimatorController> TrebuchetAnimatorController() {
    static const std::shared_ptr<const Platform::AnimatorController> controller = [] {
        auto c = std::make_shared<Platform::AnimatorController>(*InfantryAnimatorController());
        const int attack = c->StateIndex("Attack");
        // A negative index means there is no Attack state; the controller is then returned without
        // the event instead of failing.
        if (attack >= 0) {
            Platform::AnimatorStateDef& state = c->states[static_cast<size_t>(attack)];
            // Placed a third of the way into the state, so it follows the clip if its length
            // changes: a state of 0.9 s fires it at 0.3 s.
            state.events.push_back({state.length / 3.0f, "Retract", 0, 0, ""});
        }
        return std::shared_ptr<const Platform::AnimatorController>(std::move(c));
    }();
    return controller;
}

// An id without a build function gives an empty prefab, so the caller can tell that the unit is
// not handled here. That return comes before the name lookup, which therefore sees only the ids
// listed in the switch. A new unit needs a case here and a build function of the same signature.
Platform::Prefab InfantryUnitVisualizerTemplate(int32_t unitId, const UnitTemplateLook& look) {
    void (*build)(Platform::GameObject&, const std::string&, const UnitTemplateLook&) = nullptr;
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
        default: return nullptr;
    }
    const std::string name = InfantryUnitName(unitId);
    // Name and look are captured by value, since the caller's look may be gone when a copy is
    // built.
    return [build, name, look](Platform::GameObject& root) { build(root, name, look); };
}

}  // namespace Quarrystone::Drovn::Game
