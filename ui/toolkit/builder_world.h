#pragma once
// The values a world-space node of the builder is described with (see builder.h): where it
// stands, the material its mesh is drawn in, the set-up of its particle system, its trail. Each
// is a plain value, so that a template keeps them in its table and a preset is a copy with a
// setting or two changed:
//
//   Node("Dust").Position(N.dustAt).Particles(Presets.stream.Color(N.dust).Rate(12).Speed(0.5f))
//
// A material look makes a new material at each build (a unit's copy colours its own); nodes of
// one build that should share a material take a MaterialPtr made once for the build instead.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/lines.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"

namespace Quarrystone::Drovn::Game::Toolkit {

// A local placement: position, rotation, scale (the engine's defaults when unset).
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// A turn of `degrees` about `axis`.
glm::quat Turn(float degrees, glm::vec3 axis);

// A material: its shader with the properties it declares, its name, colour, main texture and
// render queue.
struct MaterialLook {
    std::string shader = "Unlit/Color";
    std::string name{};
    std::optional<glm::vec4> color{};                // "_Color", when set
    int queue = 2000;
    std::vector<Platform::Material::Property> declared{};
    Platform::TexturePtr texture{};                  // "_MainTex", when set
};
// The common one: a single colour, unlit.
MaterialLook Unlit(std::string name, glm::vec4 color, int queue = 2000);
Platform::MaterialPtr MakeMaterial(const MaterialLook& look);

// A box standing on its object's origin (size.y its height), no bottom, its faces shaded by
// vertex colour: the ends (±z) `endShade`, the sides (±x) `sideShade`, the top 1.
Platform::MeshPtr BoxMesh(std::string name, glm::vec3 size, float endShade, float sideShade);
// A flat rectangle at `height`, x from x0 to x1 and z from z0 to z1.
Platform::MeshPtr FlatRectMesh(std::string name, float height, float x0, float x1, float z0, float z1);

// The settings of a particle system a template chooses; the rest keep the engine's defaults (and
// so do these, unset). One burst at the start of a cycle at most, as every effect here uses.
struct ParticleLook {
    using RenderMode = Platform::ParticleSystem::RenderMode;
    using ShapeType = Platform::ParticleSystem::ShapeType;

    float duration = 5.0f;
    bool loop = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    glm::vec4 startColor{1.0f};
    bool playOnAwake = true;
    float rateOverTime = 10.0f;
    std::optional<int> burst{};      // particles at the start of each cycle
    RenderMode renderMode = RenderMode::Cloud;
    bool moveParticles = false;
    ShapeType shape = ShapeType::Point;
    float radius = 1.0f;             // of a sphere shape
    float gravity = 0.0f;

    // Copies with a setting changed.
    ParticleLook Color(glm::vec4 c) const { return With(&ParticleLook::startColor, c); }
    ParticleLook Size(float s) const { return With(&ParticleLook::startSize, s); }
    ParticleLook Speed(float s) const { return With(&ParticleLook::startSpeed, s); }
    ParticleLook Lifetime(float s) const { return With(&ParticleLook::startLifetime, s); }
    ParticleLook Duration(float s) const { return With(&ParticleLook::duration, s); }
    // Both the cycle and each particle's life.
    ParticleLook Seconds(float s) const { return Duration(s).Lifetime(s); }
    ParticleLook Rate(float r) const { return With(&ParticleLook::rateOverTime, r); }
    ParticleLook Burst(int count) const { return With(&ParticleLook::burst, std::optional<int>(count)); }
    ParticleLook NoBurst() const { return With(&ParticleLook::burst, std::optional<int>()); }
    ParticleLook Looping(bool on = true) const { return With(&ParticleLook::loop, on); }
    ParticleLook PlayOnAwake(bool on = true) const { return With(&ParticleLook::playOnAwake, on); }
    ParticleLook Shape(ShapeType type) const { return With(&ParticleLook::shape, type); }
    ParticleLook Radius(float r) const { return With(&ParticleLook::radius, r); }
    ParticleLook Gravity(float g) const { return With(&ParticleLook::gravity, g); }

    void ApplyTo(Platform::ParticleSystem& system) const;

private:
    template <class M, class V>
    ParticleLook With(M ParticleLook::*member, V value) const {
        ParticleLook copy = *this;
        copy.*member = std::move(value);
        return copy;
    }
};

// A line through points of the node's own space, of one width, closed into a loop or not, in a
// material of its own; it casts no shadow.
struct LineLook {
    std::vector<glm::vec3> points{};
    float width = 1.0f;
    bool loop = false;
    MaterialLook material{};
};
// `count` points round a circle of `radius` on the ground (y 0), from +x toward +z.
std::vector<glm::vec3> RingPoints(float radius, int count = 24);

// A trail's settings and its material.
struct TrailLook {
    float time = 5.0f;
    float minVertexDistance = 0.1f;
    float startWidth = 1.0f, endWidth = 1.0f;
    glm::vec4 startColor{1.0f}, endColor{1.0f};
    MaterialLook material{};
};

}  // namespace Quarrystone::Drovn::Game::Toolkit
