// The exact arithmetic of the battle (integer helpers, fixed-point vectors, trigonometry): one operation per benchmark
// iteration, so Google Benchmark's time column is ns per operation; allocs_per_iter shows
// that the simulation's operations allocate nothing (the text forms excepted).

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "bench/alloc_counter.h"
#include "lockstep/math/fnv_incremental_hash.h"
#include "lockstep/math/random_system.h"
#include "lockstep/math/trig.h"
#include "lockstep/math/vector2_fixed.h"

using namespace Quarrystone::Lockstep::Math;

namespace {

constexpr size_t kInputs = 1024;  // a power of two: cycling through inputs is a mask

// Battlefield-scale vectors, components within +-200000 thousandths.
const std::array<Vector2Fixed, kInputs>& Inputs() {
    // The table is built once, on the first call, and each benchmark takes its reference before
    // its loop starts, so generating the inputs is never part of a timed iteration.
    static const std::array<Vector2Fixed, kInputs> inputs = [] {
        std::array<Vector2Fixed, kInputs> a{};
        uint64_t s = 0x9E3779B97F4A7C15ull;
        for (auto& v : a) {
            // One step of a linear congruential generator, with unsigned arithmetic wrapping at
            // 2^64. The shift by 33 keeps the top 31 bits, because the low bits of such a
            // generator repeat after short periods. The fixed start value gives every run the same
            // vectors.
            s = s * 6364136223846793005ull + 1442695040888963407ull;
            // The remainder lies in 0..400000, so the component lies in -200000..200000: a
            // remainder of 0 gives -200000 and one of 400000 gives 200000.
            const int64_t x = static_cast<int64_t>((s >> 33) % 400001) - 200000;
            s = s * 6364136223846793005ull + 1442695040888963407ull;
            const int64_t y = static_cast<int64_t>((s >> 33) % 400001) - 200000;
            v = Vector2Fixed(x, y);
        }
        return a;
    }();
    return inputs;
}

// Call it after the timing loop, when state.iterations() holds the final count. The right side of
// the assignment is evaluated first, so the allocation count is read before the counter's own map
// entry is created and does not include it.
void ReportAllocations(benchmark::State& state, const Drovn::Bench::AllocationScope& scope) {
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(scope.Count()) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_Vector2Fixed_Length(benchmark::State& state) {
    const auto& in = Inputs();
    size_t i = 0;
    Drovn::Bench::AllocationScope allocations;
    for (auto _ : state) {
        // The mask wraps the index from 1023 back to 0 without a branch or a division.
        // DoNotOptimize keeps the otherwise unused result from being removed along with the work.
        benchmark::DoNotOptimize(in[i++ & (kInputs - 1)].Length());
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_Vector2Fixed_Length);

void BM_Vector2Fixed_Normalized(benchmark::State& state) {
    const auto& in = Inputs();
    size_t i = 0;
    Drovn::Bench::AllocationScope allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(in[i++ & (kInputs - 1)].Normalized());
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_Vector2Fixed_Normalized);

void BM_Vector2Fixed_Distance(benchmark::State& state) {
    const auto& in = Inputs();
    size_t i = 0;
    Drovn::Bench::AllocationScope allocations;
    for (auto _ : state) {
        const size_t k = i++;
        // Each vector is paired with its successor. The second index needs its own mask: at k =
        // 1023 the pair is elements 1023 and 0.
        benchmark::DoNotOptimize(Vector2Fixed::Distance(in[k & (kInputs - 1)], in[(k + 1) & (kInputs - 1)]));
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_Vector2Fixed_Distance);

void BM_Trig_Atan2Deg(benchmark::State& state) {
    const auto& in = Inputs();
    size_t i = 0;
    Drovn::Bench::AllocationScope allocations;
    for (auto _ : state) {
        const Vector2Fixed v = in[i++ & (kInputs - 1)];
        // The argument order is that of the usual atan2: Y first, then X.
        benchmark::DoNotOptimize(Trig::Atan2Deg(v.Y, v.X));
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_Trig_Atan2Deg);

void BM_Vector2Fixed_Angle(benchmark::State& state) {
    const auto& in = Inputs();
    size_t i = 0;
    Drovn::Bench::AllocationScope allocations;
    for (auto _ : state) {
        const size_t k = i++;
        // Partners stand five apart and wrap as well: k = 1020 pairs with 1025 & 1023 = 1.
        benchmark::DoNotOptimize(Vector2Fixed::Angle(in[k & (kInputs - 1)], in[(k + 5) & (kInputs - 1)]));
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_Vector2Fixed_Angle);

void BM_RandomSystem_genrand_int32(benchmark::State& state) {
    RandomSystem r;
    // Seeding comes before the loop, so the iterations draw successive numbers of one sequence and
    // the seeding cost stays out of the figure.
    r.init_genrand(5489);
    Drovn::Bench::AllocationScope allocations;
    for (auto _ : state) benchmark::DoNotOptimize(r.genrand_int32());
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_RandomSystem_genrand_int32);

void BM_RandomSystem_genrand_intOnInterval(benchmark::State& state) {
    RandomSystem r;
    r.init_genrand(5489);
    Drovn::Bench::AllocationScope allocations;
    for (auto _ : state) benchmark::DoNotOptimize(r.genrand_intOnInterval(-250, 250));
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_RandomSystem_genrand_intOnInterval);

void BM_RandomSystem_init_genrand(benchmark::State& state) {
    RandomSystem r;
    uint32_t seed = 1;
    Drovn::Bench::AllocationScope allocations;
    for (auto _ : state) {
        // Each iteration seeds with the next value, and the unsigned seed simply wraps to 0 after
        // its maximum. Passing the state to DoNotOptimize makes the seeding's result count as
        // used.
        r.init_genrand(seed++);
        benchmark::DoNotOptimize(r.peek_state());
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_RandomSystem_init_genrand);

// A 100-byte record folded the way a hash contributor does it: a byte at a time through
// the overloads (here 4 Vector2Fixed = 64 bytes, 8 int32 = 32 bytes, 4 bools).
void BM_FNV_Fold100ByteRecord(benchmark::State& state) {
    // The members add up to 64 + 32 + 4 = 100 bytes, though alignment may make the struct itself
    // larger. The loops below fold member by member, so padding bytes never enter the hash.
    struct Record {
        std::array<Vector2Fixed, 4> vectors;
        std::array<int32_t, 8> ints;
        std::array<bool, 4> flags;
    };
    Record rec{};
    const auto& in = Inputs();
    for (size_t k = 0; k < 4; ++k) rec.vectors[k] = in[k];
    // k is unsigned, so for small k the subtraction wraps and the cast brings back the negative
    // value: k = 0 gives -3000, k = 3 gives -69 and k = 4 gives 908. The record thus holds both
    // signs.
    for (size_t k = 0; k < 8; ++k) rec.ints[k] = static_cast<int32_t>(k * 977 - 3000);
    for (size_t k = 0; k < 4; ++k) rec.flags[k] = (k & 1) != 0;
    // The hash is not reset between iterations: each record is folded onto the result of the one
    // before, so an iteration cannot start ahead of its predecessor's result.
    uint64_t h = FNVIncrementalHash::initialBasis;
    Drovn::Bench::AllocationScope allocations;
    for (auto _ : state) {
        // The compiler must assume that the record may have changed here, so it can neither fold
        // the hash of known contents in advance nor reuse earlier loads.
        benchmark::DoNotOptimize(rec);
        // The fold depends on order: vectors, then integers, then flags. The type of each loop
        // variable selects the overload, so changing one may change the bytes that are folded.
        for (const auto& v : rec.vectors) h = FNVIncrementalHash::CalculateIncrementalHash(v, h);
        for (int32_t v : rec.ints) h = FNVIncrementalHash::CalculateIncrementalHash(v, h);
        for (bool v : rec.flags) h = FNVIncrementalHash::CalculateIncrementalHash(v, h);
        benchmark::DoNotOptimize(h);
    }
    ReportAllocations(state, allocations);
    // This 100 is the sum of the member sizes in Record and has to change with them, or the
    // reported throughput will be off.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 100);
}
BENCHMARK(BM_FNV_Fold100ByteRecord);

// The text forms allocate (one string each); shown for comparison.
void BM_Vector2Fixed_ToStringParse(benchmark::State& state) {
    const auto& in = Inputs();
    size_t i = 0;
    Drovn::Bench::AllocationScope allocations;
    for (auto _ : state) {
        // The string is created and destroyed within the iteration, so the time covers formatting,
        // parsing and the string's release.
        const std::string text = in[i++ & (kInputs - 1)].ToString();
        benchmark::DoNotOptimize(Vector2Fixed::Parse(text));
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_Vector2Fixed_ToStringParse);

}  // namespace

BENCHMARK_MAIN();
