// drovn-client in its window, offline: the battle page's four chest slots drawn empty, locked,
// unlocking and ready; a tap on the locked one opens the unlock popup in its open-now form (another
// chest unlocks), whose button without gems opens the gem shortage popup, whose button moves the
// menu to the shop; back on the battle page the champion chest's button opens its popup.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "rules/client_time.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/shop/champion_chest/champion_chest_screen.h"
#include "ui/shop/chest_unlock/chest_slot_view.h"
#include "ui/shop/chest_unlock/unlock_chest_screen.h"
#include "ui/shop/shortage/shortage_popups.h"

namespace Quarrystone::Drovn::Tools {
namespace {

namespace SDD = SharedDataDefinitions;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using State = Game::ChestSlotView::State;

// A DateTime tick is 100 ns, which makes ten million a second: the 3600 seconds used below are
// 36,000,000,000 ticks.
constexpr int64_t kShopTicksPerSecond = 10'000'000;

TEST(ShopPopupsWindow, TheChestSlotsLeadToTheUnlockPopupTheGemShortageAndTheShopAndTheChampionChestOpens) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    TempFolder data;
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 3));
    client.options().autoplay = false;
    std::vector<State> states;
    bool openNowForm = false, shortageShown = false, champion = false, inside = true;
    int32_t page = -1;
    // Notes whether the target's middle is in the window before clicking it. A single miss keeps
    // inside false to the end, without stopping the steps.
    const auto click = [&](Testing::ClientFrame& f, Platform::GameObject& target) {
        inside = inside && f.Inside(Testing::MiddleOf(target));
        f.Click(target);
    };
    // This and unlockOf read through f.menu(), so the menu has to stand before they are called.
    // All four give null when the object is absent or of another type.
    const auto battleOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::BattlePage*>(f.menu()->battleScreen.get()); };
    const auto unlockOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::UnlockChestScreen*>(f.menu()->unlockChestPopup.get()); };
    const auto gemsOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::NotEnoughGemsScreen*>(Game::NotEnoughGemsPopup::instance(f.engine())); };
    const auto chestOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::ChampionChestScreen*>(Game::ChampionChestUI::instance(f.engine())); };
    client
        .When("the main menu standing with its four chest slots and the chest rules",
              [&](Testing::ClientFrame& f) {
                  // MenuStands comes first because battleOf and unlockOf go through the menu. Four
                  // slots are required since the next step fills four and clicks the one at index
                  // 1.
                  if (!f.MenuStands() || !battleOf(f) || !unlockOf(f) || !gemsOf(f) || !chestOf(f) || battleOf(f)->chests.size() != 4)
                      return false;
                  Game::GameMaster* master = f.master();
                  // The rules are tested link by link down to a list that is not empty, because
                  // the action below takes its front() without a check.
                  return master->MetaRuleset && master->MetaRuleset->ChestRewardRuleset &&
                         master->MetaRuleset->ChestRewardRuleset->ChestRewardsV2 &&
                         !master->MetaRuleset->ChestRewardRuleset->ChestRewardsV2->empty();
              },
              [&](Testing::ClientFrame& f) {
                  Game::GameMaster* master = f.master();
                  SDD::Player& player = *master->pmc->player;
                  // The id comes from the loaded rules, so the chests put into the slots are ones
                  // the rules know.
                  const int32_t id = master->MetaRuleset->ChestRewardRuleset->ChestRewardsV2->front().ChestId;
                  // The end times are counted from the client's own clock, so the states do not
                  // depend on the day the test runs.
                  const int64_t now = ToDateTime(master->ClientTimeUTC()).Ticks();
                  const auto at = [&](int64_t seconds) { return DateTime(now + seconds * kShopTicksPerSecond, DateTimeKind::Utc); };
                  // The flag tells a started chest from a locked one, and the time tells the two
                  // started ones apart: one ends an hour ahead, the other ended a minute ago.
                  SDD::ChestSlot locked{id, 0, false, {}}, unlocking{id, 0, true, at(3600)}, ready{id, 0, true, at(-60)};
                  player.PlayerProgress->CurrentChests = std::vector<std::optional<SDD::ChestSlot>>{std::nullopt, locked, unlocking, ready};
                  // With no gems left, the open-now button has to lead to the shortage popup
                  // instead of opening the chest.
                  player.PlayerProgress->Gems = 0;
                  player.ChampionChestCount = 1;
                  // The player's data was changed in place, so the page is told to refresh before
                  // its slots are read in the next step.
                  battleOf(f)->RefreshUI();
              })
        .Then("the chest slots refreshed", {.atLeast = 10}, [&](Testing::ClientFrame& f) {
            states.clear();
            // The cast to a reference throws if a slot is not a ChestSlotView, where the pointer
            // casts above would give null.
            for (const auto& slot : battleOf(f)->chests) states.push_back(dynamic_cast<Game::ChestSlotView&>(*slot).state());
            click(f, battleOf(f)->chests[1]->object());
        })
        .Then("the unlock popup",
              {.atLeast = 20, .until = [&](Testing::ClientFrame& f) { return unlockOf(f)->myCanvas->IsDisplayed(); }},
              [&](Testing::ClientFrame& f) {
                  Game::UnlockChestScreen* unlock = unlockOf(f);
                  // Both halves matter: the open-now part is shown and the plain unlock button is
                  // not, since the chest at index 2 is already unlocking.
                  openNowForm = unlock->openNowContainer->ActiveInHierarchy() && !unlock->unlockButton->ActiveInHierarchy();
                  click(f, *unlock->openNowButton);
              })
        .Then("the gem shortage popup",
              {.atLeast = 5, .until = [&](Testing::ClientFrame& f) { return gemsOf(f)->disabler->IsDisplayed(); }},
              [&](Testing::ClientFrame& f) {
                  // The step has already waited for the shortage popup, so this checks that the
                  // unlock popup is still displayed beneath it.
                  shortageShown = unlockOf(f)->myCanvas->IsDisplayed();
                  // The search starts at the shortage popup's own object, so a control named
                  // "Action" elsewhere in the menu is not taken for it.
                  click(f, *Testing::FindNamed(gemsOf(f)->object(), "Action"));
              })
        .Then("the shop page", {.atLeast = 40}, [&](Testing::ClientFrame& f) {
            // This step waits for frames and not for the page, so a menu that did not move shows
            // up as a wrong page number in the check below.
            page = f.menu()->currentPage;
            f.menu()->ScrollToBattlePage();
        })
        .Then("the battle page again", {.atLeast = 40}, [&](Testing::ClientFrame& f) { battleOf(f)->RefreshUI(); })
        .Then("the champion chest's button",
              {.atLeast = 5, .until = [&](Testing::ClientFrame& f) { return battleOf(f)->championChestAvailableContainer.get() != nullptr; }},
              [&](Testing::ClientFrame& f) { click(f, battleOf(f)->championChestAvailableContainer->object()); })
        .Then("the champion chest popup", {.atLeast = 20}, [&](Testing::ClientFrame& f) {
            // Read after a fixed wait, so a popup that stayed closed fails its own check instead
            // of holding up the run.
            champion = chestOf(f)->disabler->IsDisplayed();
            f.CloseWindow();
        });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    // An expectation and not an assertion, so the checks below still report how far the steps
    // came.
    EXPECT_TRUE(client.Finished()) << client.Report();
    // In slot order: the empty optional, the chest not started, the one with an hour left and the
    // one whose time has passed.
    EXPECT_EQ(states, (std::vector<State>{State::Empty, State::Locked, State::Unlocking, State::Ready}));
    EXPECT_TRUE(openNowForm) << "a locked chest while another unlocks: the open-now form";
    EXPECT_TRUE(shortageShown) << "the gem shortage over the unlock popup";
    EXPECT_EQ(page, 0) << "the shortage's button moved the menu to the shop";
    EXPECT_TRUE(champion) << "the champion chest's button opened its popup";
    EXPECT_TRUE(inside) << "every button clicked lies inside the window";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools
