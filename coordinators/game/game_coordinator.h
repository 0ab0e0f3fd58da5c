#pragma once
// The scene component from which every battle coordinator derives (relay, side by side, trainer
// and tutorial, replay). Each battle scene holds exactly one; the rest of the application
// reaches it through the class-wide `instance`. The base owns what every kind of battle shares:
// the battle's context once a derived coordinator has built it, the objects that carry the log
// and the visualizer factories, the battlefield loader, the binding to the battle interface,
// the conversion of rendered-frame time into simulation milliseconds, the interpolation between
// two simulation frames that the views draw with, the start and end of a battle, and leaving it
// back to the menu.
//
// Main thread only: the engine calls it at creation, once per rendered frame and when it is
// destroyed; the battlefield loader and the simulation call it back on the same thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "battle/simulation/game_simulation_context.h"
#include "lockstep/simulation/log.h"
#include "platform/engine/engine.h"
#include "presentation/battle_interface.h"
#include "presentation/battle_presentation.h"
#include "presentation/main_menu.h"

namespace Quarrystone::Drovn::Game {

class Projectile;
class Unit;

// What the battle coordinators reach of the application controller. The controller implements
// it and registers itself in GameCoordinator::Host(engine) while it lives.
class IGameCoordinatorHost {
public:
    virtual ~IGameCoordinatorHost() = default;
    // The player model coordinator's battle interface; null while there is no player model
    // coordinator or it has no battle interface.
    virtual GameplayUI* PlayerGameplayUI() = 0;
    // The player model coordinator's main menu, or null before it is built.
    virtual MainMenuUI* MainMenu() = 0;
    // Unloads the battle's scenes and returns to the menu scene.
    virtual void GoBackToMenuScene() = 0;
};

class GameCoordinator : public Platform::Component {
public:
    // The live coordinator, or null.
    static GameCoordinator* instance(Platform::Engine& engine);
    // The application controller, or null while none exists.
    static IGameCoordinatorHost*& Host(Platform::Engine& engine);

    // ----- set in the scene -----
    std::string sceneName;
    Platform::Ref<Platform::GameObject> logObject;   // carries the ILog (an EngineGameLog)
    Platform::Ref<Platform::GameObject> unitVisualizerFactory;
    Platform::Ref<Platform::GameObject> projectileVisualizerFactory;
    Platform::Ref<Platform::GameObject> spellVisualizerFactory;
    Platform::Ref<KingdomLoader> kingdomLoader;   // may be absent
    Platform::Ref<KingdomAssetTracker> kingdomAssetTracker;

    // ----- the battle -----
    // The two players' identities by player index (the relay coordinator sets them).
    std::array<std::string, 2> playerIds;
    // Absent until a derived coordinator builds it; dropped when the battle is left.
    std::unique_ptr<GameSimulationContext> gameSimulationContext;
    // Team colour by player index, 0 red and 1 blue; {1, 0} when the local player has index 0,
    // so that the local player is always blue.
    std::array<int32_t, 2> teamMaterialIndex{0, 1};
    // The battle interface bound to this battle (the interface sets it).
    IGameUI* gameUI = nullptr;
    bool doPositionSmoothing = true;

    // ----- rendered frames and simulation frames -----
    float lastFrameFractionalMillisecond = 0.0f;   // seconds of the carry
    float currentFrameInterpolationT = 1.0f;
    int64_t lastFrameNumber = 0;
    // Real seconds since start at which the simulation frame last changed, and the time before
    // that; 0 until the first (second) change. The relay coordinator keeps them too.
    float lastFrameAdvanceTime = 0.0f;
    float beforeLastFrameAdvanceTime = 0.0f;
    float gameTimeMultiplier = 1.0f;

    // ----- the virtual operations -----
    // The coordinator's log: the ILog of logObject (null without one).
    virtual Lockstep::Simulation::ILog* log() const { return log_; }
    // Starts the simulation of a battle that is set up and not yet running.
    virtual void StartBattle();
    // The battle has ended (the context's battle-completed action): the living units celebrate.
    virtual void OnBattleCompleted();
    virtual void OnShowPlayerEmote(int32_t /*playerIndex*/, int32_t /*emoteIndex*/) {}
    // A development command; nothing here.
    virtual void AddAllCards() {}
    // Ends the battle and returns to the menu.
    virtual void LeaveBattle();
    // The battlefield scenes are loaded: castles, towers, destructibles and capture points.
    virtual void KingdomsLoaded();

    // Loads the battlefield scenes (after the context is built); ends in KingdomsLoaded, at once
    // without a battlefield loader (or without a context, where it does nothing).
    void LoadKingdoms();

    // ----- between simulation frames (no allocation; meaningful while the context exists) -----
    glm::vec3 GetInterpolatedUnitPosition(const Unit& unit) const noexcept;
    // Degrees, along the shorter arc; not brought back into 0 ... 360.
    float GetInterpolatedUnitRotation(const Unit& unit) const noexcept;
    glm::vec3 GetInterpolatedProjectilePosition(const Projectile& projectile) const noexcept;
    // Engine units along the field of the player's play-zone edge (0 or 1).
    float GetInterpolatedPlayZonePosition(int32_t playerIndex) const;

    // The components the factory objects carry, or null.
    IUnitVisualizerFactory* UnitVisualizers() const;
    IProjectileVisualizerFactory* ProjectileVisualizers() const;
    ISpellVisualizerFactory* SpellVisualizers() const;
    // The capture points' visuals switch the unit visualizer factory's object carries, or null.
    ICapturePointVisualsSwitch* CapturePointVisuals() const;

protected:
    int ExecutionOrder() const override { return Platform::ExecutionBand::Coordinator; }
    void OnCreate() override;
    void OnDestroyed() override;
    // The per-rendered-frame update of local battles: simulation time from the frame's scaled
    // time, the interpolation factor, and the end of a battle whose simulation went bad. The
    // relay coordinator runs its own.
    void OnFrame() override;
    void OnLateFrame() override;

private:
    Platform::Routine Unloading();

    Lockstep::Simulation::ILog* log_ = nullptr;
    std::unique_ptr<GameSimulationContext> retiredContext_;   // left, freed at the late update
};

}  // namespace Quarrystone::Drovn::Game
