// The battle page's chest slots in the client's offline menu (the menu, the page with the shop's
// chest slots and the shop's unlock popup from the kit), on both backends: the slots drawn with
// the sprite manager's placeholder chests where the record holds one and empty elsewhere, and a
// click on a locked slot reaching the unlock popup, drawn over the page, whose close button hides it.

#include <gtest/gtest.h>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "rules/client_time.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/tests/support/chest_records.h"
#include "ui/menu/menu_kit.h"
#include "ui/shop/chest_unlock/chest_unlock_template.h"
#include "ui/shop/chest_unlock/unlock_chest_screen.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Testing::Chest;
using Testing::ChestRule;

constexpr const char* kPage = "BattlePage/BattleScreenUI/Foreground/Chests/";
constexpr const char* kPopup = "MainMenuUI/UnlockChestPopup/Panel/Window/";

class BattlePageChests : public MenuSceneTest {
protected:
    BattlePageChests()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  PutMainMenu(kit);
                  kit.menuScreens.battleScreen = {
                      BattlePageTemplate({}, {}, [](std::string name, int) { return ChestSlotViewDescription(std::move(name)); })};
                  kit.menuScreens.unlockChestPopup = UnlockChestScreenTemplate();
              },
              {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {}

    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    SDD::PlayerProgress& progress() { return *master().pmc->player->PlayerProgress; }
    BattlePage& page() { return dynamic_cast<BattlePage&>(*menu().battleScreen); }
    UnlockChestScreen& popup() { return dynamic_cast<UnlockChestScreen&>(*menu().unlockChestPopup); }
    std::string Slot(int i) { return std::string(kPage) + "Slot" + std::to_string(i); }
};

TEST_P(BattlePageChests, SlotsShowTheirChestsAndALockedOneOpensTheUnlockPopup) {
    // The menu's construction binds the page to the coordinator in one of its steps.
    for (int i = 0; i < 400 && !page().pmc; ++i) screen.Step(1, 0.05f);
    ASSERT_TRUE(page().pmc);
    SDD::MetaRuleset& rules = *master().MetaRuleset;
    rules.ChestRewardRuleset.emplace();
    rules.ChestRewardRuleset->ChestOpenSecondsPerGem = 60;
    rules.ChestRewardRuleset->ChestRewardsV2 = std::vector<SDD::ChestContentsRarityRule>{ChestRule("Wooden", 1, 3600)};
    // The countdown's words (the scene reads no text table).
    Platform::Localization& texts = Platform::Localization::Of(screen.engine());
    for (const auto& [key, text] : {std::pair{"CountdownHours", "{0}h"}, {"CountdownHoursMinutes", "{0}h {1}m"},
                                    {"countdownMinutes", "{0}m"}, {"CountdownMinutesSeconds", "{0}m {1}s"}})
        texts.Set("en", key, text);
    progress().CurrentChests = std::vector<std::optional<SDD::ChestSlot>>(4);
    (*progress().CurrentChests)[1] = Chest(1);
    page().RefreshUI();
    screen.Step(3);

    EXPECT_TRUE(screen.Find(Slot(1) + "/ChestParent/Chest").ActiveSelf());
    EXPECT_FALSE(screen.Find(Slot(0) + "/ChestParent/Chest").ActiveSelf());
    EXPECT_NE(screen.ReadText(Slot(1) + "/TimeToOpen"), "") << "a locked chest shows its unlock time";
    EXPECT_FALSE(screen.Find(Slot(1) + "/Empty").ActiveSelf());
    EXPECT_TRUE(screen.Find(Slot(0) + "/Empty").ActiveSelf());
    EXPECT_FALSE(screen.Find(Slot(0) + "/TimeToOpen").ActiveSelf());
    Rgb pageUnder;
    if (screen.HasPixels()) {
        // The placeholder chest is drawn in the full slot; the empty slot shows its own colour.
        const Rgb empty = screen.PixelIn(Slot(0), {0.5f, 0.55f});
        const Rgb full = screen.PixelIn(Slot(1), {0.5f, 0.55f});
        EXPECT_FALSE(Near(empty, full, 20)) << empty << " " << full;
        EXPECT_TRUE(Near(empty, screen.PixelIn(Slot(2), {0.5f, 0.55f})));
        pageUnder = screen.PixelIn(Slot(0), {0.5f, 0.9f});
    }

    // A locked chest while none unlocks: the popup offers to unlock it in its time, with the
    // chest's name and contents, and no open-now price.
    screen.Click(Slot(1));
    screen.Step(2);
    ASSERT_TRUE(popup().myCanvas->IsDisplayed());
    EXPECT_TRUE(popup().unlockButton->ActiveInHierarchy()) << "unlockable";
    EXPECT_FALSE(popup().openNowContainer->ActiveInHierarchy()) << "nothing else unlocking";
    EXPECT_EQ(screen.ReadText(std::string(kPopup) + "Name"), "Wooden_Name");
    EXPECT_EQ(screen.ReadText(std::string(kPopup) + "Info/Gold/Value"), rules.ChestRewardRuleset->PotentialCoinStringForChest(1, 0))
        << "the contents of the slot's chest, id 1";
    EXPECT_EQ(screen.ReadText(std::string(kPopup) + "Unlock/Time"), screen.ReadText(Slot(1) + "/TimeToOpen"));
    if (screen.HasPixels()) {
        const Rgb window = screen.PixelIn(std::string(kPopup) + "Unlock", {0.5f, 0.9f});
        EXPECT_FALSE(Near(window, pageUnder, 20)) << "the popup is drawn over the page: " << window;
    }
    screen.Click(std::string(kPopup) + "Close");
    screen.Step(1);
    EXPECT_FALSE(popup().myCanvas->IsDisplayed());

    // Another chest unlocking: the locked one's popup shows the open-now form with its price.
    (*progress().CurrentChests)[2] = Chest(1, 0, true, DateTime(ToDateTime(master().ClientTimeUTC()).Ticks() + 600 * 10'000'000LL, DateTimeKind::Utc));
    page().RefreshUI();
    screen.Step(2);
    screen.Click(Slot(1));
    screen.Step(2);
    ASSERT_TRUE(popup().myCanvas->IsDisplayed());
    EXPECT_FALSE(popup().unlockButton->ActiveInHierarchy());
    EXPECT_TRUE(popup().openNowContainer->ActiveInHierarchy());
    EXPECT_EQ(screen.ReadText(std::string(kPopup) + "OpenNow/Button/Cost"),
              std::to_string((*progress().CurrentChests)[1]->GemsToOpen(rules, ToDateTime(master().ClientTimeUTC()))));
}

INSTANTIATE_TEST_SUITE_P(Backends, BattlePageChests, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
