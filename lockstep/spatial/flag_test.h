#pragma once
// The flag test of a spatial query: any callable taking a flag word, or, for a callable that
// offers it, the common form "shares a bit with each of two masks", tested inline. Every
// candidate of every query meets the test, and an inline test is far cheaper than a call
// through a FunctionRef.
//
// A callable offers the form with `SpatialFlagMasks()`, returning the two masks its own test
// uses at that moment; the query takes them once, when it starts (flag tests are pure for a
// query's length). Like a FunctionRef, a FlagTest refers to its callable: pass it as a
// parameter, never store it past the call.

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "lockstep/simulation/function_ref.h"

namespace Quarrystone::Lockstep::SpatialSystem {

struct SpatialFlagMasks {
    int32_t first = 0;
    int32_t second = 0;
};

class FlagTest {
public:
    FlagTest(Simulation::FunctionRef<bool(int32_t)> test) noexcept : test_(test) {}

    template <typename F,
              typename = std::enable_if_t<!std::is_same_v<std::remove_cvref_t<F>, FlagTest> &&
                                          !std::is_same_v<std::remove_cvref_t<F>,
                                                          Simulation::FunctionRef<bool(int32_t)>> &&
                                          std::is_invocable_r_v<bool, F&, int32_t>>>
    FlagTest(F&& test) noexcept : test_(std::forward<F>(test)) {
        if constexpr (requires { { test.SpatialFlagMasks() } -> std::same_as<SpatialFlagMasks>; }) {
            masks_ = test.SpatialFlagMasks();
            masked_ = true;
        }
    }

    // The two masks when the test is of that form, else null.
    const SpatialFlagMasks* Masks() const noexcept { return masked_ ? &masks_ : nullptr; }

    bool operator()(int32_t flags) const {
        if (masked_) return (flags & masks_.first) != 0 && (flags & masks_.second) != 0;
        return test_(flags);
    }

private:
    Simulation::FunctionRef<bool(int32_t)> test_;
    SpatialFlagMasks masks_{};
    bool masked_ = false;
};

}  // namespace Quarrystone::Lockstep::SpatialSystem
