#include "battle/simulation/tests/support/card_test_support.h"

#include <functional>
#include <memory>
#include <stdexcept>

#include "battle/simulation/card_stat.h"
#include "battle/base/game_constants.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "lockstep/spatial/spatial_partition.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game::Testing {

// The stat is stored through the context's cardFactory, so the factory must already be in
// battleServices when this runs; PlayServices puts it there before calling Initialize.
void RecordingCardImplementation::InitializeForCard(GameSimulationContext& context, int32_t playerIndex,
                                                    const SharedDataDefinitions::CardRule& cardRule,
                                                    int32_t cardLevel) {
    auto stat = std::make_shared<CardStat>();
    stat->Initialize(cardRule, playerIndex, cardLevel);
    context.battleServices.cardFactory->SetCardStat(playerIndex, cardRule.CardId, stat);
    initialized.push_back({playerIndex, cardRule.CardId, cardLevel});
}

void RecordingCardImplementation::PlayCard(GameSimulationContext& context, int32_t playerIndex, int32_t cardId,
                                           Lockstep::Math::Vector2Fixed position) {
    plays.push_back({playerIndex, cardId, position, context.lockstepSimulation->SimulationFrame()});
}

void ScriptedRuneImplementation::InitializeForRune(GameSimulationContext&, int32_t playerIndex, int32_t runeId,
                                                   int32_t runeLevel) {
    calls.push_back("init " + std::to_string(playerIndex) + " " + std::to_string(runeId) + " " +
                    std::to_string(runeLevel));
}

bool ScriptedRuneImplementation::ActivateRune(GameSimulationContext&, int32_t playerIndex, int32_t runeId,
                                              int32_t runeLevel) {
    calls.push_back("activate " + std::to_string(playerIndex) + " " + std::to_string(runeId) + " " +
                    std::to_string(runeLevel));
    return activates;
}

// The hit is stored before onHit runs, so the callback can already find it at the back of hits.
// The life value is left as it was.
void RecordingUnitLife::TakeDamage(Unit&, int64_t damage) {
    hits.push_back({damage, false, {}, 0, 0});
    if (onHit) onHit();
}

// Recorded exactly like a TakeDamage hit, so hits alone cannot tell a test which of the two was
// called.
void RecordingUnitLife::TakeUnresistableDamage(Unit&, int64_t damage) {
    hits.push_back({damage, false, {}, 0, 0});
    if (onHit) onHit();
}

// The knockback flag is set even when direction, speed and duration are all zero, which keeps such
// a hit distinct from plain damage.
void RecordingUnitLife::TakeDamageAndKnockback(Unit&, int64_t damage, Lockstep::Math::Vector2Fixed knockbackDirection,
                                               int32_t knockbackSpeed, int32_t knockbackDuration) {
    hits.push_back({damage, true, knockbackDirection, knockbackSpeed, knockbackDuration});
    if (onHit) onHit();
}

// The hook captures this, so the field must stay at its address for as long as the battle
// simulates frames. The first callback is deliberately empty; only the second one files units.
SpellTargetField::SpellTargetField(TestBattle& battle) : battle_(battle) {
    auto& hook = battle.context.Spawn<FrameStep>(std::function<void()>{}, [this] { FileAll(); });
    battle.loop.AddFrameHandler(hook);
}

// Numbers follow the count of units already added: the first unit gets rule id 900 and constructor
// number 1, the second 901 and 2.
Unit& SpellTargetField::Add(const TargetSpec& spec) {
    SharedDataDefinitions::UnitRule rule;
    rule.UnitId = 900 + static_cast<int32_t>(units_.size());
    rule.Stats.emplace();
    (*rule.Stats)["maxHealth"] = {100000};
    (*rule.Stats)["isBuilding"] = {spec.isBuilding ? 1 : 0};
    (*rule.Stats)["isUlmog"] = {spec.isUlmog ? 1 : 0};
    auto records = std::make_shared<UnitStats>(rule.UnitId, spec.player, 0);
    // LifeStat is constructed from the rule, so the stats above have to be filled in first; the
    // unit's LifeStatModifier is in turn constructed from this record.
    records->lifeStat = std::make_shared<LifeStat>(rule, *records, 0);

    GameSimulationContext& context = battle_.context;
    Unit& unit =
        context.Spawn<Unit>(*context.services.avoidanceAgentParameters, static_cast<int32_t>(units_.size()) + 1);
    unit.gameSimulationContext = &context;
    unit.unitStatsModifier = std::make_unique<UnitStatsModifier>(records);
    unit.unitStatsModifier->playerIndex = spec.player;
    unit.unitStatsModifier->lifeStat = std::make_shared<LifeStatModifier>(*records->lifeStat);
    unit.Position = spec.position;
    unit.RadiusFixed = spec.radius;
    unit.Alive = spec.alive;
    // Player 0 gets the Team1 bit and any other player Team2. The layer bits are merged in
    // unchanged, so a team bit inside spec.layers would also end up in the flags.
    unit.gameUnitObjectFlags = (spec.player == 0 ? ObjectFlags::Team1 : ObjectFlags::Team2) | spec.layers;
    auto& life = context.Spawn<RecordingUnitLife>();
    unit.unitLife = &life;
    units_.push_back({&unit, &life});
    // Filed last, once position, radius and flags are set, and without waiting for the next frame
    // begin, so a spell played right away can find the unit.
    context.spatialPartition->AddObject(unit);
    return unit;
}

// Matches by address, so a unit made by another field throws even if its ids are the same.
RecordingUnitLife& SpellTargetField::LifeOf(const Unit& unit) {
    for (const Entry& entry : units_)
        if (entry.unit == &unit) return *entry.life;
    throw std::out_of_range("The unit is not on this field.");
}

// Alive is not checked: units added with alive = false are filed too, which lets tests see whether
// a spell skips them.
void SpellTargetField::FileAll() {
    for (const Entry& entry : units_) battle_.context.spatialPartition->AddObject(*entry.unit);
}

void RecordingSpellVisualizer::InitializeFieldEffect(const CardStat&, Lockstep::Math::Vector2Fixed origin) {
    calls.push_back("field " + origin.ToString());
}

// The three containers grow together, so one index gives the card id, spell and visual of the same
// call. The deque keeps earlier visuals in place as more are added.
ISpellVisualizer* RecordingSpellVisualizerFactory::CreateVisualizer(int32_t cardId, Spell& spell) {
    cardIds.push_back(cardId);
    spells.push_back(&spell);
    return &visualizers.emplace_back();
}

SharedDataDefinitions::CardRule MakeCardRule(int32_t cardId, const CardStats& stats, int32_t manaCost,
                                             SharedDataDefinitions::CardBounds bounds) {
    SharedDataDefinitions::CardRule rule;
    rule.CardId = cardId;
    rule.ManaCost = manaCost;
    rule.Bounds = bounds;
    rule.Stats.emplace();
    // A name listed twice ends up as one stat holding the later value.
    for (const auto& [name, value] : stats) (*rule.Stats)[name] = {value};
    return rule;
}

// Works on its own copy of the list, keeping its order: {a 1, b 2} with overrides {b 5, c 7} gives
// {a 1, b 5, c 7}. The inner loop does not stop at the first match, so every entry of that name
// gets the new value.
CardStats WithStats(CardStats stats, const CardStats& overrides) {
    for (const auto& [name, value] : overrides) {
        bool replaced = false;
        for (auto& entry : stats)
            if (entry.first == name) {
                entry.second = value;
                replaced = true;
            }
        if (!replaced) stats.emplace_back(name, value);
    }
    return stats;
}

}  // namespace Quarrystone::Drovn::Game::Testing
