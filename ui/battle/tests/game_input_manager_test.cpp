// The game input manager on scripted keys and controllers (the headless controller input).
#include <gtest/gtest.h>

#include "platform/backends/headless/headless_engine.h"
#include "platform/input/controller_input.h"
#include "platform/ui/ui_system.h"
#include "ui/battle/game_input_manager.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Platform::ControllerButton;
using Platform::ControllerEvent;
using Platform::KeyCode;
using Code = ControllerAxisDirectionalCode;

// A ComputedPlayerInputConfig turns each controller binding into an input name, with a suffix that
// says which controller is meant. This test checks those names alone. The fixture tests drive a
// GameInputManager, which keeps one such set of names per player: they post controller events or
// script keys, step the engine so that they take effect, and then ask for state by player index.
TEST(GameInputNamesTest, ButtonsTakeTheSuffixAndAxesLoseTheirDirection) {
    PlayerInputConfig c;
    c.spawnUnit1Button = ControllerButtonCode::A;
    c.spawnUnit2Button = ControllerButtonCode::Back;
    c.selectCard1Axis = Code::DPad_XAxis_POS;
    c.selectCard2Axis = Code::TiggersL_NEG;
    c.moveCameraUpAxis = Code::MouseScrollWheel_NEG;
    c.moveCameraDownAxis = Code::L_YAxis_NEG;
    // Only the last part of an axis code, its direction, is dropped before the suffix is added:
    // DPad_XAxis_POS with "_2" becomes "DPad_XAxis_2", and L_YAxis keeps its own underscore. The
    // member pointer picks the field that each row checks.
    const struct {
        const char* suffix;
        std::string ComputedPlayerInputConfig::*field;
        const char* name;
    } cases[] = {
        {"_1", &ComputedPlayerInputConfig::spawnUnit1Button, "A_1"},
        {"_3", &ComputedPlayerInputConfig::spawnUnit2Button, "Back_3"},
        {"_2", &ComputedPlayerInputConfig::selectCard1Axis, "DPad_XAxis_2"},
        {"_1", &ComputedPlayerInputConfig::selectCard2Axis, "TiggersL_1"},
        {"_4", &ComputedPlayerInputConfig::moveCameraUpAxis, "MouseScrollWheel_4"},
        {"_2", &ComputedPlayerInputConfig::moveCameraDownAxis, "L_YAxis_2"},
        {"_2", &ComputedPlayerInputConfig::playCardButton, "None_2"},   // unbound: a name no input has
    };
    for (const auto& k : cases) EXPECT_EQ(ComputedPlayerInputConfig(c, k.suffix).*k.field, k.name) << k.name;
}

class GameInputManagerTest : public ::testing::Test {
protected:
    GameInputManagerTest() {
        eng.Boot(0);
        PlayerInputConfig p1;
        p1.spawnUnit1Key = KeyCode::Alpha1;
        p1.spawnUnit1Button = ControllerButtonCode::A;
        p1.playCardButton = ControllerButtonCode::X;
        p1.moveCameraUpKey = KeyCode::W;
        p1.selectCard1Axis = Code::DPad_XAxis_NEG;
        // Player 1 starts as a copy of player 0, so both have the same buttons bound and differ
        // there only by controller. The keys and the axis direction set below keep them apart
        // elsewhere.
        PlayerInputConfig p2 = p1;
        p2.spawnUnit1Key = KeyCode::Alpha2;
        p2.moveCameraUpKey = KeyCode::I;
        p2.selectCard1Axis = Code::DPad_XAxis_POS;
        FreeCameraConfig camera;
        camera.moveCameraUpKey = KeyCode::UpArrow;
        camera.raiseCameraKey = KeyCode::R;
        // The configs are set inside the builder, right where the component is added, so the
        // manager has them before its first step.
        manager = eng.engine()
                       .Instantiate([=](Platform::GameObject& o) {
                           auto& m = o.Add<GameInputManager>();
                           m.p1InputConfig = p1;
                           m.p2InputConfig = p2;
                           m.freeCameraConfig = camera;
                       })
                       .Find<GameInputManager>();
        // Device numbers start at 1, like the suffixes. The step lets the manager take in the four
        // controllers before a test posts anything.
        for (int d = 1; d <= 4; ++d) pads().Post(Attach(d));
        eng.Step();
    }
    Platform::ControllerInput& pads() { return Platform::ControllerInput::Of(eng.engine()); }
    static ControllerEvent Attach(int device) {
        ControllerEvent e;
        e.kind = ControllerEvent::Kind::Attached;
        e.device = device;
        e.name = "XBOX " + std::to_string(device);
        return e;
    }
    static ControllerEvent Press(int device, ControllerButton b, bool down) {
        ControllerEvent e;
        e.kind = down ? ControllerEvent::Kind::ButtonDown : ControllerEvent::Kind::ButtonUp;
        e.device = device;
        e.button = b;
        return e;
    }
    static ControllerEvent Axis(int device, Platform::ControllerAxis a, float v) {
        ControllerEvent e;
        e.kind = ControllerEvent::Kind::Axis;
        e.device = device;
        e.axis = a;
        e.value = v;
        return e;
    }
    // All the changes go in as one batch, so keys listed together are pressed or released
    // together.
    void Keys(std::vector<std::pair<KeyCode, bool>> keys) {
        std::vector<Platform::InputEvent> batch;
        for (auto [key, down] : keys) {
            Platform::InputEvent e;
            e.kind = down ? Platform::InputEvent::Kind::KeyDown : Platform::InputEvent::Kind::KeyUp;
            e.key = key;
            batch.push_back(e);
        }
        Platform::UiSystem::Of(eng.engine()).input().Script(std::move(batch));
    }

    // The manager belongs to an object in this engine, so the pointer is good for as long as the
    // engine is.
    Platform::HeadlessEngine eng;
    GameInputManager* manager = nullptr;
};

TEST_F(GameInputManagerTest, UnclaimedPlayerZeroReadsControllerTwoAndPlayerOneControllerOne) {
    // The defaults are crossed: player 0 has the suffix "_2" and player 1 has "_1".
    EXPECT_EQ(manager->p1ComputedInputConfig.spawnUnit1Button, "A_2");
    EXPECT_EQ(manager->p2ComputedInputConfig.spawnUnit1Button, "A_1");
    pads().Post(Press(2, ControllerButton::A, true));
    eng.Step();
    EXPECT_TRUE(manager->GetButtonDown(InputButton::SpawnUnit1, 0));
    EXPECT_TRUE(manager->GetButton(InputButton::SpawnUnit1, 0));
    EXPECT_FALSE(manager->GetButton(InputButton::SpawnUnit1, 1));
    EXPECT_FALSE(manager->GetButton(InputButton::SpawnUnit1, 2)) << "no third player";
    // The button is still held, but the down edge lasts for a single step.
    eng.Step();
    EXPECT_FALSE(manager->GetButtonDown(InputButton::SpawnUnit1, 0));
    pads().Post(Press(2, ControllerButton::A, false));
    eng.Step();
    EXPECT_TRUE(manager->GetButtonUp(InputButton::SpawnUnit1, 0));
}

TEST_F(GameInputManagerTest, BackWithLbOrRbClaimsAControllerAndTheHighestHoldingWins) {
    struct Step {
        std::vector<std::pair<int, std::vector<ControllerButton>>> held;
        const char* p0;
        const char* p1;
    };
    using B = ControllerButton;
    // Claims last from row to row. LB claims for player 0 and RB for player 1, so in the third row
    // controllers 1 and 4 compete for player 0, 4 wins, and player 1 keeps "_3" from the row
    // before.
    const std::vector<Step> steps = {
        {{{3, {B::Back, B::LB}}}, "_3", "_1"},
        {{{3, {B::Back, B::RB}}}, "_3", "_3"},   // both players on controller 3
        {{{1, {B::Back, B::LB}}, {4, {B::Back, B::LB}}}, "_4", "_3"},
        {{{2, {B::Back}}}, "_4", "_3"},   // Back alone claims nothing
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        for (const auto& [pad, buttons] : steps[i].held)
            for (B b : buttons) pads().Post(Press(pad, b, true));
        eng.Step();
        EXPECT_EQ(manager->playerInputSuffix[0], steps[i].p0);
        EXPECT_EQ(manager->playerInputSuffix[1], steps[i].p1);
        // The computed names must follow the new suffix in the same step, or presses would still
        // be read from the old controller.
        EXPECT_EQ(manager->p1ComputedInputConfig.spawnUnit1Button, std::string("A") + steps[i].p0);
        EXPECT_EQ(manager->p2ComputedInputConfig.spawnUnit1Button, std::string("A") + steps[i].p1);
        for (const auto& [pad, buttons] : steps[i].held)
            for (B b : buttons) pads().Post(Press(pad, b, false));
        // The buttons are released and one step passes, so that a combination held in this row
        // cannot claim again in the next.
        eng.Step();
    }
}

TEST_F(GameInputManagerTest, AnUnboundEntryIsLeftAsItWas) {
    pads().Post(Press(2, ControllerButton::A, true));
    eng.Step();
    ASSERT_TRUE(manager->GetButton(InputButton::SpawnUnit1, 0));
    // The binding is removed while the button is held. The release that follows is therefore not
    // seen, and the entry keeps its last value.
    manager->p1InputConfig.spawnUnit1Button = ControllerButtonCode::None;
    pads().Post(Press(2, ControllerButton::A, false));
    eng.Step(2);
    EXPECT_TRUE(manager->GetButton(InputButton::SpawnUnit1, 0)) << "None: polling leaves the entry";
    // This button was unbound from the start, so its entry still has the initial false.
    EXPECT_FALSE(manager->GetButton(InputButton::SpawnUnit2, 0));
}

TEST_F(GameInputManagerTest, HeldCameraKeysFollowTheFreeCameraAndPressesEachPlayersOwnKeys) {
    Keys({{KeyCode::W, true}});
    eng.Step();
    EXPECT_TRUE(manager->GetKeyDown(InputKey::MoveCameraUp, 0)) << "pressed: player 0's own key";
    EXPECT_FALSE(manager->GetKeyDown(InputKey::MoveCameraUp, 1));
    // For camera moves GetKeyDown reads the player's own binding and GetKey the free camera's. W
    // is held here, but the free camera moves up with UpArrow.
    EXPECT_FALSE(manager->GetKey(InputKey::MoveCameraUp, 0)) << "held: the free camera's key";
    Keys({{KeyCode::UpArrow, true}, {KeyCode::R, true}, {KeyCode::Alpha2, true}});
    eng.Step();
    EXPECT_TRUE(manager->GetKey(InputKey::MoveCameraUp, 0));
    // The free camera's keys are shared, so both players see them held, while an index past them
    // gets false.
    EXPECT_TRUE(manager->GetKey(InputKey::MoveCameraUp, 1));
    EXPECT_TRUE(manager->GetKey(InputKey::RaiseCamera, 1));
    EXPECT_FALSE(manager->GetKey(InputKey::MoveCameraUp, 2));
    // Keys other than the camera's are read from the player's own binding when held as well, so
    // Alpha2 counts for player 1 alone.
    EXPECT_TRUE(manager->GetKey(InputKey::SpawnUnit1, 1));
    EXPECT_FALSE(manager->GetKey(InputKey::SpawnUnit1, 0));
    Keys({{KeyCode::Alpha2, false}});
    eng.Step();
    EXPECT_TRUE(manager->GetKeyUp(InputKey::SpawnUnit1, 1));
}

TEST_F(GameInputManagerTest, AxisDirectionsFollowTheBindingAndOtherPlayersReadPlayerOne) {
    using Platform::ControllerAxis;
    // No controller has been claimed, so player 0 reads device 2 and player 1 reads device 1.
    pads().Post(Axis(2, ControllerAxis::DPad_XAxis, -1.0f));   // player 0's controller, left
    pads().Post(Axis(1, ControllerAxis::DPad_XAxis, 0.5f));    // player 1's, right
    eng.Step();
    // GetAxis gives the raw value with its sign, whatever direction is bound, and 0 for a player
    // that does not exist.
    EXPECT_EQ(manager->GetAxis(InputAxis::SelectCard1, 0), -1.0f);
    EXPECT_EQ(manager->GetAxis(InputAxis::SelectCard1, 1), 0.5f);
    EXPECT_EQ(manager->GetAxis(InputAxis::SelectCard1, 3), 0.0f);
    // Here the sign has to match the binding: -1.0 fits player 0's NEG, and 0.5 fits player 1's
    // POS.
    EXPECT_TRUE(manager->GetAxisDirectionalPressed(InputAxis::SelectCard1, 0)) << "bound to the negative direction";
    EXPECT_TRUE(manager->GetAxisDirectionalPressed(InputAxis::SelectCard1, 1));
    EXPECT_TRUE(manager->GetAxisDirectionalPressed(InputAxis::SelectCard1, 5)) << "reads player 1's table, positive";
    EXPECT_FALSE(manager->GetAxisDirectionalPressed(InputAxis::SelectCard2, 0));
    EXPECT_EQ(manager->GetInputCodeFromInputAxis(InputAxis::SelectCard1, 0), Code::DPad_XAxis_NEG);
    EXPECT_EQ(manager->GetInputCodeFromInputAxis(InputAxis::PlayCard, 0), Code::None) << "not an axis entry";
    // Unlike the pressed check above, which falls back to player 1's table, the code lookup gives
    // None for other players.
    EXPECT_EQ(manager->GetInputCodeFromInputAxis(InputAxis::SelectCard1, 2), Code::None);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
