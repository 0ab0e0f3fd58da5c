// drovn-client's window at its real pacing, as a player leaves it: the process's CPU a second,
// the frames a second and the longest frame (from one frame's start to the next) in five states
// — the main menu at rest (nothing touched), swiping between its pages, the deck page at rest and
// while a finger scrolls its cards, and the offline trainer battle the computer plays — each beside, measured just before it in the same
// run, a trivial SDL2 window of the same size that clears and presents at the same rate. The
// window runs on the real clock (RunFrame) at the application's frame rate (45 a second), on
// the renderer SDL picks as the client does; run under a virtual display, pinned to one core
// with the display server:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" taskset -c 3 build/release/bench/bench_client_window_pacing
//
// (xvfb-run starts the server inside the pinned set.) Counters: cpuMsPerSecond, framesPerSecond,
// longestFrameMs, trivialCpuMsPerSecond and ratio (the state's CPU over the trivial window's); the
// deck cases add longestOpeningFrameMs, the longest frame of the two seconds after the page first opens;
// the swiping case adds the longest frame from its start to its present (mostSwipeFrameMs) and the
// most CPU one frame took (mostSwipeFrameCpuMs) beside framePeriodMs: a page's first moving frames
// must stay within the period too.
// BM_FirstOpening/N taps page N's footer button (shop, deck, clan, challenges) after a second at
// rest and reports its longestOpeningFrameMs and mostOpeningFrameCpuMs beside framePeriodMs, and
// longestRestingFrameMs (the second at rest before: the pacing's lateness on this machine).
// BM_PopupFirstOpening/N opens a popup the same way, tapped after a second at rest where a player
// opens it: 0 a card's information panel (the deck page's second deck card, the page opened and
// settled first), 1 a ready chest's opening and 2 a locked chest's unlocking popup (the battle
// page's chest slots, logged in to the tests' fake game server, which grants the two chests), 3 the
// options button's dropdown, 4 the options popup (its entry, the dropdown unfolded first), 5 the
// player's own profile, 6 the leaderboard. Each reports mostOpeningFrameMs (the longest frame from
// its start to its present: within the period for the popup to be shown on its beat),
// mostOpeningFrameCpuMs and longestOpeningFrameMs, as the pages do.
// Both opening cases then leave what opened standing for two more seconds, untouched, and report
// its CPU ms a second (openAtRestCpuMsPerSecond) and the frames a second that drew anything
// (openAtRestDrawnPerSecond): a page or popup at rest, like the menu, should draw nothing new.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "platform/ui/rect_transform.h"
#include "presentation/collection.h"
#include "server/tests/support/fake_game_server.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/collection/deck/deck_building_page.h"
#include "ui/collection/deck/deck_card_tab.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/card_release_popup.h"
#include "ui/menu/dropdown/menu_widgets.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/options/options_screen.h"
#include "ui/menu/profile/profile_screen.h"
#include "ui/shop/chest_popup/chest_reward_popup.h"
#include "ui/shop/chest_unlock/unlock_chest_screen.h"
#include "ui/testing/screen.h"
#include "ui/testing/sdl_events.h"

namespace {

namespace fs = std::filesystem;
using namespace Quarrystone::Drovn;
using Clock = std::chrono::steady_clock;

constexpr double kMeasureSeconds = 6.0;
constexpr double kSettleSeconds = 2.0;
constexpr int kRate = 45;

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Since(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// A stretch of frames: the process's CPU and the wall clock from its start, its frames, the
// longest gap between two of them, the most CPU one of them took and the longest one took from
// its start to its present.
class Stretch {
public:
    void Start() {
        start_ = last_ = Clock::now();
        cpu_ = lastCpu_ = ProcessCpuSeconds();
        frames_ = 0;
        longest_ = mostCpu_ = mostBusy_ = 0;
    }
    void Frame(double busySeconds = 0) {
        mostBusy_ = std::max(mostBusy_, busySeconds);
        const Clock::time_point now = Clock::now();
        const double cpu = ProcessCpuSeconds();
        longest_ = std::max(longest_, Since(last_, now));
        mostCpu_ = std::max(mostCpu_, cpu - lastCpu_);
        last_ = now;
        lastCpu_ = cpu;
        ++frames_;
    }
    double Seconds() const { return Since(start_, Clock::now()); }
    double CpuMsPerSecond() const { return (ProcessCpuSeconds() - cpu_) * 1000.0 / std::max(Seconds(), 1e-9); }
    double FramesPerSecond() const { return frames_ / std::max(Seconds(), 1e-9); }
    double LongestMs() const { return longest_ * 1000.0; }
    double MostCpuMs() const { return mostCpu_ * 1000.0; }
    double MostBusyMs() const { return mostBusy_ * 1000.0; }

private:
    Clock::time_point start_, last_;
    double cpu_ = 0, lastCpu_ = 0, longest_ = 0, mostCpu_ = 0, mostBusy_ = 0;
    int frames_ = 0;
};

// A window of the client's size that clears and presents at the rate, sleeping between frames:
// the floor a window costs at this rate on this machine. Its CPU a second.
double TrivialWindowCpuMsPerSecond() {
    SDL_Window* window = SDL_CreateWindow("Trivial", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    if (!window) return 0;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    Stretch stretch;
    stretch.Start();
    Clock::time_point next = Clock::now();
    while (stretch.Seconds() < kMeasureSeconds) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 20, 30, 40, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        next += std::chrono::microseconds(1000000 / kRate);
        std::this_thread::sleep_until(next);
    }
    const double cpu = stretch.CpuMsPerSecond();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return cpu;
}

void UseDrivers() {
    const char* display = std::getenv("DISPLAY");
    if ((!display || !*display) && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);   // counted: the window's own start adds to it
}

Game::MainMenu* MenuOf(Quarrystone::Platform::Engine& engine) {
    Game::GameMaster* master = Game::GameMaster::instance(engine);
    Game::PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    return pmc ? dynamic_cast<Game::MainMenu*>(pmc->mainMenu.get()) : nullptr;
}

glm::vec2 MiddleOf(Quarrystone::Platform::GameObject& object) {
    const auto c = Quarrystone::Platform::RectOf(object).WorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// The menu standing and taking presses, its new card's release popup (when it shows) closed by
// its button; called every frame until it answers true.
bool MenuReady(Quarrystone::Platform::SdlEngine& window, int frame) {
    Game::MainMenu* menu = MenuOf(window.engine());
    if (!menu || window.engine().time().UnscaledNow() < menu->startTime + menu->startDelay + 1) return false;
    auto* release = dynamic_cast<Game::CardReleaseScreen*>(Game::CardReleasePopup::instance(window.engine()));
    if (!release || !release->pendingNewCardReleasePopup) return true;
    if (frame % 6 == 0 && release->button) {
        const glm::vec2 at = release->button->interactable ? MiddleOf(release->button->object()) : glm::vec2{8, 480};
        Game::ScreenTesting::PushClick(window, at);
    }
    return false;
}

// A finger's tap: pressed at a frame, let go at the next.
class Tap {
public:
    void Press(Quarrystone::Platform::SdlEngine& window, glm::vec2 at) {
        Game::ScreenTesting::PushMouseMove(window, at);
        Game::ScreenTesting::PushMouse(window, true, at);
        held_ = at;
        pressed_ = true;
    }
    // Called every frame: lets go of a press made at the frame before.
    void Frame(Quarrystone::Platform::SdlEngine& window) {
        if (!pressed_) return;
        Game::ScreenTesting::PushMouse(window, false, held_);
        pressed_ = false;
    }

private:
    glm::vec2 held_{};
    bool pressed_ = false;
};

// Whether the menu stands on the page: it went there and the pages it passed are switched off.
bool OnPage(Quarrystone::Platform::SdlEngine& window, int page) {
    const Game::MainMenu* menu = MenuOf(window.engine());
    if (!menu || menu->currentPage != page || menu->ChangingPages()) return false;
    for (size_t i = 0; i < menu->pageCanvases.size(); ++i)
        if (menu->pageCanvases[i] && menu->pageCanvases[i]->Enabled() != (static_cast<int>(i) == page)) return false;
    return true;
}

void Report(benchmark::State& state, const Stretch& stretch, double trivial) {
    const double cpu = stretch.CpuMsPerSecond();
    state.counters["cpuMsPerSecond"] = cpu;
    state.counters["framesPerSecond"] = stretch.FramesPerSecond();
    state.counters["longestFrameMs"] = stretch.LongestMs();
    state.counters["trivialCpuMsPerSecond"] = trivial;
    state.counters["ratio"] = trivial > 0 ? cpu / trivial : 0;
}

void CloseWindow(Quarrystone::Platform::SdlEngine& window) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = window.WindowId();
    SDL_PushEvent(&close);
}

// One run of the client's window on the real clock, in a data folder of its own, `each` called
// after every frame until it closes the window. Whether it reached its end.
// `configure` (when given) changes the options before the run (an online run's server).
bool RunWindow(bool autoplay, const std::function<void(Quarrystone::Platform::SdlEngine&)>& each, std::string& error,
               const std::function<void(Tools::ClientOptions&)>& configure = {}) {
    std::random_device entropy;
    const fs::path data = fs::temp_directory_path() / ("drovn-bench-pacing-" + std::to_string(entropy()));
    Tools::ClientOptions options;
    options.dataDir = data;
    options.bundledData = fs::path(DROVN_SOURCE_DIR) / "data";
    options.seed = 7;
    options.autoplay = autoplay;
    options.window = true;
    options.afterWindowFrame = each;
    if (configure) configure(options);
    std::ostringstream out, err;
    const int code = Tools::RunClient(options, out, err);
    std::error_code ignored;
    fs::remove_all(data, ignored);
    error = "exit " + std::to_string(code) + " " + err.str();
    return code == Tools::kClientExitRun;
}

// What a finger does while a menu state is measured.
enum class Gesture { None, ScrollCards, SwipePages };

// The finger's point at a frame of its strokes: a stroke of 40 frames one way, the next back, each
// pressed at its start and let go at its end; null at the frames it is up.
void Stroke(Quarrystone::Platform::SdlEngine& window, Gesture gesture, int frame) {
    if (gesture == Gesture::None) return;
    const glm::vec2 size = window.PixelSize();
    const int step = frame % 82;
    const float along = step <= 40 ? static_cast<float>(step) / 40 : static_cast<float>(81 - step) / 40;
    // Scrolling: up and down the cards' list in the lower half; swiping: across the middle, a
    // page's width and more, so that each stroke turns the page.
    const glm::vec2 at = gesture == Gesture::ScrollCards ? glm::vec2{size.x / 2, size.y * (0.25f + 0.3f * along)}
                                                         : glm::vec2{size.x * (0.1f + 0.8f * along), size.y * 0.5f};
    if (step == 0 || step == 41) {
        Game::ScreenTesting::PushMouseMove(window, at);
        Game::ScreenTesting::PushMouse(window, true, at);
    } else if (step == 40 || step == 81) {
        Game::ScreenTesting::PushMouse(window, false, at);
    } else {
        Game::ScreenTesting::PushMouseMove(window, at, true);
    }
}

// The menu once it stands, on a page (the footer's button pressed when it is not the first
// shown), settled for two seconds, then measured while the gesture goes on. With a page, the
// longest frame of the two seconds after its button adds longestOpeningFrameMs.
void MeasureMenu(benchmark::State& state, int page, Gesture gesture) {
    UseDrivers();
    for (auto _ : state) {
        const double trivial = TrivialWindowCpuMsPerSecond();
        Stretch stretch, opening;
        Tap tap;
        int frame = 0, stroke = 0;
        enum { Waiting, Settling, Measuring, Done } phase = Waiting;
        bool opened = true;
        std::string error;
        RunWindow(false, [&](Quarrystone::Platform::SdlEngine& window) {
            ++frame;
            tap.Frame(window);
            switch (phase) {
                case Waiting:
                    if (!MenuReady(window, frame)) break;
                    if (page >= 0) tap.Press(window, MiddleOf(MenuOf(window.engine())->pageButtons[static_cast<size_t>(page)]->object()));
                    phase = Settling;
                    opening.Start();
                    break;
                case Settling:
                    opening.Frame();
                    if (opening.Seconds() < kSettleSeconds) break;
                    if (page >= 0 && !OnPage(window, page)) {
                        opened = false;
                        phase = Done;
                        CloseWindow(window);
                        break;
                    }
                    phase = Measuring;
                    stretch.Start();
                    break;
                case Measuring:
                    stretch.Frame(window.LastFrameSeconds());
                    Stroke(window, gesture, stroke++);
                    if (stretch.Seconds() < kMeasureSeconds) break;
                    Report(state, stretch, trivial);
                    if (page >= 0) state.counters["longestOpeningFrameMs"] = opening.LongestMs();
                    if (gesture == Gesture::SwipePages) {
                        state.counters["mostSwipeFrameMs"] = stretch.MostBusyMs();
                        state.counters["mostSwipeFrameCpuMs"] = stretch.MostCpuMs();
                        state.counters["framePeriodMs"] = 1000.0 / kRate;
                    }
                    phase = Done;
                    CloseWindow(window);
                    break;
                case Done: break;
            }
        }, error);
        if (!opened) state.SkipWithError("the page did not open");
        else if (phase != Done) state.SkipWithError(("the menu was not measured: " + error).c_str());
    }
}

void BM_MenuAtRest(benchmark::State& state) { MeasureMenu(state, -1, Gesture::None); }
BENCHMARK(BM_MenuAtRest)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_SwipingPages(benchmark::State& state) { MeasureMenu(state, -1, Gesture::SwipePages); }
BENCHMARK(BM_SwipingPages)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_DeckPageAtRest(benchmark::State& state) { MeasureMenu(state, 1, Gesture::None); }
BENCHMARK(BM_DeckPageAtRest)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_DeckPageScrolling(benchmark::State& state) { MeasureMenu(state, 1, Gesture::ScrollCards); }
BENCHMARK(BM_DeckPageScrolling)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A page's first opening: the menu standing for a second at rest, then the page's footer button
// tapped; over the two seconds after (its slide in, then the page at rest), the longest frame
// (longestOpeningFrameMs) beside the frame period, the most CPU one frame took
// (mostOpeningFrameCpuMs: the frame's own work, which the core's other tasks do not lengthen),
// the longest one frame took from its start to its present (mostOpeningFrameMs: what must stay
// within the period for the frame to be shown on its beat; the longest frame from one start to
// the next also holds the rise from the resting frame's work before it),
// and the frames and CPU of those two seconds. The longest frame of the second at rest before
// (longestRestingFrameMs) is the pacing's own lateness on this machine, nothing drawn.
// `tap` gives the element to tap, `opened` whether what it opens stands at the end; `way` (when
// given) is the way there first: its element tapped once the menu stands, the second at rest
// counted once what it opens stands.
struct WayThere {
    std::function<Quarrystone::Platform::GameObject*(Quarrystone::Platform::SdlEngine&)> tap;
    std::function<bool(Quarrystone::Platform::SdlEngine&)> standing;
    std::function<void(Tools::ClientOptions&)> configure;   // the run's options (an online run's server)
};
void MeasureOpening(benchmark::State& state, const std::function<Quarrystone::Platform::GameObject*(Quarrystone::Platform::SdlEngine&)>& tap,
                    const std::function<bool(Quarrystone::Platform::SdlEngine&)>& shown, const WayThere& way = {}) {
    UseDrivers();
    for (auto _ : state) {
        Stretch rest, opening, open;
        Tap finger;
        int frame = 0, going = 0;
        uint64_t drawnWhenOpen = 0;
        bool opened = true;
        enum { Waiting, Going, Resting, Opening, Open, Done } phase = Waiting;
        std::string error;
        RunWindow(false, [&](Quarrystone::Platform::SdlEngine& window) {
            ++frame;
            finger.Frame(window);
            switch (phase) {
                case Waiting:
                    if (!MenuReady(window, frame)) break;
                    if (way.tap) {
                        Quarrystone::Platform::GameObject* at = way.tap(window);
                        if (!at) break;
                        finger.Press(window, MiddleOf(*at));
                        phase = Going;
                        break;
                    }
                    phase = Resting;
                    rest.Start();
                    break;
                case Going:
                    if (++going > kRate * 10) {   // what the way opens never stood
                        opened = false;
                        phase = Done;
                        CloseWindow(window);
                        break;
                    }
                    if (!way.standing || !way.standing(window)) break;
                    phase = Resting;
                    rest.Start();
                    break;
                case Resting:
                    rest.Frame();
                    if (rest.Seconds() < 1.0) break;
                    if (Quarrystone::Platform::GameObject* at = tap(window)) finger.Press(window, MiddleOf(*at));
                    phase = Opening;
                    opening.Start();
                    break;
                case Opening:
                    opening.Frame(window.LastFrameSeconds());
                    if (opening.Seconds() < kSettleSeconds) break;
                    opened = shown(window);
                    state.counters["mostOpeningFrameMs"] = opening.MostBusyMs();
                    state.counters["longestOpeningFrameMs"] = opening.LongestMs();
                    state.counters["mostOpeningFrameCpuMs"] = opening.MostCpuMs();
                    state.counters["longestRestingFrameMs"] = rest.LongestMs();
                    state.counters["framePeriodMs"] = 1000.0 / kRate;
                    state.counters["cpuMsPerSecond"] = opening.CpuMsPerSecond();
                    state.counters["framesPerSecond"] = opening.FramesPerSecond();
                    if (!opened) {
                        phase = Done;
                        CloseWindow(window);
                        break;
                    }
                    phase = Open;
                    open.Start();
                    drawnWhenOpen = window.FramesDrawn();
                    break;
                case Open:
                    open.Frame();
                    if (open.Seconds() < kSettleSeconds) break;
                    state.counters["openAtRestCpuMsPerSecond"] = open.CpuMsPerSecond();
                    state.counters["openAtRestDrawnPerSecond"] = static_cast<double>(window.FramesDrawn() - drawnWhenOpen) / open.Seconds();
                    phase = Done;
                    CloseWindow(window);
                    break;
                case Done: break;
            }
        }, error, way.configure);
        if (!opened) state.SkipWithError("the page did not open");
        else if (phase != Done) state.SkipWithError(("the page was not opened: " + error).c_str());
    }
}

void BM_FirstOpening(benchmark::State& state) {
    const int page = static_cast<int>(state.range(0));
    MeasureOpening(
        state, [page](Quarrystone::Platform::SdlEngine& window) { return &MenuOf(window.engine())->pageButtons[static_cast<size_t>(page)]->object(); },
        [page](Quarrystone::Platform::SdlEngine& window) { return OnPage(window, page); });
    static constexpr const char* kPages[] = {"shop", "deck", "battle", "clan", "challenges"};
    state.SetLabel(kPages[std::clamp(page, 0, 4)]);
}
BENCHMARK(BM_FirstOpening)->Arg(0)->Arg(1)->Arg(3)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The tier list's first opening: its button on the battle page tapped, as BM_FirstOpening does.
void BM_TierListFirstOpening(benchmark::State& state) {
    const auto active = [](Quarrystone::Platform::SdlEngine& window, std::string_view path) -> Quarrystone::Platform::GameObject* {
        for (Quarrystone::Platform::GameObject* o : Game::ScreenTesting::FindAllByPath(window.engine(), path))
            if (o->ActiveInHierarchy()) return o;
        return nullptr;
    };
    MeasureOpening(
        state, [&](Quarrystone::Platform::SdlEngine& window) { return active(window, "SubPlayerInfo/TierButton"); },
        [&](Quarrystone::Platform::SdlEngine& window) { return active(window, "TierUI/Panel") != nullptr; });
    state.SetLabel("tiers");
}
BENCHMARK(BM_TierListFirstOpening)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int64_t BattleFrame(Quarrystone::Platform::Engine& engine) {
    Game::GameCoordinator* coordinator = Game::GameCoordinator::instance(engine);
    Game::GameSimulationContext* context = coordinator ? coordinator->gameSimulationContext.get() : nullptr;
    return context && context->lockstepSimulation ? context->lockstepSimulation->SimulationFrame() : -1;
}

// The trainer battle from its fifth second, the computer playing both sides.
void BM_TrainerBattle(benchmark::State& state) {
    UseDrivers();
    for (auto _ : state) {
        const double trivial = TrivialWindowCpuMsPerSecond();
        Stretch stretch;
        bool measuring = false, done = false;
        std::string error;
        RunWindow(true, [&](Quarrystone::Platform::SdlEngine& window) {
            if (done) return;
            if (!measuring) {
                if (BattleFrame(window.engine()) < 100) return;
                measuring = true;
                stretch.Start();
                return;
            }
            stretch.Frame();
            if (stretch.Seconds() < kMeasureSeconds) return;
            Report(state, stretch, trivial);
            done = true;
            CloseWindow(window);
        }, error);
        if (!done) state.SkipWithError(("the battle was not measured: " + error).c_str());
    }
}
BENCHMARK(BM_TrainerBattle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// ----- the popups a player opens from the menu at rest -----

Game::BattlePage* BattlePageOf(Quarrystone::Platform::SdlEngine& window) {
    Game::MainMenu* menu = MenuOf(window.engine());
    return menu ? dynamic_cast<Game::BattlePage*>(menu->battleScreen.get()) : nullptr;
}

// The battle page's element by its name, once the page is made.
Quarrystone::Platform::GameObject* OnBattlePage(Quarrystone::Platform::SdlEngine& window, std::string_view name) {
    Game::BattlePage* page = BattlePageOf(window);
    return page ? Tools::Testing::FindNamed(page->object(), name) : nullptr;
}

bool Displayed(const Game::PopupHandler* popup) { return popup && popup->IsDisplayed(); }

Game::OptionsDropdownScreen* DropdownOf(Quarrystone::Platform::SdlEngine& window) {
    return dynamic_cast<Game::OptionsDropdownScreen*>(Game::OptionsDropdownUI::instance(window.engine()));
}

// The options button's dropdown unfolded: a tap while it grows lands beside its entry.
bool DropdownUnfolded(Quarrystone::Platform::SdlEngine& window) {
    Game::OptionsDropdownScreen* dropdown = DropdownOf(window);
    return dropdown && Displayed(dropdown->disabler.get()) && dropdown->dropdownContainer->transform().localScale() == glm::vec3(1);
}

Game::DeckBuildingSpellTab* DeckSpellsOf(Quarrystone::Platform::SdlEngine& window) {
    Game::MainMenu* menu = MenuOf(window.engine());
    auto* deck = menu ? dynamic_cast<Game::DeckBuildingPage*>(menu->deckBuilder.get()) : nullptr;
    return deck ? deck->spellTab() : nullptr;
}

// The online player the chest cases log in: the fake game server's demo record with an unlocked
// chest in slot 0 (its opening answered) and a locked one in slot 1.
class ChestServer {
public:
    ChestServer() {
        using Game::Testing::Answer;
        using nlohmann::json;
        const std::filesystem::path from = fs::current_path();
        fs::current_path(DROVN_SOURCE_DIR);   // the rules are read from the source tree's root
        const Tools::Testing::OnlineRules rules;
        fs::current_path(from);
        Tools::Testing::AnswerStartUp(server);
        json reply = json::parse(Tools::Testing::AnswerPlayer(server, rules, "S1", "p1", 10).reply.body);
        json& progress = reply["Player"]["PlayerProgress"];
        progress["Gold"] = 500;
        progress["CurrentChests"] = {{{"Rarity", 1}, {"Tier", 0}, {"IsUnlocking", true}, {"OpenTargetTime", "2020-01-01T00:00:00Z"}},
                                     {{"Rarity", 1}, {"Tier", 0}, {"IsUnlocking", false}},
                                     nullptr, nullptr};
        server.Standing("authenticate", Answer::Json(reply));
        json opened = reply["Player"];
        opened["PlayerProgress"]["CurrentChests"] = {nullptr, reply["Player"]["PlayerProgress"]["CurrentChests"][1], nullptr, nullptr};
        server.Standing("player/S1/openchest/0/False",
                        Answer::Json({{"Succeeded", true},
                                      {"ChestId", 1},
                                      {"Player", opened},
                                      {"Reward", {{"ChestId", 1}, {"Gold", 40}, {"CardRewards", json::array()}, {"CardRewardChoices", json::array()}}}}));
    }
    void Configure(Tools::ClientOptions& options) const {
        options.server = server.ApiBase();
        options.store = server.FileStoreBase();
    }

private:
    Game::Testing::FakeGameServer server;
};

// A popup's first opening, tapped as a player would after a second at rest, measured as
// BM_FirstOpening measures a page: a card's information panel from the deck page (its second deck
// card), a chest's popup from the battle page's slots (the unlocked chest's opening and the locked
// one's unlocking popup, online against the fake game server), the options button's dropdown, the
// options popup from its entry, the player's own profile and the leaderboard.
void BM_PopupFirstOpening(benchmark::State& state) {
    using Quarrystone::Platform::GameObject;
    using Quarrystone::Platform::SdlEngine;
    const int popup = static_cast<int>(state.range(0));
    static constexpr const char* kPopups[] = {"cardInfo", "chest", "chestUnlock", "optionsDropdown", "options", "profile", "leaderboard"};
    state.SetLabel(kPopups[std::clamp(popup, 0, 6)]);
    std::optional<ChestServer> chests;
    WayThere way;
    std::function<GameObject*(SdlEngine&)> tap;
    std::function<bool(SdlEngine&)> shown;
    switch (popup) {
        case 0:
            way.tap = [](SdlEngine& window) { return &MenuOf(window.engine())->pageButtons[1]->object(); };
            way.standing = [](SdlEngine& window) {
                Game::DeckBuildingSpellTab* spells = DeckSpellsOf(window);
                return OnPage(window, 1) && spells && spells->deckCards.size() > 1;
            };
            tap = [](SdlEngine& window) -> GameObject* { return &DeckSpellsOf(window)->deckCards[1]->object(); };
            shown = [](SdlEngine& window) {
                Game::InfoPanelUI* panel = MenuOf(window.engine())->infoPanel.get();
                return panel && Displayed(panel->disabler.get());
            };
            break;
        case 1:
        case 2:
            chests.emplace();
            way.configure = [&chests](Tools::ClientOptions& options) { chests->Configure(options); };
            tap = [popup](SdlEngine& window) { return OnBattlePage(window, popup == 1 ? "Slot0" : "Slot1"); };
            shown = [popup](SdlEngine& window) {
                Game::MainMenu* menu = MenuOf(window.engine());
                if (popup == 1) {
                    auto* opening = dynamic_cast<Game::ChestRewardPopup*>(menu->chestPopupUI.get());
                    return opening && Displayed(opening->disabler.get());
                }
                auto* unlocking = dynamic_cast<Game::UnlockChestScreen*>(menu->unlockChestPopup.get());
                return unlocking && Displayed(unlocking->myCanvas.get());
            };
            break;
        case 3:
            tap = [](SdlEngine& window) { return OnBattlePage(window, "OptionsButton"); };
            shown = DropdownUnfolded;
            break;
        case 4:
            way.tap = [](SdlEngine& window) { return OnBattlePage(window, "OptionsButton"); };
            way.standing = DropdownUnfolded;
            tap = [](SdlEngine& window) { return Tools::Testing::FindNamed(DropdownOf(window)->dropdownContainer->object(), "Options"); };
            shown = [](SdlEngine& window) {
                auto* options = dynamic_cast<Game::OptionsScreen*>(Game::OptionsUI::instance(window.engine()));
                return options && Displayed(options->disabler.get());
            };
            break;
        case 5:
            tap = [](SdlEngine& window) { return OnBattlePage(window, "ProfileButton"); };
            shown = [](SdlEngine& window) {
                auto* profile = dynamic_cast<Game::PlayerProfileScreen*>(MenuOf(window.engine())->playerProfileUI.get());
                return profile && Displayed(profile->disabler.get());
            };
            break;
        default:
            tap = [](SdlEngine& window) { return OnBattlePage(window, "Leaderboard"); };
            shown = [](SdlEngine& window) {
                Game::LeaderboardUI* board = Game::LeaderboardUI::instance(window.engine());
                return board && Displayed(board->disabler.get());
            };
            break;
    }
    MeasureOpening(state, tap, shown, way);
}
BENCHMARK(BM_PopupFirstOpening)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
