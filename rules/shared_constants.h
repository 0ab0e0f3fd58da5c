#pragma once
// Fixed numbers and codes that the client shares with the game server, and the conversions
// between a rarity and its place in the rarity priority order.

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "rules/json/date_time.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct SharedConstants {
    static constexpr int32_t MaxClanSize = 50;
    static constexpr int32_t MinClanPlayerLevel = 2;
    static constexpr int32_t ClanNameCharacterLimit = 20;
    static constexpr int32_t ClanDescriptionCharacterLimit = 100;
    // Days of inactivity after which a member is removed; 0 is off.
    static constexpr int32_t DefaultInactiveDaysAutoKick = 0;
    static constexpr int32_t DefaultInactiveDaysAutoDemote = 30;
    static constexpr int32_t MaxInactiveDaysAutoKick = 9999;
    static constexpr int32_t CurrentClanVersion = 2;
    static constexpr int32_t MaxCardLevel = 20;
    static constexpr int32_t MaxPlayerLevel = 20;
    // Number of tiers, prestige tiers included.
    static constexpr int32_t MaxGameTier = 18;
    // Number of tiers before the prestige tiers repeat the battlefields.
    static constexpr int32_t MaxEffectiveGameTier = 9;
    static constexpr int32_t MaxAvailableBattlefield = 8;
    static constexpr std::string_view JsonContentType = "application/json";
    static constexpr int32_t TroopHandSize = 4;
    static constexpr int32_t SpellDeckSize = 8;
    // Seconds between server pings.
    static constexpr float pingTime = 30.0f;
    static constexpr int32_t minimumLoadTime = 5;
    static constexpr int32_t TutorialOneChest = 9;
    static constexpr int32_t TutorialTwoChest = 10;
    static constexpr int32_t ChallengeDraftPrefabIndex = 30;
    static constexpr int32_t MaxCardNumber = 70;
    static constexpr int32_t MaxUnitNumber = 49;
    static constexpr std::string_view FacebookPlatform = "FB";
    static constexpr std::string_view GameCenterPlatform = "GC";
    static constexpr std::string_view GooglePlayPlatform = "GP";

    // The least and highest clan scores that the clan search offers: 0 to 20000 in steps of 500,
    // then the largest 32-bit integer, which stands for no upper limit.
    static constexpr std::array<int32_t, 42> clanScoreSearchThresholds = [] {
        std::array<int32_t, 42> steps{};
        for (int32_t i = 0; i < 41; ++i) steps[static_cast<size_t>(i)] = i * 500;
        steps[41] = std::numeric_limits<int32_t>::max();
        return steps;
    }();

    // RarityPriority 0 ... 4 to its Rarity; throws NotImplementedException for other values.
    static SharedDataDefinitions::Rarity ToRarity(RarityPriority priority);
    static SharedDataDefinitions::Rarity ToRarity(int32_t priority) {
        return ToRarity(static_cast<RarityPriority>(priority));
    }
    // Rarity 0 ... 4 to its priority; throws NotImplementedException for other values.
    static RarityPriority ToRarityPriority(SharedDataDefinitions::Rarity rarity);

    // Whether a card is still to be released at `currentUtcDateTime`: true while that moment is
    // earlier than the card's meta rule's ReleaseDate. The card id is not consulted.
    template <class MetaCardRule>
    static bool CardComingSoon(int32_t /*cardId*/, const MetaCardRule& rule, DateTime currentUtcDateTime) {
        return currentUtcDateTime < rule.ReleaseDate;
    }
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
