/*
 * Describes unit and effect visuals in code and wraps each description as a prefab, a function
 * that furnishes the root object it is given. Specialised makers are asked first for an id, and
 * the placeholder built here serves the ids they decline. A unit passes through UnitFrame, which
 * describes the shared parts, then its template adds a visual and extras, Assemble joins the nodes
 * and BuildUnit creates them on the root. The frame's bindings point at UnitVisualizer members, so
 * the template has to add that component before building. Effects take a shorter path: LookOf
 * picks kind and colour, and EffectRoot turns them into a node.
 */
#include "visuals/units/unit_visualizer_templates.h"

#include <algorithm>
#include <string>

#include "battle/base/game_constants.h"
#include "platform/assets/assets.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "rules/names.h"
#include "visuals/units/animation_hashes.h"
#include "visuals/units/blob_shadow.h"
#include "visuals/units/effects/unit_effect_templates.h"
#include "visuals/units/infantry/infantry_templates.h"
#include "visuals/units/mines/mine_templates.h"
#include "visuals/units/unit_effect_visualizer.h"
#include "visuals/units/unit_team_color.h"
#include "visuals/units/unit_visualizer.h"
#include "visuals/units/vehicles/vehicle_templates.h"
#include "visuals/visual_presets.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Platform::AnimatorCondition;
using Platform::AnimatorParameterType;

// The name also selects the pictures and tones, so it affects more than the object's label. An id
// past the table still gets a distinct one: with 50 names, id 50 becomes "Unit50".
std::string TemplateUnitName(int32_t unitId) {
    const auto& names = SharedDataDefinitions::Names::UnitNames;
    if (unitId >= 0 && static_cast<size_t>(unitId) < names.size()) return std::string(names[static_cast<size_t>(unitId)]);
    return "Unit" + std::to_string(unitId);
}

// A burst of the shared kind, as the unit effects use it too.
Platform::Prefab Burst(std::string name, glm::vec4 color, int count, float seconds) {
    // Only count and duration are given, so size, speed and radius stay at the UnitBurstLook
    // defaults of 0.4, 2 and 0.5.
    return UnitBurst(std::move(name), color, UnitBurstLook{count, seconds});
}

// What the frame leaves to no look: the shade of a death burst, the queue of a shadow.
constexpr struct {
    glm::vec4 deathGrey{0.3f, 0.3f, 0.3f, 0.8f};
    float deathGreyShare = 0.5f;   // the rest the side's colour
    int shadowQueue = 1500;
    float spatialBlend = 1.0f;
} kUnitFrame;

// The Refs the frame's own cross-link needs: the shadow follows the model beside it.
struct UnitFrameRefs {
    Platform::Ref<Platform::GameObject> model;
    Platform::Ref<BlobShadow> shadow;
};

using Toolkit::Node;

}  // namespace

Platform::MeshPtr UnitFlatRect(std::string name, float height, float x0, float x1, float z0, float z1) {
    return Toolkit::FlatRectMesh(std::move(name), height, x0, x1, z0, z1);
}

// The side of 1 lets PlaceholderUnitModel::Fit use the wanted width directly as the scale.
Platform::MeshPtr UnitFlatSquare(std::string name, float height) { return UnitFlatRect(std::move(name), height, -0.5f, 0.5f, -0.5f, 0.5f); }

namespace {
// Shared by the two public makers, which differ only in the last argument. Leaving that flag out
// of their signatures lets either one serve as a UnitSideMaterialMaker.
Platform::MaterialPtr SideMaterial(const std::string& name, int side, glm::vec4 sideColor, Platform::TexturePtr picture,
                                   bool dissolving) {
    namespace Property = Platform::MaterialProperty;
    // Derives the id and the stored name from the same string, so the two cannot disagree.
    const auto declared = [](std::string_view n, Platform::Material::Value v) {
        return Platform::Material::Property{Platform::PropertyToId(n), std::string(n), std::move(v)};
    };
    Toolkit::MaterialLook look{.shader = "Custom/Unit", .name = name + (side == 0 ? " red" : " blue"), .texture = std::move(picture)};
    // Black in DamageColor is the state without a flash, and the rim starts in the side's colour.
    look.declared = {declared(Property::Color, glm::vec4(1.0f)), declared(Property::TeamColor, sideColor),
                     declared(Property::DamageColor, glm::vec4(0, 0, 0, 1)), declared(Property::RimColor, sideColor)};
    // A material made without the flag does not declare this property at all, so a unit that fades
    // by it needs the dissolving maker.
    if (dissolving) look.declared.push_back(declared(Property::DissolveAmount, 1.0f));
    return Toolkit::MakeMaterial(look);
}
}  // namespace

Platform::MaterialPtr UnitSideMaterial(const std::string& name, int side, glm::vec4 sideColor, Platform::TexturePtr picture) {
    return SideMaterial(name, side, sideColor, std::move(picture), false);
}
Platform::MaterialPtr UnitDissolvingSideMaterial(const std::string& name, int side, glm::vec4 sideColor, Platform::TexturePtr picture) {
    return SideMaterial(name, side, sideColor, std::move(picture), true);
}

// Starts from the shared burst preset and overrides its numbers. PlayOnAwake makes a copy start by
// itself, so whoever instantiates it has nothing further to call.
Platform::Prefab UnitBurst(std::string name, glm::vec4 color, const UnitBurstLook& burst) {
    return Toolkit::PrefabOf(Node(std::move(name)).Particles(Visuals::Presets.burst.PlayOnAwake().Seconds(burst.seconds).Size(burst.size)
                                                                 .Speed(burst.speed).Burst(burst.count).Radius(burst.radius).Color(color)));
}

// Only describes the unit; the objects appear when BuildUnit runs. The nodes are returned
// separately so that a template can still add components, bindings and children to each of them.
UnitFrameNodes UnitFrame(Platform::Engine& engine, const std::string& name, const UnitTemplateLook& look, const UnitFrameLook& frame) {
    Platform::PlaceholderAssets& assets = Platform::PlaceholderAssets::Of(engine);
    std::vector<Platform::MaterialPtr> materials;
    std::vector<Platform::Prefab> spawn, death;
    // Entries are pushed in side order, so the index in each list is the side: 0 red, 1 blue.
    for (int side = 0; side < 2; ++side) {
        const glm::vec4 color = look.sideColors[static_cast<size_t>(side)];
        materials.push_back(frame.material(name, side, color, frame.buildingPicture ? assets.Building(name, side) : assets.Unit(name, side)));
        // Without a burst look the list stays empty instead of holding two empty prefabs.
        if (frame.spawnBurst) spawn.push_back(UnitBurst(name + "Spawn", color, *frame.spawnBurst));
        // Mixes grey and side colour half and half, alpha included. For the default red side the
        // red channel is 0.3 * 0.5 + 0.85 * 0.5 = 0.575 and the alpha is 0.8 * 0.5 + 1 * 0.5 =
        // 0.9.
        if (frame.deathBurst)
            death.push_back(UnitBurst(name + "Death", kUnitFrame.deathGrey * kUnitFrame.deathGreyShare + color * (1 - kUnitFrame.deathGreyShare), *frame.deathBurst));
    }
    // The lists are captured by value because the description outlives this function's locals.
    // "Target" is bound as both launch and target point, so shots leave from and arrive at the
    // same place on the unit.
    UnitFrameNodes f{
        .root = Node("Unit" + name).With<UnitTeamColor>().Configure<UnitTeamColor>([materials, spawn, death](UnitTeamColor& team) {
            team.teamMaterial = materials;
            team.spawnEffect = spawn;
            team.deathEffect = death;
        }),
        .model = Node("Model").Bind(&UnitVisualizer::sinkTransform).Bind(&UnitFrameRefs::model),
        .body = Node("Body").Mesh(frame.body, materials[1]).CastShadows(true).Bind(&UnitVisualizer::teamRenderer),
        .target = Node("Target").Position({0.0f, frame.targetHeight, 0.0f})
                      .Bind(&UnitVisualizer::projectileTargetTransform).Bind(&UnitVisualizer::projectileLaunchTransform),
        .shadow = Node("Shadow").Mesh(frame.shadow, Toolkit::Unlit(frame.shadowMaterialName, look.shadowColor, kUnitFrame.shadowQueue))
                      .With<BlobShadow>().Bind(&BlobShadow::verticalTarget).Bind(&UnitFrameRefs::shadow),
        .bodyParts = {}, .modelParts = {}, .rootParts = {}};
    // With a null controller the root gets neither component and modelAnimator is left unbound.
    if (frame.controller) {
        f.root.With<Platform::Animator>()
            .Configure<Platform::Animator>([controller = frame.controller](Platform::Animator& animator) { animator.SetController(controller); })
            .With<AnimationHashes>()
            .Bind(&UnitVisualizer::modelAnimator);
    }
    f.root.With<Platform::AudioSource>()
        .Configure<Platform::AudioSource>([](Platform::AudioSource& source) { source.spatialBlend = kUnitFrame.spatialBlend; })
        .Bind(&UnitVisualizer::audioSource);
    return f;
}

// Works from the inside out, since each node is moved into its parent: a child added to body after
// the move into model would be lost. It consumes the parts, hence the call on std::move(f), and
// nothing may be added to them afterwards.
Node UnitFrameNodes::Assemble() && {
    body.Children(std::move(bodyParts));
    model.Children(std::move(body), std::move(target)).Children(std::move(modelParts));
    return std::move(root.Children(std::move(model), std::move(shadow)).Children(std::move(rootParts)));
}

// The tones are obtained now and held by the returned function, which only assigns them to the
// visual it is given.
std::function<void(UnitVisualizer&)> UnitSounds(Platform::Engine& engine, const std::string& name, const UnitTemplateLook& look,
                                                bool attack) {
    Platform::PlaceholderAssets& assets = Platform::PlaceholderAssets::Of(engine);
    std::vector<Platform::AudioClipPtr> attackClips;
    if (attack) attackClips = {assets.Tone(name + "Attack", look.attackSoundSeconds)};
    // The look has no separate length for a hit, so the hit tone lasts as long as the attack tone,
    // 0.15 seconds by default.
    return [spawn = assets.Tone(name + "Spawn", look.spawnSoundSeconds), hit = assets.Tone(name + "Hit", look.attackSoundSeconds),
            death = assets.Tone(name + "Death", look.deathSoundSeconds), attackClips](UnitVisualizer& visual) {
        visual.onSpawnAudioClips = {spawn};
        // With attack off the visual's attack clips are left as they are, not cleared, while the
        // other three lists are replaced.
        if (!attackClips.empty()) visual.onAttackAudioClips = attackClips;
        visual.onHitAudioClips = {hit};
        visual.onDeathAudioClips = {death};
    };
}

// The description has to contain the frame's "Model" and "Shadow", because their bindings fill the
// refs used below.
void BuildUnit(Platform::GameObject& root, const Node& unit) {
    const auto refs = Toolkit::BuildOn<UnitFrameRefs>(root, unit);
    // Shadow and model are siblings, so the shadow follows through this reference and not through
    // parenthood. It can be set only now that both objects exist.
    refs.shadow->horizontalTarget = refs.model;
}

// Sets an absolute scale, so calling it again does not add up. With a minimum of 1, a radius of
// 1.5 gives a width of 3, while a radius of 0.4 gives 0.8 and is raised to 1. Without a visual the
// radius counts as 0 and the minimum applies.
void PlaceholderUnitModel::Fit() {
    if (!body) return;
    const UnitVisualizer* visual = object().Find<UnitVisualizer>();
    const float radius = visual ? visual->madeRadius() : 0.0f;
    const float size = std::max(2.0f * radius, minimumSize);
    body->transform().SetLocalScale({size, 1.0f, size});
}

// Built on the first call and then shared by every placeholder unit, which is why it is handed out
// as const.
std::shared_ptr<const Platform::AnimatorController> PlaceholderUnitAnimatorController() {
    static const std::shared_ptr<const Platform::AnimatorController> controller = [] {
        auto c = std::make_shared<Platform::AnimatorController>();
        // The two speeds start at 1 because the Run and Attack states name them as their speed
        // parameters; the other floats are given no starting value.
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
        // The transitions and the default state refer to these by position: Idle 0, Run 1, Attack
        // 2, Death 3, Celebration 4. Inserting or reordering a state means renumbering them below.
        c->states = {{"Idle", 1.0f, 1.0f, true, "", {}},
                     {"Run", 0.6f, 1.0f, true, "MoveSpeed", {}},
                     {"Attack", 0.5f, 1.0f, false, "AttackSpeed", {}},
                     {"Death", 0.8f, 1.0f, false, "", {}},
                     {"Celebration", 1.2f, 1.0f, true, "", {}}};
        // Makes a transition fired by one trigger. Allowing a transition to self lets a second
        // "Attack" restart an attack that is still playing.
        const auto on = [](const char* trigger, int to) {
            Platform::AnimatorTransition t;
            t.to = to;
            t.conditions = {{trigger, AnimatorCondition::Mode::If, 0}};
            t.canTransitionToSelf = true;
            return t;
        };
        c->transitions = {on("Death", 3), on("Idle", 0), on("Run", 1), on("Attack", 2), on("Celebration", 4)};
        Platform::AnimatorTransition back;   // an attack goes back to idle at its end
        back.from = 2;
        back.to = 0;
        // It has no condition, so reaching the end is enough. Death gets no such way back and is
        // left only through a trigger.
        back.hasExitTime = true;
        back.exitTime = 1.0f;
        c->transitions.push_back(back);
        c->defaultState = 0;
        return c;
    }();
    return controller;
}

Platform::Prefab UnitVisualizerTemplate(int32_t unitId, const UnitTemplateLook& look) {
    // Each specialised maker answers with an empty prefab for an id it does not handle, which
    // passes the id on to the next one.
    if (Platform::Prefab vehicle = VehicleUnitVisualizerTemplate(unitId, look)) return vehicle;
    if (Platform::Prefab mine = MineUnitVisualizerTemplate(unitId, look)) return mine;
    if (Platform::Prefab infantry = InfantryUnitVisualizerTemplate(unitId, look)) return infantry;
    const std::string name = TemplateUnitName(unitId);
    // The meshes are made once, outside the function, so all copies of this template share them.
    const Platform::MeshPtr body = UnitFlatSquare("placeholder unit", look.height);
    const Platform::MeshPtr shadow = UnitFlatSquare("placeholder shadow", look.shadowHeight);
    // Captures the look by value: the default argument is a temporary that is gone by the time the
    // prefab is used.
    return [name, body, shadow, look](Platform::GameObject& root) {
        // Materials, pictures and tones need the engine, which is reached only through the root,
        // so the frame is described inside the function.
        UnitFrameNodes f = UnitFrame(root.engine(), name, look, {.body = body, .shadow = shadow, .controller = PlaceholderUnitAnimatorController()});
        // This adds the component that the frame's bindings refer to. hasDeathAnimation matches
        // the Death state of the controller chosen above.
        f.root.With<UnitVisualizer>()
            .Configure<UnitVisualizer>(UnitSounds(root.engine(), name, look))
            .Configure<UnitVisualizer>([](UnitVisualizer& visual) { visual.hasDeathAnimation = true; })
            .With<PlaceholderUnitModel>()
            .Configure<PlaceholderUnitModel>([size = look.minimumSize](PlaceholderUnitModel& fit) { fit.minimumSize = size; });
        // Has to come before Assemble, which moves the body node away. Fit uses this reference to
        // find what to scale.
        f.body.Bind(&PlaceholderUnitModel::body);
        BuildUnit(root, std::move(f).Assemble());
    };
}

// The index is the unit id, as the factory's table expects. A count of 3 fills slots 1 and 2 and
// leaves 0 empty; a count of 0 gives an empty list.
std::vector<Platform::Prefab> UnitVisualizerTemplates(size_t count, const UnitTemplateLook& look) {
    std::vector<Platform::Prefab> templates(count);
    for (size_t id = 1; id < count; ++id) templates[id] = UnitVisualizerTemplate(static_cast<int32_t>(id), look);
    return templates;
}

// ----- unit effects -----

namespace {

// Decides which visualizer component EffectRoot puts on the effect's root.
enum class EffectKind { Plain, Side, Aura, Building };

// LookOf fills this by position, so the order of the fields matters: {Plain, ice, true, true}
// tints and freezes the unit but does not hide it.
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
    // There is no default label; None and any id without a case leave the switch and get the
    // default look, a white Side effect that does not alter the unit.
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
        // These share the aura kind and differ in colour: the chain names three of them, and
        // GravityWell and CorruptRadius fall through to dark.
        case Id::GravityWell: case Id::CorruptRadius: case Id::Blizzard: case Id::HealingCircle: case Id::DamageIncreaseAura:
            return {EffectKind::Aura, id == Id::HealingCircle ? heal : id == Id::Blizzard ? ice : id == Id::DamageIncreaseAura ? fire : dark};
        case Id::DamageTakenIncrease: return {EffectKind::Plain, fire};
        case Id::BoarTowerBurn: case Id::ReverseDamage: case Id::DamageIncreaseBuilding: return {EffectKind::Building, fire};
        case Id::Parachute: case Id::CapturePoint: case Id::CapturePointUnit: return {EffectKind::Side, white};
        case Id::Foxhole: return {EffectKind::Plain, stone, false, false, true};
        case Id::None: break;
    }
    return {};
}

// The building kind's bursts by side and the motes every plain effect shows round the unit.
constexpr struct {
    int towerBurst = 10, castleBurst = 16, endBurst = 8;
    float burstSeconds = 1.0f, endSeconds = 0.5f;
    float auraBaseRadius = 1.0f;
    float destroyVisualDelay = 1.0f;
    float motesSize = 0.25f, motesRate = 8.0f, motesRadius = 1.0f;
} kPlainEffects;

// The effect's visual, of its kind, with the look's settings.
Node EffectRoot(const std::string& name, const EffectLook& look) {
    Node root(name);
    switch (look.kind) {
        case EffectKind::Plain: root.With<UnitEffectVisualizer>(); break;
        case EffectKind::Side:
            // Both sides receive the same colour, so an effect of this kind looks alike on either
            // team.
            root.With<UnitEffectVisualizerTeamColor>().Configure<UnitEffectVisualizerTeamColor>(
                [color = look.color](UnitEffectVisualizerTeamColor& side) { side.meshColors = {color, color}; });
            break;
        case EffectKind::Aura:
            root.With<UnitEffectVisualizerAura>().Configure<UnitEffectVisualizerAura>(
                [](UnitEffectVisualizerAura& aura) { aura.auraBaseRadius = kPlainEffects.auraBaseRadius; });
            break;
        case EffectKind::Building:
            root.With<UnitEffectVisualizerBuilding>().Configure<UnitEffectVisualizerBuilding>([name, color = look.color](UnitEffectVisualizerBuilding& building) {
                building.allowOnBuildings = true;
                // The bursts are the same for both sides too; only tower and castle differ, with
                // 10 and 16 particles.
                for (size_t side = 0; side < 2; ++side) {
                    building.towerEffect[side] = Burst(name + "Tower", color, kPlainEffects.towerBurst, kPlainEffects.burstSeconds);
                    building.castleEffect[side] = Burst(name + "Castle", color, kPlainEffects.castleBurst, kPlainEffects.burstSeconds);
                    // Tower and castle share one closing burst, smaller and half as long as the
                    // opening ones.
                    building.towerEndEffect[side] = building.castleEndEffect[side] = Burst(name + "End", color, kPlainEffects.endBurst, kPlainEffects.endSeconds);
                }
            });
            break;
    }
    // Configures through the base type, which reaches whichever kind was added above. The colour
    // is set even when tint is off; changeUnitColor is the switch for it.
    return std::move(root.Configure<UnitEffectVisualizer>([look](UnitEffectVisualizer& visual) {
        visual.changeUnitColor = look.tint;
        visual.meshColor = look.color;
        visual.pauseUnitAnimation = look.pause;
        visual.hideUnitMeshes = look.hide;
        visual.destroyVisualDelay = kPlainEffects.destroyVisualDelay;
    }));
}

}  // namespace

Platform::Prefab UnitEffectVisualizerTemplate(int32_t effectId) {
    // Lets 1 to 41 through; 0 and 42 both give an empty prefab. The check also keeps the cast to
    // UnitEffectId below within the enum's range.
    if (effectId <= 0 || effectId > static_cast<int32_t>(UnitEffectId::DamageIncreaseBuilding)) return nullptr;
    if (Platform::Prefab own = SpecificUnitEffectVisualizerTemplate(effectId)) return own;
    const EffectLook look = LookOf(static_cast<UnitEffectId>(effectId));
    // The one particle child is bound to both lists, so it starts when the effect is added and
    // stops when it is removed. Nothing here needs the engine, so the description is made once,
    // outside any prefab function.
    return Toolkit::PrefabOf(EffectRoot("UnitEffect" + std::to_string(effectId), look).Children(
        Node("Particles")
            .Particles(Visuals::Presets.motes.Size(kPlainEffects.motesSize).Rate(kPlainEffects.motesRate).Shape(Platform::ParticleSystem::ShapeType::SkinnedMeshRenderer)
                           .Radius(kPlainEffects.motesRadius).Color(look.color))
            .Bind(&UnitEffectVisualizer::playOnAdd)
            .Bind(&UnitEffectVisualizer::stopOnRemove)));
}

// Sized from the last enumerator: 41 + 1 = 42 slots, equal to the factory's UnitEffectIdCount. An
// effect id added after it means changing this bound, the one in UnitEffectVisualizerTemplate and
// that constant together.
std::vector<Platform::Prefab> UnitEffectVisualizerTemplates() {
    std::vector<Platform::Prefab> templates(static_cast<size_t>(UnitEffectId::DamageIncreaseBuilding) + 1);
    for (size_t id = 1; id < templates.size(); ++id) templates[id] = UnitEffectVisualizerTemplate(static_cast<int32_t>(id));
    return templates;
}

}  // namespace Quarrystone::Drovn::Game
