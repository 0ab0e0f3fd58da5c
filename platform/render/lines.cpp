/*
 * Holds the points of lines and trails. A line's points are set by its callers and turned into
 * world space on request, while a trail edits its own once a frame in OnLateFrame: it drops old
 * marks, may destroy its object, then may add a mark.
 */
#include "platform/render/lines.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "platform/engine/engine.h"

namespace Quarrystone::Platform {
namespace {
constexpr int kMaxLinePoints = 65'536;
}

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<size_t>(std::clamp(count, 0, kMaxLinePoints)), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, glm::vec3 p) {
    if (index >= 0 && index < PositionCount()) positions_[static_cast<size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const noexcept {
    return index >= 0 && index < PositionCount() ? positions_[static_cast<size_t>(index)] : glm::vec3(0.0f);
}

void LineRenderer::SetPositions(const std::vector<glm::vec3>& points) {
    positions_.assign(points.begin(), points.begin() + std::min<ptrdiff_t>(points.size(), kMaxLinePoints));
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    std::vector<glm::vec3> out;
    WorldPositions(out);
    return out;
}

void LineRenderer::WorldPositions(std::vector<glm::vec3>& out) const {
    if (useWorldSpace) {
        out.assign(positions_.begin(), positions_.end());
        return;
    }
    const glm::mat4 m = transform().LocalToWorld();
    out.clear();
    // The w of 1 lets the matrix's translation move the point too.
    for (const glm::vec3& p : positions_) out.emplace_back(m * glm::vec4(p, 1.0f));
}

glm::vec3 TrailRenderer::GetPosition(int index) const noexcept {
    return index >= 0 && index < PositionCount() ? points_[static_cast<size_t>(index)].position : glm::vec3(0.0f);
}

bool TrailRenderer::DestroyWhenFaded() {
    if (!autodestruct || !points_.empty()) return false;
    if (!object().IsDestroyed()) engine().Destroy(object());
    return true;
}

void TrailRenderer::OnLateFrame() {
    const double now = engine().time().Now();
    // Marks are appended in order of birth, so the expired ones form a prefix. With time = 5 and
    // now = 12, a mark born at 7 goes and one born at 7.5 stays.
    const auto expired = std::find_if(points_.begin(), points_.end(),
                                      [&](const Point& p) { return now - p.born < double(time); });
    points_.erase(points_.begin(), expired);
    // This must come before a mark is added: an emitting trail with an empty list always adds one,
    // so the list would never be found empty afterwards.
    if (DestroyWhenFaded()) return;
    if (!emitting) return;
    const glm::vec3 here = transform().Position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

}  // namespace Quarrystone::Platform
