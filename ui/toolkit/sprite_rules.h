#pragma once
// What the sprite manager reads of the application controller, the player model and the rules.
// The toolkit sees the engine layer only: the application implements this over its controller
// (answering as when the controller, its rules or the player model are missing), a test over a
// table of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quarrystone::Drovn::Game {

class SpriteRules {
public:
    virtual ~SpriteRules() = default;

    // Whether there is an application controller with battle rules (card art needs both).
    virtual bool HasBattleRules() const = 0;
    // The card's rarity: the battle rules' card rule, else the meta rules'; none without either.
    virtual std::optional<int32_t> CardRarity(int32_t cardId) const = 0;
    // Whether the meta rules have a rule for the card and it names a universal card.
    virtual bool IsUniversalCard(int32_t cardId) const = 0;

    // The card of the day, none while the player model has no record of it.
    virtual std::optional<int32_t> CardOfTheDay() const = 0;
    // The local player's display level (0 without a player).
    virtual int32_t PlayerDisplayLevel() const = 0;
    // The battle rules' least display level that shows the card of the day.
    virtual int32_t CardOfTheDayMinPlayerDisplayLevel() const = 0;

    struct ChestRule {
        int32_t chestId = 0;
        int32_t chestPrefabIndex = 0;
        std::optional<std::string> openImageOverrideUrl{}, closeImageOverrideUrl{};
    };
    // The meta rules' chest of that id, none when there is none.
    virtual std::optional<ChestRule> ChestById(int32_t id) const = 0;
    // The id of the chest of that name (letter case ignored), 0 when none has it.
    virtual int32_t ChestIdByName(std::string_view name) const = 0;
    // The sprite of a downloaded picture in the image cache's folder, none when it is not there.
    virtual std::optional<std::string> CachedImage(std::string_view url, std::string_view folder) const = 0;
};

}  // namespace Quarrystone::Drovn::Game
