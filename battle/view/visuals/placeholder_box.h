#pragma once
// The plain pieces of our placeholder props: a one-colour unlit material and a shaded box.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/render/material.h"

namespace Quarrystone::Drovn::Game::Visuals {

inline Platform::MaterialPtr PlaceholderColorMaterial(std::string name, glm::vec4 color) {
    auto material = std::make_shared<Platform::Material>("Unlit/Color");
    material->name = std::move(name);
    material->SetColor(color);
    return material;
}

// A box standing on its object's origin: size.x × size.y (height) × size.z, no bottom. Its faces
// are shaded by vertex colour: the two facing ±z `endShade`, the two facing ±x `sideShade`, the
// top 1.
inline Platform::MeshPtr PlaceholderBox(std::string name, glm::vec3 size, float endShade, float sideShade) {
    auto mesh = std::make_shared<Platform::Mesh>();
    mesh->name = std::move(name);
    const float x = size.x / 2, y = size.y, z = size.z / 2;
    const auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, float shade) {
        const int base = static_cast<int>(mesh->vertices.size());
        for (const glm::vec3& p : {a, b, c, d}) {
            mesh->vertices.push_back(p);
            mesh->colors.push_back({shade, shade, shade, 1.0f});
        }
        mesh->uv.insert(mesh->uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        for (int i : {0, 1, 2, 0, 2, 3}) mesh->triangles.push_back(base + i);
    };
    face({-x, 0, -z}, {-x, y, -z}, {x, y, -z}, {x, 0, -z}, endShade);
    face({x, 0, z}, {x, y, z}, {-x, y, z}, {-x, 0, z}, endShade);
    face({-x, 0, z}, {-x, y, z}, {-x, y, -z}, {-x, 0, -z}, sideShade);
    face({x, 0, -z}, {x, y, -z}, {x, y, z}, {x, 0, z}, sideShade);
    face({-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}, 1.0f);
    return mesh;
}

// The mesh drawn on `o` in the material, casting no shadow.
inline Platform::MeshRenderer& PlaceholderAddMesh(Platform::GameObject& o, Platform::MeshPtr mesh, Platform::MaterialPtr material) {
    o.Add<Platform::MeshFilter>().mesh = std::move(mesh);
    auto& renderer = o.Add<Platform::MeshRenderer>();
    renderer.SetSharedMaterial(std::move(material));
    renderer.castShadows = false;
    return renderer;
}

}  // namespace Quarrystone::Drovn::Game::Visuals
