// drovn-client in its window, online against the fake game server: from the menu the player opens
// the deck page by the footer, taps a deck card, sees its info panel drawn with its stat rows, and
// presses Upgrade; the server's levelupcard reply plays the card level-up screen, the first tap
// jumps to its end, the second closes it, the info panel reopens at the new level and the header's
// experience rises only after the close. Then the window is closed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/collection/cardinfo/card_level_up_ui.h"
#include "ui/collection/cardinfo/info_panel_ui.h"
#include "ui/collection/deck/deck_building_page.h"
#include "ui/menu/header/header_stats.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/testing/sdl_events.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools::CardLevelUpWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using nlohmann::json;
namespace ScreenTesting = Game::ScreenTesting;
using Game::Testing::TempFolder;
using Testing::MiddleOf;

// The demo record with copies of card 76 for its next level and the gold for it.
json Record(const Testing::OnlineRules& rules, int32_t level, int32_t copies, int32_t gold, int32_t experience) {
    json record = Testing::PlayerRecord("p1", json::parse(rules.metaText));
    for (json& card : record["PlayerProgress"]["Cards"])
        if (card["CardId"] == 76) {
            card["Level"] = level;
            card["Quantity"] = copies;
        }
    record["PlayerProgress"]["Gold"] = gold;
    record["PlayerProgress"]["Experience"] = experience;
    return record;
}

TEST(CardLevelUpWindowTest, UpgradeFromTheInfoPanelPlaysTheLevelUpAndTheExperienceFliesInOnClose) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    const Testing::OnlineRules rules;
    Testing::AnswerStartUp(server);
    Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
    server.Standing("authenticate", Answer::Json({{"Player", Record(rules, 0, 10, 1000, 0)}, {"sessionToken", "S1"},
                                                  {"LoginResult", "Normal"}}));
    const std::string levelUp = "player/S1/levelupcard/76/False";
    server.Standing(levelUp, Answer::Json({{"Succeeded", true}, {"PlayerLeveledUp", false},
                                           {"Player", Record(rules, 1, 0, 980, 5)}, {"achievementPayloads", json::array()}}));

    TempFolder data;
    ClientOptions options = Testing::WindowOptions(data.path(), server, 7);
    enum class Step { Menu, Footer, Tile, Panel, Upgrade, Shown, Skipped, Closed, Done } step = Step::Menu;
    int frames = 0;
    bool rowsDrawn = false, skippedStillShown = false, reopened = false;
    std::string xpShownBefore, xpShownSkipped, xpShownAfter;
    int32_t xpAtStart = -1, xpAfter = -1;
    std::string levelAfter;
    Testing::WindowClick press;
    const auto click = [&](Platform::SdlEngine& window, glm::vec2 at) { press.At(window, at); };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        if (press.Release(window)) return;
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        auto* menu = master && master->pmc ? dynamic_cast<Game::MainMenu*>(master->pmc->mainMenu.get()) : nullptr;
        auto* deck = menu ? dynamic_cast<Game::DeckBuildingPage*>(menu->deckBuilder.get()) : nullptr;
        auto* panel = menu ? dynamic_cast<Game::InfoPanelScreen*>(menu->infoPanel.get()) : nullptr;
        auto* header = dynamic_cast<Game::HeaderStats*>(Game::HeaderStatAnimationUI::instance(engine));
        Game::CardLevelUpUI* screen = panel ? panel->cardLevelUpUI.get() : nullptr;
        ++frames;
        switch (step) {
            case Step::Menu:
                if (!deck || !panel || !screen || !header || deck->spellTab()->deckCards.empty() ||
                    engine.time().UnscaledNow() < menu->startTime + menu->startDelay + 1)
                    return;
                xpAtStart = header->xpVisualTotal();
                click(window, MiddleOf(menu->pageButtons[1]->object()));
                frames = 0;
                step = Step::Footer;
                return;
            case Step::Footer:
                if (frames < 40) return;
                click(window, MiddleOf(deck->spellTab()->deckCards[1]->object()));
                frames = 0;
                step = Step::Tile;
                return;
            case Step::Tile:
                if (frames < 30) return;
                if (!panel->disabler->IsDisplayed()) {
                    step = Step::Done;   // the tile opened nothing: the expectations below say so
                    ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
                    return;
                }
                {
                    // The first row drawn in the damage tint.
                    const Platform::Texture shot = window.Screenshot();
                    const glm::vec2 row = MiddleOf(panel->statRows[0]->object());
                    const uint32_t pixel = shot.PixelAt(static_cast<int>(row.x), shot.height - 1 - static_cast<int>(row.y) + 10);
                    rowsDrawn = std::abs(static_cast<int>((pixel >> 24) & 0xFF) - 140) < 16 &&
                                std::abs(static_cast<int>((pixel >> 16) & 0xFF) - 51) < 16;
                }
                step = Step::Panel;
                return;
            case Step::Panel:
                xpShownBefore = header->xpText->text();
                click(window, MiddleOf(panel->upgradeButton->object()));
                frames = 0;
                step = Step::Upgrade;
                return;
            case Step::Upgrade:
                if (!screen->disabler->IsDisplayed()) {
                    if (frames > 200) step = Step::Done, ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
                    return;
                }
                frames = 0;
                step = Step::Shown;
                return;
            case Step::Shown:
                if (frames < 5) return;
                click(window, MiddleOf(*screen->disabler->disabler));
                frames = 0;
                step = Step::Skipped;
                return;
            case Step::Skipped:
                if (frames < 5) return;
                skippedStillShown = screen->disabler->IsDisplayed();
                xpShownSkipped = header->xpText->text();
                click(window, MiddleOf(*screen->disabler->disabler));
                frames = 0;
                step = Step::Closed;
                return;
            case Step::Closed:
                if (frames < 80) return;
                xpAfter = header->xpVisualTotal();
                xpShownAfter = header->xpText->text();
                reopened = panel->disabler->IsDisplayed() && !screen->disabler->IsDisplayed();
                levelAfter = panel->rankLabel->text();
                ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
                step = Step::Done;
                return;
            case Step::Done:
                return;
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    EXPECT_EQ(step, Step::Done);
    EXPECT_TRUE(rowsDrawn) << "the info panel's first stat row drawn";
    EXPECT_EQ(server.RequestsTo(levelUp).size(), 1u) << "one press, one level-up";
    EXPECT_TRUE(skippedStillShown) << "the first tap skips";
    EXPECT_EQ(xpShownSkipped, xpShownBefore) << "no experience shown before the close";
    EXPECT_NE(xpShownAfter, xpShownBefore) << "the experience shown after the close";
    EXPECT_EQ(xpAfter, xpAtStart + 5) << "the earned experience in the header after the close";
    EXPECT_TRUE(reopened);
    EXPECT_EQ(levelAfter, "Level 2");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::CardLevelUpWindow
