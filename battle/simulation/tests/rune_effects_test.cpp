// The rune effects in a whole battle built from the bundled rules: what each rune changes,
// when its scheduled actions run, that it changes only the battle's own records, and that a
// rule whose interval cannot repeat ends the battle in its bad state instead of looping.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/card_stat.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/simulation/tests/support/headless_battle.h"
#include "battle/simulation/z83_rune_implementation.h"
#include "battle/simulation/spells/bomb_cards.h"
#include "battle/simulation/spells/spawn_multi_units_card.h"
#include "battle/base/game_constants.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/effects/control_effects.h"
#include "battle/units/effects/stat_effects.h"
#include "battle/units/life/life_handler.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "lockstep/errors.h"
#include "lockstep/simulation/lockstep_simulation_interface.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SharedDataDefinitions::BattleRuleset;
using SharedDataDefinitions::PlayerProfile;
using Testing::BuiltBattle;
using Testing::BuiltBattleOptions;
using Lockstep::Math::Vector2Fixed;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Red's troops are castle troops: 52 (3 units), 70 (2), 71 (1), 72 (1). Blue's are 52, 80
// (castle) and 74, 79 (field). Both players are level 6, their cards level 6.
constexpr int32_t kRed = 0;
constexpr int32_t kBlue = 1;

// A stat holds a list of values. Writing five equal ones makes the result independent of which
// entry the rune's level selects.
void SetRuneStat(BattleRuleset& rules, int32_t rune, const std::string& key, int32_t value) {
    (*rules.GetRuneRule(rune)->Stats)[key] = std::vector<int32_t>(5, value);
}

// No mana from the clock, none at the start: what a rune gives is all there is.
void NoManaFlow(BattleRuleset& rules) {
    rules.MatchRuleset->MilliManaPerSecond = 0;
    rules.MatchRuleset->StartingMillimana = 0;
}

// Holds one battle and one rune implementation. A test calls Build first, since battle is null
// until then and context() dereferences it. Calling Build again replaces the battle, which lets
// one test go through several rule sets; references taken from context() end with the battle they
// came from.
class RuneInABattle : public ::testing::Test {
protected:
    void Build(BuiltBattleOptions options = {}) { battle = std::make_unique<BuiltBattle>(std::move(options)); }
    GameSimulationContext& context() { return battle->context; }
    // Calls the implementation directly, so a rule error reaches the test as an exception instead
    // of ending the battle in its bad state.
    bool Activate(int32_t player, int32_t rune, int32_t level = 0) {
        return runes.ActivateRune(context(), player, rune, level);
    }
    // Runs frames until the loop has counted `frame`.
    void RunTo(int64_t frame) {
        while (context().lockstepSimulation->SimulationFrame() < frame) context().lockstepSimulation->SimulateOneFrame();
    }
    // Reads the levels in the deck itself, while Record reads the card factory's stats. A level
    // boost has to show in both.
    std::vector<int32_t> TroopLevels(int32_t player) {
        std::vector<int32_t> levels;
        for (const auto& card : *context().playerProfiles[static_cast<std::size_t>(player)]->ActiveDeck->TroopCards)
            levels.push_back(card.Level);
        return levels;
    }
    const CardStat& Record(int32_t player, int32_t card) {
        return *context().battleServices.cardFactory->GetCardStat(player, card);
    }
    // In thousandths of a mana: 1000 is one whole point.
    int64_t Mana(int32_t player) {
        return context().battleServices.manaManager->currentPlayerMilliMana[static_cast<std::size_t>(player)];
    }

    std::unique_ptr<BuiltBattle> battle;
    Z83RuneImplementation runes;
};

// ---- Runes 1 and 2 ------------------------------------------------------------------------------

TEST_F(RuneInABattle, TheLevelBoostRaisesTheDeckForItsDurationWithAManaGainPerInterval) {
    // 10000 / 2500 gives four gains; at 50 ms per frame they are due in frames 50, 100, 150 and
    // 200.
    Build({.editRuleset = [](BattleRuleset& rules) {
        NoManaFlow(rules);
        SetRuneStat(rules, 1, "levelAdjustment", 2);
        SetRuneStat(rules, 1, "duration", 10000);
        SetRuneStat(rules, 1, "bonusManaInterval", 2500);
    }});
    ASSERT_TRUE(Activate(kRed, 1));
    EXPECT_THAT(TroopLevels(kRed), ElementsAre(8, 8, 8, 8));
    EXPECT_TRUE(context().playerProfiles[kRed]->ActiveDeck->TroopsBoosted);
    EXPECT_EQ(Record(kRed, 52).cardLevel, 8);
    const int32_t spell = (*context().playerProfiles[kRed]->ActiveDeck->SpellCards)[0].CardId;
    EXPECT_EQ(Record(kRed, spell).cardLevel, 6);  // a spell card: not a troop
    EXPECT_THAT(TroopLevels(kBlue), ElementsAre(6, 6, 6, 6));

    std::vector<int64_t> gainFrames;
    int64_t mana = Mana(kRed);
    // Goes one frame at a time to 210, just past the end of the duration in frame 200, so that a
    // change of mana is tied to the frame it came in.
    while (context().lockstepSimulation->SimulationFrame() < 210) {
        RunTo(context().lockstepSimulation->SimulationFrame() + 1);
        if (Mana(kRed) != mana) gainFrames.push_back(context().lockstepSimulation->SimulationFrame());
        // At most one gain per frame: two gains merged into one frame would fail here even if the
        // total were right.
        EXPECT_LE(Mana(kRed) - mana, 1000);
        mana = Mana(kRed);
        // The last frame before the revert is due, so the boost must still be complete.
        if (context().lockstepSimulation->SimulationFrame() == 199) {
            EXPECT_THAT(TroopLevels(kRed), ElementsAre(8, 8, 8, 8));
        }
    }
    // 2500, 5000, 7500 and 10000 ms. The revert, scheduled first, ends its frame handler in
    // frame 200, and the loop's walk then passes over the last gain's handler until frame 201.
    EXPECT_THAT(gainFrames, ElementsAre(50, 100, 150, 201));
    // Four gains of 1000; with no other mana flowing, this is exactly what the rune gave.
    EXPECT_EQ(Mana(kRed), 4000);
    EXPECT_THAT(TroopLevels(kRed), ElementsAre(6, 6, 6, 6));
    EXPECT_FALSE(context().playerProfiles[kRed]->ActiveDeck->TroopsBoosted);
    EXPECT_EQ(Record(kRed, 52).cardLevel, 6);
}

TEST_F(RuneInABattle, TheSpellBoostRaisesTheSpellsAndAnIntervalBeyondTheDurationGivesNoMana) {
    Build({.editRuleset = [](BattleRuleset& rules) {
        NoManaFlow(rules);
        SetRuneStat(rules, 2, "levelAdjustment", 1);
        SetRuneStat(rules, 2, "duration", 10000);
        // The first gain would be due after 12000 ms, when the boost has already ended at 10000,
        // so none is given.
        SetRuneStat(rules, 2, "bonusManaInterval", 12000);
    }});
    ASSERT_TRUE(Activate(kBlue, 2));
    const int32_t spell = (*context().playerProfiles[kBlue]->ActiveDeck->SpellCards)[0].CardId;
    // Read after the activation, so this is already the raised level; after the revert the record
    // must be one lower.
    const int32_t spellLevel = (*context().playerProfiles[kBlue]->ActiveDeck->SpellCards)[0].Level;
    EXPECT_EQ(Record(kBlue, spell).cardLevel, spellLevel);
    EXPECT_EQ(Record(kBlue, 52).cardLevel, 6);
    EXPECT_TRUE(context().playerProfiles[kBlue]->ActiveDeck->SpellsBoosted);
    // Frame 260 is 13000 ms, past both the revert and the time at which a gain would have come.
    RunTo(260);
    EXPECT_EQ(Mana(kBlue), 0);
    EXPECT_EQ(Record(kBlue, spell).cardLevel, spellLevel - 1);
    EXPECT_FALSE(context().playerProfiles[kBlue]->ActiveDeck->SpellsBoosted);
}

TEST(RuneProfiles, TheBoostedLevelsNeverReachTheProfilesTheBattleWasGiven) {
    // The application's record, as a coordinator hands it to the set-up.
    const std::array<PlayerProfile, 2> application = Testing::BundledProfiles();
    // The setup takes only the addresses of the log and the messenger, so both are declared before
    // the battle and outlive it.
    Testing::RecordingLog log;
    Testing::RecordingNetworkMessenger messenger;
    BattleSetup setup;
    setup.ruleset = Testing::BundledRuleset();
    setup.playerProfiles = {application[0], application[1]};
    setup.log = &log;
    setup.networkMessenger = &messenger;
    std::unique_ptr<GameSimulationContext> battle = SetUpBattle(std::move(setup));

    Z83RuneImplementation runes;
    ASSERT_TRUE(runes.ActivateRune(*battle, kRed, 1, 0));
    // While the boost is on, the battle's deck must not match the one the application holds.
    EXPECT_NE(battle->playerProfiles[kRed]->ActiveDeck, application[0].ActiveDeck);
    // The battle ends before the revert.
    battle.reset();
    // Compared with freshly made profiles: a level written through to the application's record
    // would show, because no revert has run to hide it.
    EXPECT_EQ(application[0], Testing::BundledProfiles()[0]);
    EXPECT_FALSE(application[0].ActiveDeck->TroopsBoosted);
}

// ---- Repetitions the rules cannot hold ---------------------------------------------------------

TEST_F(RuneInABattle, AnIntervalOrTickBelowOneIsARuleErrorBeforeAnythingChanges) {
    struct Case {
        int32_t rune;
        std::string key;
        int32_t value;
    };
    const std::vector<Case> cases = {{1, "bonusManaInterval", 0}, {2, "bonusManaInterval", -500}};
    for (const Case& c : cases) {
        Build({.editRuleset = [&c](BattleRuleset& rules) { SetRuneStat(rules, c.rune, c.key, c.value); }});
        // Counted before the activation: an unchanged count afterwards shows that the failed rune
        // left no object behind in the battle.
        const std::size_t objects = context().SpawnedObjectCount();
        EXPECT_THROW(Activate(kRed, c.rune), ArgumentOutOfRangeException) << c.key;
        EXPECT_THAT(TroopLevels(kRed), ElementsAre(6, 6, 6, 6));
        EXPECT_EQ(context().SpawnedObjectCount(), objects);
    }
}

TEST_F(RuneInABattle, MoreRepetitionsThanTheBattleKeepsAreARuleError) {
    Build({.editRuleset = [](BattleRuleset& rules) {
        // 2000000000 ms with a gain every millisecond would be two billion repetitions, which is
        // refused before the deck is raised.
        SetRuneStat(rules, 1, "duration", 2000000000);
        SetRuneStat(rules, 1, "bonusManaInterval", 1);
    }});
    EXPECT_THROW(Activate(kRed, 1), ArgumentOutOfRangeException);
    EXPECT_THAT(TroopLevels(kRed), ElementsAre(6, 6, 6, 6));
}

// Here the rune is played by the running battle in frame 3 and not by a direct call. The exception
// must therefore not leave Run: it has to become the BadState result, with a message that still
// names the stat.
TEST(RuneRuleErrors, AZeroIntervalPlayedInABattleLatchesTheBadState) {
    Testing::HeadlessBattle battle({.players = {Testing::HeadlessPlayer::Idle, Testing::HeadlessPlayer::Idle},
                                    .maxTurns = 20,
                                    .editRuleset = [](BattleRuleset& rules) {
                                        SetRuneStat(rules, 1, "bonusManaInterval", 0);
                                    },
                                    .editProfiles = [](auto& profiles) { profiles[0].ActiveDeck->RuneId = 1; },
                                    .runeFrames = {3, 0}});
    const Testing::HeadlessBattleResult& result = battle.Run();
    EXPECT_EQ(result.end, Testing::BattleEnd::BadState);
    EXPECT_THAT(result.badStateMessage, HasSubstr("bonusManaInterval"));
}

// ---- Rune 4 --------------------------------------------------------------------------------------

TEST_F(RuneInABattle, MoreCastleTroopsRoundUpAndComeBackAfterTheDuration) {
    struct Case {
        int32_t multiplier;
        std::vector<int32_t> counts;  // cards 52, 70, 71, 72
    };
    // The multiplier is an increase in thousandths, rounded up per card. At 1, 3 x 1.001 = 3.003
    // gives 4; at 250, 3.75, 2.5 and 1.25 give 4, 3 and 2; at 1000 the counts double; at 0 they
    // stay as they are.
    const std::vector<Case> cases = {{0, {3, 2, 1, 1}}, {1, {4, 3, 2, 2}}, {250, {4, 3, 2, 2}}, {1000, {6, 4, 2, 2}}};
    for (const Case& c : cases) {
        Build({.editRuleset = [&c](BattleRuleset& rules) {
            SetRuneStat(rules, 4, "spawnCountMultiplier", c.multiplier);
            SetRuneStat(rules, 4, "duration", 1000);
        }});
        auto counts = [this](int32_t player, std::vector<int32_t> cards) {
            std::vector<int32_t> found;
            // The cast to a reference throws for a card that does not spawn at the castle, so the
            // lists passed in may only name castle troops.
            for (int32_t card : cards) found.push_back(dynamic_cast<const SpawnUnitAtCastleCardStat&>(Record(player, card)).spawnCount);
            return found;
        };
        ASSERT_TRUE(Activate(kRed, 4));
        EXPECT_EQ(counts(kRed, {52, 70, 71, 72}), c.counts) << "multiplier " << c.multiplier;
        // The four reverts are due in frame 20; each one that ends its handler has the loop's
        // walk pass over the next, which then runs in a later frame.
        RunTo(20);
        // The first and third reverts have run, for cards 52 and 71, while 70 and 72 still carry
        // the raised count.
        EXPECT_THAT(counts(kRed, {52, 70, 71, 72}), ElementsAre(3, c.counts[1], 1, c.counts[3]));
        // Frame 21 runs the revert of 70 and passes over that of 72, which is left for frame 22.
        RunTo(22);
        EXPECT_THAT(counts(kRed, {52, 70, 71, 72}), ElementsAre(3, 2, 1, 1));
    }

    // Field troops are left alone.
    Build({.editRuleset = [](BattleRuleset& rules) { SetRuneStat(rules, 4, "spawnCountMultiplier", 1000); }});
    ASSERT_TRUE(Activate(kBlue, 4));
    EXPECT_EQ(dynamic_cast<const SpawnUnitAtCastleCardStat&>(Record(kBlue, 80)).spawnCount, 6);
    // The pointer form of the cast gives null for 74 instead of throwing, which shows that this
    // card has no castle spawn count the rune could raise.
    EXPECT_EQ(dynamic_cast<const SpawnUnitAtCastleCardStat*>(&Record(kBlue, 74)), nullptr);
}

// ---- Rune 5 --------------------------------------------------------------------------------------

TEST_F(RuneInABattle, UlmogCardsCostOneLessButNeverBelowOneAndTheirUnitsRunFaster) {
    Build({.editRuleset = [](BattleRuleset& rules) {
        SetRuneStat(rules, 5, "duration", 1000);
        SetRuneStat(rules, 5, "moveSpeedMultiplierIncrease", 500);
        // Only these two units get the flag, so card 71 serves as the unaffected case. Thirteen
        // equal entries make the flag independent of the unit's level.
        for (const int32_t unit : {10, 13}) (*rules.GetUnitRule(unit)->Stats)["isUlmog"] = std::vector<int32_t>(13, 1);
        // A cost of 1 tests the lower bound: one less would be 0, and the card must stay at 1.
        rules.GetCardRule(52)->ManaCost = 1;  // unit 10
    }});
    UnitFactory& units = *context().services.unitFactory;
    // Taken before the rune is played and used again after it has ended, so a speed written into
    // this record itself would be noticed.
    const auto heavy = units.GetUnitStats(13, kRed);
    ASSERT_TRUE(heavy->movementStat);
    const int32_t baseSpeed = heavy->movementStat->movementSpeed;
    ASSERT_GT(baseSpeed, 0);

    ASSERT_TRUE(Activate(kRed, 5));
    EXPECT_EQ(Record(kRed, 72).manaCost, 4);  // unit 13, was 5
    EXPECT_EQ(Record(kRed, 52).manaCost, 1);  // unit 10, stays at 1
    EXPECT_EQ(Record(kRed, 71).manaCost, 4);  // unit 12, no ulmog
    Unit& fast = units.CreateUnit(heavy, kRed, {0, -30000});
    // 500 is an increase in thousandths, so the factor is 1500 / 1000. It shows in the created
    // unit's own modifier although the stats passed in date from before the rune.
    EXPECT_EQ(fast.unitStatsModifier->movementStat->movementSpeed, baseSpeed * 1500 / 1000);
    Unit& blue = units.CreateUnit(units.GetUnitStatForSpawn(13, kBlue, 6, 0), kBlue, {0, 30000});
    EXPECT_EQ(blue.unitStatsModifier->movementStat->movementSpeed, baseSpeed);

    RunTo(22);  // the restores and the unsubscription, due in frame 20 (see above)
    EXPECT_EQ(Record(kRed, 72).manaCost, 5);
    // Made from the same stats as the fast unit: the rune acted on units as they were created, so
    // a new one is back at the base speed.
    EXPECT_EQ(units.CreateUnit(heavy, kRed, {0, -30000}).unitStatsModifier->movementStat->movementSpeed, baseSpeed);
}

// ---- Rune 9 --------------------------------------------------------------------------------------

TEST_F(RuneInABattle, CastleReinforcementsSpawnEveryTroopCardsUnitsAtOnce) {
    Build({.editRuleset = [](BattleRuleset& rules) { SetRuneStat(rules, 9, "levelAdjustment", -2); }});
    // Filled during Activate itself, since no frame is run; the order is that of the deck's troop
    // cards.
    std::vector<std::pair<int32_t, int32_t>> spawned;  // unit id, level
    context().services.unitFactory->OnUnitSpawned.Subscribe([&spawned](Unit& unit) {
        spawned.emplace_back(unit.unitStatsModifier->unitStats->unitId, unit.unitStatsModifier->unitStats->level);
    });
    ASSERT_TRUE(Activate(kRed, 9));
    // 52 → three of unit 10, 70 → two of 11, 71 → one of 50, 72 → one of 13, at level 6 - 2.
    EXPECT_THAT(spawned, ElementsAre(std::pair{10, 4}, std::pair{10, 4}, std::pair{10, 4}, std::pair{11, 4},
                                     std::pair{11, 4}, std::pair{50, 4}, std::pair{13, 4}));
}

TEST_F(RuneInABattle, CastleReinforcementsOfTheBoostedCardComeTwoLevelsHigher) {
    Build({.editRuleset = [](BattleRuleset& rules) { SetRuneStat(rules, 9, "levelAdjustment", 0); }});
    // Card 71 is the third troop card. After three units of 52 and two of 70 its single unit is
    // the sixth, at 6 + 2 = 8.
    context().boostedCard = 71;
    std::vector<int32_t> levels;
    context().services.unitFactory->OnUnitSpawned.Subscribe(
        [&levels](Unit& unit) { levels.push_back(unit.unitStatsModifier->unitStats->level); });
    ASSERT_TRUE(Activate(kRed, 9));
    EXPECT_THAT(levels, ElementsAre(6, 6, 6, 6, 6, 8, 6));
}

TEST_F(RuneInABattle, CastleReinforcementsNeedASpawnCountOnEveryTroopCard) {
    // The bundled rules are used unchanged; the missing count surfaces as an exception instead of
    // the card being left out.
    Build();
    // Blue's 74 is a field troop: its rule has no "spawnCount".
    EXPECT_THROW(Activate(kBlue, 9), KeyNotFoundException);
}

// ---- Rune 11 -------------------------------------------------------------------------------------

TEST_F(RuneInABattle, TwoOutpostsStartDamagedWithTheirFullMaximum) {
    Build({.editRuleset = [](BattleRuleset& rules) {
        SetRuneStat(rules, 11, "levelAdjustment", 1);
        SetRuneStat(rules, 11, "currentHealthMultiplier", 500);
    }});
    std::vector<Unit*> spawned;
    context().services.unitFactory->OnUnitSpawned.Subscribe([&spawned](Unit& unit) { spawned.push_back(&unit); });
    ASSERT_TRUE(Activate(kBlue, 11));
    ASSERT_EQ(spawned.size(), 2u);
    // 2000000 + 1400000 = 3400000, so with a multiplier of 500 thousandths an outpost starts with
    // 1700000.
    const int64_t full = 2000000 + 200000 * 7;  // unit 61 at level 6 + 1
    for (Unit* unit : spawned) {
        EXPECT_EQ(unit->unitStatsModifier->unitStats->unitId, 61);
        EXPECT_EQ(unit->unitStatsModifier->lifeStat->maxHealth.Value(), full);
        EXPECT_EQ(unit->unitLife->currentLife(), full / 2);
        // The multiplier lowers the current life alone: neither the modifier's maximum nor the one
        // in the unit's stats is reduced with it.
        EXPECT_EQ(unit->unitStatsModifier->unitStats->lifeStat->maxHealth, full);
        EXPECT_EQ(unit->Position.Y, 15000);
    }
    // The two stand at the same Y on either side of X 0, the one on the positive side first.
    EXPECT_GT(spawned[0]->Position.X, 0);
    EXPECT_LT(spawned[1]->Position.X, 0);
}

// ---- Effects on the castle and towers, on the army, on the enemy --------------------------------

class RuneEffectsOnUnits : public RuneInABattle {
protected:
    // A troop of the player at its castle (alive at once), walked into play.
    Unit& Troop(int32_t player, int32_t unitId = 11) {
        Unit* spawned = nullptr;
        UnitFactory& units = *context().services.unitFactory;
        // The handler writes to a local variable through a reference, so it has to be unsubscribed
        // before the method returns; otherwise a later spawn would write to a variable that no
        // longer exists.
        const auto token = units.OnUnitSpawned.Subscribe([&spawned](Unit& unit) { spawned = &unit; });
        // The unit is announced within this call, which is why spawned can be dereferenced without
        // running a frame.
        units.SpawnUnitsAtCastle(player, units.GetUnitStatForSpawn(unitId, player, 6, 0), 1, 0);
        units.OnUnitSpawned.Unsubscribe(token);
        return *spawned;
    }
    void WalkIn(const Unit& unit) {
        // Waits for doAvoidance, taken here as the sign that the unit has finished walking in, for
        // at most 80 frames or 4000 ms. A unit already in play costs no frame.
        for (int32_t frame = 0; frame < 80 && !unit.doAvoidance; ++frame) RunTo(context().lockstepSimulation->SimulationFrame() + 1);
        // ASSERT_TRUE needs a method that returns void, and on failure it leaves only this helper.
        ASSERT_TRUE(unit.doAvoidance);
    }
    std::vector<Unit*> Fortifications(int32_t player) {
        const auto p = static_cast<std::size_t>(player);
        // Callers rely on the order: index 0 is the castle, 1 the back tower and 2 the fore tower.
        return {context().battlefield.castleUnits[p], context().battlefield.backTowerUnits[p],
                context().battlefield.foreTowerUnits[p]};
    }
    template <class T>
    std::vector<T*> Simulants() {
        std::vector<T*> found;
        // The result keeps the order of the loop's walk, which the barbed wire test relies on when
        // it takes the first entry as the wire card.
        context().lockstepSimulation->Process([&found](Lockstep::Simulation::ILockstepSimulant& simulant) {
            if (auto* typed = dynamic_cast<T*>(&simulant)) found.push_back(typed);
        });
        return found;
    }
};

TEST_F(RuneEffectsOnUnits, ProtectionAndReturnedDamageGoToTheOwnCastleAndTowersOnly) {
    Build({.editRuleset = [](BattleRuleset& rules) {
        // The two runes have different durations, 5000 and 6000, so a mix-up of their effects
        // cannot pass.
        SetRuneStat(rules, 3, "effectDuration", 5000);
        SetRuneStat(rules, 3, "damageTakenMultiplierDecrease", 400);
        SetRuneStat(rules, 13, "effectDuration", 6000);
        SetRuneStat(rules, 13, "reverseDamageMultiplier", 300);
    }});
    Unit& troop = Troop(kRed);
    RunTo(1);
    ASSERT_TRUE(Activate(kRed, 3));
    ASSERT_TRUE(Activate(kRed, 13));
    for (Unit* building : Fortifications(kRed)) {
        auto* protection = building->GetUnitEffect<ProtectionUnitEffect>();
        ASSERT_NE(protection, nullptr);
        // No frame has run since the activation, so the full time is still left.
        EXPECT_EQ(protection->millisecondsTillEffectExpires, 5000);
        EXPECT_EQ(protection->damageTakenByBuildingsMultiplierDecrease, 400);
        EXPECT_EQ(protection->damageTakenByUlmogsMultiplierDecrease, 0);
        EXPECT_EQ(protection->effectId, UnitEffectId::Protection);
        auto* reverse = building->GetUnitEffect<ReverseDamageEffect>();
        ASSERT_NE(reverse, nullptr);
        EXPECT_EQ(reverse->millisecondsTillEffectExpires, 6000);
        EXPECT_EQ(reverse->reverseDamageMultiplier, 300);
        EXPECT_EQ(reverse->unitEffectId, UnitEffectId::ReverseDamage);
    }
    // The counterexamples are the player's own troop and, on the enemy's side, the castle and the
    // fore tower.
    for (Unit* other : {&troop, Fortifications(kBlue)[0], Fortifications(kBlue)[2]}) {
        EXPECT_EQ(other->GetUnitEffect<ProtectionUnitEffect>(), nullptr);
        EXPECT_EQ(other->GetUnitEffect<ReverseDamageEffect>(), nullptr);
    }
}

TEST_F(RuneEffectsOnUnits, ArmourGoesToTheArmyThatStandsNow) {
    Build({.editRuleset = [](BattleRuleset& rules) { SetRuneStat(rules, 6, "armorPercentAdd", 250); }});
    Unit& troop = Troop(kBlue);
    Unit& enemy = Troop(kRed);
    RunTo(1);
    ASSERT_TRUE(Activate(kBlue, 6));
    auto* armor = troop.GetUnitEffect<ArmorEffect>();
    ASSERT_NE(armor, nullptr);
    EXPECT_EQ(armor->armorAddPercent, 250);
    EXPECT_EQ(enemy.GetUnitEffect<ArmorEffect>(), nullptr);
    EXPECT_EQ(Fortifications(kBlue)[0]->GetUnitEffect<ArmorEffect>(), nullptr);
    // The armour is handed out once, at the activation; a troop that arrives afterwards gets none.
    EXPECT_EQ(Troop(kBlue).GetUnitEffect<ArmorEffect>(), nullptr);  // spawned later
}

TEST_F(RuneEffectsOnUnits, BerserkReinforcementsRageWithoutImmunityWhileTheRuneLasts) {
    Build({.editRuleset = [](BattleRuleset& rules) {
        SetRuneStat(rules, 7, "duration", 1000);
        SetRuneStat(rules, 7, "effectDuration", 4000);
        SetRuneStat(rules, 7, "damageMultiplierIncrease", 300);
    }});
    // Played before either troop exists: the effect reaches a troop of this player when it spawns.
    ASSERT_TRUE(Activate(kRed, 7));
    Unit& early = Troop(kRed);
    Unit& enemy = Troop(kBlue);
    auto* rage = early.GetUnitEffect<BerserkUnitEffect>();
    ASSERT_NE(rage, nullptr);
    // A troop has its own 4000 ms, independent of the 1000 ms during which the rune hands the
    // effect out.
    EXPECT_EQ(rage->millisecondsTillEffectExpires, 4000);
    EXPECT_EQ(early.currentDamageDealtMultiplier, 1300);
    EXPECT_FALSE(dynamic_cast<LifeHandler&>(*early.unitLife).isDamageImmune());
    EXPECT_EQ(enemy.GetUnitEffect<BerserkUnitEffect>(), nullptr);
    // The rune's 1000 ms end in frame 20; one frame later a new troop no longer gets the effect.
    RunTo(21);
    EXPECT_EQ(Troop(kRed).GetUnitEffect<BerserkUnitEffect>(), nullptr);
}

TEST_F(RuneEffectsOnUnits, ConfusionStrikesTheEnemysTroopsAndItsDamageStaysLower) {
    Build({.editRuleset = [](BattleRuleset& rules) {
        SetRuneStat(rules, 12, "effectDuration", 500);
        SetRuneStat(rules, 12, "damageMultiplierDecrease", 250);
    }});
    Unit& enemy = Troop(kBlue);
    Unit& own = Troop(kRed);
    RunTo(1);
    ASSERT_TRUE(Activate(kRed, 12));
    EXPECT_NE(enemy.GetUnitEffect<ConfusionUnitEffect>(), nullptr);
    // In thousandths: 1000 - 250 = 750.
    EXPECT_EQ(enemy.currentDamageDealtMultiplier, 750);
    EXPECT_EQ(own.GetUnitEffect<ConfusionUnitEffect>(), nullptr);
    EXPECT_EQ(Fortifications(kBlue)[0]->GetUnitEffect<ConfusionUnitEffect>(), nullptr);
    // Frame 40 is well past the effect's 500 ms, which are 10 frames: the reduction is not taken
    // back when that time is over.
    RunTo(40);
    EXPECT_EQ(enemy.currentDamageDealtMultiplier, 750);
}

TEST_F(RuneEffectsOnUnits, WinterTicksKeepOneEffectOnEachEnemyAndHurtItEveryTick) {
    Build({.editRuleset = [](BattleRuleset& rules) {
        SetRuneStat(rules, 14, "duration", 3500);
        SetRuneStat(rules, 14, "tickDuration", 1000);
        SetRuneStat(rules, 14, "damagePerTick", 10000);
        SetRuneStat(rules, 14, "damageIncrease", 500);
    }});
    Unit& enemy = Troop(kBlue);
    WalkIn(enemy);
    // The number of frames spent walking in is not fixed, so the ticks are measured from this
    // frame.
    const int64_t start = context().lockstepSimulation->SimulationFrame();
    const int64_t full = enemy.unitLife->currentLife();
    ASSERT_TRUE(Activate(kRed, 14));
    std::vector<int64_t> hurtFrames;
    std::vector<int64_t> timesLeft;
    int64_t life = full;
    // 100 frames are 5000 ms. Ticks of 1000 ms fall in frames 20, 40 and 60; the next would come
    // at 4000 ms, past the duration of 3500 ms, and the longer run shows that it does not.
    for (int64_t frame = start + 1; frame <= start + 100; ++frame) {
        RunTo(frame);
        if (enemy.unitLife->currentLife() != life) {
            hurtFrames.push_back(frame - start);
            timesLeft.push_back(enemy.GetUnitEffect<RussianWinterUnitEffect>()->millisecondsTillEffectExpires);
            // A tick renews the effect instead of adding another: the count stays at one, and the
            // time left is 2000 again after each tick, not a growing sum.
            EXPECT_EQ(enemy.GetUnitEffects<RussianWinterUnitEffect>().size(), 1u);
        }
        life = enemy.unitLife->currentLife();
    }
    // Level 6: 1000 grown six times is 1771; 10000 x 1.771 x 1.5 = 26565 a tick.
    EXPECT_THAT(hurtFrames, ElementsAre(20, 40, 60));
    EXPECT_THAT(timesLeft, ElementsAre(2000, 2000, 2000));
    EXPECT_EQ(full - enemy.unitLife->currentLife(), 3 * 26565);
}

TEST_F(RuneEffectsOnUnits, BombRainsStrikeBetweenTheStartAndTheEndOfTheirDuration) {
    struct Case {
        int32_t rune;
        int32_t interval;
        std::vector<int64_t> strikeFrames;  // the frames in which a new bomb takes part
    };
    // The first cast comes one interval in, and its bomb takes part one frame later: 2000 ms is 40
    // frames, hence 41. The number of strikes fits duration / interval - 1 in whole numbers: 10000
    // / 2000 gives 5 - 1 = 4, 10000 / 2500 gives 4 - 1 = 3, and 10000 / 6000 gives 1 - 1 = 0
    // although the interval is shorter than the duration. A negative interval gives no strikes.
    const std::vector<Case> cases = {{8, 2000, {41, 81, 121, 161}}, {8, 6000, {}}, {16, 2500, {51, 101, 151}}, {16, -2000, {}}};
    for (const Case& c : cases) {
        Build({.editRuleset = [&c](BattleRuleset& rules) {
            SetRuneStat(rules, c.rune, "duration", 10000);
            SetRuneStat(rules, c.rune, "castInterval", c.interval);
        }});
        ASSERT_TRUE(Activate(kRed, c.rune));
        std::vector<int64_t> strikes;
        std::size_t bombs = 0;
        for (int64_t frame = 1; frame <= 220; ++frame) {
            RunTo(frame);
            const std::size_t now = c.rune == 8 ? Simulants<FireBombCard>().size() : Simulants<DiveBombCard>().size();
            // Only a rise in the number is a strike; a fall means that bombs have left the loop.
            if (now > bombs) strikes.push_back(frame);
            bombs = now;
        }
        EXPECT_EQ(strikes, c.strikeFrames) << "rune " << c.rune << " interval " << c.interval;
    }
}

TEST_F(RuneEffectsOnUnits, AWireLineOnTheOpponentsZoneAndParatroopersAtRandomPoints) {
    Build({.editRuleset = [](BattleRuleset& rules) {
        SetRuneStat(rules, 10, "barbedWireCount", 5);
        SetRuneStat(rules, 15, "troopSpawns", 2);
        SetRuneStat(rules, 15, "unitsPerSpawn", 3);
    }});
    std::vector<int32_t> spawned;
    context().services.unitFactory->OnUnitSpawned.Subscribe(
        [&spawned](Unit& unit) { spawned.push_back(unit.unitStatsModifier->unitStats->unitId); });
    ASSERT_TRUE(Activate(kBlue, 10));
    ASSERT_TRUE(Activate(kRed, 15));
    RunTo(1);
    const auto spells = Simulants<SpawnMultiUnitsCard>();
    ASSERT_EQ(spells.size(), 3u);
    // Blue played the wire, so its card lies on red's start line at Y -45000.
    EXPECT_EQ(spells[0]->position, Vector2Fixed(0, -45000));
    EXPECT_EQ(spells[0]->ownerIndex(), kBlue);
    for (const SpawnMultiUnitsCard* drop : {spells[1], spells[2]}) {
        const auto& stats = dynamic_cast<const SpawnMultiUnitsCardStat&>(*drop->cardStats);
        EXPECT_EQ(stats.spellId, 77);
        EXPECT_EQ(stats.unitId, 49);
        EXPECT_EQ(stats.unitsPerSpawn, 3);
        // The X is random, so only its bound of 9000 to either side can be checked.
        EXPECT_LE(std::abs(drop->position.X), 9000);
    }
    RunTo(120);
    // Five of unit 54 come from the single wire card, and 2 drops x 3 units give six of unit 49.
    EXPECT_EQ(std::count(spawned.begin(), spawned.end(), 54), 5);
    EXPECT_EQ(std::count(spawned.begin(), spawned.end(), 49), 6);
}

TEST_F(RuneEffectsOnUnits, IntervalsAndTicksThatCannotRepeatAreRuleErrors) {
    struct Case {
        int32_t rune;
        std::string key;
        int32_t value;
    };
    // Zero is refused for all the stats listed. A negative tickDuration is refused as well,
    // whereas a negative castInterval is accepted and simply gives no strikes, as the bomb rain
    // test shows.
    const std::vector<Case> cases = {{8, "castInterval", 0}, {16, "castInterval", 0}, {14, "tickDuration", 0},
                                     {14, "tickDuration", -1000}};
    for (const Case& c : cases) {
        Build({.editRuleset = [&c](BattleRuleset& rules) { SetRuneStat(rules, c.rune, c.key, c.value); }});
        const std::size_t objects = context().SpawnedObjectCount();
        EXPECT_THROW(Activate(kRed, c.rune), ArgumentOutOfRangeException) << c.rune << " " << c.key;
        EXPECT_EQ(context().SpawnedObjectCount(), objects);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
