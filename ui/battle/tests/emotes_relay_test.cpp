// Emotes between two clients through the test relay on 127.0.0.1, each with the real battle
// display: a button pressed on one appears as a bubble on the other's opponent side, and an index
// the relay makes up changes nothing there.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "coordinators/game/tests/support/relay_battle_client.h"
#include "coordinators/live/tests/support/relay/test_relay.h"
#include "platform/ui/ui_system.h"
#include "ui/battle/emote_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/emote_staging.h"
#include "ui/battle/gameplay_template.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using State = BattleRelayGameCoordinator::CoordinatorState;

// Nothing here runs by itself. A test enters both clients with Enter, then drives everything
// through Run, which steps alice, then bob, then polls the relay until a condition holds. Messages
// pass through the one shared relay, and the results are read from each client's GameplayHud.
class EmoteRelayTest : public ::testing::Test {
protected:
    EmoteRelayTest() : relay(Options()) { AnswerBattleCalls(server, {"alice", "bob"}); }
    static TestRelay::Options Options() {
        TestRelay::Options options;
        options.turnsAhead = 2;
        options.gameSeed = 55;
        return options;
    }

    // A client with the real display and a registry of twelve emotes, in the battle scene.
    GameplayHud& Enter(RelayBattleClient& client) {
        client.Enter(relay.Token("G"));
        Platform::Engine& engine = client.eng.engine();
        SpriteArtLayout art;
        art.emotes = 12;
        BuildSpriteManager(engine.CreateObject("Sprites"), art);
        Platform::UiSystem::Of(engine).SetScreen({1080.0f, 1920.0f});
        GameplayHud& hud = *engine.Instantiate(GameplayTemplate()).Find<GameplayHud>();
        client.display = hud;
        return hud;
    }
    // A full round passes before the first check, so done is not asked about the state before the
    // call. False means the rounds ran out, which keeps a lost message from hanging the test.
    bool Run(const std::function<bool()>& done, int maxRounds = 20000) {
        for (int round = 0; round < maxRounds; ++round) {
            alice.Step();
            bob.Step();
            relay.Poll();
            Breathe();
            if (done()) return true;
        }
        return false;
    }
    // A Ref to a bubble that is gone tests false, so this counts living bubbles even where the
    // list still holds dead entries.
    static size_t Bubbles(const std::vector<Platform::Ref<Emote>>& list) {
        size_t n = 0;
        for (const auto& e : list) n += e ? 1 : 0;
        return n;
    }

    // Members are built in this order and destroyed in reverse. The clients take the server by
    // reference, so it must come before them.
    FakeGameServer server;
    TestRelay relay;
    RelayBattleClient alice{server, "alice", "T0"};
    RelayBattleClient bob{server, "bob", "T1"};
};

TEST_F(EmoteRelayTest, AnEmotePressedOnOneClientAppearsOnTheOthersOpponentSide) {
    GameplayHud& aliceHud = Enter(alice);
    GameplayHud& bobHud = Enter(bob);
    ASSERT_TRUE(Run([&] { return alice.state() == State::Battling && bob.state() == State::Battling; }));
    ASSERT_TRUE(Run([&] { return aliceHud.context && bobHud.context && aliceHud.context->score.gameRunning; }));
    ASSERT_EQ(aliceHud.emotes->emoteButtons.size(), 12u);

    aliceHud.emotes->OnEmoteSelectionPress();
    aliceHud.emotes->emoteButtons[4]->OnPress();
    // No round runs between the press and this check, so the sender's bubble comes from the press
    // itself and not from a message.
    EXPECT_EQ(Bubbles(aliceHud.emotes->selfActiveEmotes), 1u);
    ASSERT_TRUE(Run([&] { return Bubbles(bobHud.emotes->opponentActiveEmotes) == 1; }, 400));
    const Emote& shown = *bobHud.emotes->opponentActiveEmotes.back();
    EXPECT_FALSE(shown.isSelf);
    EXPECT_EQ(shown.sprite->sprite, SpriteManager::instance(bob.eng.engine())->currentEmotes()[4]);
    EXPECT_EQ(Bubbles(bobHud.emotes->selfActiveEmotes), 0u);
    EXPECT_EQ(Bubbles(aliceHud.emotes->opponentActiveEmotes), 0u) << "the sender hears no echo";

    // Indexes the relay makes up for bob's opponent: past the set, negative, huge.
    const TestRelay::Match* match = relay.match("G");
    ASSERT_NE(match, nullptr);
    const int32_t bobSide = bob->battleRelayConnector()->localPlayerIndex();
    // The match lists its relay clients by side, so bob's side gives the client number to send to.
    const int bobClient = match->clients[static_cast<size_t>(bobSide)];
    ASSERT_GE(bobClient, 0);
    const size_t before = bobHud.emotes->enemyEmoteOrigin->transform().ChildCount();
    for (const uint32_t index : {12u, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
        NetworkMessage emote;
        emote.messageType = NetworkMessage::MessageType::Emote;
        emote.playerIndex = 1 - bobSide;
        emote.lockStepTurnID = 1;
        // An emote's index travels in the gameSeed field. With twelve emotes 12 is the first index
        // past the end, and 0xFFFFFFFF is -1 when read as a signed 32-bit number.
        emote.gameSeed = index;
        relay.Send(bobClient, emote);
    }
    const auto warned = [&] {
        size_t n = 0;
        for (const auto& line : bob.eng.logs().Lines()) n += line.text.find("of the current set; dropped") != std::string::npos;
        return n;
    };
    ASSERT_TRUE(Run([&] { return warned() >= 1; }, 400));
    // The condition is never met, on purpose: 40 more rounds let the other two messages arrive
    // before the warnings are counted, and the false result is ignored.
    Run([] { return false; }, 40);
    EXPECT_EQ(warned(), 1u) << "one warning per battle";
    EXPECT_EQ(bobHud.emotes->enemyEmoteOrigin->transform().ChildCount(), before);
    // Alice's real bubble may or may not have faded by now, so both none and one are accepted.
    EXPECT_LE(Bubbles(bobHud.emotes->opponentActiveEmotes), 1u);
    EXPECT_EQ(bob.state(), State::Battling) << "the battle goes on";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
