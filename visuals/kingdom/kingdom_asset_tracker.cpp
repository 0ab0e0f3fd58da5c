/*
 * Gives the battle's visuals access to the scene objects of a kingdom and readies each player's
 * side of it. Current finds the tracker through the coordinator, DestructibleAt resolves the ids
 * that destructible units bind by, and Initialize is called once per player.
 */
#include "visuals/kingdom/kingdom_asset_tracker.h"

#include "coordinators/game/game_coordinator.h"
#include "visuals/destruction/destructible_object.h"
#include "visuals/kingdom/kingdom_building_visualizers.h"
#include "visuals/kingdom/kingdom_minimap.h"

namespace Quarrystone::Drovn::Game::Visuals {

// A reference member added to the class needs its line here too, or the visitor does not see it.
void KingdomAssetTracker::VisitRefs(Platform::RefVisitor& visit) {
    for (auto& r : castles) visit(r);
    for (auto& r : frontTowers) visit(r);
    for (auto& r : backTowers) visit(r);
    for (auto& r : minimaps) visit(r);
    visit(staticMeshes);
    visit(destructibleParent);
    visit(destructibleObjects);
    visit(windZone);
    visit(previewCameras);
}

void KingdomAssetTracker::Initialize(int32_t playerIndex) {
    if (playerIndex < 0 || playerIndex > 1) return;
    // Cleared after the destruction, so that the call for the second player finds nothing left to
    // destroy.
    if (previewCameras) {
        engine().Destroy(*previewCameras);
        previewCameras = {};
    }
    const size_t p = static_cast<size_t>(playerIndex);
    if (castles[p]) castles[p]->Initialize(playerIndex);
    if (frontTowers[p]) frontTowers[p]->Initialize(playerIndex);
    if (backTowers[p]) backTowers[p]->Initialize(playerIndex);
    // The minimap's blocks of the player, in the owner's side colour (south: player 0).
    if (minimaps[p]) minimaps[p]->InitializeForKingdom(playerIndex == 0);
}

DestructibleObject* KingdomAssetTracker::DestructibleAt(int32_t objectId) const {
    // An id outside the list and an empty entry both end as null.
    if (objectId < 0 || static_cast<size_t>(objectId) >= destructibleObjects.size()) return nullptr;
    return destructibleObjects[static_cast<size_t>(objectId)].get();
}

void KingdomAssetTracker::ApplyFog() const {
    Platform::FogSettings& settings = Platform::RenderWorld::Of(engine()).fog();
    // Written even when the scene has no fog, which switches off fog left enabled in the shared
    // settings.
    settings.enabled = fog;
    settings.mode = fogMode;
    settings.color = fogColor;
    settings.density = fogDensity;
    settings.startDistance = fogStartDistance;
    settings.endDistance = fogEndDistance;
}

KingdomAssetTracker* KingdomAssetTracker::Current(Platform::Engine& engine) {
    GameCoordinator* coordinator = GameCoordinator::instance(engine);
    if (!coordinator) return nullptr;
    // The coordinator holds the base type; the cast yields null for an empty reference or a
    // tracker of another kind.
    return dynamic_cast<KingdomAssetTracker*>(coordinator->kingdomAssetTracker.get());
}

}  // namespace Quarrystone::Drovn::Game::Visuals
