// drovn-client in its window, offline: the battle page's four chest slots drawn empty, locked,
// unlocking and ready; a tap on the locked one opens the unlock popup in its open-now form (another
// chest unlocks), whose button without gems opens the gem shortage popup, whose button moves the
// menu to the shop; back on the battle page the champion chest's button opens its popup.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "rules/client_time.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/shop/champion_chest/champion_chest_screen.h"
#include "ui/shop/chest_unlock/chest_slot_view.h"
#include "ui/shop/chest_unlock/unlock_chest_screen.h"
#include "ui/shop/shortage/shortage_popups.h"
#include "ui/testing/sdl_events.h"

namespace Quarrystone::Drovn::Tools {
namespace {

namespace SDD = SharedDataDefinitions;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
namespace ScreenTesting = Game::ScreenTesting;
using State = Game::ChestSlotView::State;

constexpr int64_t kShopTicksPerSecond = 10'000'000;

// The named object at or below `root`, active or not.
Platform::GameObject* ShopNamed(Platform::Transform& root, std::string_view name) {
    if (root.object().name() == name) return &root.object();
    for (size_t i = 0; i < root.ChildCount(); ++i)
        if (Platform::GameObject* found = ShopNamed(root.Child(i), name)) return found;
    return nullptr;
}

TEST(ShopPopupsWindow, TheChestSlotsLeadToTheUnlockPopupTheGemShortageAndTheShopAndTheChampionChestOpens) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    TempFolder data;
    ClientOptions options;
    options.dataDir = data.path();
    options.seed = 3;
    options.autoplay = false;
    options.offlineServer = server.Settings();
    options.window = true;
    options.windowFrameSeconds = 0.05f;

    enum class Step { Menu, Slots, Unlock, Shortage, Shop, Champion, ChampionOpen, Closed } step = Step::Menu;
    int frames = 0, total = 0;
    std::vector<State> states;
    bool openNowForm = false, shortageShown = false, champion = false, inside = true;
    int32_t page = -1;
    Testing::WindowClick clicks;
    const auto click = [&](Platform::SdlEngine& window, Platform::GameObject& target) {
        const glm::vec2 at = Testing::MiddleOf(target);
        const glm::ivec2 size = window.PixelSize();
        inside = inside && at.x > 0 && at.y > 0 && at.x < size.x && at.y < size.y;
        clicks.At(window, at);
        frames = 0;
    };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        if (clicks.Release(window)) return;
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        auto* menu = master && master->pmc ? dynamic_cast<Game::MainMenu*>(master->pmc->mainMenu.get()) : nullptr;
        auto* battle = menu ? dynamic_cast<Game::BattlePage*>(menu->battleScreen.get()) : nullptr;
        auto* unlock = menu ? dynamic_cast<Game::UnlockChestScreen*>(menu->unlockChestPopup.get()) : nullptr;
        auto* gems = dynamic_cast<Game::NotEnoughGemsScreen*>(Game::NotEnoughGemsPopup::instance(engine));
        auto* chest = dynamic_cast<Game::ChampionChestScreen*>(Game::ChampionChestUI::instance(engine));
        ++frames;
        // A step that waits too long ends the run (the test then names the step it stood on).
        if (++total > 3000 && step != Step::Closed) {
            ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
            return;
        }
        if (!menu || !battle || !unlock || !gems || !chest || battle->chests.size() != 4) return;
        SDD::Player& player = *master->pmc->player;
        switch (step) {
            case Step::Menu: {
                if (engine.time().UnscaledNow() < menu->startTime + menu->startDelay + 1 || !master->MetaRuleset ||
                    !master->MetaRuleset->ChestRewardRuleset || !master->MetaRuleset->ChestRewardRuleset->ChestRewardsV2 ||
                    master->MetaRuleset->ChestRewardRuleset->ChestRewardsV2->empty())
                    return;
                const int32_t id = master->MetaRuleset->ChestRewardRuleset->ChestRewardsV2->front().ChestId;
                const int64_t now = ToDateTime(master->ClientTimeUTC()).Ticks();
                const auto at = [&](int64_t seconds) { return DateTime(now + seconds * kShopTicksPerSecond, DateTimeKind::Utc); };
                SDD::ChestSlot locked{id, 0, false, {}}, unlocking{id, 0, true, at(3600)}, ready{id, 0, true, at(-60)};
                player.PlayerProgress->CurrentChests = std::vector<std::optional<SDD::ChestSlot>>{std::nullopt, locked, unlocking, ready};
                player.PlayerProgress->Gems = 0;
                player.ChampionChestCount = 1;
                battle->RefreshUI();
                frames = 0;
                step = Step::Slots;
                return;
            }
            case Step::Slots:
                if (frames < 10) return;
                states.clear();
                for (const auto& slot : battle->chests) states.push_back(dynamic_cast<Game::ChestSlotView&>(*slot).state());
                click(window, battle->chests[1]->object());
                step = Step::Unlock;
                return;
            case Step::Unlock:
                if (frames < 20 || !unlock->myCanvas->IsDisplayed()) return;
                openNowForm = unlock->openNowContainer->ActiveInHierarchy() && !unlock->unlockButton->ActiveInHierarchy();
                click(window, *unlock->openNowButton);
                step = Step::Shortage;
                return;
            case Step::Shortage:
                if (frames < 5 || !gems->disabler->IsDisplayed()) return;
                shortageShown = unlock->myCanvas->IsDisplayed();
                click(window, *ShopNamed(gems->object().transform(), "Action"));
                step = Step::Shop;
                return;
            case Step::Shop:
                if (frames < 40) return;
                page = menu->currentPage;
                menu->ScrollToBattlePage();
                frames = 0;
                step = Step::Champion;
                return;
            case Step::Champion:
                if (frames == 40) {
                    battle->RefreshUI();
                    return;
                }
                if (frames < 45 || !battle->championChestAvailableContainer) return;
                click(window, battle->championChestAvailableContainer->object());
                step = Step::ChampionOpen;
                return;
            case Step::ChampionOpen:
                if (frames < 20) return;
                champion = chest->disabler->IsDisplayed();
                ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
                step = Step::Closed;
                return;
            case Step::Closed:
                return;
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    EXPECT_EQ(step, Step::Closed) << "stood on step " << static_cast<int>(step) << " " << err.str();
    EXPECT_EQ(states, (std::vector<State>{State::Empty, State::Locked, State::Unlocking, State::Ready}));
    EXPECT_TRUE(openNowForm) << "a locked chest while another unlocks: the open-now form";
    EXPECT_TRUE(shortageShown) << "the gem shortage over the unlock popup";
    EXPECT_EQ(page, 0) << "the shortage's button moved the menu to the shop";
    EXPECT_TRUE(champion) << "the champion chest's button opened its popup";
    EXPECT_TRUE(inside) << "every button clicked lies inside the window";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools
