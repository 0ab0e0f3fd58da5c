// The card, deck and chest requests against the fake game server: each request's method, path,
// fields and failure policy as the server saw them; the stand-ins' calls after a success, a
// refusal and an error reply; the level-up's experience; the popup prepared before sending.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "server/card_requests.h"
#include "server/tests/support/player_request_fixture.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using nlohmann::json;
using Mode = WebRequestErrorHandling;
using Fields = std::vector<std::pair<std::string, std::string>>;
using Lines = std::vector<std::string>;

class CardRequestsTest : public PlayerRequestTest {
protected:
    CardRequestsTest() {
        SetMeta({{"ProgressionRules", {100, 200, 300}},
                 {"ChestRewardRuleset",
                  {{"ChestRewardsV2",
                    {{{"ChestName", "Challenge"}, {"ChestId", 7}},
                     {{"ChestName", "ChallengeDraft"}, {"ChestId", 8}},
                     {{"ChestName", "Champion1"}, {"ChestId", 11}}}}}}});
        ResetPlayer();
    }
    ~CardRequestsTest() override { TutorialUI::shared(engine()).activeTutorial = SDD::Tutorial::None; }

    // A slot chest of id 5 in slot 1, champion chests one above "Champion1", level 0 at 80 experience.
    void ResetPlayer() {
        SetPlayer({{"DisplayName", "old"},
                   {"ChampionChestRarityBump", 1},
                   {"PlayerProgress",
                    {{"Level", 0},
                     {"Experience", 80},
                     {"CurrentChests", {nullptr, {{"Rarity", 5}, {"Tier", 2}}, nullptr, nullptr}}}}});
    }

    // Sends, waits for the reply to be handled and returns the calls made since the send.
    Lines SendAndWait(const std::function<void()>& send, std::string_view path) {
        const size_t mark = Calls().size();
        const size_t before = server.RequestsTo(path).size();
        send();
        EXPECT_TRUE(RunUntilRequests(path, before + 1)) << path;
        return CallsSince(mark);
    }
};

TEST_F(CardRequestsTest, EachRequestSendsItsMethodPathFieldsAndPolicy) {
    const std::vector<RequestCase> cases = {
        {"swap", [](auto& e) { auto r = std::make_shared<SwapCardWebRequest>(e); r->Send(2, SDD::CardType::Spell, 17, 3); return r; },
         "GET", "player/tok-1/swapcard/2/1/17/3", {}, Mode::FireAndForget},
        {"switch", [](auto& e) { auto r = std::make_shared<SwitchDeckWebRequest>(e); r->Send(1); return r; },
         "GET", "player/tok-1/switchdeck/1", {}, Mode::TimeoutRetryErrorRestart},
        {"copy", [](auto& e) { auto r = std::make_shared<CopyDeckWebRequest>(e); r->Send(0, {12, 5, 7}, {}); return r; },
         "GET", "player/tok-1/copydeck/0", {{"spells", "[12,5,7]"}, {"troops", "[]"}}, Mode::TimeoutRetryErrorRestart},
        {"level up with gems", [](auto& e) { auto r = std::make_shared<LevelUpCardWebRequest>(e); r->Send(44, true); return r; },
         "GET", "player/tok-1/levelupcard/44/True", {}, Mode::TimeoutRetryErrorRestart},
        {"craft", [](auto& e) { auto r = std::make_shared<AttemptCraftWebRequest>(e); r->Send(33, SDD::CraftingType::Salvage, 4); return r; },
         "POST", "player/tok-1/performcrafting", {{"craftingType", "2"}, {"cardId", "33"}, {"quantity", "4"}}, Mode::FireAndForget},
        {"unlock", [](auto& e) { auto r = std::make_shared<StartUnlockChestWebRequest>(e); r->Send(2); return r; },
         "GET", "player/tok-1/startunlockchest/2", {}, Mode::TimeoutRetryErrorRestart},
        {"open for gems", [](auto& e) { auto r = std::make_shared<OpenChestWebRequest>(e); r->Send(1, true); return r; },
         "GET", "player/tok-1/openchest/1/True", {}, Mode::TimeoutRetryErrorRestart},
        {"open at the end of the timer", [](auto& e) { auto r = std::make_shared<OpenChestWebRequest>(e); r->Send(0, false); return r; },
         "GET", "player/tok-1/openchest/0/False", {}, Mode::TimeoutRetryErrorRestart},
        {"champion", [](auto& e) { auto r = std::make_shared<OpenChampionChestWebRequest>(e); r->Send(); return r; },
         "GET", "player/tok-1/openchampionchest", {}, Mode::FireAndForget},
        {"free", [](auto& e) { auto r = std::make_shared<OpenFreeChestWebRequest>(e); r->Send(); return r; },
         "GET", "player/tok-1/openfreechest", {}, Mode::ErrorRestart},
        {"challenge draft", [](auto& e) { auto r = std::make_shared<OpenChallengeChestWebRequest>(e); r->Send(true); return r; },
         "GET", "player/tok-1/openchallengechest", {}, Mode::ErrorRestart},
        {"draft picks of two chests", [](auto& e) { auto r = std::make_shared<ApplyDraftChoices>(e); r->Send({{2, 0, 1}, {1}}); return r; },
         "GET", "player/tok-1/draftselection", {{"draftChoices", "[[2,0,1],[1]]"}}, Mode::ErrorRestart},
    };
    ExpectEachRequestSent(cases, NamedPlayer("new"));
}

// A swap whose first attempt gets no answer (the connection closes): how many attempts the
// server saw, whether the overlay showed and what the reply changed.
class SwapRetryTest : public CardRequestsTest {
protected:
    void Check(SDD::Tutorial tutorial, size_t attempts, const Lines& calls) {
        TutorialUI::shared(engine()).activeTutorial = tutorial;
        const std::string path = "player/tok-1/swapcard/0/0/9/1";
        server.Sequence(path, {Answer::Unanswered()});
        server.Standing(path, Answer::Json(NamedPlayer("swapped")));
        std::make_shared<SwapCardWebRequest>(engine())->Send(0, SDD::CardType::Troop, 9, 1);
        RunUntilRequests(path, attempts);
        RunFor(std::chrono::milliseconds(50));
        EXPECT_EQ(server.RequestsTo(path).size(), attempts);
        EXPECT_EQ(overlay.shows, attempts == 2 ? 1 : 0);
        EXPECT_EQ(Calls(), calls);
    }
};

TEST_F(SwapRetryTest, DuringATutorialTheSwapIsRetriedUnderTheOverlay) {
    Check(SDD::Tutorial::TutorialFirstMetagame, 2,
          {"PMC.RefreshRemotePlayer(\"swapped\")", "TutorialUI.TriggerTutorialEvent(3, 22)",
           "TutorialUI.TriggerTutorialEvent(4, 22)"});
}

TEST_F(SwapRetryTest, OutsideATutorialTheUnansweredSwapIsDropped) { Check(SDD::Tutorial::None, 1, {}); }

// A crafting request that gets no answer still ends the screen's wait (its close is refused while
// it waits), with no error popup.
TEST_F(CardRequestsTest, AnUnansweredCraftTellsTheScreenItFailed) {
    const std::string path = "player/tok-1/performcrafting";
    server.Standing(path, Answer::Unanswered());
    std::make_shared<AttemptCraftWebRequest>(engine())->Send(3, SDD::CraftingType::Salvage, 2);
    RunUntilRequests(path, 1);
    RunFor(std::chrono::milliseconds(50));
    EXPECT_EQ(server.RequestsTo(path).size(), 1u) << "no retry";
    EXPECT_EQ(Calls(), Lines{"CraftingUI.OnWebRequestFailed()"});
}

// After a success, a refusal and an error reply: what the stand-ins and the coordinator heard.
struct CardReplyCase {
    std::string name;
    std::string path;
    std::function<void(Platform::Engine&)> send;
    Answer answer;
    Lines calls;
};

TEST_F(CardRequestsTest, RepliesReachTheScreensAndTheCoordinatorInOrder) {
    const json chestReply = {{"Succeeded", true}, {"Reward", {{"Gold", 10}}}, {"Player", NamedPlayer("opened")},
                             {"achievementPayloads", json::array({json::object()})}};
    const json refusedCraft = {{"Succeeded", false}, {"ErrorMessage", "NotEnoughDust"}, {"Player", NamedPlayer("x")}};
    host.localized["NotEnoughDust"] = "Not enough dust";
    host.localized["GenericProblemHeader"] = "Problem";
    const std::vector<CardReplyCase> cases = {
        {"switch", "player/tok-1/switchdeck/2", [](auto& e) { std::make_shared<SwitchDeckWebRequest>(e)->Send(2); },
         Answer::Json(NamedPlayer("switched")), {"PMC.RefreshRemotePlayer(\"switched\")"}},
        {"craft succeeds", "player/tok-1/performcrafting",
         [](auto& e) { std::make_shared<AttemptCraftWebRequest>(e)->Send(3, SDD::CraftingType::Dust, 1); },
         Answer::Json({{"Succeeded", true}, {"Player", NamedPlayer("crafted")}}),
         {"PMC.RefreshRemotePlayer(\"crafted\")", "CraftingUI.OnWebRequestSuccess({})"}},
        {"craft refused with a message", "player/tok-1/performcrafting",
         [](auto& e) { std::make_shared<AttemptCraftWebRequest>(e)->Send(3, SDD::CraftingType::Dust, 1); },
         Answer::Json(refusedCraft),
         {"CraftingUI.OnWebRequestFailed()",
          "InfoPopupUI.ShowInfo(\"Not enough dust\", \"Problem\", false, null, null, null, null, null, null)"}},
        {"craft refused without a message", "player/tok-1/performcrafting",
         [](auto& e) { std::make_shared<AttemptCraftWebRequest>(e)->Send(3, SDD::CraftingType::Dust, 1); },
         Answer::Json({{"Succeeded", false}, {"Player", NamedPlayer("x")}}), {"CraftingUI.OnWebRequestFailed()"}},
        {"craft error page that looks like a record", "player/tok-1/performcrafting",
         [](auto& e) { std::make_shared<AttemptCraftWebRequest>(e)->Send(3, SDD::CraftingType::Dust, 1); },
         Answer::Json({{"Succeeded", true}, {"Player", NamedPlayer("error page")}}, 400), {"CraftingUI.OnWebRequestFailed()"}},
        {"unlock", "player/tok-1/startunlockchest/1", [](auto& e) { std::make_shared<StartUnlockChestWebRequest>(e)->Send(1); },
         Answer::Json(NamedPlayer("unlocking")),
         {"PMC.RefreshRemotePlayer(\"unlocking\")", "TutorialUI.TriggerTutorialEvent(3, 20)",
          "TutorialUI.TriggerTutorialEvent(4, 20)"}},
        {"slot chest", "player/tok-1/openchest/1/False", [](auto& e) { std::make_shared<OpenChestWebRequest>(e)->Send(1, false); },
         Answer::Json(chestReply),
         {"ChestPopupUI.Initialize(5, 0)", "ChestPopupUI.ReceiveChestReward({}, {})", "PMC.RefreshRemotePlayer(\"opened\")",
          "PMC.ReportAchievements([1])", "TutorialUI.TriggerTutorialEvent(3, 21)", "TutorialUI.TriggerTutorialEvent(4, 21)",
          "PMC.SchedulePlayerNotifications()"}},
        {"slot chest, unreadable reply", "player/tok-1/openchest/3/True",
         [](auto& e) { std::make_shared<OpenChestWebRequest>(e)->Send(3, true); }, Answer::BadJson(),
         {"ChestPopupUI.Initialize(0, 0)"}},
        {"champion chest without a reward", "player/tok-1/openchampionchest",
         [](auto& e) { std::make_shared<OpenChampionChestWebRequest>(e)->Send(); },
         Answer::Json({{"Player", NamedPlayer("champion")}}),
         {"ChestPopupUI.Initialize(12, 0)", "ChestPopupUI.CloseUI()", "PMC.RefreshRemotePlayer(\"champion\")",
          "PMC.ReportAchievements(null)"}},
        {"champion chest error page", "player/tok-1/openchampionchest",
         [](auto& e) { std::make_shared<OpenChampionChestWebRequest>(e)->Send(); },
         Answer::Json(chestReply, 404), {"ChestPopupUI.Initialize(12, 0)", "ChestPopupUI.CloseUI()"}},
        {"free chest", "player/tok-1/openfreechest", [](auto& e) { std::make_shared<OpenFreeChestWebRequest>(e)->Send(); },
         Answer::Json(chestReply),
         {"ChestPopupUI.Initialize(1, 0)", "ChestPopupUI.ReceiveChestReward({}, {})", "PMC.RefreshRemotePlayer(\"opened\")",
          "PMC.ReportAchievements([1])"}},
        {"ordinary challenge chest", "player/tok-1/openchallengechest",
         [](auto& e) { std::make_shared<OpenChallengeChestWebRequest>(e)->Send(false); }, Answer::Json(chestReply),
         {"ChestPopupUI.Initialize(7, 0)", "ChestPopupUI.ReceiveChestReward({}, {})",
          "ChallengesUI.ShowChallengeSelectionScreen()", "PMC.RefreshRemotePlayer(\"opened\")", "PMC.ReportAchievements([1])"}},
        {"draft challenge chest", "player/tok-1/openchallengechest",
         [](auto& e) { std::make_shared<OpenChallengeChestWebRequest>(e)->Send(true); }, Answer::Json(chestReply),
         {"ChestPopupUI.Initialize(8, 0)", "ChestPopupUI.ReceiveChestReward({}, {})",
          "ChallengesUI.ShowChallengeSelectionScreen()", "PMC.RefreshRemotePlayer(\"opened\")", "PMC.ReportAchievements([1])"}},
        {"draft picks", "player/tok-1/draftselection", [](auto& e) { std::make_shared<ApplyDraftChoices>(e)->Send({{0}}); },
         Answer::Json({{"Player", NamedPlayer("drafted")}}), {"PMC.RefreshRemotePlayer(\"drafted\")"}},
    };
    for (const CardReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetPlayer();
        server.Standing(c.path, c.answer);
        EXPECT_EQ(SendAndWait([&] { c.send(engine()); }, c.path), c.calls);
    }
    EXPECT_EQ(host.restarts, 0);
    EXPECT_EQ(host.alertsShown, 0) << "the error pages went to quiet calls only";
}

TEST_F(CardRequestsTest, AnErrorReplyToARetriedCallShowsTheAlertAndInstallsNothing) {
    const std::string path = "player/tok-1/switchdeck/1";
    server.Standing(path, Answer::Json(NamedPlayer("error page"), 404));
    EXPECT_EQ(SendAndWait([&] { std::make_shared<SwitchDeckWebRequest>(engine())->Send(1); }, path), Lines{});
    EXPECT_EQ(host.alertsShown, 1);
    EXPECT_EQ(playerHost.player->DisplayName, "old");
}

TEST_F(CardRequestsTest, LevelUpExperienceAddsWhatTheOldLevelNeeded) {
    struct Case {
        std::string name;
        int32_t oldLevel, oldXp, newXp;
        bool leveledUp;
        int32_t expected;
    };
    // The rules need 100, 200, 300 at levels 0, 1, 2; level 3 has no entry.
    const std::vector<Case> cases = {
        {"same level", 1, 20, 70, false, 50},
        {"levelled up: 80 of 100, then 30", 0, 80, 30, true, 50},
        {"levelled up at the last level with an entry", 2, 290, 5, true, 15},
        {"levelled up past the rules' end counts 0", 3, 10, 4, true, -6},
        {"a negative level counts 0", -1, 10, 4, true, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDD::Player before, after;
        before.PlayerProgress.emplace();
        before.PlayerProgress->Level = c.oldLevel;
        before.PlayerProgress->Experience = c.oldXp;
        after.PlayerProgress.emplace();
        after.PlayerProgress->Experience = c.newXp;
        EXPECT_EQ(LevelUpCardWebRequest::ExperienceEarned(&before, &after, c.leveledUp, playerHost.MetaRules()), c.expected);
    }
    SDD::Player after;
    EXPECT_EQ(LevelUpCardWebRequest::ExperienceEarned(nullptr, &after, true, nullptr), 0) << "no record, no rules";
}

TEST_F(CardRequestsTest, ALevelUpReplyAnimatesInstallsReportsAndShowsTheUpgradeInOrder) {
    SetPlayer({{"DisplayName", "old"},
               {"PlayerProgress", {{"Level", 0}, {"Experience", 80}, {"Cards", {{{"CardId", 44}, {"Level", 2}}}}}}});
    menu->infoPanel->cardId = 44;
    const std::string path = "player/tok-1/levelupcard/44/False";
    server.Standing(path, Answer::Json({{"Succeeded", true},
                                        {"PlayerLeveledUp", true},
                                        {"Player", {{"DisplayName", "levelled"}, {"PlayerProgress", {{"Level", 1}, {"Experience", 30}}}}},
                                        {"achievementPayloads", json::array()}}));
    const Lines calls = SendAndWait([&] { std::make_shared<LevelUpCardWebRequest>(engine())->Send(44, false); }, path);
    EXPECT_EQ(calls, (Lines{"HeaderStatAnimationUI.AddXPDiff(50)", "PMC.RefreshRemotePlayer(\"levelled\")",
                            "PMC.ReportAchievements([0])", "UnlockChestPopup.Hide()", "InfoPanelUI.ShowUpgrade(50, {})"}));
    EXPECT_TRUE(menu->levelUpPending);
}

TEST_F(CardRequestsTest, ALevelUpReplyThatFailedOrCameBeforeTheMenuChangesWhatItShould) {
    const std::string path = "player/tok-1/levelupcard/5/False";
    server.Standing(path, Answer::Json({{"Succeeded", false}, {"Player", NamedPlayer("refused")}}));
    EXPECT_EQ(SendAndWait([&] { std::make_shared<LevelUpCardWebRequest>(engine())->Send(5, false); }, path), Lines{});
    EXPECT_EQ(playerHost.player->DisplayName, "old");

    // No menu yet: the record and the achievements still go through, no upgrade view.
    playerHost.menu = nullptr;
    server.Standing(path, Answer::Json({{"Succeeded", true}, {"Player", NamedPlayer("early")}}));
    EXPECT_EQ(SendAndWait([&] { std::make_shared<LevelUpCardWebRequest>(engine())->Send(5, false); }, path),
              (Lines{"HeaderStatAnimationUI.AddXPDiff(-80)", "PMC.RefreshRemotePlayer(\"early\")", "PMC.ReportAchievements(null)"}));
    EXPECT_FALSE(menu->levelUpPending);
}

TEST_F(CardRequestsTest, ALevelUpReplyThatShowsNoUpgradeViewReleasesThePendingFlag) {
    const std::string path = "player/tok-1/levelupcard/5/False";
    server.Standing(path, Answer::Json({{"Succeeded", false}, {"Player", NamedPlayer("refused")}}));
    menu->cardLevelUpPending = true;
    SendAndWait([&] { std::make_shared<LevelUpCardWebRequest>(engine())->Send(5, false); }, path);
    EXPECT_FALSE(menu->cardLevelUpPending) << "a refused level-up";

    // The card the panel shows was not in the old record: no view, the flag goes too.
    menu->infoPanel->cardId = 5;
    menu->cardLevelUpPending = true;
    server.Standing(path, Answer::Json({{"Succeeded", true}, {"Player", NamedPlayer("new")}}));
    const Lines calls = SendAndWait([&] { std::make_shared<LevelUpCardWebRequest>(engine())->Send(5, false); }, path);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "InfoPanelUI.ShowUpgrade(0, {})"), 0);
    EXPECT_FALSE(menu->cardLevelUpPending) << "no old record of the card";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
