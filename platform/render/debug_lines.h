#pragma once
// The development scenes' debug lines: straight world-space segments drawn for one frame. A
// component draws them during its frame's updates; at the frame's render phase they become the
// frame's shown lines, which the window's painter draws through the main camera over the world
// (under the interface) and a headless test reads back until the next frame's render phase.
// Lines drawn after the render phase (in OnAfterRender) are shown in the next frame.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <span>
#include <vector>

#include "platform/engine/engine.h"

namespace Quarrystone::Platform {

struct DebugLine {
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    // As given: channels above 1 are kept (and drawn as 1).
    glm::vec4 color{1.0f};
};

class DebugLines {
public:
    static DebugLines& Of(Engine& engine);
    explicit DebugLines(Engine& engine);
    ~DebugLines();
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    void DrawLine(glm::vec3 start, glm::vec3 end, glm::vec4 color = glm::vec4(1.0f));
    // From start along dir (its length is the line's).
    void DrawRay(glm::vec3 start, glm::vec3 dir, glm::vec4 color = glm::vec4(1.0f)) { DrawLine(start, start + dir, color); }

    // The lines of the last render phase, in the order drawn. Their storage is kept from frame to
    // frame, so that a steady frame's lines take nothing from the heap.
    std::span<const DebugLine> Shown() const noexcept { return shown_; }
    // The lines drawn since, waiting for the next render phase.
    std::span<const DebugLine> Pending() const noexcept { return pending_; }

private:
    struct FramePump final : IFramePump {
        DebugLines* owner = nullptr;
        void Pump() override;
    };
    Engine& engine_;
    std::vector<DebugLine> shown_, pending_;
    FramePump pump_;
};

}  // namespace Quarrystone::Platform
