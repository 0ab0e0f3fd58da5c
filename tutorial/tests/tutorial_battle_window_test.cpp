// The two tutorial battles' scripts in real trainer battles against the tutorial bot, on the
// bundled rules and tutorial opponents, in a phone-shaped window on the manual clock (50 ms
// frames): the battle display from its template, the real battle camera, the tutorial's overlay
// from its template; the player's presses are clicks on the real spawn buttons, hand cards and
// field. Each battle is followed from its opening to "MatchComplete": the opening's length, the
// pointer only once the mana suffices, the battle paused while pointing with only the pointed
// control live, the bot's answers as its own game actions, the bot let loose after the spell,
// the tips started; a loss starts the script again, and the second battle's opening then greets
// with "DontBeDiscouraged".

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/simulation/bots/tutorial_bot.h"
#include "battle/simulation/card_factory.h"
#include "coordinators/game/trainer_game_coordinator.h"
#include "rules/json/record.h"
#include "tutorial/tutorial_driver.h"
#include "tutorial/tutorial_template.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/spawn_unit_button.h"
#include "ui/battle/tests/window/support/trainer_battle_window.h"
#include "visuals/camera/drovn_camera_control.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using Tutorial = SDD::Tutorial;

const SDD::MetaRuleset& TutorialBundledMeta() {
    static const SDD::MetaRuleset meta = [] {
        std::ifstream in("data/rules/local_meta_rules.json", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return *Json::ReadJson<SDD::MetaRuleset>(text.str());
    }();
    return meta;
}

// A new player's profile: the bundled starting hand as the active deck, every card at level 0.
SDD::PlayerProfile NewPlayer() {
    SDD::PlayerProfile player = BundledProfiles()[0];
    const SDD::StartingDeckRules& hand = *TutorialBundledMeta().StartingHand;
    std::vector<SDD::PublicCard> spells, troops;
    for (int32_t id : *hand.SpellCards) spells.push_back({.CardId = id, .Level = 0});
    for (int32_t id : *hand.TroopCards) troops.push_back({.CardId = id, .Level = 0});
    player.ActiveDeck->SpellCards = spells;
    player.ActiveDeck->TroopCards = troops;
    player.Tier = 0;
    player.Level = 0;
    player.CurrentKingdom = 0;
    return player;
}

class TutorialBattleWindowTest : public BattleWindowTest {
protected:
    TutorialBattleWindowTest(int32_t tutorialIndex, bool lostBefore)
        : BattleWindowTest(29, "tutorial battle"), tutorialIndex(tutorialIndex) {
        host->meta->TutorialProfiles = TutorialBundledMeta().TutorialProfiles;
        window->scenes().Register(3, "TrainerBattle", [this, tutorialIndex](Platform::Scene& scene) {
            TrainerGameCoordinator& made = BattleSceneRoots<TrainerGameCoordinator>(scene);
            reward->SetActive(false);
            // The battle camera the client has, in place of the fixture's stand-in.
            camera->object().SetActive(false);
            Platform::GameObject& rig = scene.CreateRoot("BattleCamera");
            DrovnCameraRig(true)(rig);
            control = rig.Find<EngineDrovnCameraControl>();
            made.sceneCameraControls = {Platform::Ref<DrovnCameraControl>(*control)};
            DrovnCameraControl::drovnCameras(engine())[0] = *control;
            camera = control->theCamera.get();
            scene.CreateRoot("TrainerControls").Add<HeadlessTrainerControlUI>();
            Platform::GameObject& overlay = scene.CreateRoot("TutorialUI");
            TutorialTemplate()(overlay);
            driver = overlay.Find<TutorialDriver>();
            driver->completedTutorialActions = tutorialIndex == 0 ? 0 : 35;
            trainer = made;
        });
        TutorialUI::Shared& shared = TutorialUI::shared(engine());
        shared.activeTutorial = tutorialIndex == 0 ? Tutorial::TutorialFirstMatch : Tutorial::TutorialSecondMatch;
        shared.lostSecondTutorial = lostBefore;
        TrainerGameCoordinator::SetupTutorialFight(engine(), NewPlayer(), tutorialIndex);
    }
    ~TutorialBattleWindowTest() override { engine().time().SetScale(1.0f); }

    GameSimulationContext* context() { return trainer ? trainer->gameSimulationContext.get() : nullptr; }
    bool Start() {
        window->Boot(3);
        if (!trainer) return false;
        hud = engine().Instantiate(GameplayTemplate()).Find<GameplayHud>();
        host->gameplay = *hud;
        return StepUntil([&] { return context() && context()->score.gameRunning; }, 400);
    }
    double GameNow() { return engine().time().Now(); }
    bool Paused() { return engine().time().Scale() == 0.0f; }
    int32_t Step() const { return driver->completedTutorialActions; }
    float Mana() { return context()->battleServices.manaManager->GetPlayerManaFloat(0); }
    int32_t Cost(int32_t cardId) { return context()->battleServices.cardFactory->GetCardManaCost(cardId, 0); }
    std::vector<SDD::GameAction> ActionsOf(int32_t player) const {
        std::vector<SDD::GameAction> found;
        for (const auto& entry : *trainer->battleLog.lockstepFrameActions)
            for (const auto& action : *entry.frameActions)
                if (action.playerId == player) found.push_back(action);
        return found;
    }
    // The centre of an element in window pixels from the bottom left.
    static glm::ivec2 Centre(const Platform::GameObject& object) {
        const auto c = object.Find<Platform::RectTransform>()->WorldCorners();
        return {static_cast<int>((c[0].x + c[2].x) / 2), static_cast<int>((c[0].y + c[2].y) / 2)};
    }
    // Which spawn buttons take a click.
    std::vector<bool> LiveButtons() const {
        std::vector<bool> live;
        for (const auto& button : hud->units->spawnButtons) live.push_back(button->myButton && button->myButton->interactable);
        return live;
    }
    // The pointer is over `object` (within a few pixels, as the window draws it).
    bool PointerOver(const Platform::GameObject& object) {
        if (!driver->pointer) return false;
        const glm::vec3 p = driver->pointer->transform().Position(), q = object.transform().Position();
        return std::abs(p.x - q.x) < 2 && std::abs(p.y - q.y) < 2;
    }
    // Waits for the pointer on spawn button `slot` with the battle paused, checks that the mana
    // suffices and only that button is live, and clicks it; the step moves on.
    void PressPointedSpawn(int32_t slot) {
        SpawnUnitButton& button = *hud->units->spawnButtons[static_cast<size_t>(slot)];
        ASSERT_TRUE(StepUntil([&] { return Paused() && PointerOver(button.object()); }, 600)) << "step " << Step();
        EXPECT_GT(Mana(), static_cast<float>(Cost(button.unitId)));
        std::vector<bool> only(hud->units->spawnButtons.size(), false);
        only[static_cast<size_t>(slot)] = true;
        EXPECT_EQ(LiveButtons(), only);
        // Paused: the battle stands still however long the player looks.
        const int64_t frame = context()->lockstepSimulation->SimulationFrame();
        window->Step(20, 0.05f);
        EXPECT_EQ(context()->lockstepSimulation->SimulationFrame(), frame);
        const int32_t before = Step();
        const glm::ivec2 at = Centre(button.object());
        PushMouseMove(at.x, at.y);
        window->Step(1, 0.05f);
        Click(at.x, at.y);
        EXPECT_EQ(Step(), before + 1);
        EXPECT_FALSE(Paused());
    }
    // Waits for the hand with the pointer on hand card `slot`, taps it, then taps the cast spot.
    void CastPointedSpell(int32_t slot, int32_t cardId) {
        CardUI& card = *hud->hand->cardDisplays[static_cast<size_t>(slot)];
        ASSERT_TRUE(StepUntil([&] { return Paused() && card.interactable && PointerOver(card.object()); }, 900)) << "step " << Step();
        EXPECT_EQ(card.cardId, cardId);
        EXPECT_GT(Mana(), static_cast<float>(Cost(cardId)));
        for (const auto& other : hud->hand->cardDisplays) EXPECT_EQ(other->interactable, other.get() == &card);
        const int32_t staged = Step();
        const glm::ivec2 at = Centre(card.object());
        PushMouseMove(at.x, at.y);
        window->Step(1, 0.05f);
        Click(at.x, at.y);
        ASSERT_EQ(Step(), staged + 1);
        EXPECT_FALSE(card.interactable);
        EXPECT_TRUE(driver->blinkEnemies);
        ASSERT_TRUE(PointerOver(driver->castFireballPointer->object()));
        window->Step(10, 0.05f);   // the staging animation
        const glm::ivec2 spot = Centre(driver->castFireballPointer->object());
        const size_t cast = ActionsOf(0).size();
        Click(spot.x, spot.y);
        EXPECT_EQ(Step(), staged + 2);
        EXPECT_FALSE(driver->blinkEnemies);
        EXPECT_FALSE(Paused());
        ASSERT_TRUE(StepUntil([&] { return ActionsOf(0).size() > cast; }, 60));
        EXPECT_EQ(ActionsOf(0).back().actionNumber, cardId);
    }
    // The bot's own play starts `seconds` of game time after the spell.
    void ExpectBotLooseAfter(double seconds) {
        TutorialBot& bot = *trainer->GetTutorialBot();
        const double cast = GameNow();
        ASSERT_TRUE(bot.pauseTutorialAI());
        ASSERT_TRUE(StepUntil([&] { return !bot.pauseTutorialAI(); }, 400));
        EXPECT_NEAR(GameNow() - cast, seconds, 0.25);
        EXPECT_FALSE(driver->ContextualPromptsRunning());
        ASSERT_TRUE(StepUntil([&] { return driver->ContextualPromptsRunning(); }, 100));
        EXPECT_NEAR(GameNow() - cast, seconds + 3.0, 0.25);
    }
    // The bot answered the player's deployments with single spawns of these slots.
    void ExpectBotAnswers(const std::vector<int32_t>& slots) {
        ASSERT_TRUE(StepUntil([&] { return ActionsOf(1).size() >= slots.size(); }, 100));
        std::vector<int32_t> cards;
        for (const auto& action : ActionsOf(1)) cards.push_back(action.actionNumber);
        std::vector<int32_t> expected;
        const auto& troops = *host->meta->TutorialProfiles->at(static_cast<size_t>(tutorialIndex)).ActiveDeck->TroopCards;
        for (int32_t slot : slots) expected.push_back(troops[static_cast<size_t>(slot)].CardId);
        EXPECT_EQ(cards, expected);
    }
    // The battle ends: the bot gives up (a win) or the player does (a loss); "MatchComplete".
    void EndBattle(bool playerWins) {
        if (playerWins) trainer->opponentCommandForwarder->PlayerActionSurrender();
        else trainer->playerCommandForwarder->PlayerActionSurrender();
        ASSERT_TRUE(StepUntil([&] { return !context()->score.gameRunning; }, 200));
    }

    int32_t tutorialIndex;
    Platform::Ref<TrainerGameCoordinator> trainer;
    EngineDrovnCameraControl* control = nullptr;
    TutorialDriver* driver = nullptr;
};

class FirstTutorialBattle : public TutorialBattleWindowTest {
protected:
    FirstTutorialBattle() : TutorialBattleWindowTest(0, false) {}
};

TEST_F(FirstTutorialBattle, RunsFromItsOpeningToMatchComplete) {
    ASSERT_TRUE(Start());
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(trainer->GetTutorialBot(), nullptr);
    const double opened = GameNow();
    // The opening: the hand hidden, the troop buttons dead, the counter at 0.
    window->Step(20, 0.05f);
    EXPECT_EQ(Step(), 0);
    EXPECT_FALSE(hud->hand->cardDisplays[0]->object().ActiveSelf());
    EXPECT_EQ(LiveButtons(), std::vector<bool>(4, false));
    EXPECT_TRUE(driver->battleInfoContainer->object().ActiveSelf());
    ASSERT_TRUE(StepUntil([&] { return Step() == 1; }, 600));
    EXPECT_NEAR(GameNow() - opened, 21.0, 0.3);
    ASSERT_TRUE(driver->pointer);
    EXPECT_EQ(driver->pointer->currentAction, UIPointer::UIPointerAction::SwipeUp);
    window->Step(10, 0.05f);
    EXPECT_FALSE(driver->battleInfoContainer->object().ActiveSelf());

    // Scrolling the camera home: the first deployment is pointed at a second later (the mana
    // suffices by now).
    ASSERT_GT(Mana(), static_cast<float>(Cost(hud->units->spawnButtons[0]->unitId)));
    control->MoveToPlayerCastle(0.5f, {});
    ASSERT_TRUE(StepUntil([&] { return Step() == 2; }, 40));
    const double home = GameNow();
    ASSERT_TRUE(StepUntil([&] { return Paused(); }, 100));
    EXPECT_NEAR(GameNow() - home, 1.0, 0.1);
    PressPointedSpawn(0);
    ExpectBotAnswers({0});
    PressPointedSpawn(0);
    ExpectBotAnswers({0, 0});
    PressPointedSpawn(1);
    ExpectBotAnswers({0, 0, 0});
    PressPointedSpawn(1);
    ExpectBotAnswers({0, 0, 0, 1});
    EXPECT_EQ(Step(), 6);
    // The camera goes to the front by itself; then the hand comes with spell 82 first.
    CastPointedSpell(0, 82);
    EXPECT_EQ(Step(), 9);
    ExpectBotLooseAfter(7.0);
    std::vector<int32_t> troops;
    for (const auto& action : ActionsOf(0))
        if (action.actionType == SDD::ActionType::PlayCard)
            troops.push_back(action.actionNumber);
    EXPECT_EQ(troops, (std::vector<int32_t>{70, 70, 71, 71, 82}));

    EndBattle(true);
    ASSERT_TRUE(StepUntil([&] { return Step() == 10; }, 200));
    EXPECT_FALSE(driver->ContextualPromptsRunning());
}

TEST_F(FirstTutorialBattle, ALossStartsTheScriptAgain) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StepUntil([&] { return Step() == 1; }, 600));
    EndBattle(false);
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(TutorialUI::shared(engine()).activeTutorial, Tutorial::TutorialFirstMatch);
}

class SecondTutorialBattle : public TutorialBattleWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    SecondTutorialBattle() : TutorialBattleWindowTest(1, GetParam()) {}
};

TEST_P(SecondTutorialBattle, RunsFromItsOpeningToMatchComplete) {
    ASSERT_TRUE(Start());
    ASSERT_NE(driver, nullptr);
    const double opened = GameNow();
    window->Step(2, 0.05f);
    // The greeting over the darkening, the timer text lifted above it.
    EXPECT_EQ(driver->textLabel->text(), TutorialDriver::LocalizedText(engine(), GetParam() ? "DontBeDiscouraged" : "GameTimer"));
    Platform::Text& timer = *hud->battleClock->gameTime;
    EXPECT_EQ(timer.transform().parent(), &driver->transform());
    EXPECT_EQ(LiveButtons(), std::vector<bool>(4, false));
    ASSERT_TRUE(StepUntil([&] { return Step() == 36; }, 200));
    EXPECT_NEAR(GameNow() - opened, 4.0, 0.2);
    EXPECT_NE(timer.transform().parent(), &driver->transform());

    PressPointedSpawn(0);
    ExpectBotAnswers({0});
    PressPointedSpawn(0);
    ExpectBotAnswers({0, 1});
    EXPECT_EQ(Step(), 38);
    // The capture point tour ends by itself; the hand is pointed at card 83 in slot 2.
    CastPointedSpell(2, 83);
    EXPECT_EQ(Step(), 41);
    ExpectBotLooseAfter(3.0);

    EndBattle(!GetParam());
    if (GetParam()) {
        // Lost again: the script starts over, its opening greets the player anew.
        EXPECT_EQ(Step(), 35);
        EXPECT_TRUE(TutorialUI::shared(engine()).lostSecondTutorial);
    } else {
        ASSERT_TRUE(StepUntil([&] { return Step() == 42; }, 200));
    }
    EXPECT_FALSE(driver->ContextualPromptsRunning());
}

INSTANTIATE_TEST_SUITE_P(FirstTryAndAfterALoss, SecondTutorialBattle, ::testing::Bool());

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
