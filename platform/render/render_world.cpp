/*
 * Keeps what a frame draws: fog settings, the pooled commands of immediate drawing, the screen
 * size, the cameras, and the list of enabled drawn components. Components enter and leave that
 * list through their enable and disable callbacks, each remembering its slot so that it can be
 * removed without a search. The list itself is therefore unordered, and hierarchy order comes from
 * comparing two components. One world exists per engine, made on first request, and its pump
 * empties the immediate commands in the Render phase.
 */
#include "platform/render/render_world.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/render/camera.h"

namespace Quarrystone::Platform {

// Returns the share of the object's own colour that remains: 1 is clear, 0 fully fogged. Distances
// below zero count as zero.
float FogSettings::Visibility(float distance) const noexcept {
    if (!enabled) return 1.0f;
    const float d = std::max(distance, 0.0f);
    switch (mode) {
    case FogMode::Linear:
        // Without a real range between start and end, the fog becomes a hard edge at the end
        // distance, which also avoids dividing by zero.
        if (!(endDistance > startDistance)) return d < endDistance ? 1.0f : 0.0f;
        // With a start of 10 and an end of 30, a distance of 15 gives 15/20, or 0.75.
        return std::clamp((endDistance - d) / (endDistance - startDistance), 0.0f, 1.0f);
    case FogMode::Exponential: return std::clamp(std::exp(-density * d), 0.0f, 1.0f);
    case FogMode::ExponentialSquared: {
        const float k = density * d;
        return std::clamp(std::exp(-k * k), 0.0f, 1.0f);
    }
    }
    return 1.0f;
}

// The stack saves the projection only; colour, camera and material are not restored by a pop.
void ImmediateDraw::PushMatrix() { stack_.push_back(projection_); }

void ImmediateDraw::PopMatrix() {
    // A pop without a matching push leaves the projection as it is.
    if (stack_.empty()) return;
    projection_ = stack_.back();
    stack_.pop_back();
}

// Hands out the next command, reusing those of earlier frames; count_ separates the ones in use
// from the spare ones behind. The kind isn't reset here, so each caller must set it.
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
    DrawCommand& c = Next();
    c.kind = kind;
    // Room for a battle's vertices in one command, made once for each kept command (a texture's
    // command takes none).
    if (c.vertices.capacity() < kCommandVerticesAhead) c.vertices.reserve(kCommandVerticesAhead);
    open_ = true;
}

void ImmediateDraw::Vertex(glm::vec3 position) {
    if (!open_) return;   // a vertex outside Begin/End is dropped, as a graphics API would
    // Begin's command is the last one in use. Colour and texture coordinate are taken as they
    // stand now, so they must be set before the vertex.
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
    // Textures are let go now, so that spare commands don't keep them alive. The commands
    // themselves stay for reuse with their vertex room.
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
    // The slot lives in the engine's statics, which ties each world to its own engine.
    Slot& slot = engine.Statics<Slot>();
    if (!slot.world) slot.world = std::make_unique<RenderWorld>(engine);
    return *slot.world;
}

RenderWorld::RenderWorld(Engine& engine) : engine_(engine) {
    // Room for the drawn things of a busy battle from the start: the list then grows (doubling)
    // only past that, not as the first effects of a battle come.
    drawn_.reserve(kDrawnAhead);
    pump_.owner = this;
    engine_.AddPump(FramePhase::Render, pump_);
}

// The pump is a member, so the engine must forget it before it goes.
RenderWorld::~RenderWorld() { engine_.RemovePump(pump_); }

void RenderWorld::FramePump::Pump() { owner->draw_.Clear(); }

void RenderWorld::SetScreenSize(glm::ivec2 pixels) noexcept {
    screen_ = glm::max(pixels, glm::ivec2(1));
}

void RenderWorld::SetResolution(glm::ivec2 size, bool fullScreen) noexcept {
    size = glm::max(size, glm::ivec2(1));
    // The serial rises even when the size is unchanged, so a repeated request can be told from
    // none.
    resolution_ = {size, fullScreen, resolution_.serial + 1};
    SetScreenSize(size);
}

std::vector<Camera*> RenderWorld::Cameras() const {
    std::vector<Camera*> list;
    Cameras(list);
    return list;
}

void RenderWorld::Cameras(std::vector<Camera*>& out) const {
    // The caller's vector is refilled, so one kept between calls can reuse its room.
    out.clear();
    for (Camera* c : cameras_)
        if (c->IsActiveAndEnabled()) out.push_back(c);
    // A few cameras: sorted in place, stably, whatever their depths hold.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && DrawsFirst(*out[j], *out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

// Lower depth draws first, and equal depths go by the order of enabling. The comparison is strict,
// so a camera never comes before itself.
bool RenderWorld::DrawsFirst(const Camera& a, const Camera& b) noexcept {
    return a.depth != b.depth ? a.depth < b.depth : a.enabledOrder_ < b.enabledOrder_;
}

// Of several active cameras marked as main, the one drawn first wins; with none, the result is
// null.
Camera* RenderWorld::MainCamera() const noexcept {
    Camera* first = nullptr;
    for (Camera* c : cameras_)
        if (c->isMain && c->IsActiveAndEnabled() && (!first || DrawsFirst(*c, *first))) first = c;
    return first;
}

Camera* RenderWorld::FirstCamera() const noexcept {
    Camera* first = nullptr;
    for (Camera* c : cameras_)
        if (c->IsActiveAndEnabled() && (!first || DrawsFirst(*c, *first))) first = c;
    return first;
}

void DrawnComponent::OnEnabled() {
    if (kind_ != DrawnKind::None) RenderWorld::Of(engine()).List(*this);
}

void DrawnComponent::OnDisabled() {
    // The slot is tested rather than the kind, so a component that was never listed, or has
    // already left, does nothing. That lets OnDestroyed call this again after a disable.
    if (slot_ != NotListed) RenderWorld::Of(engine()).Unlist(*this);
}

void DrawnComponent::OnDestroyed() { OnDisabled(); }

void RenderWorld::List(DrawnComponent& c) {
    if (c.slot_ != DrawnComponent::NotListed) return;
    c.slot_ = drawn_.size();
    drawn_.push_back(&c);
}

void RenderWorld::Unlist(DrawnComponent& c) noexcept {
    const size_t at = c.slot_;
    // A slot of NotListed or one that holds another component ends here, leaving the list as it
    // was.
    if (at >= drawn_.size() || drawn_[at] != &c) return;
    drawn_[at] = drawn_.back();
    // The moved component must learn its new slot before c's is cleared: when c is itself the last
    // entry, both are the same object and NotListed has to be the final value.
    drawn_[at]->slot_ = at;
    drawn_.pop_back();
    c.slot_ = DrawnComponent::NotListed;
}

namespace {

// An object's place among the scenes: the loaded ones in load order, then the persistent one.
int ScenePlace(Scenes& scenes, const Scene* scene) {
    for (int i = 0; i < scenes.Count(); ++i)
        if (&scenes.At(i) == scene) return i;
    // A scene not found among the loaded ones sorts after them all.
    return scenes.Count();
}

size_t ComponentPlace(const Component& c) {
    const GameObject& o = c.object();
    for (size_t i = 0; i < o.ComponentCount(); ++i)
        if (&o.ComponentAt(i) == &c) return i;
    return o.ComponentCount();
}

// The object's ancestors from its root down to itself.
void ChainOf(const GameObject& object, std::vector<const GameObject*>& chain) {
    chain.clear();
    for (const GameObject* o = &object; o; o = o->parent()) chain.push_back(o);
    std::reverse(chain.begin(), chain.end());
}

}  // namespace

// Orders components as a depth-first walk of the hierarchy meets them: by scene, then root, then
// sibling order, and within one object by component order. The two chains are members reused
// between calls, so calls on the same world must not overlap.
bool RenderWorld::DrawsBefore(const Component& a, const Component& b) const {
    if (&a.object() == &b.object()) return ComponentPlace(a) < ComponentPlace(b);
    ChainOf(a.object(), chainA_);
    ChainOf(b.object(), chainB_);
    const GameObject& rootA = *chainA_.front();
    const GameObject& rootB = *chainB_.front();
    if (&rootA != &rootB) {
        if (rootA.scene() != rootB.scene())
            return ScenePlace(engine_.scenes(), rootA.scene()) < ScenePlace(engine_.scenes(), rootB.scene());
        return rootA.transform().SiblingIndex() < rootB.transform().SiblingIndex();
    }
    // The roots are known to be equal, so the search for the first difference starts one level
    // down. For chains R, A, C and R, B it stops at 1 and compares the sibling places of A and B;
    // the depth of C plays no part.
    size_t i = 1;
    while (i < chainA_.size() && i < chainB_.size() && chainA_[i] == chainB_[i]) ++i;
    if (i == chainA_.size()) return true;    // a's object holds b's: parents come first
    if (i == chainB_.size()) return false;
    return chainA_[i]->transform().SiblingIndex() < chainB_[i]->transform().SiblingIndex();
}


}  // namespace Quarrystone::Platform
