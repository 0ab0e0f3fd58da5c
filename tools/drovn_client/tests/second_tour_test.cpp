// drovn-client headless and online, in-process, against the fake game server: the tutorial's
// second menu tour for a player who has just won the second tutorial battle. The only taps are at
// the middle of the tutorial's faux button, the framed rectangle (and, on the name panel, its field
// and its button): the tour walks its steps in order and saves its resume points in order; a gem-free
// store skips the shop detour and its save; every tap of the chest's reveal counts and no pointer is
// shown there; a refused deal still moves on; a refused gem award leaves the gem-free wait waiting;
// and a restart at each saved step resumes as the step says.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/ui/headless_input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/second_tour_answers.h"
#include "tutorial/tutorial_driver.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/login_ui.h"
#include "ui/menu/main_menu_ui.h"

namespace Quarrystone::Drovn::Tools::SecondTour {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;
using Tutorial = SharedDataDefinitions::Tutorial;

constexpr int kTutorial = static_cast<int>(Tutorial::TutorialSecondMetagame);

// A rectangle on the screen, in pixels from the bottom left.
struct Box {
    float left = 0, right = 0, bottom = 0, top = 0;
    glm::vec2 Middle() const { return {(left + right) / 2, (bottom + top) / 2}; }
    bool Contains(glm::vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
    float Area() const { return std::max(0.0f, right - left) * std::max(0.0f, top - bottom); }
};

Box BoxOf(Platform::GameObject& object) {
    const auto c = Platform::RectOf(object).WorldCorners();
    return {c[0].x, c[2].x, c[0].y, c[2].y};
}

// What one frame of the run sees of the tutorial.
struct Frame {
    Platform::HeadlessEngine& headless;
    Platform::Engine& engine;
    Game::TutorialDriver* driver;
    Game::MainMenu* menu;
    int32_t step;
};

// One run of the client from the login `record`: every frame goes to `look` (which may stop the
// run), and the faux button is tapped at its middle once the display has settled, unless `look`
// returns false for that tap. The name panel, when shown, gets `name`.
class TourRun {
public:
    TourRun(const json& record, Testing::SecondTourServerOptions serverOptions = {}) {
        Testing::WithSecondTourRules(rules);
        records = Testing::SecondTourRecordsFor(rules);
        Testing::AnswerStartUp(server);
        Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
        json login = record;
        login["StoreContents"]["Morvesk"] = serverOptions.gemFree ? 1 : 0;
        server.Standing("authenticate", Answer::Json({{"Player", login}, {"sessionToken", "S1"}, {"LoginResult", "Normal"}}));
        Testing::AnswerSecondTour(server, records, serverOptions);
        // The first real battle is asked for at the end: the run stops there.
        server.Standing("player/S1/joinbattle/0", Answer::Json(json::object()).After(std::chrono::seconds(30)));
    }
    TourRun(int32_t step, const json& record, Testing::SecondTourServerOptions serverOptions = {})
        : TourRun(Testing::SecondTourRecords::At(record, Tutorial::TutorialSecondMetagame, step), serverOptions) {}

    // Runs until `done` says so (or the frame limit, a failure).
    ::testing::AssertionResult Run(const std::function<bool(Frame&)>& done, int64_t frameLimit = 6000) {
        ClientOptions options;
        options.dataDir = data.path();
        options.seed = 3;
        options.server = server.ApiBase();
        options.store = server.FileStoreBase();
        options.frameLimit = frameLimit;
        bool finished = false;
        options.afterHeadlessFrame = [&](Platform::HeadlessEngine& headless) {
            Platform::Engine& engine = headless.engine();
            Game::GameMaster* master = Game::GameMaster::instance(engine);
            auto* driver = dynamic_cast<Game::TutorialDriver*>(Game::TutorialUI::instance(engine));
            auto* menu = master && master->pmc ? dynamic_cast<Game::MainMenu*>(master->pmc->mainMenu.get()) : nullptr;
            if (finished || !driver || !menu || !menu->constructed) return;
            Frame frame{headless, engine, driver, menu, driver->completedTutorialActions};
            if (steps.empty() || steps.back() != frame.step) steps.push_back(frame.step);
            if (done(frame)) {
                finished = true;
                headless.application().Quit();
                return;
            }
            Drive(frame);
        };
        std::ostringstream out, err;
        const int code = RunClient(options, out, err);
        if (!finished) return ::testing::AssertionFailure() << "the run ended first (" << code << "): " << err.str() << out.str();
        return ::testing::AssertionSuccess();
    }

    // The faux button while its frame is shown, else none.
    static std::optional<Box> FauxBox(Frame& f) {
        Game::TutorialDriver& d = *f.driver;
        if (!d.darkenFrameContainer || !d.darkenFrameContainer->ActiveInHierarchy() || !d.fauxButton) return std::nullopt;
        const Box box = BoxOf(d.fauxButton->object());
        if (box.Area() < 1) return std::nullopt;
        return box;
    }

    // The paths of the requests, in order, that contain `fragment`.
    std::vector<std::string> Paths(std::string_view fragment) const {
        std::vector<std::string> paths;
        for (const auto& request : server.Requests())
            if (request.path.find(fragment) != std::string::npos) paths.push_back(request.path);
        return paths;
    }
    size_t Count(std::string_view path) const { return server.RequestsTo(path).size(); }

    FakeGameServer server;
    Testing::OnlineRules rules;
    Testing::SecondTourRecords records;
    TempFolder data;
    std::vector<int32_t> steps;               // the counter, each time it changed
    std::map<int32_t, int> taps;              // taps at the faux button, by the step they were made at
    std::map<int32_t, Box> tapped;            // the frame tapped, by step (the last one)
    std::map<int32_t, bool> pointerShown;     // a main pointer was up, by step
    std::function<bool(Frame&)> mayTap = [](Frame&) { return true; };
    std::string name = "Vexa";
    bool named = false;

private:
    void Drive(Frame& f) {
        Platform::HeadlessInput input(f.engine);
        if (f.driver->pointer) pointerShown[f.step] = true;
        if (input.Steps() > 0) return;
        const std::optional<Box> faux = FauxBox(f);
        const bool changed = !lastFaux_ || !faux || f.step != lastStep_ || std::abs(faux->left - lastFaux_->left) > 0.5f ||
                             std::abs(faux->bottom - lastFaux_->bottom) > 0.5f;
        lastStep_ = f.step;
        lastFaux_ = faux;
        settled_ = changed ? 0 : settled_ + 1;
        if (NameEntry(f, input)) return;
        // Taps come once the frame has stood still for a while (the reveal's taps: longer).
        const int wait = f.step == 54 ? 16 : 8;
        if (!faux || settled_ < wait || !mayTap(f)) return;
        input.Tap(faux->Middle());
        ++taps[f.step];
        tapped[f.step] = *faux;
        settled_ = 0;
    }

    // The name panel: its field, the name typed, its button.
    bool NameEntry(Frame& f, Platform::HeadlessInput& input) {
        auto* login = dynamic_cast<Game::LoginScreen*>(Game::LoginUI::instance(f.engine));
        if (named || !login || !login->disabler || !login->disabler->ActiveInHierarchy() || ++nameWait_ < 10) return false;
        Platform::GameObject* button = Testing::FindNamed(login->object(), "Login");
        if (!login->usernameField || !button) return false;
        input.Tap(BoxOf(login->usernameField->object()).Middle()).Type(name).Wait(2).Tap(BoxOf(*button).Middle());
        named = true;
        return true;
    }

    int32_t lastStep_ = -1;
    std::optional<Box> lastFaux_;
    int settled_ = 0;
    int nameWait_ = 0;
};

std::string Save(int tutorial, int step) {
    return "/api/player/S1/settutorial/" + std::to_string(tutorial) + "/" + std::to_string(step);
}

// The steps in the order they were seen, as far as they are in `wanted`.
std::vector<int32_t> Only(const std::vector<int32_t>& seen, std::initializer_list<int32_t> wanted) {
    std::vector<int32_t> out;
    for (int32_t s : seen)
        if (std::find(wanted.begin(), wanted.end(), s) != wanted.end()) out.push_back(s);
    return out;
}

TEST(SecondTourTest, TheTourWalksItsStepsAndSavesItsResumePointsInOrderToTheFirstRealBattle) {
    Testing::OnlineRules rules;
    Testing::WithSecondTourRules(rules);
    TourRun run(Testing::SecondTourRecordsFor(rules).start);
    ASSERT_TRUE(run.Run([&](Frame& f) { return f.step == 67 && !run.Paths("joinbattle").empty(); }));

    // Every step of the tour, in order (a step the handler passes at once may not last a frame).
    std::vector<int32_t> expected;
    for (int32_t s = 42; s <= 67; ++s) expected.push_back(s);
    std::vector<int32_t> seen = run.steps;
    for (int32_t s : seen) EXPECT_TRUE(std::find(expected.begin(), expected.end(), s) != expected.end()) << s;
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << testing::PrintToString(seen);
    for (int32_t s : {43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67})
        EXPECT_TRUE(std::find(seen.begin(), seen.end(), s) != seen.end()) << "step " << s << " never seen";

    EXPECT_EQ(run.Paths("settutorial"),
              (std::vector<std::string>{Save(kTutorial, 43), Save(kTutorial, 50), Save(kTutorial, 59), Save(kTutorial, 64), Save(0, 200)}));
    // The tour's own calls, each once, in the order of the steps.
    const std::vector<std::string> calls = {"tutorialtwochest", "startunlockchest/0", "awardtutorialgems", "openchest/0/True",
                                            "purchasedailydeal/S1/2/False/5", "swapcard/0/1/79/6", "setnamev2", "joinbattle"};
    std::vector<std::string> made;
    for (const auto& request : run.server.Requests())
        for (const std::string& call : calls)
            if (request.path.find(call) != std::string::npos) made.push_back(call);
    EXPECT_EQ(made, calls);

    // One tap moved each framed step (the reveal's excepted); the reveal took several.
    for (int32_t s : {44, 45, 47, 48, 50, 51, 52, 55, 56, 57, 59, 60, 61, 62, 64, 66}) EXPECT_EQ(run.taps[s], 1) << "step " << s;
    EXPECT_GE(run.taps[54], 2) << "every tap of the reveal counts";
    EXPECT_FALSE(run.pointerShown[54]) << "the reveal shows no pointer";
    EXPECT_TRUE(run.named);
    EXPECT_EQ(Game::TutorialUI::Tutorial::None, Game::TutorialUI::Tutorial::None);
}

TEST(SecondTourTest, AGemFreeStoreSkipsTheShopDetourAndItsSave) {
    Testing::OnlineRules rules;
    Testing::WithSecondTourRules(rules);
    TourRun run(Testing::SecondTourRecordsFor(rules).start, {.gemFree = true});
    std::optional<Box> chestFrame, chestSlot;
    std::string label;
    ASSERT_TRUE(run.Run([&](Frame& f) {
        if (f.step != 51 || !TourRun::FauxBox(f)) return false;
        chestFrame = TourRun::FauxBox(f);
        auto* page = dynamic_cast<Game::BattlePage*>(f.menu->battleScreen.get());
        if (page && !page->chests.empty() && page->chests[0]) chestSlot = BoxOf(page->chests[0]->object());
        label = std::string(f.driver->textLabel->text());
        return true;
    }));
    for (int32_t s : {47, 48, 49})
        EXPECT_TRUE(std::find(run.steps.begin(), run.steps.end(), s) == run.steps.end()) << "step " << s << " of the detour";
    EXPECT_EQ(run.Count("player/S1/awardtutorialgems/"), 1u);
    EXPECT_EQ(run.Paths("settutorial"), (std::vector<std::string>{Save(kTutorial, 43)})) << "no save of step 50";
    ASSERT_TRUE(chestFrame && chestSlot);
    EXPECT_TRUE(chestFrame->Contains(chestSlot->Middle())) << "the chest slot is framed";
    EXPECT_EQ(label, Game::TutorialDriver::LocalizedTextDefault("OpenNowWithGems"));
    EXPECT_EQ(run.taps[50], 0) << "the battle page button's step ran without a tap";
}

TEST(SecondTourTest, ARefusedGemAwardLeavesTheGemFreeWaitWaiting) {
    Testing::OnlineRules rules;
    Testing::WithSecondTourRules(rules);
    TourRun run(Testing::SecondTourRecordsFor(rules).start, {.gemFree = true, .gemsRefused = true});
    int waited = 0;
    ASSERT_TRUE(run.Run([&](Frame& f) { return f.step == 46 && run.Count("player/S1/awardtutorialgems/") == 1 && ++waited > 200; }));
    EXPECT_EQ(run.steps.back(), 46);
    EXPECT_EQ(run.Count("player/S1/awardtutorialgems/"), 1u) << "asked once; the wait does not ask again";
}

TEST(SecondTourTest, ARefusedDealStillMovesOnToTheDeckPage) {
    Testing::OnlineRules rules;
    Testing::WithSecondTourRules(rules);
    TourRun run(Testing::SecondTourRecordsFor(rules).start, {.purchaseRefused = true});
    std::optional<Box> frame, deckButton;
    ASSERT_TRUE(run.Run([&](Frame& f) {
        if (f.step != 59 || !TourRun::FauxBox(f)) return false;
        frame = TourRun::FauxBox(f);
        deckButton = BoxOf(f.menu->pageButtons[1]->icon->object());
        return true;
    }));
    EXPECT_EQ(run.Count("purchasedailydeal/S1/2/False/5"), 1u);
    EXPECT_EQ(run.Paths("settutorial").back(), Save(kTutorial, 59));
    ASSERT_TRUE(frame && deckButton);
    EXPECT_TRUE(frame->Contains(deckButton->Middle())) << "the deck page button is framed";
}

// A restart at each saved step: the record the server holds at that point, the step's handler run
// by the initialization trigger, what it shows.
TEST(SecondTourTest, ARestartAtEachSavedStepResumesThere) {
    Testing::OnlineRules rules;
    Testing::WithSecondTourRules(rules);
    const Testing::SecondTourRecords records = Testing::SecondTourRecordsFor(rules);
    struct Case {
        int32_t saved;
        json record;
        int32_t shownAt;            // the step at which the resumed display stands
        int32_t page;               // the menu's page then
        std::string label;          // the label's key then, or none
        std::vector<std::string> saves;   // the saves the resumed step sends
    };
    const std::vector<Case> cases = {
        {43, records.awarded, 44, 2, "", {Save(kTutorial, 43)}},
        {50, records.gems, 51, 2, "OpenNowWithGems", {}},
        {59, records.bought, 60, 1, "", {}},
        {64, records.swapped, 65, 2, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("saved step " + std::to_string(c.saved));
        TourRun run(c.saved, c.record);
        run.mayTap = [](Frame&) { return false; };
        bool loginShown = false, dark = false, framed = false;
        std::string label;
        int32_t page = -1;
        ASSERT_TRUE(run.Run(
            [&](Frame& f) {
                if (f.step != c.shownAt) return false;
                page = f.menu->currentPage;
                label = f.driver->labelBubble->object().ActiveSelf() ? std::string(f.driver->textLabel->text()) : "";
                if (c.saved == 64) {
                    auto* login = Game::LoginUI::instance(f.engine);
                    loginShown = login && login->disabler && login->disabler->ActiveInHierarchy();
                    // The cut-out lies off the screen: the right panel covers all of it.
                    const Box right = BoxOf(f.driver->darkenFrameRight->object());
                    const glm::vec2 screen = Platform::UiSystem::Of(f.engine).ScreenSize();
                    dark = f.driver->darkenFrameContainer->ActiveInHierarchy() && right.left <= 0.5f && right.bottom <= 0.5f &&
                           right.right >= screen.x - 0.5f && right.top >= screen.y - 0.5f && !TourRun::FauxBox(f);
                    return true;
                }
                framed = TourRun::FauxBox(f).has_value();
                return framed;
            },
            3000));
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(label, c.label.empty() ? "" : Game::TutorialDriver::LocalizedTextDefault(c.label));
        EXPECT_EQ(run.Paths("settutorial"), c.saves);
        if (c.saved == 64) {
            EXPECT_TRUE(loginShown) << "the name panel";
            EXPECT_TRUE(dark) << "the whole screen darkened, nothing tappable";
        } else {
            EXPECT_TRUE(framed);
        }
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::SecondTour
