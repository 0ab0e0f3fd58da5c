#pragma once
// The battle scene's battlefield loader: loads the battle's one kingdom scene (build index 5 +
// the kingdom number of the players' profiles) on top of the battle scene, registers the scene's
// asset tracker with the coordinator, initialises both players' castles and towers, applies the
// scene's fog, advances the loading display and calls the coordinator back. In a battle against
// another player the display is held until 5 s after the load began, then its gates close; the
// other battles start a frame after the scene is in. Unloading waits for a load still running,
// removes the scene and restores the default fog.
//
// The kingdom number comes from the players' profiles: a number outside the kingdoms (KingdomId 0
// to 8), or one whose scene is not registered, loads nothing, is logged, and calls the coordinator
// back without a battlefield; the simulation builds the same castles either way.

#include <cstdint>
#include <functional>
#include <memory>

#include <glm/vec4.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/render/render_world.h"
#include "presentation/battle_presentation.h"

namespace Quarrystone::Drovn::Game::Visuals {

// The build index of a kingdom's scene: 5 + its number.
constexpr int KingdomSceneIndex(int32_t kingdom) noexcept { return 5 + kingdom; }

class KingdomLoader final : public Game::KingdomLoader {
public:
    void LoadKingdoms(GameSimulationContext& gameSimulationContext, std::function<void()> kingdomsLoaded) override;
    Platform::RoutineId UnloadKingdoms() override;

    // ----- state -----
    Platform::Scene* firstKingdomScene = nullptr;
    bool loadingKingdoms = false;
    bool kingdomsLoaded = false;

    // ----- the fog restored after unloading (the loader's own constants) -----
    bool defaultFog = false;
    Platform::FogMode defaultFogMode = Platform::FogMode::Linear;
    glm::vec4 defaultFogColor{1, 1, 1, 1};
    float defaultFogDensity = 0, defaultFogStartDistance = 0, defaultFogEndDistance = 1000;

    // How long a relay battle's loading display is held, from the start of the load (unscaled s).
    static constexpr double RelayLoadingHold = 5.0;

protected:
    void OnCreate() override { RegisterInstance<Game::KingdomLoader>(*this); }

private:
    Platform::Routine Loading(int32_t kingdom, std::function<void()> kingdomsLoaded);
    Platform::Routine Unloading();
};

// The loader's template: the root "KingdomLoader" with the loader.
Platform::Prefab KingdomLoaderTemplate();

}  // namespace Quarrystone::Drovn::Game::Visuals
