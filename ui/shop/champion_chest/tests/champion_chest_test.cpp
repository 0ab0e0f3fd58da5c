// The champion chest popup in the client's offline menu (the battle page and the unlock popup
// from the kit), on both backends: the ladder's current and next chests with the points between
// them, the top grade and ladders the rules leave unfinished, the opening, the open button offline
// and online, and the information buttons.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "presentation/headless/call_log.h"
#include "rules/client_time.h"
#include "server/tests/support/fake_game_server.h"
#include "server/web_api_request.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/menu_kit.h"
#include "ui/menu/tests/support/chest_records.h"
#include "ui/shop/champion_chest/champion_chest_screen.h"
#include "ui/shop/champion_chest/champion_chest_template.h"
#include "ui/shop/chest_unlock/chest_unlock_template.h"
#include "ui/shop/chest_unlock/unlock_chest_screen.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Testing::Answer;
using Testing::ChestRule;
using Testing::FakeGameServer;

constexpr const char* kWindow = "MainMenuUI/ChampionChestUI/Panel/Window/";
constexpr int32_t kFirst = 40;   // the id of "Champion1"

// A ladder grade: gold and gems rising by tier, one rule per grade from "Champion1".
SDD::ChestContentsRarityRule Grade(int32_t grade) {
    // The grade counts from 0 but the name from 1: Grade(0) is "Champion1" with id 40, Grade(6) is
    // "Champion7" with id 46.
    SDD::ChestContentsRarityRule rule = ChestRule(("Champion" + std::to_string(grade + 1)).c_str(), kFirst + grade);
    rule.CardCountBase = 10 + grade;
    // The amount per tier is multiplied by the tier itself, not by the tier less one: grade 0 at
    // tier 2 gives 10 + 2 * 1 = 12 cards.
    rule.CardCountPerTier = 1;
    rule.GoldMinBase = 100;
    rule.GoldMaxBase = grade == 1 ? 100 : 200;   // grade 1 gives a fixed amount
    rule.GoldMinPerTier = rule.GoldMaxPerTier = 10;
    rule.GemsBase = 2;
    rule.GemsPerTier = 1;
    return rule;
}

// Puts a seven-grade ladder and a known player into a running menu, with a fake server behind the
// client. Tests change the rules or the player through the accessors and then open the popup,
// which reads them at that moment.
class ChampionChest : public MenuSceneTest {
protected:
    // The kit is filled while the base builds the scene. The server settings, rules and player
    // wait for the constructor's body, because they need the scene's engine and the loaded player.
    ChampionChest()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  PutMainMenu(kit);
                  kit.menuScreens.battleScreen = {BattlePageTemplate()};
                  kit.menuScreens.unlockChestPopup = UnlockChestScreenTemplate();
                  kit.menuScreens.championChest = ChampionChestScreenTemplate();
              },
              {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {
        Platform::Engine& eng = screen.engine();
        EXPECT_TRUE(WebAPIRequest::ConfigureServer(eng, server.Settings()));
        WebAPIRequest::SetUpHttpClient(eng);
        // Online: offline the client sends nothing.
        if (GameMaster* master = GameMaster::instance(eng)) master->offlineMode = false;
        // The player model arrives some steps after the start, and the lines below write into it.
        // The wait is bounded at 400 steps of 0.05 s, which is 20 s on the stepped clock.
        for (int i = 0; i < 400 && !page().pmc; ++i) screen.Step(1, 0.05f);
        // The token becomes part of the request path, which is why the tests look for
        // "player/tok/openchampionchest".
        master().pmc->sessionToken = "tok";
        SDD::ChestRewardRuleset& chests = rules().ChestRewardRuleset ? *rules().ChestRewardRuleset : rules().ChestRewardRuleset.emplace();
        chests.ChestRewardsV2 = std::vector<SDD::ChestContentsRarityRule>{};
        for (int32_t grade = 0; grade < 7; ++grade) chests.ChestRewardsV2->push_back(Grade(grade));
        // Seven grades have six steps between them: entry 0 holds the points from grade 0 to grade
        // 1, and the top grade has no entry.
        chests.ChampionUpgradePointsRequired = std::vector<int32_t>{10, 20, 30, 40, 50, 60};
        player().ChampionChestRarityBump = 0;
        player().ChampionChestPoints = 3;
        player().ChampionChestCount = 1;
        player().PlayerProgress->Tier = 2;
    }
    // The body runs before the member server is destroyed, and the base with its engine goes last.
    // Clearing the client here keeps the engine from holding one whose server is already gone.
    ~ChampionChest() override { WebAPIRequest::Services(screen.engine()).http = nullptr; }

    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    SDD::MetaRuleset& rules() { return *master().MetaRuleset; }
    SDD::Player& player() { return *master().pmc->player; }
    BattlePage& page() { return dynamic_cast<BattlePage&>(*menu().battleScreen); }
    ChampionChestScreen& popup() { return dynamic_cast<ChampionChestScreen&>(*ChampionChestUI::instance(screen.engine())); }
    UnlockChestScreen& info() { return dynamic_cast<UnlockChestScreen&>(*menu().unlockChestPopup); }
    // A part also counts as inactive when a parent is, so a check that something is hidden tells
    // nothing unless the popup is open.
    bool Active(std::string_view part) { return screen.Find(std::string(kWindow) + std::string(part)).ActiveInHierarchy(); }
    std::string Read(std::string_view part) { return screen.ReadText(std::string(kWindow) + std::string(part)); }
    void Open() {
        popup().Show(master().pmc.get());
        // 20 steps make 1 s, past the end of the opening, whose last step runs from 0.3 s to 0.6
        // s.
        screen.Step(20, 0.05f);
    }
    // Waits for something that happens in real time, such as a request reaching the server. Each
    // round moves the stepped clock by 0.05 s and also sleeps 1 ms, since steps alone would give
    // the network no time. The predicate runs once more for the result, so it must be free of side
    // effects.
    template <class F>
    bool StepUntil(F done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            screen.Step(1, 0.05f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    FakeGameServer server;
};

TEST_P(ChampionChest, TheBattlePageButtonOpensTheLadderFromItsFirstGrade) {
    // The fixture changed the player after the page had received its model, so the page is drawn
    // again before its button is used.
    page().RefreshUI();
    screen.Step(2, 0.05f);
    screen.Click("BattlePage/BattleScreenUI/Foreground/ChampionChest/Available");
    screen.Step(20, 0.05f);
    ASSERT_TRUE(popup().disabler->IsDisplayed());
    EXPECT_EQ(popup().currentChestId, kFirst);
    EXPECT_EQ(popup().nextChestId, kFirst + 1);
    EXPECT_EQ(Read("Progress/Points"), "3/10");
    EXPECT_NEAR(popup().upgradeProgressSlider->normalizedValue(), 0.3f, 1e-5f);
    EXPECT_TRUE(Active("Next"));
    // Tier 2: cards 10 + 2, gold 120-220, gems from 0 to 2 + 2; grade 1's gold is one number.
    EXPECT_EQ(Read("Current/Cards"), "12");
    EXPECT_EQ(Read("Current/Gold"), "120-220");
    EXPECT_EQ(Read("Current/Gems"), "0-4");
    EXPECT_EQ(Read("Next/Cards"), "13");
    EXPECT_EQ(Read("Next/Gold"), "120");
    // The opening: the current chest, the next 0.055 s on, the arrow from 0.3 s.
    EXPECT_EQ(popup().openingSteps, (std::vector<Toolkit::TimelineStep>{{"current chest grows", 0, 0.35f},
                                                                        {"next chest grows", 0.055f, 0.35f},
                                                                        {"arrow grows", 0.3f, 0.3f}}));
    // The fill ends at 0.3 of the width, so the sample at 0.1 lies on the fill and the one at 0.9
    // on the background.
    if (screen.HasPixels()) {
        const Rgb gauge = screen.PixelIn(std::string(kWindow) + "Progress/Gauge", {0.1f, 0.5f});
        const Rgb empty = screen.PixelIn(std::string(kWindow) + "Progress/Gauge", {0.9f, 0.5f});
        EXPECT_FALSE(Near(gauge, empty, 30)) << "the filled third of the gauge " << gauge << " against " << empty;
    }
}

TEST_P(ChampionChest, TheTopGradeAndUnfinishedLaddersHideTheNextChest) {
    // One way for the ladder to end or to have gaps. The points and the fraction are compared when
    // next is true; in the other rows they are placeholders.
    struct Row {
        const char* name;
        int32_t bump;
        std::function<void(SDD::ChestRewardRuleset&)> rules;
        bool next;
        const char* points;
        float fraction;
    };
    // At bump 6 the next id would be 47, which has no rule. At bump 2, erasing index 3 removes id
    // 43, so the next chest is hidden although higher grades exist. A missing or zero requirement
    // keeps the next chest and counts as 0 points, shown as "3/0" with a full bar.
    const Row rows[] = {
        {"top grade", 6, [](SDD::ChestRewardRuleset&) {}, false, "", 0},
        {"no rule for the next id", 2, [](SDD::ChestRewardRuleset& c) { c.ChestRewardsV2->erase(c.ChestRewardsV2->begin() + 3); }, false, "", 0},
        {"no points for the grade", 5, [](SDD::ChestRewardRuleset& c) { c.ChampionUpgradePointsRequired->resize(2); }, true, "3/0", 1},
        {"zero points to reach", 1, [](SDD::ChestRewardRuleset& c) { (*c.ChampionUpgradePointsRequired)[1] = 0; }, true, "3/0", 1},
        {"no points list", 0, [](SDD::ChestRewardRuleset& c) { c.ChampionUpgradePointsRequired.reset(); }, true, "3/0", 1},
    };
    // A copy by value: the rows erase, shrink and reset parts of the rules, so each one has to
    // start from the whole ladder again.
    const SDD::ChestRewardRuleset original = *rules().ChestRewardRuleset;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        *rules().ChestRewardRuleset = original;
        r.rules(*rules().ChestRewardRuleset);
        player().ChampionChestRarityBump = r.bump;
        Open();
        EXPECT_EQ(popup().currentChestId, kFirst + r.bump);
        EXPECT_EQ(Active("Next"), r.next);
        EXPECT_EQ(Active("Progress"), r.next);
        EXPECT_EQ(Active("Arrow"), r.next);
        if (r.next) {
            EXPECT_EQ(Read("Progress/Points"), r.points);
            EXPECT_FLOAT_EQ(popup().upgradeProgressSlider->normalizedValue(), r.fraction) << "a full bar, never a division by zero";
        }
        popup().Hide();
    }
}

TEST_P(ChampionChest, APlayerAboveTierEightSeesTheTierEightContents) {
    player().PlayerProgress->Tier = 12;
    Open();
    // The tier is capped at 8, so tier 12 gives 10 + 8 = 18 cards, gold from 100 + 80 to 200 + 80
    // and at most 2 + 8 = 10 gems.
    EXPECT_EQ(Read("Current/Cards"), "18");
    EXPECT_EQ(Read("Current/Gold"), "180-280");
    EXPECT_EQ(Read("Current/Gems"), "0-10");
}

TEST_P(ChampionChest, ClosingRedrawsTheBattlePageAndOfflineTheOpenButtonSendsNothing) {
    master().offlineMode = true;
    Open();
    // A marker that the player's data would not produce: once it has gone, the page must have
    // written its labels again.
    page().playerClanName->SetText("stale");
    screen.Click(std::string(kWindow) + "OpenNow");
    screen.Step(20, 0.05f);
    EXPECT_FALSE(popup().disabler->IsDisplayed());
    EXPECT_NE(page().playerClanName->text(), "stale") << "the battle page was drawn again";
    // Real time for a request to arrive if one had been sent; without it the empty list below
    // would prove little.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    screen.Step(5, 0.05f);
    EXPECT_TRUE(server.RequestsTo("player/tok/openchampionchest").empty());

    // Online the same button asks for the chest and readies the reward popup with it.
    master().offlineMode = false;
    // Cleared so that the entry checked at the end can come from the online press alone.
    CallLog::Of(screen.engine()).Clear();
    server.Standing("player/tok/openchampionchest", Answer::Json({{"Succeeded", true}}));
    Open();
    screen.Click(std::string(kWindow) + "OpenNow");
    EXPECT_TRUE(StepUntil([&] { return !server.RequestsTo("player/tok/openchampionchest").empty(); }));
    EXPECT_FALSE(popup().disabler->IsDisplayed());
    EXPECT_TRUE(CallLog::Of(screen.engine()).Contains("ChestPopupUI.Initialize(" + std::to_string(kFirst) + ", 0)"));
}

TEST_P(ChampionChest, TheInformationButtonsOnlyInform) {
    Open();
    screen.Click(std::string(kWindow) + "Next/Info");
    screen.Step(20, 0.05f);
    ASSERT_TRUE(info().myCanvas->IsDisplayed());
    const std::string infoWindow = "MainMenuUI/UnlockChestPopup/Panel/Window/";
    EXPECT_EQ(screen.ReadText(infoWindow + "Name"), "Champion_Name");
    EXPECT_FALSE(screen.Find(infoWindow + "Unlock").ActiveInHierarchy());
    EXPECT_FALSE(screen.Find(infoWindow + "OpenNow").ActiveInHierarchy());
    // The information popup must work on the same player model as the screen that opened it, not
    // on one left from elsewhere.
    EXPECT_EQ(info().pmc(), master().pmc.get());
    if (screen.HasPixels()) {
        // Drawn over the champion popup.
        const Rgb over = screen.PixelIn(infoWindow + "Info", {0.02f, 0.5f});
        EXPECT_TRUE(Near(over, {31, 36, 56}, 12)) << over;
    }
}

// Every test runs once on each backend; where there are no pixels to read, the colour checks are
// skipped through HasPixels.
INSTANTIATE_TEST_SUITE_P(Backends, ChampionChest, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
