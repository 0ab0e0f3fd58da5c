/*
 * Builds a whole kingdom scene in code, from a look (sizes, colours, thresholds) and the battle's
 * destructible rules. The helpers return Node descriptions and create nothing themselves;
 * BuildKingdomScene gathers them under one root and Toolkit::BuildOn turns them into objects,
 * running the Configure callbacks. Bind ties a node to a field of a visualizer or of the
 * KingdomAssetTracker on the root, which is how later code finds the buildings.
 * KingdomSceneBuilder wraps this for the scene registry's use, WithKingdomUnitVisuals adds the
 * matching unit templates to a visualizer factory, and KingdomMinimapCamera picks the minimap view
 * each frame.
 */
#include "visuals/kingdom/kingdom_scenes.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "presentation/battle_presentation.h"
#include "ui/toolkit/builder.h"
#include "visuals/ambience/battle_ambience.h"
#include "visuals/battle_visuals.h"
#include "visuals/destruction/destructible_object.h"
#include "visuals/destruction/destruction_manager.h"
#include "visuals/destruction/physics_debris.h"
#include "visuals/kingdom/destructible_unit_visualizers.h"
#include "visuals/kingdom/kingdom_asset_tracker.h"
#include "visuals/kingdom/kingdom_building_visualizers.h"
#include "visuals/kingdom/kingdom_minimap.h"
#include "visuals/kingdom/kingdom_tower_collapse.h"
#include "visuals/kingdom/kingdom_unit_visualizers.h"
#include "visuals/units/unit_visualizer_factory.h"
#include "visuals/visual_presets.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {

namespace SDD = SharedDataDefinitions;
using Toolkit::Node;

constexpr int WaterQueue = 999;    // under the ground (1000)
// The minimap's backdrop has the lower queue so that it is drawn before the health blocks at 1600,
// which then lie on top of it.
constexpr int BackdropQueue = 1500;
constexpr int BlockQueue = 1600;
constexpr float WaterStrip = 8.0f;

Platform::MaterialPtr ColorMaterial(std::string name, glm::vec4 color, int queue = 2000) {
    return Toolkit::MakeMaterial(Toolkit::Unlit(std::move(name), color, queue));
}

// A box standing on the ground, centred on its object: size × (height) × depth; the top face
// lighter than the sides, so that its outline reads from above.
Platform::MeshPtr BoxMesh(glm::vec3 size) { return Toolkit::BoxMesh("kingdom box", size, 0.6f, 0.75f); }

// A flat rectangle in the ground plane from (x0, z0) to (x1, z1) at the height y.
Platform::MeshPtr FlatMesh(float x0, float z0, float x1, float z1, float y) { return Toolkit::FlatRectMesh("kingdom flat", y, x0, x1, z0, z1); }

// A particle effect's template: a small cloud that plays on its first frame.
Platform::Prefab EffectTemplate(std::string name, glm::vec4 color, float size, bool loop, float rate, float duration) {
    // Particles live as long as the effect's duration but at most 2 s: a duration of 1.5 gives
    // 1.5, one of 3 gives 2.
    return Toolkit::PrefabOf(Node(std::move(name)).Particles(Toolkit::ParticleLook{}.Color(color).Size(size).Looping(loop).Rate(rate)
                                                                 .Duration(duration).Lifetime(std::min(duration, 2.0f)).Speed(1.0f)));
}

// The muzzle flash: still until an attack starts it.
Platform::Prefab MuzzleTemplate(glm::vec4 color) {
    // PlayOnAwake is off because the visualizer creates the effects once and starts each when its
    // attack begins. Speed 0 keeps the flash at the launch point, and a lifetime of 0.2 s lets it
    // vanish quickly.
    return Toolkit::PrefabOf(Node("AttackEffect").Particles(Toolkit::ParticleLook{}.Color(color).Size(1.2f).PlayOnAwake(false)
                                                                .Rate(8.0f).Duration(1.0f).Lifetime(0.2f).Speed(0.0f)));
}

// The materials of both sides at a shade, for the team colour meshes.
struct SideMaterials {
    std::vector<Platform::MaterialPtr> red, blue;
};
SideMaterials SideMaterialsAt(const KingdomSceneLook& look, float shade, const std::string& name) {
    // Only the colour is scaled, the alpha stays: shade 0.6 turns (0.5, 1, 0, 1) into (0.3, 0.6,
    // 0, 1).
    const auto shaded = [shade](glm::vec4 c) { return glm::vec4(glm::vec3(c) * shade, c.a); };
    // Index 0 of sideColors is red and 1 is blue, the order used for the sides throughout. Each
    // list holds one material.
    return {{ColorMaterial(name + " red", shaded(look.sideColors[0]))}, {ColorMaterial(name + " blue", shaded(look.sideColors[1]))}};
}

// A box of one side's colour: drawn in the blue material until its visual gives it its side's.
Node TeamBox(std::string name, glm::vec3 size, SideMaterials materials) {
    // Taken before materials is moved into the callback below. front() needs at least one blue
    // material, which SideMaterialsAt supplies.
    Platform::MaterialPtr blue = materials.blue.front();
    return Node(std::move(name)).Mesh(BoxMesh(size), std::move(blue)).With<KingdomTeamColorMesh>()
               .Configure<KingdomTeamColorMesh>([materials = std::move(materials)](KingdomTeamColorMesh& team) {
                             team.redMaterials = materials.red;
                             team.blueMaterials = materials.blue;
               });
}

// The object's LOD group, its levels the renderers of its first children with their thresholds.
Node& LevelGroup(Node& node, std::vector<float> thresholds) {
    // Runs after the children exist, because it reads their renderers. Levels are matched to
    // children by position, so callers must add the level boxes before any other child: with 3
    // thresholds, children 0 to 2 become levels and later ones, such as debris, stay outside the
    // group.
    return node.With<Platform::LodGroup>().ConfigureAfterChildren<Platform::LodGroup>(
        [thresholds = std::move(thresholds)](Platform::LodGroup& group) {
            std::vector<Platform::LodGroup::Level> levels;
            const Platform::Transform& t = group.object().transform();
            for (size_t i = 0; i < thresholds.size() && i < t.ChildCount(); ++i)
                if (auto* renderer = t.Child(i).object().Find<Platform::MeshRenderer>())
                    levels.push_back({thresholds[i], {Platform::Ref<Platform::Renderer>(*renderer)}});
            group.SetLevels(std::move(levels));
        });
}

// A child marking a point of the building, at a local position.
Node MarkPoint(std::string name, glm::vec3 local) { return Node(std::move(name)).Position(local); }

// A building: its visualizer, one box per damage level in its side's colours under an LOD group,
// a few debris pieces that come loose at the first damage, its damage, destruction and attack
// effects; `building` carries its visualizer's type and is given what follows.
template <class V>
Node Building(std::string name, glm::vec3 at, glm::vec3 size, const KingdomSceneLook& look, const std::string& material,
              bool flashLevels) {
    // A level needs both a threshold and a height; with 3 thresholds and 4 heights, 3 levels are
    // built.
    const size_t n = std::min(look.damageThresholds.size(), look.levelHeights.size());
    Node building(std::move(name));
    building.Position(at).With<V>();
    std::vector<float> thresholds;
    for (size_t i = 0; i < n; ++i) {
        // Each level is darker than the one before, but never below a tenth of the colour: with a
        // darkening of 0.4, level 2 has shade 0.2 and level 3, which would be -0.2, gets 0.1.
        const float shade = std::max(0.1f, 1.0f - look.levelDarkening * static_cast<float>(i));
        Node level = TeamBox("Level" + std::to_string(i), {size.x, size.y * look.levelHeights[i], size.z},
                             SideMaterialsAt(look, shade, material + " level " + std::to_string(i)));
        // Only towers may pass flashLevels, since flashMeshes is a field of the tower visualizer.
        // Each level is listed, so the flash shows whichever level is visible.
        if (flashLevels) level.Bind(&KingdomTowerVisualizer::flashMeshes);
        building.Children(std::move(level));
        thresholds.push_back(look.damageThresholds[i]);
    }
    // The level boxes were added first and the debris follows below, which keeps child i equal to
    // level i for LevelGroup.
    LevelGroup(building, std::move(thresholds)).Bind(&DamageLevelDisplay::lodGroup);
    // Debris: the battlements on the roof's two sides, thrown off at the first damage (the
    // painter draws by distance, so pieces inside the building would show through its roof).
    const SideMaterials debris = SideMaterialsAt(look, 0.6f, material + " debris");
    // On a roof 10 by 10 the pieces are cubes of 1.5 at x = -4.2 and 4.2, so they reach to 4.95
    // and stay just inside the edge at 5. Their height is size.y because a box stands on its
    // object's origin.
    for (int i = 0; i < 2; ++i)
        building.Children(TeamBox("Debris" + std::to_string(i), glm::vec3(std::min(size.x, size.z) * 0.15f), debris)
                              .Position({(i == 0 ? -0.42f : 0.42f) * size.x, size.y, 0})
                              .With<Platform::Rigidbody>()
                              .With<PhysicsDebris>()
                              .Configure<PhysicsDebris>([](PhysicsDebris& d) { d.activationDamageLevel = 1; }));
    // Indexed by damage level. Entry 0 stays empty, as the intact building has no damage effect.
    std::vector<Platform::Prefab> damage(n);
    // The last level burns and those between smoke, growing with the damage: with 4 levels, 1 and
    // 2 get smoke of size 1.2 and 1.8, and 3 gets fire of size 2.4.
    for (size_t i = 1; i < n; ++i)
        damage[i] = EffectTemplate("DamageEffect" + std::to_string(i), i + 1 < n ? look.smokeColor : look.fireColor,
                                   0.6f * static_cast<float>(i + 1), true, 4.0f, 2.0f);
    // The callback runs when the node is built, after this function has returned, so it keeps its
    // own copies of the templates and the look.
    building.Configure<V>([damage = std::move(damage), look](V& visualizer) {
        visualizer.damageEffectTemplates = damage;
        visualizer.destructionEffectTemplate = EffectTemplate("DestructionEffect", look.fireColor, 3.0f, false, 30.0f, 1.5f);
        visualizer.attackEffectTemplate = MuzzleTemplate(look.flashColor);
    });
    return building;
}

Node Castle(int player, const KingdomSceneLook& look) {
    const Lockstep::Math::Vector2Fixed at = player == 0 ? GameConstants::redCastlePosition : GameConstants::blueCastlePosition;
    const glm::vec3 size = look.castleSize;
    // Buildings are not rotated, so the launch point has to be put on the wall facing the enemy:
    // toward higher z for player 0 and lower z for player 1. A castle 12 deep launches from z = 6
    // or z = -6.
    const float towardMiddle = player == 0 ? 1.0f : -1.0f;
    Node castle = Building<KingdomCastleVisualizer>(player == 0 ? "CastleSouth" : "CastleNorth", Vector2FixedEngineExtensions::ToVector3(at),
                                                    size, look, "castle", false);
    // The slot in the tracker is the player index, which must match the player whose castle
    // position was taken above.
    castle.Bind(&KingdomAssetTracker::castles, static_cast<size_t>(player))
        .Children(MarkPoint("Launch", {0, size.y, towardMiddle * size.z / 2}).Bind(&KingdomBuildingVisualizer::projectileLaunchTransform),
                  MarkPoint("Target", {0, size.y / 2, 0}).Bind(&KingdomBuildingVisualizer::projectileTargetTransform),
                  MarkPoint("DeathEffect", {0, size.y / 2, 0}).Bind(&KingdomCastleVisualizer::deathEffectPositioner));
    return castle;
}

Node Tower(int player, bool front, const KingdomSceneLook& look) {
    using GC = GameConstants;
    // Player 0 holds the red positions in the south, player 1 the blue ones in the north. These
    // are the constants the minimap uses too, so its blocks line up with the towers. The colour
    // shown is a separate matter, set later for the owner's side.
    const Lockstep::Math::Vector2Fixed at = player == 0 ? (front ? GC::redFrontTowerPosition : GC::redBackTowerPosition)
                                                        : (front ? GC::blueFrontTowerPosition : GC::blueBackTowerPosition);
    const glm::vec3 size = look.towerSize;
    Node tower = Building<KingdomTowerVisualizer>(std::string(front ? "FrontTower" : "BackTower") + (player == 0 ? "South" : "North"),
                                                  Vector2FixedEngineExtensions::ToVector3(at), size, look, "tower", true);
    // Front and back towers go to separate lists of the tracker, each indexed by player.
    tower.Bind(front ? &KingdomAssetTracker::frontTowers : &KingdomAssetTracker::backTowers, static_cast<size_t>(player))
        .Children(MarkPoint("Launch", {0, size.y, 0}).Bind(&KingdomBuildingVisualizer::projectileLaunchTransform),
                  MarkPoint("Target", {0, size.y / 2, 0}).Bind(&KingdomBuildingVisualizer::projectileTargetTransform));
    // The side decorations: a pennant of each side's colour on the roof, the owner's shown.
    for (int side = 0; side < 2; ++side)
        tower.Children(MarkPoint(side == 0 ? "RedTowerEffect" : "BlueTowerEffect", {0, size.y, 0})
                           .Mesh(BoxMesh({0.6f, 1.5f, 0.6f}), ColorMaterial("pennant", look.sideColors[static_cast<size_t>(side)]))
                           .Active(false)
                           .Bind(side == 0 ? &KingdomTowerVisualizer::redTowerEffect : &KingdomTowerVisualizer::blueTowerEffect)
                           .Bind(&KingdomTowerVisualizer::disableOnDestroy));
    // The clip "Destroy" and what it moves: a shell of the intact tower that falls to the ruin's
    // height while the clip plays.
    const std::optional<float> collapsedHeight =
        look.levelHeights.empty() ? std::nullopt : std::optional<float>(look.levelHeights.back());
    const float seconds = look.towerCollapseSeconds;
    // The clip's name must stay "Destroy", as the tower visualizer plays it by that name. The
    // shell has the size and colour of the intact tower, so its renderer starts disabled;
    // otherwise it would cover the level boxes from the start. Being added after them, it is no
    // damage level itself.
    tower.With<Platform::ClipAnimation>()
        .Configure<Platform::ClipAnimation>([seconds](Platform::ClipAnimation& clips) {
            clips.AddClip("Destroy", seconds, 0, Platform::ClipAnimation::Wrap::Once);
        })
        .Bind(&KingdomTowerVisualizer::anim)
        .With<KingdomTowerCollapse>()
        .Configure<KingdomTowerCollapse>([collapsedHeight](KingdomTowerCollapse& collapse) {
            // Without any level heights the collapse component keeps its own default.
            if (collapsedHeight) collapse.collapsedHeight = *collapsedHeight;
        })
        .Bind(&KingdomTowerCollapse::animation)
        .Children(TeamBox("CollapseShell", look.towerSize, SideMaterialsAt(look, 1.0f, "tower shell"))
                      .Configure<Platform::MeshRenderer>([](Platform::MeshRenderer& r) { r.SetEnabled(false); })
                      .Bind(&KingdomTowerCollapse::shell));
    return tower;
}

// The destructible of a rule: a rock of the rule's radius, 3 levels, its scene object for the id.
Node Destructible(const SDD::DestructibleRule& rule, const KingdomSceneLook& look) {
    // Turns the rule's radius into a visible width within bounds: 2000 gives 4, while 100 would
    // give 0.2 and is raised to 0.5. Only the box is bounded; the object below receives the rule's
    // radius unchanged.
    const float width = std::clamp(static_cast<float>(rule.radius) / 500.0f, 0.5f, 20.0f);
    static constexpr float heights[] = {1.0f, 0.6f, 0.15f};
    Node rock("Destructible" + std::to_string(rule.objectId));
    rock.Position(Vector2FixedEngineExtensions::ToVector3({rule.positionX, rule.positionY}))
        .With<DestructibleObject>()
        .Configure<DestructibleObject>([rule, look](DestructibleObject& object) {
            // The identity and the blocking rules come straight from the rule, copied into the
            // callback. The id is read again after the build to place the object in the tracker's
            // list.
            object.objectId = rule.objectId;
            object.maxHealth = rule.maxHealth;
            object.radius = rule.radius;
            object.blockUnits = rule.blockUnits;
            object.blockUnitsAfterDestroyed = rule.blockUnitsAfterDeath;
            object.isCapturePoint = rule.isCapturePoint;
            // One entry per level: only the middle one smokes. Level 0 is intact, and level 2 is
            // the destroyed state, which has the destruction effect instead.
            object.damageEffectTemplates = {nullptr, EffectTemplate("DamageEffect", look.smokeColor, 1.0f, true, 3.0f, 2.0f), nullptr};
            object.destructionEffectTemplate = EffectTemplate("DestructionEffect", look.smokeColor, 2.0f, false, 20.0f, 1.0f);
        });
    for (int i = 0; i < 3; ++i) {
        // The rubble darkens by a fifth per level: factors 1, 0.8 and 0.6.
        const glm::vec4 c{glm::vec3(look.rockColor) * (1.0f - 0.2f * static_cast<float>(i)), 1.0f};
        rock.Children(Node("Level" + std::to_string(i))
                          .Mesh(BoxMesh({width, look.rockHeight * heights[i], width}), ColorMaterial("rock level " + std::to_string(i), c)));
    }
    // Three thresholds for the three boxes just added; the two counts must stay equal, or a box
    // would be left out of the group and remain visible.
    LevelGroup(rock, {0.6f, 0.3f, 0.0f});
    return rock;
}

// The minimap of one player's buildings: the south and the north mesh, each on its view's layer.
Node Minimap(int player, const KingdomSceneLook& look) {
    std::array<Platform::MaterialPtr, 2> materials;
    for (size_t side = 0; side < 2; ++side)
        materials[side] = ColorMaterial(side == 0 ? "minimap red" : "minimap blue", look.minimapColors[side], BlockQueue);
    // The mesh nodes start without a mesh, since InitializeForKingdom creates and assigns it. Both
    // players' minimaps put one mesh on each layer, so either view shows the buildings of both
    // players.
    return Node(player == 0 ? "MinimapSouth" : "MinimapNorth")
               .With<KingdomMinimapVisualizer>()
               .Configure<KingdomMinimapVisualizer>([materials](KingdomMinimapVisualizer& minimap) {
                             for (size_t side = 0; side < 2; ++side) minimap.teamMinimapMaterials[side] = materials[side];
               })
               .Bind(&KingdomAssetTracker::minimaps, static_cast<size_t>(player))
               .Children(Node("SouthMesh").Layer(MinimapSouthLayer).Mesh(nullptr)
                                       .Bind(&KingdomMinimapVisualizer::southMeshFilter).Bind(&KingdomMinimapVisualizer::southMeshRenderer),
                                   Node("NorthMesh").Layer(MinimapNorthLayer).Mesh(nullptr)
                                       .Bind(&KingdomMinimapVisualizer::northMeshFilter).Bind(&KingdomMinimapVisualizer::northMeshRenderer));
}

Node MinimapCameras(const KingdomSceneLook& look) {
    const float halfLength = look.groundHalfLength;
    Node cameras("MinimapCameras");
    for (int view = 0; view < 2; ++view) {
        const int layer = view == 0 ? MinimapSouthLayer : MinimapNorthLayer;
        // Looking down, the north at the top for player 0's view and at the bottom for player 1's.
        const glm::quat down = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
        // The right-hand rotation applies first: the camera is tipped down, then turned half round
        // about the vertical axis for player 1.
        const glm::quat facing = view == 0 ? down : glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)) * down;
        const glm::vec4 viewport = look.minimapViewport;
        cameras.Children(
            // A backdrop under the blocks, seen by this view's camera only.
            Node("Backdrop" + std::to_string(view)).Layer(layer)
                .Mesh(FlatMesh(-look.groundHalfWidth, -halfLength, look.groundHalfWidth, halfLength, -0.1f),
                      ColorMaterial("minimap backdrop", look.minimapBackdrop, BackdropQueue)),
            Node(view == 0 ? "MinimapCameraSouth" : "MinimapCameraNorth")
                .Position({0, 100, 0})
                .Rotation(facing)
                .With<Platform::Camera>()
                .Configure<Platform::Camera>([halfLength, viewport, layer, view](Platform::Camera& camera) {
                    camera.orthographic = true;
                    // Half the height of an orthographic view, so the full length of the field
                    // fits exactly. The width follows from the aspect that
                    // MinimapCameraAspectControl sets.
                    camera.orthographicSize = halfLength;
                    camera.nearClip = 1;
                    camera.farClip = 200;
                    camera.depth = 10;
                    camera.viewport = viewport;
                    // A mask with one bit set: layer 9 would give 512. The camera therefore draws
                    // its own backdrop and blocks and none of the battlefield.
                    camera.cullingMask = 1u << layer;
                    // A starting state with one view on; KingdomMinimapCamera decides anew in
                    // every late frame.
                    camera.SetEnabled(view == 0);
                })
                .With<MinimapCameraAspectControl>()
                .With<KingdomMinimapCamera>()
                .Configure<KingdomMinimapCamera>([view](KingdomMinimapCamera& c) { c.viewPlayerIndex = view; }));
    }
    return cameras;
}

// The destructibles of the kingdom: the running battle's rules, else the fallback.
const std::vector<SDD::DestructibleRule>* DestructiblesOf(Platform::Engine& engine, int32_t kingdom,
                                                         const SDD::KingdomRule* fallback) {
    // The running battle wins over the fallback. Once its ruleset lists this kingdom the search
    // ends, so a kingdom without destructibles there yields null even if the fallback has some.
    // The pointer leads into the ruleset and is good only as long as that lives; the caller reads
    // it at once.
    if (GameCoordinator* coordinator = GameCoordinator::instance(engine))
        if (const GameSimulationContext* context = coordinator->gameSimulationContext.get(); context && context->ruleset)
            if (context->ruleset->Kingdoms)
                for (const SDD::KingdomRule& rule : *context->ruleset->Kingdoms)
                    if (static_cast<int32_t>(rule.KingdomId) == kingdom) return rule.Destructibles ? &*rule.Destructibles : nullptr;
    return fallback && fallback->Destructibles ? &*fallback->Destructibles : nullptr;
}

// The battlefield's wear: the destruction manager, a pool of decals per type (its particles lie
// flat on the ground and never die), and the smoke column an explosion may leave.
Node Wear(const KingdomSceneLook& look) {
    Node wear("Wear");
    wear.With<DestructionManager>().Configure<DestructionManager>([look](DestructionManager& manager) {
        manager.persistentSmokeTemplate = EffectTemplate("PersistentSmoke", look.smokeColor, 1.5f, true, 4.0f, 3.0f);
        manager.maxPersistentSmokeCount = look.smokeColumns;
        // Half extents, the same as the ground's, so the bounds match the visible field.
        manager.physicsBounds = {look.groundHalfWidth, look.groundHalfLength};
    });
    for (const auto& [name, color] : {std::pair{"ScorchMarks", look.scorchColor}, std::pair{"Craters", look.craterColor}}) {
        // Plain copies for the callback, which runs after the loop and its temporary list of pairs
        // are gone.
        const glm::vec4 c = color;
        const int decals = look.decalsPerType;
        wear.Children(Node(name)
                          .With<Platform::ParticleSystem>()
                          .Configure<Platform::ParticleSystem>([c, decals](Platform::ParticleSystem& ps) {
                                        // The system must not produce particles by itself, neither
                                        // on waking nor by emission; a decal appears only when one
                                        // is placed.
                                        ps.playOnAwake = false;
                                        ps.emissionEnabled = false;
                                        ps.renderMode = Platform::ParticleSystem::RenderMode::HorizontalBillboard;
                                        ps.startColor = c;
                                        // Caps each type separately: a setting of 50 allows 50
                                        // scorch marks and 50 craters.
                                        ps.SetMaxParticles(decals);
                          })
                          .With<DecalPool>()
                          .Bind(&DestructionManager::decalPools));
    }
    return wear;
}

// The ground, and the water on both sides of it.
Node StaticMeshes(const KingdomSceneLook& look) {
    // Only the colour and the extents are taken from the kingdom's look; the other ground settings
    // keep their defaults.
    BattleVisualsLook ground;
    ground.groundColor = look.groundColor;
    ground.groundHalfWidth = look.groundHalfWidth;
    ground.groundHalfLength = look.groundHalfLength;
    Node statics("StaticMeshes");
    statics.Bind(&KingdomAssetTracker::staticMeshes)
        .Children(Node("Ground").Template([ground](Platform::GameObject& o) { AddBattlefieldGround(o, ground); }));
    const Platform::MaterialPtr water = ColorMaterial("kingdom water", look.waterColor, WaterQueue);
    int strip = 0;
    // Water is laid in strips of 8 along the field, one on each side. With a half length of 18
    // they start at -18, -10, -2, 6 and 14.
    for (float z = -look.groundHalfLength; z < look.groundHalfLength; z += WaterStrip, ++strip) {
        // Shortens the last strip so that the water ends with the ground: in that example it runs
        // from 14 to 18. The strips lie 0.05 below ground level.
        const float z1 = std::min(z + WaterStrip, look.groundHalfLength);
        const float w = look.groundHalfWidth;
        statics.Children(Node("WaterWest" + std::to_string(strip)).Mesh(FlatMesh(-w - look.waterWidth, z, -w, z1, -0.05f), water),
                         Node("WaterEast" + std::to_string(strip)).Mesh(FlatMesh(w, z, w + look.waterWidth, z1, -0.05f), water));
    }
    return statics;
}

}  // namespace

// Everything the tracker refers to has to sit under the root that carries it, so that the Binds
// find it; the minimap cameras bind nothing there and get a root of their own. With fallback null
// and no running battle, the scene is built without destructibles.
void BuildKingdomScene(Platform::Scene& scene, int32_t kingdom, const SDD::KingdomRule* fallback, const KingdomSceneLook& look) {
    Platform::GameObject& root = scene.CreateRoot("Kingdom" + std::to_string(kingdom));
    Node buildings("Buildings");
    for (int player = 0; player < 2; ++player)
        buildings.Children(Castle(player, look), Tower(player, false, look), Tower(player, true, look));
    Node destructibles("Destructibles");
    destructibles.Bind(&KingdomAssetTracker::destructibleParent);
    if (const auto* rules = DestructiblesOf(root.engine(), kingdom, fallback))
        for (const SDD::DestructibleRule& rule : *rules) {
            // The id becomes an index into the tracker's list after the build. A negative one
            // would turn into a huge size there and a very large one would swell the list, so both
            // are dropped here with a log entry and the rest of the kingdom is still built.
            if (rule.objectId < 0 || rule.objectId > look.maxObjectId) {
                root.engine().log().Error("Kingdom " + std::to_string(kingdom) + ": destructible object id " +
                                          std::to_string(rule.objectId) + " is out of range; it has no scene object");
                continue;
            }
            destructibles.Children(Destructible(rule, look));
        }
    Toolkit::BuildOn(
        root,
        std::move(Node("")
                      .With<KingdomAssetTracker>()
                      .Configure<KingdomAssetTracker>([look](KingdomAssetTracker& tracker) {
                          // The fog is only stored here; it takes effect when the loader calls
                          // ApplyFog.
                          tracker.fog = look.fog;
                          tracker.fogMode = look.fogMode;
                          tracker.fogColor = look.fogColor;
                          tracker.fogDensity = look.fogDensity;
                          tracker.fogStartDistance = look.fogStartDistance;
                          tracker.fogEndDistance = look.fogEndDistance;
                      })
                      // The scene object of each destructible id (a later rule of an id replaces an earlier one's).
                      .ConfigureAfterChildren<KingdomAssetTracker>([](KingdomAssetTracker& tracker) {
                          // Runs once the destructibles exist as children. They stand in the order
                          // of the rules, which is what lets a later duplicate win.
                          if (!tracker.destructibleParent) return;
                          const Platform::Transform& parent = tracker.destructibleParent->transform();
                          for (size_t i = 0; i < parent.ChildCount(); ++i) {
                              DestructibleObject* object = parent.Child(i).object().Find<DestructibleObject>();
                              if (!object) continue;
                              const auto id = static_cast<size_t>(object->objectId);
                              // The list grows to fit the highest id and leaves gaps null: ids 2
                              // and 5 give a list of 6 with two entries set. Whoever indexes it
                              // must expect null.
                              if (id >= tracker.destructibleObjects.size()) tracker.destructibleObjects.resize(id + 1);
                              tracker.destructibleObjects[id] = *object;
                          }
                      })
                      .Children(StaticMeshes(look), std::move(buildings), Minimap(0, look), Minimap(1, look),
                                Node("WindZone").Rotation(glm::angleAxis(glm::radians(look.windYawDegrees), glm::vec3(0, 1, 0)))
                                    .With<Platform::WindZone>().Bind(&KingdomAssetTracker::windZone),
                                std::move(destructibles), Wear(look))));
    Toolkit::BuildOn(scene.CreateRoot("MinimapCameras"), MinimapCameras(look));
    AddBattleAmbience(root);
}

std::function<void(Platform::Scene&, int32_t)> KingdomSceneBuilder(const SDD::BattleRuleset* rules, const KingdomSceneLook& look) {
    // The fallback rules are copied: the caller's may go.
    auto kingdoms = std::make_shared<std::vector<SDD::KingdomRule>>();
    // Null rules, or rules without kingdoms, leave the list empty; the builder then passes no
    // fallback.
    if (rules && rules->Kingdoms) kingdoms->assign(rules->Kingdoms->begin(), rules->Kingdoms->end());
    // The list is shared between copies of the returned function and lives as long as any of them,
    // so the fallback pointer taken from it below holds for the whole build.
    return [kingdoms, look](Platform::Scene& scene, int32_t kingdom) {
        const SDD::KingdomRule* fallback = nullptr;
        // The search does not stop at a match: if a kingdom is listed twice, the last entry is
        // used.
        for (const SDD::KingdomRule& rule : *kingdoms)
            if (static_cast<int32_t>(rule.KingdomId) == kingdom) fallback = &rule;
        BuildKingdomScene(scene, kingdom, fallback, look);
    };
}

Platform::Prefab WithKingdomUnitVisuals(Platform::Prefab factory, KingdomUnitIds ids) {
    return [factory = std::move(factory), ids](Platform::GameObject& root) {
        // The given factory runs first, so the castle, tower and destructible templates put in
        // below replace anything it registered under the same ids.
        if (factory) factory(root);
        UnitVisualizerFactory* units = root.Find<UnitVisualizerFactory>();
        // Added only when the factory brought none, so its other visualizers are kept.
        if (!units) units = &root.Add<UnitVisualizerFactory>();
        const auto put = [units](int32_t id, Platform::Prefab prefab) {
            // An id of 0 or less means there is no such unit. The upper limit bounds the resize
            // below, as the id is used directly as the index: 4096 still fits, 4097 is ignored.
            if (id <= 0 || id > 4096) return;
            if (units->unitVisualizers.size() <= static_cast<size_t>(id)) units->unitVisualizers.resize(static_cast<size_t>(id) + 1);
            units->unitVisualizers[static_cast<size_t>(id)] = std::move(prefab);
        };
        // Should two of the ids be equal, the later call wins, so the destructible's template
        // takes precedence over the others.
        put(ids.castle, KingdomCastleUnitTemplate());
        put(ids.tower, KingdomTowerUnitTemplate());
        put(ids.destructible, DestructibleObjectUnitTemplate());
    };
}

void KingdomMinimapCamera::OnLateFrame() {
    auto* camera = object().Find<Platform::Camera>();
    if (!camera) return;
    const auto& slots = DrovnCameraControl::drovnCameras(engine());
    // A slot counts as active only when it holds a rig whose object and ancestors are all active;
    // an empty slot is simply inactive.
    const auto viewActive = [&](size_t view) { return slots[view] && slots[view]->object().ActiveInHierarchy(); };
    // The view of player 1 only while its rig is the one on.
    const int32_t shown = viewActive(1) && !viewActive(0) ? 1 : 0;
    // With only rig 1 active the view of player 1 shows; with only rig 0, both or neither, that of
    // player 0. Both minimap cameras follow the same rule, so one is enabled and the other
    // disabled. Running late in the frame lets it see rig changes made earlier in that frame.
    camera->SetEnabled(shown == viewPlayerIndex);
}

}  // namespace Quarrystone::Drovn::Game::Visuals
