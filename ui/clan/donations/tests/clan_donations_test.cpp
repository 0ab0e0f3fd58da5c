// The clan's card requests on a logged-in client, on the headless engine's manual clocks: request
// messages from the fake chat server becoming, replacing and hiding the hub's rows (updates on
// and off screen, a member's newer request, history, three completed requests kept, removal),
// the notice of donations to the player's own request, the request button's wait after a change
// of clan, the donate button's states and messages, a tap, a hold and a slide off against the
// fake game server's donations, and the card request picker (heroic day, tier counts, tile
// order, the selection panel's place, the request sent over the chat, the countdown).

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/game_master.h"
#include "platform/text/date_format.h"
#include "platform/text/localization.h"
#include "platform/ui/events.h"
#include "presentation/headless/main_menu.h"
#include "rules/client_time.h"
#include "rules/json/record.h"
#include "ui/clan/donations/donation_request_row.h"
#include "ui/clan/donations/donation_rules.h"
#include "ui/clan/donations/donation_selection.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/clan/page/clan_page.h"
#include "ui/clan/page/tests/support/clan_online_fixture.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using Type = SDD::ClanMessageType;
using std::chrono::hours;
using std::chrono::minutes;

// Ids below the first held one ("z0"): live requests are taken only then.
SDD::ClanMessage DonReq(std::string id, std::string from, int32_t card, int32_t donated, int32_t allowed,
                        bool historical = false) {
    SDD::ClanMessage m;
    m.messageType = Type::DonationRequest;
    m.id = std::move(id);
    m.InitiatingPlayer = std::move(from);
    m.PlayerName = "Bo";
    m.CardRequest = card;
    m.TotalDonated = donated;
    m.TotalAllowed = allowed;
    m.isHistoricalMessage = historical;
    return m;
}

SDD::ClanMessage DonChat(std::string id) {
    SDD::ClanMessage m;
    m.messageType = Type::Chat;
    m.id = std::move(id);
    m.InitiatingPlayer = "pp-2";
    m.PlayerName = "Bo";
    m.MessageText = "hello";
    return m;
}

SDD::MetaCardRule DonMeta(int32_t id, SDD::Rarity rarity, SDD::CardType type) {
    SDD::MetaCardRule rule;
    rule.CardId = id;
    rule.Rarity = rarity;
    rule.CardType = type;
    return rule;
}

class ClanDonations : public ClanOnlineTest {
protected:
    ClanDonations()
        : ClanOnlineTest({{"ClanID", "clan-1"}, {"PublicProfileID", "pp-1"}, {"PlayerProgress", {{"Level", 3}, {"Tier", 3}}}}) {
        server.Standing("clans/getclaninfo/clan-1/session-1", Answer::Json({{"clan", {{"id", "clan-1"}}}}));
    }

    // Logged in with the cards and rules below; `beforeShow` runs before the hub is first shown.
    void Connect(const std::function<void()>& beforeShow = {}) {
        ASSERT_TRUE(client.LogIn());
        ASSERT_TRUE(client.BuildUI());
        SDD::ClanRuleset& rules = master().MetaRuleset->clanRuleset.emplace();
        rules.donationLimitByTier = std::vector<int32_t>{10, 20, 50, 100};
        rules.ClanChangeDonationCooldown = 24;
        rules.commonCardRequestLimitByTier = std::vector<int32_t>{10, 20, 30, 40};
        rules.uncommonCardRequestLimitByTier = std::vector<int32_t>{5, 10, 15, 30};
        rules.rareCardRequestLimitByTier = std::vector<int32_t>{1, 2, 3, 4};
        rules.ulmogCardRequestLimitByTier = std::vector<int32_t>{1, 2, 5, 8};
        rules.heroicCardRequestLimitByTier = std::vector<int32_t>{1, 1, 1, 2};
        rules.HeroicDonationDayOfWeek = UtcDayOfWeek(Now());
        rules.WeeklyHeroicDonations = false;
        // Troops 1 (common), 2 (heroic), 6 (not owned), 7 (no battle rule); spells 3 (rare), 4
        // (ulmog); 5 universal; the spell 8 listed before the troops in the rules.
        master().MetaRuleset->Cards = std::vector<SDD::MetaCardRule>{
            DonMeta(8, SDD::Rarity::Common, SDD::CardType::Spell),  DonMeta(1, SDD::Rarity::Common, SDD::CardType::Troop),
            DonMeta(2, SDD::Rarity::Heroic, SDD::CardType::Troop),  DonMeta(3, SDD::Rarity::Rare, SDD::CardType::Spell),
            DonMeta(4, SDD::Rarity::Ulmog, SDD::CardType::Spell),   DonMeta(5, SDD::Rarity::Common, SDD::CardType::Universal),
            DonMeta(6, SDD::Rarity::Common, SDD::CardType::Troop),  DonMeta(7, SDD::Rarity::Rare, SDD::CardType::Troop)};
        // Ten copies to each next level, whatever the rarity.
        auto& counts = master().MetaRuleset->CardLevelCounts.emplace();
        for (const SDD::Rarity rarity : {SDD::Rarity::Common, SDD::Rarity::Uncommon, SDD::Rarity::Rare, SDD::Rarity::Heroic,
                                         SDD::Rarity::Ulmog})
            counts[rarity] = std::vector<int32_t>(24, 10);
        std::deque<SDD::CardRule> battle;
        for (const SDD::MetaCardRule& meta : *master().MetaRuleset->Cards) {
            if (meta.CardId == 7) continue;
            SDD::CardRule rule;
            rule.CardId = meta.CardId;
            rule.Rarity = meta.Rarity;
            rule.CardType = meta.CardType;
            battle.push_back(rule);
        }
        master().BattleRuleset->Cards = battle;
        SDD::Player& player = *pmc().player;
        player.PlayerProgress->Cards = std::deque<SDD::Card>{};
        for (const int32_t id : {8, 1, 2, 3, 4, 5, 7}) {
            SDD::Card card;
            card.CardId = id;
            card.Quantity = 3;
            card.Level = 1;
            player.PlayerProgress->Cards->push_back(card);
        }
        player.Stats.emplace().DonationGoldEarnedToday = 0;
        if (beforeShow) beforeShow();
        pmc().mainMenu->clanScreen->Initialize(&pmc());
        ASSERT_TRUE(Run([&] { return pmc().ClanChatIsAvailable(); }));
        chat.Push(DonChat("z0"));
        chat.Push(DonChat("hb"));
        SDD::ClanMessage beat = DonChat("hb");
        beat.messageType = Type::HeartBeat;
        chat.Push(beat);
        ASSERT_TRUE(Run([&] { return hub().readyForNewMessages; }));
        Frames(2);
    }
    GameMaster& master() { return *client.master(); }
    ClanPage& page() { return dynamic_cast<ClanPage&>(*pmc().mainMenu->clanScreen); }
    DonationSelectionUI& picker() { return *page().donationSelectionUI; }
    Platform::UtcTime Now() { return master().ClientTimeUTC(); }
    Platform::Preferences& prefs() { return *GameMaster::Services(client.engine()).prefs; }
    void Deliver(const SDD::ClanMessage& message, const std::function<bool()>& done) {
        chat.Push(message);
        ASSERT_TRUE(Run(done));
        Frames(1);
    }
    // The row on screen that shows the request, or none.
    DonationRequestMessageUI* Row(const std::string& id) {
        for (const Platform::Ref<VirtualListEntry>& row : hub().list->entryUIs)
            if (auto* request = dynamic_cast<DonationRequestMessageUI*>(row.get());
                request && request->object().ActiveInHierarchy() && request->donationData && request->id == id)
                return request;
        return nullptr;
    }
    DonationRequestEntryData* Entry(const std::string& id) {
        for (const auto& e : hub().donationRequestData)
            if (e->Message.id == id) return dynamic_cast<DonationRequestEntryData*>(e.get());
        return nullptr;
    }
    std::vector<std::string> Notices() { return client.Calls("HeaderStatAnimationUI.LoadNotification"); }
    std::vector<std::string> Texts() { return client.Calls("MainMenuUI.ShowFloatingText"); }
    bool LastTextHas(std::string_view part) {
        const std::vector<std::string> texts = Texts();
        return !texts.empty() && texts.back().find(part) != std::string::npos;
    }
    // Real seconds on every clock, in frames of a tenth.
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) {
            client.eng.Step(1, 0.1f);
            chat.Pump();
        }
    }
};

TEST_F(ClanDonations, AnUpdateAnimatesItsRowOnScreenAndReplacesAHiddenEntryQuietly) {
    Connect();
    Deliver(DonReq("d1", "pp-2", 1, 0, 40), [&] { return Row("d1") != nullptr; });
    DonationRequestMessageUI* row = Row("d1");
    EXPECT_EQ(row->headerText->text().find("Bo"), 0u);
    EXPECT_EQ(row->donationsReceivedText->text(), "0/40");
    const int32_t unread = prefs().GetInt("UnreadClanMessages", 0);
    const size_t ids = ClanHub::recievedMessageIds(client.engine()).ids.size();
    // Ten copies arrive: the slider runs from 0 to a quarter over half a second.
    Deliver(DonReq("d1", "pp-2", 1, 10, 40), [&] { return Entry("d1")->Message.TotalDonated == 10; });
    row = Row("d1");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->animateIncrease);
    EXPECT_EQ(Entry("d1")->previousDonationCount, 0);
    EXPECT_LT(row->donationsReceivedSlider->value(), 0.25f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(row->donationsReceivedSlider->value(), 0.25f);
    EXPECT_FALSE(Entry("d1")->AnimateIncrease);
    EXPECT_EQ(row->donationsReceivedText->text(), "10/40");
    // Not counted as unread, no new id, no notice for another member's request.
    EXPECT_EQ(prefs().GetInt("UnreadClanMessages", 0), unread);
    EXPECT_EQ(ClanHub::recievedMessageIds(client.engine()).ids.size(), ids);
    EXPECT_TRUE(Notices().empty());

    // The member's newer request hides the first; an update of the hidden one has no row and
    // leaves it hidden.
    Deliver(DonReq("c1", "pp-2", 3, 0, 4), [&] { return Row("c1") != nullptr; });
    EXPECT_FALSE(Entry("d1")->enabled);
    EXPECT_FALSE(Row("d1"));
    Deliver(DonReq("d1", "pp-2", 1, 12, 40), [&] { return Entry("d1")->Message.TotalDonated == 12; });
    EXPECT_FALSE(Entry("d1")->AnimateIncrease);
    EXPECT_FALSE(Entry("d1")->enabled);
    // Removing the newer request shows the earlier one again.
    EXPECT_TRUE(hub().RemoveDonationMessage("c1"));
    EXPECT_FALSE(hub().RemoveDonationMessage("c1"));
    Frames(2);
    EXPECT_TRUE(Entry("d1")->enabled);
    EXPECT_TRUE(Row("d1"));
    EXPECT_FALSE(Entry("c1"));
}

TEST_F(ClanDonations, IdsAboveTheFirstHistoryFullRequestsAndTheCompletedLimit) {
    Connect();
    // A live request whose id compares above the first held id ("z0") is ignored.
    chat.Push(DonReq("zz", "pp-2", 1, 0, 40));
    Deliver(DonReq("d1", "pp-3", 1, 0, 40), [&] { return Entry("d1") != nullptr; });
    EXPECT_FALSE(Entry("zz"));
    // A full request that is not listed adds nothing; for a listed one it is an update.
    chat.Push(DonReq("d2", "pp-4", 1, 40, 40));
    Frames(10);
    EXPECT_FALSE(Entry("d2"));
    Deliver(DonReq("d1", "pp-3", 1, 40, 40), [&] { return Entry("d1")->Message.TotalDonated == 40; });
    // Four requests completed in turn: only the three newest by date stay shown, whatever their
    // order.
    const Platform::UtcTime now = Now();
    const int ages[] = {3, 1, 4, 2};   // hours
    for (int i = 0; i < 4; ++i) {
        SDD::ClanMessage open = DonReq("b" + std::to_string(i), "pp-" + std::to_string(10 + i), 1, 0, 40);
        open.Date = ToDateTime(now - hours(ages[i]));
        Deliver(open, [&] { return Entry(*open.id) != nullptr; });
    }
    for (int i = 0; i < 4; ++i) {
        SDD::ClanMessage done = DonReq("b" + std::to_string(i), "pp-" + std::to_string(10 + i), 1, 40, 0);
        done.Date = ToDateTime(now - hours(ages[i]));
        Deliver(done, [&] { return Entry(*done.id)->Message.TotalAllowed == 0; });
    }
    EXPECT_TRUE(Entry("b0")->enabled);
    EXPECT_TRUE(Entry("b1")->enabled);
    EXPECT_FALSE(Entry("b2")->enabled);   // the oldest
    EXPECT_TRUE(Entry("b3")->enabled);
    // A completed request shows a full slider, the count alone and the completed look.
    DonationRequestMessageUI* row = Row("b1");
    ASSERT_TRUE(row);
    EXPECT_FLOAT_EQ(row->donationsReceivedSlider->value(), 1.0f);
    EXPECT_EQ(row->donationsReceivedText->text(), "40");
    EXPECT_FALSE(row->donateButton->ActiveSelf());
    EXPECT_FALSE(row->cardsRemainingContainer->ActiveSelf());
    EXPECT_TRUE(row->completeLabel->ActiveSelf());
    EXPECT_EQ(row->buttonState, DonationButtonState::DonationExpired);
    for (const auto& image : row->greyscaleTargets) {
        if (image->object().name() == "HeaderStrip") {
            EXPECT_EQ(image->color, DonationRequestMessageUI::CompleteStripColor);
        } else {
            EXPECT_FLOAT_EQ(image->color.a, 0.5f) << image->object().name();
        }
    }
    EXPECT_FLOAT_EQ(row->donationsReceivedText->color.a, 0.5f);
    row->DonatePress();
    EXPECT_TRUE(LastTextHas("This request has ended"));
    // A history request is hidden when the list already holds another request (it goes to the
    // front: later live ids must compare below it).
    Deliver(DonReq("a1", "pp-5", 1, 0, 40, true), [&] { return Entry("a1") != nullptr; });
    EXPECT_FALSE(Entry("a1")->enabled);
}

TEST_F(ClanDonations, LiveIdsAreComparedWithTheFirstHeldIdByteByByte) {
    Connect();
    // The first held id is "z0". A collation by letters would put "Z9" after it and "~" before;
    // bytes do the opposite. Each request comes from its own member so none hides another.
    const struct {
        const char* id;
        bool taken;
    } cases[] = {
        {"Z9", true},           // 'Z' is below 'z'
        {"a9", true},
        {"z", true},            // a prefix is below
        {"z0", true},           // equal is not above
        {"z00", false},         // longer with the same start is above
        {"z1", false},
        {"~", false},           // above every letter
        {"\xc3\xa9", false},    // a multi-byte letter is above every single byte
    };
    int member = 20;
    for (const auto& c : cases) chat.Push(DonReq(c.id, "pp-" + std::to_string(member++), 1, 0, 40));
    Deliver(DonReq("a0", "pp-90", 1, 0, 40), [&] { return Entry("a0") != nullptr; });
    for (const auto& c : cases) EXPECT_EQ(Entry(c.id) != nullptr, c.taken) << c.id;
}

TEST_F(ClanDonations, DonationsToTheOwnRequestWithinASecondAreAnnouncedOnce) {
    Connect();
    Deliver(DonReq("d5", "pp-1", 1, 0, 40), [&] { return Row("d5") != nullptr; });
    // The player's own open request: no donate button, no own copies, no completion mark.
    DonationRequestMessageUI* row = Row("d5");
    EXPECT_FALSE(row->donateButton->ActiveSelf());
    EXPECT_FALSE(row->cardsRemainingContainer->ActiveSelf());
    EXPECT_FALSE(row->completeLabel->ActiveSelf());
    Deliver(DonReq("d5", "pp-1", 1, 1, 40), [&] { return Entry("d5")->Message.TotalDonated == 1; });
    Seconds(0.5f);
    Deliver(DonReq("d5", "pp-1", 1, 3, 40), [&] { return Entry("d5")->Message.TotalDonated == 3; });
    Seconds(0.8f);
    EXPECT_TRUE(Notices().empty());
    Seconds(0.4f);
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_NE(Notices()[0].find("You received 3"), std::string::npos) << Notices()[0];
    EXPECT_EQ(hub().pendingReceivedDonations, 0);
    Seconds(2);
    EXPECT_EQ(Notices().size(), 1u);
}

TEST_F(ClanDonations, AfterAChangeOfClanTheRequestButtonWaitsTheCooldownThenAnnouncesItself) {
    Connect([&] { prefs().SetString("PreviousDisplayedClanId:pp-1", "clan-0"); });
    const std::string grey(SpriteManager::GrayscaleMaterial);
    EXPECT_EQ(hub().donateButtonImage->material, grey);
    EXPECT_EQ(hub().donateButtonIcon->material, grey);
    EXPECT_FALSE(hub().donateIconBouncer->playing());
    hub().OnDonateCardsPress();
    EXPECT_TRUE(LastTextHas("Next request in"));
    EXPECT_FALSE(picker().object().ActiveSelf());
    // A day later (the change a day and a minute back) the button shows normally and says so once.
    const std::string dayAgo = Platform::FormatDate(Now() - hours(24) - minutes(1), "u");
    prefs().SetString("LatestClanJoinTime2", dayAgo);
    hub().clanChangeTime = *Platform::ParseUniversalSortable(dayAgo);
    Frames(2);
    EXPECT_EQ(hub().donateButtonImage->material, "");
    EXPECT_TRUE(hub().donateIconBouncer->playing());
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_NE(Notices()[0].find("You can request cards again"), std::string::npos);
    Frames(3);
    EXPECT_EQ(Notices().size(), 1u);
    hub().OnDonateCardsPress();
    EXPECT_TRUE(picker().object().ActiveSelf());
}

// The clan join time as the preferences hold it before the hub is shown ("" for three days
// ahead of the clock).
class ClanDonationsJoinTime : public ClanDonations, public ::testing::WithParamInterface<const char*> {};

TEST_P(ClanDonationsJoinTime, AnUnusableClanJoinTimeIsRepairedToADayBackAndOnlyTheNextRequestTimeWaits) {
    Connect([&] {
        const std::string stored = *GetParam() ? GetParam() : Platform::FormatDate(Now() + hours(72), "u");
        prefs().SetString("LatestClanJoinTime2", stored);
        pmc().player->NextDonationRequestTime = ToDateTime(Now() + minutes(10));
    });
    const std::optional<Platform::UtcTime> repaired = Platform::ParseUniversalSortable(prefs().GetString("LatestClanJoinTime2"));
    ASSERT_TRUE(repaired) << prefs().GetString("LatestClanJoinTime2");
    EXPECT_LT(std::chrono::abs(*repaired - (Now() - hours(24))), std::chrono::seconds(5));
    // The wait after a change of clan is over: a mate's request may be given to at once.
    Deliver(DonReq("d1", "pp-2", 1, 0, 40), [&] { return Row("d1") != nullptr; });
    EXPECT_EQ(Row("d1")->buttonState, DonationButtonState::CanDonate);
    // The player's own next request still waits its ten minutes.
    hub().OnDonateCardsPress();
    EXPECT_TRUE(LastTextHas("Next request in"));
    EXPECT_FALSE(picker().object().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Stored, ClanDonationsJoinTime, ::testing::Values("", "garbage", "2026-13-01 00:00:00Z"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "ThreeDaysAhead" : info.index == 1 ? "Garbage" : "NoSuchMonth");
                         });

TEST_F(ClanDonations, TheDonateButtonsStateFollowsThePlayerAndEachStateSaysWhy) {
    Connect();
    Deliver(DonReq("d1", "pp-2", 1, 0, 40), [&] { return Row("d1") != nullptr; });
    DonationRequestMessageUI* row = Row("d1");
    SDD::Player& player = *pmc().player;
    EXPECT_EQ(row->buttonState, DonationButtonState::CanDonate);
    EXPECT_EQ(row->donationButtonBackground->color, row->buttonActiveColor);
    EXPECT_EQ(row->cardsRemainingText->text(), "<color=#FFB7FCFF><size=28>3</size ></color >/10");
    EXPECT_NE(row->donationsRemainingText->text().find("0/100"), std::string::npos) << row->donationsRemainingText->text();
    const struct {
        const char* what;
        std::function<void()> set;
        DonationButtonState state;
        const char* says;
    } cases[] = {
        {"no copies", [&] { player.GetCardById(1, false)->Quantity = 0; }, DonationButtonState::NoCardsToDonate,
         "You have no"},
        {"the day's gold", [&] { player.Stats->DonationGoldEarnedToday = 100; }, DonationButtonState::DailyDonationCapHit,
         "today's donation gold"},
        {"a new clan", [&] { row->clanChangeTime = Now() - hours(2); }, DonationButtonState::RecentlyMovedClans,
         "New clan members can donate in"},
    };
    for (const auto& c : cases) {
        const SDD::Player saved = player;
        c.set();
        hub().RefreshRemainingDonations();
        EXPECT_EQ(row->buttonState, c.state) << c.what;
        EXPECT_EQ(row->donationButtonBackground->color, row->buttonDisabledColor) << c.what;
        row->DonatePress();
        EXPECT_TRUE(LastTextHas(c.says)) << c.what << ": " << Texts().back();
        player = saved;
        row->clanChangeTime = Platform::MinDate();
        hub().RefreshRemainingDonations();
        EXPECT_EQ(row->buttonState, DonationButtonState::CanDonate) << c.what;
    }
    // The clan change wait runs out (the change a day and a second back) without a rebinding.
    row->clanChangeTime = Now() - hours(2);
    hub().RefreshRemainingDonations();
    ASSERT_EQ(row->buttonState, DonationButtonState::RecentlyMovedClans);
    row->clanChangeTime = Now() - hours(24) - std::chrono::seconds(1);
    Frames(1);
    EXPECT_EQ(row->buttonState, DonationButtonState::CanDonate);
    // A card never found: "NotUnlocked" and no copies to give.
    Deliver(DonReq("d0", "pp-3", 6, 0, 40), [&] { return Row("d0") != nullptr; });
    EXPECT_NE(Row("d0")->cardsRemainingText->text().find("not found yet"), std::string::npos);
    EXPECT_EQ(Row("d0")->buttonState, DonationButtonState::NoCardsToDonate);
    // Switching the buttons off twice and on twice switches the server buttons once each way.
    row = Row("d1");
    ASSERT_TRUE(row);
    hub().SetDonateButtonInteractability(false);
    hub().SetDonateButtonInteractability(false);
    EXPECT_TRUE(ClanHub::serverButtonsDisabled(client.engine()));
    EXPECT_FALSE(DonationRequestMessageUI::DonationButtonsActive(client.engine()));
    EXPECT_FALSE(row->donationSendButton->interactable);
    EXPECT_EQ(row->donationButtonBackground->color, row->buttonDisabledColor);
    hub().SetDonateButtonInteractability(true);
    hub().SetDonateButtonInteractability(true);
    EXPECT_FALSE(ClanHub::serverButtonsDisabled(client.engine()));
    EXPECT_TRUE(row->donationSendButton->interactable);
    EXPECT_EQ(row->donationButtonBackground->color, row->buttonActiveColor);
}

TEST_F(ClanDonations, ATapDonatesOnReleaseAHoldOncePerReplyUntilFullASlideOffNever) {
    Connect();
    SDD::ClanMessage request = DonReq("d1", "pp-2", 1, 0, 3);
    server.AnswerDonations("session-1", nlohmann::json::parse(request.ToString()),
                           nlohmann::json::parse(Json::WriteJson(*pmc().player)));
    Deliver(request, [&] { return Row("d1") != nullptr; });
    const auto sent = [&] { return server.RequestsTo("player/session-1/donatecards/d1/1").size(); };
    const auto button = [&] { return Row("d1")->donateButton->Find<DonateButtonUI>(); };
    Platform::PointerEventData pointer;
    // A tap: nothing while pressed, one donation on release, the buttons off until its reply.
    button()->OnPointerDown(pointer);
    Frames(5);
    EXPECT_EQ(sent(), 0u);
    button()->OnPointerUp(pointer);
    EXPECT_FALSE(DonationRequestMessageUI::DonationButtonsActive(client.engine()));
    ASSERT_TRUE(Run([&] { return Entry("d1")->Message.TotalDonated == 1 && DonationRequestMessageUI::DonationButtonsActive(client.engine()); }));
    EXPECT_EQ(sent(), 1u);
    const auto rewards = client.Calls("MainMenuUI.AddHeaderStats");
    ASSERT_FALSE(rewards.empty());
    EXPECT_NE(rewards.back().find("AddHeaderStats(5, 0, 1, 0, 0"), std::string::npos) << rewards.back();
    // A slide off the button donates nothing, however long.
    button()->OnPointerDown(pointer);
    Frames(3);
    button()->OnPointerExit(pointer);
    Seconds(1.5f);
    button()->OnPointerUp(pointer);
    Frames(3);
    EXPECT_EQ(sent(), 1u);
    // A hold: nothing before the delay of unscaled time, then one per reply until full.
    button()->OnPointerDown(pointer);
    Seconds(0.9f);
    EXPECT_EQ(sent(), 1u);
    ASSERT_TRUE(Run([&] { return Entry("d1")->Message.TotalDonated == 3; }));
    Seconds(1);
    EXPECT_EQ(sent(), 3u);
    EXPECT_TRUE(DonationRequestMessageUI::DonationButtonsActive(client.engine()));
    // Released on a full request: nothing more.
    button()->OnPointerUp(pointer);
    Frames(3);
    EXPECT_EQ(sent(), 3u);
    EXPECT_EQ(Row("d1")->donationsReceivedText->text(), "3/3");
}

TEST_F(ClanDonations, ThePickerListsOwnedTroopsThenSpellsWithTheTiersCounts) {
    // Heroic cards are offered only on the rules' day of the week, and only when weekly heroic
    // donations are on.
    const struct {
        const char* what;
        bool weekly;
        int32_t daysAway;
        bool heroic;
    } cases[] = {
        {"weekly off, the day", false, 0, false},
        {"weekly on, the day", true, 0, true},
        {"weekly on, the day after", true, 1, false},
        {"weekly on, the day before", true, 6, false},
    };
    for (const auto& c : cases) {
        const bool heroic = c.heroic;
        SCOPED_TRACE(c.what);
        if (!client.pmc()) Connect();
        master().MetaRuleset->clanRuleset->WeeklyHeroicDonations = c.weekly;
        master().MetaRuleset->clanRuleset->HeroicDonationDayOfWeek = (UtcDayOfWeek(Now()) + c.daysAway) % 7;
        picker().Show(&pmc());
        Frames(2);
        std::vector<int32_t> ids;
        for (const auto& tile : picker().cards) ids.push_back(tile->cardId);
        EXPECT_EQ(ids, heroic ? (std::vector<int32_t>{1, 2, 8, 3, 4}) : (std::vector<int32_t>{1, 8, 3, 4}));
        EXPECT_EQ(picker().commonCountText->text(), "40");
        EXPECT_EQ(picker().uncommonCountText->text(), "30");
        EXPECT_EQ(picker().rareCountText->text(), "4");
        EXPECT_EQ(picker().ulmogCountText->text(), "8");
        EXPECT_EQ(picker().heroicCountText->transform().parent()->object().ActiveSelf(), heroic);
        picker().Disable();
        EXPECT_FALSE(picker().object().ActiveSelf());
        EXPECT_TRUE(picker().cards.empty());
    }
}

TEST_F(ClanDonations, ATilePressPlacesThePanelUnderItAndTheRequestCarriesTheTiersLimit) {
    Connect();
    picker().Show(&pmc());
    Frames(2);
    DonationCardTile& first = *picker().cards[0];
    DonationCardTile& ulmog = *picker().cards[3];
    const Platform::RectTransform& rect = Platform::RectOf(first.object());
    const glm::vec2 expected = rect.anchoredPosition() - glm::vec2(0, rect.rect().height + 40);
    picker().OnCardPress(first);
    EXPECT_EQ(picker().selectedCard, 1);
    ASSERT_TRUE(picker().cardSelectionUI->object().ActiveSelf());
    EXPECT_EQ(picker().cardSelectionUI->anchoredPosition(), expected);
    EXPECT_FLOAT_EQ(first.transform().localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(picker().cardSelectionUI->transform().localScale().x, 0.0f);
    EXPECT_EQ(picker().cardSelectionUI->transform().SiblingIndex(), picker().cardUIContainer->transform().ChildCount() - 1);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(first.transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(picker().cardSelectionUI->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(picker().cardUIContainer->object().Find<Platform::GridLayoutGroup>()->padding.bottom, 250);
    // The same tile again closes the panel; another moves it there.
    picker().OnCardPress(first);
    EXPECT_EQ(picker().selectedCard, 0);
    EXPECT_FALSE(picker().cardSelectionUI->object().ActiveSelf());
    EXPECT_FLOAT_EQ(picker().cardUIContainer->object().Find<Platform::GridLayoutGroup>()->padding.bottom, 65);
    picker().OnCardPress(ulmog);
    EXPECT_EQ(picker().selectedCard, 4);
    const Platform::RectTransform& ulmogRect = Platform::RectOf(ulmog.object());
    EXPECT_EQ(picker().cardSelectionUI->anchoredPosition(),
              ulmogRect.anchoredPosition() - glm::vec2(0, ulmogRect.rect().height + 40));
    // The information button opens the card's panel at the player's level, without progress.
    picker().OnInfoButtonPress();
    ASSERT_FALSE(client.Calls("InfoPanelUI.InitializeCardUI").empty());
    // The request: the ulmog limit at tier 3, over the chat; the picker closes.
    picker().OnDonationPress();
    EXPECT_FALSE(picker().object().ActiveSelf());
    ASSERT_TRUE(Run([&] { return !Sent(Type::DonationRequest).empty(); }));
    EXPECT_EQ(Sent(Type::DonationRequest)[0].CardRequest, 4);
    EXPECT_EQ(Sent(Type::DonationRequest)[0].TotalAllowed, 8);
    // A rarity whose limit array is empty posts nothing (0 marks a completed request).
    master().MetaRuleset->clanRuleset->rareCardRequestLimitByTier = std::vector<int32_t>{};
    picker().Show(&pmc());
    picker().OnCardPress(*picker().cards[2]);
    picker().OnDonationPress();
    Frames(10);
    EXPECT_EQ(Sent(Type::DonationRequest).size(), 1u);
}

TEST_F(ClanDonations, TheCountdownStandsInTheRequestButtonsPlaceUntilTheNextRequestTime) {
    Connect();
    Platform::Localization& texts = Platform::Localization::Of(client.engine());
    for (const auto& [key, text] : {std::pair{"CountdownMinutesSeconds", "{0}m {1}s"}, std::pair{"CountdownSeconds", "{0}s"}})
        texts.Set(texts.Language(), key, text);
    pmc().player->NextDonationRequestTime = ToDateTime(Now() + minutes(10));
    picker().Show(&pmc());
    Frames(1);
    EXPECT_FALSE(picker().requestButton->ActiveSelf());
    EXPECT_TRUE(picker().timeTilNextDonationText->object().ActiveSelf());
    const std::string first = picker().timeTilNextDonationText->text();
    EXPECT_EQ(first, "Next request in 10m 0s");
    // It counts down once a real second.
    Seconds(1.1f);
    const std::string later = picker().timeTilNextDonationText->text();
    EXPECT_NE(later, first);
    EXPECT_EQ(later.rfind("Next request in 9m 5", 0), 0u) << later;
    // The time comes: the countdown notices at its next tick, a real second after its last.
    pmc().player->NextDonationRequestTime = ToDateTime(Now() - std::chrono::seconds(1));
    Seconds(0.5f);
    EXPECT_FALSE(picker().requestButton->ActiveSelf());
    Seconds(0.6f);
    EXPECT_TRUE(picker().requestButton->ActiveSelf());
    EXPECT_FALSE(picker().timeTilNextDonationText->object().ActiveSelf());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
