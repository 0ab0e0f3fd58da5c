// The builder's world-space nodes: poses, meshes and their materials, particle systems, trails.

#include "ui/toolkit/builder.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace Quarrystone::Drovn::Game::Toolkit {

using Platform::GameObject;

// glm::angleAxis takes radians and a unit axis, so the axis must come in normalised. Turn(90, {0,
// 1, 0}) gives w and y of about 0.707.
glm::quat Turn(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); }

MaterialLook Unlit(std::string name, glm::vec4 color, int queue) {
    MaterialLook look;
    look.name = std::move(name);
    look.color = color;
    look.queue = queue;
    return look;
}

// An unset colour or a null texture makes no setter call, so the material keeps whatever it was
// constructed with; an unset colour is therefore not the same as white.
Platform::MaterialPtr MakeMaterial(const MaterialLook& look) {
    auto material = std::make_shared<Platform::Material>(look.shader, look.declared);
    material->name = look.name;
    if (look.color) material->SetColor(*look.color);
    if (look.texture) material->SetMainTexture(look.texture);
    material->renderQueue = look.queue;
    return material;
}

// Five faces of four vertices give 20 vertices and 30 indices. Corners are not shared between
// faces, because each face needs its own shade and uv square. x and z are halved around the origin
// while y is the full height: size {2, 3, 4} spans x -1 to 1, y 0 to 3, z -2 to 2.
Platform::MeshPtr BoxMesh(std::string name, glm::vec3 size, float endShade, float sideShade) {
    auto mesh = std::make_shared<Platform::Mesh>();
    mesh->name = std::move(name);
    const float x = size.x / 2, y = size.y, z = size.z / 2;
    const auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, float shade) {
        // Read before the loop adds this face's vertices, since the indices count from its first
        // one: the second face has base 4 and gets triangles 4, 5, 6 and 4, 6, 7.
        const int base = static_cast<int>(mesh->vertices.size());
        for (const glm::vec3& p : {a, b, c, d}) {
            mesh->vertices.push_back(p);
            mesh->colors.push_back({shade, shade, shade, 1.0f});
        }
        mesh->uv.insert(mesh->uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        for (int i : {0, 1, 2, 0, 2, 3}) mesh->triangles.push_back(base + i);
    };
    // In each of the five faces the corners run so that (b - a) x (c - a) points out of the box;
    // reversing the order would turn that face inwards.
    face({-x, 0, -z}, {-x, y, -z}, {x, y, -z}, {x, 0, -z}, endShade);
    face({x, 0, z}, {x, y, z}, {-x, y, z}, {-x, 0, z}, endShade);
    face({-x, 0, z}, {-x, y, z}, {-x, y, -z}, {-x, 0, -z}, sideShade);
    face({x, 0, -z}, {x, y, -z}, {x, y, z}, {x, 0, z}, sideShade);
    face({-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}, 1.0f);
    return mesh;
}

Platform::MeshPtr FlatRectMesh(std::string name, float height, float x0, float x1, float z0, float z1) {
    auto mesh = std::make_shared<Platform::Mesh>();
    mesh->name = std::move(name);
    // Wound like the top of the box, so it faces up as long as x0 < x1 and z0 < z1; reversing one
    // of the pairs turns it face down.
    mesh->vertices = {{x0, height, z0}, {x0, height, z1}, {x1, height, z1}, {x1, height, z0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// The first point is not repeated at the end, so a line through the points needs its loop flag to
// close. RingPoints(2, 4) gives about (2, 0, 0), (0, 0, 2), (-2, 0, 0), (0, 0, -2).
std::vector<glm::vec3> RingPoints(float radius, int count) {
    std::vector<glm::vec3> points;
    // A negative count cast to size_t would ask for a huge reservation; with the clamp, zero or
    // less returns an empty list.
    points.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(count);
        points.push_back({radius * std::cos(a), 0.0f, radius * std::sin(a)});
    }
    return points;
}

void ParticleLook::ApplyTo(Platform::ParticleSystem& system) const {
    system.duration = duration;
    system.loop = loop;
    system.startLifetime = startLifetime;
    system.startSpeed = startSpeed;
    system.startSize = startSize;
    system.startColor = startColor;
    system.playOnAwake = playOnAwake;
    system.rateOverTime = rateOverTime;
    // Emptied first, so that the look replaces the system's bursts instead of adding to them;
    // without a burst the list stays empty.
    system.bursts.clear();
    if (burst) system.bursts.push_back({0.0f, *burst});
    system.renderMode = renderMode;
    system.moveParticles = moveParticles;
    system.gravityModifier = gravity;
    system.shape.shapeType = shape;
    system.shape.radius = radius;
}

// The step holds its own copy of the pose, so a later change to the caller's value does not reach
// it.
Node& Node::Place(const Pose& pose) & {
    return Step([pose](GameObject& o, const std::string&) {
        o.transform().SetLocalPosition(pose.position);
        o.transform().SetLocalRotation(pose.rotation);
        o.transform().SetLocalScale(pose.scale);
    });
}
Node& Node::Position(glm::vec3 position) & {
    return Step([position](GameObject& o, const std::string&) { o.transform().SetLocalPosition(position); });
}
Node& Node::Rotation(glm::quat rotation) & {
    return Step([rotation](GameObject& o, const std::string&) { o.transform().SetLocalRotation(rotation); });
}
Node& Node::Scale(glm::vec3 scale) & {
    return Step([scale](GameObject& o, const std::string&) { o.transform().SetLocalScale(scale); });
}
Node& Node::Layer(int layer) & {
    return Step([layer](GameObject& o, const std::string&) { o.SetLayer(layer); });
}

// Sets no material and leaves castShadows alone, whereas the two overloads below set both.
Node& Node::Mesh(Platform::MeshPtr mesh) & {
    return Step([mesh = std::move(mesh)](GameObject& o, const std::string&) {
        o.Add<Platform::MeshFilter>().mesh = mesh;
        o.Add<Platform::MeshRenderer>();
    });
}
// The step keeps one material pointer, so each object it is run on draws with the same material
// and a change to that material shows on them all.
Node& Node::Mesh(Platform::MeshPtr mesh, Platform::MaterialPtr material) & {
    return Step([mesh = std::move(mesh), material = std::move(material)](GameObject& o, const std::string&) {
        o.Add<Platform::MeshFilter>().mesh = mesh;
        auto& renderer = o.Add<Platform::MeshRenderer>();
        renderer.SetSharedMaterial(material);
        renderer.castShadows = false;
    });
}
Node& Node::Mesh(Platform::MeshPtr mesh, const MaterialLook& material) & {
    return Step([mesh = std::move(mesh), material](GameObject& o, const std::string&) {
        o.Add<Platform::MeshFilter>().mesh = mesh;
        auto& renderer = o.Add<Platform::MeshRenderer>();
        // Made for this renderer alone: its own, so that colouring it makes no copy.
        renderer.SetMaterials({MakeMaterial(material)});
        renderer.castShadows = false;
    });
}

namespace {
// The setting's name goes into the error to point at the faulty description, as in "Root/Dust:
// CastShadows on a node without a renderer". The renderer must be on the object before such a step
// runs.
Platform::Renderer& RendererOf(GameObject& o, const std::string& path, const char* setting) {
    auto* r = o.Find<Platform::Renderer>();
    if (!r) throw std::logic_error(path + ": " + setting + " on a node without a renderer");
    return *r;
}
}  // namespace

Node& Node::CastShadows(bool cast) & {
    return Step([cast](GameObject& o, const std::string& path) { RendererOf(o, path, "CastShadows").castShadows = cast; });
}
Node& Node::SortingLayer(std::string layer) & {
    return Step([layer = std::move(layer)](GameObject& o, const std::string& path) {
        RendererOf(o, path, "SortingLayer").sortingLayerName = layer;
    });
}

Node& Node::Particles(const ParticleLook& look) & {
    return Step([look](GameObject& o, const std::string&) { look.ApplyTo(o.Add<Platform::ParticleSystem>()); });
}

Node& Node::Line(const LineLook& look) & {
    return Step([look](GameObject& o, const std::string&) {
        auto& line = o.Add<Platform::LineRenderer>();
        line.useWorldSpace = false;
        line.loop = look.loop;
        line.startWidth = line.endWidth = look.width;
        line.SetPositions(look.points);
        line.SetMaterials({MakeMaterial(look.material)});
        line.castShadows = false;
    });
}

Node& Node::Trail(const TrailLook& look) & {
    return Step([look](GameObject& o, const std::string&) {
        auto& trail = o.Add<Platform::TrailRenderer>();
        trail.time = look.time;
        trail.minVertexDistance = look.minVertexDistance;
        trail.startWidth = look.startWidth;
        trail.endWidth = look.endWidth;
        trail.startColor = look.startColor;
        trail.endColor = look.endColor;
        trail.SetSharedMaterial(MakeMaterial(look.material));
    });
}

}  // namespace Quarrystone::Drovn::Game::Toolkit
