// drovn-client in its window, online against the fake game server: from the battle page the player
// opens the rune screen, taps a rune's tile, sees the rune info popup drawn on that rune and presses
// Upgrade; the server's upgraderune reply flies rune points into the popup and the level text
// rises to the new level. Then the window is closed.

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
#include "ui/collection/runes/info/rune_info_ui.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/rune_selection_placeholder.h"
#include "ui/testing/sdl_events.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools::RuneInfoWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using nlohmann::json;
namespace ScreenTesting = Game::ScreenTesting;
using Game::Testing::TempFolder;
using Testing::MiddleOf;

// The demo record at the level that unlocks the runes, with rune 5 at its first level.
json Record(const Testing::OnlineRules& rules, int32_t runeLevel, int32_t runePoints) {
    json record = Testing::PlayerRecord("p1", json::parse(rules.metaText));
    record["PlayerProgress"]["Level"] = 1;
    record["Season"] = {{"SeasonId", 1}, {"RunePoints", runePoints}, {"Runes", json::array({{{"RuneId", 5}, {"Level", runeLevel}}})}};
    return record;
}

TEST(RuneInfoWindowTest, ATileOpensThePopupAndUpgradeFliesPointsAndRaisesTheLevel) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    const Testing::OnlineRules rules;
    Testing::AnswerStartUp(server);
    Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
    // The runes unlock at the second level here: a player past it would first see the season's
    // reset screen.
    json meta = json::parse(rules.metaText);
    meta["RuneUnlockLevel"] = 1;
    server.Standing("currentmetarules/S1/nocache", Answer::Json({{"metaRulesJSON", meta.dump()}, {"metaRulesHash", "mh"}}));
    server.Standing("authenticate", Answer::Json({{"Player", Record(rules, 0, 30)}, {"sessionToken", "S1"}, {"LoginResult", "Normal"}}));
    const std::string upgrade = "upgraderune/S1/5";
    server.Standing(upgrade, Answer::Json(Record(rules, 1, 10)));

    TempFolder data;
    ClientOptions options = Testing::WindowOptions(data.path(), server, 7);
    enum class Step { Menu, RuneScreen, Tile, Popup, Flying, Done } step = Step::Menu;
    int frames = 0;
    std::string runeName, levelBefore, levelAfter;
    bool bodyDrawn = false;
    size_t iconsSeen = 0;
    Testing::WindowClick press;
    const auto click = [&](Platform::SdlEngine& window, glm::vec2 at) { press.At(window, at); };
    std::string stoppedAt;
    const auto finish = [&](Platform::SdlEngine& window) {
        if (step != Step::Flying) stoppedAt = "stopped at step " + std::to_string(static_cast<int>(step));
        step = Step::Done;
        ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
    };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        if (press.Release(window)) return;
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        auto* menu = master && master->pmc ? dynamic_cast<Game::MainMenu*>(master->pmc->mainMenu.get()) : nullptr;
        auto* runes = menu ? dynamic_cast<Game::RuneSelectionPlaceholder*>(menu->runeSelectionUI.get()) : nullptr;
        auto* popup = runes ? dynamic_cast<Game::RuneInfoScreen*>(runes->runeInfoPopup.get()) : nullptr;
        ++frames;
        switch (step) {
            case Step::Menu: {
                if (!runes || !popup || !menu->battleScreen || engine.time().UnscaledNow() < menu->startTime + menu->startDelay + 1) return;
                Platform::GameObject* button = Testing::FindNamed(menu->battleScreen->object(), "RuneButton");
                if (!button) return finish(window);

                click(window, MiddleOf(*button));
                frames = 0;
                step = Step::RuneScreen;
                return;
            }
            case Step::RuneScreen:
                if (frames < 30) return;
                if (!runes->popupHandler->IsDisplayed() || runes->runeTiles.size() < 5 || !runes->runeTiles[4]) {
                    stoppedAt = "displayed " + std::to_string(runes->popupHandler->IsDisplayed()) + " tiles " + std::to_string(runes->runeTiles.size());
                    step = Step::Done;
                    ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
                    return;
                }
                click(window, MiddleOf(runes->runeTiles[4]->object()));
                frames = 0;
                step = Step::Tile;
                return;
            case Step::Tile:
                if (frames < 30) return;
                if (!popup->object().ActiveInHierarchy()) return finish(window);
                runeName = popup->runeNameLabel->text();
                levelBefore = popup->runeLevelLabel->text();
                {
                    // The popup's body drawn in its placeholder colour near its corner.
                    const Platform::Texture shot = window.Screenshot();
                    const auto corners = Platform::RectOf(popup->contentRect->object()).WorldCorners();
                    const uint32_t pixel = shot.PixelAt(static_cast<int>(corners[0].x + 8), shot.height - 1 - static_cast<int>(corners[0].y + 8));
                    bodyDrawn = std::abs(static_cast<int>((pixel >> 24) & 0xFF) - 43) < 12 && std::abs(static_cast<int>((pixel >> 16) & 0xFF) - 36) < 12;
                }
                click(window, MiddleOf(popup->upgradeButton->object()));
                frames = 0;
                step = Step::Popup;
                return;
            case Step::Popup:
                if (popup->animatingRunePoints.empty()) {
                    if (frames > 300) finish(window);
                    return;
                }
                iconsSeen = popup->animatingRunePoints.size();
                frames = 0;
                step = Step::Flying;
                return;
            case Step::Flying:
                if (popup->pendingRunePointAnimations > 0 || popup->upgradePlaying) {
                    if (frames > 600) finish(window);
                    return;
                }
                if (frames < 10) return;
                levelAfter = popup->runeLevelLabel->text();
                finish(window);
                return;
            case Step::Done:
                return;
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    EXPECT_EQ(step, Step::Done);
    EXPECT_EQ(stoppedAt, "");
    EXPECT_EQ(runeName, "RuneName_5");
    EXPECT_EQ(levelBefore, "Level 1");
    EXPECT_TRUE(bodyDrawn) << "the popup's body drawn";
    EXPECT_EQ(server.RequestsTo(upgrade).size(), 1u) << "one press, one upgrade";
    EXPECT_EQ(iconsSeen, 10u) << "20 points fly as at most 10 icons";
    EXPECT_EQ(levelAfter, "Level 2");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::RuneInfoWindow
