/*
 * Builds the prefabs for unit visuals and unit effects, along with the helpers they share. A
 * template call settles the name, look and shared meshes and returns a callable; running that on a
 * root object adds the children and components. For units, AddUnitFrame makes the parts and
 * returns pointers to them, and WireUnitVisual then hands those to the visualizer. Specialised
 * templates are asked first, and the general one is used when they return an empty prefab. The two
 * list functions index their results by id and leave entry 0 empty.
 */
#include "battle/view/visuals/units/unit_visualizer_templates.h"

#include <algorithm>
#include <string>

#include "battle/base/game_constants.h"
#include "battle/view/visuals/units/animation_hashes.h"
#include "battle/view/visuals/units/blob_shadow.h"
#include "battle/view/visuals/units/effects/unit_effect_templates.h"
#include "battle/view/visuals/units/infantry/infantry_templates.h"
#include "battle/view/visuals/units/mines/mine_templates.h"
#include "battle/view/visuals/units/unit_effect_visualizer.h"
#include "battle/view/visuals/units/unit_team_color.h"
#include "battle/view/visuals/units/unit_visualizer.h"
#include "battle/view/visuals/units/vehicles/vehicle_templates.h"
#include "platform/assets/assets.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "rules/names.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Platform::AnimatorCondition;
using Platform::AnimatorParameterType;

std::string TemplateUnitName(int32_t unitId) {
    const auto& names = SharedDataDefinitions::Names::UnitNames;
    // The sign is tested before the cast, since a negative id would turn into a huge size_t. An id
    // outside the table gets a made-up name: -1 gives "Unit-1".
    if (unitId >= 0 && static_cast<size_t>(unitId) < names.size()) return std::string(names[static_cast<size_t>(unitId)]);
    return "Unit" + std::to_string(unitId);
}

Platform::MeshPtr FlatSquare(const char* name, float height) { return UnitFlatRect(name, height, -0.5f, 0.5f, -0.5f, 0.5f); }

// A burst of the shared kind, as the unit effects use it too.
Platform::Prefab Burst(std::string name, glm::vec4 color, int count, float seconds) {
    return UnitBurst(std::move(name), color, UnitBurstLook{count, seconds});
}

}  // namespace

// Builds a horizontal rectangle from x0 to x1 and z0 to z1, all at one height. The corner order of
// the vertices and the uv list must match: the picture's (0, 0) lies at x0, z0 and its (1, 1) at
// x1, z1.
Platform::MeshPtr UnitFlatRect(std::string name, float height, float x0, float x1, float z0, float z1) {
    auto mesh = std::make_shared<Platform::Mesh>();
    mesh->name = std::move(name);
    mesh->vertices = {{x0, height, z0}, {x0, height, z1}, {x1, height, z1}, {x1, height, z0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// The default look of a side: white base colour, with the side colour used both as team and as rim
// colour. Any side other than 0 is named blue. It declares no DissolveAmount, which the mines' own
// material does.
Platform::MaterialPtr UnitSideMaterial(const std::string& name, int side, glm::vec4 sideColor, Platform::TexturePtr picture) {
    auto material = std::make_shared<Platform::Material>(
        "Custom/Unit", std::vector<Platform::Material::Property>{
                           {Platform::PropertyToId(Platform::MaterialProperty::Color), std::string(Platform::MaterialProperty::Color), glm::vec4(1.0f)},
                           {Platform::PropertyToId(Platform::MaterialProperty::TeamColor), std::string(Platform::MaterialProperty::TeamColor), sideColor},
                           {Platform::PropertyToId(Platform::MaterialProperty::DamageColor), std::string(Platform::MaterialProperty::DamageColor), glm::vec4(0, 0, 0, 1)},
                           {Platform::PropertyToId(Platform::MaterialProperty::RimColor), std::string(Platform::MaterialProperty::RimColor), sideColor},
                       });
    material->name = name + (side == 0 ? " red" : " blue");
    if (picture) material->SetMainTexture(std::move(picture));
    return material;
}

// Returns a one-shot effect. With a rate of 0 all particles come from the single burst at time 0,
// and as they live exactly as long as the system runs, they vanish when it ends. The name, colour
// and look are held by value, so the prefab may outlive the caller's.
Platform::Prefab UnitBurst(std::string name, glm::vec4 color, const UnitBurstLook& burst) {
    return [name = std::move(name), color, burst](Platform::GameObject& root) {
        root.SetName(name);
        Platform::ParticleSystem& particles = root.Add<Platform::ParticleSystem>();
        particles.loop = false;
        particles.duration = burst.seconds;
        particles.startLifetime = burst.seconds;
        particles.startColor = color;
        particles.startSize = burst.size;
        particles.startSpeed = burst.speed;
        particles.moveParticles = true;
        particles.renderMode = Platform::ParticleSystem::RenderMode::Billboard;
        particles.rateOverTime = 0;
        particles.bursts = {{0.0f, burst.count}};
        particles.shape.shapeType = Platform::ParticleSystem::ShapeType::Sphere;
        particles.shape.radius = burst.radius;
    };
}

// Builds the parts common to unit visuals and returns raw pointers to them. The pointers do not
// own anything: the parts belong to root, so the frame is for use while the prefab is being built,
// and lasting links are made from it by the wiring functions. The visualizer itself is not added
// here.
UnitFrame AddUnitFrame(Platform::GameObject& root, const std::string& name, const UnitTemplateLook& look,
                       const UnitFrameLook& frame) {
    Platform::PlaceholderAssets& assets = Platform::PlaceholderAssets::Of(root.engine());
    root.SetName("Unit" + name);
    UnitFrame f;
    f.model = &root.AddChild("Model");
    f.body = &f.model->AddChild("Body");
    f.body->Add<Platform::MeshFilter>().mesh = frame.body;
    f.renderer = &f.body->Add<Platform::MeshRenderer>();
    f.target = &f.model->AddChild("Target");
    f.target->transform().SetLocalPosition({0.0f, frame.targetHeight, 0.0f});

    // The shadow hangs from the root, not from the model, so moving or scaling the model does not
    // carry it along; BlobShadow gets the model as its horizontal target instead.
    Platform::GameObject& shadowObject = root.AddChild("Shadow");
    shadowObject.Add<Platform::MeshFilter>().mesh = frame.shadow;
    f.shadow = &shadowObject.Add<Platform::MeshRenderer>();
    auto shadowMaterial = std::make_shared<Platform::Material>("Unlit/Color");
    shadowMaterial->name = frame.shadowMaterialName;
    shadowMaterial->SetColor(look.shadowColor);
    shadowMaterial->renderQueue = 1500;
    f.shadow->SetSharedMaterial(shadowMaterial);
    f.shadow->castShadows = false;
    BlobShadow& blob = shadowObject.Add<BlobShadow>();
    blob.horizontalTarget = *f.model;
    blob.verticalTarget = shadowObject;

    UnitTeamColor& team = root.Add<UnitTeamColor>();
    // Pushes side 0 and then side 1, because UnitTeamColor uses the side as the index into these
    // lists. A burst that is not set leaves its list empty, and SetTeamColor then keeps the
    // visualizer's own effect.
    for (int side = 0; side < 2; ++side) {
        const glm::vec4 color = look.sideColors[static_cast<size_t>(side)];
        team.teamMaterial.push_back(
            frame.material(name, side, color, frame.buildingPicture ? assets.Building(name, side) : assets.Unit(name, side)));
        if (frame.spawnBurst) team.spawnEffect.push_back(UnitBurst(name + "Spawn", color, *frame.spawnBurst));
        // The death colour is an even mix of a translucent grey and the side colour. A side colour
        // of (0.85, 0.12, 0.12, 1.0) gives (0.575, 0.21, 0.21, 0.9).
        if (frame.deathBurst)
            team.deathEffect.push_back(UnitBurst(name + "Death", glm::vec4(0.3f, 0.3f, 0.3f, 0.8f) * 0.5f + color * 0.5f, *frame.deathBurst));
    }
    // The renderer starts with the blue material, and SetTeamColor replaces it once the side is
    // known.
    f.renderer->SetSharedMaterial(team.teamMaterial[1]);

    // Without a controller f.animator is left unset, which is why WireUnitVisual tests it before
    // use.
    if (frame.controller) {
        f.animator = &root.Add<Platform::Animator>();
        f.animator->SetController(frame.controller);
        root.Add<AnimationHashes>();
    }
    f.source = &root.Add<Platform::AudioSource>();
    f.source->spatialBlend = 1.0f;
    return f;
}

// Connects the visualizer to the parts of its frame. The visualizer must already sit on an object,
// since the engine and its placeholder assets are reached through it. Launch and target point are
// the same child, and the hit tone uses the attack sound's length because the look has none used
// for hits.
void WireUnitVisual(UnitVisualizer& visual, const UnitFrame& f, const std::string& name, const UnitTemplateLook& look) {
    Platform::PlaceholderAssets& assets = Platform::PlaceholderAssets::Of(visual.object().engine());
    visual.teamRenderer = *f.renderer;
    if (f.animator) visual.modelAnimator = *f.animator;
    visual.sinkTransform = *f.model;
    visual.projectileTargetTransform = *f.target;
    visual.projectileLaunchTransform = *f.target;
    visual.audioSource = *f.source;
    visual.hasDeathAnimation = true;
    visual.onSpawnAudioClips = {assets.Tone(name + "Spawn", look.spawnSoundSeconds)};
    visual.onAttackAudioClips = {assets.Tone(name + "Attack", look.attackSoundSeconds)};
    visual.onHitAudioClips = {assets.Tone(name + "Hit", look.attackSoundSeconds)};
    visual.onDeathAudioClips = {assets.Tone(name + "Death", look.deathSoundSeconds)};
}

// Scales the square to the unit's diameter, but never below minimumSize: with a minimum of 1.0, a
// radius of 0.8 gives 1.6 and a radius of 0.3 gives 1.0. Without a visualizer the radius counts as
// 0, so the minimum applies. The y scale stays 1 to keep the height stored in the mesh.
void PlaceholderUnitModel::Fit() {
    if (!body) return;
    const UnitVisualizer* visual = object().Find<UnitVisualizer>();
    const float radius = visual ? visual->madeRadius() : 0.0f;
    const float size = std::max(2.0f * radius, minimumSize);
    body->transform().SetLocalScale({size, 1.0f, size});
}

std::shared_ptr<const Platform::AnimatorController> PlaceholderUnitAnimatorController() {
    // Built on the first call and then shared by every caller; it is const because a change would
    // reach all units that use it.
    static const std::shared_ptr<const Platform::AnimatorController> controller = [] {
        auto c = std::make_shared<Platform::AnimatorController>();
        c->parameters = {{"MoveSpeed", AnimatorParameterType::Float, 1.0f},
                         {"AttackSpeed", AnimatorParameterType::Float, 1.0f},
                         {"Variation", AnimatorParameterType::Float},
                         {"Cycle", AnimatorParameterType::Float},
                         {"Moving", AnimatorParameterType::Bool},
                         {"Falling", AnimatorParameterType::Bool},
                         {"Idle", AnimatorParameterType::Trigger},
                         {"Run", AnimatorParameterType::Trigger},
                         {"Attack", AnimatorParameterType::Trigger},
                         {"Death", AnimatorParameterType::Trigger},
                         {"Celebration", AnimatorParameterType::Trigger}};
        // The order matters: transitions and defaultState name states by position, so Idle is 0,
        // Run 1, Attack 2, Death 3 and Celebration 4. A state put in between would shift these
        // numbers.
        c->states = {{"Idle", 1.0f, 1.0f, true, "", {}},
                     {"Run", 0.6f, 1.0f, true, "MoveSpeed", {}},
                     {"Attack", 0.5f, 1.0f, false, "AttackSpeed", {}},
                     {"Death", 0.8f, 1.0f, false, "", {}},
                     {"Celebration", 1.2f, 1.0f, true, "", {}}};
        const auto on = [](const char* trigger, int to) {
            Platform::AnimatorTransition t;
            t.to = to;
            t.conditions = {{trigger, AnimatorCondition::Mode::If, 0}};
            // Lets a trigger restart the state it leads to, so a second Attack during an attack
            // begins the attack again.
            t.canTransitionToSelf = true;
            return t;
        };
        c->transitions = {on("Death", 3), on("Idle", 0), on("Run", 1), on("Attack", 2), on("Celebration", 4)};
        Platform::AnimatorTransition back;   // an attack goes back to idle at its end
        back.from = 2;
        back.to = 0;
        // This transition has no trigger; it fires on reaching the end of the state, so a finished
        // attack returns to Idle without a call from outside.
        back.hasExitTime = true;
        back.exitTime = 1.0f;
        c->transitions.push_back(back);
        c->defaultState = 0;
        return c;
    }();
    return controller;
}

// Asks the vehicle, mine and infantry templates in turn; an empty prefab means the id is not
// theirs, and the first one that answers wins. What is left gets the general visual, so the result
// is never empty here.
Platform::Prefab UnitVisualizerTemplate(int32_t unitId, const UnitTemplateLook& look) {
    if (Platform::Prefab vehicle = VehicleUnitVisualizerTemplate(unitId, look)) return vehicle;
    if (Platform::Prefab mine = MineUnitVisualizerTemplate(unitId, look)) return mine;
    if (Platform::Prefab infantry = InfantryUnitVisualizerTemplate(unitId, look)) return infantry;
    const std::string name = TemplateUnitName(unitId);
    // Made once per template and captured by the builder, so that all copies of this unit share
    // the two meshes.
    const Platform::MeshPtr body = FlatSquare("placeholder unit", look.height);
    const Platform::MeshPtr shadow = FlatSquare("placeholder shadow", look.shadowHeight);
    return [name, body, shadow, look](Platform::GameObject& root) {
        UnitFrameLook frameLook;
        frameLook.body = body;
        frameLook.shadow = shadow;
        frameLook.controller = PlaceholderUnitAnimatorController();
        const UnitFrame frame = AddUnitFrame(root, name, look, frameLook);
        WireUnitVisual(root.Add<UnitVisualizer>(), frame, name, look);

        PlaceholderUnitModel& fit = root.Add<PlaceholderUnitModel>();
        fit.body = *frame.body;
        fit.minimumSize = look.minimumSize;
    };
}

std::vector<Platform::Prefab> UnitVisualizerTemplates(size_t count, const UnitTemplateLook& look) {
    std::vector<Platform::Prefab> templates(count);
    // Starts at 1, so entry 0 stays empty: a count of 4 fills ids 1 to 3, and a count of 0 gives
    // an empty list.
    for (size_t id = 1; id < count; ++id) templates[id] = UnitVisualizerTemplate(static_cast<int32_t>(id), look);
    return templates;
}

// ----- unit effects -----

namespace {

// Chooses the visualizer component that the effect template adds.
enum class EffectKind { Plain, Side, Aura, Building };

// Filled by position in LookOf, so the order of the fields matters. Flags left out are false:
// {Plain, gold, false, true} freezes the unit without tinting it.
struct EffectLook {
    EffectKind kind = EffectKind::Side;
    glm::vec4 color{1.0f};
    bool tint = false;     // the unit takes the colour while the effect lasts
    bool pause = false;    // and freezes
    bool hide = false;     // or vanishes
};

EffectLook LookOf(UnitEffectId id) {
    using Id = UnitEffectId;
    const glm::vec4 ice{0.55f, 0.8f, 1.0f, 1.0f}, fire{1.0f, 0.45f, 0.1f, 1.0f}, heal{0.35f, 1.0f, 0.45f, 1.0f},
        dark{0.45f, 0.15f, 0.6f, 1.0f}, gold{1.0f, 0.85f, 0.25f, 1.0f}, stone{0.55f, 0.55f, 0.55f, 1.0f},
        white{1.0f, 1.0f, 1.0f, 1.0f};
    switch (id) {
        case Id::Frozen: return {EffectKind::Plain, ice, true, true};
        case Id::Burning: return {EffectKind::Plain, fire};
        case Id::Healing: case Id::HealDamage: case Id::MartyrHeal: return {EffectKind::Plain, heal};
        case Id::NinjaBlink: case Id::Wisp: return {EffectKind::Plain, white, false, false, true};
        case Id::SpawnAndDie: case Id::PortalSpawn: return {EffectKind::Side, dark};
        case Id::Fear: case Id::Confusion: return {EffectKind::Plain, dark};
        case Id::Corrupted: case Id::CorruptDamage: case Id::Contagion: return {EffectKind::Plain, dark, true};
        case Id::Berserk: case Id::DamageIncrease: case Id::DamageIncreaseVehicle: return {EffectKind::Side, fire};
        case Id::SpellImmunity: case Id::Protection: case Id::DeathImmune: case Id::ValkyrieBuff: return {EffectKind::Side, gold};
        case Id::Stun: return {EffectKind::Plain, gold, false, true};
        case Id::Grow: case Id::Haste: case Id::HoldTheLine: return {EffectKind::Side, white};
        case Id::Slow: return {EffectKind::Plain, ice};
        case Id::Petrify: case Id::Crystallize: return {EffectKind::Plain, stone, true, true};
        case Id::GravityWell: case Id::CorruptRadius: case Id::Blizzard: case Id::HealingCircle: case Id::DamageIncreaseAura:
            // Green for the healing circle, ice for the blizzard, fire for the damage aura, and
            // dark for the two that remain, GravityWell and CorruptRadius.
            return {EffectKind::Aura, id == Id::HealingCircle ? heal : id == Id::Blizzard ? ice : id == Id::DamageIncreaseAura ? fire : dark};
        case Id::DamageTakenIncrease: return {EffectKind::Plain, fire};
        case Id::BoarTowerBurn: case Id::ReverseDamage: case Id::DamageIncreaseBuilding: return {EffectKind::Building, fire};
        case Id::Parachute: case Id::CapturePoint: case Id::CapturePointUnit: return {EffectKind::Side, white};
        case Id::Foxhole: return {EffectKind::Plain, stone, false, false, true};
        case Id::None: break;
    }
    // None and any id without a case get the defaults: the Side kind in white, with no flags set.
    return {};
}

void AddParticles(Platform::GameObject& root, UnitEffectVisualizer& visual, const std::string& name, glm::vec4 color) {
    Platform::GameObject& child = root.AddChild(name);
    Platform::ParticleSystem& particles = child.Add<Platform::ParticleSystem>();
    // The visual starts and stops the particles itself, so they must not begin when the object is
    // made.
    particles.playOnAwake = false;
    particles.loop = true;
    particles.duration = 1.0f;
    particles.startLifetime = 0.8f;
    particles.startColor = color;
    particles.startSize = 0.25f;
    particles.startSpeed = 0.5f;
    particles.moveParticles = true;
    // At 8 particles a second, each living 0.8 s, about six are alive at once.
    particles.rateOverTime = 8.0f;
    particles.renderMode = Platform::ParticleSystem::RenderMode::Billboard;
    particles.shape.shapeType = Platform::ParticleSystem::ShapeType::SkinnedMeshRenderer;
    // Needs both lists: the first starts the system when the effect is added, and because it
    // loops, the second is what ends it.
    visual.playOnAdd.emplace_back(particles);
    visual.stopOnRemove.emplace_back(particles);
}

}  // namespace

Platform::Prefab UnitEffectVisualizerTemplate(int32_t effectId) {
    // DamageIncreaseBuilding serves as the highest id, here and in the size of the list below. An
    // id added after it would be turned away until both places change.
    if (effectId <= 0 || effectId > static_cast<int32_t>(UnitEffectId::DamageIncreaseBuilding)) return nullptr;
    // Effects with a template of their own take precedence; the look table is used only for the
    // others.
    if (Platform::Prefab own = SpecificUnitEffectVisualizerTemplate(effectId)) return own;
    const auto id = static_cast<UnitEffectId>(effectId);
    const EffectLook look = LookOf(id);
    const std::string name = "UnitEffect" + std::to_string(effectId);
    return [look, name](Platform::GameObject& root) {
        root.SetName(name);
        // Each kind has to set this, as the lines after the switch use it without a test.
        UnitEffectVisualizer* visual = nullptr;
        switch (look.kind) {
            case EffectKind::Plain: visual = &root.Add<UnitEffectVisualizer>(); break;
            case EffectKind::Side: visual = &root.Add<UnitEffectVisualizerTeamColor>(); break;
            case EffectKind::Aura: {
                auto& aura = root.Add<UnitEffectVisualizerAura>();
                aura.auraBaseRadius = 1.0f;
                visual = &aura;
                break;
            }
            case EffectKind::Building: {
                auto& building = root.Add<UnitEffectVisualizerBuilding>();
                building.allowOnBuildings = true;
                // Both sides get the same colour. The tower burst has 10 particles and the castle
                // burst 16, each lasting 1 s, while one end burst of 8 over 0.5 s serves both.
                for (size_t side = 0; side < 2; ++side) {
                    building.towerEffect[side] = Burst(name + "Tower", look.color, 10, 1.0f);
                    building.castleEffect[side] = Burst(name + "Castle", look.color, 16, 1.0f);
                    building.towerEndEffect[side] = building.castleEndEffect[side] = Burst(name + "End", look.color, 8, 0.5f);
                }
                visual = &building;
                break;
            }
        }
        visual->changeUnitColor = look.tint;
        visual->meshColor = look.color;
        visual->pauseUnitAnimation = look.pause;
        visual->hideUnitMeshes = look.hide;
        // Longer than the 0.8 s a particle lives, which leaves time for the last ones to run out.
        visual->destroyVisualDelay = 1.0f;
        // Also reaches a kind whose component derives from the team colour one. Both sides take
        // the same colour, so the effect looks alike for either.
        if (auto* side = dynamic_cast<UnitEffectVisualizerTeamColor*>(visual)) side->meshColors = {look.color, look.color};
        AddParticles(root, *visual, "Particles", look.color);
    };
}

std::vector<Platform::Prefab> UnitEffectVisualizerTemplates() {
    // One more than the highest id, so that the id itself is the index; entry 0 stays empty.
    std::vector<Platform::Prefab> templates(static_cast<size_t>(UnitEffectId::DamageIncreaseBuilding) + 1);
    for (size_t id = 1; id < templates.size(); ++id) templates[id] = UnitEffectVisualizerTemplate(static_cast<int32_t>(id));
    return templates;
}

}  // namespace Quarrystone::Drovn::Game
