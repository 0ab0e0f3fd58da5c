#include "lockstep/avoidance/avoidance_agent.h"

#include "lockstep/avoidance/avoidance_math.h"
#include "lockstep/errors.h"
#include "lockstep/math/int_extensions.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Lockstep::Avoidance {

using Math::Div;
using Math::IntExtensions;
using Math::Vector2Fixed;
using Math::WrapAdd;
using Math::WrapMul;
using Math::WrapMul32;
using Math::WrapNeg;
using Math::WrapSub;

namespace {

// a*b/1000, the product wrapping, the quotient truncated.
constexpr int64_t MulScaled(int64_t a, int64_t b) noexcept { return WrapMul(a, b) / 1000; }

// radius*radius/1000 computed in 32-bit arithmetic: speeds above 46340 wrap here, and
// every device must wrap the same way.
constexpr int32_t RadiusSquared32(int32_t radius) noexcept { return WrapMul32(radius, radius) / 1000; }

// A determinant of -1, 0 or 1 between two unit directions counts as parallel.
constexpr bool Parallel(int64_t det) noexcept { return IntExtensions::Abs(det) <= 1; }

// Div(a, b) for a divisor known to be neither -1, 0 nor 1 (a determinant that is not
// Parallel): no quotient can throw or overflow, so none is checked.
constexpr int64_t AvoidanceQuotientNotParallel(int64_t a, int64_t b) noexcept { return a / b; }

// Div(a, b), and each component of v / b, checked only when b is not positive: a positive
// divisor can neither be 0 nor turn INT64_MIN / -1 into an overflow. The same quotients, the
// same exceptions for the rest.
constexpr int64_t AvoidanceDiv(int64_t a, int64_t b) { return b > 0 ? a / b : Div(a, b); }
constexpr Vector2Fixed AvoidanceScaledQuotient(Vector2Fixed v, int64_t b) {
    if (b > 0) return Vector2Fixed(WrapMul(v.X, 1000) / b, WrapMul(v.Y, 1000) / b);
    return v / b;
}

// The time horizon every battle runs with (the parameters' default).
constexpr int64_t kDefaultTimeHorizon = 10000;

// AvoidanceScaledQuotient by the time horizon. Under the default horizon the divisor is a
// constant, which the compiler turns into a multiplication: the same truncated quotients
// without the two divisions of every cone line.
inline Vector2Fixed HorizonQuotient(Vector2Fixed v, int64_t timeHorizon, bool defaultHorizon) {
    return defaultHorizon ? AvoidanceScaledQuotient(v, kDefaultTimeHorizon) : AvoidanceScaledQuotient(v, timeHorizon);
}

// The linear programs over lines[0, count), the caller having checked the bounds. The
// result is the caller's local, not the agent's member: the programs read and write it
// many times, and through the member every write went to memory in word stores that a
// later whole-vector read had to wait for; the agent's new velocity is written once.
inline bool Program1(const Line* lines, int32_t lineNo, int32_t radius, Vector2Fixed optVelocity, bool directionOpt,
                     Vector2Fixed& result) {
    const Line& L = lines[lineNo];

    const int64_t dot = L.point * L.direction;
    const int64_t disc = WrapSub(WrapAdd(MulScaled(dot, dot), RadiusSquared32(radius)), L.point.LengthSquared());
    if (disc < 0) return false;  // the line misses the speed circle

    const int64_t sq = IntExtensions::ISqrtFixed(disc);
    int64_t tLeft = WrapSub(WrapNeg(dot), sq);
    int64_t tRight = WrapAdd(WrapNeg(dot), sq);

    for (int32_t i = 0; i < lineNo; ++i) {
        const Line& other = lines[i];
        const int64_t den = AvoidanceMath::Determinate(L.direction, other.direction);
        const int64_t num = AvoidanceMath::Determinate(other.direction, L.point - other.point);
        if (Parallel(den)) {
            if (num < 0) return false;
            continue;
        }
        const int64_t t = AvoidanceQuotientNotParallel(WrapMul(num, 1000), den);
        if (den >= 0) {
            tRight = IntExtensions::Min(tRight, t);
        } else {
            tLeft = IntExtensions::Max(tLeft, t);
        }
        if (tLeft > tRight) return false;
    }

    if (directionOpt) {
        result = (optVelocity * L.direction > 0) ? L.point + tRight * L.direction : L.point + tLeft * L.direction;
    } else {
        const int64_t t = L.direction * (optVelocity - L.point);
        if (t < tLeft) {
            result = L.point + tLeft * L.direction;
        } else if (t > tRight) {
            result = L.point + tRight * L.direction;
        } else {
            result = L.point + t * L.direction;
        }
    }
    return true;
}

// Returns the first line that could not be satisfied, count when none; result then holds
// the velocity that satisfied the lines before it.
inline int32_t Program2(const Line* lines, int32_t count, int32_t radius, Vector2Fixed optVelocity, bool directionOpt,
                        Vector2Fixed& result) {
    Vector2Fixed current;
    if (directionOpt) {
        current = optVelocity * static_cast<int64_t>(radius);
    } else if (optVelocity.LengthSquared() > RadiusSquared32(radius)) {
        current = optVelocity.Normalized() * static_cast<int64_t>(radius);
    } else {
        current = optVelocity;
    }

    for (int32_t i = 0; i < count; ++i) {
        const Line& line = lines[i];
        if (AvoidanceMath::Determinate(line.direction, line.point - current) > 0) {
            // A failed program leaves its result alone: the last one stands.
            if (!Program1(lines, i, radius, optVelocity, directionOpt, current)) {
                result = current;
                return i;
            }
        }
    }
    result = current;
    return count;
}

// numObstLines and beginLine within [0, count], lines not projLines.
void Program3(const Line* lines, int32_t count, int32_t numObstLines, int32_t beginLine, int32_t radius,
              std::vector<Line>& projLines, Vector2Fixed& result) {
    int64_t distance = 0;
    for (int32_t i = beginLine; i < count; ++i) {
        const Line& li = lines[i];
        if (AvoidanceMath::Determinate(li.direction, li.point - result) <= distance) continue;

        // The result violates line i by more than the best so far: find the velocity
        // that violates the lines before it no more than it violates line i.
        projLines.assign(lines, lines + numObstLines);
        for (int32_t j = numObstLines; j < i; ++j) {
            const Line& lj = lines[j];
            Line projected;
            const int64_t det = AvoidanceMath::Determinate(li.direction, lj.direction);
            if (Parallel(det)) {
                if (li.direction * lj.direction > 0) continue;  // same direction
                projected.point = (li.point + lj.point) * static_cast<int64_t>(500);
            } else {
                const int64_t along =
                    AvoidanceQuotientNotParallel(WrapMul(AvoidanceMath::Determinate(lj.direction, li.point - lj.point), 1000), det);
                projected.point = li.point + along * li.direction;
            }
            projected.direction = (lj.direction - li.direction).Normalized();
            projLines.push_back(projected);
        }

        const Vector2Fixed tempResult = result;
        const Vector2Fixed optDirection(WrapNeg(li.direction.Y), li.direction.X);
        const int32_t projCount = static_cast<int32_t>(projLines.size());
        if (Program2(projLines.data(), projCount, radius, optDirection, true, result) < projCount) {
            // Can only fail through rounding; keep the previous result then.
            result = tempResult;
        }
        distance = AvoidanceMath::Determinate(li.direction, li.point - result);
    }
}

constexpr int32_t kEqualPriorityShare = 500;
constexpr int32_t kImmobileShare = 1000;

}  // namespace

void AvoidanceAgent::computeNeighbors(const AcquireNeighborsCallback& acquireNeighbors) {
    if (!acquireNeighbors && parameters->maxNeighbors > 0) {
        parameters->neighborList.clear();
        throw ArgumentNullException("acquireNeighbors");
    }
    computeNeighbors(AcquireNeighborsRef(acquireNeighbors));
}

void AvoidanceAgent::computeNeighbors(AcquireNeighborsRef acquireNeighbors) {
    parameters->neighborList.clear();
    if (parameters->maxNeighbors > 0) acquireNeighbors(parameters->neighborList, parameters->neighborDistSquaredFixed);
}

void AvoidanceAgent::computeNewVelocity(int64_t elapsedMilliseconds, const AcquireNeighborsCallback& acquireNeighbors) {
    if (!immobile && !acquireNeighbors && parameters->maxNeighbors > 0) {
        parameters->neighborList.clear();
        throw ArgumentNullException("acquireNeighbors");
    }
    computeNewVelocity(elapsedMilliseconds, AcquireNeighborsRef(acquireNeighbors));
}

void AvoidanceAgent::computeNewVelocity(int64_t elapsedMilliseconds, AcquireNeighborsRef acquireNeighbors) {
    if (immobile) {
        newVelocity_ = Vector2Fixed::Zero;
        return;
    }

    computeNeighbors(acquireNeighbors);

    // The inverse frame time is needed only against an overlapping neighbour: worked out
    // where one is met, the frame checked here as the division would check it.
    Math::CheckDivisor<int64_t>(1000000, elapsedMilliseconds);
    bool haveInvTimeStep = false;
    int64_t invTimeStep = 0;
    std::vector<Line>& orcaLines = parameters->orcaLines;
    // No obstacles: the lines are the neighbours' alone.
    constexpr int32_t numObstLines = 0;
    const int64_t timeHorizon = parameters->timeHorizonFixed;
    const bool defaultHorizon = timeHorizon == kDefaultTimeHorizon;
    const int64_t lowerPriorityShare = parameters->lowerPriorityContribution;

    // The agent's own values, read once: the lines written below are 64-bit values the
    // compiler cannot tell apart from them.
    const Vector2Fixed ownPosition = position_;
    const Vector2Fixed ownVelocity = velocity_;
    const int64_t ownRadius = radiusFixed;
    const int32_t ownPriority = priority;

    // One line at most per neighbour: the lines are written in place over whatever the
    // last agent left (the list grows only when it is too short, so its slots are not
    // cleared for every agent) and the list is cut to those made.
    const AvoidanceNeighborList& neighbors = parameters->neighborList;
    if (orcaLines.size() < neighbors.size()) orcaLines.resize(neighbors.size());
    Line* const lines = orcaLines.data();
    size_t lineCount = 0;

    // The combined radius, its square and the cut-off circle's radius depend on the
    // neighbour's radius alone, and neighbours mostly share one: kept for the last radius
    // seen, which saves a division per line. The cut-off radius is a quotient by the time
    // horizon, which may be 0: it is worked out (and throws) only where a line needs it.
    bool haveRadius = false;
    int64_t seenRadius = 0;
    int64_t cR = 0;
    int64_t cRSq = 0;
    bool haveCutOffRadius = false;
    int64_t cutOffRadius = 0;
    for (size_t n = 0; n < neighbors.size(); ++n) {
        const AvoidanceAgent* other = neighbors[n].second;
        if (other == nullptr) throw ArgumentNullException("neighbor agent");
        if (other == this || other->priority > ownPriority) continue;

        const Vector2Fixed relPos = other->position_ - ownPosition;
        const Vector2Fixed relVel = ownVelocity - other->velocity_;
        const int64_t distSq = relPos.LengthSquared();
        if (!haveRadius || other->radiusFixed != seenRadius) {
            haveRadius = true;
            seenRadius = other->radiusFixed;
            cR = WrapAdd(ownRadius, seenRadius);
            cRSq = MulScaled(cR, cR);
            haveCutOffRadius = false;
        }

        Line line;
        Vector2Fixed u;
        if (cRSq < distSq) {
            // No collision yet: the velocity obstacle is a truncated cone.
            const Vector2Fixed w = relVel - HorizonQuotient(relPos, timeHorizon, defaultHorizon);
            const int64_t wLenSq = w.LengthSquared();
            const int64_t dot1 = w * relPos;

            if (dot1 < 0 && MulScaled(dot1, dot1) > MulScaled(wLenSq, cRSq)) {
                // Project on the cut-off circle.
                const int64_t wLen = IntExtensions::ISqrtFixed(wLenSq);
                if (wLen == 0) continue;
                const Vector2Fixed unitW = AvoidanceScaledQuotient(w, wLen);
                line.direction = Vector2Fixed(unitW.Y, WrapNeg(unitW.X));
                if (!haveCutOffRadius) {
                    cutOffRadius = AvoidanceDiv(WrapMul(cR, 1000), timeHorizon);
                    haveCutOffRadius = true;
                }
                u = WrapSub(cutOffRadius, wLen) * unitW;
            } else {
                // Project on a leg of the cone.
                const int64_t leg = IntExtensions::ISqrtFixed(WrapSub(distSq, cRSq));
                if (AvoidanceMath::Determinate(relPos, w) > 0) {
                    const Vector2Fixed v(WrapSub(MulScaled(relPos.X, leg), MulScaled(relPos.Y, cR)),
                                         WrapAdd(MulScaled(relPos.X, cR), MulScaled(relPos.Y, leg)));
                    line.direction = AvoidanceScaledQuotient(v, distSq);
                } else {
                    const Vector2Fixed v(WrapAdd(MulScaled(relPos.X, leg), MulScaled(relPos.Y, cR)),
                                         WrapAdd(MulScaled(relPos.X, WrapNeg(cR)), MulScaled(relPos.Y, leg)));
                    line.direction = AvoidanceScaledQuotient(-v, distSq);
                }
                u = (relVel * line.direction) * line.direction - relVel;
            }
        } else {
            // Already overlapping: resolve within one frame.
            if (!haveInvTimeStep) {
                invTimeStep = 1000000 / elapsedMilliseconds;
                haveInvTimeStep = true;
            }
            const Vector2Fixed w = relVel - relPos * invTimeStep;
            const int64_t wLen = w.Length();
            if (wLen == 0) continue;
            // w.Normalized() without taking the same root twice: it leaves a vector whose
            // length is below 1 as it is and divides the others by their length.
            const Vector2Fixed unitW = wLen < 1 ? w : AvoidanceScaledQuotient(w, wLen);
            line.direction = Vector2Fixed(unitW.Y, WrapNeg(unitW.X));
            u = WrapSub(MulScaled(cR, invTimeStep), wLen) * unitW;
        }

        int64_t share = kEqualPriorityShare;
        if (other->priority < ownPriority) share = lowerPriorityShare;
        if (other->immobile) share = kImmobileShare;

        line.point = ownVelocity + u * share;
        lines[lineCount++] = line;
    }
    orcaLines.resize(lineCount);

    const int32_t count = static_cast<int32_t>(lineCount);
    Vector2Fixed result;
    const int32_t lineFail = Program2(lines, count, maxSpeedFixed, prefVelocity_, false, result);
    if (lineFail < count) Program3(lines, count, numObstLines, lineFail, maxSpeedFixed, parameters->program3Lines, result);
    newVelocity_ = result;
}

bool AvoidanceAgent::linearProgram1(const std::vector<Line>& lines, int32_t lineNo, int32_t radius,
                                    Vector2Fixed optVelocity, bool directionOpt, Vector2Fixed& result) const {
    if (lineNo < 0 || static_cast<size_t>(lineNo) >= lines.size())
        throw ArgumentOutOfRangeException("lineNo");
    return Program1(lines.data(), lineNo, radius, optVelocity, directionOpt, result);
}

int32_t AvoidanceAgent::linearProgram2(const std::vector<Line>& lines, int32_t radius, Vector2Fixed optVelocity,
                                       bool directionOpt, Vector2Fixed& result) const {
    return Program2(lines.data(), static_cast<int32_t>(lines.size()), radius, optVelocity, directionOpt, result);
}

void AvoidanceAgent::linearProgram3(const std::vector<Line>& lines, int32_t numObstLines, int32_t beginLine,
                                    int32_t radius, Vector2Fixed& result) {
    std::vector<Line>& projLines = parameters->program3Lines;
    if (&lines == &projLines) throw InvalidOperationException("linearProgram3 cannot project its own scratch lines");
    const int32_t count = static_cast<int32_t>(lines.size());
    if (numObstLines < 0 || numObstLines > count) throw ArgumentOutOfRangeException("numObstLines");
    if (beginLine < 0) throw ArgumentOutOfRangeException("beginLine");
    Vector2Fixed current = result;
    Program3(lines.data(), count, numObstLines, beginLine, radius, projLines, current);
    result = current;
}

}  // namespace Quarrystone::Lockstep::Avoidance
