// drovn-client in its window, online against the fake game server: from the battle page the player
// opens the rune screen, closes its help page shown at the first opening, taps a rune's tile, sees the rune info popup drawn on that rune and presses
// Upgrade; the server's upgraderune reply flies rune points into the popup and the level text
// rises to the new level. Then the window is closed.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/collection/runes/info/rune_info_ui.h"
#include "ui/collection/runes/rune_progress_entry.h"
#include "ui/collection/runes/rune_selection_screen.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/info_popup.h"

namespace Quarrystone::Drovn::Tools::RuneInfoWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using nlohmann::json;
using Game::Testing::TempFolder;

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
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 7));
    std::string runeName, levelBefore, levelAfter;
    bool bodyDrawn = false;
    size_t iconsSeen = 0;
    std::string stoppedAt;
    const auto runesOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::RuneSelectionScreen*>(f.menu()->runeSelectionUI.get()); };
    const auto popupOf = [&](Testing::ClientFrame& f) { return dynamic_cast<Game::RuneInfoScreen*>(runesOf(f)->runeInfoPopup.get()); };
    // A popup over the rune screen, closed by its button every tenth frame: true while it shows.
    const auto closing = [](Testing::ClientFrame& f, Game::PopupHandler* over) {
        if (!over || !over->IsDisplayed()) return false;
        if (f.frames() % 10 == 0)
            if (Platform::Button* button = over->disabler->FindInChildren<Platform::Button>()) f.Click(button->object());
        return true;
    };
    client
        .When("the main menu standing with its rune screen",
              [&](Testing::ClientFrame& f) { return f.MenuStands() && runesOf(f) && popupOf(f) && f.menu()->battleScreen; },
              [&](Testing::ClientFrame& f) {
                  Platform::GameObject* button = Testing::FindNamed(f.menu()->battleScreen->object(), "RuneButton");
                  if (!button) {
                      stoppedAt = "no rune button";
                      return f.CloseWindow();
                  }
                  f.Click(*button);
              })
        .Then("the rune screen, its season warning and help page closed",
              {.atLeast = 30,
               .until =
                   [&](Testing::ClientFrame& f) {
                       Game::RuneSelectionScreen* runes = runesOf(f);
                       if (!runes->popupHandler->IsDisplayed() || !runes->runeEntryUIs.count(5) || !runes->runeEntryUIs.at(5))
                           return true;
                       // The screen's first opening may warn of the season's end, and shows its
                       // help page: each closed by its button first.
                       Game::InfoPopupUI* info = Game::InfoPopupUI::instance(f.engine());
                       return !closing(f, info ? info->disabler.get() : nullptr) && !closing(f, runes->helpDisabler.get());
                   },
               .atMost = 200},
              [&](Testing::ClientFrame& f) {
                  Game::RuneSelectionScreen* runes = runesOf(f);
                  if (!runes->popupHandler->IsDisplayed() || !runes->runeEntryUIs.count(5) || !runes->runeEntryUIs.at(5)) {
                      stoppedAt = "displayed " + std::to_string(runes->popupHandler->IsDisplayed()) + " tiles " +
                                  std::to_string(runes->runeEntryUIs.size());
                      return f.CloseWindow();
                  }
                  f.Click(runes->runeEntryUIs.at(5)->object());
              })
        .Then("the tile's rune info popup", {.atLeast = 30}, [&](Testing::ClientFrame& f) {
            Game::RuneInfoScreen* popup = popupOf(f);
            if (!popup->object().ActiveInHierarchy()) {
                stoppedAt = "no rune info popup";
                return f.CloseWindow();
            }
            runeName = popup->runeNameLabel->text();
            levelBefore = popup->runeLevelLabel->text();
            // The popup's body drawn in its placeholder colour near its corner.
            const Platform::Texture shot = f.Screenshot();
            const auto corners = Platform::RectOf(popup->contentRect->object()).WorldCorners();
            const uint32_t pixel = shot.PixelAt(static_cast<int>(corners[0].x + 8), shot.height - 1 - static_cast<int>(corners[0].y + 8));
            bodyDrawn = std::abs(static_cast<int>((pixel >> 24) & 0xFF) - 43) < 12 && std::abs(static_cast<int>((pixel >> 16) & 0xFF) - 36) < 12;
            f.Click(popup->upgradeButton->object());
        })
        .Then("the rune points flying",
              {.until = [&](Testing::ClientFrame& f) { return !popupOf(f)->animatingRunePoints.empty(); }, .atMost = 300},
              [&](Testing::ClientFrame& f) { iconsSeen = popupOf(f)->animatingRunePoints.size(); })
        .Then("the rune points landed and the upgrade played",
              {.atLeast = 10,
               .until =
                   [&](Testing::ClientFrame& f) {
                       Game::RuneInfoScreen* popup = popupOf(f);
                       return popup->pendingRunePointAnimations <= 0 && !popup->upgradePlaying;
                   },
               .atMost = 600},
              [&](Testing::ClientFrame& f) {
                  levelAfter = popupOf(f)->runeLevelLabel->text();
                  f.CloseWindow();
              });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_EQ(stoppedAt, "");
    EXPECT_EQ(runeName, "Forced March") << "the rune's name in words";
    EXPECT_EQ(levelBefore, "Level 1");
    EXPECT_TRUE(bodyDrawn) << "the popup's body drawn";
    EXPECT_EQ(server.RequestsTo(upgrade).size(), 1u) << "one press, one upgrade";
    EXPECT_EQ(iconsSeen, 10u) << "20 points fly as at most 10 icons";
    EXPECT_EQ(levelAfter, "Level 2");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::RuneInfoWindow
