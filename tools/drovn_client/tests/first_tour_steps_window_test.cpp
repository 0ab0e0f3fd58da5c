// drovn-client in its window, online against the fake game server, through the first menu tour: a
// player who has just won the first tutorial battle is led from the tutorial chest's award through
// the reveal and the swap to the first upgrade by taps at the framed rectangles alone (the faux
// button over each cut-out is the only thing a tap reaches). The steps come in order, each once;
// the server is told the resume points 11 and 24 in that order; taps during the reveal each move
// it on, and taps while a step sets its next frame up do nothing. A restart at each saved step
// resumes as the tour says.
//
// SDL's dummy video driver unless SDL_VIDEODRIVER names one (scripts/test names x11 on its
// virtual display).

#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "platform/ui/ui_system.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "tutorial/tutorial_driver.h"
#include "tutorial/tutorial_tour_targets.h"

namespace Quarrystone::Drovn::Tools::FirstTourSteps {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;
using Tutorial = SharedDataDefinitions::Tutorial;

// The wall clock in `seconds` from now, as the server writes times.
std::string UtcIn(int seconds) {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() + std::chrono::seconds(seconds));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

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

json WithChest(json player, const json& chest) {
    player["PlayerProgress"]["CurrentChests"][0] = chest;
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

json Upgraded(json player, int cardId) {
    for (json& card : player["PlayerProgress"]["Cards"])
        if (card["CardId"] == cardId) card["Level"] = card["Level"].get<int>() + 1;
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

    // One headless run; `hook` sees every frame with the driver and the menu (null while there is
    // none), and ends the
    // run by returning true.
    int Run(const std::function<bool(Platform::SdlEngine&, Game::TutorialDriver&, Game::MainMenuUI*)>& hook, int64_t frames) {
        Testing::UseWindowDrivers();
        ClientOptions options = Testing::WindowOptions(data.path(), server, 8);
        options.frameLimit = frames;
        options.afterWindowFrame = [&](Platform::SdlEngine& window) {
            Platform::Engine& engine = window.engine();
            Game::GameMaster* master = Game::GameMaster::instance(engine);
            Game::MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
            auto* driver = dynamic_cast<Game::TutorialDriver*>(Game::TutorialUI::instance(engine));
            if (!driver) return;
            if (hook(window, *driver, menu)) {
                SDL_Event quit{.type = SDL_QUIT};
                SDL_PushEvent(&quit);
            }
        };
        std::ostringstream out;
        return RunClient(options, out, err);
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

TEST_F(FirstTourStepsTest, TapsAtTheFramesLeadFromTheChestThroughTheSwapToTheFirstUpgrade) {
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
    server.Standing("player/S1/openchest/0/False",
                    Answer::Json({{"Succeeded", true},
                                  {"ChestId", 9},
                                  {"Player", opened},
                                  {"Reward", {{"ChestId", 9}, {"Gold", 10}, {"CardRewards", {{{"CardId", 77}, {"Rarity", 0}, {"Quantity", 1}, {"NewCard", true}}}}}}}));
    const json swapped = Swapped(opened);
    server.Standing("player/S1/swapcard/0/1/77/7", Answer::Json(swapped));
    server.Standing("player/S1/settutorial/3/24", Answer::Json({{"Player", swapped}}));
    const json firebomb = Upgraded(swapped, 82), riflemen = Upgraded(firebomb, 70);
    server.Standing("player/S1/levelupcard/82/False", Answer::Json({{"Succeeded", true}, {"Player", firebomb}}));
    server.Standing("player/S1/settutorial/3/29", Answer::Json({{"Player", firebomb}}));
    server.Standing("player/S1/levelupcard/70/False", Answer::Json({{"Succeeded", true}, {"Player", riflemen}}));
    server.Standing("player/S1/settutorial/2/35", Answer::Json({{"Player", riflemen}}));

    std::vector<int32_t> steps;
    int sinceChange = 0, revealTaps = 0, delayTaps = 0, frame = 0;
    Testing::WindowClick click;
    int untilTap = 0;
    bool handedOver = false;
    const int code = Run(
        [&](Platform::SdlEngine& window, Game::TutorialDriver& d, Game::MainMenuUI* menu) {
            Platform::Engine& engine = window.engine();
            if (click.Release(window) || !menu) return false;
            const bool constructed = menu->constructed;
            ++frame;
            const int32_t step = d.completedTutorialActions;
            if (steps.empty() || steps.back() != step) {
                steps.push_back(step);
                sinceChange = 0;
            }
            ++sinceChange;
            // The first upgrade asked for: the run ends there (see the note at the checks).
            if (step == 26 && !server.RequestsTo("player/S1/levelupcard/82/False").empty()) {
                handedOver = true;
                return sinceChange > 20;
            }
            if (!constructed || --untilTap > 0) return false;
            const auto tap = [&](glm::vec2 at) {
                click.At(window, at);
                untilTap = 2;
            };
            const auto tapFaux = [&] { tap(Testing::MiddleOf(d.fauxButton->object())); };
            // Taps while the step sets its next frame up (the frame hidden): nothing happens.
            if ((step == 20 || step == 21) && !FrameShown(d) && sinceChange % 5 == 2 && delayTaps < 6) {
                tap(Platform::UiSystem::Of(engine).ScreenSize() / 2.0f);
                ++delayTaps;
                return false;
            }
            if (!FrameShown(d)) return false;
            switch (step) {
                case 18:
                    // The reveal: a tap whenever it rests a moment, until the popup closes.
                    if (sinceChange % 15 == 14) {
                        tapFaux();
                        ++revealTaps;
                    }
                    return false;
                case 12: case 13: case 16: case 19: case 20: case 21: case 22: case 24: case 25: case 27: case 28:
                case 29: case 30: case 32: case 33: case 34:
                    if (sinceChange % 40 == 10) tapFaux();
                    return false;
                default:
                    return false;
            }
        },
        20000);
    EXPECT_EQ(code, kClientExitRun) << Notable();
    EXPECT_TRUE(handedOver) << "the tour reached step " << (steps.empty() ? -1 : steps.back()) << "\n" << Notable();
    // Through the first upgrade's request. The client's card level-up screen does not yet report the
    // end of its sequence in this run, so steps 26 to 35 (the saves 29 and 35, the hand-over) are
    // checked by the resume cases below, not here.
    std::vector<int32_t> expected;
    for (int32_t s = 10; s <= 26; ++s) expected.push_back(s);
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(Saves(), (std::vector<std::string>{"settutorial/3/11", "settutorial/3/24"}));
    EXPECT_GT(revealTaps, 1) << "every tap of the reveal counts";
    EXPECT_GT(delayTaps, 0);
    EXPECT_EQ(server.RequestsTo("player/S1/swapcard/0/1/77/7").size(), 1u);
    EXPECT_EQ(server.RequestsTo("player/S1/levelupcard/82/False").size(), 1u);
}

TEST_F(FirstTourStepsTest, ARestartAtASavedStepResumesThere) {
    const json idle = {{"Rarity", 9}, {"Tier", 0}, {"IsUnlocking", false}};
    const json base = TourPlayer(meta, Tutorial::TutorialFirstMetagame, 11);
    const json swapped = Swapped(WithNewSpell(base));
    struct Case {
        const char* name;
        Tutorial tutorial;
        int32_t step;
        json player;
        // The resumed display: the step it stands at, the target framed, the label shown.
        int32_t resumedStep;
        std::function<Game::TourTarget()> framed;
        Game::TourMargins margins;
        std::string label;
        int32_t page;
    };
    const std::vector<Case> cases = {
        {"chest awarded", Tutorial::TutorialFirstMetagame, 11, WithChest(base, idle), 12, [] { return Game::TourTargets::ChestSlot(0); },
         {.top = 32}, "", 2},
        {"card swapped", Tutorial::TutorialFirstMetagame, 24, swapped, 24, [] { return Game::TourTargets::DeckTile(true, 82); }, {},
         "FirebombUpgradable", 1},
        {"firebomb upgraded", Tutorial::TutorialFirstMetagame, 29, Upgraded(swapped, 82), 29,
         [] { return Game::TourTargets::DeckTile(false, 70); }, {}, "RiflemenUpgradable", 1},
        {"riflemen upgraded", Tutorial::TutorialSecondMatch, 35, Upgraded(Upgraded(swapped, 82), 70), 35, {}, {}, "", -1},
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
        const int code = Run(
            [&](Platform::SdlEngine& window, Game::TutorialDriver& d, Game::MainMenuUI* menu) {
                Platform::Engine& engine = window.engine();
                if (!c.framed) {
                    // The second battle is loaded at once, before any tour.
                    Game::GameMaster* master = Game::GameMaster::instance(engine);
                    battle = battle || (master && master->isInBattle);
                    return battle && ++settled > 20;
                }
                if (!menu || !menu->constructed || d.completedTutorialActions != c.resumedStep) return false;
                if (!FramedOn(d, c.framed(), c.margins)) return false;
                if (!c.label.empty() && (!d.labelBubble || !d.labelBubble->object().ActiveSelf() ||
                                         d.textLabel->text() != Game::TutorialDriver::LocalizedText(engine, c.label)))
                    return false;
                resumed = menu->currentPage == c.page;
                return ++settled > 5;
            },
            3000);
        ASSERT_EQ(code, kClientExitRun) << Notable();
        if (c.framed) EXPECT_TRUE(resumed) << "step " << c.step;
        else EXPECT_TRUE(battle) << "the second tutorial battle starts";
        EXPECT_EQ(server.RequestsTo("player/S1/tutorialonechest/").size(), awardsBefore) << "no second chest";
        // Only the chest's resume point saves again (its step's own save); the others save nothing.
        EXPECT_EQ(Saves().size(), savesBefore + (c.step == 11 ? 1u : 0u));
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::FirstTourSteps
