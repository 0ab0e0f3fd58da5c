// drovn-client in its window: from the battle page a player opens the options popup through the
// options button's dropdown and closes it, then the own profile with a tap on the avatar, its
// twelve card tiles drawn, and a tap on a card tile; each button lies inside the window.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "presentation/collection.h"
#include "server/tests/support/fake_game_server.h"
#include "tools/drovn_client/client_tool.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/dropdown/menu_widgets.h"
#include "ui/menu/options/options_screen.h"
#include "ui/menu/profile/profile_screen.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools::MenuPopups {
namespace {

namespace fs = std::filesystem;

// The named object at or below `root`, active or not.
Platform::GameObject* Named(Platform::Transform& root, std::string_view name) {
    if (root.object().name() == name) return &root.object();
    for (size_t i = 0; i < root.ChildCount(); ++i)
        if (Platform::GameObject* found = Named(root.Child(i), name)) return found;
    return nullptr;
}

glm::vec2 Centre(Platform::GameObject& object) {
    const auto c = object.Find<Platform::RectTransform>()->WorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

void PushMouse(Platform::SdlEngine& window, Uint32 type, glm::vec2 at) {
    SDL_Event e{};
    e.type = type;
    const int x = static_cast<int>(at.x), y = window.PixelSize().y - static_cast<int>(at.y);
    if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = window.WindowId();
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.windowID = window.WindowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

TEST(MenuPopupsWindow, ThePlayerOpensTheOptionsAndTheOwnProfileFromTheBattlePage) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    std::random_device entropy;
    const fs::path data = fs::temp_directory_path() / ("drovn-popups-" + std::to_string(entropy()));
    Game::Testing::FakeGameServer server;
    ClientOptions options;
    options.dataDir = data;
    options.seed = 3;
    options.offlineServer = server.Settings();
    options.window = true;
    options.windowFrameSeconds = 0.05f;

    enum class Step { Menu, Dropdown, Options, OptionsClosed, Profile, CardTapped, Closed } step = Step::Menu;
    int frames = 0;
    bool insideWindow = true;
    std::optional<glm::vec2> pressed;
    size_t facesDrawn = 0;
    bool cardOpened = false;
    // A click spread over two frames, as the window system sends it; true once released.
    const auto click = [&](Platform::SdlEngine& window, Platform::GameObject& button) {
        if (!pressed) {
            pressed = Centre(button);
            const glm::ivec2 size = window.PixelSize();
            insideWindow = insideWindow && pressed->x > 0 && pressed->y > 0 && pressed->x < size.x && pressed->y < size.y;
            PushMouse(window, SDL_MOUSEMOTION, *pressed);
            PushMouse(window, SDL_MOUSEBUTTONDOWN, *pressed);
            return false;
        }
        PushMouse(window, SDL_MOUSEBUTTONUP, *pressed);
        pressed.reset();
        return true;
    };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        Platform::Engine& engine = window.engine();
        Game::GameMaster* master = Game::GameMaster::instance(engine);
        Game::MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
        auto* page = menu ? dynamic_cast<Game::BattlePage*>(menu->battleScreen.get()) : nullptr;
        auto* popup = dynamic_cast<Game::OptionsScreen*>(Game::OptionsUI::instance(engine));
        auto* profile = menu ? dynamic_cast<Game::PlayerProfileScreen*>(menu->playerProfileUI.get()) : nullptr;
        if (!page || !popup || !profile || !page->object().ActiveInHierarchy() || ++frames < 20) return;
        switch (step) {
            case Step::Menu:
                if (click(window, *Named(page->object().transform(), "OptionsButton"))) step = Step::Dropdown;
                return;
            case Step::Dropdown: {
                // The options button opens its dropdown; its first entry the options popup.
                auto* dropdown = dynamic_cast<Game::OptionsDropdownScreen*>(Game::OptionsDropdownUI::instance(engine));
                // Once it has unfolded: a click while it grows would land beside the entry.
                if (!dropdown || !dropdown->disabler->IsDisplayed() ||
                    dropdown->dropdownContainer->transform().localScale() != glm::vec3(1))
                    return;
                if (click(window, *Named(dropdown->dropdownContainer->object().transform(), "Options"))) step = Step::Options;
                return;
            }
            case Step::Options:
                if (!popup->disabler->IsDisplayed()) return;
                if (click(window, *Named(popup->pageContainer->object().transform(), "Close"))) step = Step::OptionsClosed;
                return;
            case Step::OptionsClosed:
                if (popup->disabler->IsDisplayed()) return;
                if (click(window, *Named(page->object().transform(), "ProfileButton"))) step = Step::Profile;
                return;
            case Step::Profile: {
                if (!profile->disabler->IsDisplayed()) return;
                facesDrawn = 0;
                for (const auto* tiles : {&profile->warriorCards, &profile->spellCards})
                    for (const auto& tile : *tiles) facesDrawn += tile && tile->cardImage && !tile->cardImage->sprite.empty();
                if (click(window, profile->spellCards[2]->object())) step = Step::CardTapped;
                return;
            }
            case Step::CardTapped: {
                // The client's own panel, shown on the tapped card.
                Game::InfoPanelUI* panel = menu->infoPanel.get();
                cardOpened = panel && panel->disabler && panel->disabler->IsDisplayed() &&
                             panel->cardId == profile->spellCards[2]->cardId && panel->cardId != 0;
                SDL_Event e{};
                e.type = SDL_WINDOWEVENT;
                e.window.event = SDL_WINDOWEVENT_CLOSE;
                e.window.windowID = window.WindowId();
                SDL_PushEvent(&e);
                step = Step::Closed;
                return;
            }
            case Step::Closed:
                return;
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    std::error_code ignored;
    fs::remove_all(data, ignored);
    EXPECT_EQ(code, kClientExitRun) << err.str();
    EXPECT_EQ(step, Step::Closed) << err.str();
    EXPECT_TRUE(insideWindow) << "every button clicked lies inside the window";
    EXPECT_EQ(facesDrawn, 12u);
    EXPECT_TRUE(cardOpened) << "the tapped card reached the information panel";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::MenuPopups
