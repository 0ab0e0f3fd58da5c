#include "platform/render/render_world.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/render/camera.h"

namespace Quarrystone::Platform {

float FogSettings::Visibility(float distance) const noexcept {
    if (!enabled) return 1.0f;
    const float d = std::max(distance, 0.0f);
    switch (mode) {
    case FogMode::Linear:
        if (!(endDistance > startDistance)) return d < endDistance ? 1.0f : 0.0f;
        return std::clamp((endDistance - d) / (endDistance - startDistance), 0.0f, 1.0f);
    case FogMode::Exponential: return std::clamp(std::exp(-density * d), 0.0f, 1.0f);
    case FogMode::ExponentialSquared: {
        const float k = density * d;
        return std::clamp(std::exp(-k * k), 0.0f, 1.0f);
    }
    }
    return 1.0f;
}

void ImmediateDraw::PushMatrix() { stack_.push_back(projection_); }

void ImmediateDraw::PopMatrix() {
    if (stack_.empty()) return;
    projection_ = stack_.back();
    stack_.pop_back();
}

DrawCommand& ImmediateDraw::Next() {
    if (count_ == commands_.size()) commands_.emplace_back();
    DrawCommand& c = commands_[count_++];
    c.vertices.clear();   // its capacity stays
    c.texture.reset();
    c.rect = glm::vec4(0.0f);
    c.tint = glm::vec4(1.0f);
    c.projection = projection_;
    c.camera = camera_;
    c.material = material_;
    return c;
}

void ImmediateDraw::Begin(DrawCommand::Kind kind) {
    Next().kind = kind;
    open_ = true;
}

void ImmediateDraw::Vertex(glm::vec3 position) {
    if (!open_) return;   // a vertex outside Begin/End is dropped, as a graphics API would
    commands_[count_ - 1].vertices.push_back({position, color_, uv_});
}

void ImmediateDraw::End() { open_ = false; }

void ImmediateDraw::DrawTexture(glm::vec4 pixelRect, TexturePtr texture, glm::vec4 tint) {
    DrawCommand& c = Next();
    c.kind = DrawCommand::Kind::ScreenTexture;
    c.texture = std::move(texture);
    c.rect = pixelRect;
    c.tint = tint;
}

void ImmediateDraw::Clear() noexcept {
    for (size_t i = 0; i < count_; ++i) commands_[i].texture.reset();
    count_ = 0;
    stack_.clear();
    open_ = false;
    projection_ = DrawCommand::Projection::World;
}

RenderWorld& RenderWorld::Of(Engine& engine) {
    struct Slot {
        std::unique_ptr<RenderWorld> world;
    };
    Slot& slot = engine.Statics<Slot>();
    if (!slot.world) slot.world = std::make_unique<RenderWorld>(engine);
    return *slot.world;
}

RenderWorld::RenderWorld(Engine& engine) : engine_(engine) {
    pump_.owner = this;
    engine_.AddPump(FramePhase::Render, pump_);
}

RenderWorld::~RenderWorld() { engine_.RemovePump(pump_); }

void RenderWorld::FramePump::Pump() { owner->draw_.Clear(); }

void RenderWorld::SetScreenSize(glm::ivec2 pixels) noexcept {
    screen_ = glm::max(pixels, glm::ivec2(1));
}

std::vector<Camera*> RenderWorld::Cameras() const {
    std::vector<Camera*> list;
    for (Camera* c : cameras_)
        if (c->IsActiveAndEnabled()) list.push_back(c);
    std::stable_sort(list.begin(), list.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->enabledOrder_ < b->enabledOrder_;
    });
    return list;
}

Camera* RenderWorld::MainCamera() const {
    for (Camera* c : Cameras())
        if (c->isMain) return c;
    return nullptr;
}

}  // namespace Quarrystone::Platform
