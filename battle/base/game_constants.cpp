#include "battle/base/game_constants.h"

#include <initializer_list>
#include <vector>

#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Pattern = std::vector<Vector2Fixed>;

// Rows listed top to bottom; within a row the X values in the order given.
Pattern Rows(std::initializer_list<int64_t> ys, std::initializer_list<int64_t> xs) {
    Pattern pattern;
    for (int64_t y : ys)
        for (int64_t x : xs) pattern.emplace_back(x, y);
    return pattern;
}

std::array<Pattern, GameConstants::spawnPatternCount> BuildSpawnPatterns() {
    return {{
        Rows({13200, 13100, 13000, 12900, 12800}, {0, -100, 100, -200, 200}),
        {{0, 9750}},
        {{0, 3100},      {-1600, 3100},  {1600, 3100},  {-3200, 3100},  {3200, 3100},  {0, 1500},
         {-1600, 1500},  {1600, 1500},   {-3200, 1500}, {3200, 1500},   {0, 0},        {-1500, 0},
         {1500, 0},      {-3000, 0},     {3000, 0},     {-4500, 1500},  {4500, 1500},  {-4500, 0},
         {4500, 0},      {0, -1500},     {-1500, -1500}, {1500, -1500}, {-3000, -1500}, {3000, -1500},
         {-4500, -1500}, {4500, -1500}},
        Rows({1500, 0, -1500}, {0, -1500, 1500, -3000, 3000}),
        Rows({3000, 1500, 0}, {0, -1500, 1500, -3000, 3000, -4500, 4500}),
        {{-1500, 1500}, {1500, 1500}, {0, 1500}, {0, 0}, {-1500, 0}, {1500, 0}, {0, -1500}, {-1500, -1500},
         {1500, -1500}},
        Rows({0}, {3000, 2500, 2000, 1500, 1000, 500, -500, -1000, -1500, -2000, -2500, -3000}),
        {{180, 0},     {-180, 0},    {0, 180},     {0, -180},     {250, 250},   {250, -250},  {-250, 250},
         {-250, -250}, {440, 0},     {-440, 0},    {0, 440},      {0, -440},    {500, 250},   {500, -250},
         {-500, 250},  {-500, -250}, {250, 500},   {250, -500},   {-250, 500},  {-250, -500}},
        {{0, 400}, {0, -400}, {400, 0}, {-400, 0}, {900, 400}, {900, -400}, {-900, 400}, {-900, -400},
         {400, 900}, {-400, 900}, {-400, -900}, {400, -900}},
        {{200, 0}, {-200, 0}, {550, 0}, {-550, 0}, {200, 400}, {-200, 400}, {550, 400}, {-550, 400},
         {200, -400}, {-200, -400}, {550, -400}, {-550, -400}},
        Rows({0, -2000, -4000, -6000}, {6000, -6000, 8000, -8000, 10000, -10000}),
        {{300, 0}, {-300, 0}, {300, -600}, {-300, -600}, {300, 600}, {-300, 600}, {300, -1200},
         {-300, -1200}, {300, 1200}, {-300, 1200}, {300, -1800}, {-300, -1800}, {300, 1800}, {-300, 1800}},
    }};
}

}  // namespace

std::span<const Vector2Fixed> GameConstants::spawnPointOffsets(int32_t pattern) {
    static const std::array<Pattern, spawnPatternCount> patterns = BuildSpawnPatterns();
    if (pattern < 0 || pattern >= spawnPatternCount)
        throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    return patterns[static_cast<size_t>(pattern)];
}

}  // namespace Quarrystone::Drovn::Game
