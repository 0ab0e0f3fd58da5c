// drovn-client in its window, online against the fake game server: from the menu the player opens
// the deck page by the footer, taps a deck card, sees its info panel drawn with its stat rows, and
// presses Upgrade; the server's levelupcard reply plays the card level-up screen, the first tap
// jumps to its end, the second closes it, the info panel reopens at the new level and the header's
// experience rises only after the close. Then the window is closed.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/collection/cardinfo/card_level_up_ui.h"
#include "ui/collection/cardinfo/info_panel_ui.h"
#include "ui/collection/deck/deck_building_page.h"
#include "ui/menu/header/header_stats.h"
#include "ui/menu/levelup/level_up_ui.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools::CardLevelUpWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using nlohmann::json;
using Game::Testing::TempFolder;

// The demo record with copies of card 76 for its next level and the gold for it.
json Record(const Testing::OnlineRules& rules, int32_t level, int32_t copies, int32_t gold, int32_t experience) {
    // Card 76 is fixed here because the level-up request path names it too; only the card's level,
    // its copies, the gold and the experience differ between the login record and the reply's.
    return Testing::RecordWithCard(rules, 76, level, copies, gold, experience);
}

// The steps are queued on the client first and run inside client.Run(). They mostly store what
// they see in locals captured by reference, and the expectations compare those values once the
// window has closed.
TEST(CardLevelUpWindowTest, UpgradeFromTheInfoPanelPlaysTheLevelUpAndTheExperienceFliesInOnClose) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    const Testing::OnlineRules rules;
    Testing::AnswerStartUp(server);
    Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
    // The login hands out session token S1, which is also part of the level-up path below; the two
    // must stay the same or the upgrade request would not match its prepared answer.
    server.Standing("authenticate", Answer::Json({{"Player", Record(rules, 0, 10, 1000, 0)}, {"sessionToken", "S1"},
                                                  {"LoginResult", "Normal"}}));
    // Kept in one variable because the same path registers the answer and later counts the
    // requests made to it.
    const std::string levelUp = "player/S1/levelupcard/76/False";
    // Measured against the login record, the upgrade takes the card from level 0 to 1, uses all 10
    // copies and 20 gold (1000 to 980) and earns 5 experience, the 5 expected in the header at the
    // end.
    server.Standing(levelUp, Answer::Json({{"Succeeded", true}, {"PlayerLeveledUp", false},
                                           {"Player", Record(rules, 1, 0, 980, 5)}, {"achievementPayloads", json::array()}}));

    // The folder and the server are declared before the client, so they are destroyed after it;
    // the client is set up with both.
    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 7));
    // The flags start false and the totals at -1, so a run that ends before the later steps fails
    // the expectations on them instead of passing on untouched values.
    bool rowsDrawn = false, skippedStillShown = false, reopened = false;
    std::string xpShownBefore, xpShownSkipped, xpShownAfter;
    int32_t xpAtStart = -1, xpAfter = -1;
    std::string levelAfter;
    // Each of these lookups gives null when the part is absent or of another class. The first step
    // waits until they all succeed, which lets the later steps dereference them unchecked.
    const auto deckOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::DeckBuildingPage*>(f.menu()->deckBuilder.get()); };
    const auto panelOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::InfoPanelScreen*>(f.menu()->infoPanel.get()); };
    const auto headerOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::HeaderStats*>(Game::HeaderStatAnimationUI::instance(f.engine())); };
    // Dereferences the panel without a check, so it may be called only once panelOf has returned
    // non-null.
    const auto screenOf = [&](Testing::ClientFrame& f) { return panelOf(f)->cardLevelUpUI.get(); };
    client
        .When("the main menu standing with the deck page, the info panel and the header",
              [&](Testing::ClientFrame& f) {
                  // The order matters: && stops at the first false, so the panel is known to exist
                  // before screenOf reads through it, and the deck page before its card list is
                  // looked at.
                  return f.MenuStands() && deckOf(f) && panelOf(f) && screenOf(f) && headerOf(f) &&
                         !deckOf(f)->spellTab()->deckCards.empty();
              },
              [&](Testing::ClientFrame& f) {
                  // Taken before any click, as the baseline for the total read after the level-up
                  // has closed.
                  xpAtStart = headerOf(f)->xpVisualTotal();
                  f.Click(f.menu()->pageButtons[1]->object());
              })
        .Then("the deck page", {.atLeast = 40},
              [&](Testing::ClientFrame& f) { f.Click(deckOf(f)->spellTab()->deckCards[1]->object()); })
        .Then("the tile's info panel", {.atLeast = 30}, [&](Testing::ClientFrame& f) {
            // Without a displayed panel the window is closed at once, leaving rowsDrawn and
            // reopened false.
            Game::InfoPanelScreen* panel = panelOf(f);
            // The tile opened nothing: the expectations below say so.
            if (!panel->disabler->IsDisplayed()) return f.CloseWindow();
            // The first row drawn in the damage tint.
            const Platform::Texture shot = f.Screenshot();
            const glm::vec2 row = Testing::MiddleOf(panel->statRows[0]->object());
            // The row's middle is measured from the bottom and the shot's rows from the top, hence
            // the flip; the + 10 then reads ten pixels below the middle. In a shot 960 high, a
            // middle at y = 300 gives row 960 - 1 - 300 + 10 = 669.
            const uint32_t pixel = shot.PixelAt(static_cast<int>(row.x), shot.height - 1 - static_cast<int>(row.y) + 10);
            // Passes when the top byte is 125 to 155 and the next one 36 to 66. The casts to int
            // come before the subtraction because in uint32_t a value such as 130 - 140 would wrap
            // to a huge number instead of giving -10.
            rowsDrawn = std::abs(static_cast<int>((pixel >> 24) & 0xFF) - 140) < 16 &&
                        std::abs(static_cast<int>((pixel >> 16) & 0xFF) - 51) < 16;
        })
        .Then("the panel's upgrade button", {}, [&](Testing::ClientFrame& f) {
            // Read before the press, so that it holds the text from before the server's reply can
            // change anything.
            xpShownBefore = headerOf(f)->xpText->text();
            f.Click(panelOf(f)->upgradeButton->object());
        })
        .Then("the card level-up screen",
              {.until = [&](Testing::ClientFrame& f) { return screenOf(f)->disabler->IsDisplayed(); }, .atMost = 200})
        .Then("a moment on the level-up", {.atLeast = 5},
              [&](Testing::ClientFrame& f) { f.Click(*screenOf(f)->disabler->disabler); })
        .Then("the first tap's skip", {.atLeast = 5}, [&](Testing::ClientFrame& f) {
            // Both values are read before the second tap, since that tap closes the screen and
            // lets the experience reach the header.
            skippedStillShown = screenOf(f)->disabler->IsDisplayed();
            xpShownSkipped = headerOf(f)->xpText->text();
            f.Click(*screenOf(f)->disabler->disabler);
        })
        .Then("the second tap's close", {.atLeast = 80}, [&](Testing::ClientFrame& f) {
            Game::HeaderStats* header = headerOf(f);
            // The total is a number and can be checked exactly against the start; the label's text
            // is only compared for having changed.
            xpAfter = header->xpVisualTotal();
            xpShownAfter = header->xpText->text();
            // Both halves are needed: a panel displayed while the level-up screen is still up does
            // not count as reopened.
            reopened = panelOf(f)->disabler->IsDisplayed() && !screenOf(f)->disabler->IsDisplayed();
            levelAfter = panelOf(f)->rankLabel->text();
            f.CloseWindow();
        });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    // An expectation and not an assertion, so the checks below still run and show how far an
    // unfinished run came.
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_TRUE(rowsDrawn) << "the info panel's first stat row drawn";
    // The two taps on the level-up screen must not send the upgrade again.
    EXPECT_EQ(server.RequestsTo(levelUp).size(), 1u) << "one press, one level-up";
    EXPECT_TRUE(skippedStillShown) << "the first tap skips";
    EXPECT_EQ(xpShownSkipped, xpShownBefore) << "no experience shown before the close";
    EXPECT_NE(xpShownAfter, xpShownBefore) << "the experience shown after the close";
    EXPECT_EQ(xpAfter, xpAtStart + 5) << "the earned experience in the header after the close";
    EXPECT_TRUE(reopened);
    // The record counts card levels from zero and the panel from one, so the reply's level 1 reads
    // "Level 2".
    EXPECT_EQ(levelAfter, "Level 2");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::CardLevelUpWindow

namespace Quarrystone::Drovn::Tools::CardLevelUpWindow {
namespace {

// The card's upgrade that also raises the player's level: after the card level-up is closed the
// header's experience fills, and the player level-up screen follows with the new level and the
// castle's stats of that level; a tap once its show has ended closes it.
TEST(CardLevelUpWindowTest, AnUpgradeThatRaisesThePlayersLevelShowsThePlayerLevelUpAfterTheCard) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    const Testing::OnlineRules rules;
    Testing::AnswerStartUp(server);
    Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
    // The player starts with 15 experience here, not 0 as in the test above.
    server.Standing("authenticate", Answer::Json({{"Player", Record(rules, 0, 10, 1000, 15)}, {"sessionToken", "S1"},
                                                  {"LoginResult", "Normal"}}));
    // The experience falls from 15 to 0 because the player has moved on to a new level.
    json raised = Record(rules, 1, 0, 980, 0);
    // Record takes no player level, so it is written into the json afterwards. It has to agree
    // with the reply's PlayerLeveledUp flag.
    raised["PlayerProgress"]["Level"] = 1;
    const std::string levelUp = "player/S1/levelupcard/76/False";
    server.Standing(levelUp, Answer::Json({{"Succeeded", true}, {"PlayerLeveledUp", true}, {"Player", raised},
                                           {"achievementPayloads", json::array()}}));

    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 7));
    std::string shownLevel, castleHealth;
    bool closed = false;
    const auto deckOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::DeckBuildingPage*>(f.menu()->deckBuilder.get()); };
    const auto panelOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::InfoPanelScreen*>(f.menu()->infoPanel.get()); };
    const auto cardScreenOf = [&](Testing::ClientFrame& f) { return panelOf(f)->cardLevelUpUI.get(); };
    const auto levelUpOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::LevelUpScreen*>(f.menu()->levelUpUI.get()); };
    // Accepts a missing screen as not shown, so it can serve as a wait condition and also as the
    // check after the closing tap.
    const auto levelUpShown = [&](Testing::ClientFrame& f) { return levelUpOf(f) && levelUpOf(f)->disabler->IsDisplayed(); };
    client
        .When("the main menu standing with the deck page, the info panel and the level-up screen",
              [&](Testing::ClientFrame& f) {
                  // Also waits for the player level-up screen, because the step that follows its
                  // show reads sequenceComplete through the pointer without a check.
                  return f.MenuStands() && deckOf(f) && panelOf(f) && cardScreenOf(f) && levelUpOf(f) &&
                         !deckOf(f)->spellTab()->deckCards.empty();
              },
              [&](Testing::ClientFrame& f) { f.Click(f.menu()->pageButtons[1]->object()); })
        .Then("the deck page", {.atLeast = 40},
              [&](Testing::ClientFrame& f) { f.Click(deckOf(f)->spellTab()->deckCards[1]->object()); })
        .Then("the tile's info panel", {.atLeast = 30, .until = [&](Testing::ClientFrame& f) { return panelOf(f)->disabler->IsDisplayed(); }},
              [&](Testing::ClientFrame& f) { f.Click(panelOf(f)->upgradeButton->object()); })
        .Then("the card level-up screen",
              {.until = [&](Testing::ClientFrame& f) { return cardScreenOf(f)->disabler->IsDisplayed(); }, .atMost = 200})
        .Then("a moment on the card level-up", {.atLeast = 5}, [&](Testing::ClientFrame& f) { f.Click(*cardScreenOf(f)->disabler->disabler); })
        .Then("the skip", {.atLeast = 5}, [&](Testing::ClientFrame& f) { f.Click(*cardScreenOf(f)->disabler->disabler); })
        .Then("the player level-up screen", {.until = levelUpShown, .atMost = 400})
        .Then("its show to the end", {.until = [&](Testing::ClientFrame& f) { return levelUpOf(f)->sequenceComplete; }, .atMost = 600},
              [&](Testing::ClientFrame& f) {
                  Game::LevelUpScreen* screen = levelUpOf(f);
                  // The labels are read before the click, while the screen is still up with its
                  // show ended.
                  shownLevel = screen->playerLevelLabel->text();
                  castleHealth = screen->castleHealthLabel->text();
                  f.Click(*screen->disabler->disabler);
              })
        .Then("the tap's close", {.atLeast = 20}, [&](Testing::ClientFrame& f) {
            // The tap is given at least 20 frames to take effect before the screen is looked at
            // again.
            closed = !levelUpShown(f);
            f.CloseWindow();
        });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report();
    EXPECT_EQ(server.RequestsTo(levelUp).size(), 1u);
    // The player's level also counts from zero in the record: 1 is displayed as "2".
    EXPECT_EQ(shownLevel, "2") << "the new display level";
    // Both checks are needed, since an empty label would pass the comparison with "0". The exact
    // health is left open; the label only has to be filled with something other than zero.
    EXPECT_FALSE(castleHealth.empty());
    EXPECT_NE(castleHealth, "0");
    EXPECT_TRUE(closed) << "a tap after the show closes the screen";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::CardLevelUpWindow
