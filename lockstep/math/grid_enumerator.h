#pragma once
// The grid enumeration of Vector2Fixed and Vector2Int: the integer points of
// the rectangle that a vector spans, row by row with x varying fastest, stepping from 0
// towards each component (+1 when the component is positive, -1 otherwise) and stopping
// before reaching it. The counters are signed 32-bit integers compared with the vector's
// components at their own width. A vector with X = 0 or Y = 0 yields nothing.
//
// Two ways in: an explicit enumerator (MoveNext / Current / Reset, where Reset fails
// with NotSupportedException, and a Dispose that does nothing), and begin()/end() on the
// vector types so that `for (auto p : v)` works.

#include <cstddef>
#include <cstdint>

#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Lockstep::Math {

template <typename V, typename C>
class GridEnumerator {
public:
    constexpr GridEnumerator(C extentX, C extentY) noexcept
        : extentX_(extentX), extentY_(extentY), stepX_(extentX > 0 ? 1 : -1), stepY_(extentY > 0 ? 1 : -1) {}

    // Advances to the next grid point; false once the rectangle is exhausted.
    constexpr bool MoveNext() noexcept {
        switch (state_) {
            case State::Finished:
                return false;
            case State::Start:
                // X = 0 would only walk the rows without yielding: nothing to enumerate.
                if (extentX_ == 0 || extentY_ == 0) {
                    state_ = State::Finished;
                    return false;
                }
                x_ = 0;
                y_ = 0;
                state_ = State::Running;
                return true;
            case State::Running:
                x_ = WrapAdd32(x_, stepX_);
                while (x_ == extentX_) {
                    y_ = WrapAdd32(y_, stepY_);
                    if (y_ == extentY_) {
                        state_ = State::Finished;
                        return false;
                    }
                    x_ = 0;
                }
                return true;
        }
        return false;
    }

    constexpr V Current() const noexcept { return V(x_, y_); }

    [[noreturn]] void Reset() const { throw NotSupportedException("Specified method is not supported."); }
    constexpr void Dispose() noexcept {}

    struct Sentinel {};

    class Iterator {
    public:
        using value_type = V;
        using difference_type = std::ptrdiff_t;

        constexpr Iterator() noexcept : e_(0, 0), valid_(false) {}
        constexpr explicit Iterator(GridEnumerator e) noexcept : e_(e), valid_(e_.MoveNext()) {}

        constexpr V operator*() const noexcept { return e_.Current(); }
        constexpr Iterator& operator++() noexcept {
            valid_ = e_.MoveNext();
            return *this;
        }
        constexpr void operator++(int) noexcept { ++*this; }
        friend constexpr bool operator==(const Iterator& it, Sentinel) noexcept { return !it.valid_; }

    private:
        GridEnumerator e_;
        bool valid_;
    };

private:
    enum class State : uint8_t { Start, Running, Finished };

    C extentX_;
    C extentY_;
    int32_t stepX_;
    int32_t stepY_;
    int32_t x_ = 0;
    int32_t y_ = 0;
    State state_ = State::Start;
};

}  // namespace Quarrystone::Lockstep::Math
