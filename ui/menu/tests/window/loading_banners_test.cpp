// The loading screen in the client's offline menu scene on both backends: the rune tiles of the
// two banners (the rune's name and one lit mark per level, shown only for a rune the rules show)
// and the tutorial's skip button, hidden while the screen loads and back when it goes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/headless_templates.h"
#include "ui/menu/loading_template.h"
#include "ui/menu/loading_ui.h"
#include "ui/menu/rune_tile.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;

// Puts LoadingScreenTemplate into the offline menu scene and drives the resulting screen through
// direct calls. The tests set rune data, the ruleset switch or offlineMode on the shared
// GameMaster, call the loading screen, step the engine and read back the rune tiles under MyBanner
// and OpponentBanner. The skip button is followed through the lines its calls leave in the
// CallLog, since the tutorial screen there is a headless one.
class LoadingBanners : public MenuSceneTest {
protected:
    // The dynamic_cast gives null when the scene's loading screen is of another type.
    // ShowRunesOnLoad is switched on here because a tile stays hidden without it, whatever rune is
    // selected.
    LoadingBanners()
        : MenuSceneTest([](ClientKit& kit) { kit.loadingUI = LoadingScreenTemplate(); },
                        {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {
        loading = dynamic_cast<LoadingScreen*>(LoadingUI::instance(screen.engine()));
        master = GameMaster::instance(screen.engine());
        master->MetaRuleset->ShowRunesOnLoad = true;
    }
    // Runs before the base class takes the scene down, so the master is still there. It undoes the
    // online test's change to offlineMode, and the teardown then runs offline again.
    ~LoadingBanners() override {
        if (master) master->offlineMode = true;
    }
    SDD::Player& Player() { return *master->pmc->player; }
    bool TileShown(const std::string& banner) { return screen.Find("LoadingUI/" + banner + "/Rune").ActiveInHierarchy(); }
    // The tile's name and how many of its marks are lit.
    std::string TileName(const std::string& banner) { return screen.ReadText("LoadingUI/" + banner + "/Rune/Name"); }
    // A mark counts as lit when its alpha equals that of litColor exactly; the other channels are
    // ignored. The count therefore means something only while the tile's lit and unlit colours
    // differ in alpha.
    int LitMarks(const std::string& banner) {
        auto* tile = screen.Find("LoadingUI/" + banner + "/Rune").Find<RuneTile>();
        int lit = 0;
        for (const auto& mark : tile->levelMarks) lit += mark->color.a == tile->litColor.a ? 1 : 0;
        return lit;
    }
    // When the table has no text for the rune, the key itself is expected, such as RuneName_2, so
    // the tests hold with or without a translation.
    std::string RuneName(int32_t runeId) {
        const std::string key = "RuneName_" + std::to_string(runeId);
        const std::string& text = Platform::Localization::Of(screen.engine()).Get(key);
        return text.empty() ? key : text;
    }
    // The total since the log began, not since the last call. Tests take a count first and compare
    // against it plus one or two.
    size_t SkipCalls(bool shown) {
        return CallLog::Of(screen.engine()).Count(std::string("TutorialUI.SetSkipTutorialActive(") + (shown ? "true" : "false") + ")");
    }

    LoadingScreen* loading = nullptr;
    GameMaster* master = nullptr;
};

TEST_P(LoadingBanners, TheLocalPlayersTileShowsTheSelectedRuneAtItsLevel) {
    ASSERT_NE(loading, nullptr);
    SDD::RuneStat owned;
    owned.RuneId = 2;
    owned.Level = 1;   // display level 2
    // Rune 2 is the only rune in the season, which is what makes 42 in the last row unknown.
    Player().Season.emplace().Runes = std::vector<SDD::RuneStat>{owned};
    const struct {
        int32_t runeId;
        bool showRunes;
        bool shown;
        std::string name;
        int lit;
    } rows[] = {
        {2, true, true, RuneName(2), 2},
        {0, true, false, "", 0},
        {2, false, false, RuneName(2), 2},   // hidden, but filled
        {42, true, true, "", 0},   // a rune the season does not know: shown, not filled
    };
    for (const auto& r : rows) {
        auto* tile = screen.Find("LoadingUI/MyBanner/Rune").Find<RuneTile>();
        // Wipes what the previous row left on the tile. Without it the row for rune 42 would still
        // read the name and two lit marks of rune 2, and the hidden row could pass on old content.
        tile->runeName->SetText("");
        for (const auto& mark : tile->levelMarks) mark->color = tile->unlitColor;
        master->MetaRuleset->ShowRunesOnLoad = r.showRunes;
        master->pmc->selectedRuneId = r.runeId;
        loading->ShowInitialLoad(0);
        loading->DisplayMyLoadingScreen();
        screen.Step(1);
        EXPECT_EQ(TileShown("MyBanner"), r.shown) << r.runeId << " " << r.showRunes;
        EXPECT_EQ(TileName("MyBanner"), r.name) << r.runeId;
        EXPECT_EQ(LitMarks("MyBanner"), r.lit) << r.runeId;
        EXPECT_FALSE(TileShown("OpponentBanner")) << "the opponent is not known yet";
    }
}

TEST_P(LoadingBanners, OnlineBothBannersShowTheRunesTheProfilesBring) {
    master->offlineMode = false;
    SDD::PlayerProfile mine, theirs;
    mine.DisplayName = "mine";
    mine.ActiveDeck.emplace().RuneId = 5;
    mine.ActiveDeck->RuneLevel = 2;
    theirs.DisplayName = "theirs";
    theirs.ActiveDeck.emplace().RuneId = 1;
    loading->ShowInitialLoad(0);
    // The index says which profile is the local player's. With 1, "mine" at position 1 goes to
    // MyBanner and "theirs" at position 0 to OpponentBanner. The level of "theirs" is left unset,
    // hence its single lit mark.
    loading->DisplayOpponent({theirs, mine}, 1);
    screen.Step(1);
    EXPECT_EQ(screen.ReadText("LoadingUI/MyBanner/Name"), "mine");
    EXPECT_EQ(TileName("MyBanner"), RuneName(5));
    EXPECT_EQ(LitMarks("MyBanner"), 3) << "the deck's 0-based level plus one";
    EXPECT_TRUE(TileShown("OpponentBanner"));
    EXPECT_EQ(TileName("OpponentBanner"), RuneName(1));
    EXPECT_EQ(LitMarks("OpponentBanner"), 1);
    // A profile without a rune hides its tile.
    theirs.ActiveDeck->RuneId = 0;
    loading->DisplayOpponent({theirs, mine}, 1);
    screen.Step(1);
    EXPECT_FALSE(TileShown("OpponentBanner"));
    EXPECT_TRUE(TileShown("MyBanner"));
}

TEST_P(LoadingBanners, TheSkipTutorialButtonHidesWhileTheScreenLoadsAndComesBackWhenItGoes) {
    // Adds a headless tutorial screen when the scene has none; its calls are what SkipCalls
    // counts.
    if (!TutorialUI::instance(screen.engine())) screen.engine().Instantiate(HeadlessTutorialTemplate());
    ASSERT_NE(TutorialUI::instance(screen.engine()), nullptr);
    const size_t hidden = SkipCalls(false), shown = SkipCalls(true);
    loading->ShowLoadPercent(0.3f);
    EXPECT_EQ(SkipCalls(false), hidden + 1);
    // CloseUI brings the button back within the call, with no frame needed, unlike the gates
    // below.
    loading->CloseUI();
    EXPECT_EQ(SkipCalls(true), shown + 1);
    // A second load hides the button again, which accounts for the hidden + 2 at the end.
    loading->ShowLoadPercent(1);
    loading->StartGateClosingAnimation();
    // Ten frames of 0.1 s leave the gates moving after 1 s; the next ten, 2 s in all, see them
    // closed.
    screen.Step(10, 0.1f);
    EXPECT_EQ(SkipCalls(true), shown + 1) << "the gates are still closing";
    screen.Step(10, 0.1f);
    EXPECT_TRUE(loading->loadingDelayFinished());
    EXPECT_EQ(SkipCalls(true), shown + 2) << "back once the gates have closed";
    EXPECT_EQ(SkipCalls(false), hidden + 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, LoadingBanners, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
