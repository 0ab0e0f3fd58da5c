#include "battle/units/battlefield_context.h"

#include <algorithm>
#include <cstdint>

#include "battle/units/projectile_factory.h"
#include "battle/units/target_search_limiter.h"
#include "battle/units/unit_bounds.h"
#include "battle/units/unit_factory.h"
#include "battle/units/unit_tracker.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

BattlefieldContext::BattlefieldContext() = default;

BattlefieldContext::~BattlefieldContext() { DestroyBattleObjects(); }

void BattlefieldContext::DestroyBattleObjects() noexcept {
    while (!arena_.empty()) arena_.pop_back();
}

void* BattlefieldContext::SpawnBlocks::Allocate(std::size_t size, std::size_t alignment) {
    auto padding = [&] {
        return static_cast<std::size_t>(-reinterpret_cast<std::uintptr_t>(next_)) & (alignment - 1);
    };
    if (next_ == nullptr || padding() + size > left_) {
        const std::size_t blockSize = std::max(nextBlockSize_, size + alignment);
        if (blocks_.empty()) blocks_.reserve(32);
        blocks_.push_back(std::unique_ptr<std::byte[]>(new std::byte[blockSize]));
        next_ = blocks_.back().get();
        left_ = blockSize;
        // Each block twice the last, up to a megabyte: a battle needs a few.
        nextBlockSize_ = std::min<std::size_t>(2 * nextBlockSize_, std::size_t{1} << 20);
    }
    const std::size_t pad = padding();
    std::byte* memory = next_ + pad;
    next_ = memory + size;
    left_ -= pad + size;
    return memory;
}

const SharedDataDefinitions::MatchRuleset& BattlefieldContext::Match() const {
    if (!ruleset || !ruleset->MatchRuleset) throw InvalidOperationException("The battle has no match ruleset.");
    return *ruleset->MatchRuleset;
}

IAirSupport& BattlefieldContext::PrepareAirSupport(int32_t /*playerIndex*/, int32_t /*level*/,
                                                  const RadiomanStat& /*radiomanStat*/) {
    throw NotSupportedException("This battle cannot call air support.");
}

}  // namespace Quarrystone::Drovn::Game
