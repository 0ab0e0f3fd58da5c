// drovn-client in its window: a clan member on the clan page sees a clan mate's card request from
// the fake chat server as a row, holds the mouse on its donate button for 1.2 s and the fake game
// server receives one donation, whose reply fills the request; the hub's request button then
// opens the card request picker, a click on a tile opens its panel and the panel's request button
// sends the request over the clan chat.

#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "coordinators/tests/support/fake_chat_server.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "rules/json/record.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/clan/donations/donation_request_row.h"
#include "ui/clan/donations/donation_selection.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/clan/page/clan_page.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/testing/sdl_events.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::FakeChatServer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
namespace ScreenTesting = Game::ScreenTesting;
namespace SDD = Drovn::SharedDataDefinitions;

// The request row on screen, if any.
Game::DonationRequestMessageUI* DonationsRow(Game::ClanHub& hub) {
    if (!hub.list) return nullptr;
    for (const Platform::Ref<Game::VirtualListEntry>& row : hub.list->entryUIs)
        if (auto* r = dynamic_cast<Game::DonationRequestMessageUI*>(row.get()); r && r->object().ActiveInHierarchy()) return r;
    return nullptr;
}

class ClanDonationsClientWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Testing::UseWindowDrivers(); }
    FakeGameServer server;
    FakeChatServer chat;
};

TEST_F(ClanDonationsClientWindow, AHeldDonateButtonGivesOneCopyAndThePickersRequestGoesOverTheChat) {
    TempFolder data;
    // Offline: the demonstration player, made a clan member below.
    ClientOptions options = Testing::OfflineWindowOptions(data.path(), server, 3);
    chat.sessionToken = "session-1";
    enum class Step { Menu, Joined, Footer, Holding, Donated, Picker, Panel, Sent, Closed } step = Step::Menu;
    int frames = 0;
    int32_t cardId = 0;
    double pressedAt = 0;
    const std::string donatePath = "player/session-1/donatecards/d1/1";
    std::string receivedAfterHold, receivedAfterReply;
    size_t donationsAtRelease = 0;
    int32_t pageShown = -1;
    std::string footerState;   // what the hub held while the row was awaited
    SDD::ClanMessage request_;   // the mate's request, sent once the chat is up
    int stuckAt = -1;   // the step that timed out
    bool pickerOpened = false, panelOpened = false, pickerClosed = false;
    SDD::ClanMessage sent;
    Testing::WindowClick clicks;
    const auto click = [&](Platform::SdlEngine& window, Platform::GameObject& at) { clicks.At(window, Testing::MiddleOf(at)); };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        chat.Pump();
        if (clicks.Release(window)) return;
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        Game::PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
        auto* menu = pmc ? dynamic_cast<Game::MainMenu*>(pmc->mainMenu.get()) : nullptr;
        auto* page = menu ? dynamic_cast<Game::ClanPage*>(menu->clanScreen.get()) : nullptr;
        auto* hub = page ? dynamic_cast<Game::ClanHub*>(page->clanHub.get()) : nullptr;
        Game::DonationSelectionUI* picker = page ? page->donationSelectionUI.get() : nullptr;
        ++frames;
        const auto timedOut = [&] {
            if (frames < 400) return false;
            stuckAt = static_cast<int>(step);
            ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
            step = Step::Closed;
            return true;
        };
        switch (step) {
            case Step::Menu: {
                if (!hub || !picker || engine.time().UnscaledNow() < menu->startTime + menu->startDelay + 1) return;
                if (Testing::ClosingCardRelease(window, clicks, frames)) return;
                // The player joins a clan at level 3 with copies of a troop card; the game server
                // would hand out the session and the chat token.
                SDD::Player& player = *pmc->player;
                player.ClanID = "clan-1";
                player.PublicProfileID = "pp-1";
                player.PlayerProgress->Level = 3;
                player.NextDonationRequestTime = DateTime();
                pmc->sessionToken = "session-1";
                for (SDD::Card& card : *player.PlayerProgress->Cards) {
                    const SDD::MetaCardRule* meta = master->MetaRuleset->GetCardRule(card.CardId);
                    const SDD::CardRule* battle = master->BattleRuleset ? master->BattleRuleset->GetCardRule(card.CardId) : nullptr;
                    if (meta && battle && battle->CardType == SDD::CardType::Troop && battle->Rarity != SDD::Rarity::Heroic &&
                        master->MetaRuleset->IsCardPlayable(card.CardId)) {
                        card.Quantity = 5;
                        cardId = card.CardId;
                        break;
                    }
                }
                SDD::ClanRuleset& rules =
                    master->MetaRuleset->clanRuleset ? *master->MetaRuleset->clanRuleset : master->MetaRuleset->clanRuleset.emplace();
                rules.donationLimitByTier = std::vector<int32_t>{100};
                rules.commonCardRequestLimitByTier = rules.uncommonCardRequestLimitByTier = rules.rareCardRequestLimitByTier =
                    rules.ulmogCardRequestLimitByTier = rules.heroicCardRequestLimitByTier = std::vector<int32_t>{6};
                rules.ClanChangeDonationCooldown = 0;
                SDD::ClanMessage request;
                request.messageType = SDD::ClanMessageType::DonationRequest;
                request.id = "d1";
                request.InitiatingPlayer = "pp-2";
                request.PlayerName = "Bo";
                request.CardRequest = cardId;
                request.TotalAllowed = 1;
                server.AnswerDonations("session-1", nlohmann::json::parse(request.ToString()),
                                       nlohmann::json::parse(Json::WriteJson(player)));
                menu->clanScreen->Initialize(pmc);
                pmc->GotClanChatToken(chat.Token(), "session-1");
                request_ = request;
                frames = 0;
                step = Step::Joined;
                return;
            }
            case Step::Joined: {
                if (timedOut() || !pmc->ClanChatIsAvailable()) return;
                chat.Push(request_);
                SDD::ClanMessage beat;
                beat.messageType = SDD::ClanMessageType::HeartBeat;
                chat.Push(beat);
                click(window, menu->pageButtons[3]->object());
                frames = 0;
                step = Step::Footer;
                return;
            }
            case Step::Footer: {
                if (timedOut()) return;
                Game::DonationRequestMessageUI* row = DonationsRow(*hub);
                footerState = "page " + std::to_string(menu->currentPage) + " data " + std::to_string(hub->donationRequestData.size()) +
                        " rows " + std::to_string(hub->list ? hub->list->entryUIs.size() : 0) + " row " + std::to_string(row != nullptr) +
                        " ready " + std::to_string(hub->readyForNewMessages) + " active " + std::to_string(hub->object().ActiveInHierarchy());
                if (frames < 40 || !row || !row->donateButton || !row->donateButton->ActiveInHierarchy()) return;
                pageShown = menu->currentPage;
                // The mouse goes down on the donate button and stays down.
                const glm::vec2 at = Testing::MiddleOf(*row->donateButton);
                ScreenTesting::PushMouseMove(window, at);
                ScreenTesting::PushMouse(window, true, at);
                pressedAt = engine.time().UnscaledNow();
                frames = 0;
                step = Step::Holding;
                return;
            }
            case Step::Holding: {
                if (engine.time().UnscaledNow() < pressedAt + 1.2) return;
                Game::DonationRequestMessageUI* row = DonationsRow(*hub);
                if (row) receivedAfterHold = row->donationsReceivedText->text();
                donationsAtRelease = server.RequestsTo(donatePath).size();
                ScreenTesting::PushMouse(window, false, row && row->donateButton ? Testing::MiddleOf(*row->donateButton) : glm::vec2{});
                frames = 0;
                step = Step::Donated;
                return;
            }
            case Step::Donated: {
                if (timedOut()) return;
                Game::DonationRequestMessageUI* row = DonationsRow(*hub);
                if (!row || row->totalDonated != 1 || frames < 20) return;
                receivedAfterReply = row->donationsReceivedText->text();
                click(window, *hub->requestButton);
                frames = 0;
                step = Step::Picker;
                return;
            }
            case Step::Picker: {
                if (timedOut()) return;
                if (frames < 12 || !picker->object().ActiveInHierarchy() || picker->cards.empty()) return;
                pickerOpened = true;
                for (const auto& tile : picker->cards)
                    if (tile && tile->cardId == cardId) {
                        click(window, tile->object());
                        frames = 0;
                        step = Step::Panel;
                        return;
                    }
                timedOut();
                return;
            }
            case Step::Panel: {
                if (timedOut()) return;
                if (frames < 12 || !picker->cardSelectionUI->object().ActiveInHierarchy()) return;
                panelOpened = picker->selectedCard == cardId;
                Platform::GameObject* button = Testing::FindNamed(picker->cardSelectionUI->object(), "Request");
                if (!button) {
                    timedOut();
                    return;
                }
                click(window, *button);
                frames = 0;
                step = Step::Sent;
                return;
            }
            case Step::Sent: {
                const auto requests = chat.FramesOfType(SDD::ClanMessageType::DonationRequest);
                if (requests.empty() && frames < 60) return;
                if (!requests.empty() && requests.back().message) sent = *requests.back().message;
                pickerClosed = !picker->object().ActiveInHierarchy();
                ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
                step = Step::Closed;
                return;
            }
            case Step::Closed: return;
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    EXPECT_EQ(step, Step::Closed) << err.str();
    EXPECT_EQ(stuckAt, -1) << "the step that waited in vain (Menu 0, Joined 1, Footer 2, Holding 3, Donated 4, Picker 5, Panel 6): " << footerState;
    ASSERT_NE(cardId, 0) << "the demonstration player owns a troop card";
    EXPECT_EQ(pageShown, 3) << "the footer's clan button showed the hub with the request row";
    EXPECT_EQ(donationsAtRelease, 1u) << "the hold donated at its delay, before the release";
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
