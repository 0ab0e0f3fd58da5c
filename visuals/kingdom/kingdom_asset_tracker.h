#pragma once
// The root component of a kingdom scene: what the battle's visuals find of the battlefield. Its
// building lists are indexed by player index (player 0's buildings at negative field Y), its
// destructible objects by the object id the battle rules give each destructible. The kingdom
// loader registers it as the coordinator's tracker once the scene is loaded and initialises both
// players' buildings through it.

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/engine.h"
#include "platform/render/render_world.h"
#include "platform/render/wind_zone.h"
#include "presentation/battle_presentation.h"

namespace Quarrystone::Drovn::Game::Visuals {

class DestructibleObject;
class KingdomCastleVisualizer;
class KingdomTowerVisualizer;
class KingdomMinimapVisualizer;

class KingdomAssetTracker final : public Game::KingdomAssetTracker {
public:
    // ----- scene data -----
    std::array<Platform::Ref<KingdomCastleVisualizer>, 2> castles;
    std::array<Platform::Ref<KingdomTowerVisualizer>, 2> frontTowers, backTowers;
    Platform::Ref<Platform::GameObject> staticMeshes;
    Platform::Ref<Platform::GameObject> destructibleParent;
    // By object id; an id without a scene object has an empty entry.
    std::vector<Platform::Ref<DestructibleObject>> destructibleObjects;
    Platform::Ref<Platform::WindZone> windZone;         // its forward is the wind's direction
    Platform::Ref<Platform::GameObject> previewCameras;  // destroyed by Initialize
    // The minimap's displays by player index (our own addition: the buildings' unit visualizers
    // feed them their health).
    std::array<Platform::Ref<KingdomMinimapVisualizer>, 2> minimaps;
    bool fog = false;
    Platform::FogMode fogMode = Platform::FogMode::Linear;
    glm::vec4 fogColor{1, 1, 1, 1};
    float fogDensity = 0, fogStartDistance = 0, fogEndDistance = 1000;

    // Destroys the preview cameras when present, then initialises the player's castle, front tower
    // and back tower, in that order (each when set).
    void Initialize(int32_t playerIndex);
    // The destructible scene object of an object id, or null.
    DestructibleObject* DestructibleAt(int32_t objectId) const;
    // The scene's fog into the render settings.
    void ApplyFog() const;

    // The tracker of the running battle (the coordinator's, when it is one of these), or null.
    static KingdomAssetTracker* Current(Platform::Engine& engine);

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

}  // namespace Quarrystone::Drovn::Game::Visuals
