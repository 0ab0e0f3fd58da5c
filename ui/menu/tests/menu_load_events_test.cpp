// The main menu's construction frame by frame (its splash fractions and what each step sets up)
// and the load events of an arrival on the menu as tables over the flags they read: the season
// reset rule, the card-of-the-day vote's conditions, the waits that hold every later event, the
// season written at the end of each complete sequence, nothing while a battle is rejoined.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/splash.h"
#include "platform/render/camera.h"
#include "presentation/headless/battle_presentation.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/headless_templates.h"
#include "presentation/headless/main_menu.h"
#include "presentation/tutorial.h"
#include "rules/client_time.h"
#include "server/card_of_the_day_requests.h"
#include "server/social_requests.h"
#include "ui/menu/tests/support/menu_scene.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

namespace SDD = SharedDataDefinitions;
using ScreenTesting::Backend;
using ScreenTesting::Screen;
using Lines = std::vector<std::string>;

// The lines that begin with `call`, e.g. "ShopUI.Initialize(".
size_t Count(const Lines& lines, std::string_view call) {
    // The cast makes the signed count comparable with 0u and 1u. How much of the call is given
    // decides how strict the match is: "SeasonResetUI." takes any method,
    // "SeasonResetUI.Initialize(true)" one method with that argument.
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [call](const std::string& line) { return line.starts_with(call); }));
}

// The choices are either one group holding one default card or left unset. Whether they are
// present decides if the chests are queued; their content is not looked at.
SDD::ChestReward DraftReward(int32_t chestId, int32_t tier, bool withChoices) {
    SDD::ChestReward reward;
    reward.ChestId = chestId;
    reward.ChestTier = tier;
    if (withChoices) reward.CardRewardChoices = std::vector<std::vector<SDD::CardRewardObject>>{{SDD::CardRewardObject{}}};
    return reward;
}

// The splash bar the construction reports to, beside the menu scene.
SplashLoadingUI& AddSplash(Platform::Engine& engine) {
    Platform::GameObject& root = engine.CreateObject("SplashLoadingUI");
    Platform::GameObject& panel = root.AddChild("Panel");
    // The engine keeps the object; the caller gets a reference for as long as the scene lives.
    return root.Add<SplashLoadingUI>(panel);
}

// Runs the construction one frame at a time against a table, where the row number is the step
// number. After each frame it compares the reported fraction, the recorded calls and a few flags
// that must change at one known step.
TEST(MenuConstruction, OneStepAFrameWithItsFractionAndWhatItSetsUp) {
    Screen screen(Backend::Headless, MenuScene::Config());
    MenuScene scene(screen);
    Platform::Engine& engine = scene.engine();
    SplashLoadingUI& splash = AddSplash(engine);
    engine.Instantiate(HeadlessTutorialTemplate());
    std::vector<float> reported;
    splash.reported.Subscribe([&reported](float fraction, std::string_view) { reported.push_back(fraction); });
    // The first chest has choices, so the step at 0.98 has something to queue.
    scene.player().PendingDraftRewards = std::vector<SDD::ChestReward>{DraftReward(31, 4, true), DraftReward(32, 7, false)};
    // Set beforehand, so that its clearing at step 8 can be seen.
    scene.menu().newsFetched = true;
    // The two battle cameras, on until the menu switches them off.
    std::vector<Platform::GameObject*> views;
    for (size_t side = 0; side < 2; ++side) {
        Platform::GameObject& rig = engine.CreateObject("CameraRig" + std::to_string(side));
        auto& control = rig.Add<HeadlessDrovnCameraControl>();
        Platform::GameObject& view = rig.AddChild("Camera");
        control.theCamera = view.Add<Platform::Camera>();
        // Registered in the engine's table of battle cameras, one for each side, which is where
        // the menu can find them.
        DrovnCameraControl::drovnCameras(engine)[side] = control;
        views.push_back(&view);
    }
    // One frame for the new objects, then the log is emptied, so calls made during setup are not
    // counted against step 0.
    screen.Step(1);
    scene.ClearCalls();

    const struct {
        float fraction;
        Lines made;   // calls that begin so, made on this step's frame and no other
    } steps[] = {
        {0.56f, {}},
        {0.57f, {}},
        {0.58f, {}},
        {0.59f, {}},
        {0.60f, {"InfoPanelUI.InitializeInfoPanel({PlayerModelCoordinator}"}},
        {0.61f, {"ShopUI.Initialize({PlayerModelCoordinator})"}},
        {0.62f, {}},
        {0.68f, {}},
        {0.72f, {}},
        {0.75f, {}},
        {0.80f, {}},
        {0.82f, {}},
        {0.87f, {"DeckBuildingUI.Initialize({PlayerModelCoordinator})"}},
        {0.88f, {"VictoryRewardUI.Initialize("}},
        {0.94f,
         {"ClanUI.Initialize({PlayerModelCoordinator})", "ChallengesUI.Initialize()",
          "BattleScreenUI.Initialize({PlayerModelCoordinator})", "RuneSelectionUI.RefreshRunes(true)"}},
        {0.95f, {"TutorialUI.RegisterMainMenuUI({MainMenuUI}, {PlayerModelCoordinator})"}},
        {0.98f, {"ChestPopupUI.QueueRewards("}},
        {0.99f, {}},
    };
    // Any call named in a row above has its prefix here. A new call in the table needs one too, or
    // its absence on the other frames goes unchecked.
    const Lines watched = {"InfoPanelUI.InitializeInfoPanel(", "ShopUI.Initialize(",  "DeckBuildingUI.Initialize(",
                           "VictoryRewardUI.Initialize(",      "ClanUI.Initialize(",  "ChallengesUI.Initialize(",
                           "BattleScreenUI.Initialize(",       "RuneSelectionUI.RefreshRunes(",
                           "TutorialUI.RegisterMainMenuUI(",   "ChestPopupUI.QueueRewards("};
    // The first step runs inside this call, so step 0 is checked before the loop has advanced a
    // frame.
    scene.menu().StartRoutine(scene.menu().InitializeMenuUI(&scene.pmc(), nullptr));
    for (size_t step = 0; step < std::size(steps); ++step) {
        // An ASSERT, because with a report missing or doubled the later rows would be compared
        // with the wrong frames.
        ASSERT_EQ(reported.size(), step + 1) << "one report a frame, step " << step;
        EXPECT_FLOAT_EQ(reported.back(), steps[step].fraction) << step;
        const Lines calls = scene.Calls();
        for (const std::string& call : steps[step].made) EXPECT_EQ(Count(calls, call), 1u) << step << ": " << call;
        // Nothing of another step's work on this frame.
        for (const std::string& call : watched) {
            // True if this row expects the call. On step 5 only "ShopUI.Initialize(" must appear
            // once, and the other nine prefixes not at all.
            const bool own = std::any_of(steps[step].made.begin(), steps[step].made.end(),
                                         [&call](const std::string& m) { return m.starts_with(call); });
            EXPECT_EQ(Count(calls, call), own ? 1u : 0u) << "step " << step << ": " << call;
        }
        // The row numbers start at 0, so step 8 is the one that reports 0.72.
        EXPECT_EQ(scene.menu().newsFetched, step < 8) << "the news flag is cleared at step 8, step " << step;
        for (const Platform::GameObject* view : views)
            EXPECT_EQ(view->ActiveSelf(), step < 15) << "the battle cameras go off at step 15, step " << step;
        if (step == 14) {
            EXPECT_EQ(scene.menu().currentPage, 2) << "the view stands on its first page at step 14";
        }
        // Emptied before the frame is run, so the next pass sees the calls of that frame alone.
        scene.ClearCalls();
        screen.Step(1);
    }
    // The loop's last Step has already run the part after 0.99, so the number of reports must
    // still equal the number of rows.
    EXPECT_EQ(reported.size(), std::size(steps)) << "the last step reports nothing";
    EXPECT_FALSE(splash.Visible()) << "offline the last step lets the splash go";
}

TEST(MenuConstruction, PendingDraftChestsAllOpenWithTheFirstOnesTier) {
    Screen screen(Backend::Headless, MenuScene::Config());
    MenuScene scene(screen);
    // The first chest decides for them all. With tiers 4 and 7 both open at 4, hence "32 4" for
    // the second; if the first has no choices nothing is queued, even though the second has some.
    const struct {
        const char* name;
        std::vector<SDD::ChestReward> pending;
        Lines queued;
    } rows[] = {
        {"two of different tiers", {DraftReward(31, 4, true), DraftReward(32, 7, false)}, {"31 4", "32 4"}},
        {"the first without choices", {DraftReward(31, 4, false), DraftReward(32, 7, true)}, {}},
        {"none", {}, {}},
    };
    for (const auto& r : rows) {
        // A scene of its own for the row, since the construction that hands over the chests runs
        // once in Ready.
        Screen fresh(Backend::Headless, MenuScene::Config());
        MenuScene other(fresh);
        other.player().PendingDraftRewards = r.pending;
        // The chest popup's queue as it is handed over.
        std::vector<SDD::ChestOpenPayload> seen;
        // Tells a queue that was never handed over from one handed over empty.
        bool queued = false;
        // Stands in for the chest popup and passes the queue on to the test; the other methods do
        // nothing.
        struct Catch final : ChestPopupUI {
            std::function<void(const Chests&)> got;
            void CloseUI() override {}
            void Initialize(int32_t, int32_t) override {}
            void QueueRewards(const Cards& cards, const Chests& chests, const SDD::Player*, IOfferSource* source) override {
                // The card list must be given but empty: these rewards come as chests only. The
                // offer source must be null, as no offer is behind them.
                EXPECT_TRUE(cards && cards->empty());
                EXPECT_EQ(source, nullptr);
                // Calling an empty std::function throws, so got has to be set before Ready.
                got(chests);
            }
            void ReceiveChestReward(const SDD::ChestReward&, const SDD::Player*) override {}
        };
        Catch& popup = other.engine().CreateObject("ChestPopupUI").Add<Catch>();
        Lines chests;
        popup.got = [&](const ChestPopupUI::Chests& queue) {
            queued = true;
            for (const SDD::ChestOpenPayload& chest : *queue) {
                EXPECT_TRUE(chest.Succeeded);
                // The pointers are tested first, so a missing player or reward fails the check
                // instead of being followed.
                EXPECT_TRUE(chest.Player && chest.Reward && chest.Reward->ChestId == chest.ChestId);
                chests.push_back(std::to_string(chest.ChestId) + " " + std::to_string(chest.Tier));
            }
        };
        // Put in place before Ready, which runs the construction and so hands over the chests.
        other.menu().chestPopupUI = popup;
        other.Ready();
        EXPECT_EQ(queued, !r.queued.empty()) << r.name;
        EXPECT_EQ(chests, r.queued) << r.name;
    }
}

// ---------------------------------------------------------------------------------------------
// The load events

constexpr int32_t kSeason = 7;

// The menu scene with the rules, the record and the card of the day the load events read: a
// player at display level 3 first seen after the previous season ended, three playable candidates.
struct LoadEventsScene {
    LoadEventsScene() : scene(screen) {
        SDD::MetaRuleset& meta = scene.master().MetaRuleset.emplace();
        meta.SeasonRule.emplace().SeasonId = kSeason;
        // The date the season reset compares the first login with; the tests place logins before,
        // at and after it.
        meta.SeasonRule->PreviousSeasonEndDate = DateTime::FromParts(2025, 5, 1);
        meta.Cards.emplace();
        for (int32_t id : {70, 71, 72}) {
            SDD::MetaCardRule& card = meta.Cards->emplace_back();
            card.CardId = id;
            // Card 72 is the unplayable one. It is not among the default candidates, and the vote
            // test puts it in.
            card.CardType = id == 72 ? SDD::CardType::Unplayable : SDD::CardType::Troop;
        }
        scene.master().BattleRuleset.emplace().MatchRuleset.emplace().CardOfTheDayMinPlayerDisplayLevel = 3;
        // Card 70 stands twice on purpose: a repeated candidate neither blocks the vote nor is
        // merged away.
        scene.pmc().cardOfTheDayInfo.emplace().CardsToVoteForTomorrow = std::vector<int32_t>{70, 71, 70};
        // Display level 3, first seen after the last season ended: no season reset by itself.
        scene.player().PlayerProgress->Level = 2;
        scene.player().Stats.emplace().FirstLogin = DateTime::FromParts(2025, 6, 1);
        // Last, so the menu comes up with the rules and the record already filled.
        scene.Ready();
    }
    // These flags are reached through the engine and are not members of this scene, so they are
    // put back by hand. The body runs before the members go, while the engine still exists.
    ~LoadEventsScene() {
        GameMaster::Shared(scene.engine()).playingTrainer = false;
        GameMaster::Shared(scene.engine()).playingReplay = false;
        TierUI::shared(scene.engine()) = {};
    }
    MainMenu& menu() { return scene.menu(); }
    // An unchecked cast: the menu must hold the headless popup, and the reference must not be
    // empty.
    HeadlessCardOfDayVotingUI& voting() { return static_cast<HeadlessCardOfDayVotingUI&>(*menu().cardOfDayVotingUI); }
    // An arrival on the menu run for some frames; the calls it made.
    Lines Arrive(bool isFirstActivation, int frames = 4) {
        // Emptied first, so the lines returned belong to this arrival only. Four frames are enough
        // for a sequence that nothing holds up.
        scene.ClearCalls();
        menu().OnMenuSceneActivated(isFirstActivation);
        screen.Step(frames);
        return scene.Calls();
    }
    // Asks whether the key exists, not what it holds. It is written at the end of a sequence, so
    // in a fresh scene it shows that the end was reached.
    bool SeasonWritten() { return scene.prefs().Has("LastLoginSeason"); }
    void AwardPrestige() {
        SDD::PlayerInboxEntry& award = scene.player().Inbox->entries->emplace_back();
        award.EntryType = SDD::InboxEntryType::PrestigeAward;
    }

    Screen screen{Backend::Headless, MenuScene::Config()};
    MenuScene scene;
};

// The scene is a class apart from the test fixture, so a test can also make fresh ones for its
// rows.
class LoadEvents : public ::testing::Test, public LoadEventsScene {};

TEST_F(LoadEvents, TheSeasonResetOpensForASeasonNotYetSeenThrough) {
    enum class FirstLogin { Before, AtTheEnd, After };
    // The rows add up to one rule: the reset opens if the last season seen is below 7, no tutorial
    // runs, and either an award waits or the first login is not after the previous season's end.
    // With nothing stored, the level decides what counts as seen.
    const struct {
        const char* name;
        int32_t level;                 // the record's, 0-based (display level - 1)
        int32_t stored;                // "LastLoginSeason", -1 none
        bool award;
        FirstLogin first;
        bool tutorial;
        bool reset;
    } rows[] = {
        {"above display level 2 the previous season is the default: a first login before its end", 2, -1, false,
         FirstLogin::Before, false, true},
        {"a first login at its end", 2, -1, false, FirstLogin::AtTheEnd, false, true},
        {"a first login after it, no award", 2, -1, false, FirstLogin::After, false, false},
        {"a prestige award waits", 2, -1, true, FirstLogin::After, false, true},
        {"display level 2 takes this season as seen", 1, -1, true, FirstLogin::Before, false, false},
        {"this season seen through", 5, kSeason, true, FirstLogin::Before, false, false},
        {"an older season stored", 5, kSeason - 2, false, FirstLogin::Before, false, true},
        {"a later season stored", 5, kSeason + 1, true, FirstLogin::Before, false, false},
        {"a tutorial runs", 5, -1, true, FirstLogin::Before, true, false},
    };
    const DateTime end = scene.master().MetaRuleset->SeasonRule->PreviousSeasonEndDate;
    for (const auto& r : rows) {
        // Each sequence writes this key at its end, so without the delete the next row would find
        // season 7 already seen.
        scene.prefs().Delete("LastLoginSeason");
        if (r.stored >= 0) scene.prefs().SetInt("LastLoginSeason", r.stored);
        scene.player().PlayerProgress->Level = r.level;
        scene.player().Inbox->entries->clear();
        if (r.award) AwardPrestige();
        // The middle case uses the very end date, to pin that a login at that moment still counts
        // as before it.
        scene.player().Stats->FirstLogin = r.first == FirstLogin::Before     ? DateTime::FromParts(2024, 11, 2)
                                           : r.first == FirstLogin::AtTheEnd ? end
                                                                             : DateTime::FromParts(2025, 6, 1);
        scene.player().currentActiveTutorial = r.tutorial ? SDD::Tutorial::TutorialSecondMetagame : SDD::Tutorial::None;
        const Lines calls = Arrive(false);
        EXPECT_EQ(Count(calls, "SeasonResetUI.Initialize(true)"), r.reset ? 1u : 0u) << r.name;
        // Also without a reset, and even over a later season: the row that stores 8 ends with 7.
        EXPECT_EQ(scene.prefs().GetInt("LastLoginSeason"), kSeason) << "written at the end of every sequence: " << r.name;
        EXPECT_TRUE(menu().finishedFirstLoadSequence) << r.name;
    }
}

TEST_F(LoadEvents, TheVoteOpensOnlyOnAReturnThatMeetsEveryCondition) {
    // The first row meets the conditions and opens the vote; each later row breaks a single one,
    // so a failure points at that condition.
    const struct {
        const char* name;
        std::function<void(LoadEventsScene&)> set;
        bool first;
        bool vote;
    } rows[] = {
        {"a return from a battle", [](LoadEventsScene&) {}, false, true},
        {"the first activation", [](LoadEventsScene&) {}, true, false},
        {"after a trainer battle", [](LoadEventsScene& t) { GameMaster::Shared(t.scene.engine()).playingTrainer = true; }, false, false},
        {"after a replay", [](LoadEventsScene& t) { GameMaster::Shared(t.scene.engine()).playingReplay = true; }, false, false},
        {"after a cancelled matchmaking", [](LoadEventsScene& t) { MainMenuUI::shared(t.scene.engine()).DisableCOTDVoteTrigger = true; },
         false, false},
        {"voted today", [](LoadEventsScene& t) { t.voting().votedToday = true; }, false, false},
        {"no card of the day known", [](LoadEventsScene& t) { t.scene.pmc().cardOfTheDayInfo.reset(); }, false, false},
        {"below the display level", [](LoadEventsScene& t) { t.scene.player().PlayerProgress->Level = 1; }, false, false},
        {"an unplayable candidate",
         [](LoadEventsScene& t) { t.scene.pmc().cardOfTheDayInfo->CardsToVoteForTomorrow = std::vector<int32_t>{70, 72, 71}; }, false,
         false},
        {"a candidate the rules do not know",
         [](LoadEventsScene& t) { t.scene.pmc().cardOfTheDayInfo->CardsToVoteForTomorrow = std::vector<int32_t>{70, 99, 71}; }, false,
         false},
    };
    for (const auto& r : rows) {
        // A fresh fixture for each row: the flags the row sets are the only difference.
        LoadEventsScene t;
        // The row acts on the fresh scene it is given, not on the fixture's own, and must do so
        // before the arrival reads the flags.
        r.set(t);
        const Lines calls = t.Arrive(r.first);
        EXPECT_EQ(Count(calls, "CardOfDayVotingUI.ShowVotingUI("), r.vote ? 1u : 0u) << r.name;
        if (r.vote) {
            // The candidates arrive in the order of the record, with the repeated 70 kept.
            EXPECT_EQ(t.voting().shownCards, (std::vector<int32_t>{70, 71, 70})) << "the candidates";
        }
        // Checked for rows without a vote as well. A flag left standing would hold back the vote
        // on a later, ordinary return.
        EXPECT_FALSE(GameMaster::Shared(t.scene.engine()).playingTrainer) << "cleared in the same pass: " << r.name;
        EXPECT_FALSE(GameMaster::Shared(t.scene.engine()).playingReplay) << r.name;
        EXPECT_FALSE(MainMenuUI::shared(t.scene.engine()).DisableCOTDVoteTrigger) << "held back once: " << r.name;
    }
    // The cancelled matchmaking holds back one vote only.
    MainMenuUI::shared(scene.engine()).DisableCOTDVoteTrigger = true;
    // Two arrivals in the same scene: the first uses up the flag and shows no vote, the second
    // shows it.
    EXPECT_EQ(Count(Arrive(false), "CardOfDayVotingUI.ShowVotingUI("), 0u);
    EXPECT_EQ(Count(Arrive(false), "CardOfDayVotingUI.ShowVotingUI("), 1u);
}

// A wait that holds: what sets the screen's state and what releases it.
struct Hold {
    const char* name;
    // Called with true before the arrival to raise the wait, and with false later to release it.
    std::function<void(LoadEventsScene&, bool)> set;
    // Where the wait stands in the sequence. If true, the season reset must not have opened while
    // it holds; if false, it has opened already.
    bool beforeTheSeasonReset;
    // False only for the vote's own screen, which can hold the sequence only after the vote has
    // opened.
    bool beforeTheVote = true;
};

// Raises one wait at a time in a fresh scene, checks how far the sequence got, then releases it
// and checks that the rest follows without a new arrival.
TEST_F(LoadEvents, EachWaitHoldsEveryLaterEventUntilItsScreenIsDone) {
    const Hold holds[] = {
        {"a push token update under way",
         [](LoadEventsScene& t, bool on) { PushTokenUpdateWebRequest::requestEnRoute(t.scene.engine()) = on; }, true},
        {"a card release announced",
         [](LoadEventsScene& t, bool on) { CardReleasePopup::instance(t.scene.engine())->pendingNewCardReleasePopup = on; }, true},
        {"the voting popup not made yet",
         [](LoadEventsScene& t, bool on) {
             // Only the menu's reference is emptied. The popup itself stays in the tree, so the
             // release can find it again and put it back.
             t.menu().cardOfDayVotingUI = {};
             if (!on) t.menu().cardOfDayVotingUI = *t.menu().object().FindInChildren<CardOfDayVotingUI>(true);
         },
         true},
        {"the victory reward overlay visible", [](LoadEventsScene& t, bool on) { t.menu().victoryRewardUI->visible = on; }, true},
        {"a tier change pending", [](LoadEventsScene& t, bool on) { TierUI::shared(t.scene.engine()).tierChangeAnimationPending = on; },
         true},
        {"a tier display pending", [](LoadEventsScene& t, bool on) { t.menu().tierUI->TierShowPending = on; }, true},
        {"a card-of-the-day fetch out",
         [](LoadEventsScene& t, bool on) { GetCardOfTheDayWebRequest::requestInProgress(t.scene.engine()) = on; }, true},
        {"a challenge win pending", [](LoadEventsScene& t, bool on) { t.menu().challengeUI->challengeProgressUI->victoryPending = on; },
         true},
        {"a challenge loss animating",
         [](LoadEventsScene& t, bool on) { t.menu().challengeUI->challengeProgressUI->animateLossInProgress = on; }, true},
        {"a finished challenge shown",
         [](LoadEventsScene& t, bool on) { t.menu().challengeUI->challengeProgressUI->challengeCompleteShowing = on; }, true},
        {"the season reset screen shown",
         [](LoadEventsScene& t, bool on) { on ? t.menu().seasonResetUI->disabler->Show() : t.menu().seasonResetUI->disabler->Hide(); }, false},
        {"the card of the day shown",
         [](LoadEventsScene& t, bool on) { on ? t.menu().cardOfTheDayUI->disabler->Show() : t.menu().cardOfTheDayUI->disabler->Hide(); }, false},
        {"the vote shown",
         [](LoadEventsScene& t, bool on) {
             on ? t.menu().cardOfDayVotingUI->disabler->Show() : t.menu().cardOfDayVotingUI->disabler->Hide();
         },
         false, false},
    };
    for (const Hold& h : holds) {
        LoadEventsScene t;
        t.AwardPrestige();   // a season reset is due: the witness of the waits before it
        h.set(t, true);
        // Ten frames are well over the four an unhindered sequence gets, so a wait that merely
        // delayed things would be caught.
        Lines calls = t.Arrive(false, 10);
        // For the season reset's own screen this expects 1: the reset opens, and then its visible
        // screen stops what comes after it.
        EXPECT_EQ(Count(calls, "SeasonResetUI.Initialize("), h.beforeTheSeasonReset ? 0u : 1u) << h.name;
        EXPECT_EQ(Count(calls, "CardOfDayVotingUI.ShowVotingUI("), h.beforeTheVote ? 0u : 1u) << h.name;
        // The saved season and the two flags below belong to the end of the sequence; none of them
        // may be set while a wait holds, or a season could count as seen before its reset was
        // shown.
        EXPECT_FALSE(t.SeasonWritten()) << h.name;
        EXPECT_FALSE(t.menu().finishedFirstLoadSequence) << h.name;
        EXPECT_FALSE(t.menu().launchOfferCanShow) << h.name;
        // Emptied so that the second round of counts covers only what happens after the release.
        t.scene.ClearCalls();
        h.set(t, false);
        t.screen.Step(4);
        calls = t.scene.Calls();
        // The reverse of the count above: a reset that was held opens now, and one that had
        // already opened must not open again.
        EXPECT_EQ(Count(calls, "SeasonResetUI.Initialize("), h.beforeTheSeasonReset ? 1u : 0u) << h.name;
        EXPECT_TRUE(t.SeasonWritten()) << h.name;
        EXPECT_TRUE(t.menu().finishedFirstLoadSequence) << h.name;
        EXPECT_TRUE(t.menu().launchOfferCanShow) << h.name;
    }
}

TEST_F(LoadEvents, NoneWhileABattleIsRejoined) {
    scene.pmc().isReJoiningBattle = true;
    AwardPrestige();
    // Run for ten frames, so an event that only came late would show as well.
    const Lines calls = Arrive(false, 10);
    // The prefix ends at the dot, so any call to the reset screen counts, not just its opening.
    EXPECT_EQ(Count(calls, "SeasonResetUI."), 0u);
    EXPECT_FALSE(SeasonWritten());
    EXPECT_FALSE(menu().finishedFirstLoadSequence);
    scene.pmc().isReJoiningBattle = false;
    // The award still waits and no season was written, so the next arrival makes up for the
    // skipped reset.
    EXPECT_EQ(Count(Arrive(false), "SeasonResetUI.Initialize(true)"), 1u);
    EXPECT_TRUE(menu().finishedFirstLoadSequence);
}

TEST_F(LoadEvents, EveryArrivalRunsItsOwnSequence) {
    AwardPrestige();
    // A first activation shows the reset too, unlike the vote, which needs a return.
    EXPECT_EQ(Count(Arrive(true), "SeasonResetUI.Initialize(true)"), 1u);
    EXPECT_EQ(scene.prefs().GetInt("LastLoginSeason"), kSeason);
    // Seen through: the next arrival shows no reset, and a new season shows it again.
    EXPECT_EQ(Count(Arrive(false), "SeasonResetUI.Initialize("), 0u);
    // The award is still in the inbox; the saved season alone kept the reset quiet. With season 8
    // in the rules the saved 7 is older, and the reset is due again.
    scene.master().MetaRuleset->SeasonRule->SeasonId = kSeason + 1;
    EXPECT_EQ(Count(Arrive(false), "SeasonResetUI.Initialize(true)"), 1u);
    EXPECT_EQ(scene.prefs().GetInt("LastLoginSeason"), kSeason + 1);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
