// The computer opponent's choices: what it picks, how it aims, and that it acts only
// through its forwarder with its own generator.

#include <gtest/gtest.h>

#include <map>

#include "battle/simulation/bots/bot_base.h"
#include "battle/simulation/tests/bot_test_battle.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using Lockstep::Math::Vector2Fixed;
using NextActionType = BotBase::NextActionType;
using TestBot = FixedCardsBot<BotBase>;

// Every test gets its own battle, with the bot playing side 1, whose castle stands at Y 70000. The
// member c refers into b, so b has to be declared first.
class BotBaseTest : public ::testing::Test {
protected:
    BotTestBattle b;
    GameSimulationContext& c = b.battle.context;
    RecordingForwarder forwarder{1};
};

TEST_F(BotBaseTest, WithoutOwnUnitsEveryPickDeploysATroop) {
    TestBot bot(c, forwarder, 7);
    for (int i = 0; i < 200; ++i) {
        // The index is reset to -1 so that a pick which leaves it alone fails the range check
        // below, instead of passing on the last round's value.
        bot.nextActionIndex = -1;
        bot.PickNextAction();
        ASSERT_EQ(bot.nextActionType, NextActionType::Warrior);
        ASSERT_GE(bot.nextActionIndex, 0);
        ASSERT_LT(bot.nextActionIndex, 4);
        ASSERT_EQ(bot.nextActionCardId, c.battleServices.deckDealer->GetUnitInSlot(1, bot.nextActionIndex));
    }
}

// Ten own units are enough to bring spells into play; with none, the choice is always a troop.
TEST_F(BotBaseTest, WithTenUnitsTroopOrSpellIsACoinFlip) {
    for (int i = 0; i < 10; ++i) b.MakeUnit({1, {0, 30000}});
    TestBot bot(c, forwarder, 11);
    std::map<NextActionType, int> counts;
    for (int i = 0; i < 1000; ++i) {
        bot.PickNextAction();
        ++counts[bot.nextActionType];
    }
    // AIGimpLevel 0: ulmog-rarity spells are accepted, so no retries skew the flip.
    EXPECT_GT(counts[NextActionType::Warrior], 420);
    // A fair flip gives about 500 of each in 1000 picks with a standard deviation near 16, so 420
    // lies about five deviations below the mean.
    EXPECT_GT(counts[NextActionType::Card], 420);
}

TEST_F(BotBaseTest, StrictestBotWithOnlyUlmogSpellsGivesUpAndKeepsTheManaNeeded) {
    for (int i = 0; i < 10; ++i) b.MakeUnit({1, {0, 30000}});
    std::vector<int32_t> troops{1, 2, 3, 1};
    std::vector<int32_t> ulmogSpells{13, 13, 13, 13};
    // Card 13 is the one card of ulmog rarity in the rules, and it fills every spell slot, so a
    // strict bot that lands on the spell side cannot find an acceptable card by trying another
    // slot.
    c.battleServices.deckDealer->SetHandForTutorial(1, troops, ulmogSpells);
    int gaveUp = 0;
    for (uint32_t seed = 0; seed < 300; ++seed) {
        TestBot bot(c, forwarder, seed);
        bot.AIGimpLevel = 5;
        // 77 is a marker that no pick is expected to produce. Finding it afterwards shows that the
        // bot gave up before writing the mana needed.
        bot.nextActionManaNeeded = 77;
        bot.PickNextAction();
        if (bot.nextActionType == NextActionType::Card) {
            // Six failed tries: the last card stays chosen, the mana needed untouched.
            ++gaveUp;
            EXPECT_EQ(bot.nextActionCardId, 13);
            EXPECT_EQ(bot.nextActionManaNeeded, 77);
        } else {
            EXPECT_NE(bot.nextActionManaNeeded, 77);
            // The mana needed may be higher than the card's cost but never lower, or the bot would
            // act before it could pay.
            EXPECT_GE(bot.nextActionManaNeeded, c.ruleset->GetCardRule(bot.nextActionCardId)->ManaCost);
        }
    }
    // 1 in 64 gives up.
    EXPECT_GT(gaveUp, 0);
    // Giving up takes six flips in a row on the spell side: (1/2)^6 = 1/64, or about 5 of the 300
    // seeds. The bounds are wide enough to leave room around that.
    EXPECT_LT(gaveUp, 20);
}

TEST_F(BotBaseTest, AtTheUlmogLimitATroopThatSpawnsOneIsSkipped) {
    // The spec is tracked, so this unit also raises the tracker's ulmog count for side 1 to one.
    // Card 4 would add another through unit 104.
    b.MakeUnit({1, {0, 30000}, 1000, 1000, false, true});  // one ulmog = MaxBotUlmogs
    int picks = 0;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        TestBot bot(c, forwarder, seed);
        bot.PickNextAction();
        if (bot.nextActionType != NextActionType::Warrior) continue;
        ++picks;
        EXPECT_NE(bot.nextActionCardId, 4) << "seed " << seed;
        // After skipping a slot the bot must move index and card id together, since the index is
        // what gets sent and the id is what was judged.
        EXPECT_EQ(bot.nextActionCardId, c.battleServices.deckDealer->GetUnitInSlot(1, bot.nextActionIndex));
    }
    // Spell picks are passed over above, so this makes sure that enough troop picks were really
    // checked.
    EXPECT_GT(picks, 100);

    // When every slot spawns one, the first slot chosen stands.
    std::vector<int32_t> allUlmogs{4, 4, 4, 4};
    std::vector<int32_t> spells{11, 12, 14};
    c.battleServices.deckDealer->SetHandForTutorial(1, allUlmogs, spells);
    TestBot bot(c, forwarder, 3);
    bot.PickNextAction();
    // With a single own unit the pick may also be a spell, so the card is compared only when a
    // troop was chosen.
    if (bot.nextActionType == NextActionType::Warrior) {
        EXPECT_EQ(bot.nextActionCardId, 4);
    }
}

TEST_F(BotBaseTest, TroopIsDeployedThroughTheForwarderAndTheNextActionWaits) {
    TestBot bot(c, forwarder, 5);
    bot.nextActionType = NextActionType::Warrior;
    bot.nextActionIndex = 2;
    // A zero range takes the random part out of the wait, which lets the next frame be checked
    // exactly.
    bot.millisecondExtraWaitRange = 0;
    bot.millisecondExtraGimpWait = 7500;
    // Ten frames pass first, so that the wait is seen to count from the current frame and not from
    // the battle's start.
    b.RunFrames(10, b.battle.loop);
    bot.DoNextAction();
    ASSERT_EQ(forwarder.sent.size(), 1u);
    EXPECT_FALSE(forwarder.sent[0].card);
    EXPECT_EQ(forwarder.sent[0].slot, 2);
    EXPECT_EQ(bot.nextActionIndex, -1);
    // The wait is 7700 ms, which is 154 frames of 50 ms, so the next action is due at frame 164.
    EXPECT_EQ(bot.nextActionSimulationFrame, 10 + (7500 + 200) / 50);
}

TEST_F(BotBaseTest, SpellWithoutTargetIsNotCastAndTheChoiceIsCleared) {
    TestBot bot(c, forwarder, 5);
    bot.nextActionType = NextActionType::Card;
    bot.nextActionIndex = 0;  // card 11, Hurt; the enemy has no troops
    // 42 is a marker. A spell that was not cast must leave the waiting time as it was, unlike the
    // deployed troop above, which moves it on.
    bot.nextActionSimulationFrame = 42;
    bot.DoNextAction();
    EXPECT_TRUE(forwarder.sent.empty());
    EXPECT_EQ(bot.nextActionIndex, -1);
    EXPECT_EQ(bot.nextActionSimulationFrame, 42);
}

TEST_F(BotBaseTest, AttackerOfTheBotsUlmogInItsSwingIsTwiceAsLikelyATarget) {
    Unit& ulmog = b.MakeUnit({1, {0, 10000}, 1000, 1000, false, true});
    Unit& swinging = b.MakeUnit({0, {-6000, 0}});
    Unit& approaching = b.MakeUnit({0, {6000, 0}});
    // Both enemies aim at the same ulmog and differ only in phase, so any difference in how often
    // they are hit comes from the swing.
    BotTestBattle::Attack(swinging).target = &ulmog;
    BotTestBattle::Attack(swinging).phase = AttackPhase::StartingAttack;
    BotTestBattle::Attack(approaching).target = &ulmog;
    BotTestBattle::Attack(approaching).phase = AttackPhase::ApproachingTarget;

    // The attackers stand at X -6000 and 6000, far more than the aim's spread in X, so the sign of
    // the sent position tells which one was chosen.
    int left = 0;
    int right = 0;
    // A new bot for each seed makes every sample a first draw, and clearing the record keeps one
    // command per round.
    for (uint32_t seed = 0; seed < 900; ++seed) {
        forwarder.sent.clear();
        TestBot bot(c, forwarder, seed);
        bot.nextActionType = NextActionType::Card;
        bot.nextActionIndex = 0;
        bot.DoNextAction();
        ASSERT_EQ(forwarder.sent.size(), 1u);
        EXPECT_TRUE(forwarder.sent[0].card);
        (forwarder.sent[0].position.X < 0 ? left : right) += 1;
    }
    // Weights of 2 to 1 give the swinging unit 2/3 of the casts. Over 900 seeds the standard
    // deviation is about 0.016, so 0.06 allows nearly four of them.
    EXPECT_NEAR(static_cast<double>(left) / (left + right), 2.0 / 3.0, 0.06);
}

TEST_F(BotBaseTest, AimIsTheTargetsExtrapolatedPositionWithATierDependentSpread) {
    Unit& enemy = b.MakeUnit({0, {2000, -10000}});
    // Velocity counts per second: 300 ms at (1000, 2000) adds (300, 600), which takes (2000,
    // -10000) to (2300, -9400).
    enemy.Velocity = Vector2Fixed(1000, 2000);
    TestBot bot(c, forwarder, 1);
    // gameActionFrameOffset 6 frames = 300 ms ahead.
    EXPECT_EQ(bot.ExtrapolateUnitPosition(enemy), Vector2Fixed(2300, -9400));
    for (int i = 0; i < 100; ++i) {
        forwarder.sent.clear();
        bot.nextActionType = NextActionType::Card;
        bot.nextActionIndex = 1;
        bot.DoNextAction();
        ASSERT_EQ(forwarder.sent.size(), 1u);
        // Display tier 4: k = 5, X within +-500, Y within +-2000.
        const Vector2Fixed p = forwarder.sent[0].position;
        EXPECT_GE(p.X, 2300 - 500);
        // The spread is half open: the lowest offset can occur, the highest cannot.
        EXPECT_LT(p.X, 2300 + 500);
        EXPECT_GE(p.Y, -9400 - 2000);
        EXPECT_LT(p.Y, -9400 + 2000);
    }
    // The restriction is asked for the enemy castle first, then for the aim.
    ASSERT_GE(bot.restricted.size(), 2u);
    // The log grows over all casts, so entry 0 belongs to the first one. The castle's position
    // must arrive there without any spread.
    EXPECT_EQ(bot.restricted[0].second, c.battlefield.castleUnits[0]->Position);
}

TEST_F(BotBaseTest, CastableMeansShortOfTheLimitSeenFromTheBotsSide) {
    Unit& unit = b.MakeUnit({0, {0, 5000}});
    RecordingForwarder red{0};
    TestBot blueBot(c, forwarder, 1);
    TestBot redBot(c, red, 1);
    // The first argument is the limit. Side 1 lives at positive Y, so a unit at 5000 is short of a
    // limit at 4999; for side 0 the direction flips and the limit must be 5001. Standing exactly
    // on the limit counts as out of range for both.
    EXPECT_TRUE(blueBot.UnitInCastableRange({0, 4999}, unit));
    EXPECT_FALSE(blueBot.UnitInCastableRange({0, 5000}, unit));
    EXPECT_TRUE(redBot.UnitInCastableRange({0, 5001}, unit));
    EXPECT_FALSE(redBot.UnitInCastableRange({0, 5000}, unit));
}

TEST_F(BotBaseTest, SafeAreaIsTheCastleLineAtEitherSide) {
    TestBot bot(c, forwarder, 9);
    std::map<int64_t, int> xs;
    for (int i = 0; i < 100; ++i) {
        const BotBase::SpellTarget target = bot.FindBuildingSafeArea({});
        ASSERT_EQ(target.targetUnit, c.battlefield.castleUnits[1]);
        EXPECT_EQ(target.position.Y, 70000);
        ++xs[target.position.X];
    }
    // Two distinct X values in 100 draws mean that no spread is added. The size is checked before
    // the lookups below, because operator[] would insert a missing key.
    EXPECT_EQ(xs.size(), 2u);
    EXPECT_GT(xs[80000], 0);
    EXPECT_GT(xs[10000], 0);
    // Only the score's count changes here while the castle and towers still stand, so the count
    // alone is enough to withdraw the area.
    c.score.towerCounts[1] = 0;
    EXPECT_EQ(bot.FindBuildingSafeArea({}).targetUnit, nullptr);
}

TEST_F(BotBaseTest, HealPrefersWoundedUlmogsAndSkipsTheHealthy) {
    Unit& wounded = b.MakeUnit({1, {0, 30000}, 400, 1000});
    Unit& woundedUlmog = b.MakeUnit({1, {0, 30000}, 300, 1000, false, true});
    b.MakeUnit({1, {0, 30000}, 900, 1000, false, true});  // healthy ulmog
    TestBot bot(c, forwarder, 2);
    // The search is repeated because it may draw at random; one lucky hit would not show a
    // preference.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(bot.FindUnitToHeal({0, -70000}).targetUnit, &woundedUlmog);
    // At 800 of 1000 the ulmog counts as healthy, while 400 of 1000 still counts as wounded, so
    // the ordinary unit becomes the target.
    BotTestBattle::Life(woundedUlmog).life = 800;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(bot.FindUnitToHeal({0, -70000}).targetUnit, &wounded);
}

TEST_F(BotBaseTest, BunkerAndDefenceFollowTheTowersLeft) {
    TestBot bot(c, forwarder, 2);
    EXPECT_EQ(bot.FindBunkerToBuff({}).targetUnit, c.battlefield.foreTowerUnits[1]);
    const BotBase::SpellTarget defence = bot.FindBuildingDefenseArea({});
    EXPECT_EQ(defence.targetUnit, c.battlefield.castleUnits[1]);
    // Side 1 faces falling Y, so subtracting the radius puts the area at the edge of the fore
    // tower that looks towards the enemy.
    EXPECT_EQ(defence.position.Y,
              c.battlefield.foreTowerUnits[1]->Position.Y - c.battlefield.foreTowerUnits[1]->spRadius());
    EXPECT_GE(defence.position.X, -8000);
    EXPECT_LT(defence.position.X, 8000);
    // With one tower left the bot turns to the back one. The count decides this, as the fore
    // tower's unit is still alive here.
    c.score.towerCounts[1] = 1;
    EXPECT_EQ(bot.FindBunkerToBuff({}).targetUnit, c.battlefield.backTowerUnits[1]);
    c.score.towerCounts[1] = 0;
    EXPECT_EQ(bot.FindBunkerToBuff({}).targetUnit, nullptr);
    // Without towers the line falls back to 5000 in front of the castle's 70000.
    EXPECT_EQ(bot.FindBuildingDefenseArea({}).position.Y, 65000);
}

TEST_F(BotBaseTest, SameSeedSameChoicesAndTheBattlesGeneratorIsNeverDrawn) {
    for (int i = 0; i < 5; ++i) b.MakeUnit({1, {0, 30000}});
    b.MakeUnit({0, {0, 0}});
    // Peeking reads the generator's state without advancing it, so the comparison at the end is
    // not disturbed by the check itself.
    const uint32_t before = c.services.randomSystem->peek_state();
    TestBot first(c, forwarder, 1234);
    TestBot second(c, forwarder, 1234);
    for (int i = 0; i < 300; ++i) {
        first.PickNextAction();
        second.PickNextAction();
        ASSERT_EQ(first.nextActionType, second.nextActionType);
        ASSERT_EQ(first.nextActionIndex, second.nextActionIndex);
        ASSERT_EQ(first.nextActionManaNeeded, second.nextActionManaNeeded);
        first.DoNextAction();
        second.DoNextAction();
    }
    // Both bots write to one forwarder, so equal behaviour adds commands in pairs and the total
    // stays even.
    ASSERT_EQ(forwarder.sent.size() % 2, 0u);
    EXPECT_EQ(c.services.randomSystem->peek_state(), before);
}

TEST_F(BotBaseTest, MissingStateIsAnErrorNotACrash) {
    c.battlefield.castleUnits[1] = nullptr;
    // The bot is built with the castle already gone, so its constructor must get by without it.
    // The profile is removed only afterwards.
    TestBot bot(c, forwarder, 1);
    EXPECT_THROW(bot.FindUlmogSpawnArea({}), InvalidOperationException);
    c.playerProfiles[1].reset();
    EXPECT_THROW(bot.PickNextAction(), InvalidOperationException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
