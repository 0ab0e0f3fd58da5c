/*
 * Builds the whole battlefield of a kingdom in code and wires it to the component that tracks its
 * parts. BuildKingdomScene makes one root with a KingdomAssetTracker, then adds ground, water,
 * castles, towers, minimaps, wind, destructibles and wear, storing most of them in the tracker as
 * it goes. KingdomSceneBuilder packs that into a callback with its own copy of the fallback rules,
 * while the running battle's rules are preferred when the scene is built. WithKingdomUnitVisuals
 * separately adds the kingdom's unit templates to a visualizer factory by unit id. At run time
 * KingdomMinimapCamera picks, late in the frame, which of the two minimap views is on.
 */
#include "battle/view/visuals/kingdom/kingdom_scenes.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/view/visuals/ambience/battle_ambience.h"
#include "battle/view/visuals/battle_visuals.h"
#include "battle/view/visuals/destruction/destructible_object.h"
#include "battle/view/visuals/destruction/destruction_manager.h"
#include "battle/view/visuals/destruction/physics_debris.h"
#include "battle/view/visuals/kingdom/destructible_unit_visualizers.h"
#include "battle/view/visuals/kingdom/kingdom_asset_tracker.h"
#include "battle/view/visuals/kingdom/kingdom_building_visualizers.h"
#include "battle/view/visuals/kingdom/kingdom_minimap.h"
#include "battle/view/visuals/kingdom/kingdom_tower_collapse.h"
#include "battle/view/visuals/kingdom/kingdom_unit_visualizers.h"
#include "battle/view/visuals/units/unit_visualizer_factory.h"
#include "battle/view/visuals/visual_presets.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "presentation/battle_presentation.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {

namespace SDD = SharedDataDefinitions;

constexpr int WaterQueue = 999;    // under the ground (1000)
// Lower queues are drawn first, so the minimap's backdrop must stay below the blocks' queue or it
// would cover them.
constexpr int BackdropQueue = 1500;
constexpr int BlockQueue = 1600;
// Length of one piece of water along z; the last piece is cut to fit the ground.
constexpr float WaterStrip = 8.0f;

// The default queue of 2000 comes after water, ground, backdrop and minimap blocks, so a caller
// that names no queue gets something drawn over all of them.
Platform::MaterialPtr ColorMaterial(std::string name, glm::vec4 color, int queue = 2000) {
    return Toolkit::MakeMaterial(Toolkit::Unlit(std::move(name), color, queue));
}

// A box standing on the ground, centred on its object: size × (height) × depth; the top face
// lighter than the sides, so that its outline reads from above.
Platform::MeshPtr BoxMesh(glm::vec3 size) { return Toolkit::BoxMesh("kingdom box", size, 0.6f, 0.75f); }

// A flat rectangle in the ground plane from (x0, z0) to (x1, z1) at the height y.
Platform::MeshPtr FlatMesh(float x0, float z0, float x1, float z1, float y) { return Toolkit::FlatRectMesh("kingdom flat", y, x0, x1, z0, z1); }

// Callers pass an object they have just created, so the renderer looked up afterwards is the one
// this call built. On an object that already had a renderer the lookup could return the older one.
Platform::MeshRenderer& AddMesh(Platform::GameObject& o, Platform::MeshPtr mesh, Platform::MaterialPtr material) {
    Toolkit::BuildOn(o, Toolkit::Node("").Mesh(std::move(mesh), std::move(material)));
    return *o.Find<Platform::MeshRenderer>();
}

// A particle effect's template: a small cloud that plays on its first frame.
Platform::Prefab EffectTemplate(std::string name, glm::vec4 color, float size, bool loop, float rate, float duration) {
    // Particles live as long as the effect lasts but at most 2 seconds: the persistent smoke with
    // a duration of 3 gets 2, a destruction effect of 1.5 keeps 1.5.
    return Toolkit::PrefabOf(Toolkit::Node(std::move(name)).Particles(Toolkit::ParticleLook{}.Color(color).Size(size).Looping(loop).Rate(rate)
                                                                           .Duration(duration).Lifetime(std::min(duration, 2.0f)).Speed(1.0f)));
}

// The muzzle flash: still until an attack starts it.
Platform::Prefab MuzzleTemplate(glm::vec4 color) {
    // At a rate of 8 a particle comes every 0.125 seconds and lives 0.2, so one or two are visible
    // at a time. Speed 0 keeps them at the muzzle.
    return Toolkit::PrefabOf(Toolkit::Node("AttackEffect").Particles(Toolkit::ParticleLook{}.Color(color).Size(1.2f).PlayOnAwake(false)
                                                                          .Rate(8.0f).Duration(1.0f).Lifetime(0.2f).Speed(0.0f)));
}

// The materials of both sides at a shade, for the team colour meshes.
struct SideMaterials {
    // Lists rather than single materials because KingdomTeamColorMesh takes a list per side.
    // SideMaterialsAt puts exactly one in each, which is what makes the calls to front() valid.
    std::vector<Platform::MaterialPtr> red, blue;
};
SideMaterials SideMaterialsAt(const KingdomSceneLook& look, float shade, const std::string& name) {
    // Only red, green and blue are scaled; alpha is kept. A shade of 0.6 turns (1, 0.5, 0, 1) into
    // (0.6, 0.3, 0, 1).
    const auto shaded = [shade](glm::vec4 c) { return glm::vec4(glm::vec3(c) * shade, c.a); };
    return {{ColorMaterial(name + " red", shaded(look.sideColors[0]))}, {ColorMaterial(name + " blue", shaded(look.sideColors[1]))}};
}

// The levels of a building: one box per damage level under the building, in its side's colours;
// a few debris pieces that come loose at the second-to-last level.
void AddLevels(Platform::GameObject& building, KingdomBuildingVisualizer& visualizer, glm::vec3 size, const KingdomSceneLook& look,
               const std::string& name) {
    // The shorter list decides, so a threshold without a height, or a height without a threshold,
    // makes no level. With either list empty the building gets an empty group and no damage
    // effects.
    const size_t n = std::min(look.damageThresholds.size(), look.levelHeights.size());
    std::vector<Platform::LodGroup::Level> levels;
    for (size_t i = 0; i < n; ++i) {
        Platform::GameObject& level = building.AddChild("Level" + std::to_string(i));
        // Later levels are darker, but never below a tenth. With a darkening of 0.25 the shades
        // run 1, 0.75, 0.5, 0.25, and a fifth level gets 0.1 instead of 0.
        const float shade = std::max(0.1f, 1.0f - look.levelDarkening * static_cast<float>(i));
        const SideMaterials materials = SideMaterialsAt(look, shade, name + " level " + std::to_string(i));
        // Every box starts in blue whoever the owner is. The KingdomTeamColorMesh beside it
        // carries the materials of both sides for the later choice.
        Platform::MeshRenderer& renderer =
            AddMesh(level, BoxMesh({size.x, size.y * look.levelHeights[i], size.z}), materials.blue.front());
        auto& team = level.Add<KingdomTeamColorMesh>();
        team.redMaterials = materials.red;
        team.blueMaterials = materials.blue;
        // Pushed in damage order, so the index in the group is the damage level, the same index
        // that damageEffectTemplates uses below.
        levels.push_back({look.damageThresholds[i], {Platform::Ref<Platform::Renderer>(renderer)}});
    }
    // The group must be set and stored here, before this function returns: AddTower reads the
    // levels back through visualizer.lodGroup.
    auto& group = building.Add<Platform::LodGroup>();
    group.SetLevels(std::move(levels));
    visualizer.lodGroup = group;
    // Debris: the battlements on the roof's two sides, thrown off at the first damage (the
    // painter draws by distance, so pieces inside the building would show through its roof).
    const SideMaterials debris = SideMaterialsAt(look, 0.6f, name + " debris");
    for (int i = 0; i < 2; ++i) {
        Platform::GameObject& piece = building.AddChild("Debris" + std::to_string(i));
        // The two pieces sit at 42% of the width to the left and right, at full building height.
        // The cube's edge is 15% of the shorter side, so a piece reaches at most 0.42 + 0.075 =
        // 0.495 of the width and stays within the roof's edge at 0.5.
        piece.transform().SetLocalPosition({(i == 0 ? -0.42f : 0.42f) * size.x, size.y, 0});
        AddMesh(piece, BoxMesh(glm::vec3(std::min(size.x, size.z) * 0.15f)), debris.blue.front());
        auto& team = piece.Add<KingdomTeamColorMesh>();
        team.redMaterials = debris.red;
        team.blueMaterials = debris.blue;
        piece.Add<Platform::Rigidbody>();
        piece.Add<PhysicsDebris>().activationDamageLevel = 1;
    }
    // One slot per level, with slot 0 left empty because an intact building has no damage effect.
    // With four levels, 1 and 2 smoke at sizes 1.2 and 1.8, and the last burns at 2.4.
    std::vector<Platform::Prefab> damage(n);
    for (size_t i = 1; i < n; ++i)
        damage[i] = EffectTemplate("DamageEffect" + std::to_string(i), i + 1 < n ? look.smokeColor : look.fireColor,
                                   0.6f * static_cast<float>(i + 1), true, 4.0f, 2.0f);
    visualizer.damageEffectTemplates = std::move(damage);
    visualizer.destructionEffectTemplate = EffectTemplate("DestructionEffect", look.fireColor, 3.0f, false, 30.0f, 1.5f);
    visualizer.attackEffectTemplate = MuzzleTemplate(look.flashColor);
}

// A child marking a point of the building, at a local position.
Platform::GameObject& MarkPoint(Platform::GameObject& building, std::string name, glm::vec3 local) {
    // The returned object lives under the building, so the point moves with it. Towers also use
    // such points to carry their pennants.
    Platform::GameObject& point = building.AddChild(std::move(name));
    point.transform().SetLocalPosition(local);
    return point;
}

KingdomCastleVisualizer& AddCastle(Platform::GameObject& parent, int player, const KingdomSceneLook& look) {
    // Player 0 is red and south, player 1 blue and north. The position is a fixed-point constant
    // of the game, converted here for the engine.
    const Lockstep::Math::Vector2Fixed at = player == 0 ? GameConstants::redCastlePosition : GameConstants::blueCastlePosition;
    Platform::GameObject& castle = parent.AddChild(player == 0 ? "CastleSouth" : "CastleNorth");
    castle.transform().SetPosition(Vector2FixedEngineExtensions::ToVector3(at));
    auto& visualizer = castle.Add<KingdomCastleVisualizer>();
    const glm::vec3 size = look.castleSize;
    AddLevels(castle, visualizer, size, look, "castle");
    // The castle is not rotated, so the sign does the turning: with a depth of 6 the launch point
    // lies at z +3 for player 0 and -3 for player 1, on the roof edge that faces the other side.
    const float towardMiddle = player == 0 ? 1.0f : -1.0f;
    visualizer.projectileLaunchTransform = MarkPoint(castle, "Launch", {0, size.y, towardMiddle * size.z / 2});
    visualizer.projectileTargetTransform = MarkPoint(castle, "Target", {0, size.y / 2, 0});
    visualizer.deathEffectPositioner = MarkPoint(castle, "DeathEffect", {0, size.y / 2, 0});
    return visualizer;
}

// The tower's clip "Destroy" and what it moves: a shell of the intact tower that falls to the
// ruin's height while the clip plays.
void AddTowerCollapse(Platform::GameObject& tower, KingdomTowerVisualizer& visualizer, const KingdomSceneLook& look) {
    auto& clips = tower.Add<Platform::ClipAnimation>();
    // The clip supplies only a name and a length here. The movement is left to
    // KingdomTowerCollapse, which gets the same ClipAnimation below.
    clips.AddClip("Destroy", look.towerCollapseSeconds, 0, Platform::ClipAnimation::Wrap::Once);
    visualizer.anim = clips;
    Platform::GameObject& shell = tower.AddChild("CollapseShell");
    const SideMaterials materials = SideMaterialsAt(look, 1.0f, "tower shell");
    // The shell has the full size of the tower and stands in the same place as the levels, so its
    // renderer starts disabled; otherwise it would hide their damage.
    AddMesh(shell, BoxMesh(look.towerSize), materials.blue.front()).SetEnabled(false);
    auto& team = shell.Add<KingdomTeamColorMesh>();
    team.redMaterials = materials.red;
    team.blueMaterials = materials.blue;
    auto& collapse = tower.Add<KingdomTowerCollapse>();
    collapse.animation = clips;
    collapse.shell = shell;
    // Calling back() on an empty list is undefined, so without heights the component keeps its own
    // default.
    if (!look.levelHeights.empty()) collapse.collapsedHeight = look.levelHeights.back();
}

KingdomTowerVisualizer& AddTower(Platform::GameObject& parent, int player, bool front, const KingdomSceneLook& look) {
    using GC = GameConstants;
    // The outer choice is the side, the inner one the row, the same pair of choices that forms the
    // name below.
    const Lockstep::Math::Vector2Fixed at = player == 0 ? (front ? GC::redFrontTowerPosition : GC::redBackTowerPosition)
                                                        : (front ? GC::blueFrontTowerPosition : GC::blueBackTowerPosition);
    Platform::GameObject& tower =
        parent.AddChild(std::string(front ? "FrontTower" : "BackTower") + (player == 0 ? "South" : "North"));
    tower.transform().SetPosition(Vector2FixedEngineExtensions::ToVector3(at));
    auto& visualizer = tower.Add<KingdomTowerVisualizer>();
    const glm::vec3 size = look.towerSize;
    // Must come before the loop over the levels further down, which follows the lodGroup that this
    // call sets.
    AddLevels(tower, visualizer, size, look, "tower");
    visualizer.projectileLaunchTransform = MarkPoint(tower, "Launch", {0, size.y, 0});
    visualizer.projectileTargetTransform = MarkPoint(tower, "Target", {0, size.y / 2, 0});
    // Collects the box of every damage level, so a flash can reach whichever level is showing. A
    // level holds base Renderer references, and anything that isn't a mesh renderer is passed
    // over. Debris, pennants and the collapse shell are not in the group and so don't get into the
    // list.
    for (const auto& level : visualizer.lodGroup->Levels())
        for (const auto& renderer : level.renderers)
            if (auto* mesh = dynamic_cast<Platform::MeshRenderer*>(renderer.get())) visualizer.flashMeshes.emplace_back(*mesh);
    // The side decorations: a pennant of each side's colour on the roof, the owner's shown.
    for (int side = 0; side < 2; ++side) {
        // Both pennants stand on the same spot of the roof and start inactive, so at most the one
        // that is later switched on is seen.
        Platform::GameObject& pennant = MarkPoint(tower, side == 0 ? "RedTowerEffect" : "BlueTowerEffect", {0, size.y, 0});
        AddMesh(pennant, BoxMesh({0.6f, 1.5f, 0.6f}), ColorMaterial("pennant", look.sideColors[static_cast<size_t>(side)]));
        pennant.SetActive(false);
        (side == 0 ? visualizer.redTowerEffect : visualizer.blueTowerEffect) = pennant;
    }
    // Both are listed whoever owns the tower, so the list needs no change with the owner. The loop
    // above has set both references, which makes dereferencing them here valid.
    visualizer.disableOnDestroy.emplace_back(*visualizer.redTowerEffect);
    visualizer.disableOnDestroy.emplace_back(*visualizer.blueTowerEffect);
    AddTowerCollapse(tower, visualizer, look);
    return visualizer;
}

// The destructible of a rule: a rock of the rule's radius, 3 levels, its scene object for the id.
DestructibleObject& AddDestructible(Platform::GameObject& parent, const SDD::DestructibleRule& rule, const KingdomSceneLook& look) {
    Platform::GameObject& rock = parent.AddChild("Destructible" + std::to_string(rule.objectId));
    // The rule's x and y are a ground position; ToVector3 turns the pair into the engine's
    // position.
    rock.transform().SetPosition(Vector2FixedEngineExtensions::ToVector3({rule.positionX, rule.positionY}));
    auto& object = rock.Add<DestructibleObject>();
    object.objectId = rule.objectId;
    object.maxHealth = rule.maxHealth;
    object.radius = rule.radius;
    object.blockUnits = rule.blockUnits;
    object.blockUnitsAfterDestroyed = rule.blockUnitsAfterDeath;
    object.isCapturePoint = rule.isCapturePoint;
    // The radius is in thousandths of a unit, so dividing by 500 gives the diameter: 1500 becomes
    // a width of 3. Small and large values are held to the range, so 100 gives 0.5 instead of 0.2
    // and 12000 gives 20 instead of 24.
    const float width = std::clamp(static_cast<float>(rule.radius) / 500.0f, 0.5f, 20.0f);
    std::vector<Platform::LodGroup::Level> levels;
    // Thresholds, heights and the loop's count of 3 belong together; a further level needs an
    // entry in both arrays and in the damage effects below.
    static constexpr float thresholds[] = {0.6f, 0.3f, 0.0f};
    static constexpr float heights[] = {1.0f, 0.6f, 0.15f};
    for (int i = 0; i < 3; ++i) {
        Platform::GameObject& level = rock.AddChild("Level" + std::to_string(i));
        // Each level is a fifth darker than the first: factors 1, 0.8 and 0.6. Alpha is set to 1
        // whatever the look's colour has.
        const glm::vec4 c{glm::vec3(look.rockColor) * (1.0f - 0.2f * static_cast<float>(i)), 1.0f};
        Platform::MeshRenderer& renderer =
            AddMesh(level, BoxMesh({width, look.rockHeight * heights[i], width}), ColorMaterial("rock level " + std::to_string(i), c));
        levels.push_back({thresholds[i], {Platform::Ref<Platform::Renderer>(renderer)}});
    }
    auto& group = rock.Add<Platform::LodGroup>();
    group.SetLevels(std::move(levels));
    // Indexed by damage level. Only the middle level smokes: the intact rock needs no effect, and
    // the destroyed one is covered by the destruction effect set next.
    object.damageEffectTemplates = {nullptr, EffectTemplate("DamageEffect", look.smokeColor, 1.0f, true, 3.0f, 2.0f), nullptr};
    object.destructionEffectTemplate = EffectTemplate("DestructionEffect", look.smokeColor, 2.0f, false, 20.0f, 1.0f);
    return object;
}

// The minimap of one player's buildings: the south and the north mesh, each on its view's layer.
KingdomMinimapVisualizer& AddMinimap(Platform::GameObject& parent, int player, const KingdomSceneLook& look) {
    Platform::GameObject& root = parent.AddChild(player == 0 ? "MinimapSouth" : "MinimapNorth");
    auto& minimap = root.Add<KingdomMinimapVisualizer>();
    // Side 0 is red and side 1 blue. Both go into every minimap, whichever player it belongs to,
    // so its blocks can take either colour.
    for (size_t side = 0; side < 2; ++side)
        minimap.teamMinimapMaterials[side] =
            ColorMaterial(side == 0 ? "minimap red" : "minimap blue", look.minimapColors[side], BlockQueue);
    Platform::GameObject& south = root.AddChild("SouthMesh");
    south.SetLayer(MinimapSouthLayer);
    // The filter is added without a mesh; the visualizer gets the reference so that the mesh can
    // be supplied later. The same goes for the north one.
    minimap.southMeshFilter = south.Add<Platform::MeshFilter>();
    minimap.southMeshRenderer = south.Add<Platform::MeshRenderer>();
    Platform::GameObject& north = root.AddChild("NorthMesh");
    north.SetLayer(MinimapNorthLayer);
    minimap.northMeshFilter = north.Add<Platform::MeshFilter>();
    minimap.northMeshRenderer = north.Add<Platform::MeshRenderer>();
    return minimap;
}

void AddMinimapCameras(Platform::Scene& scene, const KingdomSceneLook& look) {
    // A root of its own, beside the kingdom's root and not under it, so removing the kingdom's
    // root alone doesn't remove these cameras.
    Platform::GameObject& cameras = scene.CreateRoot("MinimapCameras");
    const float halfLength = look.groundHalfLength;
    for (int view = 0; view < 2; ++view) {
        // A backdrop under the blocks, seen by this view's camera only.
        Platform::GameObject& backdrop = cameras.AddChild("Backdrop" + std::to_string(view));
        // The layer must agree with the culling mask set below for the same view, or the camera
        // would miss its own backdrop.
        backdrop.SetLayer(view == 0 ? MinimapSouthLayer : MinimapNorthLayer);
        AddMesh(backdrop, FlatMesh(-look.groundHalfWidth, -halfLength, look.groundHalfWidth, halfLength, -0.1f),
                ColorMaterial("minimap backdrop", look.minimapBackdrop, BackdropQueue));
        Platform::GameObject& eye = cameras.AddChild(view == 0 ? "MinimapCameraSouth" : "MinimapCameraNorth");
        // From a height of 100, the clip range of 1 to 200 covers heights from 99 down to -100,
        // which includes the ground and the backdrop at -0.1.
        eye.transform().SetPosition({0, 100, 0});
        // Looking down, the north at the top for player 0's view and at the bottom for player 1's.
        const glm::quat down = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
        // Quaternion products apply the right side first: the camera is tilted to look down, then
        // turned half round about the vertical axis. In the other order the result would not be
        // the same view.
        eye.transform().SetRotation(view == 0 ? down : glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)) * down);
        auto& camera = eye.Add<Platform::Camera>();
        camera.orthographic = true;
        // An orthographic size is half the view's height, so half the ground's length shows the
        // field from end to end.
        camera.orthographicSize = halfLength;
        camera.nearClip = 1;
        camera.farClip = 200;
        camera.depth = 10;
        camera.viewport = look.minimapViewport;
        // One bit for one layer: layer 9, for example, would give 512. The camera draws nothing
        // from the main scene's layers.
        camera.cullingMask = 1u << (view == 0 ? MinimapSouthLayer : MinimapNorthLayer);
        // Both cameras use the same viewport, so only one may be on. Player 0's view starts, and
        // KingdomMinimapCamera decides from then on.
        camera.SetEnabled(view == 0);
        eye.Add<MinimapCameraAspectControl>();
        eye.Add<KingdomMinimapCamera>().viewPlayerIndex = view;
    }
}

// The destructibles of the kingdom: the running battle's rules, else the fallback.
const std::vector<SDD::DestructibleRule>* DestructiblesOf(Platform::Engine& engine, int32_t kingdom,
                                                         const SDD::KingdomRule* fallback) {
    // A kingdom found in the running rules settles the answer, even when it lists no
    // destructibles: the result is then null and the fallback is not asked. The fallback counts
    // only if the coordinator, context, ruleset, kingdom list or matching id is absent. The
    // pointer refers into the rules themselves, so it must not be kept beyond them.
    if (GameCoordinator* coordinator = GameCoordinator::instance(engine))
        if (const GameSimulationContext* context = coordinator->gameSimulationContext.get(); context && context->ruleset)
            if (context->ruleset->Kingdoms)
                for (const SDD::KingdomRule& rule : *context->ruleset->Kingdoms)
                    if (static_cast<int32_t>(rule.KingdomId) == kingdom) return rule.Destructibles ? &*rule.Destructibles : nullptr;
    return fallback && fallback->Destructibles ? &*fallback->Destructibles : nullptr;
}

// The battlefield's wear: the destruction manager, a pool of decals per type (its particles lie
// flat on the ground and never die), and the smoke column an explosion may leave.
void AddWear(Platform::GameObject& wear, const KingdomSceneLook& look) {
    DestructionManager& manager = wear.Add<DestructionManager>();
    // The order sets the pool's index in decalPools: scorch marks at 0, craters at 1.
    for (const auto& [name, color] : {std::pair{"ScorchMarks", look.scorchColor}, std::pair{"Craters", look.craterColor}}) {
        Platform::GameObject& pool = wear.AddChild(name);
        auto& ps = pool.Add<Platform::ParticleSystem>();
        ps.playOnAwake = false;
        // With emission and playOnAwake off the system produces nothing by itself, so the pool's
        // particles are only those placed on purpose. The maximum set below limits how many decals
        // of a type can exist.
        ps.emissionEnabled = false;
        ps.renderMode = Platform::ParticleSystem::RenderMode::HorizontalBillboard;
        ps.startColor = color;
        ps.SetMaxParticles(look.decalsPerType);
        manager.decalPools.emplace_back(pool.Add<DecalPool>());
    }
    manager.persistentSmokeTemplate = EffectTemplate("PersistentSmoke", look.smokeColor, 1.5f, true, 4.0f, 3.0f);
    manager.maxPersistentSmokeCount = look.smokeColumns;
    // Half extents, as with the ground: the bounds reach this far to both sides of the centre.
    manager.physicsBounds = {look.groundHalfWidth, look.groundHalfLength};
}

}  // namespace

// The fallback may be null; the scene is then complete except that destructibles can come only
// from the running battle.
void BuildKingdomScene(Platform::Scene& scene, int32_t kingdom, const SDD::KingdomRule* fallback, const KingdomSceneLook& look) {
    Platform::GameObject& root = scene.CreateRoot("Kingdom" + std::to_string(kingdom));
    auto& tracker = root.Add<KingdomAssetTracker>();
    tracker.fog = look.fog;
    tracker.fogMode = look.fogMode;
    tracker.fogColor = look.fogColor;
    tracker.fogDensity = look.fogDensity;
    tracker.fogStartDistance = look.fogStartDistance;
    tracker.fogEndDistance = look.fogEndDistance;

    // The ground, and the water on both sides of it.
    Platform::GameObject& statics = root.AddChild("StaticMeshes");
    tracker.staticMeshes = statics;
    BattleVisualsLook ground;
    ground.groundColor = look.groundColor;
    ground.groundHalfWidth = look.groundHalfWidth;
    ground.groundHalfLength = look.groundHalfLength;
    AddBattlefieldGround(statics.AddChild("Ground"), ground);
    const Platform::MaterialPtr water = ColorMaterial("kingdom water", look.waterColor, WaterQueue);
    int strip = 0;
    // Runs from the south edge to the north. With a half length of 30 the strips start at -30, -22
    // and so on up to 26, and the eighth is cut at 30 instead of reaching 34.
    for (float z = -look.groundHalfLength; z < look.groundHalfLength; z += WaterStrip, ++strip) {
        const float z1 = std::min(z + WaterStrip, look.groundHalfLength);
        const float w = look.groundHalfWidth;
        // The inner edge meets the ground's edge exactly, and the water lies slightly lower, at
        // -0.05.
        AddMesh(statics.AddChild("WaterWest" + std::to_string(strip)), FlatMesh(-w - look.waterWidth, z, -w, z1, -0.05f), water);
        AddMesh(statics.AddChild("WaterEast" + std::to_string(strip)), FlatMesh(w, z, w + look.waterWidth, z1, -0.05f), water);
    }

    Platform::GameObject& buildings = root.AddChild("Buildings");
    for (int player = 0; player < 2; ++player) {
        const size_t p = static_cast<size_t>(player);
        tracker.castles[p] = AddCastle(buildings, player, look);
        tracker.backTowers[p] = AddTower(buildings, player, false, look);
        tracker.frontTowers[p] = AddTower(buildings, player, true, look);
        tracker.minimaps[p] = AddMinimap(root, player, look);
    }

    Platform::GameObject& wind = root.AddChild("WindZone");
    wind.transform().SetLocalRotation(glm::angleAxis(glm::radians(look.windYawDegrees), glm::vec3(0, 1, 0)));
    tracker.windZone = wind.Add<Platform::WindZone>();

    Platform::GameObject& destructibles = root.AddChild("Destructibles");
    tracker.destructibleParent = destructibles;
    // Null means no destructibles; the parent object exists anyway, so the tracker's reference is
    // set in both cases.
    if (const auto* rules = DestructiblesOf(root.engine(), kingdom, fallback))
        for (const SDD::DestructibleRule& rule : *rules) {
            // The id becomes a vector index just below. A negative one would turn into a huge
            // size, and a very large one would make the list grow without need, so such a rule is
            // logged and skipped while the rest are still built.
            if (rule.objectId < 0 || rule.objectId > look.maxObjectId) {
                root.engine().log().Error("Kingdom " + std::to_string(kingdom) + ": destructible object id " +
                                          std::to_string(rule.objectId) + " is out of range; it has no scene object");
                continue;
            }
            // The list only grows, and ids may come in any order with gaps. Ids 2 and then 5 give
            // sizes 3 and 6, with slots 0, 1, 3 and 4 left unset, so readers must check a slot
            // before using it.
            if (static_cast<size_t>(rule.objectId) >= tracker.destructibleObjects.size())
                tracker.destructibleObjects.resize(static_cast<size_t>(rule.objectId) + 1);
            tracker.destructibleObjects[static_cast<size_t>(rule.objectId)] = AddDestructible(destructibles, rule, look);
        }
    AddWear(root.AddChild("Wear"), look);
    AddMinimapCameras(scene, look);
    AddBattleAmbience(root);
}

std::function<void(Platform::Scene&, int32_t)> KingdomSceneBuilder(const SDD::BattleRuleset* rules, const KingdomSceneLook& look) {
    // The fallback rules are copied: the caller's may go.
    auto kingdoms = std::make_shared<std::vector<SDD::KingdomRule>>();
    // Without rules the list stays empty and the builder passes a null fallback.
    if (rules && rules->Kingdoms) kingdoms->assign(rules->Kingdoms->begin(), rules->Kingdoms->end());
    // The shared pointer lets copies of the callback use one list of kingdoms, and it keeps that
    // list alive for as long as a copy exists. The look is copied too.
    return [kingdoms, look](Platform::Scene& scene, int32_t kingdom) {
        const SDD::KingdomRule* fallback = nullptr;
        // The loop doesn't stop at a match, so if an id appears twice the last entry is used.
        for (const SDD::KingdomRule& rule : *kingdoms)
            if (static_cast<int32_t>(rule.KingdomId) == kingdom) fallback = &rule;
        BuildKingdomScene(scene, kingdom, fallback, look);
    };
}

Platform::Prefab WithKingdomUnitVisuals(Platform::Prefab factory, KingdomUnitIds ids) {
    return [factory = std::move(factory), ids](Platform::GameObject& root) {
        // The wrapped factory runs first, so its component is found and extended here, and the
        // kingdom's templates replace what it put at the same ids. An empty factory is allowed;
        // the component is then created below.
        if (factory) factory(root);
        UnitVisualizerFactory* units = root.Find<UnitVisualizerFactory>();
        if (!units) units = &root.Add<UnitVisualizerFactory>();
        const auto put = [units](int32_t id, Platform::Prefab prefab) {
            // Ids of 0 or less, or above 4096, are ignored. This keeps the index valid and bounds
            // the size the list can be resized to.
            if (id <= 0 || id > 4096) return;
            if (units->unitVisualizers.size() <= static_cast<size_t>(id)) units->unitVisualizers.resize(static_cast<size_t>(id) + 1);
            units->unitVisualizers[static_cast<size_t>(id)] = std::move(prefab);
        };
        // If two of the ids were equal, the later call would overwrite the earlier one.
        put(ids.castle, KingdomCastleUnitTemplate());
        put(ids.tower, KingdomTowerUnitTemplate());
        put(ids.destructible, DestructibleObjectUnitTemplate());
    };
}

void KingdomMinimapCamera::OnLateFrame() {
    auto* camera = object().Find<Platform::Camera>();
    // Without a camera on the same object there is nothing to switch.
    if (!camera) return;
    const auto& slots = DrovnCameraControl::drovnCameras(engine());
    // A slot may be empty, so it is tested before its object is asked. A rig counts as on only if
    // its whole chain of parents is active.
    const auto viewActive = [&](size_t view) { return slots[view] && slots[view]->object().ActiveInHierarchy(); };
    // The view of player 1 only while its rig is the one on.
    const int32_t shown = viewActive(1) && !viewActive(0) ? 1 : 0;
    // Both minimap cameras work out the same value of shown, so one turns on as the other turns
    // off. If both rigs are on, or neither is, the view of player 0 is used.
    camera->SetEnabled(shown == viewPlayerIndex);
}

}  // namespace Quarrystone::Drovn::Game::Visuals
