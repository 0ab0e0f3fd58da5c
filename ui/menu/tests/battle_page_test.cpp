// The battle page on the offline client's own scenes (the menu's other screens the stand-ins):
// its creation layout and tier line as tables, the battle button's cases (the chest-slots-full
// warning, rune selection from the unlock level, the transition's wait, the second tutorial
// match) and the trainer battle the button reaches.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/client_scenes.h"
#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "app/player_model_coordinator.h"
#include "coordinators/game/trainer_game_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/text/localization.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/collection.h"
#include "presentation/headless/main_menu.h"
#include "presentation/tutorial.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/battle/kingdom_benefit_ui.h"
#include "ui/battle/rune_templates.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;

// The rows sit on both sides of each boundary. With the banner shown the scale steps up strictly
// above 1920, so 1920 gives 1.0 and 1921 gives 1.1. With the banner hidden even 2400 stays at 1.0,
// and the info height and offset depend on the flag alone, not on the height.
TEST(BattlePageLayout, CreationFollowsTheHomeBannerRuleAndTheScreenHeight) {
    const struct {
        bool hide;
        float height;
        bool banner;
        float info, subTop, scale;
    } rows[] = {
        {true, 1920, false, 500, -500, 1.0f},
        {true, 2400, false, 500, -500, 1.0f},   // no scaling without the banner
        {false, 1136, true, 690, -675, 1.0f},
        {false, 1920, true, 690, -675, 1.0f},
        {false, 1921, true, 690, -675, 1.1f},
        {false, 2960, true, 690, -675, 1.1f},
    };
    for (const auto& r : rows) {
        const BattlePage::CreationLayout layout = BattlePage::LayoutFor(r.hide, r.height);
        EXPECT_EQ(layout.bannerShown, r.banner) << r.hide << " " << r.height;
        EXPECT_FLOAT_EQ(layout.playerInfoHeight, r.info);
        EXPECT_EQ(layout.subPlayerInfoOffsetMax, glm::vec2(0, r.subTop));
        EXPECT_FLOAT_EQ(layout.scale, r.scale) << r.hide << " " << r.height;
    }
}

// Tiers are stored from zero and shown from one, so tier 0 reads "Tier 1" and 8 reads "Tier 9".
// From 9 on, the text key's number is the tier minus 9: 12 looks up PrestigeTier_3. Tier 13 looks
// up PrestigeTier_4, which has no text here, so the key itself is shown.
TEST(BattlePageTier, NumberedTiersThenPrestigeTiers) {
    Platform::HeadlessEngine eng({.frameSeconds = 0.05f});
    Platform::Localization& table = Platform::Localization::Of(eng.engine());
    table.Set("en", "TierNumber", "Tier {0}");
    table.Set("en", "PrestigeTier_0", "Champion");
    table.Set("en", "PrestigeTier_3", "Legend");
    const struct {
        int32_t tier;
        const char* shown;
    } rows[] = {{0, "Tier 1"}, {8, "Tier 9"}, {9, "Champion"}, {12, "Legend"}, {13, "PrestigeTier_4"}};
    for (const auto& r : rows) EXPECT_EQ(BattlePage::TierText(table, r.tier), r.shown) << r.tier;
}

// The paths passed in are relative, so the tests must run in the source tree. A file that can't be
// opened yields an empty string here, and a wrong working directory shows up only later, when the
// client uses the rules.
std::string ReadRules(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The offline client (demo player 1, the bundled local rules) on the headless kit, in its menu;
// the battle page built beside it and bound to the client's coordinator.
class BattlePageTest : public ::testing::Test {
protected:
    BattlePageTest() {
        std::random_device entropy;
        // Two random numbers in the name keep test processes running side by side from sharing one
        // prefs.db.
        dir = std::filesystem::temp_directory_path() / ("drovn-page-" + std::to_string(entropy()) + std::to_string(entropy()));
        std::filesystem::create_directories(dir);
        prefs = std::make_unique<Platform::Preferences>(dir / "prefs.db", eng.log());
        // The services take raw pointers to this fixture's members, so they are cleared of earlier
        // values first and filled in before Boot starts the client.
        ClientServices& services = GameMaster::Services(engine());
        services = {};
        services.prefs = prefs.get();
        services.alerts = &alerts;
        RegisterClientScenes(engine(), {.offline = true,
                                        .playerId = 1,
                                        .localMetaRulesJson = ReadRules("data/rules/local_meta_rules.json"),
                                        .localBattleRulesJson = ReadRules("data/rules/battle_rules.json"),
                                        .localChallengeRulesJson = ReadRules("data/rules/local_challenges.json")},
                             HeadlessClientKit());
        eng.Boot(0);
        // Waiting for okToLoadBattle to be true gives BattleStarted its baseline, since that
        // helper reads a false flag as a started battle. EXPECT is used because the ASSERT macros
        // return from the function, which a constructor doesn't allow.
        EXPECT_TRUE(eng.StepUntil([&] { return Master() && Master()->okToLoadBattle && Pmc()->mainMenu; }, 400));
        Platform::GameObject& root = engine().Instantiate(BattlePageTemplate());
        root.SetName("BattlePage");
        page = root.Find<BattlePage>();
        page->Initialize(Pmc());
        eng.Step(1);
    }
    // Members are destroyed after this body, alerts and prefs before the engine, so the services'
    // pointers to them are dropped here while everything still exists.
    ~BattlePageTest() override {
        GameMaster::Services(engine()) = {};
        TutorialUI::shared(engine()).activeTutorial = SDD::Tutorial::None;
        std::error_code ignored;
        // The error_code overload reports a failed removal through its argument, so nothing is
        // thrown out of the destructor.
        std::filesystem::remove_all(dir, ignored);
    }
    Platform::Engine& engine() { return eng.engine(); }
    GameMaster* Master() { return GameMaster::instance(engine()); }
    // Null until the game master exists. Record, Runes and the tests dereference the result
    // unchecked, which relies on the constructor's wait having succeeded.
    PlayerModelCoordinator* Pmc() { return Master() ? Master()->pmc.get() : nullptr; }
    SDD::Player& Record() { return *Pmc()->player; }
    // Null if the menu's rune screen is not the headless one, which alone offers pendingBattle to
    // the tests.
    HeadlessRuneSelectionUI* Runes() { return dynamic_cast<HeadlessRuneSelectionUI*>(Pmc()->mainMenu->runeSelectionUI.get()); }
    bool BattleStarted() { return !Master()->okToLoadBattle; }
    bool WarningShown() { return page->chestSlotsFullWarning->IsDisplayed(); }

    std::filesystem::path dir;
    // Must stay declared above prefs, which is built with this engine's log and has to be
    // destroyed first. A frame is 0.05 s, so the step counts in the tests are twentieths of a
    // second.
    Platform::HeadlessEngine eng{{.frameSeconds = 0.05f, .seed = 3}};
    std::unique_ptr<Platform::Preferences> prefs;
    Platform::NativeAlerts alerts;
    BattlePage* page = nullptr;
};

// Battle and Tutorial both end in a started battle; they differ in the bot that is chosen and in
// whether the friendly battle flag survives.
enum class Then { Warning, RuneScreen, Battle, Tutorial };
struct ButtonCase {
    const char* name;
    bool slotsFull, warningRule;
    // Zero already opens the rune screen; -1 is the highest level that still goes straight to
    // battle.
    int32_t levelAboveUnlock;   // the player's level minus the rune unlock level
    float transitionSeconds;    // < 0: no transition
    bool secondTutorial;
    Then then;
};

// One client a case: a client enters one battle.
class BattleButton : public BattlePageTest, public ::testing::WithParamInterface<ButtonCase> {};

// Sets up the player, rules and scene, presses the button once, then follows the expected outcome.
// The warning case returns early, while the rune screen case continues its pending battle and
// joins the others for the final checks on the start and the bot.
TEST_P(BattleButton, GoesWhereTheCaseSays) {
    const ButtonCase& r = GetParam();
    // Taken from the loaded rules so that the cases stay on either side of the unlock level if the
    // rules data changes it.
    const int32_t unlock = Master()->MetaRuleset->RuneUnlockLevel;
    // Tutorial fight 1 needs a second tutorial profile: the trainers serve.
    Master()->MetaRuleset->TutorialProfiles = Master()->MetaRuleset->TrainerProfiles;
    Master()->MetaRuleset->ShowChestFullWarning = r.warningRule;
    Record().PlayerProgress->Level = unlock + r.levelAboveUnlock;
    Record().PlayerProgress->CurrentChests = std::vector<std::optional<SDD::ChestSlot>>(4, SDD::ChestSlot{});
    // Empties the third of four slots without shortening the list, so the row still has four
    // entries, one of them free.
    if (!r.slotsFull) (*Record().PlayerProgress->CurrentChests)[2].reset();
    TutorialUI::shared(engine()).activeTutorial = r.secondTutorial ? SDD::Tutorial::TutorialSecondMatch : SDD::Tutorial::None;
    HeadlessBattleTransitionUI* transition = nullptr;
    if (r.transitionSeconds >= 0) {
        transition = &engine().CreateObject("BattleTransitionUI").Add<HeadlessBattleTransitionUI>();
        transition->transitionSeconds = r.transitionSeconds;
    }
    // Set beforehand so that the final check can tell a flag that was cleared from one that was
    // never set.
    Master()->inFriendlyBattle = true;
    page->TryStartBattle();
    eng.Step(1);
    EXPECT_EQ(WarningShown(), r.then == Then::Warning);
    if (r.then == Then::Warning) {
        // StartBattle is called directly because TryStartBattle would meet the same full slots and
        // warn again.
        EXPECT_FALSE(BattleStarted());
        // The warning's confirm control goes on with the battle.
        page->StartBattle();
        eng.Step(1);
        EXPECT_FALSE(WarningShown());
        EXPECT_TRUE(BattleStarted());
        return;
    }
    if (r.then == Then::RuneScreen) {
        // ASSERT rather than EXPECT, because the callback is invoked just below and must not be
        // empty.
        ASSERT_TRUE(Runes()->pendingBattle) << "the rune screen opened with the battle pending";
        EXPECT_FALSE(BattleStarted());
        Runes()->pendingBattle();   // its battle button
        eng.Step(2);
    }
    if (transition) {
        EXPECT_EQ(CallLog::Of(engine()).LinesStartingWith("BattleTransitionUI.TransitionToLoading").size(), 1u);
        EXPECT_FALSE(page->battleButtonIcon->ActiveSelf()) << "the transition takes the button's icon";
        EXPECT_FALSE(BattleStarted()) << "the battle waits for the transition";
        // Twelve frames are 0.6 s, which outlasts the 0.5 s transition of the one case that has
        // it.
        eng.Step(12);
    }
    EXPECT_TRUE(BattleStarted());
    EXPECT_EQ(TrainerGameCoordinator::shared(engine()).botAI,
              r.then == Then::Tutorial ? TrainerBotAI::TutorialSecondMatch : TrainerBotAI::DefaultAI);
    EXPECT_EQ(Master()->inFriendlyBattle, r.then == Then::Tutorial) << "a relay entry clears the friendly battle";
    // The trainer battle itself comes up.
    EXPECT_TRUE(eng.StepUntil([&] { return dynamic_cast<TrainerGameCoordinator*>(GameCoordinator::instance(engine())); }, 200));
}

// The warning needs both full slots and the rule, so the first three cases switch off one of the
// two in turn. All but AtTheUnlockLevel stay a level below the unlock, which keeps the rune screen
// out of their way. GoogleTest builds test names from the case names, so these must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BattleButton,
    ::testing::Values(ButtonCase{"FullSlotsWarningOn", true, true, -1, -1, false, Then::Warning},
                      ButtonCase{"FullSlotsWarningOff", true, false, -1, -1, false, Then::Battle},
                      ButtonCase{"ASlotFreeWarningOn", false, true, -1, -1, false, Then::Battle},
                      ButtonCase{"AtTheUnlockLevel", false, false, 0, -1, false, Then::RuneScreen},
                      ButtonCase{"OneLevelBelowThroughTheTransition", false, false, -1, 0.5f, false, Then::Battle},
                      ButtonCase{"NoTransition", false, false, -1, -1, false, Then::Battle},
                      ButtonCase{"SecondTutorialMatch", false, false, -1, -1, true, Then::Tutorial}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

// Record is the coordinator's live player, so each change shows once RefreshUI runs. Tier 12
// appears as the bare key PrestigeTier_3 because this test sets no text for it.
TEST_F(BattlePageTest, TheRedrawShowsThePlayerAndTheKingdomChoiceOffline) {
    Record().DisplayName = "Mira";
    Record().PlayerProgress->Tier = 12;
    Record().PlayerProgress->AwardedKingdoms = std::vector<SDD::KingdomId>{SDD::KingdomId::Poland};
    page->RefreshUI();
    EXPECT_EQ(page->playerDisplayName->text(), "Mira");
    EXPECT_EQ(page->playerClanName->text(), "No Clan");
    EXPECT_EQ(page->tierLabel->text(), "PrestigeTier_3");
    // Stops here on a wrong count, since the loop below would pass without checking anything if
    // the list were empty.
    ASSERT_EQ(page->kingdomButtons.size(), 2u);
    for (const auto& button : page->kingdomButtons) {
        EXPECT_TRUE(button->object().ActiveSelf()) << "the local coordinator shows the kingdom choice";
        EXPECT_FALSE(button->object().Find<Platform::Image>()->material.empty()) << "grey with one kingdom";
    }
    // A second kingdom makes the choice a real one: the grey material must go from the
    // foregrounds.
    Record().PlayerProgress->AwardedKingdoms->push_back(SDD::KingdomId::Algeria);
    page->RefreshUI();
    for (const auto& image : page->kingdomButtonForegrounds) EXPECT_TRUE(image->material.empty());
    // A kingdom without a banner, negative ids too: an empty picture.
    Record().CurrentKingdom = SDD::KingdomId::None;
    page->RefreshUI();
    EXPECT_TRUE(page->kingdomImage->sprite.empty());
}

// The page with the battle display's kingdom benefit panel on its banner, as the program's kit
// builds it.
TEST_F(BattlePageTest, TheKingdomBannerCarriesTheBenefitOfTheKingdomFoughtIn) {
    Platform::Localization::Of(engine()).Set("en", "France_Description", "Cheaper towers");
    // A second page beside the fixture's own, which was built without a panel template and serves
    // as the comparison at the end.
    Platform::GameObject& root = engine().Instantiate(
        BattlePageTemplate({}, Toolkit::PrefabOf(KingdomBenefit("KingdomBenefitUI", KingdomBenefitLook{}, true))));
    BattlePage& withPanel = *root.Find<BattlePage>();
    ASSERT_TRUE(withPanel.kingdomBonusUI);
    // A cast to a reference throws if the panel is of another type, so the test fails here rather
    // than on a null pointer later.
    auto& panel = dynamic_cast<KingdomBenefitUI&>(*withPanel.kingdomBonusUI);
    EXPECT_EQ(panel.object().parent(), &withPanel.kingdomBonusRect->object()) << "on the kingdom banner";
    const struct {
        SDD::KingdomId kingdom;
        const char* description;
        bool icon;
    } rows[] = {
        {SDD::KingdomId::France, "Cheaper towers", true},
        {SDD::KingdomId::Egypt, "Egypt_Description", true},
        {SDD::KingdomId::None, "None_Description", false},   // no kingdom: no icon
    };
    // The same page is initialized again for each row, so this also shows that a repeated
    // Initialize replaces the previous kingdom's text and icon. Only France has a text set; the
    // others show their key.
    for (const auto& r : rows) {
        Record().CurrentKingdom = r.kingdom;
        withPanel.Initialize(Pmc());
        EXPECT_EQ(panel.benefitDescription->text(), r.description);
        EXPECT_EQ(panel.benefitIcon->Enabled(), r.icon) << r.description;
        EXPECT_FALSE(panel.isOpponentsUI);
    }
    // The page's panel opens on a tap and folds back by itself.
    Record().CurrentKingdom = SDD::KingdomId::France;
    withPanel.Initialize(Pmc());
    panel.ToggleDisplay();
    eng.Step(10);
    EXPECT_TRUE(panel.isOpen());
    // Turns the delay into frames and adds 20, one second, for the folding itself and for the
    // fraction the cast cuts off. A delay of 2 s, for example, would give about 60 frames.
    eng.Step(static_cast<int>(panel.autoRetractDelay / 0.05f) + 20);
    EXPECT_FALSE(panel.isOpen());
    // Without a template the page has no panel, and its start is as before.
    EXPECT_FALSE(page->kingdomBonusUI);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
