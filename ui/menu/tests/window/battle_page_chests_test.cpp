// The battle page's chest slots in the client's offline menu (the menu, the page and the unlock
// popup's placeholder from the kit), on both backends: the slots drawn with the sprite manager's
// placeholder chests where the record holds one and empty elsewhere, and a click on a locked slot
// reaching the unlock popup, drawn over the page, whose close button hides it.

#include <gtest/gtest.h>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "rules/client_time.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/chest_slot_display.h"
#include "ui/menu/tests/support/chest_records.h"
#include "ui/menu/menu_kit.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Testing::Chest;
using Testing::ChestRule;

constexpr const char* kPage = "BattlePage/BattleScreenUI/Foreground/Chests/";

class BattlePageChests : public MenuSceneTest {
protected:
    BattlePageChests()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  PutMainMenu(kit);
                  kit.menuScreens.battleScreen = {BattlePageTemplate()};
                  kit.menuScreens.unlockChestPopup = UnlockChestPlaceholderScreen();
              },
              {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {}

    GameMaster& master() { return *GameMaster::instance(screen.engine()); }
    SDD::PlayerProgress& progress() { return *master().pmc->player->PlayerProgress; }
    BattlePage& page() { return dynamic_cast<BattlePage&>(*menu().battleScreen); }
    UnlockChestPlaceholder& popup() { return dynamic_cast<UnlockChestPlaceholder&>(*menu().unlockChestPopup); }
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
    progress().CurrentChests = std::vector<std::optional<SDD::ChestSlot>>(4);
    (*progress().CurrentChests)[1] = Chest(1);
    page().RefreshUI();
    screen.Step(3);

    EXPECT_TRUE(screen.Find(Slot(1) + "/ChestParent/Chest").ActiveSelf());
    EXPECT_FALSE(screen.Find(Slot(0) + "/ChestParent/Chest").ActiveSelf());
    EXPECT_NE(screen.ReadText(Slot(1) + "/Status"), "") << "a locked chest shows its unlock time";
    EXPECT_EQ(screen.ReadText(Slot(0) + "/Status"), "");
    if (screen.HasPixels()) {
        // The placeholder chest is drawn in the full slot; the empty slot shows its own colour.
        const Rgb empty = screen.PixelIn(Slot(0), {0.5f, 0.55f});
        const Rgb full = screen.PixelIn(Slot(1), {0.5f, 0.55f});
        EXPECT_FALSE(Near(empty, full, 20)) << empty << " " << full;
        EXPECT_TRUE(Near(empty, screen.PixelIn(Slot(2), {0.5f, 0.55f})));
    }

    screen.Click(Slot(1));
    screen.Step(2);
    ASSERT_TRUE(popup().disabler->IsDisplayed());
    EXPECT_EQ(popup().chestId, 1);
    EXPECT_TRUE(popup().isUnlockable);
    EXPECT_FALSE(popup().somethingIsUnlocking);
    EXPECT_EQ(screen.ReadText("MainMenuUI/UnlockChestPopup/Panel/Window/ChestName"), "Wooden_Name");
    EXPECT_EQ(screen.ReadText("MainMenuUI/UnlockChestPopup/Panel/Window/OpenNow/Price"),
              std::to_string((*progress().CurrentChests)[1]->GemsToOpen(rules, ToDateTime(master().ClientTimeUTC()))));
    if (screen.HasPixels()) {
        const UnlockChestLayout look;
        const Rgb window = screen.PixelIn("MainMenuUI/UnlockChestPopup/Panel/Window", {0.1f, 0.5f});
        EXPECT_TRUE(Near(window, {static_cast<int>(look.panel.r * 255 + 0.5f), static_cast<int>(look.panel.g * 255 + 0.5f),
                                  static_cast<int>(look.panel.b * 255 + 0.5f)}))
            << window;
    }
    screen.Click("MainMenuUI/UnlockChestPopup/Panel/Window/Close");
    screen.Step(1);
    EXPECT_FALSE(popup().disabler->IsDisplayed());
}

INSTANTIATE_TEST_SUITE_P(Backends, BattlePageChests, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
