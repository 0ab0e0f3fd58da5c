// The sixteen rune effects, one function per rune id, and the patterns they share
// (rune_activation.h). Each reads its stats before it changes anything, so that a rule error
// latches the bad state with the battle as the rune found it.

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/card_stat.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_action_executor.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/runes/rune_activation.h"
#include "battle/simulation/spells/bomb_cards.h"
#include "battle/simulation/spells/spawn_multi_units_card.h"
#include "battle/simulation/spells/spell_card_stats.h"
#include "battle/simulation/z83_rune_implementation.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/effects/control_effects.h"
#include "battle/units/effects/stat_effects.h"
#include "battle/units/fast_cast.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "battle/base/game_constants.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/simulation/lockstep_simulation_interface.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Vector2Fixed;
using Lockstep::Math::WrapAdd32;
using Lockstep::Math::WrapMul;
using Lockstep::Math::WrapMul32;
using Lockstep::Math::WrapSub32;
using SharedDataDefinitions::PublicCard;

// ---- The shared patterns ---------------------------------------------------------------

int32_t RuneActivation::S(std::string_view key) const { return StatReader(runeRule->Stats, runeLevel).Int(key); }

// For stats that later serve as divisors, such as "bonusManaInterval" and "tickDuration": a 0
// would divide by zero, and a negative value would give a negative number of repetitions.
int32_t RuneActivation::PositiveS(std::string_view key) const {
    const int32_t value = S(key);
    if (value < 1)
        throw ArgumentOutOfRangeException("The rune's \"" + std::string(key) + "\" is " + std::to_string(value) +
                                          "; it must be at least 1.");
    return value;
}

int32_t RuneActivation::CountS(std::string_view key) const {
    return StatReader(runeRule->Stats, runeLevel).Count(key);
}

// The index is checked before the array access because casting a negative index to std::size_t
// would give a huge one. The returned reference is to the context's own profile, so what an effect
// writes through it stays for the rest of the battle.
SharedDataDefinitions::PlayerProfile& RuneActivation::Profile() const {
    if (playerIndex != 0 && playerIndex != 1)
        throw ArgumentOutOfRangeException("Player index " + std::to_string(playerIndex) + " is neither 0 nor 1.");
    auto& profile = context->playerProfiles[static_cast<std::size_t>(playerIndex)];
    if (!profile) throw InvalidOperationException("Player " + std::to_string(playerIndex) + " has no profile.");
    return *profile;
}

SharedDataDefinitions::PublicDeck& RuneActivation::Deck() const {
    auto& profile = Profile();
    if (!profile.ActiveDeck)
        throw InvalidOperationException("Player " + std::to_string(playerIndex) + " has no active deck.");
    return *profile.ActiveDeck;
}

// With a profile level of 10, a "levelAdjustment" of -2 and a match boost of 3, an ordinary card
// gives 8 and the boosted card 11. The level of the card in the deck takes no part. Both additions
// wrap on overflow.
int32_t RuneActivation::SummonLevel(int32_t cardId) const {
    int32_t level = WrapAdd32(Profile().Level, S("levelAdjustment"));
    if (context->boostedCard == cardId) level = WrapAdd32(level, context->Match().CardOfTheDayLevelBoost);
    return level;
}

// The action runs long after the effect function has returned, so it must hold copies or shared
// pointers of what it uses. A reference to a local of the effect would dangle by then.
void RuneActivation::Schedule(int32_t applyInMilliseconds, std::function<void()> action) const {
    ApplyActionAfterDuration::ScheduleAction(*context, applyInMilliseconds, std::move(action));
}

// Checks the upper limit alone. Zero and negative counts pass, and ScheduleRepeated then schedules
// nothing for them.
void RuneActivation::CheckRepetitions(int32_t count) {
    if (count > kMaximumRepetitions)
        throw ArgumentOutOfRangeException("The rune repeats " + std::to_string(count) + " times; at most " +
                                          std::to_string(kMaximumRepetitions) + " are allowed.");
}

// All repetitions are registered at once, not one from the next: interval 500 and count 3 give
// actions at 500, 1000 and 1500. Each gets its own copy of the action, so a value captured by copy
// is not shared between repetitions, while a captured pointer is.
void RuneActivation::ScheduleRepeated(int32_t interval, int32_t count, const std::function<void()>& action) const {
    CheckRepetitions(count);
    // i * interval never passes the duration the count was taken from, so it stays in 32 bits.
    for (int32_t i = 1; i <= count; ++i) Schedule(WrapMul32(i, interval), action);
}

// With X = 20000, yRange is 45000: x is a draw from 0 to 39999 less 20000, so -20000 to 19999, and
// y runs from -45000 to 44999.
Vector2Fixed RuneActivation::RandomFieldPoint() const {
    const int32_t xRange = context->Match().FieldSpawnMaximumX;
    const int32_t yRange = WrapSub32(65000, xRange);
    auto& random = *context->services.randomSystem;
    // The two draws are separate statements to fix their order. As arguments of one constructor
    // call they could be evaluated in either order, and a lockstep battle needs the same draw to
    // go to the same coordinate everywhere.
    const int32_t x = WrapSub32(random.genrand_intToN(WrapMul32(2, xRange)), xRange);
    const int32_t y = WrapSub32(random.genrand_intToN(WrapMul32(2, yRange)), yRange);
    return Vector2Fixed(x, y);
}

// FastCast yields null for a simulant that is not a unit, and such simulants are skipped. The
// action also gets dead units and those of both players, so each effect does its own filtering.
void RuneActivation::ForEachUnit(const std::function<void(Unit&)>& action) const {
    context->lockstepSimulation->Process([&action](Lockstep::Simulation::ILockstepSimulant& simulant) {
        if (auto* unit = FastCast<Unit>(&simulant)) action(*unit);
    });
}

namespace {

// This accessor and the three after it turn an absent service into an InvalidOperationException,
// where a bare dereference would be undefined behaviour. The context pointer itself is not checked
// and must be set.
CardFactory& Cards(const RuneActivation& a) {
    if (!a.context->battleServices.cardFactory) throw InvalidOperationException("The battle has no card factory.");
    return *a.context->battleServices.cardFactory;
}

DeckDealer& Dealer(const RuneActivation& a) {
    if (!a.context->battleServices.deckDealer) throw InvalidOperationException("The battle has no deck dealer.");
    return *a.context->battleServices.deckDealer;
}

UnitFactory& Units(const RuneActivation& a) {
    if (!a.context->services.unitFactory) throw InvalidOperationException("The battle has no unit factory.");
    return *a.context->services.unitFactory;
}

const SharedDataDefinitions::BattleRuleset& Rules(const RuneActivation& a) {
    if (!a.context->ruleset) throw InvalidOperationException("The battle has no ruleset.");
    return *a.context->ruleset;
}

// The battle's copy of a list of the player's deck; an absent list is an empty one.
std::vector<PublicCard>& DeckList(const RuneActivation& a, bool spells) {
    auto& deck = a.Deck();
    auto& list = spells ? deck.SpellCards : deck.TroopCards;
    // Storing an empty list lets the function return a reference in every case. It also means that
    // a mere read turns an absent list in the deck into a present, empty one.
    if (!list) list.emplace();
    return *list;
}

// Reads the modifier's current life stat, which may differ from the unit's rule; RuleIsBuilding
// asks the rule instead. A unit without a modifier or life stat counts as no building.
bool RuneEffectIsBuilding(const Unit& unit) {
    return unit.unitStatsModifier && unit.unitStatsModifier->lifeStat && unit.unitStatsModifier->lifeStat->isBuilding;
}

// What the unit's rule says, whatever its modifier says now.
bool RuleIsBuilding(const Unit& unit) {
    const auto& modifier = unit.unitStatsModifier;
    return modifier && modifier->unitStats && modifier->unitStats->lifeStat && modifier->unitStats->lifeStat->isBuilding;
}

// 0 stands for a unit that has no modifier or no stats.
int32_t RuneEffectUnitIdOf(const Unit& unit) {
    return unit.unitStatsModifier && unit.unitStatsModifier->unitStats ? unit.unitStatsModifier->unitStats->unitId : 0;
}

IUnitLife& RuneEffectLifeOf(Unit& unit) {
    if (unit.unitLife == nullptr) throw InvalidOperationException("The unit has no life component.");
    return *unit.unitLife;
}

// The player's castle and towers, alive.
bool IsOwnStandingFortification(const RuneActivation& a, const Unit& unit) {
    // The unit is recognised by the match's castle and tower ids, not by its building flag, so the
    // player's other buildings are left out.
    const auto& match = a.context->Match();
    const int32_t unitId = RuneEffectUnitIdOf(unit);
    return unit.playerIndex() == a.playerIndex && unit.Alive && (unitId == match.CastleUnit || unitId == match.TowerUnit);
}

// The other player's units that are alive and, by their rule, no buildings.
bool IsStandingEnemyTroop(const RuneActivation& a, const Unit& unit) {
    // With players 0 and 1, 1 - playerIndex is the other player: 1 for player 0, and 0 for player
    // 1.
    return unit.playerIndex() == 1 - a.playerIndex && unit.Alive && !RuleIsBuilding(unit);
}

bool IsUlmog(const Unit& unit) {
    return unit.unitStatsModifier && unit.unitStatsModifier->lifeStat && unit.unitStatsModifier->lifeStat->isUlmog;
}

// ---- Runes 1 and 2: card levels raised for a while, with bonus mana ----------------------

void ChangeLevels(const RuneActivation& a, bool spells, int32_t adjustment, bool boosted) {
    // The new levels are written before the stats are generated again below, so that the
    // generation finds them in the deck. LevelBoost runs this twice, with the adjustment and later
    // with its negative.
    for (PublicCard& card : DeckList(a, spells)) card.Level = WrapAdd32(card.Level, adjustment);
    auto& deck = a.Deck();
    (spells ? deck.SpellsBoosted : deck.TroopsBoosted) = boosted;
    if (spells)
        Cards(a).GenerateSpellStats(a.playerIndex);
    else
        Cards(a).GenerateTroopStats(a.playerIndex);
    // The dealer is told last, once levels, flag and card stats agree with each other.
    Dealer(a).CardLevelsChanged();
}

// With duration 10000 and interval 3000 the division gives 3 gains: one mana each at 3000, 6000
// and 9000, and the levels go back at 10000. A duration shorter than the interval gives no mana,
// but the levels still rise.
void LevelBoost(const RuneActivation& a, bool spells) {
    const int32_t adjustment = a.S("levelAdjustment");
    const int32_t duration = a.S("duration");
    const int32_t interval = a.PositiveS("bonusManaInterval");
    const int32_t gains = duration / interval;
    // Checked here although ScheduleRepeated checks again: by then the levels would already be
    // raised, and a rule error must leave the deck as it was.
    RuneActivation::CheckRepetitions(gains);

    ChangeLevels(a, spells, adjustment, true);
    // The revert subtracts the adjustment instead of restoring saved levels, so a card at 9 goes
    // to 11 and back to 9, and any other level change made meanwhile survives. Wrapping arithmetic
    // makes the round trip exact even on overflow. The lambda copies the activation, whose context
    // and rule are plain pointers and must outlive the action.
    a.Schedule(duration, [a, spells, adjustment] { ChangeLevels(a, spells, WrapMul32(-1, adjustment), false); });
    const int32_t player = a.playerIndex;
    GameSimulationContext* context = a.context;
    // The mana manager is looked up when each gain falls due, not at activation, so its absence
    // shows as an exception at the first gain.
    a.ScheduleRepeated(interval, gains, [context, player] {
        if (!context->battleServices.manaManager) throw InvalidOperationException("The battle has no mana manager.");
        context->battleServices.manaManager->AddMana(player, 1);
    });
}

// The flag picks the list: false raises troop cards, true raises spell cards.
void Rune1(const RuneActivation& a) { LevelBoost(a, false); }
void Rune2(const RuneActivation& a) { LevelBoost(a, true); }

// ---- Rune 3: protection for the castle and towers ------------------------------------------

void Rune3(const RuneActivation& a) {
    const int64_t duration = a.S("effectDuration");
    const int32_t decrease = a.S("damageTakenMultiplierDecrease");
    a.ForEachUnit([&a, duration, decrease](Unit& unit) {
        // The walk happens once, at activation, so the effect goes to the fortifications standing
        // at that moment.
        if (!IsOwnStandingFortification(a, unit)) return;
        auto& protection = a.context->Spawn<ProtectionUnitEffect>();
        protection.millisecondsTillEffectExpires = duration;
        // The rune's value goes into the buildings multiplier alone. The other two decreases are
        // set to 0 and so take nothing off.
        protection.damageTakenByBuildingsMultiplierDecrease = decrease;
        protection.damageTakenByUlmogsMultiplierDecrease = 0;
        protection.damageTakenMultiplierDecrease = 0;
        protection.effectId = UnitEffectId::Protection;
        unit.AddIntrinsicEffect(protection);
    });
}

// ---- Rune 4: more troops from the castle for a while ---------------------------------------

void Rune4(const RuneActivation& a) {
    const int64_t multiplier = a.S("spawnCountMultiplier");
    const int32_t duration = a.S("duration");
    // A copy: a revert must find the records this activation changed.
    const std::vector<PublicCard> troops = DeckList(a, false);
    for (const PublicCard& card : troops) {
        // The shared pointer lets the scheduled revert keep the record alive, even if the card
        // factory has let go of it by then.
        std::shared_ptr<CardStat> stat = Cards(a).GetCardStat(a.playerIndex, card.CardId);
        auto* castle = dynamic_cast<SpawnUnitAtCastleCardStat*>(stat.get());
        // Cards whose record is not a castle spawn keep their count and get no revert.
        if (castle == nullptr) continue;
        const int32_t oldTroopCount = castle->spawnCount;
        // The multiplier is in thousandths on top of 1000, and adding 999 before the division
        // rounds up. A count of 3 with multiplier 500 gives 3 * 1500 + 999 = 5499, so 5 troops for
        // an exact 4.5.
        castle->spawnCount = static_cast<int32_t>(
            Lockstep::Math::Div(WrapMul(oldTroopCount, 1000 + multiplier) + 999, 1000));
        // The dynamic_cast above has established the type, so the revert can use a static_cast. It
        // writes back the saved count, since rounding up cannot be undone by dividing.
        a.Schedule(duration, [stat, oldTroopCount] {
            static_cast<SpawnUnitAtCastleCardStat&>(*stat).spawnCount = oldTroopCount;
        });
    }
}

// ---- Rune 5: cheaper and faster ulmog-class troops for a while ----------------------------

bool RuleIsUlmog(const RuneActivation& a, int32_t unitId) {
    const SharedDataDefinitions::UnitRule* rule = Rules(a).GetUnitRule(unitId);
    if (rule == nullptr) throw InvalidOperationException("Unit " + std::to_string(unitId) + " has no rule.");
    // No stats, no "isUlmog" key, an empty list and a first value of 0 all mean false. Just the
    // first entry is read, so the answer does not depend on level.
    if (!rule->Stats) return false;
    const auto entry = rule->Stats->find("isUlmog");
    return entry != rule->Stats->end() && !entry->second.empty() && entry->second.front() != 0;
}

void Rune5(const RuneActivation& a) {
    const int32_t duration = a.S("duration");
    const int64_t speedIncrease = a.S("moveSpeedMultiplierIncrease");

    const std::vector<PublicCard> troops = DeckList(a, false);
    for (const PublicCard& card : troops) {
        std::shared_ptr<CardStat> stat = Cards(a).GetCardStat(a.playerIndex, card.CardId);
        auto* troop = dynamic_cast<SpawnUnitCardStat*>(stat.get());
        if (troop == nullptr || !RuleIsUlmog(a, troop->unitId)) continue;
        const int32_t oldManaCost = troop->manaCost;
        // A cost of 4 becomes 3, while a cost of 1 stays 1 because of the lower bound. For that
        // reason the revert restores the saved cost rather than adding 1 back.
        troop->manaCost = std::max(1, WrapSub32(oldManaCost, 1));
        Dealer(a).CardLevelsChanged();
        GameSimulationContext* context = a.context;
        a.Schedule(duration, [context, stat, oldManaCost] {
            stat->manaCost = oldManaCost;
            // An absent dealer is passed over here instead of raising an exception as Dealer does;
            // the cost has been restored either way.
            if (context->battleServices.deckDealer) context->battleServices.deckDealer->CardLevelsChanged();
        });
    }

    const int32_t player = a.playerIndex;
    UnitFactory& units = Units(a);
    // The speed increase reaches ulmogs that spawn while the subscription stands; units already on
    // the field are not touched. The end of the duration stops new units from getting it, but
    // takes nothing from those that have it.
    const auto token = units.OnUnitSpawned.Subscribe([player, speedIncrease](Unit& unit) {
        if (unit.playerIndex() != player || !IsUlmog(unit)) return;
        // IsUlmog has already established that the modifier exists, so the movement stat is all
        // that remains to be checked.
        if (auto& movement = unit.unitStatsModifier->movementStat) movement->movementSpeed.AddMutiplier(speedIncrease);
    });
    // units is itself a reference, so the capture refers to the factory and not to a local of this
    // function. The factory must still exist when the action runs.
    a.Schedule(duration, [&units, token] { units.OnUnitSpawned.Unsubscribe(token); });
}

// ---- Rune 6: armour for the army -------------------------------------------------------------

void Rune6(const RuneActivation& a) {
    const int64_t armorPercent = a.S("armorPercentAdd");
    const int64_t divisor = a.S("damageTakenMultiplierDecrease");
    a.ForEachUnit([&a, armorPercent, divisor](Unit& unit) {
        // Selects the player's living units that are not buildings now. The walk is done once, so
        // units that spawn later get neither the armour nor the divisor.
        if (unit.playerIndex() != a.playerIndex || !unit.Alive || RuneEffectIsBuilding(unit)) return;
        auto& armor = a.context->Spawn<ArmorEffect>();
        armor.armorAddPercent = armorPercent;
        unit.AddIntrinsicEffect(armor);
        // The stat is handed over as a divisor, whatever its key suggests.
        RuneEffectLifeOf(unit).AddDamageDivisor(divisor);
    });
}

// ---- Rune 7: berserk reinforcements ----------------------------------------------------------

void Rune7(const RuneActivation& a) {
    const int64_t damageIncrease = a.S("damageMultiplierIncrease");
    const int64_t speedIncrease = a.S("moveSpeedMultiplierIncrease");
    const int64_t effectDuration = a.S("effectDuration");
    const int32_t duration = a.S("duration");
    const int32_t player = a.playerIndex;
    GameSimulationContext* context = a.context;
    UnitFactory& units = Units(a);
    // Two times are at work: "duration" is how long newly spawned units are caught,
    // "effectDuration" how long each one's rage lasts. With 10000 and 5000, a unit spawned at 9000
    // rages until 14000, after the subscription has ended.
    const auto token = units.OnUnitSpawned.Subscribe([=](Unit& unit) {
        // A unit still entering play is not alive yet: it goes without.
        if (unit.playerIndex() != player || !unit.Alive || RuneEffectIsBuilding(unit)) return;
        auto& berserk = context->Spawn<BerserkUnitEffect>();
        berserk.millisecondsTillEffectExpires = effectDuration;
        berserk.damageMultiplierIncrease = damageIncrease;
        berserk.moveSpeedMultiplierIncrease = speedIncrease;
        berserk.attackSpeedMultiplierIncrease = 0;
        // The effect is added before the immunity is removed, because the immunity comes with it;
        // in the other order it would remain.
        unit.AddIntrinsicEffect(berserk);
        // The rage without its immunity.
        RuneEffectLifeOf(unit).RemoveDamageImmune();
    });
    a.Schedule(duration, [&units, token] { units.OnUnitSpawned.Unsubscribe(token); });
}

// ---- Rune 8: fire bomb rain --------------------------------------------------------------------

// Strikes at castInterval, 2 castInterval, ... before the duration ends, none at its start or
// at its end, each a new bomb of the one record at a random point of the field.
template <class Record, class Bomb>
void BombRain(const RuneActivation& a, int32_t cardId) {
    const int32_t level = a.SummonLevel(cardId);
    const int32_t duration = a.S("duration");
    const int32_t interval = a.S("castInterval");
    if (interval == 0) throw ArgumentOutOfRangeException("The rune's \"castInterval\" is 0; it divides the duration.");
    // Duration 10000 and interval 2000 give 5, and one is taken off below, so bombs fall at 2000,
    // 4000, 6000 and 8000 but not at 10000. A result of 1 or less leaves no strike at all.
    const int32_t strikes = Lockstep::Math::Div32(duration, interval);
    if (strikes < 2) return;
    RuneActivation::CheckRepetitions(strikes - 1);

    const SharedDataDefinitions::CardRule* rule = Rules(a).GetCardRule(cardId);
    if (rule == nullptr) throw InvalidOperationException("Card " + std::to_string(cardId) + " has no rule.");
    // One record is built at activation and shared by all bombs of the rain, so level and rule are
    // fixed then. The pointer to const keeps a bomb from changing it through that pointer for the
    // next one.
    auto stats = std::make_shared<Record>();
    stats->Initialize(*rule, a.playerIndex, level);
    const std::shared_ptr<const CardStat> record = stats;
    a.ScheduleRepeated(interval, strikes - 1, [a, record] {
        // The point is drawn when the strike falls due, not at activation, so the generator
        // advances in the frame of each strike. Drawing the points ahead would shift every other
        // random result in between.
        const Vector2Fixed point = a.RandomFieldPoint();
        a.context->Spawn<Bomb>().Initialize(*a.context, a.playerIndex, point, record);
    });
}

constexpr int32_t kFireBombCard = 82;
constexpr int32_t kDiveBombCard = 110;

void Rune8(const RuneActivation& a) { BombRain<FireBombCardStat, FireBombCard>(a, kFireBombCard); }

// ---- Rune 9: reinforcements at the castle at once ---------------------------------------------

void Rune9(const RuneActivation& a) {
    const int32_t adjustment = a.S("levelAdjustment");
    const int32_t playerLevel = a.Profile().Level;
    const std::vector<PublicCard> troops = DeckList(a, false);
    for (const PublicCard& card : troops) {
        const SharedDataDefinitions::CardRule* rule = Rules(a).GetCardRule(card.CardId);
        if (rule == nullptr) throw InvalidOperationException("Card " + std::to_string(card.CardId) + " has no rule.");
        // The level starts from the player's profile, not from card.Level, so levels raised by
        // rune 1 have no influence here.
        int32_t level = WrapAdd32(playerLevel, adjustment);
        if (a.context->boostedCard == card.CardId) level = WrapAdd32(level, 2);
        const auto unitStats = Units(a).GetUnitStatForSpawn(rule->SpawnsUnit, a.playerIndex, level, 0);
        const StatReader stats(rule->Stats, level);
        // Count and pattern come from the card's own rule at the summoned level. Reading the count
        // through Count applies the StatReader limit to it.
        Units(a).SpawnUnitsAtCastle(a.playerIndex, unitStats, stats.Count("spawnCount"), stats.Int("spawnPattern"));
    }
}

// ---- Rune 10: a line of barbed wire -----------------------------------------------------------

constexpr int32_t kParatroopersCard = 77;
constexpr int32_t kParatrooperUnit = 49;
constexpr int32_t kBarbedWireCard = 78;
constexpr int32_t kBarbedWireUnit = 54;

// Fills what runes 10 and 15 have in common. The caller still sets the avoidance time, units per
// spawn, radius, pattern, position offset and display time. The mana cost is 0 because the rune's
// own mana has paid for the summons.
std::shared_ptr<SpawnMultiUnitsCardStat> SummonRecord(const RuneActivation& a, int32_t cardId, int32_t unitId,
                                                      int32_t cardLevel, int32_t summonLevel) {
    auto stats = std::make_shared<SpawnMultiUnitsCardStat>();
    stats->playerIndex = a.playerIndex;
    stats->cardLevel = cardLevel;
    stats->manaCost = 0;
    stats->spellId = cardId;
    stats->unitId = unitId;
    stats->spawnInMilliseconds = 0;
    stats->spawnInTerritory = false;
    stats->spawnRandomRotation = false;
    stats->addNavigationBlocker = false;
    stats->spawnedUnitLevel = summonLevel;
    return stats;
}

void Rune10(const RuneActivation& a) {
    const int32_t level = a.SummonLevel(kBarbedWireCard);
    // The card level is the player's level, while the spawned wire gets the summon level with its
    // adjustment.
    auto stats = SummonRecord(a, kBarbedWireCard, kBarbedWireUnit, a.Profile().Level, level);
    stats->noAvoidanceForMilliseconds = 250;
    stats->unitsPerSpawn = a.CountS("barbedWireCount");
    stats->spellRadius = 12500;
    stats->spawnPattern = 9;
    stats->spawnPositionOffset = 3500;
    stats->effectDisplayDuration = 3000;
    // On the line where the opponent's play zone starts.
    const Vector2Fixed position(0, a.playerIndex == 0 ? GameConstants::minimumPlayableZone
                                                      : -GameConstants::minimumPlayableZone);
    a.context->Spawn<SpawnMultiUnitsCard>().Initialize(*a.context, a.playerIndex, position, stats);
}

// ---- Rune 11: two damaged outposts -------------------------------------------------------------

constexpr int32_t kOutpostCard = 86;
constexpr int32_t kOutpostUnit = 61;

void Rune11(const RuneActivation& a) {
    const int32_t level = a.SummonLevel(kOutpostCard);
    const int64_t healthMultiplier = a.S("currentHealthMultiplier");
    UnitFactory& units = Units(a);
    const auto unitStats = units.GetUnitStatForSpawn(kOutpostUnit, a.playerIndex, level, 0);
    if (!unitStats->lifeStat) throw InvalidOperationException("Unit 61 has no life stats.");
    LifeStat& life = *unitStats->lifeStat;
    const int64_t full = life.maxHealth;
    // The multiplier is in thousandths: a full health of 2000 with multiplier 500 gives 1000. The
    // lowered maximum is in place before the spawns so that both outposts are created with it.
    life.maxHealth = Lockstep::Math::Div(WrapMul(full, healthMultiplier), 1000);
    // The two players' outposts mirror each other across the middle of the field, at x 4000 and
    // -4000.
    const int64_t y = a.playerIndex == 0 ? -15000 : 15000;
    std::array<Unit*, 2> spawned{};
    spawned[0] = &units.SpawnUnitOnField(a.playerIndex, unitStats, Vector2Fixed(4000, y));
    spawned[1] = &units.SpawnUnitOnField(a.playerIndex, unitStats, Vector2Fixed(-4000, y));
    // Each outpost's own maximum goes back to the full value after the spawn, so it stands as a
    // damaged unit and not as an intact one with a small maximum.
    for (Unit* unit : spawned)
        if (unit->unitStatsModifier && unit->unitStatsModifier->lifeStat)
            unit->unitStatsModifier->lifeStat->maxHealth = LongModifier(full);
    // The lowered value was written into the record the unit factory handed out. Without this
    // line, whoever else holds that record would go on seeing the reduced maximum. It must come
    // after both spawns.
    life.maxHealth = full;
}

// ---- Rune 12: confusion among the enemy --------------------------------------------------------

void Rune12(const RuneActivation& a) {
    const int64_t effectDuration = a.S("effectDuration");
    const int64_t damageDecrease = a.S("damageMultiplierDecrease");
    a.ForEachUnit([&a, effectDuration, damageDecrease](Unit& unit) {
        // Buildings are excluded by their rule, so a change to a unit's modifier does not alter
        // the choice.
        if (!IsStandingEnemyTroop(a, unit)) return;
        unit.AddIntrinsicEffect(a.context->Spawn<ConfusionUnitEffect>(effectDuration));
        // The damage decrease is applied to the unit directly, apart from the confusion effect and
        // its expiry time.
        unit.SubtractDamageMultiplier(damageDecrease);
    });
}

// ---- Rune 13: castle and towers return damage --------------------------------------------------

void Rune13(const RuneActivation& a) {
    const int64_t effectDuration = a.S("effectDuration");
    const int32_t reverse = a.S("reverseDamageMultiplier");
    a.ForEachUnit([&a, effectDuration, reverse](Unit& unit) {
        // The same choice as in rune 3: the player's castle and towers alive at activation.
        if (!IsOwnStandingFortification(a, unit)) return;
        auto& effect = a.context->Spawn<ReverseDamageEffect>();
        effect.millisecondsTillEffectExpires = effectDuration;
        effect.unitEffectId = UnitEffectId::ReverseDamage;
        effect.reverseDamageMultiplier = reverse;
        unit.AddIntrinsicEffect(effect);
    });
}

// ---- Rune 14: winter ------------------------------------------------------------------------------

struct Winter {
    // The values of one winter, worked out at activation and copied into every tick, so later
    // level changes do not affect a running winter. Ulmogs have their own slowdown and damage.
    int32_t moveSpeedDecreaseUlmog = 0;
    int32_t moveSpeedMultiplierDecrease = 0;
    int32_t tickDuration = 0;
    int64_t vehicleDamagePerTick = 0;
    int64_t damagePerTick = 0;
};

void WinterTick(const RuneActivation& a, const Winter& winter) {
    // The walk is repeated at every tick, so enemy troops that arrive during the winter are caught
    // at the next one.
    a.ForEachUnit([&a, &winter](Unit& unit) {
        if (!IsStandingEnemyTroop(a, unit)) return;
        const bool ulmog = IsUlmog(unit);
        // Two tick durations let the cold last past the next tick, which renews it: with ticks of
        // 500 it is set to 1000 each time. A single tick's length could run out just before the
        // renewal.
        const int64_t lasts = WrapMul(2, winter.tickDuration);
        if (auto* cold = unit.GetUnitEffect<RussianWinterUnitEffect>()) {
            // A unit that is already cold has its time renewed and gets no second effect, so the
            // slowdown does not add up tick by tick.
            cold->millisecondsTillEffectExpires = lasts;
        } else {
            auto& effect = a.context->Spawn<RussianWinterUnitEffect>();
            effect.millisecondsTillEffectExpires = lasts;
            effect.moveSpeedMultiplierDecrease = ulmog ? winter.moveSpeedDecreaseUlmog : winter.moveSpeedMultiplierDecrease;
            unit.AddEffect(effect);
        }
        RuneEffectLifeOf(unit).TakeDamage(unit, ulmog ? winter.vehicleDamagePerTick : winter.damagePerTick);
    });
}

void Rune14(const RuneActivation& a) {
    const int64_t m = Z83RuneImplementation::CalculateLevelDamageMultiplier(a.Profile().Level);
    const int64_t increase = WrapAdd32(1000, a.S("damageIncrease"));
    Winter winter;
    // Both factors are in thousandths and each product is divided and cut off separately. With m =
    // 1150, a stat of 33 and an increase of 250: 37950 / 1000 gives 37, then 37 * 1250 / 1000
    // gives 46. A single division at the end would give 47, so merging the steps changes the
    // damage.
    winter.vehicleDamagePerTick = WrapMul(WrapMul(m, a.S("vehicleDamagePerTick")) / 1000, increase) / 1000;
    winter.damagePerTick = WrapMul(WrapMul(m, a.S("damagePerTick")) / 1000, increase) / 1000;
    winter.tickDuration = a.PositiveS("tickDuration");
    winter.moveSpeedMultiplierDecrease = a.S("moveSpeedMultiplierDecrease");
    winter.moveSpeedDecreaseUlmog = a.S("moveSpeedDecreaseUlmog");
    // tickDuration is at least 1 here thanks to PositiveS. Duration 10000 with ticks of 3000 gives
    // 3 ticks, at 3000, 6000 and 9000, and none at the start.
    const int32_t ticks = a.S("duration") / winter.tickDuration;
    RuneActivation::CheckRepetitions(ticks);
    a.ScheduleRepeated(winter.tickDuration, ticks, [a, winter] { WinterTick(a, winter); });
}

// ---- Rune 15: paratroopers -------------------------------------------------------------------------

void Rune15(const RuneActivation& a) {
    const int32_t level = a.SummonLevel(kParatroopersCard);
    const int32_t drops = a.CountS("troopSpawns");
    const int32_t unitsPerSpawn = a.CountS("unitsPerSpawn");
    for (int32_t drop = 0; drop < drops; ++drop) {
        // All drops are created within the activation, each with its own point, so the generator
        // is used twice per drop and in drop order.
        const Vector2Fixed point = a.RandomFieldPoint();
        // Every drop gets a record of its own. Unlike in rune 10, the summon level serves as both
        // card level and unit level.
        auto stats = SummonRecord(a, kParatroopersCard, kParatrooperUnit, level, level);
        stats->noAvoidanceForMilliseconds = 4000;
        stats->unitsPerSpawn = unitsPerSpawn;
        stats->spellRadius = 4000;
        stats->spawnPattern = 6;
        stats->spawnPositionOffset = 2000;
        stats->effectDisplayDuration = 2400;
        a.context->Spawn<SpawnMultiUnitsCard>().Initialize(*a.context, a.playerIndex, point, stats);
    }
}

// ---- Rune 16: dive bomb rain -----------------------------------------------------------------------

void Rune16(const RuneActivation& a) { BombRain<BombCardStat, DiveBombCard>(a, kDiveBombCard); }

// The position is the mapping: the effect of rune id n stands at index n - 1, so reordering the
// entries would give runes each other's effects.
constexpr std::array<RuneEffect, 16> kRuneEffects = {&Rune1,  &Rune2,  &Rune3,  &Rune4,  &Rune5,  &Rune6,
                                                     &Rune7,  &Rune8,  &Rune9,  &Rune10, &Rune11, &Rune12,
                                                     &Rune13, &Rune14, &Rune15, &Rune16};

}  // namespace

RuneEffect RuneEffectOf(int32_t runeId) noexcept {
    // The range is tested before the subtraction and cast below: id 16 reaches index 15, while 0
    // and 17 give null. The caller must test for null before calling the result.
    if (runeId < 1 || runeId > static_cast<int32_t>(kRuneEffects.size())) return nullptr;
    return kRuneEffects[static_cast<std::size_t>(runeId - 1)];
}

}  // namespace Quarrystone::Drovn::Game
