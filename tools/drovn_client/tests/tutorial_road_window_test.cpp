// drovn-client in its window, online against the fake game server, for a new player ("NewPlayer",
// the first tutorial battle at step 0, a spell deck with two empty places): the whole tutorial as
// a person plays it. Both tutorial battles are played through the taps and drags their pointers
// ask for and then won by following their tips (the spawn buttons they light up, the drags they
// show, and, with the mana full, the drovn unit they ask for first); both menu tours are walked by
// taps at their frames;
// the name is typed into the name panel; the tour's last tap ends the tutorial and starts the
// matchmaking of the first ranked battle. The server grants the tutorial's chests, gems and deal
// and keeps the progress it is told; the tutorial is never repaired.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/card_factory.h"
#include "coordinators/game/trainer_game_coordinator.h"
#include "platform/ui/ui_system.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/second_tour_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "tutorial/tutorial_driver.h"
#include "tutorial/ui_pointer.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/spawn_unit_button.h"
#include "ui/menu/login_ui.h"

namespace Quarrystone::Drovn::Tools::TutorialRoadWindow {
namespace {

using Game::Testing::Answer;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using nlohmann::json;
using Tutorial = SharedDataDefinitions::Tutorial;
using Gesture = Game::UIPointer::UIPointerAction;

using Testing::Upgraded;
using Testing::UtcIn;
using Testing::WithChest;

// `seconds` after `now`, the client's clock of the server's time, as the server writes times.
std::string UtcAfter(Platform::UtcTime now, int seconds) {
    return Testing::ServerTimeText(std::chrono::time_point_cast<std::chrono::system_clock::duration>(now) + std::chrono::seconds(seconds));
}

json At(json record, Tutorial tutorial, int32_t step) { return Testing::SecondTourRecords::At(std::move(record), tutorial, step); }

// The first menu tour's records and answers, from the new player's record: the chest awarded and
// unlocking (for a few seconds from the unlock), opened with card 77 new, 77 swapped into the
// deck's first empty place (2), the firebomb and the riflemen upgraded, the second battle's start.
struct FirstTour {
    json start, awarded, opened, swapped, firebomb, riflemen, secondMatch;

    explicit FirstTour(const json& newPlayer) {
        start = At(newPlayer, Tutorial::TutorialFirstMetagame, 10);
        awarded = WithChest(start, {{"Rarity", 9}, {"Tier", 0}, {"IsUnlocking", false}});
        opened = start;
        opened["PlayerProgress"]["Cards"].push_back({{"CardId", 77}, {"Level", 0}, {"Quantity", 1}});
        swapped = opened;
        for (json& deck : swapped["Decks"]) deck["SpellCards"][2] = 77;
        firebomb = Upgraded(swapped, 82);
        riflemen = Upgraded(firebomb, 70);
        secondMatch = At(riflemen, Tutorial::TutorialSecondMatch, 35);
    }

    void Answer(FakeGameServer& server) const {
        using Game::Testing::Answer;
        server.Standing("player/S1/settutorial/3/10", Answer::Json({{"Player", start}}));
        server.Standing("player/S1/tutorialonechest/", Answer::Json(awarded));
        server.Standing("player/S1/settutorial/3/11", Answer::Json({{"Player", awarded}}));
        server.Standing("player/S1/openchest/0/False",
                        Answer::Json({{"Succeeded", true},
                                      {"ChestId", 9},
                                      {"Player", opened},
                                      {"Reward",
                                       {{"ChestId", 9},
                                        {"Gold", 10},
                                        {"CardRewards", {{{"CardId", 77}, {"Rarity", 1}, {"Quantity", 1}, {"NewCard", true}}}}}}}));
        server.Standing("player/S1/swapcard/0/1/77/2", Answer::Json(swapped));
        server.Standing("player/S1/settutorial/3/24", Answer::Json({{"Player", swapped}}));
        server.Standing("player/S1/levelupcard/82/False", Answer::Json({{"Succeeded", true}, {"Player", firebomb}}));
        server.Standing("player/S1/settutorial/3/29", Answer::Json({{"Player", firebomb}}));
        server.Standing("player/S1/levelupcard/70/False", Answer::Json({{"Succeeded", true}, {"Player", riflemen}}));
        server.Standing("player/S1/settutorial/2/35", Answer::Json({{"Player", secondMatch}}));
    }

    // The unlocking asked for at `now` (the server's time): the chest opens a few seconds later.
    void AnswerUnlock(FakeGameServer& server, Platform::UtcTime now) const {
        server.Standing("player/S1/startunlockchest/0",
                        Game::Testing::Answer::Json(
                            WithChest(start, {{"Rarity", 9}, {"Tier", 0}, {"IsUnlocking", true}, {"OpenTargetTime", UtcAfter(now, 6)}})));
    }
};

// A person playing a tutorial battle: the drags and taps its pointers ask for, then the spawn
// buttons its tips light up, when the mana allows.
class TutorialBattlePlayer {
public:
    void Frame(Testing::ClientFrame& f, Game::TutorialDriver& d, Game::GameplayHud& hud, Game::GameSimulationContext& battle) {
        if (dragFrame_ >= 0) {
            Drag(f);
            return;
        }
        if (--wait_ > 0) return;
        const int32_t step = d.completedTutorialActions;
        const bool paused = f.engine().time().Scale() == 0.0f;
        if (d.pointer && d.pointer->currentAction != Gesture::Tap && !paused) {
            // The view is asked to move: the field dragged up (home) or down (to the front).
            const glm::vec2 screen = Platform::UiSystem::Of(f.engine()).ScreenSize();
            const bool home = d.pointer->currentAction == Gesture::SwipeUp;
            from_ = {screen.x * 0.5f, screen.y * (home ? 0.35f : 0.75f)};
            to_ = {screen.x * 0.5f, screen.y * (home ? 0.75f : 0.35f)};
            dragFrame_ = 0;
            ++drags;
            return;
        }
        if (paused && d.pointer) {
            // Only the pointed control is live: a spawn button, a hand card, or the cast spot.
            for (const auto& button : hud.units->spawnButtons)
                if (button->myButton && button->myButton->interactable) return Tap(f, button->object());
            for (const auto& card : hud.hand->cardDisplays)
                if (card->interactable && card->object().ActiveInHierarchy()) return Tap(f, card->object());
            if ((step == 8 || step == 40) && ++castWait_ > 10) {
                castWait_ = 0;
                return Tap(f, d.castFireballPointer->object());
            }
            return;
        }
        if (step != 9 && step != 41) return;
        // Free play: the buttons a tip lights up, when they can be paid; and with the mana full,
        // the drovn unit the tips ask for first (the tank of button 3), as no mana is left unspent.
        // The tips alone do not win: they fall silent while both kinds of unit are on the field and
        // one is on screen, and the bot deploys whenever it has fewer units than the player, so a
        // player who only answered tips would hold the field forever with full mana.
        const float mana = battle.battleServices.manaManager->GetPlayerManaFloat(0);
        const auto affordable = [&](const Game::SpawnUnitButton& button) {
            return mana > static_cast<float>(battle.battleServices.cardFactory->GetCardManaCost(button.unitId, 0));
        };
        for (const auto& button : hud.units->spawnButtons) {
            if (!button->highlightPulse.IsActive() || !affordable(*button)) continue;
            ++tipDeployments;
            return Tap(f, button->object());
        }
        if (mana >= kFullMana && affordable(*hud.units->spawnButtons[kDrovnButton])) {
            ++fullManaDeployments;
            return Tap(f, hud.units->spawnButtons[kDrovnButton]->object());
        }
    }

    int drags = 0, tipDeployments = 0, fullManaDeployments = 0;

private:
    static constexpr float kFullMana = 9.9f;
    static constexpr size_t kDrovnButton = 3;

    void Tap(Testing::ClientFrame& f, Platform::GameObject& at) {
        f.Click(at);
        wait_ = 6;
    }
    // A drag of ten frames, then a rest.
    void Drag(Testing::ClientFrame& f) {
        if (dragFrame_ == 0) f.Press(from_);
        else if (dragFrame_ <= 10) f.MoveTo(from_ + (to_ - from_) * (static_cast<float>(dragFrame_) / 10.0f), true);
        else if (dragFrame_ == 11) f.Release(to_);
        if (++dragFrame_ > 20) dragFrame_ = -1;
    }

    int dragFrame_ = -1, wait_ = 0, castWait_ = 0;
    glm::vec2 from_{0, 0}, to_{0, 0};
};

TEST(TutorialRoadWindowTest, ANewPlayerPlaysTheWholeTutorialToTheFirstRankedBattle) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    Testing::OnlineRules rules;
    Testing::WithSecondTourRules(rules);
    const json meta = json::parse(rules.metaText);
    Testing::AnswerStartUp(server);
    Testing::AnswerPlayer(server, rules, "S1", "p1", 10);

    // A new device's player: the starting cards (copies to spare, gold for the upgrades), the
    // spell deck with two empty places for the tours' new cards.
    json newPlayer = Testing::NewPlayerRecord("p1", meta);
    newPlayer["DisplayName"] = std::string(SharedDataDefinitions::Player::NewPlayerName);
    for (json& card : newPlayer["PlayerProgress"]["Cards"]) card["Quantity"] = 100;
    newPlayer["PlayerProgress"]["Gold"] = 1000;
    newPlayer["PlayerProgress"]["Gems"] = 0;
    newPlayer["PlayerProgress"]["CurrentChests"] = {nullptr, nullptr, nullptr, nullptr};
    for (json& deck : newPlayer["Decks"]) deck["SpellCards"] = {82, 83, 0, 76, 106, 121, 0, 113};
    server.Standing("authenticate", Answer::Json({{"Player", newPlayer}, {"sessionToken", "S1"}, {"LoginResult", "Normal"}}));

    const FirstTour first(newPlayer);
    first.Answer(server);
    // The second tour's records from the first tour's end; its chest unlocks an hour after its
    // unlocking starts (answered again when it is asked for).
    const auto secondTour = [&](Platform::UtcTime now) {
        return Testing::SecondTourRecordsFrom(At(first.riflemen, Tutorial::TutorialSecondMetagame, 42), UtcAfter(now, 3600));
    };
    Testing::SecondTourRecords second = secondTour(std::chrono::time_point_cast<Platform::UtcTicks>(std::chrono::system_clock::now()));
    Testing::AnswerSecondTour(server, second, {.savesWithRecord = true});
    server.Standing("player/S1/settutorial/4/42", Answer::Json({{"Player", second.start}}));
    server.Standing("player/S1/joinbattle/0", Answer::Json(json::object()).After(std::chrono::seconds(30)));

    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 11));
    client.options().frameLimit = 40000;
    // The server's clock is the wall clock, and it runs: each ping answers the time it is asked at
    // (to the second, as the server writes times). The client's clock of the server's time starts
    // again from every ping's answer, so a time fixed at the start would pull it back every 30 s and
    // a chest unlocking late in that span would never open.
    std::string serverTime;
    client.EachFrame([&](Testing::ClientFrame&) {
        if (std::string now = UtcIn(0); now != serverTime) {
            serverTime = std::move(now);
            server.Standing("player/S1/ping", Answer::Json({{"ServerDateTime", serverTime}}));
        }
    });
    TutorialBattlePlayer firstBattle, secondBattle;
    // The tutorial's steps in the order reached, each with the frame it was reached at.
    std::vector<int32_t> steps;
    std::string seen;
    std::vector<bool> battlesWon;
    int settle = 0, nameStage = 0, untilTap = 0;
    bool firstUnlockAnswered = false, secondUnlockAnswered = false, ended = false;
    const auto driverOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::TutorialDriver*>(Game::TutorialUI::instance(f.engine())); };
    const auto loginOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::LoginScreen*>(Game::LoginUI::instance(f.engine())); };
    client.Then(
        "the tutorial's end and the first ranked battle's matchmaking",
        {.until =
             [&](Testing::ClientFrame& f) {
                 Game::TutorialDriver* d = driverOf(f);
                 if (!d) return false;
                 const int32_t step = d->completedTutorialActions;
                 if (steps.empty() || steps.back() != step) {
                     steps.push_back(step);
                     seen += std::to_string(step) + "@" + std::to_string(client.frames()) + " ";
                     settle = 0;
                 }
                 if (!server.RequestsTo("player/S1/joinbattle/0").empty()) {
                     ended = Game::TutorialUI::shared(f.engine()).activeTutorial == Tutorial::None && step == 67;
                     return true;
                 }
                 // The unlockings, answered when they are asked for, on the server's clock.
                 if (step == 13 && !firstUnlockAnswered) {
                     first.AnswerUnlock(server, f.master()->ClientTimeUTC());
                     firstUnlockAnswered = true;
                 }
                 if (step == 45 && !secondUnlockAnswered) {
                     second = secondTour(f.master()->ClientTimeUTC());
                     Testing::AnswerSecondTour(server, second, {.savesWithRecord = true});
                     secondUnlockAnswered = true;
                 }
                 // A battle: played; its end screen closed.
                 if (Game::EndGameUI* end = f.endScreen()) {
                     if (end->closeButtonGroup->object().ActiveInHierarchy() && --untilTap <= 0) {
                         battlesWon.push_back(f.battle() && f.battle()->score.winner == SharedDataDefinitions::WinningPlayer::Player0);
                         f.Click(end->closeButton->object());
                         untilTap = 40;
                     }
                     return false;
                 }
                 auto* trainer = dynamic_cast<Game::TrainerGameCoordinator*>(Game::GameCoordinator::instance(f.engine()));
                 Game::GameSimulationContext* battle = f.battle();
                 Game::GameplayHud* hud = f.hud();
                 if (trainer && trainer->GetTutorialBot() && battle && battle->score.gameRunning && hud) {
                     (step < 10 ? firstBattle : secondBattle).Frame(f, *d, *hud, *battle);
                     return false;
                 }
                 // The menu tours: the name panel, then taps at the frames.
                 if (!f.MenuStands() || f.ClosingCardRelease() || --untilTap > 0) return false;
                 Game::LoginScreen* login = loginOf(f);
                 if (login && login->disabler && login->disabler->ActiveInHierarchy()) {
                     if (++settle < 10) return false;
                     if (nameStage == 0) f.Click(login->usernameField->object());
                     else if (nameStage == 1) f.Type("Vexa");
                     else if (nameStage == 2) f.Click(login->loginLabel->object().transform().parent()->object());
                     ++nameStage;
                     untilTap = 3;
                     return false;
                 }
                 if (!d->darkenFrameContainer || !d->darkenFrameContainer->ActiveInHierarchy() || ++settle < 25) return false;
                 f.ClickAt(Testing::MiddleOf(d->fauxButton->object()));
                 // The reveals move on with every tap: the next after a moment.
                 settle = (step == 18 || step == 54) ? 10 : 0;
                 untilTap = 3;
                 return false;
             },
         .atMost = 39000},
        [](Testing::ClientFrame& f) { f.Quit(); });
    const int code = client.Run();
    seen = "steps (at frames): " + seen;
    ASSERT_EQ(code, kClientExitRun) << seen << "\n" << client.err();
    EXPECT_TRUE(client.Finished()) << seen << "\n" << client.Report();
    EXPECT_TRUE(ended) << seen;
    EXPECT_EQ(battlesWon, (std::vector<bool>{true, true})) << seen;
    EXPECT_GT(firstBattle.drags, 0);
    EXPECT_GT(firstBattle.tipDeployments, 0);
    EXPECT_GT(secondBattle.tipDeployments, 0);
    // The progress the server was told, in order, and never a repair.
    std::vector<std::string> saves;
    for (const auto& request : server.Requests()) {
        EXPECT_EQ(request.path.find("fixtutorial"), std::string::npos) << "the tutorial was repaired: " << request.path;
        if (request.path.find("/settutorial/") != std::string::npos) saves.push_back(request.path.substr(request.path.find("settutorial/")));
    }
    EXPECT_EQ(saves, (std::vector<std::string>{"settutorial/3/10", "settutorial/3/11", "settutorial/3/24", "settutorial/3/29",
                                               "settutorial/2/35", "settutorial/4/42", "settutorial/4/43", "settutorial/4/50",
                                               "settutorial/4/59", "settutorial/4/64", "settutorial/0/200"}));
    const auto names = server.RequestsTo("player/S1/setnamev2");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].Field("newName"), "Vexa");
    for (const char* path : {"player/S1/settutorial/3/10", "player/S1/tutorialonechest/", "player/S1/openchest/0/False",
                             "player/S1/swapcard/0/1/77/2", "player/S1/settutorial/2/35", "player/S1/settutorial/4/42",
                             "player/S1/tutorialtwochest/", "player/S1/openchest/0/True", "purchasedailydeal/S1/2/False/5",
                             "player/S1/swapcard/0/1/79/6", "player/S1/setnamev2", "player/S1/settutorial/0/200"})
        EXPECT_EQ(server.RequestsTo(path).size(), 1u) << path << "; " << seen;
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::TutorialRoadWindow
