// drovn-client in its window, online against the fake game server, through the first menu tour: a
// player who has just won the first tutorial battle is led from the tutorial chest's award through
// the unlocking, the reveal, the swap and both upgrades to the second tutorial battle's start by
// taps at the framed rectangles alone (the faux button over each cut-out is the only thing a tap
// reaches). The steps come in order, each once; the server is told the resume points 11, 24, 29
// and the second battle's start in that order; every tap of the reveal moves it on and waits anew
// for the pointer; taps while a step sets its next frame up do nothing; each label stands at its
// place. A restart at each resume point frames its target again, and the tap there goes on.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/ui_system.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "tutorial/tutorial_driver.h"
#include "tutorial/tutorial_tour_targets.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools::FirstTourSteps {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;
using Tutorial = SharedDataDefinitions::Tutorial;

using Testing::Upgraded;
using Testing::UtcIn;
using Testing::WithChest;

// The tour's player: the starting cards with copies to spare, an empty spell slot, gold enough
// for both upgrades, at (tutorial, step).
json TourPlayer(const json& meta, Tutorial tutorial, int32_t step) {
    json player = Testing::FirstTourRecord("p1", meta, step, false);
    player["currentActiveTutorial"] = static_cast<int>(tutorial);
    player["PlayerProgress"]["Gold"] = 100000;
    for (json& card : player["PlayerProgress"]["Cards"]) card["Quantity"] = 100;
    json deck = player["Decks"][0];
    deck["SpellCards"] = {82, 76, 106, 121, 116, 113, 78, 0};
    player["Decks"] = {deck, deck, deck};
    return player;
}

json WithNewSpell(json player) {
    player["PlayerProgress"]["Cards"].push_back({{"CardId", 77}, {"Level", 0}, {"Quantity", 1}});
    return player;
}

json Swapped(json player) {
    for (json& deck : player["Decks"]) deck["SpellCards"][7] = 77;
    return player;
}

class FirstTourStepsTest : public ::testing::Test {
protected:
    FirstTourStepsTest() : meta(json::parse(rules.metaText = Testing::WithTutorialChests(rules.metaText))) {
        Testing::AnswerStartUp(server);
        Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
        // The server's clock is the wall clock: the chest's countdown runs on it.
        server.Standing("player/S1/ping", Answer::Json({{"ServerDateTime", UtcIn(0)}}));
    }

    void LogInAt(const json& player) {
        server.Standing("authenticate", Answer::Json({{"Player", player}, {"sessionToken", "S1"}, {"LoginResult", "Normal"}}));
    }

    // The saves the server received, in order.
    std::vector<std::string> Saves() const {
        std::vector<std::string> saves;
        for (const auto& request : server.Requests())
            if (request.path.find("/settutorial/") != std::string::npos) saves.push_back(request.path.substr(request.path.find("settutorial/")));
        return saves;
    }

    // One run in the window; `hook` sees every frame with the driver and the menu (null while
    // there is none) but the frames in which a click's button comes up, and ends the run by
    // returning true.
    int Run(const std::function<bool(Testing::ClientFrame&, Game::TutorialDriver&, Game::MainMenuUI*)>& hook, int64_t frames) {
        Testing::UseWindowDrivers();
        Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 8));
        client.options().frameLimit = frames;
        client.Then("the run's end",
                    {.until =
                         [&](Testing::ClientFrame& f) {
                             Game::PlayerModelCoordinator* pmc = f.pmc();
                             auto* driver = dynamic_cast<Game::TutorialDriver*>(Game::TutorialUI::instance(f.engine()));
                             return driver && hook(f, *driver, pmc ? pmc->mainMenu.get() : nullptr);
                         },
                     .atMost = static_cast<int>(frames) + 1},
                    [](Testing::ClientFrame& f) { f.Quit(); });
        const int code = client.Run();
        err << client.err();
        return code;
    }

    // The run's warnings and errors but the placeholder sounds' and art's.
    std::string Notable() const {
        std::istringstream lines(err.str());
        std::string line, kept;
        while (std::getline(lines, line))
            if (line.find("AudioManager") == std::string::npos && line.find("Clan Art") == std::string::npos) kept += line + "\n";
        return kept;
    }

    FakeGameServer server;
    Testing::OnlineRules rules;
    json meta;
    TempFolder data;
    std::ostringstream err;
};

bool FrameShown(const Game::TutorialDriver& d) { return d.darkenFrameContainer && d.darkenFrameContainer->ActiveInHierarchy(); }

// The faux button covers the target's rectangle (with the margins).
bool FramedOn(Game::TutorialDriver& d, const Game::TourTarget& target, Game::TourMargins margins = {}) {
    Platform::RectTransform* rect = target.find ? target.find(d) : nullptr;
    if (!rect || !FrameShown(d)) return false;
    const glm::vec2 want = Game::TourScreenRect(*rect, margins).Centre(), got = Testing::MiddleOf(d.fauxButton->object());
    return std::abs(want.x - got.x) < 2 && std::abs(want.y - got.y) < 2;
}

// A label the tour showed: its text and where it was anchored.
struct ShownLabel {
    std::string text;
    glm::vec2 at;
    friend bool operator==(const ShownLabel&, const ShownLabel&) = default;
};

std::ostream& operator<<(std::ostream& out, const ShownLabel& l) {
    return out << '"' << l.text << "\" at (" << l.at.x << ", " << l.at.y << ")";
}

TEST_F(FirstTourStepsTest, TapsAtTheFramesLeadFromTheChestToTheSecondBattle) {
    const json start = TourPlayer(meta, Tutorial::TutorialFirstMetagame, 10);
    LogInAt(start);
    const json idle = {{"Rarity", 9}, {"Tier", 0}, {"IsUnlocking", false}};
    const json awarded = WithChest(start, idle);
    server.Standing("player/S1/tutorialonechest/", Answer::Json(awarded));
    server.Standing("player/S1/settutorial/3/11", Answer::Json({{"Player", awarded}}));
    // Unlocking for a few seconds from the tap on the unlock button.
    server.Standing("player/S1/startunlockchest/0",
                    Answer::Json(WithChest(start, {{"Rarity", 9}, {"Tier", 0}, {"IsUnlocking", true}, {"OpenTargetTime", UtcIn(4)}})));
    const json opened = WithNewSpell(start);
    // Gold and three cards: a reveal of several taps.
    server.Standing("player/S1/openchest/0/False",
                    Answer::Json({{"Succeeded", true},
                                  {"ChestId", 9},
                                  {"Player", opened},
                                  {"Reward",
                                   {{"ChestId", 9},
                                    {"Gold", 10},
                                    {"CardRewards",
                                     {{{"CardId", 77}, {"Rarity", 0}, {"Quantity", 1}, {"NewCard", true}},
                                      {{"CardId", 76}, {"Rarity", 0}, {"Quantity", 3}, {"NewCard", false}},
                                      {{"CardId", 78}, {"Rarity", 0}, {"Quantity", 2}, {"NewCard", false}}}}}}}));
    const json swapped = Swapped(opened);
    server.Standing("player/S1/swapcard/0/1/77/7", Answer::Json(swapped));
    server.Standing("player/S1/settutorial/3/24", Answer::Json({{"Player", swapped}}));
    const json firebomb = Upgraded(swapped, 82), riflemen = Upgraded(firebomb, 70);
    server.Standing("player/S1/levelupcard/82/False", Answer::Json({{"Succeeded", true}, {"Player", firebomb}}));
    server.Standing("player/S1/settutorial/3/29", Answer::Json({{"Player", firebomb}}));
    server.Standing("player/S1/levelupcard/70/False", Answer::Json({{"Succeeded", true}, {"Player", riflemen}}));
    json second = riflemen;
    second["currentActiveTutorial"] = static_cast<int>(Tutorial::TutorialSecondMatch);
    second["completedTutorialActions"] = 35;
    server.Standing("player/S1/settutorial/2/35", Answer::Json({{"Player", second}}));

    std::vector<int32_t> steps;
    int sinceChange = 0, frame = 0, untilTap = 0;
    // A step is stuck only once both its frames and the wall clock have run long: the chest's
    // countdown follows the device's clock, which cheap frames outrun.
    using Clock = std::chrono::steady_clock;
    Clock::time_point changedAt = Clock::now();
    const auto longSince = [&](int frames, int seconds) {
        return sinceChange > frames && Clock::now() - changedAt > std::chrono::seconds(seconds);
    };
    // The reveal (step 18): the frames of the first two taps, the frame the waiting pointer
    // showed after the second, and whether one showed before that.
    int revealTaps = 0, firstRevealTap = -1, secondRevealTap = -1, pointerAfterSecond = -1;
    bool pointerTooSoon = false;
    // Taps while a step sets its next frame up (the frame hidden), at the last cut-out.
    int delayTaps = 0;
    glm::vec2 lastCut{0, 0};
    // Faux presses fired while the frame is hidden at steps 19 to 22 that moved the step.
    std::vector<int32_t> hiddenPressesFired, hiddenPressesMoved;
    std::map<std::string, ShownLabel> labels;   // each text shown, where it first stood
    // When the server first held the second battle's start: the step and the tutorial then.
    int32_t stepAtSecondMatchSave = -1;
    Tutorial tutorialAtSecondMatchSave = Tutorial::None;
    // Whether the card's panel came back when the tour closed each level-up screen (it closes the
    // panel first, and the screen must not reopen it): the steps after each close.
    std::vector<int32_t> panelBackAt;
    // At the hand-over.
    bool blockerUpAtHandOver = true, battle = false;
    Tutorial tutorialAtHandOver = Tutorial::None;
    const int code = Run(
        [&](Testing::ClientFrame& f, Game::TutorialDriver& d, Game::MainMenuUI* menu) {
            Platform::Engine& engine = f.engine();
            if (!menu) return false;
            ++frame;
            const int32_t step = d.completedTutorialActions;
            const bool changed = steps.empty() || steps.back() != step;
            if (changed) {
                steps.push_back(step);
                sinceChange = 0;
                changedAt = Clock::now();
            }
            ++sinceChange;
            if (d.labelBubble && d.labelBubble->object().ActiveSelf() && !labels.count(d.textLabel->text()))
                labels[d.textLabel->text()] = {d.textLabel->text(), d.labelBubble->anchoredPosition()};
            if ((step == 28 || step == 33) && menu->infoPanel && menu->infoPanel->disabler &&
                menu->infoPanel->disabler->IsDisplayed() &&
                std::find(panelBackAt.begin(), panelBackAt.end(), step) == panelBackAt.end())
                panelBackAt.push_back(step);
            if (stepAtSecondMatchSave < 0 && !server.RequestsTo("player/S1/settutorial/2/35").empty()) {
                stepAtSecondMatchSave = step;
                tutorialAtSecondMatchSave = Game::TutorialUI::shared(engine).activeTutorial;
            }
            if (step == 35) {
                if (changed) {
                    blockerUpAtHandOver = d.clickBlock && d.clickBlock->ActiveSelf();
                    tutorialAtHandOver = Game::TutorialUI::shared(engine).activeTutorial;
                }
                Game::GameMaster* master = Game::GameMaster::instance(engine);
                battle = battle || (master && master->isInBattle);
                return battle || longSince(400, 10);
            }
            if (longSince(600, 20)) return true;   // stuck: the checks below say where
            if (!menu->constructed || --untilTap > 0) return false;
            const auto tap = [&](glm::vec2 at) {
                f.ClickAt(at);
                untilTap = 2;
            };
            const bool shown = FrameShown(d);
            if (!shown) {
                // A faux press while the frame is hidden at 19 to 22 (the set-up of the next
                // frame), as no tap can make it (the faux button is hidden with the frame): the
                // step takes no notice.
                if (step >= 19 && step <= 22 &&
                    std::find(hiddenPressesFired.begin(), hiddenPressesFired.end(), step) == hiddenPressesFired.end()) {
                    hiddenPressesFired.push_back(step);
                    d.TriggerTutorialEvent(Tutorial::TutorialFirstMetagame, Game::TutorialAction::FauxButtonPress);
                    if (d.completedTutorialActions != step) hiddenPressesMoved.push_back(step);
                }
                // A tap again where the last frame was, while the next is set up: nothing.
                if (step >= 12 && step != 14 && step != 15 && sinceChange % 5 == 2 && delayTaps < 40) {
                    tap(lastCut);
                    ++delayTaps;
                }
                return false;
            }
            lastCut = Testing::MiddleOf(d.fauxButton->object());
            switch (step) {
                case 18:
                    // The reveal, on the whole screen: every tap moves it on and waits anew for
                    // 6 s before the pointer shows. The second tap comes 5 s after the first.
                    if (revealTaps == 1 && d.pointer && frame <= secondRevealTap + 30) pointerTooSoon = true;
                    if (revealTaps == 0 && sinceChange >= 14) {
                        firstRevealTap = frame;
                    } else if (revealTaps == 1 && frame == firstRevealTap + 100) {
                        secondRevealTap = frame;
                    } else if (revealTaps == 2 && pointerAfterSecond < 0) {
                        if (d.pointer) pointerAfterSecond = frame;
                        else if (frame < secondRevealTap + 200) return false;
                    } else if (revealTaps < 2 || frame % 15 != 0) {
                        return false;
                    }
                    tap(lastCut);
                    ++revealTaps;
                    return false;
                case 12: case 13: case 16: case 19: case 20: case 21: case 22: case 24: case 25: case 27: case 28:
                case 29: case 30: case 32: case 33: case 34:
                    if (sinceChange % 40 == 10) tap(lastCut);
                    return false;
                default:
                    return false;
            }
        },
        100000);
    EXPECT_EQ(code, kClientExitRun) << Notable();
    // The steps in order from 10 to 35. A step that only waits for a server reply or a screen's
    // event (14, 17) may pass within one frame on a loaded machine; every step that waits for a
    // tap is seen.
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()) && std::adjacent_find(steps.begin(), steps.end()) == steps.end())
        << Notable();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 10);
    EXPECT_EQ(steps.back(), 35);
    for (int32_t tapped : {12, 13, 16, 18, 19, 20, 21, 22, 24, 25, 27, 28, 29, 30, 32, 33, 34})
        EXPECT_NE(std::find(steps.begin(), steps.end(), tapped), steps.end()) << "step " << tapped << " not seen; " << Notable();
    // The resume points in order; the second battle's start saved at the second upgrade, while the
    // tour still runs (the counter moved on to 32 only).
    EXPECT_EQ(Saves(), (std::vector<std::string>{"settutorial/3/11", "settutorial/3/24", "settutorial/3/29", "settutorial/2/35"}));
    EXPECT_EQ(stepAtSecondMatchSave, 32);
    EXPECT_EQ(tutorialAtSecondMatchSave, Tutorial::TutorialFirstMetagame);
    // Each request once: taps while a frame is set up and the hidden-frame presses did nothing.
    for (const char* path : {"player/S1/tutorialonechest/", "player/S1/startunlockchest/0", "player/S1/openchest/0/False",
                             "player/S1/swapcard/0/1/77/7", "player/S1/levelupcard/82/False", "player/S1/levelupcard/70/False"})
        EXPECT_EQ(server.RequestsTo(path).size(), 1u) << path;
    EXPECT_GT(delayTaps, 10);
    // (The press at 22 moves the counter at once: its frame is never hidden at 22.)
    EXPECT_EQ(hiddenPressesFired, (std::vector<int32_t>{19, 20, 21}));
    EXPECT_TRUE(hiddenPressesMoved.empty()) << hiddenPressesMoved.size() << " hidden presses moved the tour";
    // The reveal: no pointer while the taps came (the first tap's wait was stopped by the
    // second), the pointer 6 s (120 frames) after the last tap, and more taps till it closed.
    EXPECT_FALSE(pointerTooSoon);
    EXPECT_NEAR(pointerAfterSecond - secondRevealTap, 120, 3);
    EXPECT_GT(revealTaps, 3);
    // The labels, each at its place, in English.
    std::vector<ShownLabel> shown;
    for (const auto& [text, label] : labels) shown.push_back(label);
    EXPECT_EQ(shown, (std::vector<ShownLabel>{{"Have a look at your troops", {0, 250}},
                                              {"Try your new tactic", {0, 150}},
                                              {"Your firebomb can be upgraded", {0, -50}},
                                              {"Your riflemen can be upgraded", {0, -50}}}));
    EXPECT_TRUE(panelBackAt.empty()) << "the card's panel reopened after a level-up screen the tour closed";
    // The hand-over: the blocker lowered, the second battle active and started.
    EXPECT_FALSE(blockerUpAtHandOver);
    EXPECT_EQ(tutorialAtHandOver, Tutorial::TutorialSecondMatch);
    EXPECT_TRUE(battle) << "the battle page's start operation starts the second tutorial battle";
}

TEST_F(FirstTourStepsTest, ARestartAtAResumePointFramesItsTargetAndItsTapGoesOn) {
    const json idle = {{"Rarity", 9}, {"Tier", 0}, {"IsUnlocking", false}};
    // Unlocking, its countdown run out a minute ago.
    const json unlocked = {{"Rarity", 9}, {"Tier", 0}, {"IsUnlocking", true}, {"OpenTargetTime", UtcIn(-60)}};
    const json base = TourPlayer(meta, Tutorial::TutorialFirstMetagame, 11);
    const json swapped = Swapped(WithNewSpell(base));
    struct Case {
        const char* name;
        Tutorial tutorial;
        int32_t step;
        json player;
        // The resumed display: the step it stands at, the target framed, the label shown, the
        // menu's page; then the step a tap on the frame leads to.
        int32_t resumedStep;
        std::function<Game::TourTarget()> framed;
        Game::TourMargins margins;
        std::string label;
        int32_t page;
        int32_t afterTap;
    };
    using namespace Game::TourTargets;
    const std::vector<Case> cases = {
        {"chest awarded", Tutorial::TutorialFirstMetagame, 11, WithChest(base, idle), 12, [] { return ChestSlot(0); }, {.top = 32}, "", 2,
         13},
        {"chest unlocking", Tutorial::TutorialFirstMetagame, 15, WithChest(base, unlocked), 16, [] { return ChestSlot(0); }, {.top = 32},
         "", 2, 17},
        {"chest revealed", Tutorial::TutorialFirstMetagame, 18, WithNewSpell(base), 19, [] { return PageButtonIcon(DeckPage); },
         {.top = 16}, "", 2, 20},
        {"card swapped", Tutorial::TutorialFirstMetagame, 24, swapped, 24, [] { return DeckTile(true, 82); }, {},
         "Your firebomb can be upgraded", 1, 25},
        {"firebomb upgraded, its level-up screen open", Tutorial::TutorialFirstMetagame, 27, Upgraded(swapped, 82), 29,
         [] { return DeckTile(false, 70); }, {}, "Your riflemen can be upgraded", 1, 30},
        {"firebomb upgraded", Tutorial::TutorialFirstMetagame, 29, Upgraded(swapped, 82), 29, [] { return DeckTile(false, 70); }, {},
         "Your riflemen can be upgraded", 1, 30},
        {"riflemen upgraded", Tutorial::TutorialSecondMatch, 35, Upgraded(Upgraded(swapped, 82), 70), 35, {}, {}, "", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json player = c.player;
        player["currentActiveTutorial"] = static_cast<int>(c.tutorial);
        player["completedTutorialActions"] = c.step;
        LogInAt(player);
        server.Standing("player/S1/settutorial/3/11", Answer::Json({{"Player", player}}));
        const size_t awardsBefore = server.RequestsTo("player/S1/tutorialonechest/").size();
        const size_t savesBefore = Saves().size();
        bool resumed = false, battle = false;
        int settled = 0;
        int32_t after = -1;
        // The tap's step may wait on a server reply, which comes on the wall clock.
        std::chrono::steady_clock::time_point tappedAt;
        const int code = Run(
            [&](Testing::ClientFrame& f, Game::TutorialDriver& d, Game::MainMenuUI* menu) {
                Platform::Engine& engine = f.engine();
                if (!c.framed) {
                    // The second battle is loaded at once, before any tour.
                    Game::GameMaster* master = Game::GameMaster::instance(engine);
                    battle = battle || (master && master->isInBattle);
                    return battle && ++settled > 20;
                }
                if (resumed) {
                    after = d.completedTutorialActions;
                    return after == c.afterTap ||
                           (++settled > 200 && std::chrono::steady_clock::now() - tappedAt > std::chrono::seconds(10));
                }
                if (!menu || !menu->constructed || d.completedTutorialActions != c.resumedStep) return false;
                if (!FramedOn(d, c.framed(), c.margins)) return false;
                const bool labelled = d.labelBubble && d.labelBubble->object().ActiveSelf();
                if (labelled != !c.label.empty() || (labelled && d.textLabel->text() != c.label)) return false;
                if (menu->currentPage != c.page || ++settled < 5) return false;
                resumed = true;
                settled = 0;
                tappedAt = std::chrono::steady_clock::now();
                f.Click(d.fauxButton->object());
                return false;
            },
            30000);   // the start-up's replies come on the wall clock, in well under these frames
        ASSERT_EQ(code, kClientExitRun) << Notable();
        if (c.framed) {
            EXPECT_TRUE(resumed) << "step " << c.step;
            EXPECT_EQ(after, c.afterTap) << "the tap on the resumed frame goes on";
        } else {
            EXPECT_TRUE(battle) << "the second tutorial battle starts";
        }
        EXPECT_EQ(server.RequestsTo("player/S1/tutorialonechest/").size(), awardsBefore) << "no second chest";
        // Only the chest's resume point saves again (its step's own save); the others save nothing.
        EXPECT_EQ(Saves().size(), savesBefore + (c.step == 11 ? 1u : 0u));
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::FirstTourSteps
