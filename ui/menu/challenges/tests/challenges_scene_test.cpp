// The challenges page as page 4 of the client's own menu in the offline menu scene, on both
// backends: the local challenge rules listed, an entry's tap opening its info popup, its close,
// and the join button asking the fake game server, whose answers open the track, the
// not-enough-gems popup or the problem box.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/text_table.h"
#include "platform/text/localization.h"
#include "presentation/headless/call_log.h"
#include "rules/json/record.h"
#include "server/tests/support/fake_game_server.h"
#include "server/web_api_request.h"
#include "ui/menu/challenges/challenge_progress_ui.h"
#include "ui/menu/challenges/tests/support/challenges_scene.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/toolkit/info_popup.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

using Testing::Answer;
using Testing::FakeGameServer;

constexpr const char* kEntry = "StandardSection/Content/Entry";

Rgb ToRgb(Platform::Color c) {
    const auto channel = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// Made before the scene and gone after it: the client's kept-alive connections close with its
// engine, so the server stops at once rather than waiting them out.
struct ChallengeServer {
    FakeGameServer server;
};

class ChallengesPage : protected ChallengeServer, public ChallengesScene {
protected:
    ChallengesPage() : ChallengesScene(true) {
        EXPECT_TRUE(WebAPIRequest::ConfigureServer(screen.engine(), server.Settings()));
        // Online: offline the client sends nothing.
        if (GameMaster* master = GameMaster::instance(screen.engine())) master->offlineMode = false;
    }

    ChallengeProgressTrack& track() { return dynamic_cast<ChallengeProgressTrack&>(*page().challengeProgressUI); }
    std::string P(const std::string& path) { return root() + "/" + path; }
    void ToPageFour() {
        menu().ScrollToChallengesPage();
        screen.Step(40, 0.05f);
    }
    // Frames (with a little real time for the server's answer) until `done`, at most 3000.
    template <class F>
    bool StepUntil(F done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            screen.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    std::vector<Testing::RecordedRequest> Joins() {
        std::vector<Testing::RecordedRequest> joins;
        for (const auto& r : server.Requests())
            if (r.path.find("/joinchallenge/") != std::string::npos) joins.push_back(r);
        return joins;
    }
    // The server's answer to a join: the record as it stands, in the challenge.
    nlohmann::json Joined(const std::string& id) {
        nlohmann::json record = nlohmann::json::parse(Json::WriteJson(player()));
        record["ChallengeState"] = {{"id", id}, {"Wins", 0}, {"Losses", 0}, {"Complete", false}};
        return {{"Succeeded", true}, {"EntryFee", 0}, {"Player", record}};
    }
    void AnswerJoins(const Answer& answer) {
        for (const char* id : {"LOCAL_DRILL", "PAID"}) server.Standing(std::string("player/") + Token() + "/joinchallenge/" + id, answer);
    }
    std::string Token() { return master().SessionToken(); }
};

TEST_P(ChallengesPage, PageFourListsTheLocalRulesOffline) {
    ToPageFour();
    ASSERT_EQ(menu().currentPage, 4);
    EXPECT_EQ(Titles("StandardSection"), (std::vector<std::string>{"Field Drill"}));
    EXPECT_FALSE(screen.Find(P("SelectionPage/SpecialSection")).ActiveSelf()) << "no timed event in the local rules";
    EXPECT_EQ(screen.ReadText(P("SelectionPage/") + kEntry + "/Strip/Title"), "Field Drill");
    EXPECT_EQ(screen.ReadText(P("SelectionPage/") + kEntry + "/Right/EntryFee/FeeLabel"), "First entry free");
    if (screen.HasPixels()) {
        const SpriteManager& sprites = *SpriteManager::instance(screen.engine());
        const Rgb dark = ToRgb(sprites.challengesDarkColors[ChallengeRules::RunningColors]);
        EXPECT_TRUE(Near(screen.PixelIn(P("SelectionPage/") + kEntry, {0.02f, 0.1f}), dark));
        EXPECT_TRUE(Near(screen.PixelIn(P("SelectionPage/") + kEntry + "/Strip", {0.02f, 0.5f}),
                         ToRgb(sprites.challengesLightColors[ChallengeRules::RunningColors])));
    }
}

TEST_P(ChallengesPage, AnEntrysTapOpensItsPopupAndJoinReachesTheServerWhoseAnswerOpensTheTrack) {
    ToPageFour();
    screen.Click(P("SelectionPage/") + kEntry);
    ASSERT_TRUE(popup().IsDisplayed());
    screen.Step(40, 0.05f);
    const std::string content = P("Foreground/ChallengeInfoPopup/Panel/Content");
    EXPECT_EQ(screen.ReadText(content + "/Title"), "Field Drill");
    EXPECT_EQ(screen.ReadText(content + "/JoinButton/Gems/Fee"), "Free");
    EXPECT_EQ(screen.ReadText(content + "/OneTimeRewards/Slot1/AtWins"), "At 6 wins");
    if (screen.HasPixels()) {
        EXPECT_TRUE(Near(screen.PixelIn(content, {0.03f, 0.5f}), {237, 230, 214})) << screen.PixelIn(content, {0.03f, 0.5f});
        EXPECT_TRUE(Near(screen.PixelIn(content + "/JoinButton", {0.1f, 0.5f}), {51, 166, 77}));
    }
    screen.Click(content + "/Close");
    EXPECT_FALSE(popup().IsDisplayed());

    AnswerJoins(Answer::Json(Joined("LOCAL_DRILL")));
    screen.Click(P("SelectionPage/") + kEntry);
    screen.Click(content + "/JoinButton");
    EXPECT_FALSE(popup().IsDisplayed()) << "the popup closes as the request goes";
    ASSERT_TRUE(StepUntil([&] { return track().object().ActiveSelf(); }));
    ASSERT_EQ(Joins().size(), 1u);
    EXPECT_EQ(Joins().front().method, "GET");
    EXPECT_EQ(player().ChallengeState->id, "LOCAL_DRILL");
    EXPECT_FALSE(track().openSteps.empty()) << "the track opens with its opening";
    EXPECT_FALSE(track().openPending);
    EXPECT_FALSE(screen.Find(P("SelectionPage")).ActiveSelf());
    EXPECT_EQ(screen.ReadText(P("Foreground/ChallengeProgressUI/Banner/Title")), "Field Drill");
    EXPECT_EQ(screen.Find("ChallengeProgressUI/Bar/Dividers").transform().ChildCount(), 12u) << "a slot per win";
    if (screen.HasPixels()) {
        screen.Step(40, 0.05f);
        EXPECT_TRUE(Near(screen.PixelIn(P("Foreground/ChallengeProgressUI/BattleButton"), {0.05f, 0.5f}), {217, 140, 38}));
        // The reward at 3 wins: its marker's icon over the bar, whose empty part is the bar's back.
        const Rgb marker = screen.PixelIn("Bar/Dividers/Divider3/Reward/Icon", {0.5f, 0.5f});
        EXPECT_FALSE(Near(marker, {38, 26, 36}) || Near(marker, {242, 179, 51})) << marker;
        EXPECT_TRUE(Near(screen.PixelIn(P("Foreground/ChallengeProgressUI/Bar"), {7.5f / 12, 0.05f}), {38, 26, 36}))
            << screen.PixelIn(P("Foreground/ChallengeProgressUI/Bar"), {7.5f / 12, 0.05f});
    }
    // Back to the list: the joined entry shows the run instead of the fee, and reopens the track.
    screen.Click(P("Foreground/ChallengeProgressUI/Back"));
    EXPECT_TRUE(screen.Find(P("SelectionPage")).ActiveSelf());
    EXPECT_TRUE(screen.Find(P("SelectionPage/") + kEntry + "/Right/Objective").ActiveSelf());
    track().openSteps.clear();
    screen.Click(P("SelectionPage/") + kEntry);
    EXPECT_TRUE(track().object().ActiveSelf());
    EXPECT_FALSE(track().openSteps.empty());
}

TEST_P(ChallengesPage, AWinsEarnedRewardOpensItsPopupTheNextClickCollectsItAndTheFinishedRunsChestOpens) {
    ToPageFour();
    const std::string panel = P("Foreground/ChallengeProgressUI");
    // Back from the battle that won the third: its reward (gold at 3 wins) is claimed and waits.
    Join("LOCAL_DRILL", 3, 0);
    player().ChallengeHistory->ClaimedChallengeRewards->push_back(SDD::ChallengeHistory::ClaimedRewardKey("LOCAL_DRILL", 3));
    auto reward = std::make_shared<SDD::GenericRewardPayload>();
    reward->GoldAwarded = 100;
    ChallengeProgressUI::shared(screen.engine()).pendingOneTimeReward = reward;
    page().challengeProgressUI->victoryPending = true;
    menu().RefreshUIs();
    EXPECT_EQ(screen.ReadText(panel + "/Info/WinsContainer/WinsRow/Wins"), "2");
    track().AnimateWin();
    screen.Step(180, 1.0f / 60);   // past the win's sequence
    EXPECT_EQ(screen.ReadText(panel + "/Info/WinsContainer/WinsRow/Wins"), "3");
    const std::string earned = panel + "/Bar/Dividers/Divider3";
    ASSERT_TRUE(screen.Find(earned + "/Popup").ActiveInHierarchy()) << "the earned reward shows itself";
    EXPECT_EQ(screen.ReadText(earned + "/Popup/Body/Name"), "Gold");
    EXPECT_EQ(screen.ReadText(earned + "/Popup/Body/Art/Amount"), "x100");
    EXPECT_TRUE(screen.Find(earned + "/Popup/Body/Collect").ActiveSelf());
    if (screen.HasPixels()) {
        EXPECT_TRUE(Near(screen.PixelIn(earned + "/Popup/Body", {0.05f, 0.95f}), {237, 230, 214}))
            << screen.PixelIn(earned + "/Popup/Body", {0.05f, 0.95f});
    }

    // The next click collects it, wherever it lands: here on the marker at 6 wins, which the
    // redraw replaces before the release comes.
    std::vector<int32_t> headerGold;
    auto listening = menu().OnHeaderStatsAdded.SubscribeScoped(
        [&](int32_t gold, int32_t, int32_t, int32_t, int32_t, glm::vec3, glm::vec3, glm::vec3, glm::vec3, glm::vec3,
            const std::function<void()>&) { headerGold.push_back(gold); });
    screen.Click(panel + "/Bar/Dividers/Divider6/Reward/Icon");
    EXPECT_EQ(ChallengeProgressUI::shared(screen.engine()).pendingOneTimeReward, nullptr);
    EXPECT_EQ(headerGold, std::vector<int32_t>{100}) << "the header counts the reward in";
    auto& collected = *screen.Find(earned).Find<ChallengeProgressDivider>();
    EXPECT_EQ(collected.rewardState, ChallengeProgressDivider::RewardState::Collected);
    EXPECT_FALSE(collected.PopupOpen());
    EXPECT_FALSE(screen.Find(panel + "/Bar/Dividers/Divider6/Popup").ActiveInHierarchy());
    // A click on a marker opens its popup, and its release leaves it open.
    screen.Click(panel + "/Bar/Dividers/Divider6/Reward/Icon");
    ASSERT_TRUE(screen.Find(panel + "/Bar/Dividers/Divider6/Popup").ActiveInHierarchy());
    EXPECT_EQ(screen.ReadText(panel + "/Bar/Dividers/Divider6/Popup/Body/Name"), "Gems");
    EXPECT_FALSE(screen.Find(panel + "/Bar/Dividers/Divider6/Popup/Body/Collect").ActiveSelf());
    screen.ClickAt(screen.PointIn(panel + "/Info/WinsContainer", {0.05f, 0.5f}));
    EXPECT_FALSE(screen.Find(panel + "/Bar/Dividers/Divider6/Popup").ActiveInHierarchy());

    // The run's last win: the completion display, then the end chest.
    server.Standing(std::string("player/") + Token() + "/openchallengechest", Answer::Json({{"Reward", nullptr}}));
    Join("LOCAL_DRILL", 12, 1);
    page().challengeProgressUI->victoryPending = true;
    menu().RefreshUIs();
    track().AnimateWin();
    screen.Step(180, 1.0f / 60);   // past the win's sequence
    ASSERT_TRUE(track().challengeCompleteShowing);
    EXPECT_EQ(screen.ReadText(panel + "/Completion/Text"), "Challenge complete!");
    screen.Step(120, 1.0f / 60);   // the display settles
    if (screen.HasPixels()) {
        // The fade darkens the track around the text and the chest.
        const Rgb corner = screen.PixelIn(panel, {0.02f, 0.3f});
        EXPECT_TRUE(corner.r < 20 && corner.g < 20 && corner.b < 20) << corner;
    }
    screen.Click(panel + "/Completion/RewardChest/ButtonContainer/ChestButton");
    EXPECT_FALSE(track().challengeCompleteShowing);
    EXPECT_FALSE(track().rewardCanvas->Enabled());
    ASSERT_TRUE(StepUntil([&] { return !server.RequestsTo(std::string("player/") + Token() + "/openchallengechest").empty(); }));
}

INSTANTIATE_TEST_SUITE_P(Backends, ChallengesPage, BothBackends, BackendName);

// The server's refusals, and the one the screen makes itself.
class ChallengeJoinRefusals : public ChallengesPage {};

TEST_P(ChallengeJoinRefusals, NotEnoughGemsOpensItsPopupUnlessGemsAreFreeAndOtherErrorsTheProblemBox) {
    struct Case {
        std::string name;
        int32_t gems;
        bool gemFree;
        std::string error;   // empty: no request goes
        bool gemsPopup;
        std::string problem;   // the problem box's text, empty: none
    };
    const std::vector<Case> cases = {
        {"short of gems: no request", 99, false, "", true, ""},
        {"the server says NotEnoughGems", 500, false, "NotEnoughGems", true, ""},
        {"gems are free: the server's say goes", 0, true, "NotEnoughGems", false, "NotEnoughGems"},
        {"another error", 500, false, "ChallengeClosed", false, "ChallengeClosed"},
    };
    SDD::ChallengeRule paid = Rule("PAID", true);
    paid.GemEntryFee = 100;
    Refresh({paid});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallLog::Of(screen.engine()).Clear();
        InfoPopupUI& box = *InfoPopupUI::instance(screen.engine());
        box.Close();
        progress().Gems = c.gems;
        player().StoreContents->Morvesk = c.gemFree ? 1 : 0;
        const size_t before = Joins().size();
        AnswerJoins(Answer::Json({{"Succeeded", false}, {"ErrorMessage", c.error}}));
        popup().Show(paid);
        popup().OnJoinPress();
        if (c.error.empty()) {
            screen.Step(5);
            EXPECT_TRUE(popup().IsDisplayed()) << "the popup stays open";
        } else {
            EXPECT_FALSE(popup().IsDisplayed());
            ASSERT_TRUE(StepUntil([&] {
                return !CallLog::Of(screen.engine()).LinesStartingWith("NotEnoughGemsPopup.").empty() ||
                       box.disabler->IsDisplayed();
            }));
        }
        EXPECT_EQ(Joins().size(), before + (c.error.empty() ? 0 : 1));
        EXPECT_EQ(CallLog::Of(screen.engine()).LinesStartingWith("NotEnoughGemsPopup.ShowPopup").size(), c.gemsPopup ? 1u : 0u);
        EXPECT_EQ(box.disabler->IsDisplayed(), !c.problem.empty());
        if (!c.problem.empty()) {
            EXPECT_EQ(box.infoText->text(), c.problem);
            EXPECT_EQ(box.titleText->text(), "GenericProblemHeader");
        }
        EXPECT_FALSE(player().ChallengeState->id && !player().ChallengeState->id->empty()) << "still in no challenge";
        popup().Hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Headless, ChallengeJoinRefusals, ::testing::Values(Backend::Headless), BackendName);

// In the client's own English texts (data/text/en.json): the server's error key reads as words
// under the problem box's title, and its button as OK.
class ChallengeJoinRefusalWords : public ChallengesPage {
protected:
    ChallengeJoinRefusalWords() { EXPECT_EQ(ReadTextFile(Platform::Localization::Of(screen.engine()), "data", "en"), ""); }
};

TEST_P(ChallengeJoinRefusalWords, TheProblemBoxSaysTheServersErrorInWords) {
    SDD::ChallengeRule paid = Rule("PAID", true);
    paid.GemEntryFee = 100;
    Refresh({paid});
    progress().Gems = 500;
    AnswerJoins(Answer::Json({{"Succeeded", false}, {"ErrorMessage", "ChallengeInProgressErr"}}));
    popup().Show(paid);
    popup().OnJoinPress();
    InfoPopupUI& box = *InfoPopupUI::instance(screen.engine());
    ASSERT_TRUE(StepUntil([&] { return box.disabler->IsDisplayed(); }));
    screen.Step(2);
    EXPECT_EQ(box.infoText->text(), "Finish your challenge first");
    EXPECT_EQ(box.titleText->text(), "Something went wrong");
    for (const auto& [button, label] : {std::pair{box.primaryButton, box.primaryButtonText}, std::pair{box.secondaryButton, box.secondaryButtonText}})
        if (button && button->ActiveInHierarchy()) EXPECT_FALSE(label->text().empty()) << button->name();
}

INSTANTIATE_TEST_SUITE_P(Backends, ChallengeJoinRefusalWords, BothBackends, BackendName);

// The track's battle button enters a challenge battle (offline: the trainer's); once the run is
// over, the end chest's button asks the server to open it.
class ChallengeTrackButtons : public ChallengesPage {};

TEST_P(ChallengeTrackButtons, TheBattleButtonEntersAChallengeBattle) {
    ToPageFour();
    Join("LOCAL_DRILL", 2, 0);
    menu().RefreshUIs();
    ASSERT_TRUE(track().object().ActiveSelf());
    EXPECT_FALSE(master().latestBattleRequestIsChallenge);
    screen.Click(P("Foreground/ChallengeProgressUI/BattleButton"));
    EXPECT_TRUE(StepUntil([&] { return master().latestBattleRequestIsChallenge; }));
}

TEST_P(ChallengeTrackButtons, TheEndChestOpensOnceTheCompletionShowsAndAsksTheServer) {
    ToPageFour();
    Join("LOCAL_DRILL", 12, 1);
    page().checkForCompletedChallenge = true;
    menu().RefreshUIs();
    ASSERT_TRUE(track().challengeCompleteShowing);
    EXPECT_FALSE(screen.Find(P("Foreground/ChallengeProgressUI/BattleButton")).ActiveSelf());
    server.Standing(std::string("player/") + Token() + "/openchallengechest", Answer::Json({{"Reward", nullptr}}));
    screen.Step(120, 1.0f / 60);   // the completion display settles
    screen.Click(P("Foreground/ChallengeProgressUI/Completion/RewardChest/ButtonContainer/ChestButton"));
    EXPECT_FALSE(track().challengeCompleteShowing);
    ASSERT_TRUE(StepUntil([&] {
        for (const auto& r : server.Requests())
            if (r.path.find("/openchallengechest") != std::string::npos) return true;
        return false;
    }));
}

INSTANTIATE_TEST_SUITE_P(Headless, ChallengeTrackButtons, ::testing::Values(Backend::Headless), BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
