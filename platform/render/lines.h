#pragma once
// Line and trail renderers as state: the points they would draw, their widths and colours.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

#include "platform/render/kept_vector.h"
#include "platform/render/material.h"

namespace Quarrystone::Platform {

class LineRenderer final : public Renderer {
public:
    LineRenderer() noexcept : Renderer(DrawnKind::Line) {}
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;   // scales both widths
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};

    int PositionCount() const noexcept { return static_cast<int>(positions_.size()); }
    // New points are at the origin; at most 65,536.
    void SetPositionCount(int count);
    // Out of range: ignored (setting) or the origin (reading).
    void SetPosition(int index, glm::vec3 p);
    glm::vec3 GetPosition(int index) const noexcept;
    void SetPositions(const std::vector<glm::vec3>& points);
    const std::vector<glm::vec3>& Positions() const noexcept { return positions_; }
    // The points in world space (local ones through the object's transform).
    std::vector<glm::vec3> WorldPositions() const;
    // The same into `out` (its storage kept).
    void WorldPositions(std::vector<glm::vec3>& out) const;

private:
    std::vector<glm::vec3> positions_;
};

// Leaves a trail of its object's past world positions: a point is added after each frame in
// which the object has moved at least `minVertexDistance` from the last point; points older
// than `time` seconds of game time fall away.
class TrailRenderer final : public Renderer {
public:
    // Room for kMarksAhead marks from the start (kept by a copy), so that a trail built or copied
    // at set-up takes nothing from the heap as its first shots move: a mark a frame covers more
    // than a second of a moving shot at 45 frames a second, and a longer trail still grows.
    static constexpr size_t kMarksAhead = 64;
    TrailRenderer() : Renderer(DrawnKind::Trail) { points_.reserve(kMarksAhead); }
    float time = 5.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    // Destroys the trail's object once its last mark has faded (at once when it has none): a
    // trail left behind on the ground goes when nothing of it is seen any more.
    bool autodestruct = false;

    void Clear() noexcept { points_.clear(); }
    int PositionCount() const noexcept { return static_cast<int>(points_.size()); }
    glm::vec3 GetPosition(int index) const noexcept;   // 0 is the oldest

protected:
    void OnLateFrame() override;

private:
    // With autodestruct and no marks left: the object goes in this frame's flush.
    bool DestroyWhenFaded();
    struct Point {
        glm::vec3 position;
        double born;
    };
    KeptVector<Point> points_;
};

}  // namespace Quarrystone::Platform
