#pragma once
// The render state of an engine that belongs to no object: the screen's size, the global fog,
// the cameras in drawing order, the components they draw and the immediate drawing made after
// each camera has rendered.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/texture.h"

namespace Quarrystone::Platform {

class Camera;
class Material;
class RenderWorld;

// The id of a material property or animator parameter name: FNV-1a of the name, the same in
// every run.
constexpr int32_t PropertyToId(std::string_view name) noexcept {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct FogSettings {
    bool enabled = false;
    FogMode mode = FogMode::ExponentialSquared;
    glm::vec4 color{0.5f, 0.5f, 0.5f, 1.0f};
    float density = 0.01f;
    float startDistance = 0.0f;
    float endDistance = 300.0f;

    // How much of a point at `distance` shows through the fog: 1 clear, 0 all fog.
    float Visibility(float distance) const noexcept;
};

// One command of the drawing made after a camera has rendered, kept until the next frame's
// render phase so that a backend can draw it and a test read it.
struct DrawCommand {
    enum class Kind { Triangles, Quads, Lines, ScreenTexture };
    Kind kind = Kind::Triangles;
    enum class Projection { World, Orthographic, Pixel };   // ortho: the screen spans 0..1
    Projection projection = Projection::World;
    const Camera* camera = nullptr;
    const Material* material = nullptr;
    TexturePtr texture;                     // ScreenTexture
    // ScreenTexture: x, y, width, height in the projection's units (pixels, or 0..1 of the screen
    // in the orthographic one). As in screen-space GUI drawing, the texture's top row lies at the
    // y edge and its bottom row at y + height, its left column at x and its right at x + width:
    // either size may be negative, which mirrors the picture. In the pixel projection (y up) an
    // upright picture has its y at the top and a negative height.
    glm::vec4 rect{0.0f};
    glm::vec4 tint{1.0f};                   // ScreenTexture: multiplies the texture's colours
    struct Vertex {
        glm::vec3 position;
        glm::vec4 color;
        glm::vec2 uv;
    };
    std::vector<Vertex> vertices;
};

class ImmediateDraw {
public:
    // The room of a command's vertices as it first takes vertices: one command holds a battle's
    // health bars (twelve to eighteen vertices each), some 60 bars; the trainer battle peaks at
    // 512 vertices. The commands are kept from frame to frame; a larger one still grows.
    static constexpr size_t kCommandVerticesAhead = 1024;

    // The projection of the commands that follow, until PopMatrix.
    void PushMatrix();
    void PopMatrix();
    void LoadOrtho() noexcept { projection_ = DrawCommand::Projection::Orthographic; }
    void LoadPixelMatrix() noexcept { projection_ = DrawCommand::Projection::Pixel; }
    void SetMaterial(const Material* material) noexcept { material_ = material; }

    void Begin(DrawCommand::Kind kind);
    void Color(glm::vec4 color) noexcept { color_ = color; }
    void TexCoord(glm::vec2 uv) noexcept { uv_ = uv; }
    void Vertex(glm::vec3 position);
    void End();
    // The whole texture, without borders, into the rectangle (see DrawCommand::rect), tinted.
    void DrawTexture(glm::vec4 pixelRect, TexturePtr texture, glm::vec4 tint = glm::vec4(1.0f));

    // This frame's commands. Their storage is kept from frame to frame, so that a steady frame's
    // drawing takes nothing from the heap.
    std::span<const DrawCommand> Commands() const noexcept { return {commands_.data(), count_}; }
    void Clear() noexcept;

private:
    friend class RenderWorld;
    const Camera* camera_ = nullptr;
    const Material* material_ = nullptr;
    DrawCommand::Projection projection_ = DrawCommand::Projection::World;
    std::vector<DrawCommand::Projection> stack_;
    glm::vec4 color_{1.0f};
    glm::vec2 uv_{0.0f};
    bool open_ = false;
    DrawCommand& Next();   // the next command, reused when an earlier frame made one
    std::vector<DrawCommand> commands_;
    size_t count_ = 0;
};

// What a camera draws, as the painter draws it.
enum class DrawnKind : uint8_t { None, Mesh, Line, Trail, Particles };

// A component a camera draws (a mesh, line or trail renderer, a particle system): while it is
// enabled on an active object it is listed in its engine's render world, with its kind, so that
// a painter walks what it draws without visiting the rest of the scene or asking each component
// what it is. Kind None (a renderer nothing draws) is never listed.
class DrawnComponent : public Component {
public:
    DrawnKind drawnKind() const noexcept { return kind_; }

protected:
    explicit DrawnComponent(DrawnKind kind) noexcept : kind_(kind) {}
    // A copy starts unlisted: it is listed when it is enabled.
    DrawnComponent(const DrawnComponent& other) noexcept : Component(other), kind_(other.kind_) {}

    void OnEnabled() final;
    void OnDisabled() final;
    void OnDestroyed() final;

private:
    friend class RenderWorld;
    DrawnKind kind_;
    size_t slot_ = NotListed;   // its place in the render world's list
    static constexpr size_t NotListed = static_cast<size_t>(-1);
};

class RenderWorld {
public:
    static RenderWorld& Of(Engine& engine);
    // The drawn things a busy battle lists at once, room made for them from the start.
    static constexpr size_t kDrawnAhead = 1024;
    explicit RenderWorld(Engine& engine);
    ~RenderWorld();
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    // The screen (window) in pixels; 1280 × 720 until a backend says otherwise.
    glm::ivec2 ScreenSize() const noexcept { return screen_; }
    void SetScreenSize(glm::ivec2 pixels) noexcept;
    // The screen resolution a program asks for, as a window size setting: the screen takes the
    // size at once, and a backend with a window sets its window to it (full screen is recorded
    // only). `serial` counts the requests, so that a backend applies each one once.
    struct Resolution {
        glm::ivec2 size{0};
        bool fullScreen = false;
        uint64_t serial = 0;
    };
    void SetResolution(glm::ivec2 size, bool fullScreen) noexcept;
    const Resolution& RequestedResolution() const noexcept { return resolution_; }

    FogSettings& fog() noexcept { return fog_; }
    glm::vec4 ambientLight{0.2f, 0.2f, 0.2f, 1.0f};

    // Enabled cameras on active objects, by depth (then by when they were enabled).
    std::vector<Camera*> Cameras() const;
    // The same into `out` (its storage kept, so that a frame's drawing takes nothing from the heap).
    void Cameras(std::vector<Camera*>& out) const;
    // The first of them that is marked main, else null.
    Camera* MainCamera() const noexcept;
    // The first of them, else null.
    Camera* FirstCamera() const noexcept;

    // The drawn components enabled on active objects, in no particular order (a removal moves the
    // last into its place); DrawsBefore gives their order in the scenes.
    std::span<DrawnComponent* const> Drawn() const noexcept { return drawn_; }
    // Whether a comes before b in a walk of the loaded scenes (in load order, then the persistent
    // scene), each object before its children and its children in sibling order, an object's
    // components in the order they were added. Both must be listed (on active objects).
    bool DrawsBefore(const Component& a, const Component& b) const;

    ImmediateDraw& draw() noexcept { return draw_; }
    // The camera whose drawing is being recorded (set by the backend around OnAfterRender).
    void SetDrawingCamera(const Camera* camera) noexcept { draw_.camera_ = camera; }
    const Camera* DrawingCamera() const noexcept { return draw_.camera_; }

private:
    friend class Camera;
    friend class DrawnComponent;
    // Cameras draw by depth, then by when they were enabled.
    static bool DrawsFirst(const Camera& a, const Camera& b) noexcept;
    void List(DrawnComponent& c);
    void Unlist(DrawnComponent& c) noexcept;
    struct FramePump final : IFramePump {
        RenderWorld* owner = nullptr;
        void Pump() override;
    };

    Engine& engine_;
    glm::ivec2 screen_{1280, 720};
    Resolution resolution_;
    FogSettings fog_;
    std::vector<Camera*> cameras_;
    uint64_t enabledCount_ = 0;
    std::vector<DrawnComponent*> drawn_;
    // DrawsBefore's ancestor chains, kept so that comparing takes nothing from the heap.
    mutable std::vector<const GameObject*> chainA_, chainB_;
    ImmediateDraw draw_;
    FramePump pump_;
};

}  // namespace Quarrystone::Platform
