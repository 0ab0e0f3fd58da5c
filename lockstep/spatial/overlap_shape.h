#pragma once
// Area shapes for the spatial partition's overlap listing. The partition visits only
// boxes within shapeRadius of centerPoint and asks the shape about each object there.

#include <cstdint>

#include "lockstep/math/vector2_fixed.h"
#include "lockstep/spatial/spatial_object.h"

namespace Quarrystone::Lockstep::SpatialSystem {

class IOverlapShape {
public:
    virtual ~IOverlapShape() = default;

    virtual Math::Vector2Fixed centerPoint() const = 0;
    // Bounds the whole shape: boxes farther than this are never searched.
    virtual int64_t shapeRadius() const = 0;
    virtual bool ObjectInShape(ISpatialObject& spatialObject) const = 0;
};

// A circle, measured with the partition's octagonal distance. By default an object
// counts when its footprint touches the circle; with requireCenterOverlap its centre
// must lie inside.
class OverlapCircle : public IOverlapShape {
public:
    OverlapCircle() = default;
    OverlapCircle(Math::Vector2Fixed center, int64_t radius, bool requireCenter = false) noexcept
        : centerPoint_(center), shapeRadius_(radius), requireCenterOverlap_(requireCenter) {}

    Math::Vector2Fixed centerPoint() const override { return centerPoint_; }
    void SetCenterPoint(Math::Vector2Fixed center) noexcept { centerPoint_ = center; }
    int64_t shapeRadius() const override { return shapeRadius_; }
    void SetShapeRadius(int64_t radius) noexcept { shapeRadius_ = radius; }
    bool requireCenterOverlap() const noexcept { return requireCenterOverlap_; }
    void SetRequireCenterOverlap(bool requireCenter) noexcept { requireCenterOverlap_ = requireCenter; }

    bool ObjectInShape(ISpatialObject& spatialObject) const override;

private:
    Math::Vector2Fixed centerPoint_{};
    int64_t shapeRadius_ = 0;
    bool requireCenterOverlap_ = false;
};

// An axis-aligned rectangle of width (along X) by height (along Y) around centerPoint.
// The caller sets shapeRadius large enough to cover it. An object counts when its centre
// lies inside or its footprint meets an edge.
class OverlapRect : public IOverlapShape {
public:
    OverlapRect() = default;

    Math::Vector2Fixed centerPoint() const override { return centerPoint_; }
    void SetCenterPoint(Math::Vector2Fixed center) noexcept { centerPoint_ = center; }
    int64_t shapeRadius() const override { return shapeRadius_; }
    void SetShapeRadius(int64_t radius) noexcept { shapeRadius_ = radius; }
    int64_t height() const noexcept { return height_; }
    void SetHeight(int64_t height) noexcept { height_ = height; }
    int64_t width() const noexcept { return width_; }
    void SetWidth(int64_t width) noexcept { width_ = width; }

    bool ObjectInShape(ISpatialObject& spatialObject) const override;

private:
    Math::Vector2Fixed centerPoint_{};
    int64_t shapeRadius_ = 0;
    int64_t height_ = 0;
    int64_t width_ = 0;
};

}  // namespace Quarrystone::Lockstep::SpatialSystem
