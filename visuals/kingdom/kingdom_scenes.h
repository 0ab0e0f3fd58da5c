#pragma once
// The kingdom scenes, built in code from placeholder art of our own: the ground and the water on
// both sides, both players' castles and towers at the simulation's fixed building positions
// (each a box per damage level in its owner's side colour, with smoke, a destruction burst,
// muzzle flashes and a few pieces of debris; a tower's clip "Destroy" lets its intact shell fall
// in on its ruin), the kingdom's destructible scenery at the positions
// of its battle rules, the battlefield's wear (the destruction manager with its scorch mark and
// crater pools and its smoke columns), the scene's fog, the minimap's blocks (on layers of their own) with the
// corner cameras that alone draw them, the battle ambience's zones (ambience/battle_ambience.h),
// and the asset tracker at the scene's first root.
//
// The destructibles follow the rules of the battle being loaded (the coordinator's context) and,
// without a running battle, the rules the scenes were registered with.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/render/render_world.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game::Visuals {

// The minimap's layers: the south meshes (the view of player 0) and the north meshes (the view of
// player 1). The battle cameras leave them out.
inline constexpr int MinimapSouthLayer = 8;
inline constexpr int MinimapNorthLayer = 9;
inline constexpr uint32_t MinimapLayerMask = (1u << MinimapSouthLayer) | (1u << MinimapNorthLayer);

// Scene data of our own.
struct KingdomSceneLook {
    glm::vec4 groundColor{0.36f, 0.45f, 0.24f, 1.0f};
    glm::vec4 waterColor{0.16f, 0.36f, 0.62f, 1.0f};
    float groundHalfWidth = 12, groundHalfLength = 82, waterWidth = 40;
    // Buildings by team side: 0 red, 1 blue.
    std::array<glm::vec4, 2> sideColors{glm::vec4{0.8f, 0.15f, 0.12f, 1.0f}, glm::vec4{0.15f, 0.3f, 0.85f, 1.0f}};
    // Width (x), height and depth (z) in engine units.
    glm::vec3 castleSize{16, 5, 7}, towerSize{4, 7, 4};
    // The damage levels: their thresholds (falling; a level begins below the one before it) and
    // the height of each level's box as a fraction of the intact one; the last level is the ruin.
    std::vector<float> damageThresholds{0.67f, 0.34f, 0.001f, 0.0f};
    std::vector<float> levelHeights{1.0f, 0.7f, 0.45f, 0.12f};
    // Each level a shade darker: the colour × (1 - levelDarkening × level).
    float levelDarkening = 0.15f;
    // The length of a tower's clip "Destroy" (played at the tower's animSpeed): its intact shell
    // falls to the ruin's height.
    float towerCollapseSeconds = 1.2f;
    glm::vec4 smokeColor{0.35f, 0.35f, 0.35f, 0.8f}, fireColor{1.0f, 0.55f, 0.1f, 1.0f}, flashColor{1.0f, 0.9f, 0.5f, 1.0f};
    glm::vec4 rockColor{0.5f, 0.48f, 0.44f, 1.0f};
    float rockHeight = 2.0f;
    // The wind zone's heading about up, degrees from +z (its forward): what drifting visuals follow.
    float windYawDegrees = 90.0f;
    // The fog of every kingdom scene.
    bool fog = true;
    Platform::FogMode fogMode = Platform::FogMode::Linear;
    glm::vec4 fogColor{0.72f, 0.78f, 0.84f, 1.0f};
    float fogDensity = 0.01f, fogStartDistance = 60, fogEndDistance = 220;
    // The minimap: its corner of the screen (x, y, width, height as fractions), its blocks' side
    // colours and the backdrop under them.
    glm::vec4 minimapViewport{0.94f, 0.3f, 0.05f, 0.6f};
    glm::vec4 minimapBackdrop{0.05f, 0.06f, 0.08f, 1.0f};
    std::array<glm::vec4, 2> minimapColors{glm::vec4{1.0f, 0.25f, 0.2f, 1.0f}, glm::vec4{0.3f, 0.5f, 1.0f, 1.0f}};
    // The wear: the colours of the scorch marks and the craters, how many of each the ground keeps
    // (the oldest goes), and how many smoke columns linger.
    glm::vec4 scorchColor{0.12f, 0.1f, 0.08f, 1.0f}, craterColor{0.3f, 0.22f, 0.14f, 1.0f};
    int decalsPerType = 64;
    int smokeColumns = 6;
    // Destructible object ids from 0 up to this bound get a scene object; others are logged.
    int32_t maxObjectId = 256;
};

// The unit ids whose visuals are the battlefield's (the match rules' castle, tower and
// destructible units; these are the bundled rules').
struct KingdomUnitIds {
    int32_t castle = 1, tower = 2, destructible = 3;
};

// Fills a kingdom scene for the kingdom; `fallback` gives its destructibles when no battle runs.
void BuildKingdomScene(Platform::Scene& scene, int32_t kingdom, const SharedDataDefinitions::KingdomRule* fallback,
                       const KingdomSceneLook& look = {});

// The builder of a kingdom's scene for the scene assembly (ClientKit::kingdomScene), with the
// kingdoms of `rules` as the fallback destructibles.
std::function<void(Platform::Scene&, int32_t)> KingdomSceneBuilder(const SharedDataDefinitions::BattleRuleset* rules = nullptr,
                                                                   const KingdomSceneLook& look = {});

// The unit visualizer factory's template with the castle, tower and destructible units' visuals
// in place of the ones `factory` gives them.
Platform::Prefab WithKingdomUnitVisuals(Platform::Prefab factory, KingdomUnitIds ids = {});

// The corner camera of the minimap for the view of one player: on while that player's battle
// camera rig is active (player 0's when neither is), drawing only its view's minimap layer.
class KingdomMinimapCamera final : public Platform::Component {
public:
    int32_t viewPlayerIndex = 0;

protected:
    void OnLateFrame() override;
};

}  // namespace Quarrystone::Drovn::Game::Visuals
