// Every spell id plays its spell class; each plays in whole battles without a bad state and
// the same way twice; the propaganda spell, which no card plays, on its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/spells/artillery_barrage_card.h"
#include "battle/simulation/spells/bomb_cards.h"
#include "battle/simulation/spells/capture_point_cards.h"
#include "battle/simulation/spells/carpet_bomb_card.h"
#include "battle/simulation/spells/foxhole_card.h"
#include "battle/simulation/spells/propaganda_card.h"
#include "battle/simulation/spells/rocket_strike_card.h"
#include "battle/simulation/spells/spawn_multi_units_card.h"
#include "battle/simulation/spells/strafing_run_card.h"
#include "battle/simulation/spells/unit_effect_spells.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/simulation/tests/support/card_test_support.h"
#include "battle/simulation/tests/support/headless_battle.h"
#include "battle/simulation/z83_card_implementation.h"
#include "battle/units/effects/control_effects.h"
#include "battle/units/unit_factory.h"
#include "lockstep/math/random_system.h"
#include "rules/battle_ruleset.h"
#include "rules/cards.h"
#include "rules/player_profile.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Math::Vector2Fixed;
using Testing::BattleEnd;
using Testing::BuiltBattle;
using Testing::HeadlessBattle;
using Testing::HeadlessPlayer;
using Testing::MakeCardRule;
using Testing::RecordingSpellVisualizerFactory;
using ::testing::IsSupersetOf;

// Succeeds for T and for classes derived from it, and gives false for a null spell. Each
// instantiation has the same signature, which lets a plain function pointer in the table stand for
// a different class per row.
template <class T>
bool Is(const Spell* spell) {
    return dynamic_cast<const T*>(spell) != nullptr;
}

struct SpellRow {
    int32_t cardId;
    bool (*isItsClass)(const Spell*);
};

// Several ids share a class, for example six ids for SpawnMultiUnitsCard. The order matters too:
// the whole-battle test cuts its decks out of this table by position, so a new or moved row
// changes which spells meet in which battle.
const std::vector<SpellRow> kSpellTable{
    {67, &Is<SpawnMultiUnitsCard>},      {77, &Is<SpawnMultiUnitsCard>},     {78, &Is<SpawnMultiUnitsCard>},
    {89, &Is<SpawnMultiUnitsCard>},      {90, &Is<SpawnMultiUnitsCard>},     {122, &Is<SpawnMultiUnitsCard>},
    {75, &Is<ArtilleryBarrageCard>},     {83, &Is<ArtilleryBarrageCard>},    {76, &Is<StrafingRunCard>},
    {82, &Is<FireBombCard>},             {96, &Is<SpawnOnCapturePointCard>}, {119, &Is<SpawnOnCapturePointCard>},
    {101, &Is<HasteCard>},               {102, &Is<FortifyCapturePointCard>}, {105, &Is<RocketStrikeCard>},
    {106, &Is<CarpetBombCard>},          {107, &Is<LastStandCard>},          {110, &Is<DiveBombCard>},
    {121, &Is<DiveBombCard>},            {113, &Is<BunkerRocketsCard>},      {116, &Is<WhitePhosphorousCard>},
    {117, &Is<FoxholeCard>},
};

TEST(SpellDispatch, EverySpellOfTheBundledRulesStartsItsOwnClassWithItsRecord) {
    BuiltBattle battle;
    RecordingSpellVisualizerFactory visuals;
    // The recording factory has to be in place before the first card is played, since the checks
    // below read the spells it has noted.
    battle.context.services.spellVisualizerFactory = &visuals;
    Z83CardImplementation cards;
    CardFactory& factory = *battle.context.battleServices.cardFactory;
    for (const SpellRow& row : kSpellTable) {
        SCOPED_TRACE("card " + std::to_string(row.cardId));
        const auto* rule = battle.context.ruleset->GetCardRule(row.cardId);
        // An assertion rather than an expectation, because the rule is dereferenced right after
        // it.
        ASSERT_NE(rule, nullptr) << "the bundled rules have no card " << row.cardId;
        cards.InitializeForCard(battle.context, 0, *rule, 6);
        // Comparing the count before and after proves that this card started exactly one spell, so
        // back() below is the spell of this row and not one left from the row before.
        const size_t before = visuals.spells.size();
        // Far from every unit and tower, so that no effect lands on anyone.
        cards.PlayCard(battle.context, 0, row.cardId, {-25000, 0});
        ASSERT_EQ(visuals.spells.size(), before + 1);
        EXPECT_TRUE(row.isItsClass(visuals.spells.back()));
        // The spell has to carry the record that the card factory holds for player 0 and this id,
        // which InitializeForCard set up above.
        EXPECT_EQ(visuals.spells.back()->cardStats, factory.GetCardStat(0, row.cardId));
        EXPECT_EQ(visuals.cardIds.back(), row.cardId);
    }
    // They all run to their end.
    for (int i = 0; i < 400; ++i) battle.context.lockstepSimulation->SimulateOneFrame();
    // A null visualization marks a spell that has left. The pointers are read after the spells
    // have ended, so this check relies on the simulation keeping the ended objects alive.
    for (const Spell* spell : visuals.spells) EXPECT_EQ(spell->visualization, nullptr);
}

std::vector<SharedDataDefinitions::PublicCard> Deck(const std::vector<int32_t>& ids) {
    std::vector<SharedDataDefinitions::PublicCard> deck;
    for (int32_t id : ids) deck.push_back({.CardId = id, .Level = 6});
    return deck;
}

// Holds copies of what a run produced, so that two runs can be compared after their battles are
// destroyed.
struct SpellBattle {
    std::vector<uint64_t> hashes;
    std::set<int32_t> played;
    BattleEnd end = BattleEnd::NotEnded;
    std::string badState;
};

// Red is the deck of player 0 and blue that of player 1. Both sides use the same kind of player
// but neighbouring bot seeds, for example 3 and 4 for seed 3. The same arguments must give the
// same battle, as the caller compares two such runs.
SpellBattle PlaySpellBattle(uint32_t seed, HeadlessPlayer player, const std::vector<int32_t>& red,
                            const std::vector<int32_t>& blue) {
    HeadlessBattle battle({.seed = seed,
                           .players = {player, player},
                           .botSeeds = {seed, seed + 1},
                           .editProfiles = [&](auto& profiles) {
                               profiles[0].ActiveDeck->SpellCards = Deck(red);
                               profiles[1].ActiveDeck->SpellCards = Deck(blue);
                           }});
    RecordingSpellVisualizerFactory visuals;
    battle.context().services.spellVisualizerFactory = &visuals;
    const auto& result = battle.Run();
    // The initializers follow the order of the fields in SpellBattle. Building a set from the
    // recorded ids drops repeats, so played tells which spells were cast by either side, not how
    // often.
    SpellBattle run{result.turnHashes, {visuals.cardIds.begin(), visuals.cardIds.end()}, result.end,
                    result.badStateMessage};
    // The factory is declared after the battle and is therefore destroyed before it. Clearing the
    // pointer keeps the battle from holding a dangling one while it is torn down.
    battle.context().services.spellVisualizerFactory = nullptr;
    return run;
}

TEST(SpellDispatch, EverySpellPlaysInWholeBattlesWithoutABadStateAndTheSameWayTwice) {
    struct Decks {
        uint32_t seed;
        HeadlessPlayer player;
        std::vector<int32_t> red, blue;
    };
    std::vector<int32_t> available;
    for (const SpellRow& row : kSpellTable) available.push_back(row.cardId);
    // Guards the cuts below, which take positions 0 to 7, 8 to 15 and 16 to 21. A new row stops
    // the test here until the decks are laid out again.
    ASSERT_EQ(available.size(), 22u);
    const std::vector<int32_t> first(available.begin(), available.begin() + 8);
    const std::vector<int32_t> second(available.begin() + 8, available.begin() + 16);
    std::vector<int32_t> third(available.begin() + 16, available.end());
    // The last cut has only six ids; two from the first deck bring it to eight like the others.
    third.insert(third.end(), {75, 83});
    std::set<int32_t> played;
    // Each deck takes part in two of the three battles, against a different deck each time, so
    // every spell gets more than one chance to be cast.
    for (const Decks& decks : std::vector<Decks>{{3, HeadlessPlayer::Scripted, first, second},
                                                 {4, HeadlessPlayer::Scripted, third, first},
                                                 {5, HeadlessPlayer::SmartyPants, second, third}}) {
        SCOPED_TRACE("seed " + std::to_string(decks.seed));
        const SpellBattle once = PlaySpellBattle(decks.seed, decks.player, decks.red, decks.blue);
        EXPECT_NE(once.end, BattleEnd::BadState) << once.badState;
        EXPECT_NE(once.end, BattleEnd::NotEnded);
        const SpellBattle twice = PlaySpellBattle(decks.seed, decks.player, decks.red, decks.blue);
        // The hashes are taken per turn, so runs that drift apart for a while, or differ in
        // length, fail even if they end alike.
        EXPECT_EQ(once.hashes, twice.hashes);
        EXPECT_EQ(once.played, twice.played);
        played.insert(once.played.begin(), once.played.end());
    }
    // Having a card in the deck does not mean it was played. The union over the three battles
    // shows that each id in the table was really cast at least once; further ids are allowed.
    EXPECT_THAT(played, IsSupersetOf(available));
}

// ---- Propaganda ----------------------------------------------------------------------------

using Stats = std::vector<std::pair<std::string, int32_t>>;

// The travel is 5000 per second for 2000 ms, a way of 10000, or 250 per frame. The angle offset
// and the tick are left to the caller because they decide the direction and how often the circle
// takes effect.
Stats PropagandaStats(int32_t maxAngleOffset, int32_t tickDuration = 500) {
    return {{"effectDuration", 3000}, {"spellRadius", 2000}, {"canTargetBuildings", 1}, {"canTargetTroops", 1},
            {"canTargetUlmogs", 1},   {"canTargetAllies", 0}, {"canTargetEnemies", 1},  {"affectsFlyingUnits", 0},
            {"moveDuration", 2000},   {"moveSpeed", 5000},   {"tickDuration", tickDuration},
            {"tickDelayDuration", 77}, {"maxAngleOffset", maxAngleOffset}};
}

// Does by hand what playing a card would do: fill the record from a rule, spawn the spell, then
// hand it the record. The record has to be initialized before the spell, which reads its stats.
// The spell is spawned through the context, so the returned reference must not outlive the battle.
PropagandaCard& CastPropaganda(GameSimulationContext& context, int32_t player, Vector2Fixed at, const Stats& stats) {
    auto record = std::make_shared<PropagandaCardStat>();
    record->Initialize(MakeCardRule(999, stats), player, 0);
    auto& spell = context.Spawn<PropagandaCard>();
    spell.Initialize(context, player, at, record);
    return spell;
}

TEST(Propaganda, TheCircleStartsHalfItsTravelBehindAndSweepsAlongPlusXWithoutAnOffset) {
    BuiltBattle battle;
    auto& spell = CastPropaganda(battle.context, 1, {0, 10000}, PropagandaStats(0));
    EXPECT_EQ(spell.attackAngle, 0);
    EXPECT_EQ(spell.moveVector, Vector2Fixed(1000, 0));
    EXPECT_EQ(spell.halfTotalMoveDist, 5000);
    EXPECT_EQ(spell.centerPoint, Vector2Fixed(-5000, 10000));
    // 41 frames of travel at 250 per frame (times 0 to 2000), then the frame that ends it.
    for (int i = 0; i < 45; ++i) battle.context.lockstepSimulation->SimulateOneFrame();
    // Times 0 and 2000 both count, which makes 41 steps instead of 40: the circle stops at X 5250,
    // one step past the mirrored end at 5000. The other frames of the 45 no longer move it.
    EXPECT_EQ(spell.centerPoint, Vector2Fixed(-5000 + 41 * 250, 10000));
}

TEST(Propaganda, ARandomOffsetIsAWholeDegreeWithinTheLimitBroughtIntoAFullTurn) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        BuiltBattle battle({.seed = seed});
        // Seeding again after the battle is built discards whatever the setup drew, so the spell's
        // draw is the first one after the seed, just as it is for the expected generator.
        battle.context.services.randomSystem->init_genrand(seed);
        Lockstep::Math::RandomSystem expected;
        expected.init_genrand(seed);
        // The remainder is taken while the value is still unsigned, so large draws do not turn
        // negative. It gives -30 to 29; a draw of -30, for example, becomes an angle of 330 below.
        const int32_t drawn = static_cast<int32_t>(expected.genrand_int32() % 60u) - 30;
        auto& spell = CastPropaganda(battle.context, 0, {}, PropagandaStats(30));
        EXPECT_EQ(spell.attackAngle, drawn < 0 ? drawn + 360 : drawn) << seed;
    }
}

TEST(Propaganda, EnemyTroopsInTheCircleAreFrightenedAndALongerFearIsKept) {
    BuiltBattle battle({.seed = 9});
    UnitFactory& units = *battle.context.services.unitFactory;
    // The circle cast below starts at (-5000, 10000) with a radius of 2000. The troop stands at
    // its centre, the second unit about 1118 away and the ally 1000 away, so distance rules out
    // none of them.
    Unit& troop = units.SpawnUnitOnFieldUnrestricted(1, 10, {-5000, 10000});
    Unit& longAfraid = units.SpawnUnitOnFieldUnrestricted(1, 10, {-4500, 11000});
    Unit& ally = units.SpawnUnitOnFieldUnrestricted(0, 10, {-5000, 9000});
    for (int i = 0; i < 3; ++i) battle.context.lockstepSimulation->SimulateOneFrame();
    longAfraid.AddEffect(battle.context.Spawn<FearEffect>(20000));
    CastPropaganda(battle.context, 0, {0, 10000}, PropagandaStats(0, 0));  // a tick of 0: every frame
    battle.context.lockstepSimulation->SimulateOneFrame();
    battle.context.lockstepSimulation->SimulateOneFrame();
    ASSERT_NE(troop.GetUnitEffect<FearEffect>(), nullptr);
    EXPECT_GT(troop.GetUnitEffect<FearEffect>()->millisecondsTillEffectExpires, 2900);
    // The spell's own fear lasts 3000, so a value above 19000 can only be the earlier effect of
    // 20000, neither replaced nor shortened.
    EXPECT_GT(longAfraid.GetUnitEffect<FearEffect>()->millisecondsTillEffectExpires, 19000);
    EXPECT_EQ(ally.GetUnitEffect<FearEffect>(), nullptr);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
