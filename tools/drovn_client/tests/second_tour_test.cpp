// The tutorial's second menu tour in the logged-in client, headless against the fake game server,
// with the client's own menu screens (the battle page, the chest unlocking and reward popups, the
// shop, the deck page, the card information panel, the name panel) and the tutorial's overlay, for
// a player who has just won the second tutorial battle. The player's taps are at the middle of the
// tutorial's faux button, the framed rectangle (and, on the name panel, its field and its button;
// in one run also at the last framed place while nothing is framed): the tour walks its steps in
// order and saves its resume points in order; a gem-free store skips the shop detour and its save;
// every tap of the chest's reveal counts and no pointer is shown there; a refused deal still moves
// on; a refused gem award leaves the tour waiting; taps while nothing is framed reach nothing; the
// name panel and the finish come after their delays, the finish reporting a played tutorial; and a
// restart at each resumable step resumes as the step says.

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
#include "app/headless/headless_client_kit.h"
#include "app/player_model_coordinator.h"
#include "app/social_manager.h"
#include "app/tests/support/logged_in_client.h"
#include "presentation/headless/headless_templates.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/backends/headless/testing/run_until.h"
#include "platform/log/logger.h"
#include "platform/services/recording.h"
#include "platform/ui/headless_input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/second_tour_answers.h"
#include "tutorial/tutorial_driver.h"
#include "tutorial/tutorial_template.h"
#include "tutorial/tutorial_tour_targets.h"
#include "ui/collection/cardinfo/cardinfo_templates.h"
#include "ui/collection/deck/deck_templates.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/login_ui.h"
#include "ui/menu/main_menu_template.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/shop/chest_popup/chest_popup_template.h"
#include "ui/shop/chest_unlock/chest_unlock_template.h"
#include "ui/shop/page/shop_page_template.h"
#include "ui/shop/page/shop_screen.h"

namespace Quarrystone::Drovn::Tools::SecondTour {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::MenuScreens;
using Game::HeadlessMenuScreens;
using Game::MainMenuTemplate;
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

// The named object at or below `root`, active or not.
Platform::GameObject* Named(Platform::GameObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (size_t i = 0; i < root.transform().ChildCount(); ++i)
        if (Platform::GameObject* found = Named(root.transform().Child(i).object(), name)) return found;
    return nullptr;
}

Box BoxOf(Platform::GameObject& object) {
    const auto c = Platform::RectOf(object).WorldCorners();
    return {c[0].x, c[2].x, c[0].y, c[2].y};
}

// What one frame of the run sees of the tutorial.
struct Frame {
    Platform::Engine& engine;
    Game::TutorialDriver* driver;
    Game::MainMenu* menu;
    int32_t step;
};

// The main menu with the client's screens that the tour drives (the others stand-ins).
Platform::Prefab TourMenu() {
    MenuScreens screens = HeadlessMenuScreens();
    screens.battleScreen = {Game::BattlePageTemplate({}, {}, [](std::string name, int) { return Game::ChestSlotViewDescription(std::move(name)); })};
    screens.unlockChestPopup = Game::UnlockChestScreenTemplate();
    screens.chestPopup = Game::ChestPopupScreen();
    screens.shop = Game::ShopPageScreen([] { return Game::CardTileDescription({}, false); });
    screens.deckBuilding = Game::DeckBuildingScreen();
    screens.infoPanel = Game::InfoPanelScreenTemplate();
    return MainMenuTemplate(Game::MainMenuRoot(), std::move(screens));
}

// One run of the logged-in client from the login `record`: every frame goes to `done` (which
// ends the run), and the faux button is tapped at its middle once the display has settled,
// unless `mayTap` says no. The name panel, when shown, gets `name`.
class TourRun {
public:
    explicit TourRun(const json& record, Testing::SecondTourServerOptions serverOptions = {}) {
        Testing::WithSecondTourRules(rules);
        records = Testing::SecondTourRecordsFor(rules);
        Testing::AnswerStartUp(server);
        Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
        json login = record;
        login["StoreContents"]["Morvesk"] = serverOptions.gemFree ? 1 : 0;
        server.Standing("authenticate", Answer::Json({{"Player", login}, {"sessionToken", "S1"}, {"LoginResult", "Normal"}}));
        Testing::AnswerSecondTour(server, records, serverOptions);
        // The first real battle is asked for at the end: the run stops there.
        server.Standing("player/S1/joinbattle/0", Answer::Json(json::object()));
        client.mainMenuUI = TourMenu();
        client.loginUI = Game::LoginScreenTemplate();
        client.tutorialUI = Game::TutorialTemplate();
    }
    TourRun(int32_t step, const json& record, Testing::SecondTourServerOptions serverOptions = {})
        : TourRun(Testing::SecondTourRecords::At(record, Tutorial::TutorialSecondMetagame, step), serverOptions) {}

    // Logs in, then runs frames until `done` says so (or the frame limit, a failure).
    ::testing::AssertionResult Run(const std::function<bool(Frame&)>& done, int frameLimit = 12000) {
        client.engine().log().AddSink(log);
        Game::GameMaster::Services(client.engine()).attribution = &attribution;
        social.initialized = true;
        Game::SocialServices::Of(client.engine()).social = &social;
        if (auto r = client.LogIn(); !r) return r;
        if (auto r = client.BuildUI(); !r) return r;
        auto result = Platform::Testing::RunUntil(
            client.eng,
            [&] {
                Platform::Engine& engine = client.engine();
                auto* driver = dynamic_cast<Game::TutorialDriver*>(Game::TutorialUI::instance(engine));
                Game::PlayerModelCoordinator* pmc = client.pmc();
                auto* menu = pmc ? dynamic_cast<Game::MainMenu*>(pmc->mainMenu.get()) : nullptr;
                if (!driver || !menu || !menu->constructed) return false;
                Frame frame{engine, driver, menu, driver->completedTutorialActions};
                if (steps.empty() || steps.back() != frame.step) steps.push_back(frame.step);
                if (!reached.count(frame.step)) reached[frame.step] = engine.time().Now();
                if (driver->labelBubble && driver->labelBubble->object().ActiveSelf() && driver->textLabel)
                    labels[std::string(driver->textLabel->text())] = driver->labelBubble->anchoredPosition();
                auto* login = Game::LoginUI::instance(engine);
                if (!panelShownAt && login && login->disabler && login->disabler->ActiveInHierarchy()) panelShownAt = engine.time().Now();
                if (done(frame)) return true;
                Drive(frame);
                return false;
            },
            {.maxFrames = frameLimit});
        if (!result) {
            std::string requests;
            for (const auto& request : server.Requests()) requests += " " + request.path;
            std::string warnings;
            for (const auto& line : log->Lines())
                if (line.level != Platform::LogLevel::Info) warnings += "\n  " + line.text;
            return result << "\nwarnings" << warnings << "\nsteps " << testing::PrintToString(steps) << "\ntaps " << testing::PrintToString(taps)
                          << "\nrequests" << requests;
        }
        return result;
    }

    // The faux button, as far as it lies on the screen, while its frame is shown; else none.
    static std::optional<Box> FauxBox(Frame& f) {
        Game::TutorialDriver& d = *f.driver;
        if (!d.darkenFrameContainer || !d.darkenFrameContainer->ActiveInHierarchy() || !d.fauxButton) return std::nullopt;
        // What of it lies on the screen.
        Box box = BoxOf(d.fauxButton->object());
        const glm::vec2 screen = Platform::UiSystem::Of(f.engine).ScreenSize();
        box = {std::max(box.left, 0.0f), std::min(box.right, screen.x), std::max(box.bottom, 0.0f), std::min(box.top, screen.y)};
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
    // The battle against a real opponent is on its way: the relay battle's scene is being
    // loaded (this client has no relay battle to load).
    bool BattleAsked() {
        Game::GameMaster* master = client.master();
        return master && !master->okToLoadBattle && log->Contains("Scene with build index 2");
    }

    FakeGameServer server;
    Game::Testing::LoggedInClient client{server};
    std::shared_ptr<Platform::RecordingLogSink> log = std::make_shared<Platform::RecordingLogSink>();
    Testing::OnlineRules rules;
    Testing::SecondTourRecords records;
    std::vector<int32_t> steps;               // the counter, each time it changed
    std::map<int32_t, int> taps;              // taps at the faux button, by the step they were made at
    std::map<int32_t, Box> tapped;            // the frame tapped, by step (the last one)
    std::map<int32_t, bool> pointerShown;     // a main pointer was up, by step
    std::map<int32_t, double> reached;        // the game time at which the counter first showed the step
    std::map<int32_t, double> tappedAt;       // the game time of the (last) tap at the frame, by step
    std::optional<double> panelShownAt;       // the game time the name panel first showed
    std::map<std::string, glm::vec2> labels;  // every label text shown, at its anchored position
    int hiddenTaps = 0;                       // taps made while nothing was framed
    // Taps also while nothing is framed: at the last framed rectangle's middle, every so often.
    bool tapWhileHidden = false;
    Platform::RecordingAttribution attribution;
    Platform::RecordingSocialSdk social;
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
        if (!faux && tapWhileHidden && lastTapped_ && !PanelShown(f) && ++hiddenWait_ % 5 == 0) {
            input.Tap(lastTapped_->Middle());
            ++hiddenTaps;
            return;
        }
        if (!faux || settled_ < wait || !mayTap(f)) return;
        input.Tap(faux->Middle());
        ++taps[f.step];
        tapped[f.step] = *faux;
        tappedAt[f.step] = f.engine.time().Now();
        lastTapped_ = faux;
        settled_ = 0;
    }

    static bool PanelShown(Frame& f) {
        auto* login = Game::LoginUI::instance(f.engine);
        return login && login->disabler && login->disabler->ActiveInHierarchy();
    }

    // The name panel: its field, the name typed, its button.
    bool NameEntry(Frame& f, Platform::HeadlessInput& input) {
        auto* login = dynamic_cast<Game::LoginScreen*>(Game::LoginUI::instance(f.engine));
        if (named || !login || !login->disabler || !login->disabler->ActiveInHierarchy() || ++nameWait_ < 10) return false;
        Platform::GameObject* button = Named(login->object(), "Login");
        if (!login->usernameField || !button) return false;
        input.Tap(BoxOf(login->usernameField->object()).Middle()).Type(name).Wait(2).Tap(BoxOf(*button).Middle());
        named = true;
        return true;
    }

    int32_t lastStep_ = -1;
    std::optional<Box> lastFaux_;
    int settled_ = 0;
    int nameWait_ = 0;
    int hiddenWait_ = 0;
    std::optional<Box> lastTapped_;
};

std::string Save(int tutorial, int step) {
    return "/api/player/S1/settutorial/" + std::to_string(tutorial) + "/" + std::to_string(step);
}

TEST(SecondTourTest, TheTourWalksItsStepsAndSavesItsResumePointsInOrderToTheFirstRealBattle) {
    Testing::OnlineRules rules;
    Testing::WithSecondTourRules(rules);
    TourRun run(Testing::SecondTourRecordsFor(rules).start);
    bool ended = false;
    // The shop's targets where the tour frames them: the first gem tile, deal tile 2 and the buy
    // button, each the frame's rectangle and the middle of what it frames.
    std::map<int32_t, std::pair<Box, glm::vec2>> shopFrames;
    bool savedAt58 = false;
    ASSERT_TRUE(run.Run([&](Frame& f) {
        auto* shop = dynamic_cast<Game::ShopScreen*>(Game::ShopUI::instance(f.engine));
        const std::optional<Box> faux = TourRun::FauxBox(f);
        if (shop && faux) {
            Platform::GameObject* target = nullptr;
            if (f.step == 48) target = &shop->gemUIItems[0].gemImage->transform().parent()->object();
            if (f.step == 56) target = &shop->shopCardUIs[2]->cardUI->transform().parent()->object();
            if (f.step == 57) target = shop->buyCardButton.get();
            if (target) shopFrames[f.step] = {*faux, BoxOf(*target).Middle()};
        }
        if (f.step == 58 && run.Count("player/S1/settutorial/" + std::to_string(kTutorial) + "/59") > 0) savedAt58 = true;
        // The end: the battle asked for and the last save received.
        if (f.step != 67 || !run.BattleAsked() || run.Count("player/S1/settutorial/0/200") == 0) return false;
        ended = Game::TutorialUI::shared(f.engine).activeTutorial == Tutorial::None && !f.driver->clickBlock->ActiveSelf();
        return true;
    }));
    EXPECT_TRUE(ended) << "the tutorial is over and the click blocker down when the battle is asked for";
    for (int32_t s : {48, 56, 57}) {
        ASSERT_TRUE(shopFrames.count(s)) << "step " << s;
        EXPECT_TRUE(shopFrames[s].first.Contains(shopFrames[s].second)) << "step " << s << " frames its target";
    }

    // Every step of the tour, in order (a step the handler passes at once may not last a frame).
    std::vector<int32_t> expected;
    for (int32_t s = 42; s <= 67; ++s) expected.push_back(s);
    std::vector<int32_t> seen = run.steps;
    for (int32_t s : seen) EXPECT_TRUE(std::find(expected.begin(), expected.end(), s) != expected.end()) << s;
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << testing::PrintToString(seen);
    // Those that wait for a tap or a delay last a frame at least (one that waits for a reply may
    // not: the reply may come in the frame that sent the request).
    for (int32_t s : {44, 45, 46, 47, 48, 50, 51, 52, 54, 55, 56, 57, 58, 59, 60, 61, 62, 64, 65, 66, 67})
        EXPECT_TRUE(std::find(seen.begin(), seen.end(), s) != seen.end()) << "step " << s << " never seen";

    EXPECT_EQ(run.Paths("settutorial"),
              (std::vector<std::string>{Save(kTutorial, 43), Save(kTutorial, 50), Save(kTutorial, 59), Save(kTutorial, 64), Save(0, 200)}));
    // The tour's own calls, each once, in the order of the steps.
    const std::vector<std::string> calls = {"tutorialtwochest", "startunlockchest/0", "awardtutorialgems", "openchest/0/True",
                                            "purchasedailydeal/S1/2/False/5", "swapcard/0/1/79/6", "setnamev2"};
    std::vector<std::string> made;
    for (const auto& request : run.server.Requests())
        for (const std::string& call : calls)
            if (request.path.find(call) != std::string::npos) made.push_back(call);
    EXPECT_EQ(made, calls);

    // One tap moved each framed step (the reveal's excepted); the reveal took several.
    for (int32_t s : {44, 45, 47, 48, 50, 51, 52, 55, 56, 57, 59, 60, 61, 62, 64, 66}) EXPECT_EQ(run.taps[s], 1) << "step " << s;
    EXPECT_GE(run.taps[54], 2) << "every tap of the reveal counts";
    EXPECT_FALSE(run.pointerShown[54]) << "the reveal shows no pointer";
    // Every label of the tour, each at its place.
    const auto text = [](const char* key) { return Game::TutorialDriver::LocalizedTextDefault(key); };
    EXPECT_EQ(run.labels, (std::map<std::string, glm::vec2>{{text("GetGems"), {0, -100}},
                                                            {text("FirstOneOnUs"), {0, 125}},
                                                            {text("OpenNowWithGems"), {0, -100}},
                                                            {text("NewTactic"), {0, -100}},
                                                            {text("AddToHand"), {0, 0}},
                                                            {text("BattleRealOpponent"), {0, 150}}}));
    EXPECT_TRUE(run.named);
    EXPECT_EQ(run.Count("player/S1/setnamev2"), 1u);
    EXPECT_EQ(run.server.RequestsTo("player/S1/setnamev2")[0].Field("newName"), "Vexa");

    // The save of 59 leaves while the step is still 58 (it moves once the deck page button is up).
    EXPECT_TRUE(savedAt58) << "step 59 saved before the step moves";
    // The name panel 1.6 s after the battle page button's tap, and not before.
    ASSERT_TRUE(run.panelShownAt && run.tappedAt.count(64));
    EXPECT_NEAR(*run.panelShownAt - run.tappedAt[64], 1.6, 0.15);
    // The finish: 0.7 s after the battle button's tap, the counter past the end, the save of
    // ("None", 200) (above) and the battle; the completion reported once to each SDK, as played.
    ASSERT_TRUE(run.reached.count(67) && run.tappedAt.count(66));
    EXPECT_NEAR(run.reached[67] - run.tappedAt[66], 0.7, 0.15);
    using Event = std::pair<std::string, std::map<std::string, std::string>>;
    EXPECT_EQ(run.attribution.events, (std::vector<Event>{{"tutorial_completion", {{"method", "play"}}}}));
    EXPECT_EQ(run.social.appEvents, (std::vector<Event>{{"completed_tutorial", {{"content_id", "play"}, {"success", "1"}}}}));
}

// A player who taps at the last framed place while nothing is framed (during a step's delay, while
// a request is on its way, while the screen is dark before the name panel): the taps reach nothing,
// and the tour goes as with one tap per frame.
TEST(SecondTourTest, TapsWhileNothingIsFramedChangeNothing) {
    Testing::OnlineRules rules;
    Testing::WithSecondTourRules(rules);
    TourRun run(Testing::SecondTourRecordsFor(rules).start);
    run.tapWhileHidden = true;
    ASSERT_TRUE(run.Run([&](Frame& f) { return f.step == 67 && run.BattleAsked() && run.Count("player/S1/settutorial/0/200") > 0; }));
    EXPECT_GT(run.hiddenTaps, 20);
    EXPECT_EQ(run.Paths("settutorial"),
              (std::vector<std::string>{Save(kTutorial, 43), Save(kTutorial, 50), Save(kTutorial, 59), Save(kTutorial, 64), Save(0, 200)}));
    for (const char* call : {"tutorialtwochest", "startunlockchest/0", "awardtutorialgems", "openchest/0/True", "purchasedailydeal/S1/2/False/5",
                             "swapcard/0/1/79/6", "setnamev2"})
        EXPECT_EQ(run.Paths(call).size(), 1u) << call;
    for (int32_t s : {44, 45, 47, 48, 50, 51, 52, 55, 56, 57, 59, 60, 61, 62, 64, 66}) EXPECT_EQ(run.taps[s], 1) << "step " << s;
    EXPECT_EQ(run.attribution.events.size(), 1u);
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

// A gem award the server refuses fires nothing: the gem-free wait goes on polling, and on the shop
// path the step after the gem tile's tap goes on waiting; the award is asked for once either way.
TEST(SecondTourTest, ARefusedGemAwardLeavesTheTourWaiting) {
    Testing::OnlineRules rules;
    Testing::WithSecondTourRules(rules);
    for (const auto& [gemFree, waitingAt] : {std::pair{true, 46}, std::pair{false, 49}}) {
        SCOPED_TRACE(gemFree ? "gem-free store" : "the shop's free gems");
        TourRun run(Testing::SecondTourRecordsFor(rules).start, {.gemFree = gemFree, .gemsRefused = true});
        int waited = 0;
        ASSERT_TRUE(run.Run([&](Frame& f) {
            return f.step == waitingAt && run.Count("player/S1/awardtutorialgems/") == 1 && ++waited > 200;
        }));
        EXPECT_EQ(run.steps.back(), waitingAt);
        EXPECT_EQ(run.Count("player/S1/awardtutorialgems/"), 1u) << "asked once; the wait does not ask again";
        EXPECT_EQ(run.Paths("settutorial"), (std::vector<std::string>{Save(kTutorial, 43)})) << "no save of step 50";
    }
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

// A restart at each step whose handler the initialization trigger runs (the saved ones and those
// between): the record the server holds at that point, what the resumed step shows and frames.
TEST(SecondTourTest, ARestartAtEachResumableStepResumesThere) {
    Testing::OnlineRules rules;
    Testing::WithSecondTourRules(rules);
    const Testing::SecondTourRecords records = Testing::SecondTourRecordsFor(rules);
    struct Case {
        int32_t saved;
        json record;
        int32_t shownAt;            // the step at which the resumed display stands
        int32_t page;               // the menu's page then
        std::string label;          // the label's key then, or none
        std::optional<Game::TourTarget> framed;   // what the frame lies on then (none: nothing tappable)
        std::vector<std::string> saves;   // the saves the resumed step sends
        // The pointer for a player who does not tap: its wait from the display's coming up, and
        // where it stands from the target, in world units (up, or a fixed offset).
        float pointerDelay = 0;
        glm::vec2 pointerOffset{0, 0};
        bool offsetUp = true;
    };
    namespace TT = Game::TourTargets;
    const std::vector<Case> cases = {
        {43, records.awarded, 44, 2, "", TT::ChestSlot(0), {Save(kTutorial, 43)}, 1.5f, {0, 0.3f}},
        {47, records.unlocking, 48, 0, "FirstOneOnUs", TT::FirstGemTile(), {}, 0.75f, {0.5f, 0.5f}, false},
        {50, records.gems, 51, 2, "OpenNowWithGems", TT::ChestSlot(0), {}, 0.75f, {0, 0.3f}},
        {51, records.gems, 52, 2, "", TT::OpenNowButton(), {}, 0.75f, {0.5f, 0.5f}, false},
        {54, records.opened, 55, 2, "NewTactic", TT::PageButtonIcon(TT::ShopPage), {}, 0.75f, {0, 0.5f}},
        {59, records.bought, 60, 1, "", TT::LibraryTile(true, Testing::SecondTourRecords::BoughtCard), {}, 0.75f, {0, 0.8f}},
        {64, records.swapped, 65, 2, "", std::nullopt, {}},
        {65, records.swapped, 66, 2, "BattleRealOpponent", TT::BattleButton(), {}, 0, {0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("saved step " + std::to_string(c.saved));
        TourRun run(c.saved, c.record);
        run.mayTap = [](Frame&) { return false; };
        bool loginShown = false, dark = false, framed = false;
        std::optional<Box> frame, target;
        std::string label;
        int32_t page = -1;
        std::optional<double> readyAt, pointerAt;
        glm::vec3 pointerPosition{0}, expectedPointer{0};
        ASSERT_TRUE(run.Run(
            [&](Frame& f) {
                if (f.step != c.shownAt) return false;
                page = f.menu->currentPage;
                label = f.driver->labelBubble->object().ActiveSelf() ? std::string(f.driver->textLabel->text()) : "";
                if (!c.framed) {
                    auto* login = Game::LoginUI::instance(f.engine);
                    loginShown = login && login->disabler && login->disabler->ActiveInHierarchy();
                    // The cut-out lies off the screen: the right panel covers all of it.
                    const Box right = BoxOf(f.driver->darkenFrameRight->object());
                    const glm::vec2 screen = Platform::UiSystem::Of(f.engine).ScreenSize();
                    dark = f.driver->darkenFrameContainer->ActiveInHierarchy() && right.left <= 0.5f && right.bottom <= 0.5f &&
                           right.right >= screen.x - 0.5f && right.top >= screen.y - 0.5f && !TourRun::FauxBox(f);
                    return true;
                }
                if (readyAt) {
                    // Then the pointer, once the player has not tapped for its wait.
                    if (!f.driver->pointer) return false;
                    pointerAt = f.engine.time().Now();
                    pointerPosition = f.driver->pointer->object().transform().Position();
                    Platform::RectTransform* t = c.framed->Find(*f.driver);
                    if (!t) return true;
                    expectedPointer = t->transform().Position() + (c.offsetUp ? Game::TourUp(*f.driver, c.pointerOffset.y)
                                                                               : Game::TourOffset(*f.driver, c.pointerOffset));
                    return true;
                }
                frame = TourRun::FauxBox(f);
                framed = frame.has_value();
                if (Platform::RectTransform* t = c.framed->Find(*f.driver)) target = BoxOf(t->object());
                // The label comes up a little after the frame at some steps: wait for it.
                if (framed && (c.label.empty() || !label.empty())) readyAt = f.engine.time().Now();
                return false;
            },
            3000));
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(label, c.label.empty() ? "" : Game::TutorialDriver::LocalizedTextDefault(c.label));
        EXPECT_EQ(run.Paths("settutorial"), c.saves);
        if (!c.framed) {
            EXPECT_TRUE(loginShown) << "the name panel";
            EXPECT_TRUE(dark) << "the whole screen darkened, nothing tappable";
        } else {
            ASSERT_TRUE(framed && target);
            EXPECT_TRUE(frame->Contains(target->Middle())) << "the frame lies on " << c.framed->name;
            ASSERT_TRUE(readyAt && pointerAt);
            // The display of 43 comes up as the menu registers, a few frames before the run
            // watches: its wait looks a little shorter.
            const double early = c.saved == 43 ? 0.25 : 0.1;
            EXPECT_GE(*pointerAt - *readyAt, c.pointerDelay - early) << "the pointer's wait";
            EXPECT_LE(*pointerAt - *readyAt, c.pointerDelay + 0.1) << "the pointer's wait";
            EXPECT_NEAR(pointerPosition.x, expectedPointer.x, 1.0f);
            EXPECT_NEAR(pointerPosition.y, expectedPointer.y, 1.0f);
        }
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::SecondTour
