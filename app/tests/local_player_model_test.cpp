// Offline play: the demo record kept in the preferences per player number, and the offline
// coordinator's operations, each saved at once, on the client's own scenes and bundled rules.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "app/client_scenes.h"
#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "app/local_player_model.h"
#include "platform/backends/headless/headless_engine.h"
#include "presentation/headless/call_log.h"
#include "rules/json/record.h"
#include "platform/net/http_client.h"
#include "server/challenge_requests.h"
#include "server/leaderboard_requests.h"
#include "server/tests/support/fake_game_server.h"
#include "server/web_api_request.h"
#include <thread>

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;

// Paths are relative, so the tests must run from the directory that holds data/. A file that
// cannot be opened gives an empty string, not an error. Binary mode keeps the bytes as they are,
// which the comparison of a kept broken record with its original text relies on.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parsed on the first call and then shared by the tests of the process, hence const. The file must
// be there and readable, because the result is dereferenced without a check. A client parses its
// own copy from the text it is given, so a test that edits a client's rules leaves these values
// alone.
const SDD::MetaRuleset& BundledMeta() {
    static const SDD::MetaRuleset meta = *Json::ReadJson<SDD::MetaRuleset>(ReadFile("data/rules/local_meta_rules.json"));
    return meta;
}

// A temporary data folder that outlives each client on it, as a device's storage does.
struct DataFolder {
    DataFolder() {
        std::random_device entropy;
        // Two random draws go into the name so that tests running side by side, or leftovers of an
        // earlier run, do not end up sharing a folder and reading each other's records.
        path = std::filesystem::temp_directory_path() / ("drovn-offline-" + std::to_string(entropy()) + std::to_string(entropy()));
        std::filesystem::create_directories(path);
    }
    // Each test declares its folder before its clients, so this runs after they are destroyed and
    // no longer use the preferences file. The overload taking an error code is used because an
    // exception leaving a destructor would end the whole test program.
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// One offline client on the bundled local rules; its preferences live in the folder given.
class OfflineClient {
public:
    // Only wires the client up; nothing boots until Start(). A test can therefore still change the
    // surroundings in between, for example configure a server. The services are emptied first,
    // then given the preferences and alerts, and only then are the scenes registered with the
    // three rule files passed as text.
    explicit OfflineClient(const std::filesystem::path& dir, int32_t playerId = 1) {
        // The file name is fixed within the folder, so a second client on the same folder opens
        // what the first one saved. That is how the tests play a second run.
        prefs = std::make_unique<Platform::Preferences>(dir / "prefs.db", eng.log());
        ClientServices& services = GameMaster::Services(engine());
        services = {};
        services.prefs = prefs.get();
        services.alerts = &alerts;
        RegisterClientScenes(engine(), {.offline = true,
                                        .playerId = playerId,
                                        .localMetaRulesJson = ReadFile("data/rules/local_meta_rules.json"),
                                        .localBattleRulesJson = ReadFile("data/rules/battle_rules.json"),
                                        .localChallengeRulesJson = ReadFile("data/rules/local_challenges.json")},
                             HeadlessClientKit());
    }
    // The services hold plain pointers to prefs and alerts. A destructor's body runs before the
    // members are destroyed, so the pointers are cleared while their targets still exist.
    ~OfflineClient() { GameMaster::Services(engine()) = {}; }

    Platform::Engine& engine() { return eng.engine(); }
    // Valid only once Start() has succeeded, because the master and its coordinator are
    // dereferenced unchecked. The cast yields null if the coordinator is not the local kind, so
    // this also depends on the offline registration in the constructor.
    LocalPlayerModelCoordinator& pmc() { return *dynamic_cast<LocalPlayerModelCoordinator*>(GameMaster::instance(engine())->pmc.get()); }
    // Boots and runs until the menu is built.
    bool Start() {
        eng.Boot(0);
        return eng.StepUntil(
            [&] {
                // The master, the coordinator and its two screens appear at different moments of
                // the boot. The checks go from the outermost inward so that a pointer that is
                // still null ends the test before the next one is followed.
                GameMaster* master = GameMaster::instance(engine());
                return master && master->pmc && master->pmc->mainMenu && master->pmc->gameplayUI;
            },
            200);
    }
    // Reads the record back from the preferences instead of looking at the coordinator's player. A
    // test can so tell a change that was saved from one that lives only in memory. The key must
    // already hold a readable record.
    SDD::Player Stored(int32_t playerId = 1) {
        return *Json::ReadJson<SDD::Player>(prefs->GetString(DemoPlayerModelProvider::PreferenceKey(playerId)));
    }
    // The count runs from the start of the log, so a test that cares about one action takes the
    // value before it and compares the difference.
    size_t Refreshes() { return CallLog::Of(engine()).Count("MainMenuUI.RefreshUIs()"); }
    // Counts lines, not occurrences: a line that holds the fragment twice adds one.
    size_t LogCount(std::string_view fragment) const {
        size_t n = 0;
        for (const auto& line : eng.logs().Lines()) n += line.text.find(fragment) != std::string::npos;
        return n;
    }

    // Must stay the first member. The preferences are built with this engine's log, and members
    // are destroyed in reverse order, so the engine outlives them. The fixed frame of 0.05 s is
    // what the frame counts in the swap test are worked out from.
    Platform::HeadlessEngine eng{{.frameSeconds = 0.05f, .seed = 3}};
    std::unique_ptr<Platform::Preferences> prefs;
    Platform::NativeAlerts alerts;
};

// Compares two views of the same first run: the player in memory, which has been completed with
// kingdoms and a season, and the stored record, which has not.
TEST(LocalPlayerModelTest, AFirstRunBuildsTheDemoRecordFromTheStartingHandAndKeepsIt) {
    DataFolder data;
    OfflineClient client(data.path);
    ASSERT_TRUE(client.Start());
    const SDD::StartingDeckRules& hand = *BundledMeta().StartingHand;
    const SDD::Player& player = *client.pmc().player;

    ASSERT_TRUE(player.Decks);
    ASSERT_EQ(player.Decks->size(), 3u);
    for (const SDD::Deck& deck : *player.Decks) {
        EXPECT_EQ(deck.SpellCards, hand.SpellCards);
        EXPECT_EQ(deck.TroopCards, hand.TroopCards);
    }
    ASSERT_TRUE(player.PlayerProgress && player.PlayerProgress->Cards);
    EXPECT_EQ(player.PlayerProgress->Level, 0);
    std::vector<int32_t> ids;
    for (const SDD::Card& card : *player.PlayerProgress->Cards) {
        ids.push_back(card.CardId);
        // The expected card has nothing set but its id, so any other field that differs from its
        // default, such as a quantity or a level, fails here.
        EXPECT_EQ(card, (SDD::Card{.CardId = card.CardId}));
    }
    // Compares order as well as content: the cards must stand in the record as the starting hand
    // lists them.
    EXPECT_EQ(ids, *hand.Cards);
    EXPECT_EQ(player.PlayerProgress->AwardedKingdoms->size(), 9u);
    EXPECT_EQ(player.PlayerProgress->AwardedKingdoms->back(), SDD::KingdomId::Berlin);
    ASSERT_TRUE(player.Season && player.Season->Runes);
    EXPECT_EQ(player.Season->SeasonId, BundledMeta().SeasonRule->SeasonId);
    ASSERT_EQ(player.Season->Runes->size(), BundledMeta().SeasonRule->RuneInfo->size());
    for (size_t i = 0; i < player.Season->Runes->size(); ++i) {
        // Matched by position, so the season's runes must follow the order of the rules. The size
        // check above has to be an ASSERT, since a shorter rule list would be indexed past its
        // end.
        EXPECT_EQ((*player.Season->Runes)[i].RuneId, (*BundledMeta().SeasonRule->RuneInfo)[i].RuneId);
        EXPECT_EQ((*player.Season->Runes)[i].Level, 0);
    }
    EXPECT_TRUE(player.Stats);
    // What was stored is the record as built: no kingdoms, no season.
    const SDD::Player stored = client.Stored();
    EXPECT_EQ(stored.Decks, player.Decks);
    // The list is present but empty here, while the player in memory has nine kingdoms. They are
    // filled in after the record was stored.
    EXPECT_TRUE(stored.PlayerProgress->AwardedKingdoms->empty());
    EXPECT_FALSE(stored.Season);
    // The challenges of offline play carry the local hash.
    EXPECT_EQ(GameMaster::instance(client.engine())->CurrentChallenges->challengeRulesHash, "temp");
}

// The first client lives in its own scope so that it is gone before the second one opens the same
// preferences. The second run must keep the name and the kingdom, and empty the discounts and
// claimed rewards planted below.
TEST(LocalPlayerModelTest, ASecondRunKeepsTheChoicesAndResetsWhatIsNotKept) {
    DataFolder data;
    {
        OfflineClient client(data.path);
        ASSERT_TRUE(client.Start());
        client.pmc().SetPlayerName("Ada");
        client.pmc().SetPlayerKingdom(static_cast<int32_t>(SDD::KingdomId::Egypt));
        // Discounts and challenge history written into the stored record by hand.
        SDD::Player stored = client.Stored();
        stored.StoreContents->ChestDiscounts.emplace();
        stored.StoreContents->ChestDiscounts->insert_or_assign("1", 50);
        stored.ChallengeHistory->ClaimedChallengeRewards->push_back("LOCAL_DRILL-->3");
        // Has to come after the two setters. They save the coordinator's own record under this
        // same key, and a later one would write over the planted discount and reward.
        client.prefs->SetString(DemoPlayerModelProvider::PreferenceKey(1), Json::WriteJson(stored));
        client.prefs->Save();
    }
    OfflineClient again(data.path);
    ASSERT_TRUE(again.Start());
    const SDD::Player& player = *again.pmc().player;
    EXPECT_EQ(player.DisplayName, "Ada");
    EXPECT_EQ(player.CurrentKingdom, SDD::KingdomId::Egypt);
    // Both lists are dereferenced, so they must be present and empty; a record that dropped them
    // altogether would not do.
    EXPECT_TRUE(player.StoreContents->ChestDiscounts->empty());
    EXPECT_TRUE(player.ChallengeHistory->ClaimedChallengeRewards->empty());
    EXPECT_EQ(player.PlayerProgress->AwardedKingdoms->size(), 9u);
}

// Searches from the end of the engine's own rules and returns a reference into them, so that a
// test can move the card's release date for this client alone. Throwing makes the test fail with a
// reason where a null would be followed.
SDD::MetaCardRule& LastPlayableCard(Platform::Engine& engine) {
    SDD::MetaRuleset& rules = *GameMaster::instance(engine)->MetaRuleset;
    for (auto card = rules.Cards->rbegin(); card != rules.Cards->rend(); ++card)
        if (rules.IsCardPlayable(card->CardId)) return *card;
    throw std::logic_error("the bundled rules have no playable card");
}

// Three login times are followed over two runs. In the first run all three are equal; in the
// second the previous LastLogin has moved to NextToLastLogin, which is the time releases are
// measured against.
TEST(LocalPlayerModelTest, EachRunStampsItsLoginSoOnlyCardsReleasedSinceThePreviousOneAreAnnounced) {
    DataFolder data;
    DateTime first;
    {
        OfflineClient client(data.path);
        ASSERT_TRUE(client.Start());
        const SDD::PlayerStats stats = *client.Stored().Stats;
        first = stats.FirstLogin;
        // A default DateTime stands for a login never stamped, so the equalities below cannot pass
        // merely because all three were left unset.
        EXPECT_NE(first, DateTime());
        EXPECT_EQ(stats.LastLogin, first);
        EXPECT_EQ(stats.NextToLastLogin, first);
        // Every bundled card was out before a new player's first login: none is news; the one
        // still to come is remembered as such.
        LastPlayableCard(client.engine()).ReleaseDate = DateTime::FromParts(2100, 1, 1);
        client.pmc().CheckForNewCards();
        EXPECT_EQ(CallLog::Of(client.engine()).LinesStartingWith("CardReleasePopup.Show").size(), 0u);
    }
    OfflineClient again(data.path);
    ASSERT_TRUE(again.Start());
    const SDD::PlayerStats& stats = *again.pmc().player->Stats;
    EXPECT_EQ(stats.FirstLogin, first);
    EXPECT_EQ(stats.NextToLastLogin, first) << "the previous run's login";
    // Equality is allowed because both runs may read the same time from the clock when they follow
    // each other closely.
    EXPECT_GE(stats.LastLogin, first);
    EXPECT_EQ(again.Stored().Stats->LastLogin, stats.LastLogin) << "kept for the next run";

    // A card released between the two runs is announced once.
    SDD::MetaCardRule& card = LastPlayableCard(again.engine());
    // The date is exactly NextToLastLogin, so this also fixes the boundary: a card released at the
    // very moment of the previous login still counts as new.
    card.ReleaseDate = first;
    again.pmc().CheckForNewCards();
    // The second call must add nothing. With the one before it, exactly one popup may be in the
    // log.
    again.pmc().CheckForNewCards();
    const std::vector<std::string> shown = CallLog::Of(again.engine()).LinesStartingWith("CardReleasePopup.Show");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "CardReleasePopup.Show(" + std::to_string(card.CardId) + ")");
}

TEST(LocalPlayerModelTest, PlayerNumbersKeepRecordsOfTheirOwn) {
    DataFolder data;
    {
        OfflineClient first(data.path, 1);
        ASSERT_TRUE(first.Start());
        first.pmc().SetPlayerName("First");
    }
    OfflineClient second(data.path, 2);
    ASSERT_TRUE(second.Start());
    EXPECT_NE(second.pmc().player->DisplayName, "First");
    // Both records live in one preferences file under different keys, so the second client can
    // read the first player's record and show that it was not overwritten.
    EXPECT_EQ(second.Stored(1).DisplayName, "First");
    EXPECT_TRUE(second.prefs->Has("player_model_2"));
}

// Saving and refreshing are checked apart: the stored record is read before any frame has run,
// while the menu's refreshes are counted frame by frame.
TEST(LocalPlayerModelTest, EachSwapSavesAtOnceAndRefreshesTheMenuAfterItsOwnDelay) {
    DataFolder data;
    OfflineClient client(data.path);
    ASSERT_TRUE(client.Start());
    LocalPlayerModelCoordinator& pmc = client.pmc();
    const size_t before = client.Refreshes();
    // Spell slot 0 takes a spell card the deck does not hold; troop slot 1 a troop card.
    const int32_t spell = 67;
    const int32_t troop = 71;
    // If the deck already held this card, the check on slot 0 would no longer show a plain
    // replacement, so a change of the bundled hand stops the test here.
    ASSERT_FALSE(pmc.player->Decks->front().ContainsCard(spell, SDD::CardType::Spell));

    pmc.SwapCardForCard(spell, 0);
    EXPECT_EQ((*client.Stored().Decks->front().SpellCards)[0], spell);
    // One frame between the swaps makes their delays end on different frames. Without it both
    // refreshes would fall into one frame and could not be told apart.
    client.eng.Step();
    pmc.SwapTroop(troop, 1);
    EXPECT_EQ((*client.Stored().Decks->front().TroopCards)[1], troop);
    // 0.26 s are six 50 ms frames after each swap: nothing before, one refresh per swap after.
    std::vector<int64_t> refreshFrames;
    const int64_t start = client.eng.FrameCount();
    for (int i = 0; i < 10; ++i) {
        const size_t seen = client.Refreshes();
        client.eng.Step();
        // A frame is entered once however many refreshes it brings. The total of two and the two
        // entries together therefore require one refresh in each of two separate frames.
        if (client.Refreshes() > seen) refreshFrames.push_back(client.eng.FrameCount() - start);
    }
    EXPECT_EQ(client.Refreshes() - before, 2u);
    ASSERT_EQ(refreshFrames.size(), 2u);
    EXPECT_EQ(refreshFrames[1] - refreshFrames[0], 1);
    // 0.26 s at 0.05 s a frame is 5.2, so a refresh comes on the sixth frame after its swap. One
    // frame had already passed for the first swap, which leaves five counted from start.
    EXPECT_GE(refreshFrames[0], 5);   // the first swap was a frame before `start`
}

// A server that would answer is configured before the boot, so a request made at startup or by any
// of the operations would be recorded. The empty request list at the end is what proves that the
// client stayed offline.
TEST(LocalPlayerModelTest, OfflineOperationsChangeTheRecordAndSaveItWithoutAServer) {
    DataFolder data;
    Testing::FakeGameServer server;
    OfflineClient client(data.path);
    ASSERT_TRUE(WebAPIRequest::ConfigureServer(client.engine(), server.Settings()));
    ASSERT_TRUE(client.Start());
    LocalPlayerModelCoordinator& pmc = client.pmc();

    pmc.SwitchDeck(2);
    EXPECT_EQ(pmc.player->CurrentDeck, 2);
    EXPECT_EQ(client.Stored().CurrentDeck, 2);
    pmc.SwitchDeck(7);   // no such deck: nothing changes
    EXPECT_EQ(client.Stored().CurrentDeck, 2);

    pmc.SetPlayerKingdom(static_cast<int32_t>(SDD::KingdomId::Normandy));
    EXPECT_EQ(client.Stored().CurrentKingdom, SDD::KingdomId::Normandy);
    pmc.SetPlayerKingdom(42);   // no such kingdom
    EXPECT_EQ(client.Stored().CurrentKingdom, SDD::KingdomId::Normandy);

    pmc.AddAllCards();
    EXPECT_GT(client.Stored().PlayerProgress->Cards->size(), BundledMeta().StartingHand->Cards->size());

    // The boot may already have logged this call, so only the difference counts. One accepted name
    // is expected to tell the login screen twice.
    const size_t accepted = CallLog::Of(client.engine()).Count("LoginUI.PlayerNameAccepted()");
    pmc.SetPlayerName("Rook");
    EXPECT_EQ(client.Stored().DisplayName, "Rook");
    EXPECT_EQ(pmc.player->DisplayName, "Rook");
    EXPECT_EQ(CallLog::Of(client.engine()).Count("LoginUI.PlayerNameAccepted()") - accepted, 2u);
    // The result is not checked here; the call is made only to see that it sends no request. The
    // test after this one looks at the level itself.
    pmc.LevelUpCard(BundledMeta().StartingHand->Cards->front(), false);
    // Nothing of it went to the server.
    for (int i = 0; i < 20; ++i) {
        // Requests travel in real time, not game time. Twenty rounds of 5 ms give one that was
        // wrongly sent about 100 ms to reach the server before the list is checked.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        client.eng.Step();
    }
    EXPECT_TRUE(server.Requests().empty());
    WebAPIRequest::Services(client.engine()) = {};
}

TEST(LocalPlayerModelTest, OfflineACardLevelsUpOnTheBundledRules) {
    DataFolder data;
    OfflineClient client(data.path);
    ASSERT_TRUE(client.Start());
    LocalPlayerModelCoordinator& pmc = client.pmc();
    const int32_t cardId = BundledMeta().StartingHand->Cards->front();
    // Enough copies and gold for the first level-up; the upgrade achievements' rules come with
    // the bundled rules, which once lacked them and refused every level-up.
    SDD::Card* card = pmc.player->GetCardById(cardId, false);
    ASSERT_NE(card, nullptr);
    card->Quantity = 1000;
    pmc.player->PlayerProgress->Gold = 1000000;
    // Copied now, because card points into the live record and would show the new level after the
    // call.
    const int32_t level = card->Level;
    pmc.LevelUpCard(cardId, false);
    // Checked before the levels so that a refusal shows up as such and not just as a level that
    // did not move.
    EXPECT_EQ(client.LogCount("The level-up was refused"), 0u);
    EXPECT_EQ(pmc.player->GetCardById(cardId)->Level, level + 1);
    EXPECT_EQ(client.Stored().GetCardById(cardId)->Level, level + 1);
    const SDD::Player stored = client.Stored();
    // Will point into the local copy named stored, which therefore has to stay alive until the
    // last check.
    const SDD::Achievement* upgrade = nullptr;
    for (const SDD::Achievement& a : *stored.PlayerProgress->Achievements)
        if (a.AchievementId == SDD::AchievementId::UpgradeA) upgrade = &a;
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->Progress, 1);
}

TEST(LocalPlayerModelTest, OfflineServerOnlyActionsSaySoAtOnceAndSendNothing) {
    DataFolder data;
    Testing::FakeGameServer server;
    OfflineClient client(data.path);
    // Declared after the client whose log it uses, so it is destroyed before that client. The
    // service pointer set below must be cleared by then, which the last line of the test does.
    Platform::HttpClient http(client.eng.log());
    ASSERT_TRUE(WebAPIRequest::ConfigureServer(client.engine(), server.Settings()));
    ASSERT_TRUE(client.Start());
    WebAPIRequest::Services(client.engine()).http = &http;
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"joining the local challenge", [&] { std::make_shared<JoinChallengeWebRequest>(client.engine())->Send("LOCAL_DRILL"); }},
        {"the leaderboard", [&] {
             std::make_shared<LeaderboadWebRequest>(client.engine())->Send(SDD::LeaderboardView::Player, SDD::LeaderboardFilter::Global,
                                                                           *client.pmc().player, nullptr);
         }},
        {"last season's board", [&] { std::make_shared<LastSeasonLeaderboadWebRequest>(client.engine())->Send(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is not cleared between cases, so each one measures only its own refusal.
        const size_t refused = client.LogCount("Not sent, playing offline: ");
        c.act();
        // At once: the alert is up before another frame, and nothing is on its way.
        ASSERT_TRUE(client.alerts.Current().has_value());
        EXPECT_EQ(client.alerts.Current()->title, "Offline");
        EXPECT_EQ(client.alerts.Current()->text, "This needs the game server, and you are playing offline.");
        EXPECT_EQ(http.Pending(), 0u);
        EXPECT_EQ(client.LogCount("Not sent, playing offline: ") - refused, 1u);
        // Dismisses the alert so that the next case cannot pass on the one left over from this
        // case.
        EXPECT_TRUE(client.alerts.Click("OK"));
    }
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Pumped along with the frames so that a request, had one been queued, would be carried on
        // and seen by the server or reported in the log.
        http.Pump();
        client.eng.Step();
    }
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(client.LogCount("Cannot reach server"), 0u);
    WebAPIRequest::Services(client.engine()) = {};
}

// Covers four ways to fail: text that is not JSON, JSON that is not an object, an object without
// any fields, and a field of the wrong type. Each must still lead to a working client with three
// decks.
TEST(LocalPlayerModelTest, AStoredRecordThatDoesNotReadBackStartsANewDemoRecord) {
    for (const char* text : {"not json", "[1,2]", "{}", R"({"Decks":"three"})"}) {
        SCOPED_TRACE(text);
        DataFolder data;
        {
            // A bare Preferences object plants the text before any client exists. Its scope closes
            // first, so the client then opens a file that nothing else is using.
            Platform::Logger log;
            Platform::Preferences prefs(data.path / "prefs.db", log);
            prefs.SetString("player_model_1", text);
            prefs.Save();
        }
        OfflineClient client(data.path);
        ASSERT_TRUE(client.Start());
        ASSERT_TRUE(client.pmc().player && client.pmc().player->Decks);
        EXPECT_EQ(client.pmc().player->Decks->size(), 3u);
        // The new record must also have replaced the unreadable text under the same key, or the
        // next run would start over again.
        EXPECT_EQ(client.Stored().Decks->size(), 3u);
        EXPECT_EQ(client.LogCount("started a new demo record"), 1u);
        // The old text is kept beside the preferences, and the run says where.
        EXPECT_EQ(ReadFile((data.path / "prefs.db.player_model_1.broken").string()), text);
        EXPECT_EQ(client.LogCount("kept it as " + (data.path / "prefs.db.player_model_1.broken").string()), 1u);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
