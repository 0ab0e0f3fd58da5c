#pragma once
// Plain value types of the interface: rectangles, colours and alignments.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Quarrystone::Platform {

// An axis-aligned rectangle: its corner of least x and y, and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 min() const noexcept { return {x, y}; }
    glm::vec2 max() const noexcept { return {x + width, y + height}; }
    glm::vec2 size() const noexcept { return {width, height}; }
    glm::vec2 center() const noexcept { return {x + width / 2, y + height / 2}; }
    // Edges included.
    bool Contains(glm::vec2 p) const noexcept { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Linear RGBA, each 0 to 1.
using Color = glm::vec4;
namespace Colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Black{0, 0, 0, 1};
inline constexpr Color Clear{0, 0, 0, 0};
}  // namespace Colors

// Where a child or a text sits in its box: rows upper, middle, lower; columns left, centre, right.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

}  // namespace Quarrystone::Platform
