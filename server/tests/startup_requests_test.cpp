// The start-up and rules requests against the fake game server: the status document, the
// version check's path, the login's fields, the login chain with its progress and its cached
// rules, and the session token release.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "rules/json/record.h"
#include "server/startup_requests.h"
#include "server/tests/support/server_test_fixture.h"
#include "server/tests/support/test_files.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;

// Fixes the folder's name here, so the fixture can hold it as a plain member without an argument.
struct ScratchDir : TempFolder {
    ScratchDir() : TempFolder("drovn-startup") {}
};

// Records what the chain reports, in the fixture's journal.
class RecordingStartupHost final : public IStartupHost {
public:
    // The journal is the fixture's, so the host's lines and those of the other recording hosts
    // form one sequence.
    explicit RecordingStartupHost(Journal& journal) : journal_(journal) {}
    // Progress goes to a list of its own instead of the journal, which lets a test compare all
    // steps exactly. The name is copied into a string, since the text behind the view may not
    // outlive the call.
    void ShowInitialLoad(float fraction, std::string_view eventName) override {
        progress.emplace_back(fraction, eventName);
    }
    // The parameter hides the field of the same name, so this-> is needed to store the value.
    void SetCurrentEmoteSet(std::string_view emoteSet) override { this->emoteSet = emoteSet; }
    // Keeps the state and drops the payload. Tests wait for loginState to leave NotLoggedIn, so a
    // test that logs in repeatedly has to set it back first.
    void LoginAnswered(LoginState state, const SDD::LoginPayload&) override {
        loginState = state;
        journal_.push_back("login answered " + std::to_string(static_cast<int>(state)));
    }
    // Leaves a line and lets the process run on, so the test can check that the button asked to
    // quit.
    void QuitAppBanned() override { journal_.push_back("quit banned"); }
    // The address that the ban texts get in place of their placeholder.
    std::string SupportEmail() const override { return supportEmail; }
    void PlayerLoggedIn(const SDD::Player&) override { journal_.push_back("player logged in"); }
    // The three rule sets are taken by value and moved into the fields before the journal line is
    // written, so whoever sees the line can also read the rules.
    void GotMetaRules(SDD::MetaRuleset rules) override {
        meta = std::move(rules);
        journal_.push_back("meta rules");
    }
    void GotCurrentChallengeRules(SDD::CurrentChallengesPayload c) override {
        challenges = std::move(c);
        journal_.push_back("challenge rules");
    }
    void GotBattleRules(SDD::BattleRuleset rules) override {
        battle = std::move(rules);
        journal_.push_back("battle rules");
    }
    // Takes ownership. A player that is no longer null is the sign the chain tests wait for,
    // because it comes after all rule sets.
    void GotRemotePlayer(std::unique_ptr<SDD::Player> p) override {
        player = std::move(p);
        journal_.push_back("remote player");
    }
    // An empty optional, no token at all, stays different from a token with empty text.
    void AutoJoinBattle(std::optional<std::string> token) override {
        battleToken = std::move(token);
        journal_.push_back("auto join");
    }
    void AnimateDonationRewards(const std::vector<SDD::ProcessedAction>& actions) override {
        journal_.push_back("donations " + std::to_string(actions.size()));
    }

    std::vector<std::pair<float, std::string>> progress;
    std::string emoteSet;
    // Starts at the one value that means no answer yet, so any change shows that the login reply
    // was handled.
    LoginState loginState = LoginState::NotLoggedIn;
    std::string supportEmail = "help@drovn.example";
    std::optional<SDD::MetaRuleset> meta;
    std::optional<SDD::CurrentChallengesPayload> challenges;
    std::optional<SDD::BattleRuleset> battle;
    std::unique_ptr<SDD::Player> player;
    std::optional<std::string> battleToken;

private:
    Journal& journal_;
};

// Rules travel as JSON text inside a string field of the reply. A version is enough here to show
// which set reached the host.
const std::string MetaRulesText = R"({"RulesetVersion":"meta-7"})";
const std::string BattleRulesText = R"({"RulesetVersion":"battle-3"})";

// The inner braces make this an object with one key; with a single pair the library would build an
// array of two strings.
json Challenge(const std::string& id) { return json{{"ChallengeID", id}}; }

// A server call fixture with preferences, a secret store and a startup host of its own. Most tests
// script the server's answers, start a login and then wait for a change in the startup host.
class StartupRequestsTest : public ServerCallTest {
protected:
    StartupRequestsTest() {
        // A reference to the engine's own set of services, so the assignments below take effect
        // for every request made with this engine.
        WebApiServices& services = WebAPIRequest::Services(engine());
        services.prefs = prefs.get();
        services.secrets = secrets.get();
        services.startup = &startup;
    }
    ~StartupRequestsTest() override { WebAPIRequest::Services(engine()).startup = nullptr; }

    // The standing answers of a start-up whose rules are current at these hashes.
    void ScriptRules(bool withRules) {
        // With true the answers stand at the nocache paths and carry full rules. With false they
        // stand at the paths with the hashes mh1, ch1 and bh1, and carry the same hashes with
        // empty rules, which tells the client that its copies are current.
        server.Standing("authenticate", Answer::Json(LoginAnswer("Normal")));
        server.Standing("currentmetarules/tok en/" + std::string(withRules ? "nocache" : "mh1"),
                        Answer::Json({{"metaRulesJSON", withRules ? MetaRulesText : ""}, {"metaRulesHash", "mh1"}}));
        // Unlike the two other rule paths, this one has no session token in it.
        server.Standing("currentchallengerules/" + std::string(withRules ? "nocache" : "ch1"),
                        Answer::Json({{"challengeRulesHash", "ch1"},
                                      {"Challenges", withRules ? json::array({Challenge("c1")}) : json::array()}}));
        server.Standing("currentbattlerules/tok en/" + std::string(withRules ? "nocache" : "bh1"),
                        Answer::Json({{"battleRulesJSON", withRules ? BattleRulesText : ""}, {"battleRulesHash", "bh1"}}));
    }

    // The login reply shared by the tests, which vary only the result and the ban's days. The
    // token has a space in it, so the rule paths match only if that space reaches the server
    // intact. The single processed action is what gives "donations 1".
    static json LoginAnswer(const std::string& result, int banDays = 0) {
        return {{"Player", {{"DisplayName", "Ada"}}},
                {"sessionToken", "tok en"},
                {"activeBattleToken", "relay:1"},
                {"LoginResult", result},
                {"banDays", banDays},
                {"currentEmoteSet", "set-2"},
                {"processedActions", json::array({{{"donationGoldReward", 5}}})}};
    }

    // Sends the login and returns at once; the chain that follows runs only while a test runs the
    // loop. The test holds no pointer, so the request has to keep itself alive.
    void Login() {
        std::make_shared<LoginWebRequest>(engine())->Send(
            {.deviceID = "dev-1", .platform = "Android", .build = "1.15.76", .osVersion = "OS 1", .deviceModel = "M1", .language = "de"});
    }

    // Returns the stored text as it is, unparsed, so two starts can be compared byte for byte.
    std::string Cached(std::string_view key) const { return prefs->GetString(key); }

    // Declared before the two stores because their files lie in it: it is built first and
    // destroyed after them.
    ScratchDir dir;
    std::unique_ptr<Platform::Preferences> prefs =
        std::make_unique<Platform::Preferences>(dir.path() / "prefs.db", eng.log());
    // A second file beside the preferences. The login test checks that the session token is found
    // here and not there.
    std::unique_ptr<Platform::SecretStore> secrets =
        std::make_unique<Platform::SecretStore>(dir.path() / "secrets.db", eng.log());
    RecordingStartupHost startup{journal};
};

// ----- the status document -----

// The host's language: the fixture's host answers "en" unless told.
class GermanHost final : public IServerCallHost {
public:
    // Wraps the fixture's host and hands its calls on, so alerts, texts and restarts are still
    // counted there; only the language differs. It holds a reference, so the wrapped host must
    // outlive it.
    explicit GermanHost(IServerCallHost& inner) : inner_(inner) {}
    bool IsInABattle() const override { return false; }
    void TryARestart() override { inner_.TryARestart(); }
    void ShowNativeAlert(std::string_view t, std::string_view x, std::string_view b, std::function<void()> f) override {
        inner_.ShowNativeAlert(t, x, b, std::move(f));
    }
    std::string LocalizedText(std::string_view key) const override { return inner_.LocalizedText(key); }
    void RetryClanConnectInSeconds(int s) override { inner_.RetryClanConnectInSeconds(s); }
    void StartQueuedRequest() override { inner_.StartQueuedRequest(); }
    void EndQueuedRequest() override { inner_.EndQueuedRequest(); }
    std::string LanguageCode() const override { return "de"; }

private:
    IServerCallHost& inner_;
};


// The last three fields are the expected callback arguments, in the callback's order.
struct StatusCase {
    const char* name;
    std::string document;
    bool up;
    std::string key;
    std::string message;
};

// Up needs the status "up" and a key together: without a key the server counts as down. A numeric
// key is taken as its text, so 42 becomes "42".
TEST_F(StartupRequestsTest, TheStatusDocumentIsReadByItsThreeKeys) {
    // The message in the host's language wins even when the English one stands first. Otherwise
    // the first English text that isn't empty is taken, so the blank entry is passed over. With
    // French alone the message stays empty.
    const std::vector<StatusCase> cases = {
        {"up with a key", R"({"status":"up","key":"k1"})", true, "k1", ""},
        {"a key that is no text", R"({"status":"up","key":42})", true, "42", ""},
        {"up without a key", R"({"status":"up"})", false, "", ""},
        {"the current language wins", R"({"status":"maintenance","message":[{"language":"en","text":"Away"},{"language":"de","text":"Weg"}]})",
         false, "", "Weg"},
        {"else the first English text", R"({"status":"down","message":[{"language":"fr","text":"Parti"},{"language":"en","text":""},{"language":"en","text":"Away"}]})",
         false, "", "Away"},
        {"no matching text", R"({"status":"down","message":[{"language":"fr","text":"Parti"}]})", false, "", ""},
    };
    GermanHost german(host);
    // The local host takes over for this test only; the fixture's host is put back at the end,
    // before german goes out of scope.
    WebAPIRequest::Services(engine()).host = &german;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Standing(std::string(FakeGameServer::StatusPath), Answer::Text(c.document));
        // An optional, because false with two empty texts is a result that some cases expect and
        // must not be mistaken for no call yet.
        std::optional<std::tuple<bool, std::string, std::string>> got;
        auto request = std::make_shared<ServerStatusWebRequest>(engine());
        request->Send([&](bool up, const std::string& key, const std::string& message) { got.emplace(up, key, message); });
        ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
        EXPECT_EQ(*got, std::make_tuple(c.up, c.key, c.message));
    }
    WebAPIRequest::Services(engine()).host = &host;
}

// An unreadable reply is not reported but asked for again; the caller hears once, either from the
// first readable answer or after the last attempt.
TEST_F(StartupRequestsTest, AnUnreadableStatusIsAskedAgainUntilTheRetriesRunOut) {
    GermanHost german(host);
    WebAPIRequest::Services(engine()).host = &german;
    // Both texts are set, so the report shows which of the two reasons was chosen.
    host.localized["DefaultServerUnavailable"] = "Server away";
    host.localized["ServerReplyUnreadable"] = "Reply unreadable";

    // Unreadable twice, then readable: reported once, from the third answer.
    server.Sequence(FakeGameServer::StatusPath, {Answer::BadJson(), Answer::Text(R"({"status")")});
    // A readable document whose status is not "up": that counts as an answer, so it ends the
    // retries and is reported as down with its message.
    server.Standing(std::string(FakeGameServer::StatusPath),
                    Answer::Text(R"({"status":"x","message":[{"language":"de","text":"Wartung"}]})"));
    std::vector<std::tuple<bool, std::string, std::string>> reports;
    std::make_shared<ServerStatusWebRequest>(engine())->Send(
        [&](bool up, const std::string& key, const std::string& message) { reports.emplace_back(up, key, message); });
    ASSERT_TRUE(RunUntil([&] { return !reports.empty(); }));
    // Leaves time for a second report or a fourth request, neither of which may come.
    RunFor(std::chrono::milliseconds(50));
    EXPECT_EQ(reports, (std::vector<std::tuple<bool, std::string, std::string>>{{false, "", "Wartung"}}));
    EXPECT_EQ(server.RequestsTo(FakeGameServer::StatusPath).size(), 3u);

    // Always unreadable: 1 + 15 attempts, then down with the localized text that says the server
    // answered but its reply could not be read (not that it could not be reached).
    reports.clear();
    server.Standing(std::string(FakeGameServer::StatusPath), Answer::BadJson());
    // The first part has already made three requests, so the sixteen are counted from here.
    const size_t before = server.RequestsTo(FakeGameServer::StatusPath).size();
    std::make_shared<ServerStatusWebRequest>(engine())->Send(
        [&](bool up, const std::string& key, const std::string& message) { reports.emplace_back(up, key, message); });
    ASSERT_TRUE(RunUntil([&] { return !reports.empty(); }));
    EXPECT_EQ(reports, (std::vector<std::tuple<bool, std::string, std::string>>{{false, "", "Reply unreadable"}}));
    EXPECT_EQ(server.RequestsTo(FakeGameServer::StatusPath).size() - before, 16u);
    WebAPIRequest::Services(engine()).host = &host;
}

TEST_F(StartupRequestsTest, ASixteenMebibyteNestedStatusIsRefusedAndAskedAgain) {
    // The largest reply the client takes, nested as deep as it goes, and the same depth inside
    // the status key: refused by the records' reader (whose document holds at most a few bytes
    // per byte of text), then the next answer is read.
    const size_t depth = Platform::HttpClient::MaxBodyBytes / 2;
    // Half the limit in opening brackets and half in closing ones, so the text has exactly the
    // largest size that the client accepts.
    const std::string nested = std::string(depth, '[') + std::string(depth, ']');
    // Cuts out the middle of the nested text: depth / 2 opening brackets followed by as many
    // closing ones. The value is balanced, and the whole document stays under the size limit.
    const std::string nestedKey = R"({"status":"up","key":)" + nested.substr(depth / 2, depth) + "}";
    server.Sequence(FakeGameServer::StatusPath, {Answer::Text(nested), Answer::Text(nestedKey)});
    server.Standing(std::string(FakeGameServer::StatusPath), Answer::Text(R"({"status":"up","key":"k2"})"));
    std::vector<std::tuple<bool, std::string, std::string>> reports;
    // Clears the old reports first, as otherwise the second wait would end at once on the first
    // report.
    const auto ask = [&] {
        reports.clear();
        std::make_shared<ServerStatusWebRequest>(engine())->Send(
            [&](bool up, const std::string& key, const std::string& message) { reports.emplace_back(up, key, message); });
        return RunUntil([&] { return !reports.empty(); });
    };
    // The nested text is no status document; "up" with a key that is no text or number reads as
    // up without a key.
    ASSERT_TRUE(ask());
    EXPECT_EQ(reports, (std::vector<std::tuple<bool, std::string, std::string>>{{false, "", ""}}));
    // One request for the reply that was refused and one for the nested key, which was read and
    // reported without another try.
    EXPECT_EQ(server.RequestsTo(FakeGameServer::StatusPath).size(), 2u);
    ASSERT_TRUE(ask());
    EXPECT_EQ(reports, (std::vector<std::tuple<bool, std::string, std::string>>{{true, "k2", ""}}));
}

// ----- the version check and the login -----

TEST_F(StartupRequestsTest, TheVersionCheckCarriesVersionPlatformAndPasscodeInItsPath) {
    // In the path the platform comes before the passcode, while Send takes the passcode first. The
    // space in "a b" has to arrive at the server as a space for the path to match.
    server.Standing("versioncheck3/1.15.76/Android/a b", Answer::Json({{"status", 1}, {"versionCanUpdateTo", "1.16"}}));
    std::optional<SDD::VersionCheckPayload> got;
    std::make_shared<VersionCheckWebRequest>(engine())->Send("1.15.76", "a b", "Android",
                                                             [&](const SDD::VersionCheckPayload& p) { got = p; });
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->status, SDD::VersionCeckStatus::CAN_UPDATE);
    const auto sent = server.RequestsTo("versioncheck3/1.15.76/Android/a b");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    // The build region is the one value sent in the body; the rest is in the path.
    EXPECT_EQ(sent[0].fields, (std::vector<std::pair<std::string, std::string>>{{"buildRegion", "global"}}));
}

TEST_F(StartupRequestsTest, TheLoginSendsItsEightFieldsInOrderAndStoresTheTokenAsASecret) {
    // Stored beforehand, so the old token can be seen in the lastKnownSessionToken field before
    // the reply replaces it.
    secrets->Set(Platform::SecretKeys::SessionToken, "old-token");
    server.Standing("authenticate", Answer::Json(LoginAnswer("AlreadyLoggedIn")));
    Login();
    ASSERT_TRUE(RunUntil([&] { return startup.loginState != LoginState::NotLoggedIn; }));

    const auto sent = server.RequestsTo("authenticate");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    // Comparing the whole list checks names, values and order at once, and a ninth field would
    // fail it too.
    EXPECT_EQ(sent[0].fields, (std::vector<std::pair<std::string, std::string>>{
                                  {"deviceID", "dev-1"},
                                  {"platform", "Android"},
                                  {"build", "1.15.76"},
                                  {"osVersion", "OS 1"},
                                  {"deviceModel", "M1"},
                                  {"language", "de"},
                                  {"lastKnownSessionToken", "old-token"},
                                  {"buildRegion", "global"},
                              }));
    // Logged in elsewhere: the token is still stored, no rules are asked for.
    EXPECT_EQ(secrets->Get(Platform::SecretKeys::SessionToken), "tok en");
    EXPECT_FALSE(prefs->Has(Platform::SecretKeys::SessionToken)) << "never in the plain preferences";
    EXPECT_EQ(startup.loginState, LoginState::LoggedInDifferentDevice);
    EXPECT_EQ(startup.emoteSet, "set-2");
    EXPECT_EQ(alerts.Current()->title, "Already Logged In");
    // The rules chain would start right after the login, so a short run is enough to show that no
    // further request goes out.
    RunFor(std::chrono::milliseconds(30));
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_TRUE(LogLines("tok en").empty()) << "the token never reaches the log";
    ASSERT_TRUE(alerts.Click("Try Again"));
    // The alert's button leads back to the start of the game instead of sending the login again.
    EXPECT_EQ(host.restarts, 1);
}

TEST_F(StartupRequestsTest, ABanShowsItsTextAndItsButtonQuits) {
    // The two texts number their placeholders differently: the temporary one has the days at {0}
    // and the address at {1}, the permanent one has the address at {0}.
    host.localized = {{"BanTempText", "Banned {0} days, write to {1}"}, {"BanPermText", "Banned for good, write to {0}"}};
    // Three days uses the temporary text, and -1 stands for a ban without end.
    const std::vector<std::pair<int, std::string>> cases = {{3, "Banned 3 days, write to help@drovn.example"},
                                                            {-1, "Banned for good, write to help@drovn.example"}};
    for (const auto& [days, text] : cases) {
        SCOPED_TRACE(days);
        // The state is still Banned after the first case, and the wait below would end before the
        // second reply came.
        startup.loginState = LoginState::NotLoggedIn;
        server.Standing("authenticate", Answer::Json(LoginAnswer("Banned", days)));
        Login();
        ASSERT_TRUE(RunUntil([&] { return startup.loginState == LoginState::Banned; }));
        ASSERT_TRUE(alerts.Current());
        EXPECT_EQ(alerts.Current()->text, text);
        ASSERT_TRUE(alerts.Click("Ok"));
        EXPECT_EQ(journal.back(), "quit banned");
    }
    // A banned login ends the chain before the first rules request, in both cases.
    EXPECT_TRUE(server.RequestsTo("currentmetarules/tok en/nocache").empty());
}

// ----- the login chain -----

TEST_F(StartupRequestsTest, AFirstStartAsksWithoutHashesAndCachesEveryRuleSet) {
    // The answers stand at the nocache paths only, so the chain gets through only if it asks
    // without a hash.
    ScriptRules(true);
    Login();
    ASSERT_TRUE(RunUntil([&] { return startup.player != nullptr; }));

    // The steps alternate between sending and got for each rule set, in the order meta, challenge,
    // battle. The floats can be compared exactly because both sides come from the same literals.
    EXPECT_EQ(startup.progress, (std::vector<std::pair<float, std::string>>{
                                    {0.26f, "Login request finished"},
                                    {0.27f, "Sending meta ruleset request"},
                                    {0.28f, "Got meta ruleset"},
                                    {0.29f, "sending challenge rules request"},
                                    {0.3f, "got challenge rules response"},
                                    {0.31f, "sending battle rules request"},
                                    {0.33f, "got battle rules response"},
                                }));
    EXPECT_EQ(startup.meta->RulesetVersion, "meta-7");
    EXPECT_EQ(startup.battle->RulesetVersion, "battle-3");
    // Challenges is an optional part of the payload, so its presence is checked before it is read
    // through.
    ASSERT_TRUE(startup.challenges->Challenges);
    EXPECT_EQ(startup.challenges->Challenges->size(), 1u);
    EXPECT_EQ(startup.battleToken, "relay:1");
    EXPECT_EQ(startup.player->DisplayName, "Ada");
    const Journal chain(journal.begin(), journal.end());
    // The player is announced before the rules are fetched but handed over only after all three
    // sets have arrived; the battle and the donations come last.
    const Journal expected = {"login answered 1", "player logged in", "meta rules", "challenge rules",
                              "battle rules",     "remote player",    "auto join",  "donations 1"};
    Journal seen;
    // Drops the lines of the fixture's other hosts but keeps order and repeats, so a step that ran
    // twice would show up here.
    for (const auto& line : chain)
        if (std::find(expected.begin(), expected.end(), line) != expected.end()) seen.push_back(line);
    EXPECT_EQ(seen, expected);

    // Each cache entry is the whole payload's JSON.
    EXPECT_EQ(Json::ReadJson<SDD::MetaRulesPayload>(Cached(PrefKeys::CachedMetaRules))->metaRulesHash, "mh1");
    // The hash is kept inside the cached entry, because the next start takes it from there to
    // build its path.
    EXPECT_EQ(Json::ReadJson<SDD::CurrentChallengesPayload>(Cached(PrefKeys::CachedChallengeRules))->challengeRulesHash,
              "ch1");
    EXPECT_EQ(Json::ReadJson<SDD::BattleRulesPayload>(Cached(PrefKeys::CachedBattleRules))->battleRulesJSON,
              BattleRulesText);
}

// The server answers the second start with empty rules and the same hashes. Writing those replies
// to the cache would wipe out the only copy of the rules, so the entries must stay as they were.
TEST_F(StartupRequestsTest, ASecondStartWithMatchingHashesKeepsTheCacheByteForByte) {
    ScriptRules(true);
    Login();
    ASSERT_TRUE(RunUntil([&] { return startup.player != nullptr; }));
    const std::string meta = Cached(PrefKeys::CachedMetaRules);
    const std::string challenges = Cached(PrefKeys::CachedChallengeRules);
    const std::string battle = Cached(PrefKeys::CachedBattleRules);

    // The player from the first login would end the next wait at once, so it is dropped before the
    // second one.
    startup.player.reset();
    ScriptRules(false);
    Login();
    ASSERT_TRUE(RunUntil([&] { return startup.player != nullptr; }));
    // The hash saved by the first start now stands in the path where nocache stood before.
    EXPECT_EQ(server.RequestsTo("currentmetarules/tok en/mh1").size(), 1u);
    EXPECT_EQ(server.RequestsTo("currentchallengerules/ch1").size(), 1u);
    EXPECT_EQ(server.RequestsTo("currentbattlerules/tok en/bh1").size(), 1u);
    EXPECT_EQ(Cached(PrefKeys::CachedMetaRules), meta);
    EXPECT_EQ(Cached(PrefKeys::CachedChallengeRules), challenges);
    EXPECT_EQ(Cached(PrefKeys::CachedBattleRules), battle);
    EXPECT_EQ(startup.meta->RulesetVersion, "meta-7") << "the cached rules are used";
    EXPECT_EQ(startup.battle->RulesetVersion, "battle-3");
    EXPECT_EQ(startup.challenges->Challenges->size(), 1u);
}

TEST_F(StartupRequestsTest, AnUnreadableOrHashlessCacheAsksWithoutAHash) {
    // Two kinds of useless entry: this one can't be parsed at all, while the next is readable and
    // has a challenge in it but an empty hash. Both lead to a request with nocache.
    prefs->SetString(PrefKeys::CachedMetaRules, "{not json");
    prefs->SetString(PrefKeys::CachedChallengeRules, R"({"challengeRulesHash":"","Challenges":[{"ChallengeID":"old"}]})");
    // Building the request is enough to read the cache, and nothing is sent here. The broken entry
    // counts as no entry instead of failing.
    EXPECT_EQ(CurrentMetaRulesetWebRequest(engine(), nullptr).cachedMetaRules, std::nullopt);
    ScriptRules(true);
    Login();
    ASSERT_TRUE(RunUntil([&] { return startup.player != nullptr; }));
    EXPECT_EQ(server.RequestsTo("currentmetarules/tok en/nocache").size(), 1u);
    EXPECT_EQ(server.RequestsTo("currentchallengerules/nocache").size(), 1u);
}

// Empty rules normally mean that the client's copy is current. Here there is no copy, so the chain
// has no rules to go on with and stops at an alert.
TEST_F(StartupRequestsTest, EmptyRulesWithoutACachedCopyStopTheChainAtTheServerErrorAlert) {
    server.Standing("authenticate", Answer::Json(LoginAnswer("Normal")));
    server.Standing("currentmetarules/tok en/nocache", Answer::Json({{"metaRulesJSON", ""}, {"metaRulesHash", "mh1"}}));
    Login();
    ASSERT_TRUE(RunUntil([&] { return alerts.Current().has_value(); }));
    EXPECT_EQ(alerts.Current()->title, "Server Status");
    EXPECT_FALSE(startup.meta);
    RunFor(std::chrono::milliseconds(30));
    // The challenge rules are asked for after the meta rules, so the absence of this request shows
    // that the chain went no further.
    EXPECT_TRUE(server.RequestsTo("currentchallengerules/nocache").empty());
    // If the reply were cached, its hash mh1 would be there without any rules behind it.
    EXPECT_FALSE(prefs->Has(PrefKeys::CachedMetaRules));
}

// The server answered but its reply could not be read: the alert says so, and "Cannot reach
// server" stays for a server that did not answer.
TEST_F(StartupRequestsTest, TheAlertSaysWhetherTheServerAnsweredUnreadablyOrNotAtAll) {
    // Each case scripts both the login and the meta rules. Where the login itself fails, the
    // second answer is a 404 that the chain should not get to.
    const struct {
        const char* name;
        Answer login;
        Answer meta;
        std::string text;
    } cases[] = {
        {"a login reply that is not JSON", Answer::BadJson(), Answer::Status(404),
         "The server's reply could not be read.  Please try again later."},
        {"a login reply nested past the reader", Answer::Text(std::string(200000, '[') + std::string(200000, ']')),
         Answer::Status(404), "The server's reply could not be read.  Please try again later."},
        {"meta rules that are not JSON", Answer::Json(LoginAnswer("Normal")), Answer::BadJson(),
         "The server's reply could not be read.  Please try again later."},
        {"no answer to the login", Answer::Unanswered(), Answer::Status(404), "Cannot reach server.  Please try again later."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An alert still open from the previous case would satisfy the wait below before the new
        // login is answered.
        if (alerts.Current()) alerts.Click(alerts.Current()->button1);   // the last case's alert
        server.Standing("authenticate", c.login);
        server.Standing("currentmetarules/tok en/nocache", c.meta);
        Login();
        ASSERT_TRUE(RunUntil([&] { return alerts.Current().has_value(); }));
        EXPECT_EQ(alerts.Current()->title, "Server Status");
        EXPECT_EQ(alerts.Current()->text, c.text);
    }
}

// Called with false, the challenge request works outside the login chain: it hands its payload to
// the host, reports no progress and starts no battle rules request.
TEST_F(StartupRequestsTest, ThePingsChallengeRefreshMovesNoSplashAndEndsThere) {
    server.Standing("currentchallengerules/nocache", Answer::Json({{"challengeRulesHash", "ch2"}, {"Challenges", json::array()}}));
    std::make_shared<CurrentChallengeRulesWebRequest>(engine())->Send(false);
    ASSERT_TRUE(RunUntil([&] { return startup.challenges.has_value(); }));
    RunFor(std::chrono::milliseconds(30));
    EXPECT_TRUE(startup.progress.empty());
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_FALSE(prefs->Has(PrefKeys::CachedChallengeRules)) << "an empty list is not cached";
}

// ----- the token release -----

TEST_F(StartupRequestsTest, TheTokenReleaseSendsOnlyAStoredToken) {
    // Without a stored token there is nothing to release, so Send makes no request at all.
    std::make_shared<ClearSessionTokenWebRequest>(engine())->Send();
    RunFor(std::chrono::milliseconds(30));
    EXPECT_EQ(server.RequestCount(), 0u);

    // The slash belongs to the token, and the server must still see it as t/1 in the path.
    secrets->Set(Platform::SecretKeys::SessionToken, "t/1");
    server.Standing("clearsessiontoken/t/1", Answer::Status(500));
    std::make_shared<ClearSessionTokenWebRequest>(engine())->Send();
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == 1; }));
    // Time for a repeat or an alert after the 500. The call is made once, and its failure stays
    // hidden from the player.
    RunFor(std::chrono::milliseconds(30));
    EXPECT_EQ(server.RequestsTo("clearsessiontoken/t/1").size(), 1u);
    EXPECT_EQ(host.alertsShown, 0) << "its failures are ignored";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
