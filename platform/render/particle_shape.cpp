// Where a particle system's particles are born: its shape.

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "platform/engine/random.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"

namespace Quarrystone::Platform {

namespace {

// Uniform in the ball of radius r: a direction, and a distance by the cube root.
glm::vec3 InBall(Random& random, float r) {
    for (int tries = 0; tries < 16; ++tries) {
        const glm::vec3 p(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p * r;
    }
    return glm::vec3(0.0f);
}

// Uniform in the unit cube centred on the origin.
glm::vec3 InUnitBox(Random& random) {
    return {random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f)};
}

// A shape scale as set, each axis finite and at least 0 (scene data may hold anything).
glm::vec3 FiniteScale(glm::vec3 s) {
    for (int axis = 0; axis < 3; ++axis) s[axis] = std::isfinite(s[axis]) ? std::max(s[axis], 0.0f) : 0.0f;
    return s;
}

}  // namespace

glm::vec3 ParticleSystem::ShapeBirthPlace() {
    const glm::vec3 at = transform().Position();
    Random& random = engine().random();
    switch (shape.shapeType) {
        case ShapeType::Point:
            return at;
        case ShapeType::Sphere: {
            const float r = std::isfinite(shape.radius) ? std::max(shape.radius, 0.0f) : 0.0f;
            return at + InBall(random, r) * FiniteScale(shape.scale);
        }
        case ShapeType::Box:
            return at + transform().Rotation() * (InUnitBox(random) * FiniteScale(shape.scale));
        case ShapeType::MeshRenderer:
        case ShapeType::SkinnedMeshRenderer: {
            Renderer* renderer = shape.shapeType == ShapeType::MeshRenderer ? shape.meshRenderer.get()
                                                                             : shape.skinnedMeshRenderer.get();
            if (!renderer) return at;
            const MeshFilter* filter = renderer->object().Find<MeshFilter>();
            const glm::mat4 toWorld = renderer->transform().LocalToWorld();
            if (!filter || !filter->mesh || filter->mesh->vertices.empty())
                return glm::vec3(toWorld * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
            // Within the mesh's bounds, on its object.
            glm::vec3 lo = filter->mesh->vertices.front(), hi = lo;
            for (const glm::vec3& v : filter->mesh->vertices) {
                lo = glm::min(lo, v);
                hi = glm::max(hi, v);
            }
            const glm::vec3 local(random.Range(lo.x, hi.x), random.Range(lo.y, hi.y), random.Range(lo.z, hi.z));
            return glm::vec3(toWorld * glm::vec4(local, 1.0f));
        }
    }
    return at;
}

void ParticleSystem::VisitRefs(RefVisitor& visit) {
    visit(collisionPlanes);
    visit(shape.meshRenderer);
    visit(shape.skinnedMeshRenderer);
}

}  // namespace Quarrystone::Platform
