#pragma once
// The coordinator of a battle of two people on one device, each with a battle interface, a
// camera and a command forwarder of their own. Both players' actions collect in one merged
// command per lockstep turn of the single-device manager (200 ms, 4 frames); the gates stay 4.8 s
// of real time; each player gets an end screen; leaving reloads the coordinator's own scene. No
// battle log is kept and nothing goes to the game server.
//
// The scene supplies the two players' models and interface factories through the narrow seams
// below (the player model coordinators and the interface factories implement them).

#include <array>
#include <cstdint>
#include <functional>

#include "battle/simulation/merged_command_queue.h"
#include "battle/simulation/side_by_side_network_messenger.h"
#include "coordinators/game/game_coordinator.h"
#include "coordinators/game/local_command_forwarder.h"
#include "rules/meta_ruleset.h"
#include "rules/player.h"
#include "rules/player_profile.h"

namespace Quarrystone::Drovn::Game {

// What the side-by-side battle reaches of one player's model.
class ILocalPlayerModel {
public:
    virtual ~ILocalPlayerModel() = default;
    // A fresh battle profile from the player's record.
    virtual SharedDataDefinitions::PlayerProfile GetPlayerProfile() = 0;
    virtual int32_t selectedRuneId() const = 0;
    virtual SharedDataDefinitions::Player& player() = 0;
    // The player's main menu, or null.
    virtual MainMenuUI* mainMenu() = 0;
    virtual void AddAllCards() = 0;
    virtual void RefreshRemotePlayer(const SharedDataDefinitions::Player& player) = 0;
};

// What it reaches of one side's interface factory.
class ILocalUIFactory {
public:
    virtual ~ILocalUIFactory() = default;
    virtual GameplayUI* FactoryGameUI() = 0;
    virtual Camera* gameCamera() = 0;
    // The camera controls whose battle interfaces receive the end screens (player 0's first).
    virtual DrovnCameraControl* CameraControl(size_t index) = 0;
};

class LocalGameCoordinator final : public GameCoordinator {
public:
    static constexpr float GateSeconds = 4.8f;
    static constexpr int32_t WinnerChestRarity = 2;
    static constexpr int32_t WinnerVictoryPoints = 10;
    static constexpr int32_t WinnerGold = 10;

    // ----- set in the scene -----
    ILocalUIFactory* sceneUIFactory = nullptr;
    ILocalUIFactory* player2UIFactory = nullptr;
    ILocalPlayerModel* pmcPlayer0 = nullptr;
    ILocalPlayerModel* pmcPlayer1 = nullptr;
    std::array<Platform::Ref<DrovnCameraControl>, 2> sceneCameraControls;
    // Loads the coordinator's own scene in single mode (the scene flow supplies it).
    std::function<void(const std::string& sceneName)> loadSceneSingle;

    // ----- the battle -----
    SideBySideNetworkMessenger sideBySideNetworkManager;
    uint32_t gameSeed = 0;
    LocalCommandForwarder* player0CommandForwarder = nullptr;
    LocalCommandForwarder* player1CommandForwarder = nullptr;
    Platform::Ref<GameplayUI> player0GameUI;
    Platform::Ref<GameplayUI> player1GameUI;

    // The scene's controls start the battle.
    void StartBattle() override;
    void InitializeGame(Lockstep::Simulation::INetworkMessenger& networkMessenger, uint32_t randomSeed);
    // Re-seeds the battle's generator with gameSeed and deals and builds the players' cards again.
    void Reinitialize();
    void KingdomsLoaded() override;
    void OnBattleCompleted() override;
    void AddAllCards() override;
    void ResetPlayers();
    void ResetPlayerCards(ILocalPlayerModel& pmc);
    void LeaveBattle() override;

protected:
    void OnFrame() override;

private:
    Platform::Routine RunGates();
    void BindSide(ILocalPlayerModel& pmc, ILocalUIFactory& factory, LocalCommandForwarder& forwarder,
                  DrovnCameraControl* camera, Platform::Ref<GameplayUI>& slot);
};

}  // namespace Quarrystone::Drovn::Game
