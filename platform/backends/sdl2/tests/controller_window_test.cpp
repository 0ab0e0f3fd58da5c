// SDL's game controllers reach the engine's controller input: two virtual controllers attached
// through SDL's own virtual-joystick driver, their buttons, d-pad and sticks pressed there.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backends/sdl2/tests/support/window_fixture.h"
#include "platform/input/controller_input.h"
#include "platform/ui/ui_system.h"

namespace Quarrystone::Platform::Testing {
namespace {

// A virtual controller of SDL's, opened as a joystick so that its inputs can be set.
struct VirtualPad {
    explicit VirtualPad(const char* name) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // SDL's default mapping of such a controller: buttons a, b, x, y, left and right
        // shoulder, back, start, guide, left and right stick; the d-pad on hat 0; axes left x
        // and y, left trigger, right x and y, right trigger.
        desc.naxes = 6;
        desc.nbuttons = 11;
        desc.nhats = 1;
        desc.name = name;
        index = SDL_JoystickAttachVirtualEx(&desc);
        if (index >= 0) joystick = SDL_JoystickOpen(index);
    }
    ~VirtualPad() {
        if (!joystick) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    void Button(int raw, bool down) { SDL_JoystickSetVirtualButton(joystick, raw, down ? 1 : 0); }
    void Hat(Uint8 value) { SDL_JoystickSetVirtualHat(joystick, 0, value); }
    void Axis(int raw, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick, raw, v); }
    static constexpr int A = 0, RB = 5, Back = 6, LeftY = 1;
    int index = -1;
    SDL_Joystick* joystick = nullptr;
};

// The virtual window of the tests never has the input focus, and SDL drops controller events of
// an application without it unless told otherwise.
class ControllerWindowTest : public WindowTest {
protected:
    ControllerWindowTest() { SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1"); }
};

TEST_F(ControllerWindowTest, TwoVirtualControllersAreNamedAndTheirInputsReadByName) {
    VirtualPad first("XBOX Virtual One");
    VirtualPad second("XBOX Virtual Two");
    ASSERT_NE(first.joystick, nullptr) << SDL_GetError();
    ASSERT_NE(second.joystick, nullptr) << SDL_GetError();
    window->Step(2);
    ControllerInput& pads = ControllerInput::Of(window->engine());
    ASSERT_EQ(pads.ControllerNames(), (std::vector<std::string>{"XBOX Virtual One", "XBOX Virtual Two"}));
    EXPECT_EQ(UiSystem::Of(window->engine()).input().JoystickNames(), pads.ControllerNames());

    first.Button(VirtualPad::A, true);
    second.Button(VirtualPad::Back, true);
    second.Button(VirtualPad::RB, true);
    second.Hat(SDL_HAT_LEFT);
    first.Axis(VirtualPad::LeftY, -32768);
    SDL_JoystickUpdate();
    window->Step(1);
    EXPECT_TRUE(pads.GetButtonDown("A_1"));
    EXPECT_FALSE(pads.GetButton("A_2"));
    EXPECT_TRUE(pads.GetButton("Back_2"));
    EXPECT_TRUE(pads.GetButton("RB_2"));
    EXPECT_EQ(pads.GetAxis("DPad_XAxis_2"), -1.0f);
    EXPECT_EQ(pads.GetAxis("L_YAxis_1"), 1.0f) << "stick pushed up reads up";

    first.Button(VirtualPad::A, false);
    second.Hat(SDL_HAT_CENTERED);
    SDL_JoystickUpdate();
    window->Step(1);
    EXPECT_TRUE(pads.GetButtonUp("A_1"));
    EXPECT_FALSE(pads.GetButton("A_1"));
    EXPECT_EQ(pads.GetAxis("DPad_XAxis_2"), 0.0f);
}

}  // namespace
}  // namespace Quarrystone::Platform::Testing
