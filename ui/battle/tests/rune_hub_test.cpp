// The rune button and the kingdom panels on the battle display in a real trainer battle whose
// player brings rune 7, headless on the manual clock: the set-up binds the buttons to the decks,
// the use button plays the rune or warns of the mana, and clears the stored rune either way.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/game_master.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/rune_factory.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_system.h"
#include "presentation/headless/call_log.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/rune_hub.h"
#include "ui/battle/mana_display.h"
#include "ui/battle/gameplay_template.h"
#include "ui/battle/kingdom_benefit_ui.h"
#include "ui/battle/rune_activation_ui.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;

// The fixture brings up a trainer battle in a fixed order: the constructor gives the engine's
// services a preferences store, SetUp prepares the profile, the season and the fight, and Start
// boots the scene, builds the HUD and steps until the battle runs. Tests change the rules or the
// stored preferences before they call Start, because the buttons are bound while Start steps.
// After that they press the HUD's buttons, step the clock and read the result from the widgets,
// the battle context, the action log and the preferences.
class RuneHubTest : public LocalBattleTest {
protected:
    static constexpr int32_t Rune = 7;

    // The test's name in the path keeps the tests of this fixture from sharing one preferences
    // file.
    RuneHubTest()
        : prefsPath(std::filesystem::temp_directory_path() /
                    ("drovn_rune_hub_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db")) {
        // A file left by a run that ended early would bring its stored keys into this one.
        // Removing a file that does not exist is no error here.
        std::filesystem::remove(prefsPath);
        prefs = std::make_unique<Platform::Preferences>(prefsPath, engine().log());
        // The services hold a plain pointer while the fixture owns the store, so the destructor
        // has to take the pointer back.
        GameMaster::Services(engine()).prefs = prefs.get();
    }
    ~RuneHubTest() override {
        // The order matters: first the services lose the pointer, then the store is destroyed, and
        // only then is its file deleted.
        GameMaster::Services(engine()).prefs = nullptr;
        prefs.reset();
        std::filesystem::remove(prefsPath);
    }
    void SetUp() override {
        SDD::PlayerProfile mine = BundledProfiles()[0];
        mine.ActiveDeck->RuneId = Rune;
        mine.ActiveDeck->RuneLevel = 1;
        mine.CurrentKingdom = static_cast<int32_t>(SDD::KingdomId::France);
        host.meta->SeasonRule.emplace();
        // The button's rank colour comes from this season entry. RankOne leads to index 1 of the
        // sprite manager's rank colours, which the first test checks.
        host.meta->SeasonRule->RuneInfo =
            std::vector<SDD::SeasonRuneInfo>{{.RuneId = Rune, .Rank = SDD::RuneRank::RankOne, .Cost = {}}};
        TrainerGameCoordinator::SetupTrainerFight(engine(), mine, 0);
    }
    // Returns false when booting yields no trainer or the battle is not running within 200 steps.
    // Tests wrap it in ASSERT_TRUE, because they go on to dereference hud and context() without a
    // check.
    bool Start() {
        eng.Boot(TrainerScene);
        if (!trainer) return false;
        // The sprite manager has to exist before the HUD is bound, since the buttons take their
        // icons and colours from it.
        BuildSpriteManager(engine().CreateObject("SpriteManager"));
        hud = engine().Instantiate(GameplayTemplate()).Find<GameplayHud>();
        // The host must know the HUD before the stepping below, during which the battle binds it.
        host.gameplay = *hud;
        Platform::UiSystem::Of(engine()).SetScreen({1080.0f, 1920.0f});
        if (!eng.StepUntil([this] { return context() && context()->score.gameRunning; }, 200)) return false;
        eng.Step(1);   // a refresh of the running battle
        return true;
    }
    GameSimulationContext* context() { return trainer ? trainer->gameSimulationContext.get() : nullptr; }
    // The mana left to spend is the player's total less what was spent. The context is
    // dereferenced unchecked, so call this only after Start has succeeded.
    float Mana() {
        const ManaManager& mana = *context()->battleServices.manaManager;
        return mana.GetPlayerManaFloat(0) - mana.GetPlayerSpentManaFloat(0);
    }
    // Counts the local player's PlayRune actions over the logged lockstep frames; each comparison
    // adds 0 or 1. It shows whether a press reached the simulation, which the button's own state
    // cannot prove.
    size_t RunePlays() {
        size_t n = 0;
        for (const auto& entry : *trainer->battleLog.lockstepFrameActions)
            for (const auto& action : *entry.frameActions)
                n += action.playerId == 0 && action.actionType == SDD::ActionType::PlayRune;
        return n;
    }
    // Opens the local button's panel to its use button.
    void OpenPanel() {
        RuneActivationUI& rune = *hud->runes->playerRune;
        rune.ToggleDisplay();
        // Delaying is the state in which the panel stands open. A failed ASSERT leaves only this
        // helper, so the calling test still runs its next line.
        ASSERT_TRUE(eng.StepUntil([&] { return rune.retractState() == AnimState::Delaying; }, 40));
        ASSERT_TRUE(rune.useButton->ActiveSelf());
    }

    std::filesystem::path prefsPath;
    std::unique_ptr<Platform::Preferences> prefs;
    // Not owned: the engine holds the instantiated object. Null until Start has built the HUD.
    GameplayHud* hud = nullptr;
};

TEST_F(RuneHubTest, TheSetUpBindsTheLocalButtonToTheDecksRuneAndHidesTheOpponentsWithoutOne) {
    ASSERT_TRUE(Start());
    RuneActivationUI& mine = *hud->runes->playerRune;
    EXPECT_TRUE(mine.object().ActiveSelf());
    EXPECT_FALSE(hud->runes->opponentRune->object().ActiveSelf());
    EXPECT_EQ(hud->runes->pRuneId, Rune);
    EXPECT_EQ(mine.runeName->text(), "RuneName_7");
    EXPECT_EQ(mine.rankColor, SpriteManager::instance(engine())->runeRankColors[1]);
    EXPECT_FALSE(mine.isOpponentsUI);
    EXPECT_FLOAT_EQ(mine.contentRoot->transform().localScale().x, 1.0f);
    // Level 1 of five: two filled centres.
    EXPECT_TRUE(mine.blipCenters[1]->ActiveInHierarchy());
    EXPECT_FALSE(mine.blipCenters[2]->ActiveInHierarchy());
    // The radial follows the mana each frame: the battle starts with enough for the rune.
    EXPECT_TRUE(mine.cooldownReady);
    EXPECT_FLOAT_EQ(mine.portraitCooldown->fillAmount(), 0.0f);
}

TEST_F(RuneHubTest, UsingTheRuneWithTooLittleManaWarnsClearsTheStoredRuneAndCloses) {
    // Set before Start so that the battle begins with less mana than the rune costs, which leaves
    // the radial partly filled and the button not ready.
    host.rules->GetRuneRule(Rune)->ManaCost = 9;
    prefs->SetInt("RuneId", Rune);
    ASSERT_TRUE(Start());
    RuneActivationUI& rune = *hud->runes->playerRune;
    EXPECT_FALSE(rune.cooldownReady);
    EXPECT_GT(rune.portraitCooldown->fillAmount(), 0.0f);
    OpenPanel();
    rune.usePressButton->onClick.Invoke();
    // The fallback of -1 tells a key that was set to 0 from one that is missing.
    EXPECT_EQ(prefs->GetInt("RuneId", -1), 0);
    EXPECT_FALSE(rune.isOpen());
    EXPECT_TRUE(rune.showRuneName);
    // The second half lets the check pass in a scene that has no audio manager to log the sound.
    EXPECT_TRUE(CallLog::Of(engine()).Contains("AudioManager.PlayUISound(\"RuneActivationStart\", 1)") ||
                !AudioManager::instance(engine()));
    // The steps let the warning fade in, and give a wrongly sent play time to show up in the log
    // before it is counted.
    eng.Step(10);
    EXPECT_GT(hud->mana->lowManaWarning->alpha, 0.0f);
    EXPECT_EQ(RunePlays(), 0u);
    EXPECT_FALSE(context()->battleServices.runeFactory->runePlayed[0]);
}

TEST_F(RuneHubTest, UsingTheRuneWithEnoughManaPlaysItAndTheButtonFliesWhenItFires) {
    prefs->SetInt("RuneId", Rune);
    ASSERT_TRUE(Start());
    RuneActivationUI& rune = *hud->runes->playerRune;
    // Waiting for the mana keeps the press from depending on how much the battle starts with.
    ASSERT_TRUE(eng.StepUntil([&] { return Mana() >= 3.0f; }, 400));
    OpenPanel();
    rune.usePressButton->onClick.Invoke();
    EXPECT_EQ(prefs->GetInt("RuneId", -1), 0);
    // The stored rune is cleared within the press itself, but the play has to pass through the
    // simulation, so runePlayed turns true only some steps later.
    ASSERT_TRUE(eng.StepUntil([&] { return context()->battleServices.runeFactory->runePlayed[0]; }, 60));
    EXPECT_EQ(RunePlays(), 1u);
    // The rune factory's activation reached the button.
    EXPECT_TRUE(rune.isActivated);
    EXPECT_FALSE(rune.portraitCooldown->object().parent()->ActiveSelf());
    EXPECT_TRUE(rune.activateSequence.IsActive());
    EXPECT_TRUE(eng.StepUntil([&] { return rune.activatedShine->ActiveSelf(); }, 40));
    // Bound again while the effect runs (a rejoin): shown at once with its shine.
    ASSERT_GT(context()->battleServices.runeFactory->runeActivationMsRemaining[0], 0);
    hud->OnContextRemoved();
    hud->InitializeGameUI(trainer->playerCommandForwarder, nullptr, context());
    EXPECT_TRUE(rune.object().ActiveSelf());
    EXPECT_TRUE(rune.isActivated);
    EXPECT_TRUE(rune.activatedShine->ActiveSelf());
    EXPECT_FLOAT_EQ(rune.contentRoot->transform().localScale().x, 1.0f);
    // Opened now, the panel has no use button.
    ASSERT_TRUE(eng.StepUntil([&] { return !rune.activateSequence.IsActive(); }, 60));
    rune.ToggleDisplay();
    ASSERT_TRUE(eng.StepUntil([&] { return rune.retractState() == AnimState::Delaying; }, 40));
    EXPECT_FALSE(rune.useButton->ActiveSelf());
}

TEST_F(RuneHubTest, TheClockBringsTheButtonInWithTheWindowCountsItDownAndTakesItOut) {
    SDD::MatchRuleset& match = *host.rules->MatchRuleset;
    // The window is in milliseconds: the rune can be played from second 12 to second 25.
    match.StartRunePlayableTime = 12000;
    match.EndRunePlayableTime = 25000;
    ASSERT_TRUE(Start());
    RuneActivationUI& rune = *hud->runes->playerRune;
    EXPECT_FALSE(rune.object().ActiveSelf());
    const auto at = [&](int64_t seconds) {
        // The simulation runs 20 frames a second, and the extra 20 add a second of slack. So
        // at(12) waits for frame 261, about 13 seconds in; at(16) reaches 17 seconds, with 8 of
        // the window left; at(26) reaches 27, two past its end.
        return eng.StepUntil([&] { return context()->lockstepSimulation->SimulationFrame() > seconds * 20 + 20; }, 1200);
    };
    ASSERT_TRUE(at(12));
    EXPECT_TRUE(rune.object().ActiveSelf());
    EXPECT_TRUE(CallLog::Of(engine()).Contains("AudioManager.PlayUISound(\"RuneAvailable\", 1)") ||
                !AudioManager::instance(engine()));
    eng.Step(20);
    EXPECT_FLOAT_EQ(rune.contentRoot->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(rune.timeoutSliderGroup->alpha, 0.0f);
    // Within ten seconds of the window's end: the countdown with its arrows.
    ASSERT_TRUE(at(16));
    EXPECT_GT(rune.timeoutSliderGroup->alpha, 0.0f);
    EXPECT_GT(rune.timeoutArrows->alpha, 0.0f);
    EXPECT_LT(rune.timeoutSliderFill->fillAmount(), 1.0f);
    // Past it, unused: the button shrinks away.
    ASSERT_TRUE(at(26));
    eng.Step(10);
    EXPECT_FALSE(rune.object().ActiveSelf());
}

TEST_F(RuneHubTest, TheKingdomPanelsTakeEachSidesKingdomAndGoWhenARunningBattleIsBoundAgain) {
    ASSERT_TRUE(Start());
    KingdomBenefitUI& mine = *hud->runes->playerKingdomBenefit;
    KingdomBenefitUI& theirs = *hud->runes->opponentKingdomBenefit;
    // Both panels are switched on and bound by hand, so that finding them inactive at the end can
    // only come from the new binding.
    mine.object().SetActive(true);
    theirs.object().SetActive(true);
    hud->runes->InitializeKingdomBenefitUI(0, mine);
    hud->runes->InitializeKingdomBenefitUI(1, theirs);
    EXPECT_EQ(mine.benefitDescription->text(), "France_Description");
    EXPECT_FALSE(mine.isOpponentsUI);
    EXPECT_TRUE(theirs.isOpponentsUI);
    // Past the start phase a new binding (a rejoin) removes both at once.
    const int64_t past = (context()->ruleset->MatchRuleset->StartGameEndTime / 1000 + 1) * 20;
    ASSERT_TRUE(eng.StepUntil([&] { return context()->lockstepSimulation->SimulationFrame() > past; }, 800));
    // The old binding is removed first, then the HUD is bound to the same running context, as in a
    // rejoin.
    hud->OnContextRemoved();
    hud->InitializeGameUI(trainer->playerCommandForwarder, nullptr, context());
    EXPECT_FALSE(mine.object().ActiveSelf());
    EXPECT_FALSE(theirs.object().ActiveSelf());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
