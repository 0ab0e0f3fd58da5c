#include "lockstep/spatial/spatial_partition.h"

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <string>

#include "lockstep/errors.h"
#include "lockstep/math/int_extensions.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Lockstep::SpatialSystem {

using Math::IntExtensions;
using Math::Vector2Fixed;
using Math::Vector2Int;
using Math::WrapAdd;
using Math::WrapMul;
using Math::WrapSub;

namespace {

// From this many live big objects on, the nearest searches pass over the far ones unmeasured
// (a battle's searches meet about 10, a crowd of 25 a side about 40).
constexpr std::size_t kFarBoundFromObjects = 24;

// Room for a battle's usual population, so that filing does not grow the lists.
constexpr std::size_t kReservedPerBox = 8;
// Groups of boxes by flag word made with the grid. A battle meets few words at once (sides and
// kinds of units: four at most in a whole trainer battle), so the grouping takes nothing from the
// heap in its frames; a grid that meets more grows one group per new word.
constexpr std::size_t kFlagWordGroupsMade = 8;
constexpr std::size_t kReservedBigObjects = 64;

// The big objects' grid bounds a gathering only where nothing it measures can wrap: positions,
// radii and the box side within 2^26 (67 km in the 1000 scale), ranges within 2^50.
constexpr int64_t kBigGridMostMeasured = SpatialPartition::kMostMeasured;

// With fewer big objects the scan of the whole list (one word of footprint bits) costs less than
// indexing them (a battle's buildings and blockers are about 30; 50 troops a side bring about 60).
constexpr std::size_t kBigGridMinObjects = 64;

bool BigGridMeasurable(Vector2Fixed position, int64_t radius) noexcept {
    return SpatialPartition::Measurable(position, radius);
}

// How far along X or Y a distance of `length` may reach at most: the octagonal distance is at
// least fudgeFactor / 1000 of the longer component, less the truncations.
int64_t BigGridAxisReach(int64_t length) noexcept {
    return length * 1000 / SpatialPartition::fudgeFactor + 2;
}

}  // namespace

SpatialPartition::SpatialPartition() {
    bigUnits_.reserve(kReservedBigObjects);
    bigFlagGroup_.reserve(kReservedBigObjects);
    liveBigIndices_.reserve(kReservedBigObjects);
    liveBigObjects_.reserve(kReservedBigObjects);
    fixedBigFlags_.reserve(kMaxFixedFlagWords);
    hugeUnits_.reserve(kReservedBigObjects);
    bigFootprints_.reserve(kReservedBigObjects);
    // The rows are kept for fewer objects than this: their spans never grow past it.
    bigRowSpans_.reserve(kBigGridMinObjects);
    bigSpans_.reserve(kReservedBigObjects);
    bigCandidates_.reserve(kReservedBigObjects);
}

// A flag test does not change what it tests (no query's predicate has side effects), so
// the answer for one fixed word stands for every object filed with it.
class SpatialPartition::BigFlagTest {
public:
    // Keeps the flag test by reference: it must outlive this object (a query's own parameter).
    BigFlagTest(const SpatialPartition& partition, const FlagPredicate& matchesObjectFlags) noexcept
        : partition_(partition), matchesObjectFlags_(matchesObjectFlags) {}

    // matchesObjectFlags of the flag word of bigUnits_[index].
    bool operator()(std::size_t index) {
        const uint8_t group = partition_.bigFlagGroup_[index];
        if (group == kLiveFlags) return matchesObjectFlags_(partition_.bigUnits_[index]->spFlags());
        return GroupMatches(group);
    }

    // Whether any fixed word of this frame matches.
    bool AnyGroupMatches() {
        for (std::size_t group = 0; group < partition_.fixedBigFlags_.size(); ++group)
            if (GroupMatches(group)) return true;
        return false;
    }

private:
    bool GroupMatches(std::size_t group) {
        const uint64_t bit = uint64_t{1} << group;
        if ((tested_ & bit) == 0) {
            tested_ |= bit;
            if (matchesObjectFlags_(partition_.fixedBigFlags_[group])) matched_ |= bit;
        }
        return (matched_ & bit) != 0;
    }

    const SpatialPartition& partition_;
    const FlagPredicate& matchesObjectFlags_;
    uint64_t tested_ = 0;
    uint64_t matched_ = 0;
};

void SpatialPartition::InitializePartition(const SpatialPartitionParameters& parameters,
                                           Simulation::ILockstepSimulation& lockstepSimulation) {
    // A grid without boxes has nowhere to file a small object and no search pattern.
    if (parameters.boxesPerRow < 1)
        throw ArgumentOutOfRangeException("boxesPerRow must be positive: " + std::to_string(parameters.boxesPerRow));
    if (parameters.boxesPerColumn < 1)
        throw ArgumentOutOfRangeException("boxesPerColumn must be positive: " +
                                          std::to_string(parameters.boxesPerColumn));

    parameters_ = parameters;
    lastBoxX_ = parameters.boxesPerRow - 1;
    lastBoxY_ = parameters.boxesPerColumn - 1;
    boxReciprocal_ = parameters.boxDimension > 0 ? ~uint64_t{0} / static_cast<uint64_t>(parameters.boxDimension) : 0;
    const std::size_t cells =
        static_cast<std::size_t>(parameters.boxesPerRow) * static_cast<std::size_t>(parameters.boxesPerColumn);
    smallBoxes_.assign(cells, {});
    for (auto& box : smallBoxes_) box.reserve(kReservedPerBox);
    smallBoxFlags_.assign(cells, 0);
    occupiedBoxes_.clear();
    occupiedBoxes_.reserve(cells);
    ++boxChanges_;
    if (parameters.boxDimension > 0 && parameters.boxDimension <= kBigGridMostMeasured &&
        IntExtensions::Abs(parameters.xCoordinateOffset) <= kBigGridMostMeasured &&
        IntExtensions::Abs(parameters.yCoordinateOffset) <= kBigGridMostMeasured) {
        bigCellSide_ = parameters.boxDimension * kBigCellBoxes;
        bigCellReciprocal_ = ~uint64_t{0} / static_cast<uint64_t>(bigCellSide_);
        bigCellColumns_ = static_cast<int32_t>((static_cast<int64_t>(parameters.boxesPerRow) + kBigCellBoxes - 1) / kBigCellBoxes);
        bigCellRows_ = static_cast<int32_t>((static_cast<int64_t>(parameters.boxesPerColumn) + kBigCellBoxes - 1) / kBigCellBoxes);
    } else {
        bigCellSide_ = 0;
    }
    bigIndexedAt_ = ~uint64_t{0};
    // The row masks follow the grid: built anew with the next footprints.
    footprintsAt_ = ~uint64_t{0};
    bigFootprints_.clear();
    bigRowMasksUsable_ = false;
    bigRowMasks_.assign(static_cast<std::size_t>(bigCellSide_ > 0 ? bigCellRows_ : 0), 0);
    CreateSearchPatterns();
    flagWordCount_ = 0;
    boxesGroupedAt_ = ~uint64_t{0};
    boxesByFlagWord_.clear();
    boxesByFlagWord_.resize(kFlagWordGroupsMade);
    for (BoxesOfFlagWord& group : boxesByFlagWord_) {
        group.boxes.reserve(cells);
        if (!closestBySignedOffset_.empty()) group.offsetKeys.reserve(cells);
    }
    lockstepSimulation.AddFrameHandler(*this);
}

void SpatialPartition::ClearObjects() {
    bigUnits_.clear();
    bigFlagGroup_.clear();
    liveBigIndices_.clear();
    fixedBigFlags_.clear();
    hugeUnits_.clear();
    // Only occupied boxes hold objects or a flag word other than 0.
    for (const Vector2Int box : occupiedBoxes_) {
        const std::size_t cell = Cell(box.X, box.Y);
        smallBoxes_[cell].clear();
        smallBoxFlags_[cell] = 0;
    }
    occupiedBoxes_.clear();
    ++boxChanges_;
    ++bigChanges_;
}

void SpatialPartition::AddObject(ISpatialObject& spObject) {
    const int64_t r = spObject.spRadiusDirect();
    if (r > parameters_.minimumHugeObjectRadius) hugeUnits_.push_back(&spObject);
    if (r > parameters_.maximumSmallObjectRadius) {
        uint8_t group = kLiveFlags;
        if (spObject.spFlagsFixed()) {
            const int32_t flags = spObject.spFlags();
            const auto known = std::find(fixedBigFlags_.begin(), fixedBigFlags_.end(), flags);
            if (known != fixedBigFlags_.end()) {
                group = static_cast<uint8_t>(known - fixedBigFlags_.begin());
            } else if (fixedBigFlags_.size() < kMaxFixedFlagWords) {
                group = static_cast<uint8_t>(fixedBigFlags_.size());
                fixedBigFlags_.push_back(flags);
            }
        }
        if (group == kLiveFlags) liveBigIndices_.push_back(static_cast<uint32_t>(bigUnits_.size()));
        bigUnits_.push_back(&spObject);
        bigFlagGroup_.push_back(group);
        ++bigChanges_;
        return;
    }
    const Vector2Int box = ClampedBox(spObject.spPositionDirect());
    if (!initialized()) throw InvalidOperationException("The spatial partition is not initialized.");
    const std::size_t cell = Cell(box.X, box.Y);
    const int32_t flags = spObject.spFlags();
    std::vector<ISpatialObject*>& list = smallBoxes_[cell];
    if (list.empty()) occupiedBoxes_.push_back(box);
    list.push_back(&spObject);
    smallBoxFlags_[cell] |= flags;
    ++boxChanges_;
}

const std::vector<SpatialPartition::LiveBigObject>& SpatialPartition::LiveBigObjects() const {
    if (liveBigObjectsAt_ == bigChanges_) return liveBigObjects_;
    liveBigObjects_.resize(liveBigIndices_.size());
    liveBigAllNamed_ = true;
    for (std::size_t j = 0; j < liveBigIndices_.size(); ++j) {
        ISpatialObject* object = bigUnits_[liveBigIndices_[j]];
        const ISpatialObject::DirectWords& words = object->spDirectWords();
        LiveBigObject& big = liveBigObjects_[j];
        big.object = object;
        big.position = words.position;
        big.radius = words.radius;
        // All three named, or the accessors answer for all three.
        big.flags = words.position != nullptr && words.radius != nullptr ? words.flags : nullptr;
        if (big.flags == nullptr) liveBigAllNamed_ = false;
    }
    liveBigObjectsAt_ = bigChanges_;
    return liveBigObjects_;
}

// ---- The big objects' grid ----

int32_t SpatialPartition::BigCellColumn(int64_t x) const noexcept {
    return static_cast<int32_t>(
        IntExtensions::Clamp((x + parameters_.xCoordinateOffset) / bigCellSide_, 0, bigCellColumns_ - 1));
}

int32_t SpatialPartition::BigCellRow(int64_t y) const noexcept {
    return static_cast<int32_t>(
        IntExtensions::Clamp((y + parameters_.yCoordinateOffset) / bigCellSide_, 0, bigCellRows_ - 1));
}

// BigCellRow by the reciprocal, as DivideByBox does: the rows are found for every gathering and
// every moving object of a battle (a division takes several times as long as a multiplication;
// the grid's own searches, a crowd's, divide as before).
inline int32_t SpatialPartition::BigRowOf(int64_t y) const {
    const int64_t a = y + parameters_.yCoordinateOffset;
    int32_t row = 0;
    if (a > 0) {
        const auto magnitude = static_cast<uint64_t>(a);
        const auto divisor = static_cast<uint64_t>(bigCellSide_);
        uint64_t quotient = Math::MultiplyHigh(magnitude, bigCellReciprocal_);
        if (magnitude - quotient * divisor >= divisor) ++quotient;
        row = quotient >= static_cast<uint64_t>(bigCellRows_) ? bigCellRows_ - 1 : static_cast<int32_t>(quotient);
    }
#ifndef NDEBUG
    if (row != BigCellRow(y)) ThrowInvalidOperation("The big objects' row by the reciprocal differs from the quotient's.");
#endif
    return row;
}

void SpatialPartition::IndexBigObjects() const {
    bigIndexedAt_ = bigChanges_;
    bigIndexUsable_ = false;
    if (bigCellSide_ <= 0) return;
    const auto columns = static_cast<std::size_t>(bigCellColumns_);
    const std::size_t cells = columns * static_cast<std::size_t>(bigCellRows_);
    bigCellStart_.assign(cells + 1, 0);
    bigCandidateBits_.assign((bigUnits_.size() + 63) / 64, 0);
    bigSpans_.resize(bigUnits_.size());
    bigCandidates_.reserve(bigUnits_.size());
    for (std::size_t i = 0; i < bigUnits_.size(); ++i) {
        const Vector2Fixed at = bigUnits_[i]->spPositionDirect();
        const int64_t radius = bigUnits_[i]->spRadiusDirect();
        if (!BigGridMeasurable(at, radius)) return;
        const int64_t reach = BigGridAxisReach(radius);
        // The cells the object's reach covers.
        const int32_t x0 = BigCellColumn(at.X - reach), x1 = BigCellColumn(at.X + reach);
        const int32_t y0 = BigCellRow(at.Y - reach), y1 = BigCellRow(at.Y + reach);
        bigSpans_[i] = {.entry = {.x = static_cast<int32_t>(at.X),
                                  .y = static_cast<int32_t>(at.Y),
                                  .radius = static_cast<int32_t>(radius),
                                  .index = static_cast<uint32_t>(i)},
                        .firstColumn = x0,
                        .lastColumn = x1,
                        .firstRow = y0,
                        .lastRow = y1};
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) ++bigCellStart_[static_cast<std::size_t>(y) * columns + x + 1];
    }
    for (std::size_t cell = 0; cell < cells; ++cell) bigCellStart_[cell + 1] += bigCellStart_[cell];
    bigCellEntries_.resize(bigCellStart_[cells]);
    // Filled in filing order: every cell's run ascends.
    bigCellFill_.assign(bigCellStart_.begin(), bigCellStart_.end() - 1);
    for (const BigSpan& span : bigSpans_)
        for (int32_t y = span.firstRow; y <= span.lastRow; ++y)
            for (int32_t x = span.firstColumn; x <= span.lastColumn; ++x)
                bigCellEntries_[bigCellFill_[static_cast<std::size_t>(y) * columns + x]++] = span.entry;
    bigIndexUsable_ = true;
}

SpatialPartition::NeighborReach SpatialPartition::ReachOf(const Seeker& seeker, int64_t squareRange) const {
    if (squareRange < 0 || squareRange > kMostSquareRange || !Measurable(seeker.position, seeker.radius)) return {};
    if (squareRange != reachSquareRange_) {
        reachGap_ = IntExtensions::ISqrt((squareRange + 1) * 1000) + 1;
        reachSquareRange_ = squareRange;
    }
    const int64_t length = reachGap_ + seeker.radius;
    return {.usable = true, .position = seeker.position, .length = length, .base = 1000 * (length + 1)};
}

const std::vector<SpatialPartition::BigFootprint>& SpatialPartition::BigFootprints() const {
    if (footprintsAt_ == bigChanges_) return bigFootprints_;
    const std::size_t count = bigUnits_.size();
    // The rows depend on the footprints alone, index by index: with as many objects as last
    // time, only the rows of a footprint that changed are redone.
    bool reindex = bigFootprints_.size() != count;
    bigFootprints_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector2Fixed at = bigUnits_[i]->spPositionDirect();
        const int64_t radius = bigUnits_[i]->spRadiusDirect();
        BigFootprint& kept = bigFootprints_[i];
        // A measured footprint kept for the same centre and radius stands (the radius first within
        // the measured range, so that its product is exact); any other is worked out anew.
        if (at.X == kept.x && at.Y == kept.y && static_cast<uint64_t>(radius) <= static_cast<uint64_t>(kMostMeasured) &&
            radius * 1000 == kept.radius1000)
            continue;
        kept = Measurable(at, radius) ? BigFootprint{at.X, at.Y, 1000 * radius} : BigFootprint{};
        if (!reindex) reindex = !MoveInBigRows(i);
    }
    footprintsAt_ = bigChanges_;
    if (reindex) IndexBigRows();
#ifndef NDEBUG
    if (bigRowMasksUsable_) {
        // The rows kept must be the rows built anew.
        const std::vector<uint64_t> kept = bigRowMasks_;
        IndexBigRows();
        if (!bigRowMasksUsable_ || kept != bigRowMasks_)
            ThrowInvalidOperation("The big objects' rows kept differ from the rows built anew.");
    }
#endif
    return bigFootprints_;
}

bool SpatialPartition::BigRowSpanOf(const BigFootprint& footprint, BigRowSpan& span) const {
    if (footprint.radius1000 < 0) return false;
    // The rows of the cells that IndexBigObjects lists the object in.
    const int64_t reach = BigGridAxisReach(footprint.radius1000 / 1000);
    span = {BigRowOf(footprint.y - reach), BigRowOf(footprint.y + reach)};
    return true;
}

void SpatialPartition::IndexBigRows() const {
    bigRowMasksUsable_ = false;
    if (bigCellSide_ <= 0 || bigFootprints_.size() >= kBigGridMinObjects) return;
    bigRowMasks_.assign(static_cast<std::size_t>(bigCellRows_), 0);
    bigRowSpans_.resize(bigFootprints_.size());
    for (std::size_t i = 0; i < bigFootprints_.size(); ++i) {
        BigRowSpan& span = bigRowSpans_[i];
        if (!BigRowSpanOf(bigFootprints_[i], span)) return;
        for (int32_t y = span.first; y <= span.last; ++y) bigRowMasks_[static_cast<std::size_t>(y)] |= uint64_t{1} << i;
    }
    bigRowMasksUsable_ = true;
}

bool SpatialPartition::MoveInBigRows(std::size_t index) const {
    if (!bigRowMasksUsable_) return false;
    BigRowSpan span;
    if (!BigRowSpanOf(bigFootprints_[index], span)) return false;
    BigRowSpan& kept = bigRowSpans_[index];
    if (span.first == kept.first && span.last == kept.last) return true;
    const uint64_t bit = uint64_t{1} << index;
    for (int32_t y = kept.first; y <= kept.last; ++y) bigRowMasks_[static_cast<std::size_t>(y)] &= ~bit;
    for (int32_t y = span.first; y <= span.last; ++y) bigRowMasks_[static_cast<std::size_t>(y)] |= bit;
    kept = span;
    return true;
}

bool SpatialPartition::NearBigBits(const NeighborReach& reach, uint64_t& bits) const {
    if (!bigRowMasksUsable_) return false;
    // As NearBigObjects: an object within range has its reach and the gathering's meet along Y,
    // so they share a row.
    const int64_t axisReach = BigGridAxisReach(reach.length);
    const int32_t y1 = BigRowOf(reach.position.Y + axisReach);
    uint64_t near = 0;
    for (int32_t y = BigRowOf(reach.position.Y - axisReach); y <= y1; ++y) near |= bigRowMasks_[static_cast<std::size_t>(y)];
    bits = near;
    return true;
}

const std::vector<uint32_t>* SpatialPartition::NearBigObjects(const Seeker& seeker, int64_t squareRange) const {
    if (bigUnits_.size() < kBigGridMinObjects) return nullptr;
    // A neighbour's gap g is within range only if g * g / 1000 <= squareRange, so
    // g < G = sqrt(1000 * (squareRange + 1)) + 1; its centre lies within that plus both radii.
    const NeighborReach reach = ReachOf(seeker, squareRange);
    if (!reach.usable) return nullptr;
    if (bigIndexedAt_ != bigChanges_) IndexBigObjects();
    if (!bigIndexUsable_) return nullptr;
    const int64_t axisReach = BigGridAxisReach(reach.length);
    const Vector2Fixed centre = seeker.position;
    const int32_t x0 = BigCellColumn(centre.X - axisReach), x1 = BigCellColumn(centre.X + axisReach);
    const int32_t y0 = BigCellRow(centre.Y - axisReach), y1 = BigCellRow(centre.Y + axisReach);
    const auto columns = static_cast<std::size_t>(bigCellColumns_);
    // The scan of the whole list costs no more than walking as many entries.
    std::size_t entries = 0;
    for (int32_t y = y0; y <= y1; ++y) {
        const std::size_t first = static_cast<std::size_t>(y) * columns;
        entries += bigCellStart_[first + x1 + 1] - bigCellStart_[first + x0];
    }
    if (entries >= bigUnits_.size()) return nullptr;
    // Each entry's test sets its object's bit or leaves it (without a branch: the tests' outcomes
    // follow no pattern); an object listed in several of the cells is one bit, and the bits read
    // in order are the candidates in filing order, each once, without a sort.
    for (int32_t y = y0; y <= y1; ++y) {
        const std::size_t first = static_cast<std::size_t>(y) * columns;
        const BigCellEntry* const end = bigCellEntries_.data() + bigCellStart_[first + x1 + 1];
        for (const BigCellEntry* e = bigCellEntries_.data() + bigCellStart_[first + x0]; e != end; ++e) {
            const uint64_t near = !reach.Beyond(e->x, e->y, 1000 * int64_t{e->radius});
            bigCandidateBits_[e->index / 64] |= near << (e->index % 64);
        }
    }
    bigCandidates_.clear();
    for (std::size_t word = 0; word < bigCandidateBits_.size(); ++word) {
        uint64_t bits = bigCandidateBits_[word];
        if (bits == 0) continue;
        bigCandidateBits_[word] = 0;
        while (bits != 0) {
            bigCandidates_.push_back(static_cast<uint32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
            bits &= bits - 1;
        }
    }
    return &bigCandidates_;
}

// ---- Geometry ----



bool SpatialPartition::ObjectInRadius(Vector2Fixed centerPoint, int64_t radius,
                                      const ISpatialObject& spatialObject) noexcept {
    return DistanceFrom(centerPoint, spatialObject) <= radius;
}



bool SpatialPartition::ObjectInRectangle(Vector2Fixed upperRightCorner, Vector2Fixed lowerLeftCorner,
                                         Vector2Fixed upperLeftCorner, Vector2Fixed lowerRightCorner,
                                         const ISpatialObject& spatialObject) {
    const Vector2Fixed p = spatialObject.spPositionDirect();
    if (lowerLeftCorner.X <= p.X && p.X <= upperRightCorner.X && lowerLeftCorner.Y <= p.Y &&
        p.Y <= upperRightCorner.Y)
        return true;
    const int64_t r = spatialObject.spRadiusDirect();
    return LineOverlapsCircle(p, r, upperLeftCorner, upperRightCorner) ||
           LineOverlapsCircle(p, r, upperRightCorner, lowerRightCorner) ||
           LineOverlapsCircle(p, r, lowerRightCorner, lowerLeftCorner) ||
           LineOverlapsCircle(p, r, lowerLeftCorner, upperLeftCorner);
}

bool SpatialPartition::LineOverlapsCircle(Vector2Fixed circleCenterPoint, int64_t circleRadius,
                                          Vector2Fixed lineStart, Vector2Fixed lineEnd) {
    const Vector2Fixed d = lineEnd - lineStart;
    const Vector2Fixed f = lineStart - circleCenterPoint;
    const int64_t a = WrapAdd(WrapMul(d.X, d.X) / 1000, WrapMul(d.Y, d.Y) / 1000);
    const int64_t b = WrapMul(2, WrapAdd(WrapMul(d.X, f.X) / 1000, WrapMul(d.Y, f.Y) / 1000));
    const int64_t c = WrapAdd(WrapSub(WrapMul(f.X, f.X) / 1000, WrapMul(circleRadius, circleRadius) / 1000),
                              WrapMul(f.Y, f.Y) / 1000);
    const int64_t disc = WrapSub(WrapMul(b, b) / 1000, WrapMul(WrapMul(c, a), 4) / 1000);
    if (disc < 0) return false;
    // The parametric form divides by the squared length; a segment with none is a point,
    // which meets the circle when it lies inside.
    if (a == 0) return c <= 0;
    const int64_t q = IntExtensions::ISqrtFixed(disc);
    const int64_t twoA = WrapMul(2, a);
    const int64_t t1 = Math::Div(WrapMul(WrapSub(Math::WrapNeg(b), q), 1000), twoA);
    const int64_t t2 = Math::Div(WrapMul(WrapSub(q, b), 1000), twoA);
    if ((t1 >= 0 && t1 <= 1000) || (t2 >= 0 && t2 <= 1000)) return true;
    return t1 < 0 && t2 > 1000;
}

bool OverlapCircle::ObjectInShape(ISpatialObject& spatialObject) const {
    if (!requireCenterOverlap_) return SpatialPartition::ObjectInRadius(centerPoint_, shapeRadius_, spatialObject);
    return SpatialPartition::GetDnDStyleDistance(centerPoint_ - spatialObject.spPositionDirect()) <= shapeRadius_;
}

bool OverlapRect::ObjectInShape(ISpatialObject& spatialObject) const {
    const int64_t cx = centerPoint_.X;
    const int64_t cy = centerPoint_.Y;
    const int64_t hw = width_ / 2;
    const int64_t hh = height_ / 2;
    return SpatialPartition::ObjectInRectangle({WrapAdd(cx, hw), WrapAdd(cy, hh)}, {WrapSub(cx, hw), WrapSub(cy, hh)},
                                               {WrapSub(cx, hw), WrapAdd(cy, hh)}, {WrapAdd(cx, hw), WrapSub(cy, hh)},
                                               spatialObject);
}

// ---- Grid ----

bool SpatialPartition::BoxIndexValid(Vector2Int boxIndex) const noexcept {
    return boxIndex.X >= 0 && boxIndex.X < parameters_.boxesPerRow && boxIndex.Y >= 0 &&
           boxIndex.Y < parameters_.boxesPerColumn;
}

int64_t SpatialPartition::CalculateClosestDistance(Vector2Int boxOffset) const noexcept {
    const int64_t ax = IntExtensions::Abs(boxOffset.X);
    const int64_t ay = IntExtensions::Abs(boxOffset.Y);
    const int64_t a = ax > 0 ? ax - 1 : 0;
    const int64_t b = ay > 0 ? ay - 1 : 0;
    const int64_t lo = std::min(a, b);
    const int64_t diff = IntExtensions::Abs(a - b);
    const int64_t box = parameters_.boxDimension;
    const int64_t distance = WrapSub(WrapAdd(WrapMul(box, diff), WrapMul(WrapMul(box, lo), squareRootOfTwo) / 1000),
                                     WrapMul(2, parameters_.maximumSmallObjectRadius));
    return std::max<int64_t>(distance, 0);
}

void SpatialPartition::CreateSearchPatterns() {
    const int32_t rows = parameters_.boxesPerRow;
    const int32_t columns = parameters_.boxesPerColumn;
    patternByInitialRow_.assign(static_cast<std::size_t>(rows), {});
    for (int32_t r = 0; r < rows; ++r) {
        std::vector<SearchBoxOffset>& offsets = patternByInitialRow_[static_cast<std::size_t>(r)].offsetSequence;
        offsets.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(2 * columns - 1));
        auto addRow = [&](int32_t k) {
            for (int32_t c = 0; c < rows; ++c) {
                const Vector2Int offset{c - r, k};
                offsets.push_back({offset, CalculateClosestDistance(offset)});
            }
        };
        addRow(0);
        for (int32_t k = 1; k < columns; ++k) {
            addRow(k);
            addRow(-k);
        }
        std::sort(offsets.begin(), offsets.end(), [](const SearchBoxOffset& l, const SearchBoxOffset& rr) {
            if (l.closestDistance != rr.closestDistance) return l.closestDistance < rr.closestDistance;
            if (l.relativeCoordinates.X != rr.relativeCoordinates.X)
                return l.relativeCoordinates.X < rr.relativeCoordinates.X;
            return l.relativeCoordinates.Y < rr.relativeCoordinates.Y;
        });
    }

    // The same by signed offset, where the grid is small enough for it to stay in the cache.
    closestBySignedOffset_.clear();
    const auto signedColumns = static_cast<std::size_t>(2 * static_cast<int64_t>(rows) - 1);
    const auto signedRows = static_cast<std::size_t>(2 * static_cast<int64_t>(columns) - 1);
    if (signedColumns * signedRows <= kMaxSignedOffsets) {
        closestBySignedOffset_.resize(signedColumns * signedRows);
        for (int32_t dx = 1 - rows; dx < rows; ++dx)
            for (int32_t dy = 1 - columns; dy < columns; ++dy)
                closestBySignedOffset_[SignedOffsetIndex(dx, dy)] = CalculateClosestDistance({dx, dy});
    }

    closestDistanceByOffset_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0);
    for (int32_t dx = 0; dx < rows; ++dx)
        for (int32_t dy = 0; dy < columns; ++dy)
            closestDistanceByOffset_[static_cast<std::size_t>(dx) * static_cast<std::size_t>(columns) +
                                     static_cast<std::size_t>(dy)] = CalculateClosestDistance({dx, dy});
}

const std::vector<SpatialPartition::BoxesOfFlagWord>& SpatialPartition::BoxesByFlagWord() const {
    if (boxesGroupedAt_ == boxChanges_) return boxesByFlagWord_;
    for (std::size_t i = 0; i < flagWordCount_; ++i) {
        boxesByFlagWord_[i].boxes.clear();
        boxesByFlagWord_[i].offsetKeys.clear();
    }
    flagWordCount_ = 0;
    const bool keyed = !closestBySignedOffset_.empty();
    const int32_t* const boxFlags = smallBoxFlags_.data();
    // The group of the last box's word: boxes filed one after another often share a word (a
    // side's units join the battle together), so the search is mostly passed over.
    BoxesOfFlagWord* group = nullptr;
    for (const Vector2Int box : occupiedBoxes_) {
        const int32_t word = boxFlags[Cell(box.X, box.Y)];
        if (group == nullptr || group->word != word) {
            std::size_t at = 0;
            while (at < flagWordCount_ && boxesByFlagWord_[at].word != word) ++at;
            if (at == flagWordCount_) {
                if (at == boxesByFlagWord_.size()) {
                    BoxesOfFlagWord& added = boxesByFlagWord_.emplace_back();
                    added.boxes.reserve(occupiedBoxes_.capacity());
                    if (keyed) added.offsetKeys.reserve(occupiedBoxes_.capacity());
                }
                boxesByFlagWord_[at].word = word;
                ++flagWordCount_;
            }
            group = &boxesByFlagWord_[at];
        }
        group->boxes.push_back(box);
        if (keyed) group->offsetKeys.push_back(static_cast<int32_t>(BoxOffsetKey(box.X, box.Y)));
    }
    // Groups past the count are empty: a walk over all of them meets only these.
    boxesGroupedAt_ = boxChanges_;
    return boxesByFlagWord_;
}

std::size_t SpatialPartition::PatternIndexOf(const std::vector<SearchBoxOffset>& pattern, int64_t closestDistance,
                                             Vector2Int offset) const noexcept {
    const auto at = std::lower_bound(pattern.begin(), pattern.end(), 0, [&](const SearchBoxOffset& e, int) {
        if (e.closestDistance != closestDistance) return e.closestDistance < closestDistance;
        if (e.relativeCoordinates.X != offset.X) return e.relativeCoordinates.X < offset.X;
        return e.relativeCoordinates.Y < offset.Y;
    });
    return static_cast<std::size_t>(at - pattern.begin());
}

const std::vector<ISpatialObject*>& SpatialPartition::BoxContents(Vector2Int boxIndex) const {
    if (!BoxIndexValid(boxIndex)) throw ArgumentOutOfRangeException("Box index off the grid.");
    return smallBoxes_[Cell(boxIndex.X, boxIndex.Y)];
}

int32_t SpatialPartition::BoxFlags(Vector2Int boxIndex) const {
    if (!BoxIndexValid(boxIndex)) throw ArgumentOutOfRangeException("Box index off the grid.");
    return smallBoxFlags_[Cell(boxIndex.X, boxIndex.Y)];
}

const SearchPattern& SpatialPartition::patternByInitialRow(int32_t startColumn) const {
    if (startColumn < 0 || static_cast<std::size_t>(startColumn) >= patternByInitialRow_.size())
        throw ArgumentOutOfRangeException("No search pattern for column " + std::to_string(startColumn) + ".");
    return patternByInitialRow_[static_cast<std::size_t>(startColumn)];
}

// ---- Queries ----

// A visit that offers Worthless(distance) says that it would change nothing for a candidate at
// that distance, whatever the candidate: the object test (which has no effects) is then left out.
template <typename Visit>
bool WorthOffering(const Visit& visit, int64_t distance) noexcept {
    if constexpr (requires { { visit.Worthless(distance) } -> std::same_as<bool>; })
        return !visit.Worthless(distance);
    return true;
}

// The distance from which on a visit finds every distance worthless, for one that names it (the
// rest never ask: their scans are not bounded).
template <typename Visit>
int64_t WorthlessFromOf(const Visit& visit) noexcept {
    if constexpr (requires { { visit.WorthlessFrom() } -> std::same_as<int64_t>; })
        return visit.WorthlessFrom();
    return SpatialPartition::kNoRadiusLimit;
}

template <typename Visit>
void OfferSpatialCandidate(ISpatialObject& object, int64_t distance, SpatialPartition::ObjectPredicate objectIsValid,
                           Visit& visit, bool inBigScan) {
    if (!WorthOffering(visit, distance)) return;
    if (objectIsValid(object)) visit(object, distance, inBigScan);
}

// Inline in the walks: a search visits a box or two, and the call and its set-up cost as much
// as the box's test.
template <typename Visit>
[[gnu::always_inline]] inline void SpatialPartition::VisitBox(std::size_t cell, Vector2Fixed point,
                                                              const FlagPredicate& matchesObjectFlags,
                                                              ObjectPredicate objectIsValid, Visit& visit) const {
    if (!matchesObjectFlags(smallBoxFlags_[cell])) return;
    const std::vector<ISpatialObject*>& box = smallBoxes_[cell];
    // OfferSpatialCandidate written out: a call for each object of the box cost more than the test.
    for (std::size_t i = 0; i < box.size(); ++i) {
        ISpatialObject& object = *box[i];
        if (!matchesObjectFlags(object.spFlags())) continue;
        const int64_t distance = DistanceFrom(point, object);
        if (WorthOffering(visit, distance) && objectIsValid(object)) visit(object, distance, false);
    }
}

template <typename Stop, typename Visit>
void SpatialPartition::WalkPatternFrom(std::size_t from, Vector2Int start, const std::vector<SearchBoxOffset>& pattern,
                                       Vector2Fixed point, const FlagPredicate& matchesObjectFlags,
                                       ObjectPredicate objectIsValid, bool skipEmptyBoxes, Stop& stop,
                                       Visit& visit) const {
    for (std::size_t k = from; k < pattern.size(); ++k) {
        const SearchBoxOffset& entry = pattern[k];
        if (stop(entry.closestDistance)) return;
        const int32_t y = start.Y + entry.relativeCoordinates.Y;
        if (y < 0 || y >= parameters_.boxesPerColumn) continue;
        const std::size_t cell = Cell(start.X + entry.relativeCoordinates.X, y);
        if (skipEmptyBoxes && smallBoxes_[cell].empty()) continue;
        VisitBox(cell, point, matchesObjectFlags, objectIsValid, visit);
    }
}

// The flag tests are taken as pure and keeping their answers for the length of a query:
// a word may be tested once for every big object filed with it or for every box that has it.
template <typename Stop, typename Visit>
void SpatialPartition::WalkCandidates(Vector2Fixed point, const FlagPredicate& matchesObjectFlags,
                                      ObjectPredicate objectIsValid, bool skipEmptyBoxes, Stop&& stop,
                                      Visit&& visit) const {
    // Lists are read by index with their size taken anew each step: a predicate that
    // files or clears objects sees them as they stand.
    // When no fixed word matches (a search for units, which no blocker's word answers), only
    // the objects with live words can be candidates: those are walked alone, in filing order.
    // Should a predicate or a visit file or clear big objects, the walk goes on over the list
    // as it stands.
    BigFlagTest bigFlagsMatch(*this, matchesObjectFlags);
    const SpatialFlagMasks* masks = matchesObjectFlags.Masks();
    // With the two masks the fixed words are tested inline, each once (the same answer as the
    // flag test's, which BigFlagTest keeps for the list's walk below).
    bool anyFixedWordMatches = false;
    if (masks != nullptr) {
        for (const int32_t word : fixedBigFlags_)
            if ((word & masks->first) != 0 && (word & masks->second) != 0) {
                anyFixedWordMatches = true;
                break;
            }
#ifndef NDEBUG
        if (anyFixedWordMatches != BigFlagTest(*this, matchesObjectFlags).AnyGroupMatches())
            ThrowInvalidOperation("The masks' test of the fixed words differs from the flag test.");
#endif
    } else {
        anyFixedWordMatches = bigFlagsMatch.AnyGroupMatches();
    }
    std::size_t nextBig = 0;
    if (!anyFixedWordMatches) {
        nextBig = bigUnits_.size();
        const uint64_t bigChangesAtStart = bigChanges_;
        const std::vector<LiveBigObject>* liveObjects = masks != nullptr ? &LiveBigObjects() : nullptr;
        if (liveObjects != nullptr && liveBigAllNamed_) {
            // The inline flag test runs none of the caller's code, so only an object test can
            // file or clear: the lists are taken as they stand and read anew after one. Every
            // record names its words; an object that does not takes the walk below.
            const int32_t first = masks->first;
            const int32_t second = masks->second;
            const LiveBigObject* const live = liveObjects->data();
            const std::size_t count = liveObjects->size();
            const LiveBigObject* const liveEnd = live + count;
            // With `bounded`, an object certainly at or beyond the distance from which the visit
            // finds every distance worthless is passed over unmeasured (FarBound). That pays where
            // most objects that pass the flag test are far: in a crowd, not among a battle's few.
            const auto scan = [&](auto bounded) {
                constexpr bool kBounded = decltype(bounded)::value;
                FarBound far(0);
                if constexpr (kBounded) far = FarBound(WorthlessFromOf(visit));
                // By the record alone: the index is worked out only for an object offered.
                for (const LiveBigObject* record = live; record != liveEnd; ++record) {
                    const LiveBigObject& big = *record;
#ifndef NDEBUG
                    if (*big.flags != big.object->objectFlags() || *big.position != big.object->spPosition() ||
                        *big.radius != big.object->spRadius())
                        ThrowInvalidOperation("A big object's words differ from what its accessors return.");
#endif
                    const int32_t flags = *big.flags;
                    if ((flags & first) == 0 || (flags & second) == 0) continue;
                    const Vector2Fixed offset = point - *big.position;
                    const int64_t radius = *big.radius;
                    if constexpr (kBounded) {
                        if (far.Beyond(offset.Abs(), radius)) {
#ifndef NDEBUG
                            if (WrapSub(GetDnDStyleDistance(offset), radius) < WorthlessFromOf(visit))
                                ThrowInvalidOperation("The far bound passed over a nearer big object.");
#endif
                            continue;
                        }
                    }
                    const int64_t distance = WrapSub(GetDnDStyleDistance(offset), radius);
                    if (!WorthOffering(visit, distance)) continue;
                    // Only the object test runs the caller's code: the lists are read anew after it.
                    const std::size_t i = liveBigIndices_[static_cast<std::size_t>(record - live)];
                    if (objectIsValid(*big.object)) {
                        visit(*big.object, distance, true);
                        if constexpr (kBounded) far = FarBound(WorthlessFromOf(visit));
                    }
                    if (bigChanges_ != bigChangesAtStart) {
                        nextBig = i + 1;
                        return;
                    }
                }
            };
            if constexpr (requires { { visit.WorthlessFrom() } -> std::same_as<int64_t>; }) {
                if (count >= kFarBoundFromObjects) {
                    scan(std::true_type{});
                } else {
                    scan(std::false_type{});
                }
            } else {
                scan(std::false_type{});
            }
        } else {
            for (std::size_t j = 0; j < liveBigIndices_.size(); ++j) {
                const std::size_t i = liveBigIndices_[j];
                ISpatialObject& object = *bigUnits_[i];
                if (matchesObjectFlags(object.spFlags()))
                    OfferSpatialCandidate(object, DistanceFrom(point, object), objectIsValid, visit, true);
                if (bigChanges_ != bigChangesAtStart) {
                    nextBig = i + 1;
                    break;
                }
            }
        }
    }
    for (std::size_t i = nextBig; i < bigUnits_.size(); ++i) {
        if (!bigFlagsMatch(i)) continue;
        ISpatialObject& object = *bigUnits_[i];
        OfferSpatialCandidate(object, DistanceFrom(point, object), objectIsValid, visit, true);
    }

    const Vector2Int start = ClampedBox(point);
    if (!initialized()) throw InvalidOperationException("The spatial partition is not initialized.");
    const std::vector<SearchBoxOffset>& pattern =
        patternByInitialRow_[static_cast<std::size_t>(start.X)].offsetSequence;

    // Most boxes of the pattern are empty, so rather than step through all of them the
    // walk takes the occupied boxes and visits them in pattern order. The pattern is sorted
    // by (closest distance, relative X, relative Y), a key that each box's offset gives
    // directly, so the occupied boxes sorted by that key are the pattern's occupied entries
    // in its order. This meets the same objects in the same order: an empty box yields no
    // candidate (its flag word is 0 and the flag tests have no side effects), and skipping
    // the stop test at an empty box changes nothing, because the query state does not move
    // between two occupied boxes and the bounds only grow along the pattern, so a test that
    // would have stopped at the empty box stops at the next occupied one, before any
    // further visit. A box whose bound stops the walk already before it starts would stop
    // it when reached (a stop test stays true), and so would every box after it: such boxes
    // are left out before sorting, which keeps the sort to the few boxes within reach.
    // Should a predicate or a visit file or clear objects, the walk reads the rest of the
    // pattern box by box as it stands.
    // Key: closest distance, then X offset + 2048, then Y offset + 2048, twelve bits each;
    // larger grids, or more boxes within reach than the buffer holds, walk box by box.
    constexpr int32_t kOffsetBias = 2048;
    constexpr std::size_t kMaxKeys = 256;
    constexpr int64_t kMaxKeyDistance = int64_t{1} << 39;
    if (parameters_.boxesPerRow > kOffsetBias || parameters_.boxesPerColumn > kOffsetBias) {
        WalkPatternFrom(0, start, pattern, point, matchesObjectFlags, objectIsValid, skipEmptyBoxes, stop, visit);
        return;
    }
    std::array<uint64_t, kMaxKeys> keys;
    std::size_t count = 0;
    // A box whose flag word fails the flag test yields nothing either, and the flag test
    // is pure: it is made once per distinct word, and the boxes of a failed word are
    // passed over whole.
    // Takes a box within reach; false when the buffer or the key cannot hold it.
    const auto take = [&](Vector2Int box, int64_t closest) {
        if (count == kMaxKeys || closest >= kMaxKeyDistance) return false;
        const int32_t dx = box.X - start.X;
        const int32_t dy = box.Y - start.Y;
        const uint64_t key = (static_cast<uint64_t>(closest) << 24) |
                             (static_cast<uint64_t>(dx + kOffsetBias) << 12) |
                             static_cast<uint64_t>(dy + kOffsetBias);
        // Insertion sort: the boxes within reach are few.
        std::size_t at = count++;
        while (at > 0 && keys[at - 1] > key) {
            keys[at] = keys[at - 1];
            --at;
        }
        keys[at] = key;
        return true;
    };
    // The closest distance of a box from the start: from the table of signed offsets, by the
    // box's offset key moved by the start's index, where the grid has the table.
    const int64_t* closestFromStart =
        closestBySignedOffset_.empty()
            ? nullptr
            : closestBySignedOffset_.data() + SignedOffsetIndex(-start.X, -start.Y);
    for (const BoxesOfFlagWord& group : BoxesByFlagWord()) {
        if (group.boxes.empty() || !matchesObjectFlags(group.word)) continue;
        const std::size_t boxes = group.boxes.size();
        const Vector2Int* groupBoxes = group.boxes.data();
        // Most boxes lie beyond reach: a box's place is read only once it is taken.
        if (closestFromStart != nullptr) {
            const int32_t* keys = group.offsetKeys.data();
            for (std::size_t b = 0; b < boxes; ++b) {
                const int64_t closest = closestFromStart[keys[b]];
                if (stop(closest)) continue;
                if (!take(groupBoxes[b], closest)) {
                    WalkPatternFrom(0, start, pattern, point, matchesObjectFlags, objectIsValid, skipEmptyBoxes, stop,
                                    visit);
                    return;
                }
            }
            continue;
        }
        for (std::size_t b = 0; b < boxes; ++b) {
            const Vector2Int box = groupBoxes[b];
            const int64_t closest = ClosestDistanceOf(box.X - start.X, box.Y - start.Y);
            if (stop(closest)) continue;
            if (!take(box, closest)) {
                WalkPatternFrom(0, start, pattern, point, matchesObjectFlags, objectIsValid, skipEmptyBoxes, stop,
                                visit);
                return;
            }
        }
    }
    const uint64_t changesAtStart = boxChanges_;
    for (std::size_t i = 0; i < count; ++i) {
        const uint64_t key = keys[i];
        const int64_t closest = static_cast<int64_t>(key >> 24);
        const int32_t dx = static_cast<int32_t>((key >> 12) & 0xFFF) - kOffsetBias;
        const int32_t dy = static_cast<int32_t>(key & 0xFFF) - kOffsetBias;
        if (stop(closest)) return;
        VisitBox(Cell(start.X + dx, start.Y + dy), point, matchesObjectFlags, objectIsValid, visit);
        if (boxChanges_ != changesAtStart) {
            WalkPatternFrom(PatternIndexOf(pattern, closest, {dx, dy}) + 1, start, pattern, point, matchesObjectFlags,
                            objectIsValid, skipEmptyBoxes, stop, visit);
            return;
        }
    }
}

ISpatialObject* SpatialPartition::GetNearestObject(Vector2Fixed point, const FlagPredicate& matchesObjectFlags) const {
    return GetNearestObjectInRadius(point, kNoRadiusLimit, matchesObjectFlags, allObjectsAreValid,
                                    kNoMinimumDistance);
}

ISpatialObject* SpatialPartition::GetNearestObject(Vector2Fixed point, const FlagPredicate& matchesObjectFlags,
                                                   ObjectPredicate objectIsValid) const {
    return GetNearestObjectInRadius(point, kNoRadiusLimit, matchesObjectFlags, objectIsValid, kNoMinimumDistance);
}

ISpatialObject* SpatialPartition::GetNearestObjectInRadius(Vector2Fixed point, int64_t radius,
                                                           const FlagPredicate& matchesObjectFlags) const {
    return GetNearestObjectInRadius(point, radius, matchesObjectFlags, allObjectsAreValid, kNoMinimumDistance);
}

ISpatialObject* SpatialPartition::GetNearestObjectInRadius(Vector2Fixed point, int64_t radius,
                                                           const FlagPredicate& matchesObjectFlags,
                                                           int64_t minimumDistance) const {
    return GetNearestObjectInRadius(point, radius, matchesObjectFlags, allObjectsAreValid, minimumDistance);
}

ISpatialObject* SpatialPartition::GetNearestObjectInRadius(Vector2Fixed point, int64_t radius,
                                                           const FlagPredicate& matchesObjectFlags,
                                                           ObjectPredicate objectIsValid,
                                                           int64_t minimumDistance) const {
    // Takes the nearest candidate beyond the minimum distance and nearer than the best so far
    // (at first the radius); one at any other distance changes nothing.
    struct NearestCandidate {
        ISpatialObject* best = nullptr;
        int64_t bestDistance;
        int64_t minimumDistance;
        bool Worthless(int64_t d) const noexcept { return !((minimumDistance < d) & (d < bestDistance)); }
        // Every distance from this one on is worthless.
        int64_t WorthlessFrom() const noexcept { return bestDistance; }
        void operator()(ISpatialObject& object, int64_t d, bool) noexcept {
            if (Worthless(d)) return;
            best = &object;
            bestDistance = d;
        }
    };
    NearestCandidate nearest{.bestDistance = radius, .minimumDistance = minimumDistance};
    WalkCandidates(
        point, matchesObjectFlags, objectIsValid, true,
        [&](int64_t closestDistance) { return closestDistance > nearest.bestDistance; }, nearest);
    return nearest.best;
}

ISpatialObject* SpatialPartition::GetNearestObjectInRadiusPriority(Vector2Fixed point, int64_t radius,
                                                                   const FlagPredicate& matchesObjectFlags,
                                                                   ObjectPredicate objectIsValid,
                                                                   int64_t prioritySearchRadius,
                                                                   ObjectPredicate isPriorityObject,
                                                                   int64_t minimumDistance) const {
    ISpatialObject* best = nullptr;
    int64_t bestDistance = radius;
    bool found = false;
    WalkCandidates(
        point, matchesObjectFlags, objectIsValid, false,
        [&](int64_t closestDistance) {
            return found ? closestDistance > bestDistance : closestDistance > prioritySearchRadius;
        },
        [&](ISpatialObject& object, int64_t d, bool inBigScan) {
            if (found) {
                if (isPriorityObject(object) && minimumDistance < d && d < bestDistance) {
                    best = &object;
                    bestDistance = d;
                }
                return;
            }
            if (d <= minimumDistance) return;
            if (isPriorityObject(object)) {
                // Among the big objects only a priority object within the priority
                // radius takes over; in the box walk any priority object takes the best
                // place, and the search settles once one lies within that radius.
                if (!inBigScan) {
                    best = &object;
                    bestDistance = d;
                    found = d <= prioritySearchRadius;
                    return;
                }
                if (d <= prioritySearchRadius) {
                    best = &object;
                    bestDistance = d;
                    found = true;
                    return;
                }
            }
            if (d < bestDistance) {
                best = &object;
                bestDistance = d;
            }
        });
    return best;
}

ISpatialObject* SpatialPartition::GetPriorityValueObjectInRadius(Vector2Fixed point, int64_t radius,
                                                                 const FlagPredicate& matchesObjectFlags,
                                                                 ObjectPredicate objectIsValid,
                                                                 int64_t prioritySearchRadius,
                                                                 PriorityValue priorityValue,
                                                                 int64_t minimumDistance) const {
    ISpatialObject* best = nullptr;
    int64_t bestDistance = radius;
    int64_t bestValue = 0;
    WalkCandidates(
        point, matchesObjectFlags, objectIsValid, false,
        [&](int64_t closestDistance) { return best != nullptr && closestDistance > prioritySearchRadius; },
        [&](ISpatialObject& object, int64_t d, bool) {
            if (d <= minimumDistance) return;
            const bool closer = d < bestDistance;
            if (d > prioritySearchRadius) {
                if (closer) {
                    best = &object;
                    bestDistance = d;
                    bestValue = 0;
                }
                return;
            }
            const int64_t v = priorityValue(object);
            if (v > bestValue || (v == bestValue && closer)) {
                best = &object;
                bestDistance = d;
                bestValue = v;
            }
        });
    return best;
}

ISpatialObject* SpatialPartition::GetFarthestObjectInRadiusPriority(Vector2Fixed point, int64_t radius,
                                                                    const FlagPredicate& matchesObjectFlags,
                                                                    ObjectPredicate objectIsValid,
                                                                    int64_t prioritySearchRadius,
                                                                    ObjectPredicate isPriorityObject) const {
    ISpatialObject* best = nullptr;
    int64_t bestDistance = 0;
    bool found = false;
    WalkCandidates(
        point, matchesObjectFlags, objectIsValid, false,
        [&](int64_t closestDistance) { return closestDistance > radius; },
        [&](ISpatialObject& object, int64_t d, bool) {
            if (found) {
                if (isPriorityObject(object) && bestDistance < d && d < radius) {
                    best = &object;
                    bestDistance = d;
                }
                return;
            }
            if (isPriorityObject(object) && d <= prioritySearchRadius) {
                best = &object;
                bestDistance = d;
                found = true;
                return;
            }
            if (bestDistance < d && d < radius) {
                best = &object;
                bestDistance = d;
            }
        });
    return best;
}

// ---- Overlap walk ----

ISpatialObject* OverlapWalk::Next(const SpatialPartition& partition, const IOverlapShape& shape,
                                  Simulation::FunctionRef<bool(int32_t)> matchesObjectFlags) {
    if (phase_ == Phase::BigObjects) {
        const SpatialPartition::FlagPredicate flagTest(matchesObjectFlags);
        SpatialPartition::BigFlagTest bigFlagsMatch(partition, flagTest);
        while (bigIndex_ < partition.bigUnits_.size()) {
            const std::size_t index = bigIndex_++;
            if (!bigFlagsMatch(index)) continue;
            ISpatialObject& object = *partition.bigUnits_[index];
            if (shape.ObjectInShape(object)) return &object;
        }
        startBox_ = partition.ClampedBox(shape.centerPoint());
        if (!partition.initialized()) throw InvalidOperationException("The spatial partition is not initialized.");
        patternIndex_ = 0;
        inBox_ = false;
        phase_ = Phase::BoxWalk;
    }
    if (phase_ != Phase::BoxWalk) return nullptr;

    const std::vector<SearchBoxOffset>& pattern =
        partition.patternByInitialRow_[static_cast<std::size_t>(startBox_.X)].offsetSequence;
    for (;;) {
        if (inBox_) {
            const std::vector<ISpatialObject*>& box = partition.smallBoxes_[boxCell_];
            while (itemIndex_ < box.size()) {
                ISpatialObject& object = *box[itemIndex_++];
                if (matchesObjectFlags(object.spFlags()) && shape.ObjectInShape(object)) return &object;
            }
            inBox_ = false;
            ++patternIndex_;
        }
        if (patternIndex_ >= pattern.size() || pattern[patternIndex_].closestDistance > shape.shapeRadius()) {
            phase_ = Phase::Done;
            return nullptr;
        }
        const SearchBoxOffset& entry = pattern[patternIndex_];
        const int32_t y = startBox_.Y + entry.relativeCoordinates.Y;
        if (y < 0 || y >= partition.parameters_.boxesPerColumn) {
            ++patternIndex_;
            continue;
        }
        const std::size_t cell = partition.Cell(startBox_.X + entry.relativeCoordinates.X, y);
        if (!matchesObjectFlags(partition.smallBoxFlags_[cell])) {
            ++patternIndex_;
            continue;
        }
        boxCell_ = cell;
        itemIndex_ = 0;
        inBox_ = true;
    }
}

}  // namespace Quarrystone::Lockstep::SpatialSystem
