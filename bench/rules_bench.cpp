// Reading and expanding a whole battle ruleset, as the client does when the battle rules arrive,
// and writing one back. The ruleset is generated at the size of the real one: every card and unit
// id of the name tables, a few dozen stats per unit, per-level lists mixed with one-value stats.

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bench/alloc_counter.h"
#include "rules/battle_ruleset.h"
#include "rules/names.h"

namespace {

using namespace Quarrystone::Drovn::SharedDataDefinitions;
namespace Json = Quarrystone::Drovn::Json;

// About one stat in three gets a list with one value per level, the others a single value. A name
// that stats already holds is replaced.
void AddStats(RuleStats& stats, std::mt19937& random, int count, int levels) {
    for (int i = 0; i < count; ++i) {
        std::vector<int32_t> values;
        if (random() % 3 == 0) {
            // Steps of 110 exceed the random part of 0 to 49, so the list rises with every level:
            // level 3 gives 1330 to 1379, level 4 at least 1440.
            for (int level = 0; level < levels; ++level) values.push_back(static_cast<int32_t>(1000 + level * 110 + random() % 50));
        } else {
            values.push_back(static_cast<int32_t>(random() % 100000));
        }
        stats.insert_or_assign("stat" + std::to_string(i) + "Value", std::move(values));
    }
}

// The fixed seed and plain remainders, instead of library distributions that vary between
// implementations, repeat the same draws in every run. All draws share one generator, so adding,
// removing or moving one changes the values after it and makes figures harder to compare.
std::string GeneratedRulesetText() {
    std::mt19937 random(2024);
    BattleRuleset ruleset;
    ruleset.RulesetVersion = "bench-1";
    for (size_t id = 1; id < Names::CardNames.size(); ++id) {
        CardRule& card = ruleset.CreateCardRule(static_cast<int32_t>(id));
        card.Rarity = static_cast<Rarity>(random() % 5);
        card.ManaCost = static_cast<int32_t>(1 + random() % 9);
        card.SpawnsUnit = static_cast<int32_t>(random() % Names::UnitNames.size());
        card.CardType = static_cast<CardType>(random() % 2);
        card.Style = static_cast<CardStyle>(random() % 13);
        card.Bounds = static_cast<CardBounds>(random() % 9);
        AddStats(*card.Stats, random, 10, 20);
    }
    for (size_t id = 1; id < Names::UnitNames.size(); ++id) {
        UnitRule& unit = ruleset.CreateUnitRule(static_cast<int32_t>(id));
        unit.Mana = static_cast<int32_t>(random() % 10);
        unit.Components = UnitComponents{"Standard", "Standard", "Nearest", "Walk", "Ranged", "Single", "Turret", "None", "None"};
        // On average about 257 numbers a unit: 35 stats, a third of them with 20 values and the
        // rest with one.
        AddStats(*unit.Stats, random, 35, 20);
    }
    for (size_t id = 1; id < Names::RuneNames.size(); ++id) {
        RuneRule& rune = ruleset.CreateRuneRule(static_cast<int32_t>(id));
        rune.ManaCost = static_cast<int32_t>(random() % 4);
        AddStats(*rune.Stats, random, 6, 5);
    }
    for (int32_t id = 0; id < 9; ++id) {
        // Dereferenced unchecked, so a newly made ruleset must yield a rule for each id from 0 to
        // 8.
        KingdomRule& kingdom = *ruleset.GetKingdomRule(static_cast<KingdomId>(id));
        kingdom.Stats->insert_or_assign("tickDuration", 1000);
        kingdom.Stats->insert_or_assign("manaIncreasePerTick", 50);
        for (int32_t object = 0; object < 20; ++object) {
            DestructibleRule rule;
            rule.objectId = object;
            // The cast precedes the subtraction because the generator's result is unsigned: a
            // remainder of 2500 becomes -7500 instead of wrapping round.
            rule.positionX = static_cast<int32_t>(random() % 20000) - 10000;
            rule.positionY = static_cast<int32_t>(random() % 160000) - 80000;
            rule.radius = 1500;
            rule.maxHealth = 3000;
            rule.blockUnits = random() % 2 == 0;
            rule.isCapturePoint = object < 3;
            kingdom.Destructibles->push_back(rule);
        }
    }
    ruleset.MatchRuleset.emplace();
    // The two level limits match the list lengths drawn above: 20 for cards and units, 5 for
    // runes.
    ruleset.MatchRuleset->ExpandRulesToLevel = 20;
    ruleset.MatchRuleset->RuneLevels = 5;
    ruleset.MatchRuleset->TimeLimit = 180000;
    return Json::WriteJson(ruleset);
}

// Built at the first call and shared by both benchmarks, which ask for it before their timed
// loops, so generating it is not measured.
const std::string& RulesetText() {
    static const std::string text = GeneratedRulesetText();
    return text;
}

void BM_ReadAndExpandBattleRuleset(benchmark::State& state) {
    const std::string& text = RulesetText();
    uint64_t allocations = 0;
    for (auto _ : state) {
        Drovn::Bench::AllocationScope scope;
        auto ruleset = Json::ReadJson<BattleRuleset>(text);
        ruleset->FillOutRuleStats();
        benchmark::DoNotOptimize(ruleset);
        // Counted while the ruleset still exists; its destruction at the end of the iteration is
        // part of the time.
        allocations += scope.Count();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["text_KiB"] = static_cast<double>(text.size()) / 1024.0;
    state.counters["allocs_per_read"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReadAndExpandBattleRuleset)->Unit(benchmark::kMillisecond);

void BM_WriteBattleRuleset(benchmark::State& state) {
    // The expanded form is what gets written, so the byte rate is summed from the output, not
    // taken from the text read here.
    auto ruleset = Json::ReadJson<BattleRuleset>(RulesetText());
    ruleset->FillOutRuleStats();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = Json::WriteJson(*ruleset);
        bytes += out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteBattleRuleset)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
