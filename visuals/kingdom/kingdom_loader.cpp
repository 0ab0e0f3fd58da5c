/*
 * Drives the battlefield scene through its life with two coroutines that share firstKingdomScene
 * and the two loading flags. LoadKingdoms derives the kingdom from the two player profiles and
 * starts Loading, which waits for the scene, prepares its tracker, finishes the loading display
 * and then runs the callback. A failed load skips the scene steps but still reaches the callback,
 * so the battle starts either way. Unloading first waits for loadingKingdoms to clear, so the two
 * never work on the scene at the same time.
 */
#include "visuals/kingdom/kingdom_loader.h"

#include <string>
#include <utility>

#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "coordinators/game/game_coordinator.h"
#include "presentation/main_menu.h"
#include "rules/player_profile.h"
#include "rules/shared_enums.h"
#include "ui/toolkit/builder.h"
#include "visuals/kingdom/kingdom_asset_tracker.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {

// The first root of the scene that carries a kingdom asset tracker, or null.
KingdomAssetTracker* TrackerOf(Platform::Scene& scene) {
    for (size_t i = 0; i < scene.RootCount(); ++i)
        if (auto* tracker = scene.Root(i).Find<KingdomAssetTracker>()) return tracker;
    return nullptr;
}

// The display is looked up on each call and may be null, so progress can be reported from a loop
// that outlives it.
void ShowLoadPercent(Platform::Engine& engine, float fraction) {
    if (LoadingUI* loading = LoadingUI::instance(engine)) loading->ShowLoadPercent(fraction);
}

}  // namespace

void KingdomLoader::LoadKingdoms(GameSimulationContext& gameSimulationContext, std::function<void()> callback) {
    // Set before the routine starts, so an UnloadKingdoms called right afterwards already waits
    // for this load.
    loadingKingdoms = true;
    // Stays -1 unless both profiles are present; Loading then finds no such kingdom, logs it and
    // goes on without a scene.
    int32_t kingdom = -1;
    const auto& profiles = gameSimulationContext.playerProfiles;
    if (profiles[0] && profiles[1])
        kingdom = static_cast<int32_t>(SharedDataDefinitions::KingdomLogic::GetKingdomForProfilePair(*profiles[0], *profiles[1]));
    StartRoutine(Loading(kingdom, std::move(callback)));
}

Platform::Routine KingdomLoader::Loading(int32_t kingdom, std::function<void()> callback) {
    Platform::Engine& app = engine();
    const double start = app.time().UnscaledNow();
    Platform::Scenes& scenes = app.scenes();
    // Taken before the load begins: with 2 scenes loaded, the new one is expected at index 2.
    const int loadedBefore = scenes.Count();
    const int buildIndex = KingdomSceneIndex(kingdom);
    // Only a registered kingdom scene: a number from a profile must not name the boot, the menu
    // or a battle scene.
    std::shared_ptr<Platform::SceneOp> load;
    const bool known = kingdom >= 0 && kingdom < static_cast<int32_t>(SharedDataDefinitions::KingdomId::MAX);
    if (known && scenes.IsRegistered(buildIndex)) load = scenes.LoadAsync(buildIndex, Platform::LoadMode::Additive);
    if (!load)
        app.log().Error("KingdomLoader: no battlefield scene for kingdom " + std::to_string(kingdom) +
                        "; the battle goes on without one");
    while (load && !load->Done() && !load->Cancelled()) {
        // The load fills the display from 0.5 to 0.75: a scene half loaded shows 0.625. The relay
        // branch below continues from there.
        ShowLoadPercent(app, 0.5f + 0.25f * load->Progress());
        co_await Platform::NextFrame();
    }
    if (load && load->Done()) {
        // The scene loaded last, unless another came or went meanwhile: then the one of the index.
        Platform::Scene* loaded = scenes.Count() > loadedBefore ? &scenes.At(loadedBefore) : nullptr;
        if (!loaded || loaded->BuildIndex() != buildIndex) loaded = scenes.Find(buildIndex);
        firstKingdomScene = loaded;
    }
    if (firstKingdomScene) {
        if (KingdomAssetTracker* tracker = TrackerOf(*firstKingdomScene)) {
            // The tracker is published before it is initialised and before the callback runs, so
            // the coordinator can already reach it when the battle starts.
            if (GameCoordinator* coordinator = GameCoordinator::instance(app)) coordinator->kingdomAssetTracker = *tracker;
            tracker->Initialize(0);
            tracker->Initialize(1);
            tracker->ApplyFog();
        } else {
            app.log().Error("KingdomLoader: the battlefield scene " + firstKingdomScene->Name() + " has no KingdomAssetTracker");
        }
        co_await Platform::NextFrame();
    }
    GameCoordinator* coordinator = GameCoordinator::instance(app);
    const bool relay = dynamic_cast<BattleRelayGameCoordinator*>(coordinator) != nullptr;
    LoadingUI* loading = LoadingUI::instance(app);
    if (!relay) {
        if (loading) loading->EndGameGatesClosing();
    } else {
        const float progress = load ? load->Progress() : 1.0f;
        // The hold counts from the start of the routine, so a load of 3 s leaves 2 s to wait and
        // one of 6 s leaves none. Unscaled time keeps it independent of the game's time scale.
        while (app.time().UnscaledNow() - start < RelayLoadingHold) {
            ShowLoadPercent(app, 0.75f + 0.25f * progress);
            co_await Platform::NextFrame();
        }
        ShowLoadPercent(app, 1.0f);
        // Fetched again because the display may have gone during the frames awaited above.
        if (loading = LoadingUI::instance(app); loading) {
            loading->StartRoutine(loading->GameGatesClosing());
            // The display may go with its scene meanwhile: then nothing holds the battle back.
            while (LoadingUI* shown = LoadingUI::instance(app)) {
                if (shown->loadingDelayFinished()) break;
                co_await Platform::NextFrame();
            }
        }
    }
    // Runs while loadingKingdoms is still true; the flag clears only once the callback has
    // returned.
    if (callback) callback();
    loadingKingdoms = false;
    kingdomsLoaded = true;
}

Platform::RoutineId KingdomLoader::UnloadKingdoms() { return StartRoutine(Unloading()); }

Platform::Routine KingdomLoader::Unloading() {
    while (loadingKingdoms) co_await Platform::NextFrame();
    // Nothing to remove when no load has finished, when it brought no scene, or when the scene has
    // already been unloaded elsewhere.
    if (!kingdomsLoaded || !firstKingdomScene || !firstKingdomScene->IsLoaded()) co_return;
    Platform::Engine& app = engine();
    if (std::shared_ptr<Platform::SceneOp> unload = app.scenes().UnloadAsync(*firstKingdomScene)) co_await Platform::WaitFor(unload);
    // Cleared only after the unload has been waited for, or at once when UnloadAsync returned no
    // operation to wait for.
    firstKingdomScene = nullptr;
    // Fog is a setting of the engine's render world, not of the scene, so removing the scene does
    // not undo what ApplyFog set.
    Platform::FogSettings& fog = Platform::RenderWorld::Of(app).fog();
    fog.enabled = defaultFog;
    fog.mode = defaultFogMode;
    fog.color = defaultFogColor;
    fog.density = defaultFogDensity;
    fog.startDistance = defaultFogStartDistance;
    fog.endDistance = defaultFogEndDistance;
}

Platform::Prefab KingdomLoaderTemplate() {
    return Toolkit::PrefabOf(Toolkit::Node("KingdomLoader").With<KingdomLoader>());
}

}  // namespace Quarrystone::Drovn::Game::Visuals
