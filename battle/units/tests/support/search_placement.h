#pragma once
// Where to put a unit so that its gap from a searcher at the origin is exact.

#include <cstdint>

namespace Quarrystone::Drovn::Game::SearchTesting {

// The distance along one axis at which an object of the given radius lies exactly gap away
// by the partition's octagonal measure (an axis offset d counts as d * 920 / 1000).
constexpr int64_t AxisDistanceForGap(int64_t gap, int64_t radius) {
    const int64_t centre = gap + radius;
    return (centre * 1000 + 919) / 920;
}

}  // namespace Quarrystone::Drovn::Game::SearchTesting
