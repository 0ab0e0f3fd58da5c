#pragma once
// Materials with named properties, the renderers that carry them, meshes built at run time and
// level-of-detail groups.
//
// A renderer holds shared materials. Reading `material()` (or `materials()`) gives the renderer
// its own copies the first time, so that colouring one unit leaves the others alone; the shared
// ones stay as they were.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/render/render_world.h"
#include "platform/render/texture.h"

namespace Quarrystone::Platform {

// The common properties by name.
namespace MaterialProperty {
inline constexpr std::string_view Color = "_Color";
inline constexpr std::string_view MainTex = "_MainTex";
inline constexpr std::string_view TeamColor = "_TeamColor";
inline constexpr std::string_view DamageColor = "_DamageColor";
inline constexpr std::string_view FlashColor = "_FlashColor";
inline constexpr std::string_view RimColor = "_RimColor";
inline constexpr std::string_view DissolveAmount = "_DissolveAmount";
inline constexpr std::string_view ScrollTimeOffset = "_ScrollTimeOffset";
inline constexpr std::string_view Offset = "_Offset";
}  // namespace MaterialProperty

class Material {
public:
    using Value = std::variant<float, glm::vec4, TexturePtr>;
    struct Property {
        int32_t id;
        std::string name;
        Value value;
    };

    // A material of a shader (by name) that declares these properties with their defaults.
    explicit Material(std::string shader = "Standard", std::vector<Property> declared = {});

    const std::string& shader() const noexcept { return shader_; }
    // Another shader for the same properties (a dying unit's "Custom/Unlit-Alpha").
    // The name is copied into the one kept, which keeps its room: no allocation once it has held
    // a name as long.
    void SetShader(std::string_view shader) { shader_.assign(shader); }
    std::string name;
    int renderQueue = 2000;

    // Declared by the shader or set since.
    bool HasProperty(std::string_view name) const noexcept { return HasProperty(PropertyToId(name)); }
    bool HasProperty(int32_t id) const noexcept { return Find(id) != nullptr; }

    // Setting a property the shader does not declare adds it; reading a missing one, or one of
    // another kind, gives the kind's zero.
    void SetColor(std::string_view name, glm::vec4 c) { Set(name, c); }
    void SetColor(int32_t id, glm::vec4 c) { Set(id, c); }
    glm::vec4 GetColor(std::string_view name) const noexcept { return GetColor(PropertyToId(name)); }
    glm::vec4 GetColor(int32_t id) const noexcept;
    void SetVector(std::string_view name, glm::vec4 v) { Set(name, v); }
    void SetVector(int32_t id, glm::vec4 v) { Set(id, v); }
    glm::vec4 GetVector(std::string_view name) const noexcept { return GetColor(name); }
    glm::vec4 GetVector(int32_t id) const noexcept { return GetColor(id); }
    void SetFloat(std::string_view name, float f) { Set(name, f); }
    void SetFloat(int32_t id, float f) { Set(id, f); }
    float GetFloat(std::string_view name) const noexcept { return GetFloat(PropertyToId(name)); }
    float GetFloat(int32_t id) const noexcept;
    void SetTexture(std::string_view name, TexturePtr t) { Set(name, std::move(t)); }
    void SetTexture(int32_t id, TexturePtr t) { Set(id, std::move(t)); }
    TexturePtr GetTexture(std::string_view name) const { return GetTexture(PropertyToId(name)); }
    TexturePtr GetTexture(int32_t id) const;

    // "_Color" and "_MainTex".
    glm::vec4 color() const noexcept { return GetColor(MaterialProperty::Color); }
    void SetColor(glm::vec4 c) { SetColor(MaterialProperty::Color, c); }
    TexturePtr mainTexture() const { return GetTexture(MaterialProperty::MainTex); }
    void SetMainTexture(TexturePtr t) { SetTexture(MaterialProperty::MainTex, std::move(t)); }

    // Takes over every property of `other` (the shader stays).
    void CopyPropertiesFrom(const Material& other);
    const std::vector<Property>& properties() const noexcept { return properties_; }

private:
    const Property* Find(int32_t id) const noexcept;
    void Set(std::string_view name, Value v);
    void Set(int32_t id, Value v);

    std::string shader_;
    std::vector<Property> properties_;
};

using MaterialPtr = std::shared_ptr<Material>;

// Anything drawn with materials: meshes, skinned meshes, lines, trails, particles.
class Renderer : public DrawnComponent {
public:
    Renderer() noexcept : DrawnComponent(DrawnKind::None) {}
    const std::vector<MaterialPtr>& sharedMaterials() const noexcept { return shared_; }
    MaterialPtr sharedMaterial() const { return shared_.empty() ? nullptr : shared_.front(); }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    void SetSharedMaterial(MaterialPtr material) { SetSharedMaterials({std::move(material)}); }

    // This renderer's own copies of its materials (made at the first call); null without any.
    Material* material();
    const std::vector<MaterialPtr>& materials();
    // Replaces the materials with this renderer's own (no copy is made of them).
    void SetMaterials(std::vector<MaterialPtr> materials);
    // Leaves the renderer with one material, its own copy of `source`, as SetSharedMaterial(source)
    // and then material() would; the own copy it already has (a single one) takes the source's
    // shader, name, queue and properties instead of a new one being made.
    void CopyIntoOwnMaterial(const Material& source);

    int sortingOrder = 0;
    // The sorting layer the renderer draws in ("Default", or "Effects" for the battle's effects).
    std::string sortingLayerName = "Default";
    bool castShadows = true;

protected:
    explicit Renderer(DrawnKind kind) noexcept : DrawnComponent(kind) {}

private:
    // Whether shared_ holds this renderer's own copies. A copy of the renderer (Engine::Clone's)
    // starts without: its first material() makes copies of its own, so that colouring the copy
    // leaves its source alone.
    struct OwnFlag {
        bool value = false;
        OwnFlag() = default;
        OwnFlag(const OwnFlag&) noexcept {}
        OwnFlag& operator=(const OwnFlag&) noexcept {
            value = false;
            return *this;
        }
    };
    std::vector<MaterialPtr> shared_;
    OwnFlag own_;
};

class MeshRenderer final : public Renderer {
public:
    // No per-frame hook: the frame's walks pass it by.
    using FrameHooks = FrameHooksOf<MeshRenderer, FrameHook::None>;
    MeshRenderer() noexcept : Renderer(DrawnKind::Mesh) {}
};
class SkinnedMeshRenderer final : public Renderer {};

struct Mesh {
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;
    std::vector<int> triangles;   // three vertex indices each

    // False when a triangle names a vertex that does not exist or a list is cut short.
    bool IsValid() const noexcept;
};
using MeshPtr = std::shared_ptr<Mesh>;

class MeshFilter final : public Component {
public:
    // No per-frame hook: the frame's walks pass it by.
    using FrameHooks = FrameHooksOf<MeshFilter, FrameHook::None>;
    MeshPtr mesh;
};

// Levels of detail, used here as damage states: each level shows its renderers, and carries a
// transition threshold, a fraction between 0 and 1 that falls from level to level.
class LodGroup final : public Component {
public:
    struct Level {
        float threshold = 0;
        std::vector<Ref<Renderer>> renderers;
    };

    const std::vector<Level>& Levels() const noexcept { return levels_; }
    void SetLevels(std::vector<Level> levels);
    int LevelCount() const noexcept { return static_cast<int>(levels_.size()); }
    // Shows only level `index` (clamped to the levels); -1 goes back to automatic (level 0 here,
    // where nothing is measured on screen).
    void ForceLevel(int index);
    int ForcedLevel() const noexcept { return forced_; }
    int ShownLevel() const noexcept { return levels_.empty() ? -1 : forced_ < 0 ? 0 : forced_; }

protected:
    void VisitRefs(RefVisitor& visit) override {
        for (Level& level : levels_) visit(level.renderers);
    }

private:
    void Show();
    std::vector<Level> levels_;
    int forced_ = -1;
};

}  // namespace Quarrystone::Platform
