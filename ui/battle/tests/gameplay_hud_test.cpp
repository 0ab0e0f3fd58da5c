// The battle display in a real trainer battle, headless on the manual clock: a drag of a hand
// card onto the field, a tap on a spawn button and the tap pair on the field each reach the
// simulation as the game action the display asked for, or nothing does.

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "platform/render/camera.h"
#include "platform/ui/headless_input.h"
#include "platform/render/render_world.h"
#include "platform/ui/ui_system.h"
#include "presentation/headless/battle_presentation.h"
#include "presentation/headless/call_log.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/rune_hub.h"
#include "ui/battle/placement_zone.h"
#include "ui/battle/mana_display.h"
#include "ui/battle/gameplay_template.h"
#include "ui/battle/hud_support.h"
#include "ui/battle/spawn_unit_button.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;

class HudBattleTest : public LocalBattleTest {
protected:
    void SetUp() override { TrainerGameCoordinator::SetupTrainerFight(engine(), BundledProfiles()[0], 0); }

    // Boots the trainer scene with the real display in place of the stand-in and a battle
    // camera looking down at the field from behind the local castle.
    bool Start() {
        eng.Boot(TrainerScene);
        if (!trainer) return false;
        Platform::GameObject& root = engine().Instantiate(GameplayTemplate());
        hud = root.Find<GameplayHud>();
        host.gameplay = *hud;
        // One screen for the interface and the camera: a 1080 × 1920 phone.
        Platform::UiSystem::Of(engine()).SetScreen({1080.0f, 1920.0f});
        Platform::RenderWorld::Of(engine()).SetScreenSize({1080, 1920});
        Platform::Camera& view = cameras[0]->object().Add<Platform::Camera>();
        view.fieldOfView = 60.0f;
        view.transform().SetPosition({0.0f, 60.0f, -110.0f});
        view.transform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
        camera = &view;
        DrovnCameraControl::drovnCameras(engine())[0] = cameras[0];
        return eng.StepUntil([this] { return context() && context()->score.gameRunning; }, 200);
    }
    GameSimulationContext* context() { return trainer ? trainer->gameSimulationContext.get() : nullptr; }
    float Mana() {
        const ManaManager& mana = *context()->battleServices.manaManager;
        return mana.GetPlayerManaFloat(0) - mana.GetPlayerSpentManaFloat(0);
    }
    // Runs frames until the player has `mana` to spend.
    bool WaitForMana(float mana) {
        return eng.StepUntil([&] { return Mana() >= mana; }, 2000);
    }
    glm::vec2 ScreenOf(glm::vec3 world) {
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // The mouse pressed at `from`, moved in `steps` frames to `to` and released there.
    void MouseDrag(glm::vec2 from, glm::vec2 to, int steps = 6) {
        pointer.Press(from).MoveTo(to, steps).Release();
        eng.Step(static_cast<int>(pointer.Steps()));
    }
    void MouseTap(glm::vec2 at) {
        pointer.Tap(at);
        eng.Step(static_cast<int>(pointer.Steps()));
    }
    // The player's actions the battle has run or logged so far.
    std::vector<SDD::GameAction> PlayerActions() {
        std::vector<SDD::GameAction> mine;
        for (const auto& entry : *trainer->battleLog.lockstepFrameActions)
            for (const auto& action : *entry.frameActions)
                if (action.playerId == 0) mine.push_back(action);
        return mine;
    }
    // Runs frames until the player has `count` logged actions.
    bool WaitForActions(size_t count, int frames = 60) {
        return eng.StepUntil([&] { return PlayerActions().size() >= count; }, frames);
    }
    glm::vec2 CardCentre(int slot) {
        const auto corners = hud->hand->cardDisplays[slot]->uiTrans->WorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    glm::vec2 ButtonCentre(int slot) {
        const auto corners = hud->units->spawnButtons[slot]->object().Find<Platform::RectTransform>()->WorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    GameplayHud* hud = nullptr;
    Platform::Camera* camera = nullptr;
    Platform::HeadlessInput pointer{engine()};
};

TEST_F(HudBattleTest, TheHandAndTheTroopButtonsShowTheDealtDeck) {
    ASSERT_TRUE(Start());
    const DeckDealer& dealer = *context()->battleServices.deckDealer;
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(hud->hand->cardDisplays[slot]->cardId, dealer.GetCardInSlot(0, slot));
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(hud->units->spawnButtons[slot]->unitId, dealer.GetUnitInSlot(0, slot));
        EXPECT_EQ(hud->units->spawnButtons[slot]->slotIndex, slot);
    }
    EXPECT_TRUE(hud->inGameDisabler->ActiveSelf());
    EXPECT_EQ(hud->opponentLevelLabel->text(), std::to_string(context()->playerProfiles[1]->Level + 1));
    EXPECT_TRUE(CallLog::Of(engine()).Contains("AudioManager.PlayNewMusic(\"InGameMusic\")") ||
                !AudioManager::instance(engine()));
}

// The hand's titles come from the table of the player's deck made at the set-up; a card of no
// deck of the player's is looked up as it comes, and a card loaded again shows its own title.
TEST_F(HudBattleTest, TheHandShowsTheTitlesOfItsCardsFromTheDeckLookedUpAtTheSetUp) {
    ASSERT_TRUE(Start());
    const SDD::PublicDeck& deck = *context()->playerProfiles[0]->ActiveDeck;
    std::vector<int32_t> ids;
    for (const auto* cards : {&deck.TroopCards, &deck.SpellCards})
        if (*cards)
            for (const SDD::PublicCard& card : **cards) ids.push_back(card.CardId);
    ASSERT_FALSE(ids.empty());
    for (int32_t id : ids) {
        ASSERT_TRUE(hud->hand->HandCardTitle(id)) << id;
        EXPECT_EQ(*hud->hand->HandCardTitle(id), HudSupport::CardTitle(engine(), id)) << id;
    }
    CardUI& card = *hud->hand->cardDisplays[0];
    ASSERT_TRUE(card.titleText);
    EXPECT_EQ(card.titleText->text(), HudSupport::CardTitle(engine(), card.cardId));
    // A card of no deck of the player's, then a card of the deck, then the same again (loaded
    // outside the battle: the player's cards know no cost of another deck's card).
    int32_t other = -1;
    for (int32_t id = 1; id < 124 && other < 0; ++id)
        if (!hud->hand->HandCardTitle(id) && context()->ruleset->GetCardRule(id)) other = id;
    ASSERT_GE(other, 0);
    for (int32_t id : {other, ids.back(), ids.back(), other}) {
        card.LoadCardUI(id, context()->ruleset->GetCardRule(id), nullptr, 0);
        EXPECT_EQ(card.titleText->text(), HudSupport::CardTitle(engine(), id)) << id;
    }
    card.LoadCardUI(ids.front(), nullptr, nullptr, 0);
    EXPECT_EQ(card.titleText->text(), "") << "a card without a rule shows no title";
}

TEST_F(HudBattleTest, AClickOnASpawnButtonDeploysThatSlotsTroop) {
    ASSERT_TRUE(Start());
    SpawnUnitButton& button = *hud->units->spawnButtons[1];
    ASSERT_TRUE(WaitForMana(static_cast<float>(button.manaCost)));
    eng.Step(1);   // the radial counts the mana
    ASSERT_TRUE(button.cooldownReady);
    MouseTap(ButtonCentre(1));
    ASSERT_TRUE(WaitForActions(1));
    const SDD::GameAction action = PlayerActions()[0];
    EXPECT_EQ(action.actionType, SDD::ActionType::PlayCard);
    EXPECT_EQ(action.actionNumber, button.unitId);
    EXPECT_EQ(PlayerActions().size(), 1u);
}

TEST_F(HudBattleTest, AnUnaffordablePressSendsNothingAndWarns) {
    ASSERT_TRUE(Start());
    SpawnUnitButton& button = *hud->units->spawnButtons[0];
    button.SetPortraitCooldownRadial(0.5f);
    button.SpawnOnButtonPress();
    // The red border spans the crystals up to the cost and fades in.
    EXPECT_FLOAT_EQ(hud->mana->lowManaBorderRect->anchorMax().x, static_cast<float>(button.manaCost) * 0.1f);
    EXPECT_TRUE(hud->mana->lowManaBorderTween.IsActive());
    eng.Step(20);
    EXPECT_TRUE(PlayerActions().empty());
}

TEST_F(HudBattleTest, ACardDraggedOntoTheOwnHalfIsPlayedWhereItWasDropped) {
    ASSERT_TRUE(Start());
    CardUI& card = *hud->hand->cardDisplays[0];
    ASSERT_TRUE(WaitForMana(static_cast<float>(card.GetManaCost())));
    const int32_t cardId = card.cardId;
    // The drop point is 60 px above the finger: release 60 px below the target's screen point.
    const glm::vec3 target{3.0f, 0.0f, -60.0f};
    const glm::vec2 drop = ScreenOf(target);
    MouseDrag(CardCentre(0), drop - glm::vec2(0.0f, CardUI::DragRaise), 8);
    ASSERT_TRUE(WaitForActions(1));
    const SDD::GameAction action = PlayerActions()[0];
    EXPECT_EQ(action.actionType, SDD::ActionType::PlayCard);
    EXPECT_EQ(action.actionNumber, cardId);
    const Lockstep::Math::Vector2Fixed expected =
        context()->battleServices.cardFactory->RestrictCardToPlayableBounds(cardId, 0, {3000, -60000});
    EXPECT_NEAR(static_cast<double>(action.actionPositionX), static_cast<double>(expected.X), 30.0);
    EXPECT_NEAR(static_cast<double>(action.actionPositionY), static_cast<double>(expected.Y), 30.0);
    EXPECT_EQ(hud->hand->DisplayedCardIndex, -1);
}

TEST_F(HudBattleTest, AQuickFlickAndADropInTheBottomOfTheScreenCancel) {
    ASSERT_TRUE(Start());
    CardUI& card = *hud->hand->cardDisplays[0];
    ASSERT_TRUE(WaitForMana(static_cast<float>(card.GetManaCost())));
    // A flick: short and fast (two frames of 50 ms), never past 50 px.
    const glm::vec2 start = CardCentre(0);
    MouseDrag(start, start + glm::vec2(0.0f, 40.0f), 2);
    eng.Step(10);
    EXPECT_TRUE(PlayerActions().empty());
    EXPECT_FALSE(card.isStaged);
    EXPECT_EQ(hud->hand->DisplayedCardIndex, -1);
    // A long drag out over the field that comes back down and is released in the lowest 18 % of
    // the screen: the card goes back to the hand and nothing is played.
    const glm::vec2 over = start + glm::vec2(300.0f, 400.0f), bottom{start.x + 300.0f, 0.1f * 1920.0f};
    pointer.Press(start).MoveTo(over, 8).MoveTo(bottom, 8).Release();
    eng.Step(27);   // the release, then nine frames
    EXPECT_TRUE(PlayerActions().empty());
    EXPECT_FALSE(card.isStaged);
    EXPECT_EQ(hud->hand->DisplayedCardIndex, -1);
}

TEST_F(HudBattleTest, ATapOnACardThenATapOnTheFieldPlaysIt) {
    ASSERT_TRUE(Start());
    CardUI& card = *hud->hand->cardDisplays[2];
    ASSERT_TRUE(WaitForMana(static_cast<float>(card.GetManaCost())));
    const int32_t cardId = card.cardId;
    MouseTap(CardCentre(2));
    EXPECT_EQ(hud->hand->DisplayedCardIndex, 2);
    EXPECT_TRUE(hud->hand->fullscreenActivationUI->ActiveSelf());
    eng.Step(10);   // the staging animation
    EXPECT_TRUE(card.isStaged);
    const glm::vec2 at = ScreenOf({-4.0f, 0.0f, -55.0f});
    MouseTap(at);
    ASSERT_TRUE(WaitForActions(1));
    EXPECT_EQ(PlayerActions()[0].actionNumber, cardId);
}

TEST_F(HudBattleTest, ATapThatTravelsFartherThanTheTapDistancePlacesNothing) {
    ASSERT_TRUE(Start());
    CardUI& card = *hud->hand->cardDisplays[1];
    ASSERT_TRUE(WaitForMana(static_cast<float>(card.GetManaCost())));
    MouseTap(CardCentre(1));
    ASSERT_EQ(hud->hand->DisplayedCardIndex, 1);
    const glm::vec2 at = ScreenOf({0.0f, 0.0f, -55.0f});
    MouseDrag(at, at + glm::vec2(40.0f, 0.0f), 3);
    eng.Step(10);
    EXPECT_TRUE(PlayerActions().empty());
    EXPECT_EQ(hud->hand->DisplayedCardIndex, 1);
    // The cancel button closes the staged card.
    hud->hand->CancelActivationUI();
    EXPECT_EQ(hud->hand->DisplayedCardIndex, -1);
    EXPECT_FALSE(hud->hand->fullscreenActivationUI->ActiveSelf());
}

TEST_F(HudBattleTest, AZoneCardReleasedBeyondTheLineWarnsPansTheCameraAndWithTheOptionOffSendsNothing) {
    ASSERT_TRUE(Start());
    CardUI& card = *hud->hand->cardDisplays[0];
    context()->ruleset->GetCardRule(card.cardId)->Bounds = SDD::CardBounds::GroundLimited;
    ASSERT_TRUE(WaitForMana(static_cast<float>(card.GetManaCost())));
    MouseTap(CardCentre(0));
    ASSERT_EQ(hud->hand->DisplayedCardIndex, 0);
    // The own line is at -45 units for player 0: -30 lies beyond it.
    MouseTap(ScreenOf({0.0f, 0.0f, -30.0f}));
    eng.Step(10);
    EXPECT_TRUE(PlayerActions().empty());
    EXPECT_EQ(hud->hand->DisplayedCardIndex, 0);   // still staged: the player may place it again
    ASSERT_TRUE(hud->placement->warning);
    EXPECT_EQ(hud->placement->warningRadius, hud->placement->SpellWarningRadius(card.cardId));
    EXPECT_EQ(CallLog::Of(engine()).LinesStartingWith("DrovnCameraControl.SetChaseObjectPosition(").size(), 1u);
    eng.Step(12);   // the warning lasts a second
    EXPECT_FALSE(hud->placement->warning);
    // Placed again on the own side, it goes out.
    MouseTap(ScreenOf({0.0f, 0.0f, -60.0f}));
    ASSERT_TRUE(WaitForActions(1));
    EXPECT_EQ(PlayerActions()[0].actionNumber, card.cardId);
    EXPECT_LE(PlayerActions()[0].actionPositionY, -45000);
}

TEST_F(HudBattleTest, ThePlayfieldButtonPlacesOnlyAPressOfAtMostAFifthOfASecond) {
    ASSERT_TRUE(Start());
    CardUI& card = *hud->hand->cardDisplays[1];
    ASSERT_TRUE(WaitForMana(static_cast<float>(card.GetManaCost())));
    hud->hand->DisplayCard(1);
    pointer.MoveTo(ScreenOf({1.0f, 0.0f, -58.0f}));
    eng.Step(1);
    hud->hand->OnPlayfieldClickDown();
    eng.Step(5);   // 0.25 s
    hud->hand->OnPlayfieldClickUp();
    eng.Step(10);
    EXPECT_TRUE(PlayerActions().empty());
    hud->hand->OnPlayfieldClickDown();
    eng.Step(2);   // 0.1 s
    hud->hand->OnPlayfieldClickUp();
    ASSERT_TRUE(WaitForActions(1));
    EXPECT_EQ(PlayerActions()[0].actionNumber, card.cardId);
}

TEST_F(HudBattleTest, EachTroopSlotReportsItsTutorialEventsBeforeItsCommand) {
    withTutorialUI = true;
    ASSERT_TRUE(Start());
    EXPECT_EQ(CallLog::Of(engine()).LinesStartingWith("TutorialUI.RegisterGameplayUI(").size(), 1u);
    const size_t expected[4] = {2, 1, 0, 2};
    for (int slot = 0; slot < 4; ++slot) {
        CallLog::Of(engine()).Clear();
        SpawnUnitButton& button = *hud->units->spawnButtons[slot];
        button.cooldownReady = true;
        button.SpawnOnButtonPress();
        EXPECT_EQ(CallLog::Of(engine()).LinesStartingWith("TutorialUI.TriggerTutorialEvent(").size(), expected[slot])
            << "slot " << slot;
    }
}

TEST_F(HudBattleTest, TheFrameRateLabelSkipsAFrameOfNoLength) {
    ASSERT_TRUE(Start());
    hud->Refresh(0.0f);
    EXPECT_EQ(hud->lastIntFps == -1 || hud->currentAvgFPS > 0.0f, true);
    const float before = hud->currentAvgFPS;
    hud->Refresh(0.0f);
    EXPECT_EQ(hud->currentAvgFPS, before);
    EXPECT_FALSE(std::isinf(hud->currentAvgFPS));
}

TEST_F(HudBattleTest, UnboundTheDisplayOnlyHidesItsBattleParts) {
    ASSERT_TRUE(Start());
    hud->OnContextRemoved();
    hud->OnContextRemoved();
    eng.Step(2);
    EXPECT_FALSE(hud->inGameDisabler->ActiveSelf());
    hud->hand->PlayfieldClicked(glm::vec2(500, 900));
    hud->units->SpawnUnitKey(0);
    eng.Step(20);
    EXPECT_TRUE(PlayerActions().empty());
}

TEST_F(HudBattleTest, AnUnknownCardIdGivesNoRuleAndAWarning) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(hud->CardRuleOf(987654), nullptr);
    EXPECT_EQ(hud->placement->SpellWarningRadius(987654), 2.0f);
}

// The set-up's steps as the presentation's stand-ins hear them, in a real trainer battle from its
// scene's load to its start: the tutorial's registration first, the hand as the dealer dealt it
// (unless the tutorial holds it back), the battle's music last, all between the coordinator's
// camera assignment and its own registration of the display.
class HudSetUpTest : public HudBattleTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HudSetUpTest, TheSetUpRunsItsStepsInOrderInARealTrainerBattle) {
    const bool delayCardUI = GetParam();
    withTutorialUI = true;
    eng.Boot(TrainerScene);
    ASSERT_TRUE(trainer);
    engine().CreateObject("Audio").Add<HeadlessAudioManager>();
    TutorialUI::instance(engine())->delayCardUI = delayCardUI;
    hud = engine().Instantiate(GameplayTemplate()).Find<GameplayHud>();
    host.gameplay = *hud;
    ASSERT_TRUE(eng.StepUntil([this] { return context() && context()->score.gameRunning; }, 200));

    std::vector<std::string> expected = {"DrovnCameraControl.AssignPlayerIndex(0)",
                                         "TutorialUI.RegisterGameplayUI({GameplayUI}, {GameSimulationContext})"};
    if (!delayCardUI) expected.insert(expected.end(), 3, "AudioManager.PlayUISound(\"DrawCard\", 1)");
    // The coordinator starts the gates (their routine sounds at once), then the trainer's controls.
    for (const char* line : {"AudioManager.PlayNewMusic(\"InGameMusic\")", "DrovnCameraControl.RegisterGameplayUI({GameplayUI})",
                             "AudioManager.PlayUISound(\"Gates\", 1)", "TrainerControlUI.ActivateTrainerControls()"})
        expected.emplace_back(line);
    std::vector<std::string> heard;
    for (const std::string& line : CallLog::Of(engine()).Lines())
        for (const char* prefix : {"DrovnCameraControl.", "TutorialUI.RegisterGameplayUI", "AudioManager.", "TrainerControlUI."})
            if (line.starts_with(prefix)) heard.push_back(line);
    EXPECT_EQ(heard, expected);

    // What the steps left behind.
    const DeckDealer& dealer = *context()->battleServices.deckDealer;
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(hud->hand->cardDisplays[slot]->cardId, delayCardUI ? 0 : dealer.GetCardInSlot(0, slot)) << slot;
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(hud->units->spawnButtons[slot]->unitId, dealer.GetUnitInSlot(0, slot));
    EXPECT_EQ(trainer->gameUI, static_cast<IGameUI*>(hud));
    EXPECT_FALSE(hud->endOfBattle->EndGameShown());
    EXPECT_FALSE(hud->errorPanel->ActiveSelf());
    EXPECT_TRUE(hud->inGameDisabler->ActiveSelf());
    EXPECT_EQ(hud->runes->lastRuneFramePlayer, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(hud->runes->kingdomBenefitDuration, context()->ruleset->MatchRuleset->StartGameEndTime / 1000);
}

INSTANTIATE_TEST_SUITE_P(TheHand, HudSetUpTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "HeldBack" : "Dealt"; });

// Bound again to a battle that already runs (a rejoin), the display starts with the gates open
// and its hand as dealt.
TEST_F(HudBattleTest, BoundAgainToARunningBattleTheGatesAreOpen) {
    ASSERT_TRUE(Start());
    hud->battleClock->gates->SetActive(true);   // left closed by the battle before
    hud->OnContextRemoved();
    hud->InitializeGameUI(trainer->playerCommandForwarder, cameras[0].get(), context());
    EXPECT_FALSE(hud->battleClock->gates->ActiveSelf());
    eng.Step(2);
    EXPECT_TRUE(hud->inGameDisabler->ActiveSelf());
    const DeckDealer& dealer = *context()->battleServices.deckDealer;
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(hud->hand->cardDisplays[slot]->cardId, dealer.GetCardInSlot(0, slot));
}

// A troop button's looks on change: the punch of its radial when the troop becomes affordable,
// the landing flashes, and the tutorial's pulse on real time.
TEST_F(HudBattleTest, ATroopButtonPunchesWhenAffordableFlashesOnLandingAndPulsesForTheTutorial) {
    ASSERT_TRUE(Start());
    hud->SetEnabled(false);   // the button hears only this test
    SpawnUnitButton& button = *hud->units->spawnButtons[3];
    Platform::Transform& radial = *button.portraitCooldown->transform().parent();
    button.SetPortraitCooldownRadial(0.5f);
    eng.Step(1);
    EXPECT_EQ(radial.localScale(), glm::vec3(1.0f));
    EXPECT_EQ(button.portraitCooldown->fillAmount(), 0.5f);
    button.SetPortraitCooldownRadial(0.0f);
    eng.Step(1);
    EXPECT_NE(radial.localScale(), glm::vec3(1.0f)) << "0.05 s into the punch";
    eng.Step(4);
    EXPECT_EQ(radial.localScale(), glm::vec3(1.0f)) << "the punch ends where it began";
    button.SetPortraitCooldownRadial(0.0f);   // still affordable: no second punch
    eng.Step(1);
    EXPECT_EQ(radial.localScale(), glm::vec3(1.0f));

    // A landing flashes its own flasher; the darkening goes.
    button.portraitDarken->SetActive(true);
    hud->units->FlashUnitButton(button.unitId, true);
    EXPECT_TRUE(button.successFlash->isFlashing());
    EXPECT_FALSE(button.failFlash->isFlashing());
    EXPECT_FALSE(button.portraitDarken->ActiveSelf());
    hud->units->FlashUnitButton(button.unitId, false);
    EXPECT_TRUE(button.failFlash->isFlashing());

    // The tutorial's pulse runs on real time, also while the game stands still.
    engine().time().SetScale(0.0f);
    button.StartTutorialHighlight();
    EXPECT_EQ(button.tutorialHighlight->alpha, 0.0f);
    eng.Step(10);   // half a second
    EXPECT_NEAR(button.tutorialHighlight->alpha, 0.5f, 0.01f);
    eng.Step(5);    // back down, in-cubic
    EXPECT_GT(button.tutorialHighlight->alpha, 0.0f);
    EXPECT_LT(button.tutorialHighlight->alpha, 0.5f);
    button.StopTutorialHighlight();
    EXPECT_EQ(button.tutorialHighlight->alpha, 0.0f);
    eng.Step(5);
    EXPECT_EQ(button.tutorialHighlight->alpha, 0.0f);
    engine().time().SetScale(1.0f);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
