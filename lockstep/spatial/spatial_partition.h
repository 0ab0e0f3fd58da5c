#pragma once
// A uniform grid of square boxes over the battlefield, rebuilt every frame: it empties
// itself when a frame begins and each object files itself again in its pre-update.
// Small objects sit in the box under their centre; big ones in a list that every query
// scans first; huge ones also in a list of their own, used for forced movement only.
//
// Distances are an integer octagonal approximation of the Euclidean length, and every
// query visits big objects in filing order and then the boxes in a fixed order that
// depends only on the starting column, so every device picks the same object: on a tie
// the object met first wins.
//
// Nothing here allocates once the partition is initialised and its lists have grown to
// the battle's population: filing reuses the lists' capacity, predicates are passed as
// FunctionRef, and the overlap listing is an iterator over the partition's own lists.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "lockstep/errors.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/math/vector2_int.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/simulation/function_ref.h"
#include "lockstep/simulation/lockstep_frame_handler.h"
#include "lockstep/simulation/lockstep_simulation_interface.h"
#include "lockstep/spatial/flag_test.h"
#include "lockstep/spatial/overlap_shape.h"
#include "lockstep/spatial/spatial_object.h"

namespace Quarrystone::Lockstep::SpatialSystem {

struct SpatialPartitionParameters {
    int64_t boxDimension = 0;      // side of one box
    int32_t boxesPerRow = 0;       // boxes along X
    int32_t boxesPerColumn = 0;    // boxes along Y
    int64_t xCoordinateOffset = 0; // added to X before dividing by the box side
    int64_t yCoordinateOffset = 0; // added to Y likewise
    int64_t maximumSmallObjectRadius = 0;  // up to this radius an object is small
    int64_t minimumHugeObjectRadius = 0;   // above this radius an object is huge
    // When false, every qualifying small neighbour is taken without measuring it.
    bool doDistanceCheckForNeighbors = false;
};

// One step of a search pattern: a box offset from the starting box and a lower bound of
// the distance from any point of the starting box to a small object filed there.
struct SearchBoxOffset {
    Math::Vector2Int relativeCoordinates{};
    int64_t closestDistance = 0;
};

struct SearchPattern {
    std::vector<SearchBoxOffset> offsetSequence;
};

class SpatialPartition;

// The state of one overlap walk; OverlapSequence drives it.
class OverlapWalk {
public:
    // The next object that passes the flag test and lies in the shape, or null once
    // the walk is over.
    ISpatialObject* Next(const SpatialPartition& partition, const IOverlapShape& shape,
                         Simulation::FunctionRef<bool(int32_t)> matchesObjectFlags);

private:
    enum class Phase { BigObjects, BoxWalk, Done };

    Phase phase_ = Phase::BigObjects;
    std::size_t bigIndex_ = 0;
    Math::Vector2Int startBox_{};
    std::size_t patternIndex_ = 0;
    bool inBox_ = false;
    std::size_t boxCell_ = 0;
    std::size_t itemIndex_ = 0;
};

// The lazily produced result of ListOverlappedObjects. Each begin() starts a new,
// independent walk; objects filed or cleared meanwhile are seen as they stand when the
// walk reaches them. The shape must outlive the sequence; the predicate is kept by
// reference when it was passed as an lvalue and by value otherwise.
template <typename FlagPredicate>
class OverlapSequence {
public:
    class iterator {
    public:
        using value_type = ISpatialObject*;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        ISpatialObject* operator*() const noexcept { return current_; }
        iterator& operator++() {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        friend bool operator==(const iterator& it, std::default_sentinel_t) noexcept { return it.current_ == nullptr; }

    private:
        friend class OverlapSequence;
        explicit iterator(const OverlapSequence* sequence) : sequence_(sequence) { Advance(); }
        void Advance() {
            current_ = walk_.Next(*sequence_->partition_, *sequence_->shape_,
                                  Simulation::FunctionRef<bool(int32_t)>(sequence_->matchesObjectFlags_));
        }

        const OverlapSequence* sequence_ = nullptr;
        OverlapWalk walk_{};
        ISpatialObject* current_ = nullptr;
    };

    OverlapSequence(const SpatialPartition& partition, const IOverlapShape& shape, FlagPredicate&& matchesObjectFlags)
        : partition_(&partition), shape_(&shape), matchesObjectFlags_(std::forward<FlagPredicate>(matchesObjectFlags)) {}

    iterator begin() const { return iterator(this); }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    const SpatialPartition* partition_;
    const IOverlapShape* shape_;
    FlagPredicate matchesObjectFlags_;
};

class SpatialPartition final : public Simulation::ILockstepFrameHandler {
public:
    using FlagPredicate = FlagTest;
    using ObjectPredicate = Simulation::FunctionRef<bool(ISpatialObject&)>;
    using PriorityValue = Simulation::FunctionRef<int64_t(ISpatialObject&)>;

    static constexpr int64_t squareRootOfTwo = 1414;
    static constexpr int64_t fudgeFactor = 920;
    static constexpr int64_t kNoRadiusLimit = std::numeric_limits<int64_t>::max();
    static constexpr int64_t kNoMinimumDistance = std::numeric_limits<int64_t>::min();
    // Positions, radii and box sides within 2^26 (67 km in the 1000 scale) and square ranges
    // within 2^50: where nothing a bound multiplies can wrap.
    static constexpr int64_t kMostMeasured = int64_t{1} << 26;
    static constexpr int64_t kMostSquareRange = int64_t{1} << 50;
    static bool Measurable(Math::Vector2Fixed position, int64_t radius) noexcept {
        return position.X >= -kMostMeasured && position.X <= kMostMeasured && position.Y >= -kMostMeasured &&
               position.Y <= kMostMeasured && radius >= 0 && radius <= kMostMeasured;
    }

    // The default object test of the short query forms.
    static bool allObjectsAreValid(ISpatialObject&) noexcept { return true; }
    // A flag test that never matches.
    static bool noAltFlags(int32_t) noexcept { return false; }

    SpatialPartition();

    SpatialPartition(const SpatialPartition&) = delete;
    SpatialPartition& operator=(const SpatialPartition&) = delete;

    // Builds the grid and the search patterns and registers the partition as a frame
    // handler of the loop. Throws ArgumentOutOfRangeException for a grid without boxes.
    void InitializePartition(const SpatialPartitionParameters& parameters,
                             Simulation::ILockstepSimulation& lockstepSimulation);

    void FrameBegin() override { ClearObjects(); }
    void FrameEnd() override {}

    void ClearObjects();
    // Says that a filed object moved or changed its radius before the next filing. The
    // neighbour gathering finds big objects through a coarse grid of the places they had when
    // last indexed; the simulation moves objects only after every gathering of a frame (in the
    // post-update) and files them anew when the next begins, and any code that moves a filed
    // object in between says so here. Debug builds check every gathering against the full scan.
    void ObjectsMoved() noexcept { ++bigChanges_; }
    // Files one object for the current frame. Small objects outside the grid go into
    // the nearest border box.
    void AddObject(ISpatialObject& spObject);

    // ---- Geometry ----

    // Octagonal length: (lo*1414/1000 + (hi - lo)) * 920/1000 of the absolute components.
    static int64_t GetDnDStyleDistance(Math::Vector2Fixed vector) noexcept;
    // The object's footprint reaches within radius of centerPoint.
    static bool ObjectInRadius(Math::Vector2Fixed centerPoint, int64_t radius,
                               const ISpatialObject& spatialObject) noexcept;
    // The object's flags pass the test and its footprint reaches within radius of centerPoint.
    // Inline with the caller's own test, which runs first: the attacks ask it of their targets
    // every frame.
    template <typename Test>
    static bool ValidObjectInRadius(Math::Vector2Fixed centerPoint, int64_t radius,
                                    const ISpatialObject& spatialObject, Test&& matchesObjectFlags) {
        return matchesObjectFlags(spatialObject.spFlags()) && ObjectInRadius(centerPoint, radius, spatialObject);
    }
    // The gap between two footprints; negative when they overlap.
    static int64_t GetDistanceBetweenObjects(const ISpatialObject& spObject,
                                             const ISpatialObject& otherSpObject) noexcept;
    // That gap squared in the 1000 scale; 0 when the footprints overlap.
    static int64_t GetSquareDistanceBetweenObjects(const ISpatialObject& spObject,
                                                   const ISpatialObject& otherSpObject) noexcept;
    static bool ObjectInRectangle(Math::Vector2Fixed upperRightCorner, Math::Vector2Fixed lowerLeftCorner,
                                  Math::Vector2Fixed upperLeftCorner, Math::Vector2Fixed lowerRightCorner,
                                  const ISpatialObject& spatialObject);
    // Whether the segment meets the circle (or lies inside it). A segment too short to
    // have a length in the 1000 scale counts as its start point.
    static bool LineOverlapsCircle(Math::Vector2Fixed circleCenterPoint, int64_t circleRadius,
                                   Math::Vector2Fixed lineStart, Math::Vector2Fixed lineEnd);

    // ---- Grid ----

    // Not clamped. Throws DivideByZeroException before the partition is initialised.
    Math::Vector2Int CoordToBox(Math::Vector2Fixed coordinates) const;
    bool BoxIndexValid(Math::Vector2Int boxIndex) const noexcept;
    int64_t CalculateClosestDistance(Math::Vector2Int boxOffset) const noexcept;

    // ---- Queries ----
    // The distance of an object is the octagonal length from the point to its centre
    // minus its radius. Every query scans the big objects, then walks the boxes; an
    // object is a candidate when matchesObjectFlags(objectFlags) and then objectIsValid
    // hold. Results are null when nothing qualifies.

    ISpatialObject* GetNearestObject(Math::Vector2Fixed point, const FlagPredicate& matchesObjectFlags) const;
    ISpatialObject* GetNearestObject(Math::Vector2Fixed point, const FlagPredicate& matchesObjectFlags,
                                     ObjectPredicate objectIsValid) const;

    // The nearest candidate with minimumDistance < distance < radius (both strict).
    ISpatialObject* GetNearestObjectInRadius(Math::Vector2Fixed point, int64_t radius,
                                             const FlagPredicate& matchesObjectFlags) const;
    ISpatialObject* GetNearestObjectInRadius(Math::Vector2Fixed point, int64_t radius, const FlagPredicate& matchesObjectFlags,
                                             int64_t minimumDistance) const;
    ISpatialObject* GetNearestObjectInRadius(Math::Vector2Fixed point, int64_t radius, const FlagPredicate& matchesObjectFlags,
                                             ObjectPredicate objectIsValid,
                                             int64_t minimumDistance = kNoMinimumDistance) const;

    // Prefers a priority object within prioritySearchRadius; once one is found only
    // nearer priority objects replace it.
    ISpatialObject* GetNearestObjectInRadiusPriority(Math::Vector2Fixed point, int64_t radius,
                                                     const FlagPredicate& matchesObjectFlags, ObjectPredicate objectIsValid,
                                                     int64_t prioritySearchRadius, ObjectPredicate isPriorityObject,
                                                     int64_t minimumDistance = kNoMinimumDistance) const;

    // Within prioritySearchRadius the highest priorityValue wins (ties: the nearer);
    // beyond it only the nearer.
    ISpatialObject* GetPriorityValueObjectInRadius(Math::Vector2Fixed point, int64_t radius,
                                                   const FlagPredicate& matchesObjectFlags, ObjectPredicate objectIsValid,
                                                   int64_t prioritySearchRadius, PriorityValue priorityValue,
                                                   int64_t minimumDistance = kNoMinimumDistance) const;

    // The farthest candidate below radius, preferring priority objects.
    ISpatialObject* GetFarthestObjectInRadiusPriority(Math::Vector2Fixed point, int64_t radius,
                                                      const FlagPredicate& matchesObjectFlags, ObjectPredicate objectIsValid,
                                                      int64_t prioritySearchRadius,
                                                      ObjectPredicate isPriorityObject) const;

    // Every object in the shape whose flags pass matchesObjectFlags, produced one at a
    // time: big objects first, then the boxes up to shape.shapeRadius in pattern order.
    template <typename Predicate>
    OverlapSequence<Predicate> ListOverlappedObjects(const IOverlapShape& shape, Predicate&& matchesObjectFlags) const {
        return OverlapSequence<Predicate>(*this, shape, std::forward<Predicate>(matchesObjectFlags));
    }
    // The sequence refers to the shape; a temporary shape would be gone before the walk.
    template <typename Predicate>
    void ListOverlappedObjects(const IOverlapShape&& shape, Predicate&& matchesObjectFlags) const = delete;

    // Appends (squared gap, agent) for every neighbour of spObject that shares a bit with
    // requiredFlags and one with targetObjectFlags and lies within squareRange: only the
    // huge objects during forced movement, otherwise the big objects and the nine boxes
    // around spObject. The list is never cleared here. NeighborList is any container
    // with emplace_back(int64_t, Avoidance::AvoidanceAgent*), such as
    // std::vector<std::pair<int64_t, Avoidance::AvoidanceAgent*>>.
    template <typename NeighborList>
    void AccquireNeighbors(const ISpatialObject& spObject, NeighborList& neighborList, int64_t squareRange,
                           int32_t targetObjectFlags, bool isForcedMovement, int32_t requiredFlags) const;

    // The per-box step: ignores an index off the grid and a box with no target flag.
    template <typename NeighborList>
    void AddSmallNeighbors(Math::Vector2Int boxIndex, const ISpatialObject& spObject, NeighborList& neighborList,
                           int64_t squareRange, int32_t targetObjectFlags, int32_t requiredFlags) const;

    // ---- Inspection ----

    const SpatialPartitionParameters& parameters() const noexcept { return parameters_; }
    bool initialized() const noexcept { return !patternByInitialRow_.empty(); }
    const std::vector<ISpatialObject*>& bigUnits() const noexcept { return bigUnits_; }
    const std::vector<ISpatialObject*>& hugeUnits() const noexcept { return hugeUnits_; }
    // The objects and the flag word of a valid box. Throws ArgumentOutOfRangeException
    // for an index off the grid.
    const std::vector<ISpatialObject*>& BoxContents(Math::Vector2Int boxIndex) const;
    int32_t BoxFlags(Math::Vector2Int boxIndex) const;
    // The search pattern used when a search starts in X box startColumn.
    const SearchPattern& patternByInitialRow(int32_t startColumn) const;

private:
    friend class OverlapWalk;

    void CreateSearchPatterns();
    std::size_t Cell(int32_t x, int32_t y) const noexcept {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(parameters_.boxesPerColumn) +
               static_cast<std::size_t>(y);
    }
    Math::Vector2Int ClampedBox(Math::Vector2Fixed coordinates) const;
    // Math::Div(a, boxDimension), by the reciprocal when the side is positive (every filing and
    // query divides twice; a division takes several times as long as a multiplication).
    int64_t DivideByBox(int64_t a) const;
    static int64_t DistanceFrom(Math::Vector2Fixed point, const ISpatialObject& spObject) noexcept;
    // Passes over an object certainly at or beyond a distance `bound` without measuring it. The
    // octagonal length of a vector whose absolute components are lo <= hi is at least
    // floor(hi * fudgeFactor / 1000): its 1414 term adds at least the shorter component (floor of
    // 1.414 lo is at least lo), and both truncations only round down. So where nothing wraps
    // (both components in [0, 2^40), the radius in [0, 2^50)), hi * fudgeFactor - 1000 * radius
    // >= 1000 * bound proves length - radius >= bound. The bound is kept times 1000, clamped to +-2^52 (a bound
    // above that passes over nothing: the left side stays below 2^50; one below is raised, which
    // passes over less).
    struct FarBound {
        static constexpr int64_t kMostBound = int64_t{1} << 52;
        int64_t scaled = 0;
        explicit FarBound(int64_t bound) noexcept
            : scaled((bound < -kMostBound ? -kMostBound : bound > kMostBound ? kMostBound : bound) * 1000) {}
        // For the absolute components of the object's offset (Vector2Fixed::Abs) and its radius.
        bool Beyond(Math::Vector2Fixed absolute, int64_t radius) const noexcept {
            const int64_t hi = absolute.X < absolute.Y ? absolute.Y : absolute.X;
            const bool measured = (((static_cast<uint64_t>(absolute.X) | static_cast<uint64_t>(absolute.Y)) >> 40) |
                                   (static_cast<uint64_t>(radius) >> 50)) == 0;
            return measured & (Math::WrapSub(Math::WrapMul(hi, fudgeFactor), Math::WrapMul(radius, 1000)) >= scaled);
        }
    };

    // Scans the big objects, then walks the boxes from point's box; calls
    // visit(object, distance, inBigScan) for every candidate and stops the box walk
    // when stop(closestDistance) holds. stop must be a test without side effects that,
    // once true for a bound, stays true for it and for every larger bound for the rest of
    // the walk, whatever is visited (the queries' tests all have the form "bound > limit"
    // with a limit that never grows). Defined in the .cpp, used only there.
    // The object tests have no effects, which holds for every test the battle passes: they read
    // a unit's kind, stats, life, effects or a finder's own targets and nothing else.
    template <typename Stop, typename Visit>
    void WalkCandidates(Math::Vector2Fixed point, const FlagPredicate& matchesObjectFlags, ObjectPredicate objectIsValid,
                        bool skipEmptyBoxes, Stop&& stop, Visit&& visit) const;
    // The plain box walk of WalkCandidates from pattern entry `from` on.
    template <typename Stop, typename Visit>
    void WalkPatternFrom(std::size_t from, Math::Vector2Int start, const std::vector<SearchBoxOffset>& pattern,
                         Math::Vector2Fixed point, const FlagPredicate& matchesObjectFlags,
                         ObjectPredicate objectIsValid, bool skipEmptyBoxes, Stop& stop, Visit& visit) const;
    // The candidates of one box, read by index so that filing during a visit is seen.
    template <typename Visit>
    void VisitBox(std::size_t cell, Math::Vector2Fixed point, const FlagPredicate& matchesObjectFlags,
                  ObjectPredicate objectIsValid, Visit& visit) const;
    // CalculateClosestDistance of the offset (dx, dy), read from a table by its absolute
    // components.
    int64_t ClosestDistanceOf(int32_t dx, int32_t dy) const noexcept {
        const auto ax = static_cast<std::size_t>(dx < 0 ? -dx : dx);
        const auto ay = static_cast<std::size_t>(dy < 0 ? -dy : dy);
        return closestDistanceByOffset_[ax * static_cast<std::size_t>(parameters_.boxesPerColumn) + ay];
    }
    // The index of a box offset in startColumn's pattern (whose order is the key order of
    // closest distance, relative X, relative Y).
    std::size_t PatternIndexOf(const std::vector<SearchBoxOffset>& pattern, int64_t closestDistance,
                               Math::Vector2Int offset) const noexcept;

    // The object whose neighbours are gathered, its footprint read once for the whole
    // gathering (nothing a gathering does moves it).
    struct Seeker {
        const ISpatialObject* object;
        Math::Vector2Fixed position;
        int64_t radius;
        explicit Seeker(const ISpatialObject& o) : object(&o), position(o.spPositionDirect()), radius(o.spRadiusDirect()) {}
    };
    // GetSquareDistanceBetweenObjects(seeker, other).
    static int64_t SquareGap(const Seeker& seeker, const ISpatialObject& other) noexcept;

    template <typename NeighborList>
    void AddBigNeighbor(ISpatialObject& other, int32_t flags, const Seeker& seeker, NeighborList& neighborList,
                        int64_t squareRange, int32_t targetObjectFlags, int32_t requiredFlags) const;

    // Passes over a big object that is certainly beyond a gathering's range without measuring
    // it. A gap within range is below G = ISqrt(1000 * (squareRange + 1)) + 1, and the
    // octagonal distance of a vector is more than fudgeFactor / 1000 of its longer component
    // less one (its truncations; the 1414 term only adds), so an object whose longer component
    // hi from the seeker has hi * fudgeFactor >= 1000 * (G + seeker radius + 1 + its radius)
    // is out of range. Holds only where nothing wraps: a gathering from beyond the measured
    // area, or of a range beyond it, bounds nothing, and an object beyond it is measured.
    // A big object's footprint as filed: its centre and 1000 times its radius, or a negative
    // radius where it lies beyond the measured area (never passed over).
    struct BigFootprint {
        int64_t x = 0;
        int64_t y = 0;
        int64_t radius1000 = -1;
    };
    struct NeighborReach {
        bool usable = false;
        Math::Vector2Fixed position{};
        int64_t length = 0;  // G + seeker radius
        int64_t base = 0;    // 1000 * (G + seeker radius + 1)
        // Both tests without a branch (bitwise, each component against the bound rather than the
        // longer one picked first): their outcomes follow no pattern a predictor could learn.
        bool Beyond(const BigFootprint& other) const noexcept {
            return (other.radius1000 >= 0) & Beyond(other.x, other.y, other.radius1000);
        }
        // For a measured object at (x, y) of 1000 times its radius radius1000 (for one that is
        // not measured, the footprint's zeros and -1: nothing wraps).
        bool Beyond(int64_t x, int64_t y, int64_t radius1000) const noexcept {
            const int64_t limit = base + radius1000;
            const int64_t dx = x - position.X;
            const int64_t dy = y - position.Y;
            const int64_t ax = dx < 0 ? -dx : dx;
            const int64_t ay = dy < 0 ? -dy : dy;
            return (ax * fudgeFactor >= limit) | (ay * fudgeFactor >= limit);
        }
    };
    // The footprints of bigUnits_, index by index, as they stand when first asked for after a
    // change of the list (a gathering reads them for the objects' places: the simulation moves
    // objects only after a frame's gatherings, and any code that moves a filed object in
    // between says so by ObjectsMoved). Debug builds check every gathering against the full
    // scan of the objects as they stand.
    const std::vector<BigFootprint>& BigFootprints() const;
    mutable std::vector<BigFootprint> bigFootprints_;
    mutable uint64_t footprintsAt_ = ~uint64_t{0};
    // For fewer than 64 big objects, all measured, on a grid the big objects' grid can cover:
    // [row of that grid] one bit per object (by index in bigUnits_) whose reach meets the row,
    // as the grid's cells list them. Built with the footprints, and again only when one of
    // them differs from the last ones built (a battle's big objects are mostly buildings and
    // blockers, which stand still).
    mutable std::vector<uint64_t> bigRowMasks_;
    mutable bool bigRowMasksUsable_ = false;
    // [index in bigUnits_]: the first and last row the object is in.
    struct BigRowSpan {
        int32_t first = 0;
        int32_t last = -1;
    };
    mutable std::vector<BigRowSpan> bigRowSpans_;
    void IndexBigRows() const;
    // The rows of a measured footprint; false for one that is not.
    bool BigRowSpanOf(const BigFootprint& footprint, BigRowSpan& span) const;
    // Moves the object at index to the rows of its footprint as it now stands; false when the
    // rows must be built anew (they are not usable, or the footprint is not measured).
    bool MoveInBigRows(std::size_t index) const;
    // The objects of the row masks that a gathering of this reach meets, a superset of those
    // within range (as NearBigObjects); false when the masks cannot bound it. Needs the
    // footprints as they stand (BigFootprints).
    bool NearBigBits(const NeighborReach& reach, uint64_t& bits) const;
    NeighborReach ReachOf(const Seeker& seeker, int64_t squareRange) const;
    // The last range ReachOf met and its G (a battle's gatherings share a few ranges).
    mutable int64_t reachSquareRange_ = -1;
    mutable int64_t reachGap_ = 0;
    // The big objects' part of AccquireNeighbors, in filing order. Bounded: through the big
    // objects' grid when it can bound the search, for fewer objects through its rows, otherwise
    // over the whole list passing over the objects beyond reach; unbounded: every object
    // measured (the reference of debug builds' check).
    template <typename NeighborList>
    void AddBigNeighbors(const Seeker& seeker, NeighborList& neighborList, int64_t squareRange,
                         int32_t targetObjectFlags, int32_t requiredFlags, bool bounded) const;
    // The indices, ascending and each once, of the big objects listed in the cells of the big
    // objects' grid that a gathering of squareRange around the seeker meets and that the reach
    // bound does not put beyond it: a superset of those within range. Null when the grid cannot
    // bound it (positions, radii or the range beyond what it measures safely, or the cells list
    // as many objects as the whole list); then every big object is a candidate.
    // Both out of line: a crowd's gatherings spend most of their time in them, and inlined into
    // the gathering they took its registers with its other ways.
    [[gnu::noinline]] const std::vector<uint32_t>* NearBigObjects(const Seeker& seeker, int64_t squareRange) const;
    [[gnu::noinline]] void IndexBigObjects() const;
    // The big objects' grid cell column and row of a coordinate, clamped to the grid (a monotone
    // map, so two reaches that meet still share a cell).
    int32_t BigCellColumn(int64_t x) const noexcept;
    int32_t BigCellRow(int64_t y) const noexcept;
    // The same row, for the rows of the big objects (NearBigBits, BigRowSpanOf).
    int32_t BigRowOf(int64_t y) const;
    template <typename NeighborList>
    void AddSmallNeighborsOf(Math::Vector2Int boxIndex, const Seeker& seeker, NeighborList& neighborList,
                             int64_t squareRange, int32_t targetObjectFlags, int32_t requiredFlags) const;
    // The same for the box at a valid cell index.
    template <typename NeighborList>
    void AddSmallNeighborsInCell(std::size_t cell, const Seeker& seeker, NeighborList& neighborList,
                                 int64_t squareRange, int32_t targetObjectFlags, int32_t requiredFlags) const;

    // The flag test of the big objects as a query makes it: objects whose flag word is fixed
    // (blockers) are tested once per distinct word and query, the rest one by one.
    class BigFlagTest;

    SpatialPartitionParameters parameters_{};
    // The last box index along X and along Y (0 for a grid without boxes): ClampedBox's bounds.
    int32_t lastBoxX_ = 0;
    int32_t lastBoxY_ = 0;
    // floor((2^64 - 1) / boxDimension) for a positive side.
    uint64_t boxReciprocal_ = 0;
    std::vector<ISpatialObject*> bigUnits_;
    // [index in bigUnits_]: the index of the object's word in fixedBigFlags_, or
    // kLiveFlags when its word is read anew at each test.
    static constexpr uint8_t kLiveFlags = 0xFF;
    static constexpr std::size_t kMaxFixedFlagWords = 64;
    std::vector<uint8_t> bigFlagGroup_;
    // The indices in bigUnits_ of the objects whose word is read anew, in filing order.
    std::vector<uint32_t> liveBigIndices_;
    // [j]: the object at liveBigIndices_[j] with the members its words live in, so that a query's
    // scan reads these records in order and then the object's own words, not its header first
    // (a dependent load more for every object). The words are read at each test, as they stand:
    // only where they live is kept, and that stays while the object is filed. flags is null for an
    // object that does not name all three: its accessors answer instead. Built on demand for the
    // list as it stands (liveBigObjectsAt_ = bigChanges_ then): once a frame, by its first query.
    struct LiveBigObject {
        const int32_t* flags = nullptr;
        const Math::Vector2Fixed* position = nullptr;
        const int64_t* radius = nullptr;
        ISpatialObject* object = nullptr;
    };
    const std::vector<LiveBigObject>& LiveBigObjects() const;
    mutable std::vector<LiveBigObject> liveBigObjects_;
    mutable uint64_t liveBigObjectsAt_ = ~uint64_t{0};
    // Every record of liveBigObjects_ names its words (no flags left null): the queries' scan of
    // the records then reads them without a test per object, and otherwise goes through the
    // objects' accessors.
    mutable bool liveBigAllNamed_ = false;
    // Counts every change of the big objects' list, as boxChanges_ does for the boxes.
    uint64_t bigChanges_ = 0;
    // The distinct flag words of this frame's fixed big objects, in the order first filed.
    std::vector<int32_t> fixedBigFlags_;
    // The big objects' grid: square cells of bigCellSide over the partition's area, each
    // listing (in bigCellStart_/bigCellEntries_, one run per cell) the objects whose reach
    // (their radius over the distance's smallest scale) meets the cell, with their footprints as
    // filed; positions off the area count in the edge cells. Built on demand for the list as it
    // stands (bigIndexedAt_ = bigChanges_ then): once a frame.
    static constexpr int64_t kBigCellBoxes = 2;   // a cell's side in boxes
    struct BigCellEntry {
        int32_t x;       // the centre as filed (measured: within kMostMeasured)
        int32_t y;
        int32_t radius;
        uint32_t index;  // in bigUnits_
    };
    // An object's entry and the cells of its span, while the grid is built.
    struct BigSpan {
        BigCellEntry entry;
        int32_t firstColumn;
        int32_t lastColumn;
        int32_t firstRow;
        int32_t lastRow;
    };
    mutable uint64_t bigIndexedAt_ = ~uint64_t{0};
    mutable bool bigIndexUsable_ = false;
    mutable std::vector<uint32_t> bigCellStart_;
    mutable std::vector<BigCellEntry> bigCellEntries_;
    mutable std::vector<BigSpan> bigSpans_;
    mutable std::vector<uint32_t> bigCellFill_;
    mutable std::vector<uint32_t> bigCandidates_;
    // One bit per big object, set while the candidates of several cells are merged; all clear
    // between merges.
    mutable std::vector<uint64_t> bigCandidateBits_;
    int64_t bigCellSide_ = 0;
    // floor((2^64 - 1) / bigCellSide_) for a positive side.
    uint64_t bigCellReciprocal_ = 0;
    int32_t bigCellColumns_ = 0;
    int32_t bigCellRows_ = 0;
    std::vector<ISpatialObject*> hugeUnits_;
    // [X box * boxesPerColumn + Y box]
    std::vector<std::vector<ISpatialObject*>> smallBoxes_;
    std::vector<int32_t> smallBoxFlags_;
    std::vector<SearchPattern> patternByInitialRow_;
    // The boxes that hold at least one object, in the order they were first filed this
    // frame. Lets a walk visit only occupied boxes and the clearing touch only those.
    std::vector<Math::Vector2Int> occupiedBoxes_;
    // The occupied boxes grouped by their flag word, so that a query tests each word once
    // and passes over the boxes of words it does not match. Built on demand for the boxes
    // as they stand (boxesGroupedAt_ = boxChanges_ then); a frame files everything before
    // it searches, so it is built once a frame. The group vectors keep their capacity.
    struct BoxesOfFlagWord {
        int32_t word = 0;
        std::vector<Math::Vector2Int> boxes;
        // [i]: BoxOffsetKey of boxes[i], where the grid has the signed table.
        std::vector<int32_t> offsetKeys;
    };
    const std::vector<BoxesOfFlagWord>& BoxesByFlagWord() const;
    mutable std::vector<BoxesOfFlagWord> boxesByFlagWord_;
    mutable std::size_t flagWordCount_ = 0;
    mutable uint64_t boxesGroupedAt_ = ~uint64_t{0};

    // [|dx| * boxesPerColumn + |dy|]: CalculateClosestDistance of the box offset (dx, dy).
    // Small enough to stay in the cache, unlike the patterns themselves.
    std::vector<int64_t> closestDistanceByOffset_;
    // [SignedOffsetIndex(dx, dy)]: the same by signed offset, so that a query reads a box's entry
    // with one addition: SignedOffsetIndex(-start) + BoxOffsetKey(box) is the index of the box's
    // offset from the start. Empty for grids of more than kMaxSignedOffsets offsets.
    static constexpr std::size_t kMaxSignedOffsets = std::size_t{1} << 16;
    std::vector<int64_t> closestBySignedOffset_;
    std::ptrdiff_t SignedRows() const noexcept { return 2 * static_cast<std::ptrdiff_t>(parameters_.boxesPerColumn) - 1; }
    // The offset moved by the grid's extent, row after row.
    std::ptrdiff_t SignedOffsetIndex(int32_t dx, int32_t dy) const noexcept {
        return (static_cast<std::ptrdiff_t>(dx) + parameters_.boxesPerRow - 1) * SignedRows() +
               (static_cast<std::ptrdiff_t>(dy) + parameters_.boxesPerColumn - 1);
    }
    std::ptrdiff_t BoxOffsetKey(int32_t x, int32_t y) const noexcept {
        return static_cast<std::ptrdiff_t>(x) * SignedRows() + y;
    }
    // Counts every change of the box contents, so a walk notices filing or clearing
    // done by a predicate or a visit and falls back to reading the boxes as they stand.
    uint64_t boxChanges_ = 0;
};

// ---- Boxes (inline: every filing and query finds its box) ----

inline int64_t SpatialPartition::DivideByBox(int64_t a) const {
    const int64_t d = parameters_.boxDimension;
    if (d <= 0) return Math::Div(a, d);
    // |a| * reciprocal / 2^64 is the quotient or one less (the reciprocal is floor((2^64 - 1) / d)
    // and |a| < 2^64), so one correction step gives the exact truncating quotient.
    const auto divisor = static_cast<uint64_t>(d);
    const uint64_t magnitude = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
    uint64_t quotient = Math::MultiplyHigh(magnitude, boxReciprocal_);
    if (magnitude - quotient * divisor >= divisor) ++quotient;
    return static_cast<int64_t>(a < 0 ? 0 - quotient : quotient);
}

inline Math::Vector2Int SpatialPartition::CoordToBox(Math::Vector2Fixed coordinates) const {
    const int64_t x = DivideByBox(Math::WrapAdd(coordinates.X, parameters_.xCoordinateOffset));
    const int64_t y = DivideByBox(Math::WrapAdd(coordinates.Y, parameters_.yCoordinateOffset));
    return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

inline Math::Vector2Int SpatialPartition::ClampedBox(Math::Vector2Fixed coordinates) const {
    // Clamped by value against the last column and row kept at initialisation (std::clamp's
    // references made the compiler keep both bounds in memory).
    const Math::Vector2Int box = CoordToBox(coordinates);
    const int32_t x = box.X < 0 ? 0 : (box.X > lastBoxX_ ? lastBoxX_ : box.X);
    const int32_t y = box.Y < 0 ? 0 : (box.Y > lastBoxY_ ? lastBoxY_ : box.Y);
    return {x, y};
}

// ---- Distances (inline: every candidate of every query is measured) ----

inline int64_t SpatialPartition::GetDnDStyleDistance(Math::Vector2Fixed vector) noexcept {
    const Math::Vector2Fixed a = vector.Abs();
    // Picked without a branch (conditional moves): which component is the longer follows no
    // pattern a predictor could learn.
    const bool yShorter = a.Y < a.X;
    const int64_t lo = yShorter ? a.Y : a.X;
    const int64_t hi = yShorter ? a.X : a.Y;
    const int64_t d = Math::WrapAdd(Math::WrapMul(lo, squareRootOfTwo) / 1000, Math::WrapSub(hi, lo));
    return Math::WrapMul(d, fudgeFactor) / 1000;
}

inline int64_t SpatialPartition::DistanceFrom(Math::Vector2Fixed point, const ISpatialObject& spObject) noexcept {
    return Math::WrapSub(GetDnDStyleDistance(point - spObject.spPositionDirect()), spObject.spRadiusDirect());
}

inline int64_t SpatialPartition::GetDistanceBetweenObjects(const ISpatialObject& spObject,
                                                           const ISpatialObject& otherSpObject) noexcept {
    const int64_t centres = GetDnDStyleDistance(spObject.spPositionDirect() - otherSpObject.spPositionDirect());
    return Math::WrapSub(Math::WrapSub(centres, spObject.spRadiusDirect()), otherSpObject.spRadiusDirect());
}

inline int64_t SpatialPartition::GetSquareDistanceBetweenObjects(const ISpatialObject& spObject,
                                                                 const ISpatialObject& otherSpObject) noexcept {
    const int64_t g = GetDistanceBetweenObjects(spObject, otherSpObject);
    if (g < 0) return 0;
    return Math::WrapMul(g, g) / 1000;
}

// ---- Neighbour acquisition ----

inline int64_t SpatialPartition::SquareGap(const Seeker& seeker, const ISpatialObject& other) noexcept {
    const int64_t centres = GetDnDStyleDistance(seeker.position - other.spPositionDirect());
    const int64_t g = Math::WrapSub(Math::WrapSub(centres, seeker.radius), other.spRadiusDirect());
    if (g < 0) return 0;
    return Math::WrapMul(g, g) / 1000;
}

template <typename NeighborList>
void SpatialPartition::AddBigNeighbor(ISpatialObject& other, int32_t flags, const Seeker& seeker,
                                      NeighborList& neighborList, int64_t squareRange, int32_t targetObjectFlags,
                                      int32_t requiredFlags) const {
    if (&other == seeker.object) return;
    if ((flags & requiredFlags) == 0 || (flags & targetObjectFlags) == 0) return;
    const int64_t g = SquareGap(seeker, other);
    if (g <= squareRange) neighborList.emplace_back(g, other.spAvoidanceAgent());
}

template <typename NeighborList>
void SpatialPartition::AccquireNeighbors(const ISpatialObject& spObject, NeighborList& neighborList,
                                         int64_t squareRange, int32_t targetObjectFlags, bool isForcedMovement,
                                         int32_t requiredFlags) const {
    const Seeker seeker(spObject);
    if (isForcedMovement) {
        for (std::size_t i = 0; i < hugeUnits_.size(); ++i) {
            ISpatialObject& other = *hugeUnits_[i];
            AddBigNeighbor(other, other.spFlags(), seeker, neighborList, squareRange, targetObjectFlags,
                           requiredFlags);
        }
        return;
    }
#ifdef NDEBUG
    AddBigNeighbors(seeker, neighborList, squareRange, targetObjectFlags, requiredFlags, true);
#else
    {
        // The grid and the reach bound must find exactly what the full scan finds, in the same order.
        using Entry = std::pair<int64_t, Avoidance::AvoidanceAgent*>;
        std::vector<Entry> byGrid;
        std::vector<Entry> byScan;
        AddBigNeighbors(seeker, byGrid, squareRange, targetObjectFlags, requiredFlags, true);
        AddBigNeighbors(seeker, byScan, squareRange, targetObjectFlags, requiredFlags, false);
        if (byGrid != byScan)
            throw InvalidOperationException(
                "A big object moved after its filing without ObjectsMoved, or the reach bound passed over a neighbour.");
        for (const Entry& entry : byGrid) neighborList.emplace_back(entry.first, entry.second);
    }
#endif

    // The nine boxes row by row (the seeker's, the one above, the one below), each row's from the
    // seeker's column, then left, then right; boxes off the grid are passed over.
    const Math::Vector2Int c = CoordToBox(seeker.position);
    const int32_t columns[3] = {c.X, Math::WrapSub32(c.X, 1), Math::WrapAdd32(c.X, 1)};
    const int32_t rows[3] = {c.Y, Math::WrapAdd32(c.Y, 1), Math::WrapSub32(c.Y, 1)};
    bool columnOnGrid[3];
    for (int k = 0; k < 3; ++k) columnOnGrid[k] = columns[k] >= 0 && columns[k] < parameters_.boxesPerRow;
    for (const int32_t y : rows) {
        if (y < 0 || y >= parameters_.boxesPerColumn) continue;
        for (int k = 0; k < 3; ++k)
            if (columnOnGrid[k])
                AddSmallNeighborsInCell(Cell(columns[k], y), seeker, neighborList, squareRange, targetObjectFlags,
                                        requiredFlags);
    }
}

template <typename NeighborList>
void SpatialPartition::AddBigNeighbors(const Seeker& seeker, NeighborList& neighborList, int64_t squareRange,
                                       int32_t targetObjectFlags, int32_t requiredFlags, bool bounded) const {
    // A blocker's flag word was read when it was filed; when no such word qualifies, only the
    // objects with live words are gathered.
    bool anyFixedWordQualifies = false;
    for (const int32_t word : fixedBigFlags_)
        if ((word & requiredFlags) != 0 && (word & targetObjectFlags) != 0) {
            anyFixedWordQualifies = true;
            break;
        }
    if (const std::vector<uint32_t>* near = bounded ? NearBigObjects(seeker, squareRange) : nullptr) {
        // The grid's cells bound the candidates already.
        for (const uint32_t i : *near) {
            const uint8_t group = bigFlagGroup_[i];
            if (!anyFixedWordQualifies && group != kLiveFlags) continue;
            ISpatialObject& other = *bigUnits_[i];
            const int32_t flags = group == kLiveFlags ? other.spFlags() : fixedBigFlags_[group];
            AddBigNeighbor(other, flags, seeker, neighborList, squareRange, targetObjectFlags, requiredFlags);
        }
        return;
    }
    // An object passed over (its flags fail, or it lies beyond reach) adds nothing: the gathering
    // measures the rest alike and in the same order.
    const NeighborReach reach = bounded ? ReachOf(seeker, squareRange) : NeighborReach{};
    const BigFootprint* footprints = reach.usable ? BigFootprints().data() : nullptr;
    if (uint64_t near = 0; footprints != nullptr && bigRowMasksUsable_ && NearBigBits(reach, near)) {
        // The rows bound the candidates; the reach bound passes over the rest of the far ones.
        for (; near != 0; near &= near - 1) {
            const auto i = static_cast<std::size_t>(std::countr_zero(near));
            const uint8_t group = bigFlagGroup_[i];
            if ((!anyFixedWordQualifies && group != kLiveFlags) || reach.Beyond(footprints[i])) continue;
            ISpatialObject& other = *bigUnits_[i];
            const int32_t flags = group == kLiveFlags ? other.spFlags() : fixedBigFlags_[group];
            AddBigNeighbor(other, flags, seeker, neighborList, squareRange, targetObjectFlags, requiredFlags);
        }
        return;
    }
    const auto beyond = [&](std::size_t i) { return footprints != nullptr && reach.Beyond(footprints[i]); };
    if (!anyFixedWordQualifies) {
        for (const uint32_t i : liveBigIndices_) {
            ISpatialObject& other = *bigUnits_[i];
            const int32_t flags = other.spFlags();
            if ((flags & requiredFlags) == 0 || (flags & targetObjectFlags) == 0 || beyond(i)) continue;
            AddBigNeighbor(other, flags, seeker, neighborList, squareRange, targetObjectFlags, requiredFlags);
        }
    } else if (footprints == nullptr) {
        for (std::size_t i = 0; i < bigUnits_.size(); ++i) {
            ISpatialObject& other = *bigUnits_[i];
            const uint8_t group = bigFlagGroup_[i];
            const int32_t flags = group == kLiveFlags ? other.spFlags() : fixedBigFlags_[group];
            if ((flags & requiredFlags) == 0 || (flags & targetObjectFlags) == 0) continue;
            AddBigNeighbor(other, flags, seeker, neighborList, squareRange, targetObjectFlags, requiredFlags);
        }
    } else {
        // Sixty-four objects at a time: the reach bound of each footprint, without a branch, into
        // one bit; then the objects of the bits left, in filing order.
        const std::size_t count = bigUnits_.size();
        for (std::size_t chunk = 0; chunk < count; chunk += 64) {
            const std::size_t inChunk = count - chunk < 64 ? count - chunk : 64;
            uint64_t near = 0;
            for (std::size_t k = 0; k < inChunk; ++k)
                near |= static_cast<uint64_t>(!reach.Beyond(footprints[chunk + k])) << k;
            for (; near != 0; near &= near - 1) {
                const std::size_t i = chunk + static_cast<std::size_t>(std::countr_zero(near));
                ISpatialObject& other = *bigUnits_[i];
                const uint8_t group = bigFlagGroup_[i];
                const int32_t flags = group == kLiveFlags ? other.spFlags() : fixedBigFlags_[group];
                if ((flags & requiredFlags) == 0 || (flags & targetObjectFlags) == 0) continue;
                AddBigNeighbor(other, flags, seeker, neighborList, squareRange, targetObjectFlags, requiredFlags);
            }
        }
    }
}

template <typename NeighborList>
void SpatialPartition::AddSmallNeighbors(Math::Vector2Int boxIndex, const ISpatialObject& spObject,
                                         NeighborList& neighborList, int64_t squareRange, int32_t targetObjectFlags,
                                         int32_t requiredFlags) const {
    AddSmallNeighborsOf(boxIndex, Seeker(spObject), neighborList, squareRange, targetObjectFlags, requiredFlags);
}

template <typename NeighborList>
void SpatialPartition::AddSmallNeighborsOf(Math::Vector2Int boxIndex, const Seeker& seeker,
                                           NeighborList& neighborList, int64_t squareRange,
                                           int32_t targetObjectFlags, int32_t requiredFlags) const {
    if (!BoxIndexValid(boxIndex)) return;
    AddSmallNeighborsInCell(Cell(boxIndex.X, boxIndex.Y), seeker, neighborList, squareRange, targetObjectFlags,
                            requiredFlags);
}

template <typename NeighborList>
inline void SpatialPartition::AddSmallNeighborsInCell(std::size_t cell, const Seeker& seeker,
                                                      NeighborList& neighborList, int64_t squareRange,
                                                      int32_t targetObjectFlags, int32_t requiredFlags) const {
    if ((smallBoxFlags_[cell] & targetObjectFlags) == 0) return;
    const std::vector<ISpatialObject*>& box = smallBoxes_[cell];
    for (std::size_t i = 0; i < box.size(); ++i) {
        ISpatialObject& other = *box[i];
        if (&other == seeker.object) continue;
        const int32_t flags = other.spFlags();
        if ((flags & requiredFlags) == 0 || (flags & targetObjectFlags) == 0) continue;
        if (parameters_.doDistanceCheckForNeighbors) {
            const int64_t g = SquareGap(seeker, other);
            if (g <= squareRange) neighborList.emplace_back(g, other.spAvoidanceAgent());
        } else {
            neighborList.emplace_back(squareRange, other.spAvoidanceAgent());
        }
    }
}

}  // namespace Quarrystone::Lockstep::SpatialSystem
