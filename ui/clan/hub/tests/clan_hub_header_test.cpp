// The clan hub's header on a logged-in client, on the server clock: the clan chest banner's rules
// (a table of periods, clans and players), the progress text at each level, the countdown's flip
// from "Ends in" to "Starts in", the leaderboard rank against the stored one, the player's own
// friendly battle challenge from the popup to the fake game server and the fake chat server and
// back to idle, and the challenge rows with their accept button and greyscale, pooled rows
// included.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "app/tests/support/logged_in_client.h"
#include "coordinators/live/tests/support/fake_chat_server.h"
#include "presentation/headless/collection.h"
#include "presentation/headless/headless_templates.h"
#include "presentation/headless/main_menu.h"
#include "rules/client_time.h"
#include "rules/json/record.h"
#include "ui/clan/chest/clan_chest.h"
#include "ui/clan/friendly/friendly_battle.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/clan/page/clan_page.h"
#include "ui/clan/page/clan_page_template.h"
#include "ui/clan/page/tests/support/clan_online_fixture.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using Type = SDD::ClanMessageType;
using std::chrono::hours;
using std::chrono::minutes;

constexpr hours kHdrDay{24};

SDD::ClanRuleset HdrChestRules(std::vector<int32_t> steps) {
    SDD::ClanRuleset rules;
    rules.clanChestProgress = std::move(steps);
    return rules;
}

TEST(ClanChestProgress, EachLevelShowsItsShieldsItsLevelAndTheNextTier) {
    const struct {
        std::vector<int32_t> steps;
        int32_t total;
        std::string shields;
        float slider;
        std::string level;
        int32_t tier;
    } cases[] = {
        {{100, 150, 200}, 0, "0/100", 0, "0/3", 0},
        {{100, 150, 200}, 60, "60/100", 0.6f, "0/3", 0},
        {{100, 150, 200}, 100, "0/150", 0, "1/3", 1},
        {{100, 150, 200}, 249, "149/150", 149.0f / 150, "1/3", 1},
        {{100, 150, 200}, 250, "0/200", 0, "2/3", 2},
        // The last level: its step on both sides, a full slider; the tier stays the last one.
        {{100, 150, 200}, 450, "200/200", 1, "3/3", 2},
        {{100, 150, 200}, 2000, "200/200", 1, "3/3", 2},
        {{1500}, 1500, "1,500/1,500", 1, "1/1", 0},
        // A step of no shields ahead: the slider stays at 0 rather than dividing by it.
        {{0, 100}, -5, "-5/0", 0, "0/2", 0},
    };
    for (const auto& c : cases) {
        const ClanChestBannerView view = ClanChestProgressFor(HdrChestRules(c.steps), c.total);
        EXPECT_EQ(view.shields, c.shields) << c.total;
        EXPECT_FLOAT_EQ(view.slider, c.slider) << c.total;
        EXPECT_EQ(view.level, c.level) << c.total;
        EXPECT_EQ(view.infoTier, c.tier) << c.total;
    }
    // Rules without levels: the shields alone, against no level.
    for (const SDD::ClanRuleset& rules : {HdrChestRules({}), SDD::ClanRuleset{}}) {
        const ClanChestBannerView view = ClanChestProgressFor(rules, 1200);
        EXPECT_EQ(view.shields, "1,200");
        EXPECT_FLOAT_EQ(view.slider, 0);
        EXPECT_EQ(view.level, "0/0");
        EXPECT_EQ(view.infoTier, 0);
    }
}

SDD::ClanMessage HdrMsg(Type type, std::string id, std::string from = "pp-2") {
    SDD::ClanMessage m;
    m.messageType = type;
    m.id = std::move(id);
    m.InitiatingPlayer = std::move(from);
    m.PlayerName = "Bo";
    return m;
}

SDD::ClanMessage HdrChallenge(std::string id, std::string target, std::string from, std::string text) {
    SDD::ClanMessage m = HdrMsg(Type::JoinFriendlyBattle, std::move(id), std::move(from));
    m.MessageHeader = "create";
    m.targetClanMessageId = std::move(target);
    m.MessageText = std::move(text);
    m.InitiatingPlayerRank = SDD::ClanRank::Veteran;
    return m;
}

class ClanHubHeader : public ClanOnlineTest {
protected:
    ClanHubHeader()
        : ClanOnlineTest({{"ClanID", "clan-1"},
                          {"PublicProfileID", "pp-1"},
                          {"PlayerProgress", {{"Level", 3}, {"VictoryPoints", 1234}, {"Tier", 4}}}}) {}

    // Logged in, the clan page built, the chat connected and its first heartbeat in.
    void Connect() {
        AnswerClan();
        ASSERT_TRUE(client.LogIn());
        ASSERT_TRUE(client.BuildUI());
        master().MetaRuleset->clanRuleset = HdrChestRules({100, 150, 200});
        pmc().mainMenu->clanScreen->Initialize(&pmc());
        ASSERT_TRUE(Run([&] { return pmc().ClanChatIsAvailable(); }));
        chat.Push(HdrMsg(Type::HeartBeat, "hb"));
        ASSERT_TRUE(Run([&] { return hub().readyForNewMessages; }));
    }
    // The clan record the server gives, and the player model's copy of it.
    void AnswerClan() {
        SDD::ClanInfoPayload info;
        info.clan = clan;
        info.onlineCount = 5;
        server.Standing("clans/getclaninfo/clan-1/session-1", Answer::Text(Json::WriteJson(info)));
        if (client.pmc()) pmc().playerClan = clan;
    }
    GameMaster& master() { return *client.master(); }
    HeadlessMainMenuUI& menu() { return dynamic_cast<HeadlessMainMenuUI&>(*pmc().mainMenu); }
    Platform::UtcTime Now() { return master().ClientTimeUTC(); }
    DateTime At(Platform::UtcTicks fromNow) { return ToDateTime(Now() + fromNow); }
    Platform::Preferences& prefs() { return *GameMaster::Services(client.engine()).prefs; }
    bool BannerShown() { return hub().clanChestBanner->ActiveSelf(); }
    bool ToggleShown() { return hub().clanChestButton->object().ActiveSelf(); }
    // The clan and the player in a period of the chest: `ends` after now (negative: ended).
    void SetPeriod(Platform::UtcTicks ends, int32_t total, bool youngClan = false, bool lateJoiner = false,
                   bool openedThisPeriod = false) {
        clan.id = "clan-1";
        clan.Name = "Bold";
        clan.Score = 12345;
        clan.Members = Json::OrderedMap<std::string, SDD::ClanRank>{};
        for (const char* id : {"pp-1", "pp-2", "pp-3"}) (*clan.Members)[id] = SDD::ClanRank::Member;
        clan.ChestNextResetTime = At(2 * kHdrDay);   // the period began five days ago
        clan.ChestEndTime = At(ends);
        clan.CreationDate = At(youngClan ? -kHdrDay : -30 * kHdrDay);
        clan.ClanChestProgress = Json::OrderedMap<std::string, int32_t>{{"pp-1", total}};
        SDD::Player& player = *pmc().player;
        player.ClanJoinDate = At(lateJoiner ? -kHdrDay : -20 * kHdrDay);
        player.LastClanChestOpenPeriod = openedThisPeriod ? clan.ChestNextResetTime : DateTime();
        AnswerClan();
    }

    SDD::Clan clan;
};

TEST_F(ClanHubHeader, ShowingTheHubFillsTheHeaderAndAsksForTheClanAndItsRank) {
    Connect();
    SetPeriod(hours(1), 60);
    hub().Show();
    EXPECT_EQ(hub().clanNameLabel->text(), "Bold");
    EXPECT_EQ(hub().clanScoreLabel->text(), "12,345");
    // The online count waits for the fresh record.
    EXPECT_FALSE(hub().onlineMembersLabel->transform().parent()->object().ActiveSelf());
    ASSERT_TRUE(Run([&] { return hub().onlineMembersLabel->transform().parent()->object().ActiveSelf(); }));
    EXPECT_EQ(hub().onlineMembersLabel->text(), "3/3");   // five online, three members
    EXPECT_EQ(hub().friendlyBannerMembersLabel->text(), "3/3");
    ASSERT_TRUE(Run([&] { return !server.RequestsTo("leaderboards/1/0/null").empty(); }));
}

TEST_F(ClanHubHeader, TheBannerFollowsThePeriodTheClanAndThePlayer) {
    Connect();
    const struct {
        const char* name;
        Platform::UtcTicks ends;
        int32_t total;
        bool youngClan, lateJoiner, opened;
        bool banner, toggle;
    } cases[] = {
        {"a running period", hours(1), 60, false, false, false, true, true},
        {"a clan younger than the period", hours(1), 60, true, false, false, false, false},
        {"a member who joined during the period", hours(1), 60, false, true, false, false, true},
        {"an ended period with a level reached: collectable", -hours(1), 120, false, false, false, true, true},
        {"an ended period with no level", -hours(1), 20, false, false, false, false, true},
        {"an ended period, the chest already opened", -hours(1), 120, false, false, true, false, true},
        {"every level before the end: collectable", hours(1), 450, false, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hub().showClanBannerPressed = hub().hideClanBannerPressed = false;
        SetPeriod(c.ends, c.total, c.youngClan, c.lateJoiner, c.opened);
        hub().RefreshClanBanner();
        client.RunFor(std::chrono::milliseconds(400));   // a closing banner fades out first
        EXPECT_EQ(BannerShown(), c.banner);
        EXPECT_EQ(ToggleShown(), c.toggle);
        EXPECT_EQ(hub().clanChestToggleLabel->text(), c.banner ? "Hide" : "Clan chest");
    }
}

TEST_F(ClanHubHeader, ABannerClosedByHandStaysClosedUntilOpenedByHand) {
    Connect();
    SetPeriod(hours(1), 60);
    hub().RefreshClanBanner();
    ASSERT_TRUE(BannerShown());
    EXPECT_EQ(hub().currentShieldProgress->text(), "60/100");
    EXPECT_FLOAT_EQ(hub().currentShieldSlider->value(), 0.6f);
    EXPECT_EQ(hub().currentChestLevel->text(), "0/3");
    EXPECT_TRUE(hub().clanChestInfoIcon->ActiveSelf());
    hub().OnClanChestTogglePress();
    client.RunFor(std::chrono::milliseconds(400));
    EXPECT_FALSE(BannerShown());
    EXPECT_EQ(hub().clanChestToggleLabel->text(), "Clan chest");
    // The period ends with a level reached: collectable, and still closed.
    SetPeriod(-hours(1), 120);
    hub().RefreshClanBanner();
    client.RunFor(std::chrono::milliseconds(1200));   // the countdown's refreshes too
    EXPECT_FALSE(BannerShown());
    EXPECT_EQ(hub().openNowLabel->text(), "Open now!");
    EXPECT_TRUE(hub().openNowLabel->object().ActiveSelf());
    // Opened by hand: the collect look, the information icons and the slider away.
    hub().OnClanChestTogglePress();
    ASSERT_TRUE(BannerShown());
    EXPECT_FALSE(hub().clanChestInfoIcon->ActiveSelf());
    EXPECT_FALSE(hub().clanChestInfoIcon2->ActiveSelf());
    EXPECT_FALSE(hub().currentShieldSlider->object().ActiveSelf());
    EXPECT_EQ(hub().sliderBackground->color, hub().collectColor);
    hub().RefreshClanBanner();
    EXPECT_TRUE(BannerShown());
}

TEST_F(ClanHubHeader, TheCountdownFlipsFromTheEndToTheNextStartAndRefreshesTheBanner) {
    Connect();
    SetPeriod(hours(2), 60);
    hub().RefreshClanBanner();
    ASSERT_TRUE(Run([&] { return hub().countdownLabel->text().starts_with("Ends in"); }));
    EXPECT_TRUE(BannerShown());
    EXPECT_TRUE(hub().chestCurrent);
    // The end passes (no level reached): the next tick says when the next period starts and the
    // banner, no longer held open by the running period, closes.
    pmc().playerClan->ChestEndTime = At(-minutes(1));
    ASSERT_TRUE(Run([&] { return hub().countdownLabel->text().starts_with("Starts in"); }));
    EXPECT_FALSE(hub().chestCurrent);
    ASSERT_TRUE(Run([&] { return !BannerShown(); }));
    EXPECT_TRUE(ToggleShown());
}

TEST_F(ClanHubHeader, TheChestButtonsOpenTheChestOrItsContentsOrTheChestScreen) {
    Connect();
    SetPeriod(hours(1), 120);
    master().MetaRuleset->ChestRewardRuleset.emplace().ChestRewardsV2.emplace(1);
    (*master().MetaRuleset->ChestRewardRuleset->ChestRewardsV2)[0].ChestName = "Clan";
    (*master().MetaRuleset->ChestRewardRuleset->ChestRewardsV2)[0].ChestId = 7;
    // Not collectable: the record is fetched and the chest screen opens with it.
    hub().OnClanBannerPress();
    auto& chest = dynamic_cast<ClanChestScreen&>(*hub().clanChestUI);
    ASSERT_TRUE(Run([&] { return chest.disabler->ActiveSelf(); }));
    ASSERT_TRUE(chest.clanInfo && chest.clanInfo->clan);
    EXPECT_EQ(chest.clanInfo->clan->id, "clan-1");
    // The contents: the "Clan" chest at the next level's tier (level 0 reached: tier 1), the
    // largest price, nothing to unlock.
    hub().OnClanChestInfoPress();
    const std::vector<std::string> shown = client.Calls("UnlockChestPopup.Show");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0],
              R"(UnlockChestPopup.Show({PlayerModelCoordinator}, "Clan chest", 7, 1, 2147483647, false, false, null, null, null))");
    // Collectable: the chest is opened.
    SetPeriod(-hours(1), 120);
    hub().OnClanBannerPress();
    ASSERT_TRUE(Run([&] { return !server.RequestsTo("player/session-1/openclanchest").empty(); }));
}

TEST_F(ClanHubHeader, TheRankShowsItsChangeSinceItWasLastSeenForTheRestOfTheRun) {
    Connect();
    // The first board ever: the rank without a change.
    prefs().Delete("ClanHubRank");
    hub().RefreshLeaderboardInfo(4);
    EXPECT_TRUE(hub().rankContainer->ActiveSelf());
    EXPECT_EQ(hub().clanRank->text(), "5");
    EXPECT_FALSE(hub().rankDiffContainer->ActiveSelf());
    EXPECT_TRUE(ClanHub::rankChangedThisSession(client.engine()));

    // A later run, two places better than stored.
    ClanHub::rankChangedThisSession(client.engine()) = false;
    prefs().SetInt("ClanHubRank", 4);
    hub().RefreshLeaderboardInfo(2);
    EXPECT_EQ(hub().clanRank->text(), "3");
    EXPECT_TRUE(hub().rankDiffContainer->ActiveSelf());
    EXPECT_EQ(hub().rankDiff->text(), "2");
    EXPECT_TRUE(hub().rankUpArrow->ActiveSelf());
    EXPECT_FALSE(hub().rankDownArrow->ActiveSelf());
    EXPECT_EQ(hub().rankDiff->color, hub().rankUpColor);
    // The leaderboard screen stores it; the next board with the same rank keeps the change shown.
    prefs().SetInt("ClanHubRank", 2);
    hub().RefreshLeaderboardInfo(2);
    EXPECT_TRUE(hub().rankDiffContainer->ActiveSelf());
    EXPECT_EQ(hub().rankDiff->text(), "2");
    // A worse rank: the down arrow.
    hub().RefreshLeaderboardInfo(7);
    EXPECT_EQ(hub().rankDiff->text(), "-5");
    EXPECT_TRUE(hub().rankDownArrow->ActiveSelf());
    EXPECT_FALSE(hub().rankUpArrow->ActiveSelf());
    EXPECT_EQ(hub().rankDiff->color, hub().rankDownColor);
    hub().DisableLeaderboardDisplay();
    EXPECT_FALSE(hub().rankContainer->ActiveSelf());
}

TEST_F(ClanHubHeader, BelowTheRuneLevelTheChallengeGoesAtOnceAndCancelsThroughTheChat) {
    Connect();
    master().MetaRuleset->RuneUnlockLevel = 5;
    server.Standing("player/session-1/createfriendlybattle", Answer::Json({{"battleToken", "1.2.3.4:9:m"}}));
    hub().OnFriendlyBattleButtonPress();
    ASSERT_TRUE(hub().friendlyBattlePopup->ActiveSelf());
    EXPECT_EQ(hub().battleChallengeText->text(), "Let's fight!");
    hub().battleChallengeText->SetText("come at me");
    hub().OnChallengePopupSendPress();
    // Waiting: the banner in the header's place, the cancel button in the challenge button's, the
    // pages locked.
    EXPECT_TRUE(hub().waitingForFriendlyBattle);
    EXPECT_FALSE(hub().friendlyBattlePopup->ActiveSelf());
    EXPECT_FALSE(hub().headerContainer->ActiveSelf());
    EXPECT_TRUE(hub().friendlyBattleBanner->ActiveSelf());
    EXPECT_FALSE(hub().friendlyBattleButton->ActiveSelf());
    EXPECT_TRUE(hub().cancelBattleButton->ActiveSelf());
    EXPECT_EQ(menu().scrollLocks, std::vector<int32_t>{-50});
    // Closing the chat box brings the chat buttons back, but not a second challenge's.
    hub().ResetChatCanvas();
    EXPECT_FALSE(hub().friendlyBattleButton->ActiveSelf());
    EXPECT_TRUE(hub().cancelBattleButton->ActiveSelf());
    // The offer reaches the chat with the server's token and the challenge's details.
    ASSERT_TRUE(Run([&] { return !Sent(Type::JoinFriendlyBattle).empty(); }));
    const SDD::ClanMessage offer = Sent(Type::JoinFriendlyBattle)[0];
    EXPECT_EQ(offer.MessageHeader, "create");
    EXPECT_EQ(offer.chatGUID, "1.2.3.4:9:m");
    const auto details = Json::ReadJson<SDD::FriendlyBattleMessagePayload>(offer.MessageText.value_or(""));
    ASSERT_TRUE(details);
    EXPECT_EQ(details->ChallengeText, "come at me");
    EXPECT_EQ(details->InitiatorVictoryPoints, 1234);
    EXPECT_EQ(details->InitiatorTier, 4);
    // The chat's echo is the loaded challenge; the cancel button withdraws it.
    chat.Push(HdrChallenge("own", "t-own", "pp-1", *offer.MessageText));
    ASSERT_TRUE(Run([&] { return hub().loadedChallengeMessage.has_value(); }));
    hub().OnFriendlyBattleCancelPress();
    EXPECT_FALSE(hub().waitingForFriendlyBattle);
    EXPECT_TRUE(hub().headerContainer->ActiveSelf());
    EXPECT_FALSE(hub().friendlyBattleBanner->ActiveSelf());
    EXPECT_TRUE(hub().friendlyBattleButton->ActiveSelf());
    EXPECT_FALSE(hub().cancelBattleButton->ActiveSelf());
    EXPECT_TRUE(menu().scrollLocks.empty());
    EXPECT_FALSE(hub().loadedChallengeMessage);
    ASSERT_TRUE(Run([&] { return Sent(Type::JoinFriendlyBattle).size() == 2; }));
    EXPECT_EQ(Sent(Type::JoinFriendlyBattle)[1].MessageHeader, "cancel");
    EXPECT_EQ(Sent(Type::JoinFriendlyBattle)[1].targetClanMessageId, "t-own");
}

TEST_F(ClanHubHeader, AtTheRuneLevelTheChallengeWaitsForTheRuneScreen) {
    Connect();
    master().MetaRuleset->RuneUnlockLevel = 3;
    server.Standing("player/session-1/createfriendlybattle", Answer::Json({{"battleToken", "tok"}}));
    hub().OnFriendlyBattleButtonPress();
    hub().OnChallengePopupSendPress();
    auto& runes = dynamic_cast<HeadlessRuneSelectionUI&>(*pmc().mainMenu->runeSelectionUI);
    ASSERT_TRUE(runes.pendingBattle);
    EXPECT_TRUE(ClanHubUI::FriendlyBattlePending(client.engine()));
    EXPECT_FALSE(hub().waitingForFriendlyBattle);
    client.RunFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(server.RequestsTo("player/session-1/createfriendlybattle").empty());
    // The rune screen's battle button.
    runes.pendingBattle();
    EXPECT_FALSE(ClanHubUI::FriendlyBattlePending(client.engine()));
    EXPECT_TRUE(hub().waitingForFriendlyBattle);
    ASSERT_TRUE(Run([&] { return !Sent(Type::JoinFriendlyBattle).empty(); }));
}

TEST_F(ClanHubHeader, EveryWaitEndsOnAFailedCreateOrTheChatsCancel) {
    Connect();
    master().MetaRuleset->RuneUnlockLevel = 5;
    // A reply with no token record: back to idle, nothing offered.
    server.Standing("player/session-1/createfriendlybattle", Answer::Text("null"));
    hub().OnFriendlyBattleButtonPress();
    hub().OnChallengePopupSendPress();
    ASSERT_TRUE(hub().waitingForFriendlyBattle);
    ASSERT_TRUE(Run([&] { return !hub().waitingForFriendlyBattle; }));
    EXPECT_TRUE(menu().scrollLocks.empty());
    EXPECT_TRUE(hub().headerContainer->ActiveSelf());
    EXPECT_TRUE(Sent(Type::JoinFriendlyBattle).empty());
    // A chat "cancel" of the loaded challenge ends the wait too.
    server.Standing("player/session-1/createfriendlybattle", Answer::Json({{"battleToken", "tok"}}));
    hub().OnFriendlyBattleButtonPress();
    hub().OnChallengePopupSendPress();
    ASSERT_TRUE(Run([&] { return !Sent(Type::JoinFriendlyBattle).empty(); }));
    chat.Push(HdrChallenge("own", "t-own", "pp-1", ""));
    ASSERT_TRUE(Run([&] { return hub().loadedChallengeMessage.has_value(); }));
    SDD::ClanMessage cancel = HdrMsg(Type::JoinFriendlyBattle, "c1", "pp-1");
    cancel.MessageHeader = "cancel";
    cancel.targetClanMessageId = "t-own";
    chat.Push(cancel);
    ASSERT_TRUE(Run([&] { return !hub().waitingForFriendlyBattle; }));
    EXPECT_TRUE(menu().scrollLocks.empty());
    EXPECT_TRUE(hub().friendlyBattleData.empty());
    // Browsing while waiting is refused.
    hub().OnFriendlyBattleButtonPress();
    hub().OnChallengePopupSendPress();
    const size_t texts = client.Calls("MainMenuUI.ShowFloatingText").size();
    hub().OnBrowseClick();
    EXPECT_EQ(client.Calls("MainMenuUI.ShowFloatingText").size(), texts + 1);
}

// ----- the challenge rows -----

class FriendlyBattleRows : public ClanHubHeader {
protected:
    std::vector<FriendlyBattleMessageUI*> ShownRows() {
        std::vector<FriendlyBattleMessageUI*> rows;
        for (const auto& r : hub().list->entryUIs)
            if (auto* row = dynamic_cast<FriendlyBattleMessageUI*>(r.get())) rows.push_back(row);
        return rows;
    }
    FriendlyBattleMessageUI* RowOf(const std::string& id) {
        for (FriendlyBattleMessageUI* row : ShownRows())
            if (row->friendlyBattleData && row->friendlyBattleData->Message.id == id) return row;
        return nullptr;
    }
    static bool Grey(const FriendlyBattleMessageUI& row) { return !row.buttonImage->material.empty(); }
    void Deliver(const std::vector<SDD::ClanMessage>& messages) {
        for (const auto& m : messages) chat.Push(m);
        const std::string last = *messages.back().id;
        ASSERT_TRUE(Run([&] { return ClanHub::recievedMessageIds(client.engine()).Has(last); }));
        Frames(2);
    }
    static std::string Details(int32_t points, int32_t tier, std::string text) {
        SDD::FriendlyBattleMessagePayload p;
        p.InitiatorVictoryPoints = points;
        p.InitiatorTier = tier;
        p.ChallengeText = std::move(text);
        return Json::WriteJson(p);
    }
};

TEST_F(FriendlyBattleRows, ARowShowsTheChallengerAndOnlyOthersHaveAnAcceptButton) {
    Connect();
    SpriteManager& sprites = *SpriteManager::instance(client.engine());
    sprites.tierIcons = {"tier/0", "tier/1", "tier/2"};
    Platform::Localization& texts = Platform::Localization::Of(client.engine());
    texts.Set(texts.Language(), "countdownMinutes", "{0} min");
    texts.Set(texts.Language(), "CountdownHoursMinutes", "{0} h {1} min");
    SDD::ClanMessage theirs = HdrChallenge("f1", "t-1", "pp-2", Details(2500, 9, "bring it"));
    theirs.Date = At(-minutes(30));
    SDD::ClanMessage mine = HdrChallenge("f2", "t-2", "pp-1", Details(10, -3, "mine"));
    mine.Date = At(-hours(2) - minutes(5));
    SDD::ClanMessage unreadable = HdrChallenge("f3", "t-3", "pp-3", "not a record");
    // Mine arrives while not waiting: the hub withdraws it, so it is shown here as history.
    mine.isHistoricalMessage = true;
    hub().waitingForFriendlyBattle = true;
    Deliver({theirs, mine, unreadable});
    hub().waitingForFriendlyBattle = false;
    ASSERT_NE(RowOf("f1"), nullptr);
    FriendlyBattleMessageUI& row = *RowOf("f1");
    EXPECT_EQ(row.nameText->text(), "Bo");
    EXPECT_EQ(row.rankText->text(), "Veteran");
    EXPECT_EQ(row.victoryPointsText->text(), "2,500");
    EXPECT_EQ(row.challengeText->text(), "bring it");
    EXPECT_EQ(row.tierIcon->sprite, "tier/2");   // a tier past the icons: the last
    EXPECT_TRUE(row.battleButton->ActiveSelf());
    EXPECT_EQ(row.timeStampLabel->text(), "30 min");   // one unit
    ASSERT_NE(RowOf("f2"), nullptr);
    EXPECT_EQ(RowOf("f2")->tierIcon->sprite, "tier/0");   // a negative tier: the first
    EXPECT_FALSE(RowOf("f2")->battleButton->ActiveSelf());
    EXPECT_EQ(RowOf("f2")->timeStampLabel->text(), "2 h 5 min");   // hours and minutes
    // Unreadable details: kept in the list, acceptable, with nothing of the challenger shown.
    ASSERT_NE(RowOf("f3"), nullptr);
    EXPECT_TRUE(RowOf("f3")->battleButton->ActiveSelf());
    master().MetaRuleset->RuneUnlockLevel = 5;
    RowOf("f3")->OnBattlePress();
    ASSERT_TRUE(Run([&] { return !Sent(Type::JoinFriendlyBattle).empty(); }));
    EXPECT_EQ(Sent(Type::JoinFriendlyBattle).back().MessageHeader, "join");
    EXPECT_EQ(Sent(Type::JoinFriendlyBattle).back().targetClanMessageId, "t-3");
}

TEST_F(FriendlyBattleRows, AtTheRuneLevelTheJoinWaitsForTheBattleButtonAndClosingSendsNothing) {
    Connect();
    master().MetaRuleset->RuneUnlockLevel = 2;
    Deliver({HdrChallenge("f1", "t-1", "pp-2", Details(1, 1, "go"))});
    ASSERT_NE(RowOf("f1"), nullptr);
    auto& runes = dynamic_cast<HeadlessRuneSelectionUI&>(*pmc().mainMenu->runeSelectionUI);
    RowOf("f1")->OnBattlePress();
    ASSERT_TRUE(runes.pendingBattle);
    EXPECT_TRUE(ClanHubUI::FriendlyBattlePending(client.engine()));
    // Closed without a battle (the screen clears the mark itself): nothing goes.
    ClanHubUI::FriendlyBattlePending(client.engine()) = false;
    Frames(5);
    EXPECT_TRUE(Sent(Type::JoinFriendlyBattle).empty());
    // Pressed again and started from the rune screen: the join.
    RowOf("f1")->OnBattlePress();
    runes.pendingBattle();
    EXPECT_FALSE(ClanHubUI::FriendlyBattlePending(client.engine()));
    ASSERT_TRUE(Run([&] { return !Sent(Type::JoinFriendlyBattle).empty(); }));
    EXPECT_EQ(Sent(Type::JoinFriendlyBattle)[0].targetClanMessageId, "t-1");
}

TEST_F(FriendlyBattleRows, WhileTheOwnChallengeWaitsEveryButtonIsGreyPooledRowsAndLimitersIncluded) {
    Connect();
    master().MetaRuleset->RuneUnlockLevel = 5;
    std::vector<SDD::ClanMessage> many;
    for (int i = 0; i < 30; ++i)
        many.push_back(HdrChallenge("f" + std::to_string(i), "t-" + std::to_string(i), "pp-2", Details(i, 0, "hi")));
    Deliver(many);
    // A limiter on some button of the menus, made before the wait.
    Platform::GameObject& limited = client.engine().CreateObject("Limited");
    Platform::Image& image = limited.Add<Platform::Image>();
    limited.Add<FriendlyBattleButtonLimiter>().greyscaleOnDisable = {Platform::Ref<Platform::Image>(image)};

    server.Standing("player/session-1/createfriendlybattle", Answer::Json({{"battleToken", "tok"}}));
    hub().OnFriendlyBattleButtonPress();
    hub().OnChallengePopupSendPress();
    ASSERT_FALSE(ShownRows().empty());
    for (FriendlyBattleMessageUI* row : ShownRows()) EXPECT_TRUE(Grey(*row));
    // The pooled rows were greyed where they wait.
    const auto& pool = hub().list->disabledPrefabs[ClanRow::FriendlyBattle];
    ASSERT_FALSE(pool.empty());
    for (const auto& r : pool) EXPECT_TRUE(Grey(dynamic_cast<FriendlyBattleMessageUI&>(*r)));
    EXPECT_FALSE(image.material.empty());
    // Rows scrolled into view come from the pools grey as well.
    hub().list->scrollRect->SetVerticalNormalizedPosition(1.0f);
    Frames(3);
    hub().list->scrollRect->SetVerticalNormalizedPosition(0.5f);
    Frames(3);
    for (FriendlyBattleMessageUI* row : ShownRows()) EXPECT_TRUE(Grey(*row));
    // Accepting is refused meanwhile.
    const size_t texts = client.Calls("MainMenuUI.ShowFloatingText").size();
    ShownRows().front()->OnBattlePress();
    EXPECT_EQ(client.Calls("MainMenuUI.ShowFloatingText").size(), texts + 1);
    // The cancel restores them all.
    hub().OnFriendlyBattleCancelPress();
    for (FriendlyBattleMessageUI* row : ShownRows()) EXPECT_FALSE(Grey(*row));
    for (const auto& r : hub().list->disabledPrefabs[ClanRow::FriendlyBattle])
        if (auto* row = dynamic_cast<FriendlyBattleMessageUI*>(r.get())) { EXPECT_FALSE(Grey(*row)); }
    EXPECT_TRUE(image.material.empty());
    // A destroyed limiter leaves the class-wide list.
    const size_t registered = FriendlyBattleButtonLimiter::registry(client.engine()).buttonCollection.size();
    client.engine().Destroy(limited);
    Frames(1);
    EXPECT_EQ(FriendlyBattleButtonLimiter::registry(client.engine()).buttonCollection.size(), registered - 1);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
