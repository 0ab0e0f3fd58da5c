/*
 * Builds options for battles between two trainer bots that both play the same fixed deck of unit
 * kits. Nothing is changed here at once: the options carry edits of the profiles and the ruleset,
 * which run when HeadlessBattle builds its battle.
 */
#include "battle/simulation/tests/support/kit_decks.h"

#include <array>
#include <vector>

#include "rules/battle_ruleset.h"
#include "rules/cards.h"
#include "rules/player_profile.h"

namespace Quarrystone::Drovn::Game::Testing {

namespace {

using SharedDataDefinitions::BattleRuleset;
using SharedDataDefinitions::PlayerProfile;
using SharedDataDefinitions::PublicCard;

constexpr int32_t kCombatEngineerCardId = 84;
constexpr int32_t kCombatEngineerUnitId = 59;
constexpr int32_t kMediumTankCardId = 72;
constexpr int32_t kRadiomanCardId = 109;
constexpr int32_t kRadiomenPerCard = 6;

// Keeps the order of the ids and gives every card level 6.
std::vector<PublicCard> Cards(const std::vector<int32_t>& ids) {
    std::vector<PublicCard> cards;
    for (int32_t id : ids) {
        PublicCard card;
        card.CardId = id;
        card.Level = 6;
        cards.push_back(card);
    }
    return cards;
}

// Both players get the same cards; only the card lists of the active deck are replaced.
void Deal(std::array<PlayerProfile, 2>& profiles, const std::vector<int32_t>& troops,
          const std::vector<int32_t>& hand) {
    for (PlayerProfile& profile : profiles) {
        profile.ActiveDeck->TroopCards = Cards(troops);
        profile.ActiveDeck->SpellCards = Cards(hand);
    }
}

// The bundled card of the combat engineer still spawns a placeholder; the test deck's spawns
// the engineer. The medium tank becomes an ulmog.
void KitRules(BattleRuleset& rules) {
    rules.GetCardRule(kCombatEngineerCardId)->SpawnsUnit = kCombatEngineerUnitId;
    const int32_t tank = rules.GetCardRule(kMediumTankCardId)->SpawnsUnit;
    // Overwrites the values in place, one for each listed level. The flag sits on the unit's rule,
    // so it holds for every card that spawns this unit.
    for (int32_t& value : (*rules.GetUnitRule(tank)->Stats)["isUlmog"]) value = 1;
}

HeadlessBattleOptions Bots(uint32_t seed) {
    HeadlessBattleOptions options;
    options.seed = seed;
    options.players = {HeadlessPlayer::SmartyPants, HeadlessPlayer::SmartyPants};
    // Both bot seeds follow from the battle seed, so one number repeats the whole battle: seed 1
    // gives 8 and 15. The two never coincide, as their difference, 6 * seed + 1, is odd.
    options.botSeeds = {7 * seed + 1, 13 * seed + 2};
    options.editRuleset = &KitRules;
    return options;
}

}  // namespace

HeadlessBattleOptions KitDeckBattle(uint32_t seed) {
    HeadlessBattleOptions options = Bots(seed);
    options.editProfiles = [](std::array<PlayerProfile, 2>& profiles) {
        // Mortar, commando, radioman, combat engineer; medic, mechanic, bombing run, strafing
        // run, artillery barrage, rifles, bazookas, the medium tank.
        Deal(profiles, {97, 103, 109, kCombatEngineerCardId}, {99, 115, 75, 76, 83, 52, 70, kMediumTankCardId});
    };
    return options;
}

HeadlessBattleOptions RadiomenDeckBattle(uint32_t seed) {
    HeadlessBattleOptions options = KitDeckBattle(seed);
    // This replaces the edit set by KitDeckBattle, so it has to call KitRules itself; otherwise
    // the engineer's card and the ulmog tank would keep their bundled rules.
    options.editRuleset = [](BattleRuleset& rules) {
        KitRules(rules);
        for (int32_t& count : (*rules.GetCardRule(kRadiomanCardId)->Stats)["spawnCount"]) count = kRadiomenPerCard;
    };
    return options;
}

}  // namespace Quarrystone::Drovn::Game::Testing
