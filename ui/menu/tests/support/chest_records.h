#pragma once
// Chest rules and chest slots for the battle page's tests, their other fields left as the records
// default them.

#include <cstdint>

#include "rules/chest_rules.h"
#include "rules/client_time.h"
#include "rules/cards.h"

namespace Quarrystone::Drovn::Game::Testing {

inline SharedDataDefinitions::ChestContentsRarityRule ChestRule(const char* name, int32_t id, int32_t secondsToOpen = 0) {
    SharedDataDefinitions::ChestContentsRarityRule rule;
    rule.ChestName = name;
    rule.ChestId = id;
    rule.SecondsToOpen = secondsToOpen;
    return rule;
}

inline SharedDataDefinitions::ChestSlot Chest(int32_t rarity, int32_t tier = 0, bool unlocking = false, DateTime openAt = {}) {
    SharedDataDefinitions::ChestSlot slot;
    slot.Rarity = rarity;
    slot.Tier = tier;
    slot.IsUnlocking = unlocking;
    slot.OpenTargetTime = openAt;
    return slot;
}

}  // namespace Quarrystone::Drovn::Game::Testing
