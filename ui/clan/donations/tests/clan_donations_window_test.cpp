// The clan's card requests in the client's menu scene, on both backends, online against the fake
// game server and the fake chat server, with the collection's card tiles in the picker: a request
// row drawn (its header strip and slider read at chosen pixels), the mouse held on its donate
// button for 1.2 s reaching the game server once and the reply filling the slider, then the
// request button opening the picker, a tile click opening its panel and the panel's request
// sending a `DonationRequest` to the chat server.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "coordinators/live/tests/support/fake_chat_server.h"
#include "rules/client_time.h"
#include "rules/json/record.h"
#include "server/tests/support/fake_game_server.h"
#include "server/web_api_request.h"
#include "ui/clan/donations/donation_request_row.h"
#include "ui/clan/donations/donation_selection.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/clan/page/clan_page.h"
#include "ui/clan/page/clan_page_template.h"
#include "ui/clan/page/tests/support/clan_window_fixture.h"
#include "ui/collection/deck/deck_templates.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/menu_kit.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/testing/screenshot_file.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;
using Type = SDD::ClanMessageType;
using Testing::Answer;

constexpr const char* kDonHub = "ClanPage/ClanUI/ClanHubUI";
constexpr const char* kDonPicker = "ClanPage/ClanUI/DonationSelectionUI";

SDD::ClanMessage WinMsg(Type type, std::string id, std::string from) {
    SDD::ClanMessage m;
    m.messageType = type;
    m.id = std::move(id);
    m.InitiatingPlayer = std::move(from);
    m.PlayerName = "Bo";
    m.MessageText = "hello";
    return m;
}

class ClanDonationsWindow : public ClanWindowTest {
protected:
    ClanDonationsWindow() : ClanWindowTest([] { return CardTileDescription({}, false); }) {
        GameMaster& master = *GameMaster::instance(screen.engine());
        EXPECT_TRUE(WebAPIRequest::ConfigureServer(screen.engine(), server.Settings()));
        WebAPIRequest::SetUpHttpClient(screen.engine());
        master.offlineMode = false;
        pmc().sessionToken = "session-1";
    }
    // Real time passes for the loopback servers.
    bool StepUntil(const std::function<bool()>& done) { return ClanWindowTest::StepUntil(done, 600, 1); }
    // A clan member with a troop card to give and to ask for, on the chat server; the clan's
    // request rules; a mate's request for one copy of it, shown in the hub.
    void JoinClanWithARequest() {
        GameMaster& master = *GameMaster::instance(screen.engine());
        SDD::ClanRuleset& rules = master.MetaRuleset->clanRuleset.emplace();
        rules.donationLimitByTier = std::vector<int32_t>{100};
        rules.commonCardRequestLimitByTier = rules.uncommonCardRequestLimitByTier = rules.rareCardRequestLimitByTier =
            rules.ulmogCardRequestLimitByTier = rules.heroicCardRequestLimitByTier = std::vector<int32_t>{6};
        SDD::Player& player = *pmc().player;
        player.ClanID = "clan-1";
        player.PublicProfileID = "pp-1";
        player.PlayerProgress->Level = 3;
        player.NextDonationRequestTime = DateTime();
        for (SDD::Card& card : *player.PlayerProgress->Cards) {
            const SDD::MetaCardRule* meta = master.MetaRuleset->GetCardRule(card.CardId);
            const SDD::CardRule* battle = master.BattleRuleset ? master.BattleRuleset->GetCardRule(card.CardId) : nullptr;
            if (meta && battle && meta->CardType == SDD::CardType::Troop && meta->Rarity != SDD::Rarity::Heroic) {
                card.Quantity = 5;
                cardId = card.CardId;
                break;
            }
        }
        ASSERT_NE(cardId, 0);
        SDD::Clan clan;
        clan.id = "clan-1";
        clan.Name = "Bold";
        pmc().playerClan = clan;
        SDD::ClanInfoPayload info;
        info.clan = clan;
        server.Standing("clans/getclaninfo/clan-1/session-1", Answer::Text(Json::WriteJson(info)));
        page().Initialize(&pmc());
        ConnectChat();
        request = WinMsg(Type::DonationRequest, "d1", "pp-2");
        request.CardRequest = cardId;
        request.TotalAllowed = 1;
        server.AnswerDonations("session-1", nlohmann::json::parse(request.ToString()),
                               nlohmann::json::parse(Json::WriteJson(player)));
        chat.Push(WinMsg(Type::Chat, "z0", "pp-3"));
        chat.Push(request);
        chat.Push(WinMsg(Type::HeartBeat, "hb", ""));
        ASSERT_TRUE(StepUntil([&] { return hub().readyForNewMessages && Row() != nullptr; }));
    }
    DonationRequestMessageUI* Row() {
        for (const Platform::Ref<VirtualListEntry>& row : hub().list->entryUIs)
            if (auto* r = dynamic_cast<DonationRequestMessageUI*>(row.get()); r && r->object().ActiveInHierarchy()) return r;
        return nullptr;
    }
    Rgb PixelOf(Platform::GameObject& node, glm::vec2 fraction) {
        const Platform::Rect rect = screen.ScreenRect(node);
        const glm::vec2 p = rect.min() + rect.size() * fraction;
        return screen.Pixel({static_cast<int>(p.x), static_cast<int>(p.y)});
    }
    glm::vec2 PointOf(Platform::GameObject& node) {
        const Platform::Rect rect = screen.ScreenRect(node);
        return rect.min() + rect.size() * 0.5f;
    }

    Testing::FakeGameServer server;
    int32_t cardId = 0;
    SDD::ClanMessage request;
};

TEST_P(ClanDonationsWindow, ARequestRowTakesAHeldDonationAndThePickerSendsARequest) {
    JoinClanWithARequest();
    OpenPage();
    ASSERT_EQ(menu().currentPage, 3);
    DonationRequestMessageUI* row = Row();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->donationsReceivedText->text(), "0/1");
    EXPECT_TRUE(row->donateButton->ActiveInHierarchy());
    if (screen.HasPixels()) {
        // The open header strip's gold, below its text; the slider's empty track at its start.
        EXPECT_TRUE(Near(PixelOf(row->object().transform().Child(0).object(), {0.6f, 0.15f}), {255, 201, 36}));
        EXPECT_TRUE(Near(PixelOf(row->donationsReceivedSlider->object(), {0.7f, 0.5f}), {26, 26, 36}))
            << PixelOf(row->donationsReceivedSlider->object(), {0.7f, 0.5f});
    }
    SaveCheckedFrame(screen, "clan-donation-row");

    // The mouse held on the donate button for 1.2 s: one donation reaches the game server.
    const std::string path = "player/session-1/donatecards/d1/1";
    screen.Press(PointOf(*row->donateButton));
    for (int i = 0; i < 24; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    screen.Release();
    ASSERT_TRUE(StepUntil([&] { return Row() && Row()->totalDonated == 1; }));
    Step(20);
    EXPECT_EQ(server.RequestsTo(path).size(), 1u);
    row = Row();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->donationsReceivedText->text(), "1/1");
    if (screen.HasPixels()) {
        EXPECT_TRUE(Near(PixelOf(row->donationsReceivedSlider->object(), {0.7f, 0.5f}), {89, 191, 89}))
            << PixelOf(row->donationsReceivedSlider->object(), {0.7f, 0.5f});
    }
    SaveCheckedFrame(screen, "clan-donation-row-full");

    // The request button opens the picker; a tile opens its panel; its request goes to the chat.
    screen.Click(std::string(kDonHub) + "/Bar/Request");
    Step(12);
    DonationSelectionUI& picker = *page().donationSelectionUI;
    ASSERT_TRUE(picker.object().ActiveInHierarchy());
    ASSERT_FALSE(picker.cards.empty());
    if (screen.HasPixels()) {
        // The picker's body by its title, the list's own colour under the tiles' rows.
        EXPECT_TRUE(Near(screen.PixelIn(std::string(kDonPicker) + "/Main", {0.03f, 0.97f}), {36, 41, 66}))
            << screen.PixelIn(std::string(kDonPicker) + "/Main", {0.03f, 0.97f});
        EXPECT_TRUE(Near(screen.PixelIn(std::string(kDonPicker) + "/Main/Scroll", {0.5f, 0.03f}), {23, 26, 41}))
            << screen.PixelIn(std::string(kDonPicker) + "/Main/Scroll", {0.5f, 0.03f});
    }
    SaveCheckedFrame(screen, "clan-donation-picker");
    const std::string tile = std::string(kDonPicker) + "/Main/Scroll/Viewport/Cards/" + std::to_string(cardId);
    screen.Click(tile);
    Step(10);
    ASSERT_TRUE(picker.cardSelectionUI->object().ActiveInHierarchy());
    EXPECT_EQ(picker.selectedCard, cardId);
    SaveCheckedFrame(screen, "clan-donation-picker-panel");
    screen.Click(std::string(kDonPicker) + "/Main/Scroll/Viewport/Cards/SelectionPanel/Request");
    ASSERT_TRUE(StepUntil([&] { return !Sent(Type::DonationRequest).empty(); }));
    const SDD::ClanMessage sent = Sent(Type::DonationRequest)[0];
    EXPECT_EQ(sent.CardRequest, cardId);
    EXPECT_EQ(sent.TotalAllowed, 6);
    EXPECT_FALSE(picker.object().ActiveInHierarchy());
}

TEST_P(ClanDonationsWindow, ThePlayersOwnRequestComesBackAsTheirsWhateverItsId) {
    JoinClanWithARequest();
    OpenPage();
    // The picker's request, sent over the chat ...
    screen.Click(std::string(kDonHub) + "/Bar/Request");
    Step(12);
    screen.Click(std::string(kDonPicker) + "/Main/Scroll/Viewport/Cards/" + std::to_string(cardId));
    Step(10);
    screen.Click(std::string(kDonPicker) + "/Main/Scroll/Viewport/Cards/SelectionPanel/Request");
    ASSERT_TRUE(StepUntil([&] { return !Sent(Type::DonationRequest).empty(); }));
    // ... comes back with the chat server's id, which sorts above every id the hub holds.
    SDD::ClanMessage own = Sent(Type::DonationRequest)[0];
    own.id = "zz-server-7";
    own.PlayerName = "Me";
    own.Date = ToDateTime(GameMaster::instance(screen.engine())->ClientTimeUTC());
    chat.Push(own);
    const auto ownRow = [&]() -> DonationRequestMessageUI* {
        for (const Platform::Ref<VirtualListEntry>& row : hub().list->entryUIs)
            if (auto* r = dynamic_cast<DonationRequestMessageUI*>(row.get());
                r && r->object().ActiveInHierarchy() && r->initiatingPlayer == "pp-1")
                return r;
        return nullptr;
    };
    ASSERT_TRUE(StepUntil([&] { return ownRow() != nullptr; }));
    Step(10);
    DonationRequestMessageUI& row = *ownRow();
    EXPECT_EQ(row.donationsReceivedText->text(), "0/6");
    EXPECT_FALSE(row.donateButton->ActiveInHierarchy()) << "no donate button on the player's own request";
    EXPECT_FALSE(row.cardsRemainingContainer->ActiveInHierarchy());
    SaveCheckedFrame(screen, "clan-donation-own-request");
}

INSTANTIATE_TEST_SUITE_P(Backends, ClanDonationsWindow, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
