/*
 * Checks a light reference to a callable, which is passed around like a value but leaves the
 * callable where it is. The static_asserts settle at compile time what converts to it; the tests
 * then call through it and look at the results and at captured variables.
 */
#include "lockstep/simulation/function_ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

using Quarrystone::Lockstep::Simulation::FunctionRef;

namespace {

int Twice(int x) { return 2 * x; }
int Apply(FunctionRef<int(int)> f, int x) { return f(x); }

// Something that is not callable must not look like a FunctionRef, or overloads taking
// either a number or a predicate would be ambiguous.
static_assert(!std::is_convertible_v<long, FunctionRef<bool(int)>>);
static_assert(std::is_convertible_v<bool (*)(int), FunctionRef<bool(int)>>);

TEST(FunctionRef, CallsFunctionsLambdasAndCallableObjects) {
    EXPECT_EQ(Apply(Twice, 4), 8);
    EXPECT_EQ(Apply(&Twice, 5), 10);
    EXPECT_EQ(Apply([](int x) { return x + 1; }, 4), 5);

    int calls = 0;
    auto counting = [&calls](int x) {
        ++calls;
        return x;
    };
    EXPECT_EQ(Apply(counting, 3), 3);
    EXPECT_EQ(Apply(counting, 3), 3);
    EXPECT_EQ(calls, 2);

    const std::function<int(int)> stored = [](int x) { return -x; };
    EXPECT_EQ(Apply(stored, 6), -6);
}

TEST(FunctionRef, RefersToTheCallableItWasMadeFromAndCopiesShareIt) {
    int offset = 1;
    auto add = [&offset](int x) { return x + offset; };
    // add is a named variable because the reference does not own it; a lambda written in place
    // here would be gone after this statement.
    FunctionRef<int(int)> ref(add);
    FunctionRef<int(int)> copy = ref;
    // The lambda reads offset when it is called, so both refs give 1 + 10 = 11.
    offset = 10;
    EXPECT_EQ(ref(1), 11);
    EXPECT_EQ(copy(1), 11);
}

TEST(FunctionRef, ConvertsTheResultToTheDeclaredType) {
    auto masked = [](int x) { return x & 6; };  // int result, read as bool
    // 2 & 6 is 2, which reads as true; 1 & 6 is 0, which reads as false.
    FunctionRef<bool(int)> nonZero(masked);
    EXPECT_TRUE(nonZero(2));
    EXPECT_FALSE(nonZero(1));
    int seen = 0;
    auto store = [&seen](int x) { return seen = x; };  // result dropped
    FunctionRef<void(int)> sink(store);
    sink(7);
    EXPECT_EQ(seen, 7);
}

}  // namespace
