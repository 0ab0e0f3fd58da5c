#pragma once
// Battles run on this device, headless: the trainer scene (3) and the replay scene (4) with the
// presentation's recording stand-ins, and a stand-in for what the coordinators reach of the
// application controller, whose calls go to the application's call log ("GameMaster.…").
// The engine runs 50 ms frames, one simulation frame each, with a fixed seed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "coordinators/game/game_coordinator.h"
#include "coordinators/game/local_battle_host.h"
#include "coordinators/game/replay_game_coordinator.h"
#include "coordinators/game/trainer_game_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "presentation/headless/battle_interface.h"
#include "presentation/headless/main_menu.h"
#include "presentation/headless/tutorial.h"
#include "server/tests/support/fake_game_server.h"

namespace Quarrystone::Drovn::Game::Testing {

class TestBattleHost final : public IGameCoordinatorHost, public ILocalBattleHost {
public:
    explicit TestBattleHost(Platform::Engine& engine);

    GameplayUI* PlayerGameplayUI() override { return gameplay.get(); }
    MainMenuUI* MainMenu() override { return menu.get(); }
    void GoBackToMenuScene() override;

    std::shared_ptr<SharedDataDefinitions::BattleRuleset> BattleRules() override { return rules; }
    const SharedDataDefinitions::MetaRuleset* MetaRules() const override { return meta ? &*meta : nullptr; }
    const SharedDataDefinitions::Player* PlayerRecord() const override { return player ? &*player : nullptr; }
    const SharedDataDefinitions::Clan* PlayerClan() const override { return clan ? &*clan : nullptr; }
    std::optional<int32_t> CardOfTheDay() const override { return cardOfTheDay; }
    void SetHideHealthBars(bool hide) override;
    std::string LocalizedText(std::string_view key) const override { return "<" + std::string(key) + ">"; }
    void LoadBattleRuleset(const std::string& rulesetVersion,
                           std::function<void(std::optional<SharedDataDefinitions::BattleRuleset>)> loaded) override;
    void UpdateTutorial(SharedDataDefinitions::Tutorial current, int32_t completedActions) override;

    Platform::Ref<GameplayUI> gameplay;
    Platform::Ref<MainMenuUI> menu;
    std::shared_ptr<SharedDataDefinitions::BattleRuleset> rules;
    std::optional<SharedDataDefinitions::MetaRuleset> meta;
    std::optional<SharedDataDefinitions::Player> player;
    std::optional<SharedDataDefinitions::Clan> clan;
    std::optional<int32_t> cardOfTheDay;
    // The ruleset request the coordinator made last, for the test to answer.
    std::function<void(std::optional<SharedDataDefinitions::BattleRuleset>)> pendingRuleset;
    std::string pendingVersion;

private:
    Platform::Engine& engine_;
};

class LocalBattleTest : public ::testing::Test {
protected:
    static constexpr int TrainerScene = 3;
    static constexpr int ReplayScene = 4;

    LocalBattleTest();
    ~LocalBattleTest() override;

    Platform::Engine& engine() { return eng.engine(); }
    std::vector<std::string> Calls(std::string_view prefix) const;
    size_t Count(std::string_view line) const;

    // Boots into the trainer scene (after a SetupTrainerFight or SetupTutorialFight) and runs
    // frames until the battle runs; false when it does not within the gates and a few frames.
    bool StartTrainer();
    // Stores the log and boots into the replay scene; runs `frames` frames.
    void StartReplay(SharedDataDefinitions::BattleLog log, int32_t viewpoint, int frames = 2);
    // Runs frames until the coordinator's battle is complete; false after maxFrames.
    bool RunToEnd(GameCoordinator& coordinator, int maxFrames = 20000,
                  const std::function<void(int64_t frame)>& everyFrame = {});

    Platform::HeadlessEngine eng;
    TestBattleHost host{eng.engine()};
    bool withTutorialUI = false;
    int cameraCount = 1;
    // When set, builds the battle scene's visuals in place of the stand-in cameras (and may add
    // visualizer factories to the coordinator); the cameras it leaves in `cameras` are the scene's.
    std::function<void(Platform::Scene&, GameCoordinator&, std::vector<Platform::Ref<DrovnCameraControl>>&)> addVisuals;
    // When set, builds the battle scene's controls (trainer or replay controls, the connection
    // banner) in place of the recording stand-ins.
    std::function<void(Platform::Scene&)> addControls;
    Platform::Ref<TrainerGameCoordinator> trainer;
    Platform::Ref<ReplayGameCoordinator> replay;
    std::vector<Platform::Ref<DrovnCameraControl>> cameras;
};

// The cards and the unit the second tutorial's script needs of its opponent.
inline constexpr int32_t TutorialSpell = 83;
inline constexpr int32_t TutorialTroopCard = 9055;
inline constexpr int32_t TutorialUnit = 55;

// A log of the bundled battle with the given (turn, actions) entries in the order given, the
// bundled ruleset's version, both bundled profiles and a relay GUID.
SharedDataDefinitions::BattleLog LogWithTurns(
    const std::vector<std::pair<int32_t, std::vector<SharedDataDefinitions::GameAction>>>& turns,
    uint32_t seed = 11);
SharedDataDefinitions::GameAction SurrenderOf(int32_t player);

// The fake game server serving one battle log, fetched with the real request through the real
// HTTP client on an engine of its own.
struct FetchedLog {
    std::optional<SharedDataDefinitions::BattleLog> log;   // what the request handed on
    std::vector<std::string> floatingTexts;                // what it showed
    std::vector<RecordedRequest> requests;                 // what reached the server
};
FetchedLog FetchLogFromServer(const std::string& matchGUID, const std::string& body);

// The bundled meta rules for the coordinators: trainer profile 0 and tutorial profiles 0 and 1
// are the second bundled profile; tiers every 10 victory points from 0.
SharedDataDefinitions::MetaRuleset TestMetaRules();

}  // namespace Quarrystone::Drovn::Game::Testing
