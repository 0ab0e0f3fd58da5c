// The battle page's card-of-the-day tile, rune button and kingdom choice in the menu scene on both
// backends: the tile and its tap at the feature's level and one below, the rune button either side
// of the unlock level, the kingdom arrows wrapping both ways with the banners swapped, a single
// kingdom's warning and grey buttons, and two quick changes.

#include <gtest/gtest.h>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "presentation/headless/call_log.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/toolkit/button_limiter.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using K = SDD::KingdomId;

// Indices follow the order of the awarded list, not the kingdom ids. In {3, 0, 7}, going forward
// from 7 leaves index 2 for 0, and going back from 3 leaves index 0 for 2. Kingdom 5 is not in the
// list and is treated as if it stood at index 0, so it gives 1 forward and 2 back.
TEST(BattlePageKingdoms, TheArrowsWrapBothWaysAndAStrangerCountsAsTheFirst) {
    const std::vector<K> awarded = {K(3), K(0), K(7)};
    const struct {
        K current;
        bool forward;
        size_t next;
    } rows[] = {
        {K(7), true, 0},  {K(3), false, 2}, {K(3), true, 1}, {K(0), false, 0},
        {K(5), true, 1},  {K(5), false, 2},
    };
    for (const auto& r : rows)
        EXPECT_EQ(BattlePage::NextKingdomIndex(awarded, r.current, r.forward), r.next)
            << static_cast<int>(r.current) << (r.forward ? " forward" : " back");
    // With one kingdom both directions must give 0, the only valid index.
    EXPECT_EQ(BattlePage::NextKingdomIndex({K(4)}, K(4), true), 0u);
    EXPECT_EQ(BattlePage::NextKingdomIndex({K(4)}, K(4), false), 0u);
}

// Each test changes the player's record, lets the page react through a refresh, an event or a
// click, then reads the widgets and the call log. The log stands in for the other screens: a tap
// that would open one is seen as a line of text.
class BattlePageExtras : public MenuSceneTest {
protected:
    BattlePageExtras()
        : MenuSceneTest([](ClientKit& kit) { kit.menuScreens.battleScreen = {BattlePageTemplate()}; },
                        {.width = 360, .height = 640}) {
        // The page is bound to the coordinator here directly, so the tests can use it without
        // first stepping the menu.
        page().Initialize(&pmc());
        minimum = master().BattleRuleset->MatchRuleset->CardOfTheDayMinPlayerDisplayLevel;
        // Takes the lowest playable id from 1 to 123. The value stays 0 if the rules list none,
        // since 0 also serves as "not found yet".
        for (int32_t id = 1; id < 124 && !playable; ++id)
            if (master().MetaRuleset->IsCardPlayable(id)) playable = id;
        // These texts carry the {0} that the level is written into. Without them the messages
        // could not be checked for their number.
        Platform::Localization& table = Platform::Localization::Of(screen.engine());
        table.Set("en", "CardOfTheDayUnlock", "At level {0}");
        table.Set("en", "UnlockRunes", "Runes at level {0}");
        // Drops whatever was logged during construction, so that a test's counts start from zero.
        CallLog::Of(screen.engine()).Clear();
    }
    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    PlayerModelCoordinator& pmc() { return *master().pmc; }
    SDD::Player& record() { return *pmc().player; }
    BattlePage& page() { return dynamic_cast<BattlePage&>(*menu().battleScreen); }
    const std::vector<std::string>& banners() { return SpriteManager::instance(screen.engine())->kingdomBanners; }
    std::vector<std::string> Calls(std::string_view prefix) { return CallLog::Of(screen.engine()).LinesStartingWith(prefix); }
    // The record counts levels from 0 and the display from 1: display level 5 is stored as 4.
    void SetDisplayLevel(int32_t level) { record().PlayerProgress->Level = level - 1; }
    // The list and the current kingdom are both set before the refresh, so the page never draws
    // one of them with the other's old value.
    void Award(std::vector<K> kingdoms, K current) {
        record().PlayerProgress->AwardedKingdoms = std::move(kingdoms);
        record().CurrentKingdom = current;
        page().RefreshUI();
    }

    int32_t minimum = 0, playable = 0;
};

TEST_P(BattlePageExtras, TheTileShowsFromTheFeaturesLevelAndOpensTheCardOfTheDay) {
    SDD::CardOfTheDayPayload payload;
    payload.CardOfTheDay = playable;
    pmc().cardOfTheDayInfo = payload;
    const int32_t boost = master().BattleRuleset->MatchRuleset->CardOfTheDayLevelBoost;
    // With a minimum of 5, the first case stores level 4 and expects the tile, while the second
    // stores 3 and expects the text "At level 5". The call is compared as a prefix, so the
    // floating text's further arguments do not matter.
    const struct {
        const char* name;
        int32_t level;
        bool tile;
        std::string call;
    } cases[] = {
        {"at the minimum", std::max(minimum, 1), true, "CardOfTheDayUI.Show(" + std::to_string(playable) + ")"},
        {"one below", std::max(minimum, 1) - 1, false,
         "MainMenuUI.ShowFloatingText(\"At level " + std::to_string(minimum) + "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With a minimum of 1 or less, "one below" would be display level 0, stored as -1, so that
        // case is passed over.
        if (c.level < 1) continue;
        SetDisplayLevel(c.level);
        // Raised after the level is set, because the tile's state is checked right after the event
        // with no other refresh between.
        pmc().OnCardOfTheDayRefreshed.Raise(payload);
        EXPECT_EQ(screen.Find("BattleScreenUI/Foreground/CardOfTheDay/Tile").ActiveSelf(), c.tile);
        EXPECT_EQ(screen.Find("BattleScreenUI/Foreground/CardOfTheDay/Placeholder").ActiveSelf(), !c.tile);
        if (c.tile) {
            EXPECT_EQ(screen.ReadText("CardOfTheDay/Tile/Bonus"), "+" + std::to_string(boost));
        }
        // Without this, a call left by the previous case could satisfy the search below.
        CallLog::Of(screen.engine()).Clear();
        screen.Click("BattleScreenUI/Foreground/CardOfTheDay");
        const auto calls = CallLog::Of(screen.engine()).Lines();
        const bool heard = std::any_of(calls.begin(), calls.end(), [&](const std::string& l) { return l.starts_with(c.call); });
        EXPECT_TRUE(heard) << c.call;
    }
    // A card the rules do not list as playable: the placeholder, and the tap says so.
    SetDisplayLevel(std::max(minimum, 1));
    // The level is back at the minimum, so the card alone can be the reason for the placeholder.
    payload.CardOfTheDay = 9999;
    pmc().cardOfTheDayInfo = payload;
    page().RefreshUI();
    EXPECT_FALSE(screen.Find("CardOfTheDay/Tile").ActiveSelf());
    CallLog::Of(screen.engine()).Clear();
    screen.Click("BattleScreenUI/Foreground/CardOfTheDay");
    EXPECT_EQ(Calls("MainMenuUI.ShowFloatingText").size(), 1u);
    EXPECT_TRUE(Calls("CardOfTheDayUI.Show").empty());
}

// Unlike the card's minimum, the rune level is compared with the stored level, which counts from
// 0. With an unlock level of 4, stored level 4 opens the runes, while stored level 3 is refused
// with "Runes at level 5", the same threshold as the player sees it.
TEST_P(BattlePageExtras, TheRuneButtonOpensTheRunesFromTheirLevel) {
    const int32_t unlock = master().MetaRuleset->RuneUnlockLevel;
    record().PlayerProgress->Level = unlock;
    screen.Click("BattleScreenUI/Foreground/RuneButton");
    EXPECT_EQ(Calls("RuneSelectionUI.Show"), (std::vector<std::string>{"RuneSelectionUI.Show(false, null)"}));
    // At an unlock level of 0 no lower level exists to be refused.
    if (unlock < 1) return;
    CallLog::Of(screen.engine()).Clear();
    record().PlayerProgress->Level = unlock - 1;
    screen.Click("BattleScreenUI/Foreground/RuneButton");
    EXPECT_TRUE(Calls("RuneSelectionUI.Show").empty());
    ASSERT_EQ(Calls("MainMenuUI.ShowFloatingText").size(), 1u);
    EXPECT_TRUE(Calls("MainMenuUI.ShowFloatingText")[0].starts_with("MainMenuUI.ShowFloatingText(\"Runes at level " +
                                                                     std::to_string(unlock + 1) + "\""));
}

TEST_P(BattlePageExtras, TheArrowsSwapTheBannerAndChooseTheKingdom) {
    // Banners are looked up by kingdom id, and the test uses ids up to 7, so at least eight are
    // needed before indexing.
    ASSERT_GT(banners().size(), 7u);
    Award({K(3), K(1), K(7)}, K(7));
    ASSERT_TRUE(screen.Find("BattleScreenUI/Foreground/Kingdom/Next").ActiveSelf()) << "offline play shows the arrows";
    screen.Click("BattleScreenUI/Foreground/Kingdom/Next");
    EXPECT_EQ(record().CurrentKingdom, K(3)) << "forward from the last wraps to the first";
    EXPECT_EQ(page().kingdomImage->sprite, banners()[3]);
    // Two images make the change: the lower one takes the new banner at once, and the foreground
    // keeps the old one while it fades out.
    EXPECT_EQ(page().kingdomImageForeground->sprite, banners()[7]) << "the old banner covers the new one";
    EXPECT_GT(page().kingdomImageForeground->color.a, 0.5f) << "as the punch starts";
    // Ten frames of 0.05 s give the fade half a second to finish.
    screen.Step(10, 0.05f);
    EXPECT_FLOAT_EQ(page().kingdomImageForeground->color.a, 0) << "and fades";
    screen.Click("BattleScreenUI/Foreground/Kingdom/Previous");
    EXPECT_EQ(record().CurrentKingdom, K(7)) << "back from the first wraps to the last";
    EXPECT_EQ(page().kingdomImage->sprite, banners()[7]);
    if (screen.HasPixels()) {
        screen.Step(10, 0.05f);
        EXPECT_EQ(page().kingdomImage->sprite, banners()[7]);
    }
}

// With nothing to change to, an arrow gives the warning and leaves the record as it is. The grey
// must also survive the end of a server request, which otherwise clears it.
TEST_P(BattlePageExtras, ASingleKingdomWarnsAndTheArrowsStayGrey) {
    Award({K(2)}, K(2));
    const std::string grey = SpriteManager::instance(screen.engine())->grayscaleMat;
    for (const char* arrow : {"Next", "Previous"}) {
        // Cleared for each arrow, so that the count of one belongs to this click alone.
        CallLog::Of(screen.engine()).Clear();
        screen.Click(std::string("BattleScreenUI/Foreground/Kingdom/") + arrow);
        ASSERT_EQ(Calls("MainMenuUI.ShowFloatingText").size(), 1u) << arrow;
        EXPECT_TRUE(Calls("MainMenuUI.ShowFloatingText")[0].starts_with("MainMenuUI.ShowFloatingText(\"UnlockMoreKingdomsWarning\""));
        EXPECT_EQ(record().CurrentKingdom, K(2));
    }
    // The pair plays a request going out and coming back; the second call is the one that could
    // wrongly remove the grey.
    ButtonLimiter::DisableServerButtons(screen.engine(), "test");
    ButtonLimiter::EnableServerButtons(screen.engine());
    for (const auto& image : page().kingdomButtonForegrounds) EXPECT_EQ(image->material, grey);
    // With a second kingdom the end of a request clears them.
    Award({K(2), K(4)}, K(2));
    // The same pair with two kingdoms: grey between the calls, cleared after the second.
    ButtonLimiter::DisableServerButtons(screen.engine(), "test");
    for (const auto& image : page().kingdomButtonForegrounds) EXPECT_EQ(image->material, grey) << "grey while it is out";
    ButtonLimiter::EnableServerButtons(screen.engine());
    for (const auto& image : page().kingdomButtonForegrounds) EXPECT_EQ(image->material, "");
}

// The first click leaves 3 on the lower image and 7 in the foreground. The second, one frame
// later, must move 3 to the foreground and put 1 below it, so the fade starts from the banner last
// chosen and not from 7.
TEST_P(BattlePageExtras, ASecondQuickChangeStartsOverFromTheIntermediateBanner) {
    Award({K(3), K(1), K(7)}, K(7));
    screen.Click("BattleScreenUI/Foreground/Kingdom/Next");   // 7 to 3
    screen.Step(1, 0.05f);
    // Held by reference, so the check at the end reads the scale as it is then.
    const Platform::Transform& border = page().kingdomBorder->transform();
    screen.Click("BattleScreenUI/Foreground/Kingdom/Next");   // 3 to 1, while the first punch runs
    EXPECT_EQ(record().CurrentKingdom, K(1));
    EXPECT_EQ(page().kingdomImageForeground->sprite, banners()[3]);
    EXPECT_EQ(page().kingdomImage->sprite, banners()[1]);
    EXPECT_TRUE(page().changeKingdomPunch.IsActive());
    screen.Step(20, 0.05f);
    // A second punch that took the half-grown border as its resting size would end away from 1.
    EXPECT_NEAR(border.localScale().x, 1, 1e-4f) << "the punch returns to scale 1";
}

// The index test at the top is a plain TEST outside this suite; it needs no scene and runs once.
INSTANTIATE_TEST_SUITE_P(Backends, BattlePageExtras, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
