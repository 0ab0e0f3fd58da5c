/*
 * Runs ControllerInput on a headless engine: a test scripts batches of events, steps a frame for
 * each and checks what the queries return. The small helpers build the events. The name test needs
 * no engine, because Parse is static.
 */
#include <gtest/gtest.h>

#include "platform/backends/headless/headless_engine.h"
#include "platform/input/controller_input.h"
#include "platform/ui/ui_system.h"

namespace Quarrystone::Platform {
namespace {

using Kind = ControllerEvent::Kind;

// Fields not set keep the defaults of ControllerEvent, so each helper below fills in only what
// Apply reads for its kind.
ControllerEvent Event(Kind kind, int device) {
    ControllerEvent e;
    e.kind = kind;
    e.device = device;
    return e;
}
ControllerEvent Attach(int device, std::string name) {
    ControllerEvent e = Event(Kind::Attached, device);
    e.name = std::move(name);
    return e;
}
ControllerEvent Detach(int device) { return Event(Kind::Detached, device); }
ControllerEvent Down(int device, ControllerButton b) {
    ControllerEvent e = Event(Kind::ButtonDown, device);
    e.button = b;
    return e;
}
ControllerEvent Up(int device, ControllerButton b) {
    ControllerEvent e = Event(Kind::ButtonUp, device);
    e.button = b;
    return e;
}
ControllerEvent Axis(int device, ControllerAxis a, float v) {
    ControllerEvent e = Event(Kind::Axis, device);
    e.axis = a;
    e.value = v;
    return e;
}

TEST(ControllerInputTest, NamesSplitIntoControllerAndInputAndUnknownNamesReadNothing) {
    struct Case {
        const char* name;
        int controller;
        std::optional<ControllerButton> button;
        std::optional<ControllerAxis> axis;
    };
    // Both optionals are compared in every case, so a button name must also come back without an
    // axis, and the other way round.
    for (const Case& c : std::vector<Case>{{"A_1", 1, ControllerButton::A, {}},
                                           {"Back_3", 3, ControllerButton::Back, {}},
                                           {"RS_4", 4, ControllerButton::RS, {}},
                                           {"DPad_XAxis_2", 2, {}, ControllerAxis::DPad_XAxis},
                                           {"TiggersL_1", 1, {}, ControllerAxis::TiggersL},
                                           {"MouseScrollWheel_4", 4, {}, ControllerAxis::MouseScrollWheel}}) {
        const auto parsed = ControllerInput::Parse(c.name);
        // Must be an ASSERT: the lines after it dereference the result.
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(parsed->controller, c.controller) << c.name;
        EXPECT_EQ(parsed->button, c.button) << c.name;
        EXPECT_EQ(parsed->axis, c.axis) << c.name;
    }
    // "A_0" and "A_5" fail on the digit, "A1", "_1" and the empty name on the length. The others
    // have a valid suffix but leave "Z", "DPad_XAxis_POS" or "a", which match no table entry.
    for (const char* bad : {"A_0", "A_5", "A1", "_1", "", "Z_1", "DPad_XAxis_POS_1", "a_1"})
        EXPECT_FALSE(ControllerInput::Parse(bad)) << bad;
}

TEST(ControllerInputTest, ScriptedButtonsGoDownAndUpInOneFrameAndAttachTakesTheLowestFreeNumber) {
    HeadlessEngine eng;
    eng.Boot(0);
    ControllerInput& pads = ControllerInput::Of(eng.engine());
    // Each batch is used up by one Step. Order within it counts: the LB press comes after the
    // attachment of 41, or it would be dropped as coming from an unknown device.
    pads.Script({Attach(40, "XBOX One"), Attach(41, "Pad B"), Down(41, ControllerButton::LB)});
    pads.Script({Axis(40, ControllerAxis::L_YAxis, 2.5f)});
    pads.Script({Detach(40), Up(41, ControllerButton::LB)});
    pads.Script({Attach(42, "XBOX 360")});

    eng.Step();
    EXPECT_EQ(pads.ControllerOf(40), 1);
    EXPECT_EQ(pads.ControllerOf(41), 2);
    EXPECT_TRUE(pads.GetButtonDown("LB_2"));
    EXPECT_TRUE(pads.GetButton("LB_2"));
    // The press must reach only the slot of device 41, not that of device 40.
    EXPECT_FALSE(pads.GetButton("LB_1"));
    EXPECT_EQ(UiSystem::Of(eng.engine()).input().JoystickNames(), (std::vector<std::string>{"XBOX One", "Pad B"}));

    eng.Step();
    EXPECT_FALSE(pads.GetButtonDown("LB_2")) << "down for one frame only";
    EXPECT_TRUE(pads.GetButton("LB_2"));
    EXPECT_EQ(pads.GetAxis("L_YAxis_1"), 1.0f) << "clamped";

    eng.Step();
    EXPECT_TRUE(pads.GetButtonUp("LB_2"));
    EXPECT_FALSE(pads.GetButton("LB_2"));
    // No axis event was sent; the 0 comes from slot 1 being empty.
    EXPECT_EQ(pads.GetAxis("L_YAxis_1"), 0.0f) << "a detached controller reads rest";

    eng.Step();
    // Device 41 still holds slot 2, so 42 gets slot 1. The name list puts it last all the same,
    // because 41 was attached earlier.
    EXPECT_EQ(pads.ControllerOf(42), 1) << "the freed number is taken again";
    EXPECT_EQ(UiSystem::Of(eng.engine()).input().JoystickNames(), (std::vector<std::string>{"Pad B", "XBOX 360"}))
        << "in the order attached";
}

TEST(ControllerInputTest, AFifthControllerIsIgnoredWithAWarning) {
    HeadlessEngine eng;
    eng.Boot(0);
    ControllerInput& pads = ControllerInput::Of(eng.engine());
    // The press from device 5 follows its refused attachment in the same batch, which shows that
    // it does not end up on one of the four accepted pads.
    pads.Script({Attach(1, "a"), Attach(2, "b"), Attach(3, "c"), Attach(4, "d"), Attach(5, "e"), Down(5, ControllerButton::A)});
    eng.Step();
    EXPECT_EQ(pads.ControllerNames().size(), 4u);
    EXPECT_FALSE(pads.ControllerOf(5));
    for (int c = 1; c <= 4; ++c) EXPECT_FALSE(pads.GetButton(c, ControllerButton::A));
    bool warned = false;
    // Looks for part of the warning's text in Apply, so rewording that message means changing this
    // too.
    for (const auto& line : eng.logs().Lines()) warned |= line.text.find("fifth game controller") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST(ControllerInputTest, TheWheelAxisFollowsTheMouseWheelOnEveryAttachedController) {
    HeadlessEngine eng;
    eng.Boot(0);
    ControllerInput& pads = ControllerInput::Of(eng.engine());
    // Attachment and scroll fall in the same frame, so this also checks that the wheel is copied
    // after the events are applied.
    pads.Script({Attach(1, "a"), Attach(2, "b")});
    InputEvent scroll;
    scroll.kind = InputEvent::Kind::Scroll;
    scroll.position = {0, -3};
    UiSystem::Of(eng.engine()).input().Script({scroll});
    eng.Step();
    EXPECT_EQ(pads.GetAxis("MouseScrollWheel_1"), -1.0f);
    EXPECT_EQ(pads.GetAxis("MouseScrollWheel_2"), -1.0f);
    // Number 3 has no controller, so the wheel does not show there.
    EXPECT_EQ(pads.GetAxis("MouseScrollWheel_3"), 0.0f);
    eng.Step();
    // Nothing scrolls in the second frame. Unlike a stick's axis, which keeps its value, the wheel
    // axis is written anew each frame and falls back to 0.
    EXPECT_EQ(pads.GetAxis("MouseScrollWheel_1"), 0.0f);
}

}  // namespace
}  // namespace Quarrystone::Platform
