#pragma once
// What the clan's window tests share (the page's, the hub's and the card requests'): the client's
// menu scene with the real clan page on the test's backend, stepped 50 ms a frame, and the fake
// chat server the player's clan chat talks to.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "coordinators/live/tests/support/fake_chat_server.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/clan/page/clan_page.h"
#include "ui/clan/page/clan_page_template.h"
#include "ui/clan/page/tests/support/clan_online_fixture.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/menu/menu_kit.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {

class ClanWindowTest : public MenuSceneTest {
protected:
    // cardView: the card request picker's tiles (none: the page's plain ones).
    explicit ClanWindowTest(DonationCardViewDescription cardView = {})
        : MenuSceneTest(
              [cardView](ClientKit& kit) {
                  PutMainMenu(kit);
                  kit.menuScreens.clan = ClanPageScreen(cardView);
              },
              {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {
        chat.sessionToken = "session-1";
        for (int i = 0; i < 200 && !menu().clanScreen; ++i) screen.Step(1, 0.05f);
    }
    PlayerModelCoordinator& pmc() { return *GameMaster::instance(screen.engine())->pmc; }
    ClanPage& page() { return dynamic_cast<ClanPage&>(*menu().clanScreen); }
    ClanHub& hub() { return dynamic_cast<ClanHub&>(*page().clanHub); }
    MainMenu& Menu() { return dynamic_cast<MainMenu&>(menu()); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            screen.Step(1, 0.05f);
            chat.Pump();
        }
    }
    // Frames until the predicate holds; with `realMs`, real time passes between them for the
    // loopback servers.
    bool StepUntil(const std::function<bool()>& done, int frames = 400, int realMs = 0) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
            if (realMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(realMs));
        }
        return done();
    }
    // The player on the chat server, once connected.
    void ConnectChat() {
        pmc().GotClanChatToken(chat.Token(), "session-1");
        ASSERT_TRUE(StepUntil([&] { return pmc().ClanChatIsAvailable(); }));
    }
    // The footer's clan button, once the menu takes presses.
    void OpenPage() {
        for (int i = 0; i < 100 && screen.engine().time().UnscaledNow() < Menu().startTime + Menu().startDelay; ++i) Step();
        screen.Click("Footer/ClanButton");
        Step(40);
    }
    std::vector<SharedDataDefinitions::ClanMessage> Sent(SharedDataDefinitions::ClanMessageType type) {
        return Testing::ChatMessagesOf(chat, type);
    }

    Testing::FakeChatServer chat;
};

}  // namespace Quarrystone::Drovn::Game::ScreenTesting
