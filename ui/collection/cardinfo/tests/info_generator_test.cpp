// The stat rows of a card from its display rules: each format's arithmetic and text, the level
// words, the key and title splits, the flags, and the bad rules (a short list, a zero divisor, a
// control word of no number, a unit row without a unit) drawn empty beside the good rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/collection/cardinfo/info_generator.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;

// Texts as "<key>", seconds as "{0}s", so a test sees which key a row looked up.
std::string Localize(std::string_view key) {
    // The generator puts the number where {0} stands, so 3000 at normal speed reads "3s". The
    // bracketed form below has no place for a number and would lose it.
    if (key == "CountdownSeconds") return "{0}s";
    return "<" + std::string(key) + ">";
}

// A small set of rules: card 7, which spawns unit 3, a spare unit 4, and a meta rule whose rows
// decide what is drawn. The card pointer leads into this object's own battle rules, so a copy of
// Rules would still write to the original's card; the tests change one in place, by reference.
struct Rules {
    SDD::BattleRuleset battle;
    SDD::MetaCardRule meta;
    SDD::CardRule* card = nullptr;

    // Speed is in thousandths: 1000 is normal, and 2000 halves a duration and doubles a rate.
    explicit Rules(int32_t speed = 1000) {
        battle.MatchRuleset.emplace().GameSpeedMultiplier = speed;
        card = &battle.CreateCardRule(7);
        card->SpawnsUnit = 3;
        (*battle.CreateUnitRule(3).Stats)["maxHealth"] = {10000, 12000, 14000};
        (*battle.CreateUnitRule(4).Stats)["speed"] = {3000, 3500};
        meta.CardId = 7;
        meta.Stats.emplace();
    }
    Rules& Stat(std::string name, std::vector<int32_t> values) {
        (*card->Stats)[std::move(name)] = std::move(values);
        return *this;
    }
    Rules& Row(std::string stat, std::string format) {
        meta.Stats->push_back({std::move(stat), std::move(format)});
        return *this;
    }
    // Level counts from zero, so At(0) reads a stat's first entry and takes its gain from the
    // second. Warnings are dropped unless a list is passed.
    StatDisplay At(int32_t level, std::vector<std::string>* warnings = nullptr) const {
        return InfoGenerator::GetCardStats(battle, meta, *card, level, Localize, [warnings](const std::string& w) {
            if (warnings) warnings->push_back(w);
        });
    }
};

// s holds the row's own stat by level and e the extra stat, named after the format word; an empty
// e leaves that part out of the row. upgrade is the gain to the next level, blank when there is no
// next entry or no change.
struct FormatCase {
    const char* name;
    std::string format;
    std::vector<int32_t> s, e;
    int32_t level, speed;
    std::string value, upgrade;
};

TEST(InfoGenerator, EachFormatWritesItsValueAndItsGain) {
    // A gain need not be the difference of the two shown texts: float shows 1250 as 1.3 and 1500
    // would be 1.5, yet the gain is 0.25, taken before rounding. numdivextra multiplies: 2000 and
    // 1500 give 2 x 1.5 = 3. durationdivextra at double speed gives 6 / 2 = 3, halved to 1.5s, and
    // then 6 / 3 = 2, halved to 1, a gain of -0.5.
    const std::vector<FormatCase> cases = {
        {"num truncates thousandths", "num", {1000, 1500, 2600}, {}, 1, 1000, "1", "1"},
        {"num at the last level", "num", {1000, 1500, 2600}, {}, 2, 1000, "2", ""},
        {"num groups", "num", {1234567000, 1234568000}, {}, 0, 1000, "1,234,567", "1"},
        {"num loses", "num", {5000, 2000}, {}, 0, 1000, "5", "-3"},
        {"unscaled", "unscalednum", {1500, 2500}, {}, 0, 1000, "1,500", "1,000"},
        {"float", "float", {1250, 1500}, {}, 0, 1000, "1.3", "0.25"},
        {"percent", "percent", {125, 150}, {}, 0, 1000, "12.5%", "2.5"},
        {"positive percent", "positivepercent", {200, 200}, {}, 0, 1000, "+20%", ""},
        {"negative percent", "negativepercent", {300, 350}, {}, 0, 1000, "-30%", "5"},
        {"per second percent", "persecpercent", {50, 60}, {}, 0, 1000, "+5%/s", "1"},
        {"percent of the extra", "percentextra", {50, 50}, {200, 100}, 0, 1000, "25%", "25"},
        {"attack duration one decimal, not scaled", "attackDuration", {1000, 1200}, {}, 0, 2000, "1.0s", "0.2"},
        {"duration at normal speed", "duration", {3000, 3500}, {}, 0, 1000, "3s", "0.5"},
        {"duration at double speed", "duration", {3000, 3500}, {}, 0, 2000, "1.5s", "0.25"},
        {"regen at double speed", "regen", {40000, 40000}, {}, 0, 2000, "+80/s", ""},
        {"mana gain at double speed", "managain", {1500, 2000}, {}, 0, 2000, "+3/s", "1"},
        {"mana gain three decimals", "managain", {1234}, {}, 0, 1000, "+1.234/s", ""},
        {"minus the extra", "numminusextra", {5000, 6000}, {1500, 1500}, 0, 1000, "3.5", "1"},
        {"times the extra", "numdivextra", {2000, 3000}, {1500, 1500}, 0, 1000, "3", "1.5"},
        {"duration over the extra", "durationdivextra", {6000, 6000}, {2000, 3000}, 0, 2000, "1.5s", "-0.5"},
        {"per second over the extra", "persecdivextra", {9000, 9000}, {2, 3}, 0, 1000, "4,500/s", "-1,500"},
        {"per second times the extra", "persecmultiextra", {8000, 8000}, {2000, 4000}, 0, 1000, "4/s", "-2"},
        {"a word of its own", "hover", {1, 2}, {}, 0, 1000, "<hover>", ""},
    };
    for (const FormatCase& c : cases) {
        Rules rules(c.speed);
        rules.Stat("s", c.s).Stat("e", c.e).Row("s", c.format + (c.e.empty() ? "" : ";e"));
        const StatDisplay shown = rules.At(c.level);
        ASSERT_EQ(shown.stats.size(), 1u) << c.name;
        EXPECT_EQ(shown.stats[0].value, c.value) << c.name;
        EXPECT_EQ(shown.stats[0].upgrade, c.upgrade) << c.name;
    }
}

TEST(InfoGenerator, DecayDividesTheUnitsHealthByItsLoss) {
    // Unit 3 has 10000 health and loses 500, so it lasts 20 seconds; the next level gives 12000 /
    // 400 = 30, a gain of 10. The u part makes the row use the unit's stats.
    Rules rules;
    (*rules.battle.GetUnitRule(3)->Stats)["loss"] = {500, 400, 0};
    rules.Row("loss", "decay;u");
    EXPECT_EQ(rules.At(0).stats[0].value, "20s");
    EXPECT_EQ(rules.At(0).stats[0].upgrade, "10");
    EXPECT_EQ(rules.At(2).stats[0].value, "") << "a zero loss is no number";
}

TEST(InfoGenerator, MovementWordsChangeAtTheirThresholds) {
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {2399, "<CardInfo_Move_Slow>"},    {2400, "<CardInfo_Move_Normal>"}, {2899, "<CardInfo_Move_Normal>"},
        {2900, "<CardInfo_Move_Fast>"},    {4299, "<CardInfo_Move_Fast>"},   {4300, "<CardInfo_Move_VeryFast>"},
    };
    // The speeds sit on a threshold or one below it, which fixes 2400, 2900 and 4300 as the first
    // speeds of their words. The next level is 2000 faster, so the blank gain is held back by the
    // format and not for want of a difference.
    for (const auto& [speed, word] : cases) {
        Rules rules;
        rules.Stat("movementSpeed", {speed, speed + 2000}).Row("movementSpeed", "movementSpeed");
        const StatDisplay shown = rules.At(0);
        EXPECT_EQ(shown.stats[0].value, word) << speed;
        EXPECT_EQ(shown.stats[0].upgrade, "") << "movement never shows a gain";
    }
}

TEST(InfoGenerator, KeysAndTitlesSplitAtTheSeparator) {
    Rules rules;
    // The name splits into the stat to look up, the display key and the title key. A lone part
    // serves as all three, and a second part gives both key and title. After the second separator
    // the rest stays whole, so "HealthTitle;x" is one title key.
    rules.Stat("hp", {1000}).Row("hp", "num").Row("hp;health", "num").Row("hp;health;HealthTitle;x", "num");
    const StatDisplay shown = rules.At(0);
    ASSERT_EQ(shown.stats.size(), 3u);
    EXPECT_EQ(shown.stats[0], (StatDisplayDetail{"hp", "<hp>", "1", "", false}));
    EXPECT_EQ(shown.stats[1], (StatDisplayDetail{"health", "<health>", "1", "", false}));
    EXPECT_EQ(shown.stats[2], (StatDisplayDetail{"health", "<HealthTitle;x>", "1", "", false}));
}

TEST(InfoGenerator, FlagsSendRowsToThePopupMarkTheButtonAndHoldBackGains) {
    Rules rules;
    rules.Stat("a", {1000, 2000}).Stat("b", {3000, 4000}).Stat("p", {100, 200}).Stat("q", {200, 400});
    // Without noupgrade the first row would gain 10, from 10% to 20%. The popup row leaves the
    // main list, so three of the four rows remain there, in order. With p as the divisor the last
    // row would read 1000%.
    rules.Row("p", "percent;noupgrade").Row("a", "num;popup;button").Row("b", "num;button").Row("a", "percentextra;p;q");
    const StatDisplay shown = rules.At(0);
    ASSERT_EQ(shown.stats.size(), 3u);
    EXPECT_EQ(shown.stats[0].value, "10%");
    EXPECT_EQ(shown.stats[0].upgrade, "") << "noupgrade";
    EXPECT_TRUE(shown.stats[1].displayPopupButton);
    EXPECT_EQ(shown.stats[2].value, "500%") << "the last extra stat counts: 1000 x 100 / 200";
    ASSERT_EQ(shown.popupStats.size(), 1u);
    EXPECT_TRUE(shown.popupStats[0].displayPopupButton);
    EXPECT_EQ(shown.popupStats[0].upgrade, "1");
}

TEST(InfoGenerator, ControlWordsSwitchTheUnitRaiseTheLevelAndNameThePopup) {
    Rules rules;
    rules.Stat("a", {1000, 2000, 3000, 4000});
    rules.Row("a", "num").Row("addLevel", "1").Row("a", "num").Row("addLevel", "1").Row("a", "num");
    // The level is 2 from here on, so maxHealth reads unit 3's third entry, 14000, as 14. The
    // spaces around the number of popupUnit are accepted.
    rules.Row("maxHealth", "num;u").Row("switchUnit", "4").Row("speed", "num;u").Row("popupUnit", " 12 ");
    const StatDisplay shown = rules.At(0);
    ASSERT_EQ(shown.stats.size(), 5u);
    EXPECT_EQ(shown.stats[0].value, "1") << "before the first addLevel";
    EXPECT_EQ(shown.stats[1].value, "2");
    EXPECT_EQ(shown.stats[2].value, "3") << "two addLevel words add up";
    EXPECT_EQ(shown.stats[3].value, "14") << "the card's unit at level 2";
    EXPECT_EQ(shown.stats[4].value, "") << "unit 4 has two levels, the row asks for the third";
    EXPECT_EQ(shown.unitId, 12);
}

TEST(InfoGenerator, NoRulesGiveAnEmptyRecord) {
    Rules rules;
    rules.meta.Stats.reset();
    const StatDisplay none = rules.At(0);
    EXPECT_TRUE(none.stats.empty());
    EXPECT_TRUE(none.popupStats.empty());
    EXPECT_EQ(none.unitId, 0);
    rules.meta.Stats.emplace();
    EXPECT_TRUE(rules.At(0).stats.empty());
}

TEST(InfoGenerator, BadRulesDrawEmptyRowsAndTheOthersAsUsual) {
    Rules rules;
    rules.Stat("a", {1000, 2000}).Stat("zero", {0, 0}).Stat("big", {2000000000});
    rules.card->SpawnsUnit = 0;
    // Thirteen rows less four control words leave nine drawn. Seven of these are blank, and with
    // the two unreadable control words, x and 1e3, they account for the nine warnings. The
    // unreadable addLevel leaves the level at 0, so the next row still reads 1, and the two
    // largest raises must not wrap round to a valid level.
    rules.Row("a", "num")
        .Row("missing", "num")
        .Row("a", "percentextra;zero")
        .Row("a", "persecdivextra;zero")
        .Row("a", "numminusextra;nothing")
        .Row("addLevel", "x")
        .Row("a", "num")
        .Row("hp", "num;u")
        .Row("switchUnit", "1e3")
        .Row("addLevel", "2147483647")
        .Row("addLevel", "2147483647")
        .Row("a", "num")
        .Row("big", "percentextra;a");
    std::vector<std::string> warnings;
    const StatDisplay shown = rules.At(0, &warnings);
    const std::vector<std::string> values = {"1", "", "", "", "", "1", "", "", ""};
    ASSERT_EQ(shown.stats.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(shown.stats[i].value, values[i]) << i;
    EXPECT_EQ(shown.stats[0].upgrade, "1");
    EXPECT_EQ(warnings.size(), 9u) << "each bad rule is told once";
    // The short list a level past its end, and one entry short of the next level: no gain.
    Rules shortList;
    shortList.Stat("a", {1000}).Row("a", "num");
    EXPECT_EQ(shortList.At(1).stats[0].value, "");
    EXPECT_EQ(shortList.At(0).stats[0].upgrade, "");
    EXPECT_EQ(shortList.At(-1).stats[0].value, "");
}

TEST(InfoGenerator, ALargeQuotientOfTheExtraStaysExact) {
    Rules rules;
    // 2000000000 / 1 is 200,000,000,000 percent, more than 32 bits hold. The next level divides by
    // 2, so the gain is minus half of that, written without the grouping the value has.
    rules.Stat("big", {2000000000, 2000000000}).Stat("one", {1, 2}).Row("big", "percentextra;one");
    const StatDisplay shown = rules.At(0);
    EXPECT_EQ(shown.stats[0].value, "200,000,000,000%");
    EXPECT_EQ(shown.stats[0].upgrade, "-100000000000");
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
