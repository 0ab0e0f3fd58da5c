/*
 * Stores the spawn patterns as constant tables and hands them out by number. Regular grids are
 * expanded by Rows at compile time, irregular ones are written out, and kPatterns gathers both as
 * spans because their lengths differ. The order of points within a pattern is part of the data, so
 * sorting or regrouping a table changes which offset an index gives.
 */
#include "battle/base/game_constants.h"

#include <cstddef>

#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {
namespace {

// The patterns are constant data, built at compile time: asking for one allocates nothing.

// Rows listed top to bottom; within a row the X values in the order given.
template <std::size_t RowCount, std::size_t ColumnCount>
constexpr std::array<Vector2Fixed, RowCount * ColumnCount> Rows(const int64_t (&ys)[RowCount],
                                                                const int64_t (&xs)[ColumnCount]) {
    // The Y loop is the outer one: kPattern3 has 3 rows of 5, so index 0 is (0, 1500), index 1 is
    // (-1500, 1500) and index 5 starts the next row at (0, 0).
    std::array<Vector2Fixed, RowCount * ColumnCount> pattern{};
    std::size_t next = 0;
    for (int64_t y : ys)
        for (int64_t x : xs) pattern[next++] = Vector2Fixed(x, y);
    return pattern;
}

constexpr auto kPattern0 = Rows({13200, 13100, 13000, 12900, 12800}, {0, -100, 100, -200, 200});
constexpr Vector2Fixed kPattern1[] = {{0, 9750}};
// Written out because Rows cannot express it: the X step is 1600 in the upper rows and 1500 below,
// and the points at X ±4500 for Y 1500 come after most of row 0.
constexpr Vector2Fixed kPattern2[] = {
    {0, 3100},      {-1600, 3100},  {1600, 3100},  {-3200, 3100},  {3200, 3100},  {0, 1500},
    {-1600, 1500},  {1600, 1500},   {-3200, 1500}, {3200, 1500},   {0, 0},        {-1500, 0},
    {1500, 0},      {-3000, 0},     {3000, 0},     {-4500, 1500},  {4500, 1500},  {-4500, 0},
    {4500, 0},      {0, -1500},     {-1500, -1500}, {1500, -1500}, {-3000, -1500}, {3000, -1500},
    {-4500, -1500}, {4500, -1500}};
constexpr auto kPattern3 = Rows({1500, 0, -1500}, {0, -1500, 1500, -3000, 3000});
constexpr auto kPattern4 = Rows({3000, 1500, 0}, {0, -1500, 1500, -3000, 3000, -4500, 4500});
constexpr Vector2Fixed kPattern5[] = {{-1500, 1500}, {1500, 1500}, {0, 1500},     {0, 0},        {-1500, 0},
                                      {1500, 0},     {0, -1500},   {-1500, -1500}, {1500, -1500}};
constexpr auto kPattern6 = Rows({0}, {3000, 2500, 2000, 1500, 1000, 500, -500, -1000, -1500, -2000, -2500, -3000});
// Ordered from the centre outwards, at distances of about 180, 354, 440 and 559, so low indices
// stay closest.
constexpr Vector2Fixed kPattern7[] = {
    {180, 0},     {-180, 0},    {0, 180},     {0, -180},     {250, 250},   {250, -250},  {-250, 250},
    {-250, -250}, {440, 0},     {-440, 0},    {0, 440},      {0, -440},    {500, 250},   {500, -250},
    {-500, 250},  {-500, -250}, {250, 500},   {250, -500},   {-250, 500},  {-250, -500}};
constexpr Vector2Fixed kPattern8[] = {{0, 400},   {0, -400},  {400, 0},    {-400, 0},  {900, 400},  {900, -400},
                                      {-900, 400}, {-900, -400}, {400, 900}, {-400, 900}, {-400, -900}, {400, -900}};
constexpr Vector2Fixed kPattern9[] = {{200, 0},    {-200, 0},    {550, 0},    {-550, 0},    {200, 400},  {-200, 400},
                                      {550, 400},  {-550, 400},  {200, -400}, {-200, -400}, {550, -400}, {-550, -400}};
// Uses only X from 6000 outwards on both sides, leaving the middle free.
constexpr auto kPattern10 = Rows({0, -2000, -4000, -6000}, {6000, -6000, 8000, -8000, 10000, -10000});
// Two columns at X ±300, filled from Y 0 outwards in steps of 600, alternating below and above.
constexpr Vector2Fixed kPattern11[] = {{300, 0},    {-300, 0},    {300, -600},  {-300, -600}, {300, 600},
                                       {-300, 600}, {300, -1200}, {-300, -1200}, {300, 1200}, {-300, 1200},
                                       {300, -1800}, {-300, -1800}, {300, 1800}, {-300, 1800}};

// The position in this list is the pattern number. Too many entries fail to compile, but too few
// would leave empty spans at the end.
constexpr std::array<std::span<const Vector2Fixed>, GameConstants::spawnPatternCount> kPatterns{
    kPattern0, kPattern1, kPattern2, kPattern3, kPattern4,  kPattern5,
    kPattern6, kPattern7, kPattern8, kPattern9, kPattern10, kPattern11,
};

}  // namespace

std::span<const Vector2Fixed> GameConstants::spawnPointOffsets(int32_t pattern) {
    // Tested while still signed, before the cast: -1 would otherwise become a huge index. 11 is
    // the last valid pattern.
    if (pattern < 0 || pattern >= spawnPatternCount)
        throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    return kPatterns[static_cast<std::size_t>(pattern)];
}

}  // namespace Quarrystone::Drovn::Game
