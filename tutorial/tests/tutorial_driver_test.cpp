// The tutorial driver in a logged-in application against the fake game server: the gate
// (only the active tutorial's events, checked against the player's record; a record that no longer
// fits locks the driver after one repair), the tutorial battle's start check, the skip button's
// visibility, and the skip's order: the two completion events, the repair, and the restart only
// once the repair has been answered or has failed.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/social_manager.h"
#include "app/tests/support/logged_in_client.h"
#include "platform/services/recording.h"
#include "platform/ui/headless_input.h"
#include "tutorial/tutorial_driver.h"
#include "tutorial/tutorial_template.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using nlohmann::json;
using Tutorial = SharedDataDefinitions::Tutorial;

// Card ids as they stand in a deck's spell list. In these tests the second battle's record passes
// at step 36 with 83 in the deck, and fails at step 35 without it.
constexpr int32_t FirebombCard = 82, ArtilleryCard = 83;
const std::vector<int32_t> Troops = {52, 80, 74, 79};
// Part of the request paths scripted and counted below. It must equal the session the client puts
// in its own requests, or the standing answers would match nothing and Repairs would count zero.
const std::string Session = "session-1";

// Start logs a real client in against the scripted server with recording step scripts in place of
// the tutorial's own. A test then works the driver directly and reads the outcome from three
// places: dispatched for events that passed the gate, the server's request log for repairs, and
// the two recorders for completion events.
class TutorialOnline : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so both recorders go before the client. Clearing the
    // pointers first keeps the client's teardown from reaching a destroyed recorder.
    ~TutorialOnline() override {
        GameMaster::Services(client.engine()).attribution = nullptr;
        SocialServices::Of(client.engine()).social = nullptr;
    }

    // Logs in a player whose record is at (tutorial, step) with a deck of these spells.
    ::testing::AssertionResult Start(Tutorial tutorial, int32_t step, std::vector<int32_t> spells) {
        json deck = {{"SpellCards", spells}, {"TroopCards", Troops}};
        // The record's step travels as completedTutorialActions. CurrentDeck 0 picks the only
        // deck, and json::array keeps Decks a list even with one entry.
        ScriptLogin(server, {{"Player", {{"currentActiveTutorial", static_cast<int>(tutorial)},
                                         {"completedTutorialActions", step},
                                         {"CurrentDeck", 0},
                                         {"Decks", json::array({deck})}}}});
        // The rules come as JSON text inside a JSON string. They allow the skip button from the
        // start, so a test that wants it refused has to change MetaRuleset itself.
        server.Standing("currentmetarules/" + Session + "/nocache",
                        Answer::Json({{"metaRulesJSON", R"({"RulesetVersion":"meta-7","ShowSkipTutorialButton":true})"},
                                      {"metaRulesHash", "mh1"}}));
        TutorialLayout layout;
        // Each script writes down tutorial, action and step, for example "2:2@36", and does not
        // move the step on. The driver therefore stays at the step the record gave it, however
        // many events are sent.
        auto script = [this](Tutorial t) {
            return [this, t](TutorialDriver& d, TutorialAction action, glm::vec2) {
                dispatched.push_back(std::to_string(static_cast<int>(t)) + ":" + std::to_string(static_cast<int>(action)) + "@" +
                                     std::to_string(d.completedTutorialActions));
            };
        };
        layout.firstMatchScript = script(Tutorial::TutorialFirstMatch);
        layout.secondMatchScript = script(Tutorial::TutorialSecondMatch);
        layout.firstMetagameScript = script(Tutorial::TutorialFirstMetagame);
        layout.secondMetagameScript = script(Tutorial::TutorialSecondMetagame);
        // The recording layout and both recorders are in place before the login, so what happens
        // during it already goes to them.
        client.tutorialUI = TutorialTemplate(layout);
        GameMaster::Services(client.engine()).attribution = &attribution;
        SocialServices::Of(client.engine()).social = &social;
        // A failed login or build is handed back with its own message, which the ASSERT_TRUE
        // around Start prints.
        if (auto r = client.LogIn(); !r) return r;
        if (auto r = client.BuildUI(); !r) return r;
        // The cast gives null both when there is no instance and when it is of another type;
        // either way Start fails here instead of in the middle of a test.
        driver = dynamic_cast<TutorialDriver*>(TutorialUI::instance(client.engine()));
        if (!driver) return ::testing::AssertionFailure() << "the client has no tutorial driver";
        // Events that logging in and building the menus sent are dropped, so a test compares only
        // those it triggers itself.
        dispatched.clear();
        return ::testing::AssertionSuccess();
    }
    // Counts the repair requests for exactly this tutorial and step: (TutorialFirstMatch, 0) looks
    // for ".../fixtutorial/1/0". A repair sent for another step does not count.
    size_t Repairs(Tutorial tutorial, int32_t step) const {
        return server.RequestsTo("player/" + Session + "/fixtutorial/" + std::to_string(static_cast<int>(tutorial)) + "/" +
                                 std::to_string(step))
            .size();
    }

    // Declared before the client, which refers to it, and so destroyed after it.
    FakeGameServer server;
    LoggedInClient client{server};
    Platform::RecordingAttribution attribution;
    Platform::RecordingSocialSdk social;
    TutorialDriver* driver = nullptr;
    std::vector<std::string> dispatched;
};

TEST_F(TutorialOnline, TheRecordsStateIsLoadedAndOnlyTheActiveTutorialsEventsPass) {
    ASSERT_TRUE(Start(Tutorial::TutorialSecondMatch, 36, {ArtilleryCard, 76, 106, 121, 116, 113, 78, 89}));
    EXPECT_EQ(TutorialUI::shared(client.engine()).activeTutorial, Tutorial::TutorialSecondMatch);
    EXPECT_EQ(driver->completedTutorialActions, 36);
    EXPECT_TRUE(driver->InBattleHandholdingMode());
    // The first battle's event at the step it would wait for: not the active tutorial.
    driver->TriggerTutorialEvent(Tutorial::TutorialFirstMatch, TutorialAction::UnitOne);
    driver->TriggerTutorialEvent(Tutorial::TutorialSecondMatch, TutorialAction::UnitOne);
    // Had the first call passed too, there would be a "1:2@36" in front.
    EXPECT_EQ(dispatched, (std::vector<std::string>{"2:2@36"}));
    // The deck holds the artillery card, so the record fits and no repair is asked for.
    EXPECT_EQ(server.RequestsTo("player/" + Session + "/fixtutorial/2/36").size(), 0u);
}

TEST_F(TutorialOnline, ARecordThatNoLongerFitsLocksTheDriverAfterOneRepairWhoseReplyRestarts) {
    // The second battle's opening needs its spell in the deck; the start check of step 0 does not.
    ASSERT_TRUE(Start(Tutorial::TutorialSecondMatch, 35, {76, 106, 121, 116, 113, 78, 89, 52}));
    EXPECT_EQ(Repairs(Tutorial::TutorialSecondMatch, 0), 0u) << "the start check of step 0 has nothing to test";
    const std::string repair = "player/" + Session + "/fixtutorial/2/35";
    // The reply is held for 150 ms, so that the events below meet a driver that is locked but not
    // yet restarted.
    server.Standing(repair, Answer::Json(json::object()).After(std::chrono::milliseconds(150)));
    // The Ref turns false once the GameMaster it points to is destroyed, which is how these tests
    // see a restart.
    Platform::Ref<GameMaster> before(*client.master());
    driver->TriggerTutorialEvent(Tutorial::TutorialSecondMatch, TutorialAction::None);
    EXPECT_TRUE(driver->lockTutorialUpdates);
    // These two would each send another repair or reach the script if the lock did not hold; the
    // counts at the end rule out both.
    driver->TriggerTutorialEvent(Tutorial::TutorialSecondMatch, TutorialAction::None);
    driver->TriggerTutorialEvent(Tutorial::TutorialSecondMatch, TutorialAction::UnitOne);
    ASSERT_TRUE(client.RunUntil([&] { return !before; })) << "the repair's reply restarts the application";
    EXPECT_TRUE(dispatched.empty()) << "no event passes a locked driver";
    EXPECT_EQ(server.RequestsTo(repair).size(), 1u);
}

TEST_F(TutorialOnline, AnInvalidFirstBattleIsRepairedFromItsFirstStepInsteadOfLoaded) {
    // No firebomb in the deck: the first battle cannot be played.
    ASSERT_TRUE(Start(Tutorial::TutorialFirstMatch, 4, {ArtilleryCard, 76, 106, 121, 116, 113, 78, 89}));
    // Five seconds keep the restart that follows a reply away from the checks below, which still
    // read the first GameMaster.
    server.Standing("player/" + Session + "/fixtutorial/1/0", Answer::Json(json::object()).After(std::chrono::seconds(5)));
    // The record says step 4, yet the repair asks for step 0.
    ASSERT_TRUE(client.RunUntil([&] { return Repairs(Tutorial::TutorialFirstMatch, 0) == 1; }));
    EXPECT_EQ(Repairs(Tutorial::TutorialFirstMatch, 4), 0u);
    EXPECT_FALSE(client.master()->isInBattle);
}

TEST_F(TutorialOnline, TheSkipButtonShowsOnlyInATutorialTheRulesLetSkip) {
    ASSERT_TRUE(Start(Tutorial::TutorialSecondMatch, 36, {ArtilleryCard, 76, 106, 121, 116, 113, 78, 89}));
    GameMaster& master = *client.master();
    struct Case {
        bool rulesShow;
        Tutorial active;
        bool asked;
        bool shown;
    };
    // The button needs three things at once: the rules' flag, an active tutorial and a caller who
    // asks for it. Each of the three refused cases lacks exactly one of them; the last case shows
    // that a menu tour counts as well as a battle.
    for (const Case& c : {Case{true, Tutorial::TutorialSecondMatch, true, true}, Case{true, Tutorial::TutorialSecondMatch, false, false},
                          Case{false, Tutorial::TutorialSecondMatch, true, false}, Case{true, Tutorial::None, true, false},
                          Case{true, Tutorial::TutorialFirstMetagame, true, true}}) {
        master.MetaRuleset->ShowSkipTutorialButton = c.rulesShow;
        TutorialUI::shared(client.engine()).activeTutorial = c.active;
        // Asking for the opposite first means the second call has to bring about the state itself,
        // and a button left over from the previous case cannot pass the check.
        driver->SetSkipTutorialActive(!c.asked);
        driver->SetSkipTutorialActive(c.asked);
        EXPECT_EQ(driver->exitButton->ActiveInHierarchy(), c.shown)
            << "rules " << c.rulesShow << ", tutorial " << static_cast<int>(c.active) << ", asked " << c.asked;
    }
    // Before the rules have come, the button keeps what it shows.
    master.MetaRuleset->ShowSkipTutorialButton = true;
    TutorialUI::shared(client.engine()).activeTutorial = Tutorial::TutorialSecondMatch;
    driver->SetSkipTutorialActive(true);
    std::optional<SharedDataDefinitions::MetaRuleset> rules = std::move(master.MetaRuleset);
    // A moved-from optional still holds a value, so it takes the reset to make the rules absent.
    master.MetaRuleset.reset();
    driver->SetSkipTutorialActive(false);
    EXPECT_TRUE(driver->exitButton->ActiveInHierarchy());
    // Without the rules' leave the confirmation does not open.
    rules->ShowSkipTutorialButton = false;
    master.MetaRuleset = std::move(rules);
    driver->ShowLeaveConfirmation();
    EXPECT_FALSE(driver->popupDisabler->IsDisplayed());
}

TEST_F(TutorialOnline, ASkipReportsItselfSendsTheRepairAndRestartsOnlyWithItsReply) {
    ASSERT_TRUE(Start(Tutorial::TutorialSecondMatch, 36, {ArtilleryCard, 76, 106, 121, 116, 113, 78, 89}));
    // The social event goes out only with an initialized SDK; the test of the unanswered repair
    // leaves this false and expects none.
    social.initialized = true;
    // A skip asks for tutorial 0 at step 0, not for the record's own 2 and 36.
    const std::string repair = "player/" + Session + "/fixtutorial/0/0";
    // The delay opens a gap between request and reply in which the old GameMaster can be seen
    // still alive.
    server.Standing(repair, Answer::Json(json::object()).After(std::chrono::milliseconds(300)));
    Platform::Ref<GameMaster> before(*client.master());
    driver->ShowLeaveConfirmation();
    ASSERT_TRUE(driver->popupDisabler->IsDisplayed());
    driver->OnLeaveConfirmPress();
    EXPECT_FALSE(driver->popupDisabler->IsDisplayed());
    using Event = std::pair<std::string, std::map<std::string, std::string>>;
    // Read straight after the press, with no frame run in between: both events are recorded before
    // the application gets a chance to restart.
    EXPECT_EQ(attribution.events, (std::vector<Event>{{"tutorial_completion", {{"method", "skip"}}}}));
    EXPECT_EQ(social.appEvents, (std::vector<Event>{{"completed_tutorial", {{"content_id", "skip"}, {"success", "1"}}}}));
    // The repair is on its way and the application waits for it.
    ASSERT_TRUE(client.RunUntil([&] { return server.RequestsTo(repair).size() == 1; }));
    EXPECT_TRUE(before) << "restarted before the repair was answered";
    ASSERT_TRUE(client.RunUntil([&] { return !before; }));
}

TEST_F(TutorialOnline, ASkipWhoseRepairIsNeverAnsweredStillRestarts) {
    ASSERT_TRUE(Start(Tutorial::TutorialSecondMatch, 36, {ArtilleryCard, 76, 106, 121, 116, 113, 78, 89}));
    const std::string repair = "player/" + Session + "/fixtutorial/0/0";
    // With no reply at all, only the failure of the request can bring the restart.
    server.Standing(repair, Answer::Unanswered());
    Platform::Ref<GameMaster> before(*client.master());
    driver->ExitTutorial();
    EXPECT_TRUE(social.appEvents.empty()) << "the social SDK is not initialized";
    // The attribution event does not depend on the social SDK and is recorded all the same.
    EXPECT_EQ(attribution.events.size(), 1u);
    ASSERT_TRUE(client.RunUntil([&] { return !before; })) << "the player would stay in the tutorial they left";
    EXPECT_GE(server.RequestsTo(repair).size(), 1u);
}

TEST_F(TutorialOnline, TheBackKeyRunsTheTopBackEntryOnlyWhileABattleHidesTheMenu) {
    ASSERT_TRUE(Start(Tutorial::TutorialSecondMatch, 36, {ArtilleryCard, 76, 106, 121, 116, 113, 78, 89}));
    Platform::HeadlessInput keys(client.engine());
    MainMenuUI& menu = *client.pmc()->mainMenu;
    // No entry on the back stack: the key does nothing.
    menu.object().SetActive(false);
    // A tap takes effect when frames run, so each one is followed by two steps before anything is
    // checked.
    keys.KeyTap(Platform::KeyCode::Escape);
    client.eng.Step(2);
    int ran = 0;
    auto entry = std::make_shared<const BackButtonComponent::Action>([&ran] { ++ran; });
    BackButtonComponent::BackStack(client.engine()).push_back(entry);
    menu.object().SetActive(true);
    keys.KeyTap(Platform::KeyCode::Escape);
    client.eng.Step(2);
    EXPECT_EQ(ran, 0) << "the menu reads its own back key";
    menu.object().SetActive(false);
    keys.KeyTap(Platform::KeyCode::Escape);
    client.eng.Step(2);
    EXPECT_EQ(ran, 1);
    // The entry holds a reference to the local counter and must not stay on the stack after this
    // test returns.
    BackButtonComponent::BackStack(client.engine()).clear();
    menu.object().SetActive(true);
}

TEST_F(TutorialOnline, NoSkipWhileNoTutorialRuns) {
    ASSERT_TRUE(Start(Tutorial::None, 200, {ArtilleryCard, 76, 106, 121, 116, 113, 78, 89}));
    Platform::Ref<GameMaster> before(*client.master());
    driver->ExitTutorial();
    // Time for a restart or a request to show up, if the skip had wrongly started one.
    client.RunFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(before);
    EXPECT_TRUE(attribution.events.empty());
    EXPECT_EQ(server.RequestsTo("player/" + Session + "/fixtutorial/0/0").size(), 0u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
