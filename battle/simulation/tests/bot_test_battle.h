/*
 * Sets up a battle whose state a test can write directly, so that a bot's choices can be checked
 * without real combat. BotTestBattle fills the context in a fixed order: rules, then tracker and
 * dealer, then hands and profiles, then the buildings through MakeUnit. Units made there carry
 * scripted parts, which Life and Attack hand back for editing. A bot is given that context and a
 * RecordingForwarder, and its commands end up in the forwarder's list instead of the battle.
 * FixedCardsBot can wrap a bot class so that card cost and placement come from simple answers.
 */
#pragma once
// A battle for the computer-opponent tests: TestBattle with a unit tracker, a deck dealer
// dealt fixed hands, both profiles, card rules, castles and towers made of bare units with a
// scripted life, and a forwarder that records what the bot sends.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/simulation/bots/bot_smarty_pants.h"
#include "battle/simulation/command_forwarder.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/tests/support/inert_components.h"
#include "battle/units/unit.h"
#include "battle/units/unit_tracker.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game::Testing {

class RecordingForwarder final : public ICommandForwarder {
public:
    // One command in the order it was given. For a troop the position means nothing and stays at
    // its default, since a deployment names only a slot.
    struct Sent {
        bool card;
        int32_t slot;
        Lockstep::Math::Vector2Fixed position;
    };

    explicit RecordingForwarder(int32_t player) : player(player) {}

    int32_t commandPlayerId() const override { return player; }
    // The step of two is added before returning, so side 1 hands out 3, 5, 7 and side 0 hands out
    // 2, 4, 6. The two sides never share an id.
    int32_t GetNextActionId() override { return nextId += 2; }
    void PlayerActionSpawnUnit(int32_t unitIndex) override { sent.push_back({false, unitIndex, {}}); }
    void PlayerActionPlayCard(int32_t cardIndex, Lockstep::Math::Vector2Fixed gameSpace) override {
        sent.push_back({true, cardIndex, gameSpace});
    }
    void PlayerActionPlayRune() override {}
    void PlayerActionSurrender() override {}

    int32_t player;
    // Starts from player, so it must stay declared after it: members are initialised in order of
    // declaration.
    int32_t nextId = player;
    std::vector<Sent> sent;
};

// Life that only keeps its numbers: damage lowers it, nothing else happens.
class ScriptedLife final : public InertUnitLife {
public:
    ScriptedLife(int64_t life, int64_t maximum) : life(life), maximum(maximum) {}

    int64_t currentLife() const override { return life; }
    // The fraction is in thousandths and rounds down: 300 of 1000 gives 300. A maximum of zero
    // answers 0 to avoid the division.
    int64_t currentLifeFraction() const override { return maximum == 0 ? 0 : life * 1000 / maximum; }
    void TakeDamage(Unit& unit, int64_t damage) override {
        // The full amount is recorded even when it exceeds the life left, so a test sees what was
        // dealt and not what was lost.
        damageTaken.push_back(damage);
        life -= damage;
        if (life <= 0) {
            life = 0;
            // Death only clears the flag. The unit stays in the tracker's lists and the score's
            // tower count does not change.
            unit.Alive = false;
        }
    }
    void TakeUnresistableDamage(Unit& unit, int64_t damage) override { TakeDamage(unit, damage); }
    // The push is dropped, so a unit's position does not move when it is hit.
    void TakeDamageAndKnockback(Unit& unit, int64_t damage, Lockstep::Math::Vector2Fixed, int32_t, int32_t) override {
        TakeDamage(unit, damage);
    }
    // Refills the number but does not bring back a unit whose Alive flag was cleared.
    void HealToMaxHealth(Unit&) override { life = maximum; }

    int64_t life;
    int64_t maximum;
    std::vector<int64_t> damageTaken;
};

// An attack that only reports a phase and a target.
class ScriptedAttack final : public Testing::InertUnitAttack {
public:
    AttackPhase currentAttackPhase() const override { return phase; }
    Unit* currentTarget() const override { return target; }

    AttackPhase phase = AttackPhase::StartTargetSearch;
    // Without a target a new unit attacks nobody, so a test has to name the target and phase
    // itself.
    Unit* target = nullptr;
};

// Tests fill this by position, as in {1, {0, 30000}, 300, 1000, false, true} for a wounded ulmog
// of side 1. A field inserted in the middle would silently change what those lists mean, so new
// ones belong at the end.
struct UnitSpec {
    int32_t player = 1;
    Lockstep::Math::Vector2Fixed position;
    int64_t life = 1000;
    int64_t maximum = 1000;
    bool building = false;
    bool ulmog = false;
    bool tower = false;
    // Listed with the unit tracker under its player.
    bool tracked = true;
};

class BotTestBattle {
public:
    // Card ids: troops 1..4, spells 11..13 in hand, 14.. in the deck. Card 13 is of ulmog
    // rarity, troop card 4 spawns unit 104, which is ulmog-class.
    BotTestBattle() {
        auto& c = battle.context;
        auto ruleset = TestBattle::MakeRuleset();
        ruleset->MatchRuleset->FieldSpawnMaximumX = 8000;
        ruleset->MatchRuleset->MaxBotUlmogs = 1;
        ruleset->Cards.emplace();
        ruleset->Units.emplace();
        for (int32_t id : {1, 2, 3, 4, 11, 12, 13, 14, 15, 16, 17, 18}) {
            auto& card = ruleset->CreateCardRule(id);
            card.Rarity = id == 13 ? SharedDataDefinitions::Rarity::Ulmog : SharedDataDefinitions::Rarity::Common;
            card.SpawnsUnit = 100 + id;
            // The last digit is the cost: card 4 costs 4, card 11 costs 1 and card 18 costs 8.
            card.ManaCost = id % 10;
            card.Style = SharedDataDefinitions::CardStyle::Hurt;
        }
        // Only the troop cards' units get a rule. The spells also carry a SpawnsUnit number, such
        // as 111, but no unit rule stands behind it.
        for (int32_t id : {101, 102, 103, 104}) {
            auto& unit = ruleset->CreateUnitRule(id);
            (*unit.Stats)["isUlmog"] = {id == 104 ? 1 : 0};
        }
        c.ruleset = ruleset;
        c.services.unitTracker = std::make_unique<UnitTracker>();
        c.battleServices.deckDealer = std::make_unique<DeckDealer>();
        for (int32_t player : {0, 1}) {
            std::vector<int32_t> troops{1, 2, 3, 4};
            std::vector<int32_t> spells{11, 12, 13, 14, 15, 16, 17, 18};
            // Both sides hold the same cards in a known order, so a slot tells the card: troop
            // slot 2 is card 3 and spell slot 0 is card 11.
            c.battleServices.deckDealer->SetHandForTutorial(player, troops, spells);
            SharedDataDefinitions::PlayerProfile profile;
            profile.Tier = 3;
            profile.Wins = 10;
            c.playerProfiles[static_cast<size_t>(player)] = profile;
        }
        // Buildings stay out of the tracker here, so that a test's troops are all it counts.
        c.battlefield.castleUnits[0] = &MakeUnit({0, {0, -70000}, 4000000, 4000000, true, false, false, false});
        c.battlefield.castleUnits[1] = &MakeUnit({1, {0, 70000}, 4000000, 4000000, true, false, false, false});
        c.battlefield.foreTowerUnits[0] = &MakeUnit({0, {9000, -20000}, 2000000, 2000000, true, false, true, false});
        c.battlefield.backTowerUnits[0] = &MakeUnit({0, {-9000, -41000}, 2000000, 2000000, true, false, true, false});
        // Side 1's towers mirror side 0's through the centre, so both signs flip: (9000, -20000)
        // becomes (-9000, 20000).
        c.battlefield.foreTowerUnits[1] = &MakeUnit({1, {-9000, 20000}, 2000000, 2000000, true, false, true, false});
        c.battlefield.backTowerUnits[1] = &MakeUnit({1, {9000, 41000}, 2000000, 2000000, true, false, true, false});
        // Nothing here ties the counts to the tower units. Tests lower a count by hand to play a
        // lost tower.
        c.score.towerCounts[0] = 2;
        c.score.towerCounts[1] = 2;
    }

    Unit& MakeUnit(const UnitSpec& spec) {
        auto& c = battle.context;
        // The counter is raised first, so ids start at 1 and the six buildings take 1 to 6.
        Unit& unit = c.Spawn<Unit>(*c.services.avoidanceAgentParameters, ++units);
        SharedDataDefinitions::UnitRule rule;
        rule.UnitId = 900;
        rule.Stats.emplace();
        (*rule.Stats)["maxHealth"] = {static_cast<int32_t>(spec.maximum)};
        (*rule.Stats)["isBuilding"] = {spec.building ? 1 : 0};
        (*rule.Stats)["isUlmog"] = {spec.ulmog ? 1 : 0};
        (*rule.Stats)["isTower"] = {spec.tower ? 1 : 0};
        auto stats = std::make_shared<UnitStats>(900, spec.player, 0);
        // The maximum is held twice from here on, in the life stat and in ScriptedLife. They start
        // equal, but changing one does not change the other.
        stats->lifeStat = std::make_shared<LifeStat>(rule, *stats, 0);
        unit.unitStatsModifier = std::make_unique<UnitStatsModifier>(stats);
        unit.unitStatsModifier->playerIndex = spec.player;
        unit.unitStatsModifier->lifeStat = std::make_shared<LifeStatModifier>(*stats->lifeStat);
        unit.unitLife = &c.Spawn<ScriptedLife>(spec.life, spec.maximum);
        unit.unitAttack = &c.Spawn<ScriptedAttack>();
        unit.Position = spec.position;
        unit.Alive = true;
        if (spec.tracked) {
            auto& tracker = *c.services.unitTracker;
            // List, unit count and ulmog count must be raised together, because a bot may read any
            // of them.
            tracker.activePlayerUnits[static_cast<size_t>(spec.player)].push_back(&unit);
            ++tracker.activePlayerUnitCount[static_cast<size_t>(spec.player)];
            if (spec.ulmog) ++tracker.activePlayerUlmogCount[static_cast<size_t>(spec.player)];
        }
        return unit;
    }

    // The cast is unchecked, so it holds only for units made by MakeUnit, or whose life part is a
    // ScriptedLife.
    static ScriptedLife& Life(Unit& unit) { return static_cast<ScriptedLife&>(*unit.unitLife); }
    static ScriptedAttack& Attack(Unit& unit) { return static_cast<ScriptedAttack&>(*unit.unitAttack); }

    void SetMilliMana(int32_t player, int64_t milliMana) {
        battle.context.battleServices.manaManager->currentPlayerMilliMana[static_cast<size_t>(player)] = milliMana;
    }

    // Runs frames of the bare loop (no turns, no commands).
    void RunFrames(int32_t count, Lockstep::Simulation::ILockstepSimulation& simulation) {
        // The caller picks what is stepped. Given the bare loop only the battle's time moves on;
        // given a wrapper around it, a bot can act in the same frames.
        for (int32_t i = 0; i < count; ++i) simulation.SimulateOneFrame();
    }

    TestBattle battle;
    int32_t units = 0;
};

// The card factory's answers, fixed: cost = the rule's mana cost, placement unchanged.
template <class Bot>
class FixedCardsBot : public Bot {
public:
    using Bot::Bot;
    int32_t ManaNeededForCard(int32_t cardId) const override {
        // The base is a template parameter, so context is found only through this->. The card must
        // have a rule, as the result is dereferenced unchecked.
        return this->context.ruleset->GetCardRule(cardId)->ManaCost;
    }
    Lockstep::Math::Vector2Fixed RestrictCardToPlayableBounds(int32_t cardId,
                                                             Lockstep::Math::Vector2Fixed position) const override {
        restricted.push_back({cardId, position});
        return position;
    }
    // Mutable because the override that fills it is const. The entries keep the order in which the
    // bot asked.
    mutable std::vector<std::pair<int32_t, Lockstep::Math::Vector2Fixed>> restricted;
};

}  // namespace Quarrystone::Drovn::Game::Testing
