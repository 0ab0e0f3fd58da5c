// drovn-client in its window: a clan member on the clan page sees a clan mate's card request from
// the fake chat server as a row, holds the mouse on its donate button for 1.2 s and the fake game
// server receives one donation, whose reply fills the request; the hub's request button then
// opens the card request picker, a click on a tile opens its panel and the panel's request button
// sends the request over the clan chat.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "coordinators/live/tests/support/fake_chat_server.h"
#include "rules/json/record.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/clan/donations/donation_request_row.h"
#include "ui/clan/donations/donation_selection.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/clan/page/clan_page.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::FakeChatServer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
namespace SDD = Drovn::SharedDataDefinitions;

// The request row on screen, if any.
Game::DonationRequestMessageUI* DonationsRow(Game::ClanHub& hub) {
    // The list can be null; that counts as no row, so callers test one result for both cases.
    if (!hub.list) return nullptr;
    // The list holds entries of more than one kind, so the cast picks out the request rows, and
    // rows that are inactive in the hierarchy are passed over. The first match wins. The pointer
    // is borrowed from the list's Ref, which is why the steps below look the row up again each
    // time rather than keep it from frame to frame.
    for (const Platform::Ref<Game::VirtualListEntry>& row : hub.list->entryUIs)
        if (auto* r = dynamic_cast<Game::DonationRequestMessageUI*>(row.get()); r && r->object().ActiveInHierarchy()) return r;
    return nullptr;
}

// The two servers are members, so each test gets fresh ones, and they outlive the client window,
// which is a local of the test body.
class ClanDonationsClientWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Testing::UseWindowDrivers(); }
    FakeGameServer server;
    FakeChatServer chat;
};

// The chain below only declares the steps; they run inside client.Run(). The lambdas capture the
// locals by reference, so each step leaves what it saw in them and the expectations read them
// after the run. Initial values are chosen so that a step that was not reached fails its check.
TEST_F(ClanDonationsClientWindow, AHeldDonateButtonGivesOneCopyAndThePickersRequestGoesOverTheChat) {
    TempFolder data;
    // Offline: the demonstration player, made a clan member below.
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 3));
    // The session string has to be the same here, in the player's coordinator, in the donation
    // path and in the answers set up on the game server.
    chat.sessionToken = "session-1";
    // Stays 0 when no card passes the filter in the menu step, which the assertion after the run
    // reports.
    int32_t cardId = 0;
    double pressedAt = 0;
    // Holds the session and the id "d1" of the request built below; if either changes on one side
    // only, the counts taken by this path no longer match.
    const std::string donatePath = "player/session-1/donatecards/d1/1";
    std::string receivedAfterHold, receivedAfterReply;
    size_t donationsAtRelease = 0;
    int32_t pageShown = -1;
    std::string footerState;   // what the hub held while the row was awaited
    SDD::ClanMessage request_;   // the mate's request, sent once the chat is up
    bool pickerOpened = false, panelOpened = false, pickerClosed = false;
    SDD::ClanMessage sent;
    const auto pageOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::ClanPage*>(f.menu()->clanScreen.get()); };
    // Null until the page and its hub exist. The menu step waits for it, so the later steps
    // dereference the result without a check.
    const auto hubOf = [&](Testing::ClientFrame& f) {
        Game::ClanPage* page = pageOf(f);
        return page ? dynamic_cast<Game::ClanHub*>(page->clanHub.get()) : nullptr;
    };
    // Dereferences the page unchecked, so it must follow a hubOf that was not null; the menu
    // step's condition keeps that order through its short-circuit.
    const auto pickerOf = [&](Testing::ClientFrame& f) { return pageOf(f)->donationSelectionUI.get(); };
    // The row's donate button while it shows, else null.
    const auto donateButtonOf = [&](Testing::ClientFrame& f) -> Platform::GameObject* {
        Game::DonationRequestMessageUI* row = DonationsRow(*hubOf(f));
        return row && row->donateButton && row->donateButton->ActiveInHierarchy() ? row->donateButton.get() : nullptr;
    };
    // The fake chat server gets its turn on every frame, since the steps wait on messages in both
    // directions.
    client.EachFrame([&](Testing::ClientFrame&) { chat.Pump(); })
        .ToMenu([&](Testing::ClientFrame& f) { return hubOf(f) && pickerOf(f); },
                [&](Testing::ClientFrame& f) {
                    // The player joins a clan at level 3 with copies of a troop card; the game
                    // server would hand out the session and the chat token.
                    Game::GameMaster* master = f.master();
                    Game::PlayerModelCoordinator* pmc = f.pmc();
                    SDD::Player& player = *pmc->player;
                    player.ClanID = "clan-1";
                    player.PublicProfileID = "pp-1";
                    player.PlayerProgress->Level = 3;
                    player.NextDonationRequestTime = DateTime();
                    pmc->sessionToken = "session-1";
                    // Taken by reference, so the new quantity lands on the player's own card. The
                    // loop stops at the first card that fits.
                    for (SDD::Card& card : *player.PlayerProgress->Cards) {
                        const SDD::MetaCardRule* meta = master->MetaRuleset->GetCardRule(card.CardId);
                        const SDD::CardRule* battle = master->BattleRuleset ? master->BattleRuleset->GetCardRule(card.CardId) : nullptr;
                        // Both rule sets must know the card: the battle rules give its type and
                        // rarity, the meta rules say whether it is playable.
                        if (meta && battle && battle->CardType == SDD::CardType::Troop && battle->Rarity != SDD::Rarity::Heroic &&
                            master->MetaRuleset->IsCardPlayable(card.CardId)) {
                            card.Quantity = 5;
                            cardId = card.CardId;
                            break;
                        }
                    }
                    // Works on the master's own rule set in place, creating the clan rules when
                    // there are none.
                    SDD::ClanRuleset& rules = master->MetaRuleset->clanRuleset ? *master->MetaRuleset->clanRuleset
                                                                               : master->MetaRuleset->clanRuleset.emplace();
                    rules.donationLimitByTier = std::vector<int32_t>{100};
                    // The same limit for all five rarities, so the 6 expected at the end does not
                    // depend on which card the loop picked.
                    rules.commonCardRequestLimitByTier = rules.uncommonCardRequestLimitByTier = rules.rareCardRequestLimitByTier =
                        rules.ulmogCardRequestLimitByTier = rules.heroicCardRequestLimitByTier = std::vector<int32_t>{6};
                    // The player has only just been put in the clan, so no waiting time after a
                    // clan change may hold the donation back.
                    rules.ClanChangeDonationCooldown = 0;
                    SDD::ClanMessage request;
                    request.messageType = SDD::ClanMessageType::DonationRequest;
                    request.id = "d1";
                    request.InitiatingPlayer = "pp-2";
                    request.PlayerName = "Bo";
                    request.CardRequest = cardId;
                    // One copy fills the request: the row ends at "1/1", and a button still held
                    // has nothing more to give.
                    request.TotalAllowed = 1;
                    // Both records are turned into JSON at this point, so this must come after the
                    // changes to the player and the request above.
                    server.AnswerDonations("session-1", nlohmann::json::parse(request.ToString()),
                                           nlohmann::json::parse(Json::WriteJson(player)));
                    // The page is set up again only once the player has a clan and a session; the
                    // chat token follows.
                    f.menu()->clanScreen->Initialize(pmc);
                    pmc->GotClanChatToken(chat.Token(), "session-1");
                    // Kept outside the step because the card is known only here, while the message
                    // can go out only when the chat is available.
                    request_ = request;
                })
        .Then("the clan chat available",
              {.until = [](Testing::ClientFrame& f) { return f.pmc()->ClanChatIsAvailable(); }, .atMost = 400},
              [&](Testing::ClientFrame& f) {
                  chat.Push(request_);
                  SDD::ClanMessage beat;
                  beat.messageType = SDD::ClanMessageType::HeartBeat;
                  chat.Push(beat);
                  f.Click(f.menu()->pageButtons[3]->object());
              })
        .Then("the hub's request row with its donate button",
              {.atLeast = 40,
               .until =
                   [&](Testing::ClientFrame& f) {
                       Game::ClanHub* hub = hubOf(f);
                       Game::DonationRequestMessageUI* row = DonationsRow(*hub);
                       // Rewritten on every frame of the wait, so after a timeout it still holds
                       // the last state, for example "page 3 data 1 rows 1 row 0 ready 1 active 1"
                       // when an entry exists but no request row is showing.
                       footerState = "page " + std::to_string(f.menu()->currentPage) + " data " +
                                     std::to_string(hub->donationRequestData.size()) + " rows " +
                                     std::to_string(hub->list ? hub->list->entryUIs.size() : 0) + " row " +
                                     std::to_string(row != nullptr) + " ready " + std::to_string(hub->readyForNewMessages) +
                                     " active " + std::to_string(hub->object().ActiveInHierarchy());
                       return donateButtonOf(f) != nullptr;
                   },
               .atMost = 400},
              [&](Testing::ClientFrame& f) {
                  pageShown = f.menu()->currentPage;
                  // The mouse goes down on the donate button and stays down.
                  f.Press(Testing::MiddleOf(*donateButtonOf(f)));
                  // Read from the same unscaled clock that the next step compares with, so a press
                  // at 10.0 is released at 11.2 or on the first frame after it.
                  pressedAt = f.engine().time().UnscaledNow();
              })
        .When("the donate button held 1.2 s",
              [&](Testing::ClientFrame& f) { return f.engine().time().UnscaledNow() >= pressedAt + 1.2; },
              [&](Testing::ClientFrame& f) {
                  Game::DonationRequestMessageUI* row = DonationsRow(*hubOf(f));
                  if (row) receivedAfterHold = row->donationsReceivedText->text();
                  // Counted before the mouse is let go, so a 1 here shows that the hold itself
                  // gave the card and not the release.
                  donationsAtRelease = server.RequestsTo(donatePath).size();
                  // The mouse is released even when the row or its button is gone, then at the
                  // origin.
                  f.Release(row && row->donateButton ? Testing::MiddleOf(*row->donateButton) : glm::vec2{});
              })
        .Then("the donation's reply filling the request",
              {.atLeast = 20,
               .until =
                   [&](Testing::ClientFrame& f) {
                       Game::DonationRequestMessageUI* row = DonationsRow(*hubOf(f));
                       return row && row->totalDonated == 1;
                   },
               .atMost = 400},
              [&](Testing::ClientFrame& f) {
                  receivedAfterReply = DonationsRow(*hubOf(f))->donationsReceivedText->text();
                  f.Click(*hubOf(f)->requestButton);
              })
        .Then("the picker's tile of the card",
              {.atLeast = 12,
               .until =
                   [&](Testing::ClientFrame& f) {
                       Game::DonationSelectionUI* picker = pickerOf(f);
                       if (!picker->object().ActiveInHierarchy() || picker->cards.empty()) return false;
                       // Set before the search for the tile, so a failure tells a picker that
                       // never opened from one that lacks the card.
                       pickerOpened = true;
                       return std::any_of(picker->cards.begin(), picker->cards.end(),
                                          [&](const auto& tile) { return tile && tile->cardId == cardId; });
                   },
               .atMost = 400},
              [&](Testing::ClientFrame& f) {
                  for (const auto& tile : pickerOf(f)->cards)
                      if (tile && tile->cardId == cardId) return f.Click(tile->object());
              })
        .Then("the tile's panel with its request button",
              {.atLeast = 12,
               .until =
                   [&](Testing::ClientFrame& f) {
                       Game::DonationSelectionUI* picker = pickerOf(f);
                       if (!picker->cardSelectionUI->object().ActiveInHierarchy()) return false;
                       // Only recorded, not waited for: a panel opened for another card still lets
                       // the run go on and fails the expectation instead of timing out.
                       panelOpened = picker->selectedCard == cardId;
                       return Testing::FindNamed(picker->cardSelectionUI->object(), "Request") != nullptr;
                   },
               .atMost = 400},
              [&](Testing::ClientFrame& f) { f.Click(*Testing::FindNamed(pickerOf(f)->cardSelectionUI->object(), "Request")); })
        .Then("the request over the clan chat",
              {.until = [&](Testing::ClientFrame&) { return !chat.FramesOfType(SDD::ClanMessageType::DonationRequest).empty(); },
               .atMost = 60,
               .orGoOn = true},
              [&](Testing::ClientFrame& f) {
                  const auto requests = chat.FramesOfType(SDD::ClanMessageType::DonationRequest);
                  // This step also runs when the wait ran out, so there may be no frame; `sent`
                  // then stays empty and the card check fails.
                  if (!requests.empty() && requests.back().message) sent = *requests.back().message;
                  pickerClosed = !pickerOf(f)->object().ActiveInHierarchy();
                  f.CloseWindow();
              });
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    EXPECT_TRUE(client.Finished()) << client.Report() << footerState;
    ASSERT_NE(cardId, 0) << "the demonstration player owns a troop card";
    EXPECT_EQ(pageShown, 3) << "the footer's clan button showed the hub with the request row";
    EXPECT_EQ(donationsAtRelease, 1u) << "the hold donated at its delay, before the release";
    // Counted again over the whole run, so a second donation sent after the release would show up
    // here.
    EXPECT_EQ(server.RequestsTo(donatePath).size(), 1u) << "one donation: the request was full after it";
    EXPECT_EQ(receivedAfterReply, "1/1") << "the reply's request filled the row";
    EXPECT_TRUE(pickerOpened) << "the hub's request button opened the picker with its tiles";
    EXPECT_TRUE(panelOpened) << "the tile's click selected it and opened its panel";
    EXPECT_EQ(sent.CardRequest, cardId);
    EXPECT_EQ(sent.TotalAllowed, 6) << "the tier's limit for the card's rarity";
    EXPECT_TRUE(pickerClosed);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools
