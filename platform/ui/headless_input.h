#pragma once
// Scripted input for tests on the headless backend: each call queues what happens in the coming
// frames, one step per frame, in call order; the engine takes one step in each frame's event phase.
//
//   HeadlessInput pointer(eng.engine());
//   pointer.Press({100, 200});        // frame 1: the mouse button goes down there
//   pointer.MoveTo({100, 260}, 3);    // frames 2 to 4: it moves there in three even steps
//   pointer.Release();                // frame 5: it comes up where it is
//   eng.Step(5);
//
// The same for fingers (TouchDown, TouchMoveTo, TouchUp) and keys. Steps() is how many frames of
// script are left.

#include <glm/vec2.hpp>

#include <map>
#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/input.h"

namespace Quarrystone::Platform {

class HeadlessInput {
public:
    explicit HeadlessInput(Engine& engine);

    HeadlessInput& Press(glm::vec2 at);
    HeadlessInput& MoveTo(glm::vec2 to, int frames = 1);
    HeadlessInput& Release();
    HeadlessInput& Tap(glm::vec2 at) { return Press(at).Release(); }

    HeadlessInput& TouchDown(int finger, glm::vec2 at);
    HeadlessInput& TouchMoveTo(int finger, glm::vec2 to, int frames = 1);
    HeadlessInput& TouchUp(int finger);
    HeadlessInput& TouchCancel(int finger);

    HeadlessInput& KeyPress(KeyCode key);   // down in one frame, up in the next
    HeadlessInput& KeyTap(KeyCode key);     // down and up between two frames, as a quick tap comes
    HeadlessInput& Type(std::string text);  // typed in one frame
    HeadlessInput& Scroll(glm::vec2 delta);
    HeadlessInput& Wait(int frames = 1);    // frames with nothing new

    size_t Steps() const;
    glm::vec2 Position() const noexcept { return mouse_; }

private:
    void Frame(std::vector<InputEvent> events);
    Input& input_;
    glm::vec2 mouse_{0.0f};
    std::map<int, glm::vec2> fingers_;
};

}  // namespace Quarrystone::Platform
