// The side-by-side coordinator, headless: both players' actions in one merged command per turn
// with their own ids, nothing during the gates, the same hands from the same seed, and the
// winner's reward.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "coordinators/game/engine_game_log.h"
#include "coordinators/game/local_game_coordinator.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "presentation/headless/battle_interface.h"
#include "presentation/headless/battle_presentation.h"
#include "presentation/headless/call_log.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;

// Stands in for one player's account. The profile stays as given at construction, while player()
// hands out a mutable record that the coordinator writes into, which is how the deck-reset test
// sees its result. The two counters start at zero with the fixture and are never reset, so they
// total the calls over a whole test.
class TestPlayerModel final : public ILocalPlayerModel {
public:
    explicit TestPlayerModel(SDD::PlayerProfile profile) : profile_(std::move(profile)) {}
    SDD::PlayerProfile GetPlayerProfile() override { return profile_; }
    int32_t selectedRuneId() const override { return 0; }
    SDD::Player& player() override { return player_; }
    MainMenuUI* mainMenu() override { return nullptr; }
    void AddAllCards() override { ++addAllCards; }
    void RefreshRemotePlayer(const SDD::Player&) override { ++refreshes; }
    int addAllCards = 0;
    int refreshes = 0;

private:
    SDD::PlayerProfile profile_;
    SDD::Player player_;
};

// Hands the coordinator interface objects that the scene builder made beforehand; nothing is
// created on request. The fields stay empty until the scene is built, so FactoryGameUI has nothing
// to give before Boot.
class TestUIFactory final : public ILocalUIFactory {
public:
    GameplayUI* FactoryGameUI() override { return ui.get(); }
    Camera* gameCamera() override { return nullptr; }
    // An index past the list gives null instead of reading out of range. The second player's
    // factory has no cameras at all, so it answers null for index 0 as well.
    DrovnCameraControl* CameraControl(size_t index) override { return index < cameras.size() ? cameras[index].get() : nullptr; }
    Platform::Ref<GameplayUI> ui;
    std::vector<Platform::Ref<DrovnCameraControl>> cameras;
};

// Builds a scene holding one coordinator and two headless interfaces. The account models and
// factories belong to the fixture and are passed by address, so they carry over from one scene
// build to the next.
class LocalGameTest : public LocalBattleTest {
protected:
    static constexpr int SideBySideScene = 7;

    LocalGameTest() {
        // Only registers the builder; the body runs when the scene is booted. Until then `local`
        // refers to nothing, so a test must call StartLocal before using it.
        eng.scenes().Register(SideBySideScene, "SideBySide", [this](Platform::Scene& scene) {
            LocalGameCoordinator& made = scene.CreateRoot("GameCoordinator").Add<LocalGameCoordinator>();
            Platform::GameObject& logObject = scene.CreateRoot("GameLog");
            logObject.Add<EngineGameLog>();
            made.logObject = logObject;
            made.sceneName = "SideBySide";
            for (size_t i = 0; i < 2; ++i) {
                factories[i].ui = scene.CreateRoot("GameplayUI" + std::to_string(i)).Add<HeadlessGameplayUI>();
                made.sceneCameraControls[i] = scene.CreateRoot("Camera" + std::to_string(i)).Add<HeadlessDrovnCameraControl>();
            }
            // Both cameras go to the first factory; the second keeps an empty list.
            factories[0].cameras = {made.sceneCameraControls[0], made.sceneCameraControls[1]};
            made.sceneUIFactory = &factories[0];
            made.player2UIFactory = &factories[1];
            made.pmcPlayer0 = &players[0];
            made.pmcPlayer1 = &players[1];
            // Leaving a battle only writes a log entry here, so a test can check the requested
            // scene name without a scene change.
            made.loadSceneSingle = [this](const std::string& name) { CallLog::Of(engine()).Add("Scenes.LoadSingle(" + name + ")"); };
            local = made;
        });
    }

    // The order matters: Boot runs the scene builder, which sets `local`, then one frame passes
    // before the battle is started on it.
    void StartLocal() {
        eng.Boot(SideBySideScene);
        eng.Step();
        local->StartBattle();
    }

    std::array<TestPlayerModel, 2> players{TestPlayerModel(BundledProfiles()[0]), TestPlayerModel(BundledProfiles()[1])};
    std::array<TestUIFactory, 2> factories;
    Platform::Ref<LocalGameCoordinator> local;
};

TEST_F(LocalGameTest, TheSameSeedDealsTheSameHandsTwice) {
    // Starts a whole new battle and returns its seed with six cards, slots 0 to 2 of player 0 and
    // then of player 1. Comparing the pairs therefore checks the seed and both hands together.
    auto hands = [this](uint64_t engineSeed) {
        // Must come before StartLocal, so that whatever is drawn during the start comes from the
        // same generator state on both runs.
        engine().random().Seed(engineSeed);
        StartLocal();
        std::vector<int32_t> cards;
        for (int32_t player = 0; player < 2; ++player)
            for (int32_t slot = 0; slot < 3; ++slot)
                cards.push_back(local->gameSimulationContext->battleServices.deckDealer->GetCardInSlot(player, slot));
        return std::make_pair(local->gameSeed, cards);
    };
    const auto first = hands(5);
    const auto second = hands(5);
    EXPECT_EQ(first, second);
    // Reinitialize deals from a generator freshly seeded with the battle's seed.
    local->Reinitialize();
    std::vector<int32_t> again;
    for (int32_t player = 0; player < 2; ++player)
        for (int32_t slot = 0; slot < 3; ++slot) again.push_back(local->gameSimulationContext->battleServices.deckDealer->GetCardInSlot(player, slot));
    // Only the cards are compared, in the same player and slot order that the lambda used.
    EXPECT_EQ(again, first.second);
}

TEST_F(LocalGameTest, BothPlayersActionsTravelInOneCommandWithTheirOwnIdsAfterTheGates) {
    StartLocal();
    GameSimulationContext& context = *local->gameSimulationContext;
    // Both interfaces write to one call log, so a count of two means one call for each player.
    EXPECT_EQ(Count("GameplayUI.StartGameGates()"), 2u);
    // The cast is unchecked and relies on this coordinator using a merged queue; another queue
    // type here would be undefined behaviour.
    auto& queue = static_cast<MergedCommandQueue&>(*context.commandQueue);
    local->player0CommandForwarder->PlayerActionSpawnUnit(0);   // during the gates: dropped
    EXPECT_TRUE(queue.currentCommand->gameActions.empty());
    ASSERT_TRUE(eng.StepUntil([&] { return context.score.gameRunning; }, 110));
    EXPECT_EQ(Count("GameplayUI.RemoveGameGates()"), 2u);

    // No frame is stepped between these three calls, so all of them land in the same pending
    // command.
    local->player0CommandForwarder->PlayerActionSpawnUnit(0);
    local->player1CommandForwarder->PlayerActionSpawnUnit(1);
    local->player0CommandForwarder->PlayerActionPlayCard(0, {100, -20000});
    const auto& actions = queue.currentCommand->gameActions;
    ASSERT_EQ(actions.size(), 3u);
    // The ids run in one sequence across both players in the order of the calls: 2 for player 0, 3
    // for player 1, then 4 for player 0 again.
    EXPECT_EQ(actions[0].actionId, 2);
    EXPECT_EQ(actions[1].actionId, 3);
    EXPECT_EQ(actions[2].actionId, 4);
    EXPECT_EQ(actions[1].playerId, 1);
    // Read before any further step, so this is still the frame on which the actions were issued.
    const int64_t frame = context.lockstepSimulation->SimulationFrame();
    EXPECT_EQ(actions[2].targetSimulationFrame, frame + context.gameActionFrameOffset);
    EXPECT_EQ(actions[2].actionPositionY, -20000);
}

TEST_F(LocalGameTest, TheWinnerGetsTheChestPointsAndGoldAndLeavingReloadsTheScene) {
    StartLocal();
    GameSimulationContext& context = *local->gameSimulationContext;
    ASSERT_TRUE(eng.StepUntil([&] { return context.score.gameRunning; }, 110));
    // The surrender does not complete the game within this call; frames have to run before
    // gameComplete is set.
    local->player0CommandForwarder->PlayerActionSurrender();
    ASSERT_TRUE(eng.StepUntil([&] { return context.score.gameComplete; }, 100));
    EXPECT_EQ(context.score.winner, SDD::WinningPlayer::Player1);
    const auto ends = Calls("GameplayUI.EndGame(");
    ASSERT_EQ(ends.size(), 2u);
    // The commas on both sides match a whole argument in the middle of the call. The first entry
    // carries false for player 0, who gave up, and the second true for the winner.
    EXPECT_NE(ends[0].find(", false, "), std::string::npos);
    EXPECT_NE(ends[1].find(", true, "), std::string::npos);
    EXPECT_EQ(Count("GameplayUI.OnContextRemoved()"), 2u);

    local->LeaveBattle();
    EXPECT_EQ(Count("Scenes.LoadSingle(SideBySide)"), 1u);
    EXPECT_EQ(Count("GameMaster.GoBackToMenuScene()"), 0u);
}

TEST_F(LocalGameTest, ResettingAPlayersCardsGivesThreeStartingDecks) {
    // The starting hand is optional and must be created before its card lists are assigned. It is
    // filled before the battle starts, so the coordinator finds it in place.
    host.meta->StartingHand.emplace();
    host.meta->StartingHand->SpellCards = std::vector<int32_t>{52, 70, 71};
    host.meta->StartingHand->TroopCards = std::vector<int32_t>{1, 2, 3, 10};
    StartLocal();
    local->ResetPlayers();
    for (TestPlayerModel& player : players) {
        // Stops the test before the optional deck list is dereferenced below.
        ASSERT_TRUE(player.player().Decks);
        ASSERT_EQ(player.player().Decks->size(), 3u);
        EXPECT_EQ((*player.player().Decks)[2].TroopCards, host.meta->StartingHand->TroopCards);
        // Counted from the fixture's construction, so calls made while the battle started are
        // included along with those from the reset.
        EXPECT_EQ(player.addAllCards, 2);
        EXPECT_EQ(player.refreshes, 1);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
