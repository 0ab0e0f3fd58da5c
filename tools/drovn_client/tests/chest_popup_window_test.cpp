// drovn-client in its window, online against the fake game server: the player taps an unlocked
// chest on the battle page; the chest drops and opens in placeholder art while the open request
// is answered; clicks reveal the gold, then a card whose face is drawn, then a draft pick made by
// clicking an option; the last click closes the popup and sends the pick.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/shop/chest_popup/chest_reward_popup.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools::ChestPopupWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;

// One card entry of the server's reply. The same shape serves for a card handed out outright and
// for an option of a draft, and the card is marked as one the player already has.
json Card(int id, int rarity, int quantity) {
    return {{"CardId", id}, {"Rarity", rarity}, {"Quantity", quantity}, {"NewCard", false}};
}

// The steps below only describe the run, and nothing in them happens before client.Run(). They
// share one frame counter, settle, which is never set back, so a test such as settle % 10 == 0
// spaces out the clicks but does not count frames from the start of its step.
TEST(ChestPopupWindowTest, AnOpenedChestRevealsGoldACardAndADraftPickByClicks) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    const Testing::OnlineRules rules;
    Testing::AnswerStartUp(server);
    // The stock login reply is taken apart as JSON, changed and put back under authenticate, so
    // that the player already holds the chest when the menu first reads the record.
    Answer login = Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
    json reply = json::parse(login.reply.body);
    json& progress = reply["Player"]["PlayerProgress"];
    progress["Gold"] = 500;
    // The array has one entry per slot. Slot 0 holds a chest whose unlocking ended in the past, so
    // no waiting time is left on it, and the three nulls are empty slots.
    progress["CurrentChests"] = {{{"Rarity", 1}, {"Tier", 0}, {"IsUnlocking", true}, {"OpenTargetTime", "2020-01-01T00:00:00Z"}},
                                 nullptr, nullptr, nullptr};
    server.Standing("authenticate", Answer::Json(reply));
    // The player after the opening is a copy of the edited login player, so it has to be taken
    // after the edits above. The gold agrees with the reward below: 500 + 40 = 540, and the chest
    // has left its slot.
    json opened = reply["Player"];
    opened["PlayerProgress"]["Gold"] = 540;
    opened["PlayerProgress"]["CurrentChests"] = {nullptr, nullptr, nullptr, nullptr};
    // The 0 in the path is the index of the chest's slot, the one filled above and clicked below
    // as Slot0. Both paths are kept in variables because they are used again to count the
    // requests.
    const std::string open = "player/S1/openchest/0/False", draft = "player/S1/draftselection";
    // The reward has three parts: 40 gold, one card, and one choice between two cards. They are
    // the three face-down cards that the steps below wait for, and they are turned in that order.
    server.Standing(open, Answer::Json({{"Succeeded", true},
                                        {"ChestId", 1},
                                        {"Player", opened},
                                        {"Reward",
                                         {{"ChestId", 1},
                                          {"Gold", 40},
                                          {"CardRewards", {Card(52, 0, 2)}},
                                          {"CardRewardChoices", {{Card(80, 0, 1)}, {Card(74, 0, 1)}}}}}}));
    server.Standing(draft, Answer::Json({{"Player", opened}}));

    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 8));
    // Counts up only in frames where the conditions written before it hold, since it stands behind
    // them in each && or || chain.
    int settle = 0;
    std::string goldName;
    bool faceDrawn = false, shownOnOpen = false;
    // Gives null until the player's coordinator, the menu and its battle screen exist. Only the
    // first step checks for that; the later ones use the pointer straight away, as they are
    // reached only after the first has found the popup.
    const auto popupOf = [](Testing::ClientFrame& f) -> Game::ChestRewardPopup* {
        Game::PlayerModelCoordinator* pmc = f.pmc();
        Game::MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
        return menu && menu->battleScreen ? dynamic_cast<Game::ChestRewardPopup*>(menu->chestPopupUI.get()) : nullptr;
    };
    // A click on the layer behind the popup, not on a card. It turns the next card and, at the
    // end, closes the popup.
    const auto tap = [&](Testing::ClientFrame& f) { f.QuickClick(*popupOf(f)->disabler->disabler); };
    // Still turning or counting: the next click waits.
    const auto resting = [&](Testing::ClientFrame& f) {
        const Game::ChestRewardPopup* popup = popupOf(f);
        return !popup->cardFlipping && !popup->chestOpening && !popup->chestDropping && !popup->waitingForReward &&
               !popup->autoFlipPending;
    };
    client
        .When("the chest's slot opening the popup",
              [&](Testing::ClientFrame& f) {
                  // The counter stays at 0 until the popup exists and the sign-in is done, then
                  // nine more frames are let pass. The slot is clicked at counts 10, 40, 70 and so
                  // on, so a click that does not bring up the popup is tried again thirty frames
                  // later.
                  Game::ChestRewardPopup* popup = popupOf(f);
                  if (!popup || !f.pmc()->mainMenu->socialAuthDone || ++settle < 10) return false;
                  Platform::GameObject* slot = Testing::FindNamed(f.pmc()->mainMenu->battleScreen->object(), "Slot0");
                  if (!slot || settle % 30 != 10) return false;
                  f.QuickClick(*slot);
                  if (!popup->disabler->IsDisplayed()) return false;
                  // Read in the same frame as the click that opened the popup, because the drop is
                  // soon over. Any of the three states will do, since the animation may already
                  // have moved on.
                  shownOnOpen = popup->chestDropping || popup->chestOpening || !popup->faceDownCards.empty();
                  return true;
              })
        .When("the three cards dealt",
              [&](Testing::ClientFrame& f) { return resting(f) && popupOf(f)->faceDownCards.size() == 3 && ++settle % 10 == 0; }, tap)
        .When("the gold shown",
              [&](Testing::ClientFrame& f) {
                  // The tap is repeated only while all three cards lie face down. With fewer left
                  // the first card has already been turned, and another tap could carry the popup
                  // past the gold before its name is read.
                  if (!popupOf(f)->goldDisplayed) {
                      // A click not yet delivered.
                      if (resting(f) && popupOf(f)->faceDownCards.size() == 3 && ++settle % 40 == 0) tap(f);
                      return false;
                  }
                  return resting(f) && ++settle % 10 == 0;
              },
              [&](Testing::ClientFrame& f) {
                  // The name is read before the tap, since the tap moves the popup on to the next
                  // card.
                  goldName = popupOf(f)->cardNameLabel->text();
                  tap(f);
              })
        .When("the card shown",
              [&](Testing::ClientFrame& f) { return popupOf(f)->cardDiff.empty() && resting(f) && ++settle % 10 == 0; },
              [&](Testing::ClientFrame& f) {
                  // One screenshot serves both samples, so they come from the same picture.
                  const Platform::Texture shot = f.Screenshot();
                  const glm::vec2 face = Testing::MiddleOf(popupOf(f)->cardFace->object());
                  const glm::vec2 corner{4, 4};
                  // The y coordinate is turned over to find the row in the screenshot: with a
                  // height of 600, a point at y 4 is read from row 595.
                  const auto at = [&](glm::vec2 p) { return shot.PixelAt(static_cast<int>(p.x), shot.height - 1 - static_cast<int>(p.y)); };
                  // The middle of the face is compared with a point near the window's corner,
                  // which needs no fixed colour for the art.
                  faceDrawn = at(face) != at(corner);
                  tap(f);
              })
        .When("the draft's two options",
              [&](Testing::ClientFrame& f) {
                  Game::ChestRewardPopup* popup = popupOf(f);
                  // Both options have to be there and the second has to accept clicks, otherwise
                  // the click would be lost and the pick would stay pending.
                  if (!popup->draftSelectionPending || popup->draftChoiceButtons.size() != 2) return false;
                  return popup->draftChoiceButtons[1] && popup->draftChoiceButtons[1]->button->interactable && ++settle % 10 == 0;
              },
              [&](Testing::ClientFrame& f) { f.QuickClick(popupOf(f)->draftChoiceButtons[1]->object()); })
        .When("the pick made",
              [&](Testing::ClientFrame& f) {
                  return !popupOf(f)->draftSelectionPending && resting(f) && popupOf(f)->cardDiff.empty() && ++settle % 10 == 0;
              },
              tap)
        .When("the popup closed",
              [&](Testing::ClientFrame& f) {
                  // A tap that did not close the popup is repeated at every fortieth count, and
                  // only while nothing is moving.
                  if (!popupOf(f)->disabler->IsDisplayed()) return true;
                  if (resting(f) && ++settle % 40 == 0) tap(f);
                  return false;
              })
        .Then("the pick sent",
              {.until = [&](Testing::ClientFrame&) { return !server.RequestsTo(draft).empty(); }, .atMost = 400, .orGoOn = true},
              [](Testing::ClientFrame& f) { f.Quit(); });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
    EXPECT_TRUE(shownOnOpen);
    // The slot may have been clicked more than once, yet the chest is to be opened by a single
    // request.
    EXPECT_EQ(server.RequestsTo(open).size(), 1u);
    EXPECT_EQ(goldName, "Gold");
    EXPECT_TRUE(faceDrawn);
    // The size is asserted, not just expected, because the next line reads the first element.
    const auto sent = server.RequestsTo(draft);
    ASSERT_EQ(sent.size(), 1u);
    // There was one draft, and its second option was clicked, which has index 1 counting from
    // zero.
    EXPECT_EQ(sent[0].Field("draftChoices"), "[[1]]");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::ChestPopupWindow
