/*
 * Reads the rule and profile JSON files and builds a battle on them whose units come from a real
 * unit factory. The constructor fills the context step by step: ruleset and profiles first, then
 * the factory, which is initialized from that context, then castles and towers, and last the
 * obstacles. Place goes through the factory pointer, so it can be used once the constructor has
 * set it.
 */
#include "battle/units/tests/support/bundled_battle.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "battle/base/game_constants.h"
#include "rules/player_profile.h"

namespace Quarrystone::Drovn::Game::UnitTesting {

using SharedDataDefinitions::BattleRuleset;
using SharedDataDefinitions::PlayerProfile;

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::shared_ptr<BattleRuleset> BundledRuleset() {
    auto rules = std::make_shared<BattleRuleset>(ReadRecord<BattleRuleset>("data/rules/battle_rules.json"));
    rules->FillOutRuleStats();
    return rules;
}

BundledBattle::BundledBattle(std::shared_ptr<BattleRuleset> rules, uint32_t seed)
    : units(seed), context(units.context) {
    context.ruleset = std::move(rules);
    context.playerProfiles = {ReadRecord<PlayerProfile>("data/profiles/red_commander.json"),
                              ReadRecord<PlayerProfile>("data/profiles/blue_commander.json")};
    context.services.unitFactory = std::make_unique<UnitFactory>();
    // The context owns the factory; this raw pointer borrows it for Place, which the lines below
    // already call.
    factory = context.services.unitFactory.get();
    factory->Initialize(context);
    const auto& match = context.Match();
    context.battlefield.castleUnits[0] = &Place(0, match.CastleUnit, GameConstants::redCastlePosition);
    context.battlefield.backTowerUnits[0] = &Place(0, match.TowerUnit, GameConstants::redBackTowerPosition);
    context.battlefield.foreTowerUnits[0] = &Place(0, match.TowerUnit, GameConstants::redFrontTowerPosition);
    context.battlefield.castleUnits[1] = &Place(1, match.CastleUnit, GameConstants::blueCastlePosition);
    context.battlefield.backTowerUnits[1] = &Place(1, match.TowerUnit, GameConstants::blueBackTowerPosition);
    context.battlefield.foreTowerUnits[1] = &Place(1, match.TowerUnit, GameConstants::blueFrontTowerPosition);
    // Needs rules with at least one kingdom whose Destructibles is set; an empty list adds no
    // obstacles.
    for (const auto& destructible : *context.ruleset->Kingdoms->front().Destructibles)
        context.battlefield.destructibleObjects.push_back(&factory->SpawnDestructible(destructible));
}

}  // namespace Quarrystone::Drovn::Game::UnitTesting
