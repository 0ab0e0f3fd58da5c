// drovn-client in its window, online against the fake game server: the player taps an unlocked
// chest on the battle page; the chest drops and opens in placeholder art while the open request
// is answered; clicks reveal the gold, then a card whose face is drawn, then a draft pick made by
// clicking an option; the last click closes the popup and sends the pick.
//
// SDL's dummy video driver unless SDL_VIDEODRIVER names one (scripts/test names x11 on its
// virtual display); the software renderer.

#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/shop/chest_popup/chest_reward_popup.h"
#include "ui/testing/sdl_events.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools::ChestPopupWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;
namespace ScreenTesting = Game::ScreenTesting;

json Card(int id, int rarity, int quantity) {
    return {{"CardId", id}, {"Rarity", rarity}, {"Quantity", quantity}, {"NewCard", false}};
}

TEST(ChestPopupWindowTest, AnOpenedChestRevealsGoldACardAndADraftPickByClicks) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    const Testing::OnlineRules rules;
    Testing::AnswerStartUp(server);
    Answer login = Testing::AnswerPlayer(server, rules, "S1", "p1", 10);
    json reply = json::parse(login.reply.body);
    json& progress = reply["Player"]["PlayerProgress"];
    progress["Gold"] = 500;
    progress["CurrentChests"] = {{{"Rarity", 1}, {"Tier", 0}, {"IsUnlocking", true}, {"OpenTargetTime", "2020-01-01T00:00:00Z"}},
                                 nullptr, nullptr, nullptr};
    server.Standing("authenticate", Answer::Json(reply));
    json opened = reply["Player"];
    opened["PlayerProgress"]["Gold"] = 540;
    opened["PlayerProgress"]["CurrentChests"] = {nullptr, nullptr, nullptr, nullptr};
    const std::string open = "player/S1/openchest/0/False", draft = "player/S1/draftselection";
    server.Standing(open, Answer::Json({{"Succeeded", true},
                                        {"ChestId", 1},
                                        {"Player", opened},
                                        {"Reward",
                                         {{"ChestId", 1},
                                          {"Gold", 40},
                                          {"CardRewards", {Card(52, 0, 2)}},
                                          {"CardRewardChoices", {{Card(80, 0, 1)}, {Card(74, 0, 1)}}}}}}));
    server.Standing(draft, Answer::Json({{"Player", opened}}));

    TempFolder data;
    ClientOptions options = Testing::WindowOptions(data.path(), server, 8);
    enum class Step { Menu, Dealt, Gold, Card, Draft, Picked, Closed, Done } step = Step::Menu;
    int settle = 0, frames = 0;
    std::string goldName;
    bool faceDrawn = false, shownOnOpen = false;
    const auto quit = [] {
        SDL_Event event{.type = SDL_QUIT};
        SDL_PushEvent(&event);
    };
    options.afterWindowFrame = [&](Platform::SdlEngine& window) {
        if (++frames == 6000) quit();
        Game::GameMaster* master = Game::GameMaster::instance(window.engine());
        Game::MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
        auto* popup = menu ? dynamic_cast<Game::ChestRewardPopup*>(menu->chestPopupUI.get()) : nullptr;
        if (!menu || !menu->battleScreen || !popup) return;
        Platform::GameObject& panel = *popup->disabler->disabler;
        const auto tap = [&] { ScreenTesting::PushClick(window, Testing::MiddleOf(panel)); };
        // Still turning or counting: the next click waits.
        const bool resting = !popup->cardFlipping && !popup->chestOpening && !popup->chestDropping && !popup->waitingForReward &&
                             !popup->autoFlipPending;
        switch (step) {
            case Step::Menu: {
                if (!menu->socialAuthDone || ++settle < 10) return;
                Platform::GameObject* slot = Testing::FindNamed(menu->battleScreen->object(), "Slot0");
                if (!slot || settle % 30 != 10) return;
                ScreenTesting::PushClick(window, Testing::MiddleOf(*slot));
                if (popup->disabler->IsDisplayed()) {
                    shownOnOpen = popup->chestDropping || popup->chestOpening || !popup->faceDownCards.empty();
                    step = Step::Dealt;
                }
                return;
            }
            case Step::Dealt:
                if (!resting || popup->faceDownCards.size() != 3 || ++settle % 10 != 0) return;
                tap();
                step = Step::Gold;
                return;
            case Step::Gold:
                if (!popup->goldDisplayed) {
                    if (resting && popup->faceDownCards.size() == 3 && ++settle % 40 == 0) tap();   // a click not yet delivered
                    return;
                }
                if (!resting || ++settle % 10 != 0) return;
                goldName = popup->cardNameLabel->text();
                tap();
                step = Step::Card;
                return;
            case Step::Card: {
                if (!popup->cardDiff.empty() || !resting || ++settle % 10 != 0) return;
                const Platform::Texture shot = window.Screenshot();
                const glm::vec2 face = Testing::MiddleOf(popup->cardFace->object());
                const glm::vec2 corner{4, 4};
                const auto at = [&](glm::vec2 p) { return shot.PixelAt(static_cast<int>(p.x), shot.height - 1 - static_cast<int>(p.y)); };
                faceDrawn = at(face) != at(corner);
                tap();
                step = Step::Draft;
                return;
            }
            case Step::Draft: {
                if (!popup->draftSelectionPending || popup->draftChoiceButtons.size() != 2) return;
                if (!popup->draftChoiceButtons[1] || !popup->draftChoiceButtons[1]->button->interactable || ++settle % 10 != 0) return;
                ScreenTesting::PushClick(window, Testing::MiddleOf(popup->draftChoiceButtons[1]->object()));
                step = Step::Picked;
                return;
            }
            case Step::Picked:
                if (popup->draftSelectionPending || !resting || !popup->cardDiff.empty() || ++settle % 10 != 0) return;
                tap();
                step = Step::Closed;
                return;
            case Step::Closed:
                if (popup->disabler->IsDisplayed()) {
                    if (resting && ++settle % 40 == 0) tap();
                    return;
                }
                if (server.RequestsTo(draft).empty() && ++settle < 400) return;
                step = Step::Done;
                quit();
                return;
            case Step::Done:
                return;
        }
    };
    std::ostringstream out, err;
    const int code = RunClient(options, out, err);
    ASSERT_EQ(code, kClientExitRun) << err.str();
    ASSERT_EQ(step, Step::Done) << "stopped at step " << static_cast<int>(step) << " after " << frames << " frames";
    EXPECT_TRUE(shownOnOpen);
    EXPECT_EQ(server.RequestsTo(open).size(), 1u);
    EXPECT_EQ(goldName, "Gold");
    EXPECT_TRUE(faceDrawn);
    const auto sent = server.RequestsTo(draft);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Field("draftChoices"), "[[1]]");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::ChestPopupWindow
