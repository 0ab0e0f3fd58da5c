// SDL's events as the engine's input, without a window: points turned to the bottom-left origin,
// fingers numbered, keys mapped, what must not reach the game dropped.

#include <gtest/gtest.h>

#include <optional>

#include "platform/backends/sdl2/sdl_input.h"

namespace Quarrystone::Platform {
namespace {

// The drawable size in pixels that the tests pass to Translate. Unequal sides make a swap of width
// and height show in the expected positions.
constexpr glm::ivec2 Pixels{400, 300};

// SDL_Event is a union, so the type decides whether the motion or the button member is filled;
// `button` is ignored for a motion. The default `which` of 0 is an ordinary mouse, distinct from
// SDL_TOUCH_MOUSEID.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
    }
    return e;
}

// Unlike the mouse helper's whole window coordinates, x and y are fractions of the window from 0
// to 1, with y growing downwards as SDL reports them.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A non-zero `repeat` marks a key-down that SDL sends again while the key is held.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

TEST(SdlInput, MouseEventsBecomePointerZeroFromTheBottomLeft) {
    SdlInputTranslator t;
    struct Case {
        SDL_Event event;
        glm::ivec2 window;   // a window of half the pixels: a high-density display
        InputEvent::Kind kind;
        int id;
        glm::vec2 at;
    };
    // The flip is the height minus y, not the height minus 1 minus y: y 0 gives 300 and y 299
    // gives 1. In the last case the window is 200 by 150, so (100, 50) is doubled to (200, 100)
    // first and then flipped to (200, 200). Right is expected as 1 and middle as 2, while SDL
    // numbers middle before right.
    const Case cases[] = {
        {Mouse(SDL_MOUSEMOTION, 10, 20), Pixels, InputEvent::Kind::MouseMove, 0, {10, 280}},
        {Mouse(SDL_MOUSEBUTTONDOWN, 0, 0), Pixels, InputEvent::Kind::MouseDown, 0, {0, 300}},
        {Mouse(SDL_MOUSEBUTTONUP, 399, 299), Pixels, InputEvent::Kind::MouseUp, 0, {399, 1}},
        {Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), Pixels, InputEvent::Kind::MouseDown, 1, {5, 295}},
        {Mouse(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_MIDDLE), Pixels, InputEvent::Kind::MouseUp, 2, {5, 295}},
        {Mouse(SDL_MOUSEBUTTONDOWN, 100, 50), Pixels / 2, InputEvent::Kind::MouseDown, 0, {200, 200}},
    };
    for (const Case& c : cases) {
        const auto e = t.Translate(c.event, Pixels, c.window);
        // The result is optional and is dereferenced below, so an empty one has to end the test
        // here.
        ASSERT_TRUE(e) << c.at.x << "," << c.at.y;
        EXPECT_EQ(e->kind, c.kind);
        EXPECT_EQ(e->id, c.id);
        EXPECT_EQ(e->position, c.at);
    }
}

TEST(SdlInput, WhatTheGameMustNotSeeIsDropped) {
    // One fresh translator takes all the events. None of them is a finger going down, so finger 77
    // stays unknown for both its motion and its lift.
    SdlInputTranslator t;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    const SDL_Event dropped[] = {
        Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),   // a finger as the mouse
        Mouse(SDL_MOUSEMOTION, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
        Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_X1),                        // a button it has no number for
        Key(SDL_KEYDOWN, SDLK_a, 1),                                            // the key's auto-repeat
        Key(SDL_KEYDOWN, SDLK_PRINTSCREEN),                                     // a key it does not know
        Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f),                               // a finger never seen going down
        Finger(SDL_FINGERUP, 77, 0.5f, 0.5f),
        text,                                                                   // empty typed text
    };
    for (const SDL_Event& e : dropped) EXPECT_FALSE(t.Translate(e, Pixels, Pixels)) << "event type " << e.type;
}

TEST(SdlInput, FingersTakeTheLowestFreeNumbers) {
    SdlInputTranslator t;
    // Gives -1 for a dropped event, which no expected finger number equals.
    const auto id = [&](SDL_Event e) {
        const auto out = t.Translate(e, Pixels, Pixels);
        return out ? out->id : -1;
    };
    EXPECT_EQ(id(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f)), 0);
    EXPECT_EQ(id(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f)), 1);
    EXPECT_EQ(id(Finger(SDL_FINGERMOTION, 9001, 0.3f, 0.5f)), 0);
    // The lift still carries the finger's number; the number is freed by it, which leaves one
    // finger down.
    EXPECT_EQ(id(Finger(SDL_FINGERUP, 9001, 0.3f, 0.5f)), 0);
    EXPECT_EQ(t.FingersDown(), 1u);
    // The first finger's number is free again; the second keeps its own.
    EXPECT_EQ(id(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f)), 0);
    EXPECT_EQ(id(Finger(SDL_FINGERMOTION, 42, 0.6f, 0.5f)), 1);

    // Finger 7 is at a quarter of 400, so x is 100; y is 0.75 of 300, or 225 from the top, which
    // is 75 from the bottom.
    const auto e = t.Translate(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.75f), Pixels, Pixels);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, InputEvent::Kind::TouchMove);
    EXPECT_EQ(e->position, glm::vec2(100, 75));   // normalised, from the top: flipped to the bottom
}

TEST(SdlInput, KeysMapToTheEnginesKeys) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // Letters, digits and function keys are sampled at the ends of their ranges. Caps Lock stands
    // for a key without a mapping, for which KeyFromSdl returns None.
    const Case cases[] = {
        {SDLK_a, KeyCode::A},           {SDLK_u, KeyCode::U},          {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},      {SDLK_9, KeyCode::Alpha9},     {SDLK_F1, KeyCode::F1},
        {SDLK_F12, KeyCode::F12},       {SDLK_RETURN, KeyCode::Return}, {SDLK_KP_ENTER, KeyCode::KeypadEnter},
        {SDLK_KP_PLUS, KeyCode::KeypadPlus},     {SDLK_KP_MINUS, KeyCode::KeypadMinus},
        {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_SPACE, KeyCode::Space},
        {SDLK_DELETE, KeyCode::Delete}, {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_DOWN, KeyCode::DownArrow},
        {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_RCTRL, KeyCode::RightControl}, {SDLK_CAPSLOCK, KeyCode::None},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);

    SdlInputTranslator t;
    // The key-up is translated though this translator never saw the key go down.
    const auto up = t.Translate(Key(SDL_KEYUP, SDLK_u), Pixels, Pixels);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->kind, InputEvent::Kind::KeyUp);
    EXPECT_EQ(up->key, KeyCode::U);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text is an array inside the event, so sizeof gives its full capacity and the copy stays
    // terminated. The accented letter checks that text beyond ASCII comes through unchanged.
    SDL_strlcpy(text.text.text, "é!", sizeof text.text.text);
    const auto typed = t.Translate(text, Pixels, Pixels);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->kind, InputEvent::Kind::Text);
    EXPECT_EQ(typed->text, "é!");
}

}  // namespace
}  // namespace Quarrystone::Platform
