/*
 * Answers sprite-rule queries from maps and plain values that a test writes directly, so no real
 * controller or rule data is needed. Each override reads those public fields at the moment of the
 * call, so a change made between two queries shows in the next answer. A key that its map lacks
 * gives nullopt, false or 0, depending on the return type.
 */
#pragma once
// The sprite manager's view of the controller and the rules, from a table a test fills.

#include <map>
#include <optional>
#include <string>

#include "ui/toolkit/sprite_rules.h"

namespace Quarrystone::Drovn::Game::Testing {

class TableSpriteRules final : public SpriteRules {
public:
    struct Card {
        std::optional<int32_t> battleRarity{}, metaRarity{};
        bool universal = false;
    };

    bool battleRules = true;
    std::map<int32_t, Card> cards;
    std::optional<int32_t> cardOfTheDay;
    int32_t displayLevel = 1;
    int32_t minDisplayLevel = 0;
    std::map<int32_t, ChestRule> chests;
    std::map<std::string, int32_t> chestNames;
    std::map<std::string, std::string> cachedImages;   // url → sprite

    bool HasBattleRules() const override { return battleRules; }
    std::optional<int32_t> CardRarity(int32_t cardId) const override {
        const auto found = cards.find(cardId);
        if (found == cards.end()) return std::nullopt;
        // The battle rarity wins: 3 in battle and 5 in meta gives 3, and 5 is used only when no
        // battle value is set. battleRules is not consulted here.
        return found->second.battleRarity ? found->second.battleRarity : found->second.metaRarity;
    }
    bool IsUniversalCard(int32_t cardId) const override {
        const auto found = cards.find(cardId);
        return found != cards.end() && found->second.universal;
    }
    std::optional<int32_t> CardOfTheDay() const override { return cardOfTheDay; }
    int32_t PlayerDisplayLevel() const override { return displayLevel; }
    int32_t CardOfTheDayMinPlayerDisplayLevel() const override { return minDisplayLevel; }
    std::optional<ChestRule> ChestById(int32_t id) const override {
        const auto found = chests.find(id);
        return found == chests.end() ? std::nullopt : std::optional(found->second);
    }
    int32_t ChestIdByName(std::string_view name) const override {
        const auto found = chestNames.find(std::string(name));
        // An unknown name gives 0, so a name listed with id 0 looks the same as a missing one.
        return found == chestNames.end() ? 0 : found->second;
    }
    std::optional<std::string> CachedImage(std::string_view url, std::string_view folder) const override {
        // A url listed in cachedImages is still a miss when asked for under another folder.
        if (folder != "chests") return std::nullopt;
        const auto found = cachedImages.find(std::string(url));
        return found == cachedImages.end() ? std::nullopt : std::optional(found->second);
    }
};

}  // namespace Quarrystone::Drovn::Game::Testing
