#pragma once
// What the tests of drovn-client's window share: the drivers they run on, a window run's options
// against the fake game server, where an element lies on the screen, and ClientWindow, a driver
// that works the client's window as a person would, step by step, each step waiting a bounded
// number of frames for what it needs.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <glm/vec2.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "platform/ui/rect_transform.h"
#include "server/tests/support/fake_game_server.h"
#include "tools/drovn_client/client_tool.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/collection/runes/rune_selection_screen.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/card_release_popup.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/testing/screen.h"
#include "ui/testing/sdl_events.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools::Testing {

// SDL's dummy video and audio drivers unless the run names others (scripts/test: x11 on a virtual
// display), and the software renderer, read back pixel for pixel.
inline void UseWindowDrivers() {
    Game::ScreenTesting::UseTestDrivers();
    setenv("SDL_RENDER_DRIVER", "software", 1);
}

// A run of the client in its window, online against the fake game server, keeping its data in
// `data`, on frames of 50 ms.
inline ClientOptions WindowOptions(const std::filesystem::path& data, const Game::Testing::FakeGameServer& server,
                                   uint64_t seed) {
    ClientOptions options;
    options.dataDir = data;
    options.seed = seed;
    options.window = true;
    options.windowFrameSeconds = 0.05f;
    options.server = server.ApiBase();
    options.store = server.FileStoreBase();
    return options;
}

// A run of the client in its window, offline (the demonstration player) with the fake game
// server's settings, keeping its data in `data`, on frames of 50 ms.
inline ClientOptions OfflineWindowOptions(const std::filesystem::path& data, const Game::Testing::FakeGameServer& server,
                                          uint64_t seed) {
    ClientOptions options;
    options.dataDir = data;
    options.seed = seed;
    options.offlineServer = server.Settings();
    options.window = true;
    options.windowFrameSeconds = 0.05f;
    return options;
}

// A click over two frames, as a person's: the move and the press at one frame, the release at
// the next (a frame hook calls Release first and does nothing else when it released).
class WindowClick {
public:
    void At(Platform::SdlEngine& window, glm::vec2 at) {
        at_ = at;
        Game::ScreenTesting::PushMouseMove(window, at);
        Game::ScreenTesting::PushMouse(window, true, at);
        pressed_ = true;
    }
    bool Release(Platform::SdlEngine& window) {
        if (!pressed_) return false;
        Game::ScreenTesting::PushMouse(window, false, at_);
        pressed_ = false;
        return true;
    }

private:
    glm::vec2 at_{};
    bool pressed_ = false;
};

// The middle of an element's rectangle, in window pixels from the bottom left.
inline glm::vec2 MiddleOf(Platform::GameObject& object) {
    const auto c = Platform::RectOf(object).WorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// The named object at or below `root`, active or not.
inline Platform::GameObject* FindNamed(Platform::GameObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    Platform::Transform& t = root.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i)
        if (Platform::GameObject* found = FindNamed(t.Child(i).object(), name)) return found;
    return nullptr;
}

// The node below `root` by its names from `root`'s children down, "A/B/C" (a C whose parent is a B
// that is a child of `root`'s child A), active or not; null when a name is missing.
inline Platform::GameObject* ChildAt(Platform::GameObject& root, std::string_view path) {
    Platform::GameObject* at = &root;
    while (at && !path.empty()) {
        const std::string_view name = path.substr(0, path.find('/'));
        path.remove_prefix(std::min(path.size(), name.size() + 1));
        Platform::GameObject* next = nullptr;
        for (size_t i = 0; i < at->transform().ChildCount() && !next; ++i)
            if (at->transform().Child(i).object().name() == name) next = &at->transform().Child(i).object();
        at = next;
    }
    return at;
}

// The new card's release popup a fresh menu may show first: while it is pending, every third frame
// a tap beside the card ends its arrival, then a click on its button closes it. True while it is
// pending: the caller's frame does nothing else.
inline bool ClosingCardRelease(Platform::SdlEngine& window, WindowClick& clicks, int frames) {
    auto* release = dynamic_cast<Game::CardReleaseScreen*>(Game::CardReleasePopup::instance(window.engine()));
    if (!release || !release->pendingNewCardReleasePopup) return false;
    if (frames % 3 != 0 || !release->button) return true;
    clicks.At(window, release->button->interactable ? MiddleOf(release->button->object()) : glm::vec2{8, 480});
    return true;
}

// One run of the client in its window, worked through a list of steps. Each step waits, a frame
// at a time, until its frames and its condition are met, then acts once in that frame; the next
// step starts at the next frame. A step that waits longer than its bound fails the test, naming
// what it waited for and after how many frames, and ends the run. The frame in which a click's
// button comes up does nothing else and counts for no step (a person's click takes two frames).
//
//   Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 3));
//   client.ToMenu()
//       .Footer(1)
//       .Then("the deck page settled", {.atLeast = 40}, [&](Testing::ClientFrame& f) { page = f.menu()->currentPage; })
//       .CloseWindow();
//   ASSERT_EQ(client.Run(), kClientExitRun) << client.err();
//   EXPECT_TRUE(client.Finished()) << client.Report();
class ClientWindow;

// A frame of the client's window, as a step sees it: what the client shows, and a person's input.
class ClientFrame {
public:
    Platform::SdlEngine& window;

    Platform::Engine& engine() const { return window.engine(); }
    Game::GameMaster* master() const { return Game::GameMaster::instance(engine()); }
    Game::PlayerModelCoordinator* pmc() const {
        Game::GameMaster* m = master();
        return m ? m->pmc.get() : nullptr;
    }
    // The main menu once it is made, else null.
    Game::MainMenu* menu() const {
        Game::PlayerModelCoordinator* p = pmc();
        return p ? dynamic_cast<Game::MainMenu*>(p->mainMenu.get()) : nullptr;
    }
    // The main menu a second after it started, when it stands and takes swipes and presses.
    bool MenuStands() const {
        Game::MainMenu* m = menu();
        return m && engine().time().UnscaledNow() >= m->startTime + m->startDelay + 1;
    }
    // The battle under way (its simulation), else null; the battle display once made, else null.
    Game::GameSimulationContext* battle() const {
        Game::GameCoordinator* coordinator = Game::GameCoordinator::instance(engine());
        return coordinator ? coordinator->gameSimulationContext.get() : nullptr;
    }
    Game::GameplayHud* hud() const {
        Game::PlayerModelCoordinator* p = pmc();
        return p ? dynamic_cast<Game::GameplayHud*>(p->gameplayUI.get()) : nullptr;
    }
    // The battle's end screen while it shows, else null.
    Game::EndGameUI* endScreen() const {
        Game::GameplayHud* h = hud();
        return h && h->endOfBattle->EndGameShown() ? h->endOfBattle->endGameUI->Find<Game::EndGameUI>() : nullptr;
    }
    // The frames this step has counted, this one included.
    int frames() const { return frames_; }

    // Nodes by path (ui/testing/screen.h's paths), in the client's scenes.
    Platform::GameObject& Find(std::string_view path) const { return Game::ScreenTesting::FindByPath(engine(), path); }
    Platform::GameObject* TryFind(std::string_view path) const { return Game::ScreenTesting::TryFindByPath(engine(), path); }

    // A person's click at the middle of an element or at a point: the move and the press now, the
    // release at the next frame.
    void Click(Platform::GameObject& at) { ClickAt(MiddleOf(at)); }
    void ClickAt(glm::vec2 at) { clicks_.At(window, at); }
    // The button pressed at a point (the pointer moved there first) and held; let go.
    void Press(glm::vec2 at) {
        Game::ScreenTesting::PushMouseMove(window, at);
        Game::ScreenTesting::PushMouse(window, true, at);
    }
    void Release(glm::vec2 at) { Game::ScreenTesting::PushMouse(window, false, at); }
    // The pointer moved to a point, the button held or not.
    void MoveTo(glm::vec2 at, bool held = false) { Game::ScreenTesting::PushMouseMove(window, at, held); }
    // A click whose move, press and release all arrive at the next frame.
    void QuickClick(Platform::GameObject& at) { QuickClickAt(MiddleOf(at)); }
    void QuickClickAt(glm::vec2 at) { Game::ScreenTesting::PushClick(window, at); }
    // Text typed to the focused field; a key pressed and released, both at the next frame.
    void Type(std::string_view text) { Game::ScreenTesting::PushText(window, text); }
    void Key(Platform::KeyCode key) {
        Game::ScreenTesting::PushKey(window, true, key);
        Game::ScreenTesting::PushKey(window, false, key);
    }
    // Whether a point lies inside the window.
    bool Inside(glm::vec2 at) const {
        const glm::ivec2 size = window.PixelSize();
        return at.x > 0 && at.y > 0 && at.x < size.x && at.y < size.y;
    }

    // The window as drawn; a pixel of it from the bottom-left corner.
    Platform::Texture Screenshot() const { return window.Screenshot(); }
    Game::ScreenTesting::Rgb Pixel(int x, int y) const { return Game::ScreenTesting::PixelAt(Screenshot(), x, y); }

    // The new card's release popup a fresh menu may show first, closed as a person does (see
    // ClosingCardRelease): true while it is still pending.
    bool ClosingCardRelease() { return Testing::ClosingCardRelease(window, clicks_, frames_); }

    // The run ends here as a person ends it, closing the window (or quitting): the steps left are
    // not taken, and the run counts as finished.
    void CloseWindow() {
        Game::ScreenTesting::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
        ended_ = true;
    }
    void Quit() {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
        ended_ = true;
    }

private:
    friend class ClientWindow;
    ClientFrame(Platform::SdlEngine& w, WindowClick& clicks, int frames) : window(w), clicks_(clicks), frames_(frames) {}
    WindowClick& clicks_;
    int frames_;
    bool ended_ = false;
};

// A step's frame bound where it waits through a whole battle: its loading, its gates, its end.
inline constexpr int kBattleFrames = 8000;

class ClientWindow {
public:
    using Action = std::function<void(ClientFrame&)>;
    using Condition = std::function<bool(ClientFrame&)>;
    // What a step waits for: at least `atLeast` frames, then `until` (none: nothing more), at most
    // `atMost` frames; past that it fails the test, unless `orGoOn`, when it acts all the same.
    struct Wait {
        int atLeast = 0;
        Condition until{};
        int atMost = 3000;
        bool orGoOn = false;
    };

    // The run's options; the driver takes their frame hook.
    explicit ClientWindow(ClientOptions options) : options_(std::move(options)) {}
    ClientWindow(const ClientWindow&) = delete;
    ClientWindow& operator=(const ClientWindow&) = delete;

    ClientOptions& options() { return options_; }

    // Every frame, before the steps and the click's release (a server's pump, what a frame shows).
    ClientWindow& EachFrame(Action each) {
        each_.push_back(std::move(each));
        return *this;
    }
    // A step: `what` names what it waits for in a failure.
    ClientWindow& Then(std::string what, Wait wait, Action action = {}) {
        steps_.push_back({std::move(what), std::move(wait), std::move(action)});
        return *this;
    }
    ClientWindow& When(std::string what, Condition until, Action action = {}) {
        return Then(std::move(what), {.until = std::move(until)}, std::move(action));
    }
    // The main menu standing (and `also`), its card release popup closed.
    ClientWindow& ToMenu(Condition also = {}, Action action = {}) {
        return Then("the main menu standing, its card release popup closed",
                    {.until = [also = std::move(also)](ClientFrame& f) {
                        if (!f.MenuStands() || (also && !also(f))) return false;
                        return !f.ClosingCardRelease();
                    }},
                    std::move(action));
    }
    // A click on the footer's button of a page (0 shop … 4 challenges).
    ClientWindow& Footer(int page) {
        return Then("the footer's button of page " + std::to_string(page), {},
                    [page](ClientFrame& f) { f.Click(f.menu()->pageButtons[static_cast<size_t>(page)]->object()); });
    }
    // A battle to its end screen, `inBattle` playing each of its frames (the way in, the play) and
    // saying whether the battle is under way; then the end screen hurried through its sequence at
    // four times its pace, so that the program's own leaving (seconds of real time after the
    // battle's end) waits for the click; at its close button the pace comes back and `atClose` acts.
    ClientWindow& HurriedEndScreen(std::string what, Condition inBattle, Action atClose) {
        Then(std::move(what),
             {.until = [inBattle = std::move(inBattle)](ClientFrame& f) { return inBattle(f) && f.endScreen(); }, .atMost = kBattleFrames},
             [](ClientFrame& f) { f.engine().time().SetScale(4.0f); });
        return When(
            "the end screen's close button",
            [](ClientFrame& f) { return f.endScreen() && f.endScreen()->closeButtonGroup->object().ActiveInHierarchy(); },
            [atClose = std::move(atClose)](ClientFrame& f) {
                f.engine().time().SetScale(1.0f);
                atClose(f);
            });
    }
    ClientWindow& CloseWindow() {
        return Then("the window closed", {}, [](ClientFrame& f) { f.CloseWindow(); });
    }
    ClientWindow& Quit() {
        return Then("the run quit", {}, [](ClientFrame& f) { f.Quit(); });
    }

    // Runs the client through the steps; its exit code.
    int Run() {
        options_.afterWindowFrame = [this](Platform::SdlEngine& window) { Frame(window); };
        std::ostringstream out, err;
        const int code = RunClient(options_, out, err);
        out_ = out.str();
        err_ = err.str();
        return code;
    }
    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }
    // Every step taken, or the run ended by a step's close.
    bool Finished() const { return ended_ || next_ == steps_.size(); }
    int frames() const { return frames_; }
    // Where the run stopped short, if it did.
    std::string Report() const {
        if (Finished()) return "every step taken";
        return "stopped waiting for " + steps_[next_].what + " (step " + std::to_string(next_ + 1) + " of " +
               std::to_string(steps_.size()) + ") after " + std::to_string(stepFrames_) + " of its frames, " +
               std::to_string(frames_) + " in all\n" + err_;
    }

private:
    struct Step {
        std::string what;
        Wait wait;
        Action action;
    };

    void Frame(Platform::SdlEngine& window) {
        ++frames_;
        ClientFrame frame(window, clicks_, stepFrames_);
        Advance(frame);
        ended_ = ended_ || frame.ended_;
    }

    void Advance(ClientFrame& frame) {
        for (Action& each : each_) each(frame);
        if (clicks_.Release(frame.window) || Finished() || failed_ || frame.ended_) return;
        Step& step = steps_[next_];
        frame.frames_ = ++stepFrames_;
        const bool ready = stepFrames_ >= step.wait.atLeast && (!step.wait.until || step.wait.until(frame));
        if (frame.ended_ || (!ready && stepFrames_ < step.wait.atMost)) return;
        if (!ready && !step.wait.orGoOn) {
            ADD_FAILURE() << "waited " << stepFrames_ << " frames for " << step.what << " (step " << next_ + 1 << " of "
                          << steps_.size() << ")";
            failed_ = true;
            frame.Quit();
            frame.ended_ = false;
            return;
        }
        if (step.action) step.action(frame);
        ++next_;
        stepFrames_ = 0;
    }

    ClientOptions options_;
    std::vector<Action> each_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    int stepFrames_ = 0;
    int frames_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    WindowClick clicks_;
    std::string out_, err_;
};

// The battle page when the menu shows it ready for a battle (no battle under way), else null.
inline Game::BattlePage* PageReadyForBattle(const ClientFrame& f) {
    Game::PlayerModelCoordinator* pmc = f.pmc();
    Game::MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    auto* page = menu ? dynamic_cast<Game::BattlePage*>(menu->battleScreen.get()) : nullptr;
    if (!page || !f.master()->okToLoadBattle || !page->object().ActiveInHierarchy() || Game::GameCoordinator::instance(f.engine()))
        return nullptr;
    return page;
}

// The rune screen's battle button while the screen waits for it (its help page's close button
// while that shows), else null.
inline Platform::Button* RuneScreenBattleButton(const ClientFrame& f) {
    Game::PlayerModelCoordinator* pmc = f.pmc();
    Game::MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    auto* runes = dynamic_cast<Game::RuneSelectionScreen*>(menu ? menu->runeSelectionUI.get() : nullptr);
    if (!runes || !runes->popupHandler || !runes->popupHandler->IsDisplayed()) return nullptr;
    // The help page shows over the screen at its first opening: closed first.
    if (runes->helpDisabler && runes->helpDisabler->IsDisplayed()) return runes->helpDisabler->disabler->FindInChildren<Platform::Button>();
    if (!runes->battleButtonComponent->interactable) return nullptr;
    return runes->battleButtonComponent.get();
}

// A person's way into a battle from the menu: the battle page's button after a moment on the
// page, then the rune screen's when it opens. Called at each frame of a step until the battle runs.
class BattleByHand {
public:
    void Step(ClientFrame& f) {
        if (Platform::Button* runes = RuneScreenBattleButton(f)) {
            f.Click(runes->object());
        } else if (Game::BattlePage* page = PageReadyForBattle(f); page && ++menuFrames_ % 10 == 0) {
            // A moment on the menu first, as a person takes.
            f.Click(page->battleButton->object());
        }
    }

private:
    int menuFrames_ = 0;
};

}  // namespace Quarrystone::Drovn::Tools::Testing
