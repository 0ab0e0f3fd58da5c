/*
 * Collects debug lines in one vector while the render-phase pump swaps it with the shown one, for
 * one DebugLines per engine, made on first use.
 */
#include "platform/render/debug_lines.h"

#include <memory>
#include <utility>

namespace Quarrystone::Platform {

DebugLines& DebugLines::Of(Engine& engine) {
    struct Slot {
        std::unique_ptr<DebugLines> lines;
    };
    Slot& slot = engine.Statics<Slot>();
    if (!slot.lines) slot.lines = std::make_unique<DebugLines>(engine);
    return *slot.lines;
}

DebugLines::DebugLines(Engine& engine) : engine_(engine) {
    pump_.owner = this;
    engine_.AddPump(FramePhase::Render, pump_);
}

DebugLines::~DebugLines() { engine_.RemovePump(pump_); }

void DebugLines::DrawLine(glm::vec3 start, glm::vec3 end, glm::vec4 color) { pending_.push_back({start, end, color}); }

void DebugLines::FramePump::Pump() {
    // Swapping exchanges storage without copying; clearing then drops the previously shown lines
    // but keeps their room.
    std::swap(owner->shown_, owner->pending_);
    owner->pending_.clear();
}

}  // namespace Quarrystone::Platform
