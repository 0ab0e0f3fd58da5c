// The challenge and friendly battle requests against the fake game server: paths, methods,
// fields and failure policies as the server saw them, and where each reply goes (the record,
// the gem shortage popup, the error popup, the offer's token, the battle entry).

#include <gtest/gtest.h>

#include <functional>

#include "presentation/headless/call_log.h"
#include "server/challenge_requests.h"
#include "server/tests/support/player_request_fixture.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;
using Mode = WebRequestErrorHandling;
using Fields = std::vector<std::pair<std::string, std::string>>;
using Lines = std::vector<std::string>;

class RecordingBattleHost final : public IFriendlyBattleHost {
public:
    explicit RecordingBattleHost(Platform::Engine& engine) : engine_(engine) {}
    bool ReadyToJoinBattle() const override { return ready; }
    void EnterFriendlyBattle(const SDD::BattleTokenPayload& token) override {
        CallLog::Of(engine_).Add(CallLine("GM", "EnterFriendlyBattle", token.battleToken));
    }
    PlayerModelCoordinator* Coordinator() override { return nullptr; }
    void GotCreateFriendlyBattleToken(std::string battleToken, std::string chatMessage) override {
        CallLog::Of(engine_).Add(CallLine("GM", "GotCreateFriendlyBattleToken", battleToken, chatMessage));
    }
    bool ready = true;

private:
    Platform::Engine& engine_;
};

class ChallengeRequestsTest : public PlayerRequestTest {
protected:
    ChallengeRequestsTest() {
        FriendlyBattles(engine()).host = &battles;
        host.localized["GenericProblemHeader"] = "Problem";
        host.localized["NotEnoughGems"] = "Not enough gems";
        host.localized["ChallengeOver"] = "The challenge is over";
        SetPlayer({{"DisplayName", "old"}});
    }
    ~ChallengeRequestsTest() override { FriendlyBattles(engine()).host = nullptr; }

    Lines SendAndWait(const std::function<void()>& send, std::string_view path) {
        const size_t mark = Calls().size();
        const size_t before = server.RequestsTo(path).size();
        send();
        EXPECT_TRUE(RunUntilRequests(path, before + 1)) << path;
        return CallsSince(mark);
    }
    void SetGemFree(bool gemFree) { SetPlayer({{"DisplayName", "old"}, {"StoreContents", {{"Morvesk", gemFree ? 1 : 0}}}}); }

    RecordingBattleHost battles{engine()};
};

TEST_F(ChallengeRequestsTest, EachRequestGoesAsTheServerExpects) {
    const std::vector<RequestCase> cases = {
        {"join challenge", [](auto& e) { auto r = std::make_shared<JoinChallengeWebRequest>(e); r->Send("CHALLENGE_3"); return r; },
         "GET", "player/tok-1/joinchallenge/CHALLENGE_3", {}, Mode::TimeoutRetryErrorRestart},
        {"leave challenge", [](auto& e) { auto r = std::make_shared<LeaveChallengeWebRequest>(e); r->Send(); return r; },
         "GET", "player/tok-1/leavechallenge", {}, Mode::TimeoutRetry},
        {"create friendly battle",
         [](auto& e) { auto r = std::make_shared<CreateFriendlyBattleQueuedWebRequest>(e); r->Send("{}"); return r; },
         "GET", "player/tok-1/createfriendlybattle", {}, Mode::TimeoutRetryErrorRestart},
        {"join friendly battle with a rune",
         [](auto& e) { auto r = std::make_shared<JoinFriendlyBattleQueuedWebRequest>(e); r->Send("battle-7", 12); return r; },
         "POST", "player/tok-1/joinfriendlybattle/12", {{"token", "battle-7"}}, Mode::TimeoutRetryErrorRestart},
        {"join friendly battle without a rune",
         [](auto& e) { auto r = std::make_shared<JoinFriendlyBattleQueuedWebRequest>(e); r->Send("battle-8", 0); return r; },
         "POST", "player/tok-1/joinfriendlybattle/0", {{"token", "battle-8"}}, Mode::TimeoutRetryErrorRestart},
    };
    ExpectEachRequestSent(cases, json::object());
}

TEST_F(ChallengeRequestsTest, ChallengeRepliesInstallTheRecordOrShowWhyNot) {
    struct Case {
        std::string name;
        bool gemFree;
        std::string path;
        std::function<void(Platform::Engine&)> send;
        json reply;
        Lines calls;
    };
    const std::string join = "player/tok-1/joinchallenge/C1";
    const std::string leave = "player/tok-1/leavechallenge";
    auto sendJoin = [](Platform::Engine& e) { std::make_shared<JoinChallengeWebRequest>(e)->Send("C1"); };
    auto sendLeave = [](Platform::Engine& e) { std::make_shared<LeaveChallengeWebRequest>(e)->Send(); };
    const json refusedForGems = {{"Succeeded", false}, {"ErrorMessage", "NotEnoughGems"}, {"Player", NamedPlayer("x")}};
    const std::vector<Case> cases = {
        {"entered", false, join, sendJoin, {{"Succeeded", true}, {"Player", NamedPlayer("entered")}},
         {"PMC.RefreshRemotePlayer(\"entered\")"}},
        {"too few gems", false, join, sendJoin, refusedForGems, {"NotEnoughGemsPopup.ShowPopup(null)"}},
        {"too few gems while gem-free", true, join, sendJoin, refusedForGems,
         {"InfoPopupUI.ShowInfo(\"Not enough gems\", \"Problem\", false, null, null, null, null, null, null)"}},
        {"another refusal", false, join, sendJoin, {{"Succeeded", false}, {"ErrorMessage", "ChallengeOver"}},
         {"InfoPopupUI.ShowInfo(\"The challenge is over\", \"Problem\", false, null, null, null, null, null, null)"}},
        {"left", false, leave, sendLeave, {{"Succeeded", true}, {"Player", NamedPlayer("left")}},
         {"PMC.RefreshRemotePlayer(\"left\")"}},
        {"leave refused", false, leave, sendLeave, {{"Succeeded", false}, {"Player", NamedPlayer("x")}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetGemFree(c.gemFree);
        server.Standing(c.path, Answer::Json(c.reply));
        EXPECT_EQ(SendAndWait([&] { c.send(engine()); }, c.path), c.calls);
    }
}

TEST_F(ChallengeRequestsTest, TheCreatedBattlesTokenGoesOnWithTheVeryChatText) {
    const std::string text = R"({"ChallengeText":"Come at me","InitiatorVictoryPoints":1200,"InitiatorTier":4})";
    server.Standing("player/tok-1/createfriendlybattle", Answer::Json({{"battleToken", "a:b:c:d:e:f"}}));
    EXPECT_EQ(SendAndWait([&] { std::make_shared<CreateFriendlyBattleQueuedWebRequest>(engine())->Send(text); },
                          "player/tok-1/createfriendlybattle"),
              Lines{CallLine("GM", "GotCreateFriendlyBattleToken", std::string("a:b:c:d:e:f"), text)});
}

TEST_F(ChallengeRequestsTest, AJoinReplyEntersTheBattleOnlyWhenABattleMayStart) {
    const std::string path = "player/tok-1/joinfriendlybattle/3";
    server.Standing(path, Answer::Json({{"battleToken", "relay-1"}}));
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready);
        battles.ready = ready;
        const Lines calls = SendAndWait([&] { std::make_shared<JoinFriendlyBattleQueuedWebRequest>(engine())->Send("b", 3); }, path);
        EXPECT_EQ(calls, ready ? Lines{"GM.EnterFriendlyBattle(\"relay-1\")"} : Lines{});
    }
    // Without a host nothing happens at all.
    FriendlyBattles(engine()).host = nullptr;
    EXPECT_EQ(SendAndWait([&] { std::make_shared<JoinFriendlyBattleQueuedWebRequest>(engine())->Send("b", 3); }, path), Lines{});
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
