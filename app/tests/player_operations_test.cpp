// The coordinator's player operations through the live controller: the request each operation
// sends and the record its reply installs, the rename's answers, the card release check with its
// preference keys, and the card-of-the-day schedule over two days of the virtual clock.

#include <gtest/gtest.h>

#include <functional>

#include "app/tests/support/logged_in_client.h"
#include "presentation/headless/call_log.h"
#include "rules/client_time.h"
#include "rules/names.h"
#include "server/card_of_the_day_requests.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;

// The tests change the live ruleset and player record directly, which is possible only because
// SetUp has finished the login and built the interface.
class PlayerOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptLogin(server);
        ASSERT_TRUE(client.LogIn());
        ASSERT_TRUE(client.BuildUI());
    }
    // Test dates are relative to the controller's own client clock, not the machine's, so
    // "yesterday" means the same to the test and to the client.
    DateTime Now() { return ToDateTime(client.master()->ClientTimeUTC()); }
    // Whole days are added as ticks, and a negative count goes back: -7 gives the same time of day
    // a week earlier.
    static DateTime DaysFrom(DateTime t, int days) { return t.AddTicks(days * DateTime::TicksPerDay); }
    // Card 5 is a playable spell released at `release`; card 6 is unplayable and released too.
    void SetRelease(DateTime release) {
        // The whole card list is replaced, so these two are the only cards a check can announce.
        // Calling this again with another date is how a test moves a release.
        SDD::MetaRuleset& rules = *client.master()->MetaRuleset;
        SDD::MetaCardRule spell;
        spell.CardId = 5;
        spell.CardType = SDD::CardType::Spell;
        spell.ReleaseDate = release;
        SDD::MetaCardRule unplayable;
        unplayable.CardId = 6;
        unplayable.CardType = SDD::CardType::Unplayable;
        unplayable.ReleaseDate = release;
        rules.Cards = std::vector<SDD::MetaCardRule>{spell, unplayable};
    }
    // The check weighs the next-to-last login against the release date. A login before the release
    // leads to a popup, and one after it only to the stored key.
    void SetLogins(DateTime first, DateTime nextToLast) {
        SDD::PlayerStats stats;
        stats.FirstLogin = first;
        stats.NextToLastLogin = nextToLast;
        client.pmc()->player->Stats = stats;
    }
    std::vector<std::string> Popups() { return client.Calls("CardReleasePopup.Show"); }

    FakeGameServer server;
    LoggedInClient client{server};
};

TEST_F(PlayerOperationsTest, EachOperationSendsItsRequestAndTheReplyInstallsTheRecord) {
    using Fields = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        std::string name;
        std::function<void(PlayerModelCoordinator&)> operate;
        std::string method;
        std::string path;
        Fields fields;
        // Tells whether SwapCardOutstanding must be set right after the call. Only the two card
        // swaps set it.
        bool swap;
        bool wrapped = false;   // the record inside {"Succeeded": true, "Player": ...}
    };
    PlayerModelCoordinator& pmc = *client.pmc();
    // The swap paths start with this deck number. The reply replaces the player's record, so the
    // records below repeat CurrentDeck 1; otherwise the second swap would ask for a different path
    // than the one scripted.
    pmc.player->CurrentDeck = 1;
    // The two swaps differ in the segment before the card: 1 for a spell and 0 for a troop, so
    // SwapTroop(8, 3) ends in 1/0/8/3. Flags are written into the path as True and False with a
    // capital letter, and the scripted paths must match that.
    const std::vector<Case> cases = {
        {"spell swap", [](auto& p) { p.SwapCardForCard(7, 2); }, "GET", "player/session-1/swapcard/1/1/7/2", {}, true},
        {"troop swap", [](auto& p) { p.SwapTroop(8, 3); }, "GET", "player/session-1/swapcard/1/0/8/3", {}, true},
        {"deck switch", [](auto& p) { p.SwitchDeck(2); }, "GET", "player/session-1/switchdeck/2", {}, false},
        {"level up with gems", [](auto& p) { p.LevelUpCard(5, true); }, "GET", "player/session-1/levelupcard/5/True", {}, false, true},
        {"kingdom", [](auto& p) { p.SetPlayerKingdom(3); }, "GET", "player/session-1/setkingdom/3", {}, false},
        {"unlock a chest", [](auto& p) { p.StartOpenChest(1); }, "GET", "player/session-1/startunlockchest/1", {}, false},
        {"open a chest", [](auto& p) { p.OpenChest(2, false); }, "GET", "player/session-1/openchest/2/False", {}, false, true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is new in every round, "record 1" to "record 7", so waiting for it proves that
        // this round's reply was installed and not an earlier one.
        const std::string name = "record " + std::to_string(++round);
        const json record = {{"DisplayName", name}, {"CurrentDeck", 1}};
        const json reply = c.wrapped ? json{{"Succeeded", true}, {"Player", record}} : record;
        // The delay keeps the reply away while the outstanding flag is checked straight after the
        // operation.
        server.Standing(c.path, Answer::Json(reply).After(std::chrono::milliseconds(30)));
        c.operate(pmc);
        EXPECT_EQ(pmc.SwapCardOutstanding, c.swap);
        ASSERT_TRUE(client.RunUntil([&] { return pmc.player->DisplayName == name; }));
        // The flag must be down by the time the reply's record is visible, or the next round would
        // start with it still set.
        EXPECT_FALSE(pmc.SwapCardOutstanding);
        const RecordedRequest seen = server.RequestsTo(c.path).back();
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.fields, c.fields);
    }
    pmc.AddAllCards();   // nothing online
    client.RunFor(std::chrono::milliseconds(20));
    EXPECT_EQ(pmc.player->DisplayName, "record " + std::to_string(round));
}

TEST_F(PlayerOperationsTest, ARenameIsTakenAsTheRecordOrItsRefusalGoesToTheNameScreen) {
    PlayerModelCoordinator& pmc = *client.pmc();
    const std::string path = "player/session-1/setnamev2";
    // A refusal carries an error code and no player record, so the name from the login, Ada, has
    // to survive it.
    server.Standing(path, Answer::Json({{"Succeeded", false}, {"errorCode", "NameTaken"}}));
    pmc.SetPlayerName("Bo");
    ASSERT_TRUE(client.RunUntil([&] { return !client.Calls("LoginUI.PlayerNameRejected").empty(); }));
    EXPECT_EQ(client.Calls("LoginUI.PlayerNameRejected"), std::vector<std::string>{"LoginUI.PlayerNameRejected(\"NameTaken\")"});
    EXPECT_EQ(server.RequestsTo(path).back().fields, (std::vector<std::pair<std::string, std::string>>{{"newName", "Bo"}}));
    EXPECT_EQ(pmc.player->DisplayName, "Ada");

    // The login and the first attempt have left calls in the log. Clearing it makes the single
    // menu refresh counted below belong to the accepted rename.
    CallLog::Of(client.engine()).Clear();
    server.Standing(path, Answer::Json({{"Succeeded", true}, {"Player", {{"DisplayName", "Bo"}, {"CurrentDeck", 2}}}}));
    pmc.SetPlayerName("Bo");
    ASSERT_TRUE(client.RunUntil([&] { return !client.Calls("LoginUI.PlayerNameAccepted").empty(); }));
    EXPECT_EQ(pmc.player->DisplayName, "Bo");
    EXPECT_EQ(pmc.player->CurrentDeck, 2);   // the reply's record, taken whole
    EXPECT_EQ(client.Calls("MainMenuUI.RefreshUIs").size(), 1u);
}

TEST_F(PlayerOperationsTest, AReleaseShowsOnceToAnEarlierPlayerAndAMovedDateDeletesTheKey) {
    // The card id is the index into the name table, so the key for card 5 is the prefix followed
    // by that card's name.
    const std::string key = "CardRelease_" + std::string(SDD::Names::CardNames[5]);
    const std::string unplayableKey = "CardRelease_" + std::string(SDD::Names::CardNames[6]);
    PlayerModelCoordinator& pmc = *client.pmc();
    const DateTime now = Now();
    SetRelease(DaysFrom(now, -1));
    // The next-to-last login is seven days back and the release one day back, so the player was
    // last here before the card came out and gets the popup.
    SetLogins(DaysFrom(now, -30), DaysFrom(now, -7));
    pmc.CheckForNewCards();
    EXPECT_EQ(Popups(), std::vector<std::string>{"CardReleasePopup.Show(5)"});
    EXPECT_EQ(client.prefs->GetInt(key), 1);
    // Card 6 has the same release date, so only its type can be what keeps it from getting a popup
    // and a key.
    EXPECT_FALSE(client.prefs->Has(unplayableKey));
    // The stored key is what silences this second check, since neither the dates nor the cards
    // have changed.
    pmc.CheckForNewCards();
    EXPECT_EQ(Popups().size(), 1u);

    // The release moves into the future: the key goes, and the next release is announced again.
    SetRelease(DaysFrom(now, 2));
    // The release is now two days ahead of the clock, and a check that finds an unreleased card
    // removes its key.
    pmc.CheckForNewCards();
    EXPECT_FALSE(client.prefs->Has(key));
    SetRelease(DaysFrom(now, -1));
    pmc.CheckForNewCards();
    // The dates are those of the first check again. The second popup appears only because the key
    // was deleted in between.
    EXPECT_EQ(Popups().size(), 2u);
}

TEST_F(PlayerOperationsTest, APlayerWhoLoggedInSinceTheReleaseOnlyGetsTheKey) {
    const DateTime now = Now();
    SetRelease(DaysFrom(now, -7));
    // The login one day back is later than the release seven days back, so the card is not news to
    // this player. The key is still written, which marks the release as dealt with.
    SetLogins(DaysFrom(now, -30), DaysFrom(now, -1));
    client.pmc()->CheckForNewCards();
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(client.prefs->GetInt("CardRelease_" + std::string(SDD::Names::CardNames[5])), 1);
}

TEST_F(PlayerOperationsTest, ACardIdOutsideTheNameTableHasNoKeyAndIsSkipped) {
    // The table's size is the first id past its end and -1 lies just below its start, so both
    // bounds are covered. Such ids yield an empty key and no read outside the table.
    EXPECT_TRUE(client.pmc()->GetPrefString(static_cast<int32_t>(SDD::Names::CardNames.size())).empty());
    EXPECT_TRUE(client.pmc()->GetPrefString(-1).empty());
    EXPECT_EQ(client.pmc()->GetPrefString(5), "CardRelease_" + std::string(SDD::Names::CardNames[5]));
}

TEST_F(PlayerOperationsTest, TimeToOpenChestSlotIsZeroWhenAnythingIsMissing) {
    PlayerModelCoordinator& pmc = *client.pmc();
    EXPECT_EQ(pmc.TimeToOpenChestSlot(0), SDD::TimeSpanTicks::zero());   // no chest in the slot
    EXPECT_EQ(pmc.TimeToOpenChestSlot(99), SDD::TimeSpanTicks::zero());
    auto saved = std::move(pmc.player);
    EXPECT_EQ(pmc.TimeToOpenChestSlot(0), SDD::TimeSpanTicks::zero());
    // The record goes back before the fixture tears the client down.
    pmc.player = std::move(saved);
}

// Two days on the virtual clock: the first fetch finds card 17 and waits for midnight; a second
// wait asked meanwhile is refused; at midnight the server still has card 17, so a quick retry
// follows; then card 18 arrives and the next midnight is waited for.
TEST_F(PlayerOperationsTest, TheCardOfTheDayScheduleOverTwoDays) {
    Platform::Engine& eng = client.engine();
    PlayerModelCoordinator& pmc = *client.pmc();
    std::vector<std::string> events;
    // Changed is raised when a fetch brings a different card, and Refreshed when it brings the
    // same one. Writing both into one list lets the test check their order as well as the card.
    pmc.OnCardOfTheDayChanged.Subscribe([&](const SDD::CardOfTheDayPayload& p) { events.push_back("Changed " + std::to_string(p.CardOfTheDay)); });
    pmc.OnCardOfTheDayRefreshed.Subscribe([&](const SDD::CardOfTheDayPayload& p) { events.push_back("Refreshed " + std::to_string(p.CardOfTheDay)); });
    // The server's time stamp as the client clock will read when the reply arrives `ahead` s on.
    auto reply = [&](int card, double ahead) {
        // An answer is fixed when it is scripted, while the clock is moved afterwards. The stamp
        // must therefore be computed for the later moment: reply(17, 61) is set up first, and then
        // the clock advances 61 seconds.
        const DateTime stamp = Now().AddTicks(static_cast<int64_t>(ahead * DateTime::TicksPerSecond));
        return Answer::Json({{"CardOfTheDay", card}, {"TimeStamp", stamp.ToIsoString()}});
    };
    // The ping's fixed server time would move the client clock back on every ping.
    server.Standing("player/session-1/ping", Answer::BadJson());
    auto fetches = [&] { return server.RequestsTo("getcardoftheday").size(); };

    server.Standing("getcardoftheday", reply(17, 0));
    std::make_shared<GetCardOfTheDayWebRequest>(eng)->Send(true);
    ASSERT_TRUE(client.RunUntil([&] { return events.size() == 1; }));
    EXPECT_EQ(events, std::vector<std::string>{"Changed 17"});
    EXPECT_TRUE(GetCardOfTheDayWebRequest::requestScheduled(eng));
    const DateTime cardClock = pmc.cardOfTheDayTime();
    // The remainder is the time already passed today. At 22:00 this gives 7200 seconds, and at
    // exactly midnight it gives a full day of 86400, not zero.
    const double untilMidnight = static_cast<double>(DateTime::TicksPerDay - cardClock.Ticks() % DateTime::TicksPerDay) /
                                 DateTime::TicksPerSecond;

    // Had this wait been accepted, its half second would run out during the long advance that
    // follows, and the count of one fetch below would fail.
    pmc.RetryCardOfTheDayInSeconds(0.5f);   // one wait at a time
    // This stops a minute before midnight to show that nothing is fetched early. The 61 seconds
    // further down then land one second past it.
    client.eng.AdvanceRealtime(untilMidnight - 60);
    client.RunFor(std::chrono::milliseconds(50));
    EXPECT_EQ(fetches(), 1u);

    server.Standing("getcardoftheday", reply(17, 61));
    client.eng.AdvanceRealtime(61);
    ASSERT_TRUE(client.RunUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events.back(), "Refreshed 17");
    EXPECT_EQ(fetches(), 2u);

    // Having seen card 17 again, the schedule waits only the minimum retry time and not another
    // day. The extra second puts the clock just beyond that wait.
    server.Standing("getcardoftheday", reply(18, GetCardOfTheDayWebRequest::MinimumRetrySeconds + 1));
    client.eng.AdvanceRealtime(GetCardOfTheDayWebRequest::MinimumRetrySeconds + 1);
    ASSERT_TRUE(client.RunUntil([&] { return events.size() == 3; }));
    EXPECT_EQ(events.back(), "Changed 18");
    EXPECT_EQ(fetches(), 3u);
    EXPECT_TRUE(GetCardOfTheDayWebRequest::requestScheduled(eng));
    EXPECT_EQ(pmc.cardOfTheDayInfo->CardOfTheDay, 18);
}

// The scheduled mark is looked up by engine, and the engine stays the same through a restart. The
// mark must therefore go away with the interrupted wait, or the new coordinator's wait would be
// refused as a second one.
TEST_F(PlayerOperationsTest, ARestartDuringTheWaitLeavesTheNextScheduleFree) {
    Platform::Engine& eng = client.engine();
    // An hour is far longer than the test runs, so the wait is still pending when the restart
    // comes.
    client.pmc()->RetryCardOfTheDayInSeconds(3600);
    EXPECT_TRUE(GetCardOfTheDayWebRequest::requestScheduled(eng));
    client.master()->TryARestart();
    ASSERT_TRUE(client.RunUntil([&] { return client.pmc() != nullptr; }));
    EXPECT_FALSE(GetCardOfTheDayWebRequest::requestScheduled(eng));
    // The coordinator is asked for anew here, because a reference taken before the restart may not
    // refer to the current one.
    client.pmc()->RetryCardOfTheDayInSeconds(3600);
    EXPECT_TRUE(GetCardOfTheDayWebRequest::requestScheduled(eng));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
