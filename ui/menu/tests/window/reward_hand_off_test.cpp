// Back in the menu after a won battle, with the client's own menu, battle page, header bar and
// victory reward overlay from the kit, on both backends: the overlay's steps drop the won chest
// into the slot its snapshot found empty (held empty until then), the header counts the gold up
// from the snapshot, the victory points count, and the page's marks end with the sequence.

#include <gtest/gtest.h>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "ui/battle/victory_reward_template.h"
#include "ui/battle/victory_reward_ui.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/tests/support/chest_records.h"
#include "ui/menu/header/header_template.h"
#include "ui/menu/menu_kit.h"
#include "ui/shop/chest_unlock/chest_slot_view.h"
#include "ui/shop/chest_unlock/chest_unlock_template.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Testing::Chest;
using Testing::ChestRule;

class RewardHandOff : public MenuSceneTest {
protected:
    RewardHandOff()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  PutMainMenu(kit);
                  kit.menuScreens.battleScreen = {
                      BattlePageTemplate({}, {}, [](std::string name, int) { return ChestSlotViewDescription(std::move(name)); })};
                  kit.menuScreens.headerStats = HeaderScreen();
                  kit.menuScreens.victoryReward = VictoryRewardScreen();
              },
              {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {}

    PlayerModelCoordinator& pmc() { return *GameMaster::instance(screen.engine())->pmc; }
    SDD::PlayerProgress& progress() { return *pmc().player->PlayerProgress; }
    BattlePage& page() { return dynamic_cast<BattlePage&>(*menu().battleScreen); }
    VictoryRewardOverlay& overlay() { return dynamic_cast<VictoryRewardOverlay&>(*menu().victoryRewardUI); }
    ChestSlotView& slot(size_t i) { return dynamic_cast<ChestSlotView&>(*page().chests[i]); }
    std::string Gold() { return screen.ReadText("MainMenuUI/HeaderStatAnimationUI/Bar/Gold/Punch/Text"); }
};

TEST_P(RewardHandOff, TheChestLandsInItsSlotTheHeaderCountsTheGoldAndTheMarksEnd) {
    // The menu's construction binds the page in one of its steps: the battle has been left after it.
    for (int i = 0; i < 400 && !page().pmc; ++i) screen.Step(1, 0.05f);
    ASSERT_TRUE(page().pmc);
    GameMaster::instance(screen.engine())->MetaRuleset->ChestRewardRuleset.emplace();
    progress().CurrentChests = std::vector<std::optional<SDD::ChestSlot>>(4);
    (*progress().CurrentChests)[0] = Chest(1);
    progress().Gold = 100;
    progress().VictoryPoints = 50;
    page().RefreshUI();
    // The snapshot before the battle, then the battle's rewards in the record.
    overlay().Initialize(*pmc().player);
    ASSERT_EQ(overlay().openChestSlot, 1);
    progress().Gold = 220;
    progress().VictoryPoints = 80;
    (*progress().CurrentChests)[1] = Chest(1);
    overlay().ShowUI();
    overlay().chestReceived = true;
    overlay().objectivesComplete = 0;

    page().Initialize(&pmc());
    EXPECT_EQ(page().pendingChestSlotUpdate, 1);
    EXPECT_TRUE(page().pendingHeaderUpdate);
    EXPECT_FALSE(slot(1).chestSlot().has_value()) << "the slot waits for its chest";
    EXPECT_EQ(Gold(), "100") << "the header starts from the snapshot";

    bool landedBeforeGold = false, counted = false;
    const double start = screen.engine().time().Now();
    while (overlay().visible && screen.engine().time().Now() - start < 15.0) {
        screen.Step(1, 0.02f);
        if (slot(1).chestSlot() && Gold() == "100") landedBeforeGold = true;
        if (Gold() != "100" && Gold() != "220") counted = true;
    }
    EXPECT_FALSE(overlay().visible);
    EXPECT_TRUE(landedBeforeGold) << "the chest lands, then the gold flies";
    EXPECT_TRUE(counted) << "the gold counts up through steps";
    EXPECT_TRUE(slot(1).chestSlot().has_value());
    EXPECT_TRUE(page().chests[1]->chestUI->object().ActiveSelf());
    // The header's count-up ends after the sequence has.
    for (int i = 0; i < 200 && Gold() != "220"; ++i) screen.Step(1, 0.02f);
    EXPECT_EQ(Gold(), "220");
    EXPECT_EQ(page().victoryPointAmtLabel->text(), "80");
    EXPECT_EQ(page().pendingChestSlotUpdate, -1);
    EXPECT_FALSE(page().pendingHeaderUpdate);
    EXPECT_FALSE(page().pendingChampionChestUpdate);
    EXPECT_EQ(BattleScreenUI::shared(screen.engine()).pendingRunePoints, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, RewardHandOff, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
