#pragma once
// Stand-ins for the game's card and rune rules, and units standing on the field for spells to
// find, for tests of cards, spells, runes and forwarders on top of TestBattle.
//
//     TestBattle battle;
//     PlayServices services(battle);                 // card and rune factories included
//     SpellTargetField field(battle);
//     Unit& troop = field.Add({.player = 1, .position = {0, 1000}});

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/rune_factory.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/tests/support/inert_components.h"
#include "battle/units/unit.h"
#include "battle/view/spell_visualizer.h"
#include "battle/view/spell_visualizer_factory.h"
#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::Game::Testing {

// Gives every card a plain CardStat (cost and bounds of its rule) and keeps what it is asked.
class RecordingCardImplementation final : public IGameCardImplementation {
public:
    struct Initialized {
        int32_t playerIndex;
        int32_t cardId;
        int32_t cardLevel;
        friend bool operator==(const Initialized&, const Initialized&) = default;
    };
    struct Play {
        int32_t playerIndex;
        int32_t cardId;
        Lockstep::Math::Vector2Fixed position;
        int64_t frame;
        friend bool operator==(const Play&, const Play&) = default;
    };

    void InitializeForCard(GameSimulationContext& context, int32_t playerIndex,
                           const SharedDataDefinitions::CardRule& cardRule, int32_t cardLevel) override;
    void PlayCard(GameSimulationContext& context, int32_t playerIndex, int32_t cardId,
                  Lockstep::Math::Vector2Fixed position) override;

    std::vector<Initialized> initialized;
    std::vector<Play> plays;
};

// Answers ActivateRune with `activates` and keeps the calls ("init 0 3 1", "activate 1 3 1").
class ScriptedRuneImplementation final : public IGameRuneImplementation {
public:
    void InitializeForRune(GameSimulationContext&, int32_t playerIndex, int32_t runeId, int32_t runeLevel) override;
    bool ActivateRune(GameSimulationContext&, int32_t playerIndex, int32_t runeId, int32_t runeLevel) override;
    std::string GetRuneDescription(int32_t, int32_t) override { return {}; }
    std::string GetRuneUpgradeStat(int32_t, int32_t) override { return {}; }

    bool activates = true;
    std::vector<std::string> calls;
};

// A life that keeps the hits it takes and loses their damage; it never dies.
class RecordingUnitLife final : public InertUnitLife {
public:
    struct Hit {
        int64_t damage;
        bool knockback;
        Lockstep::Math::Vector2Fixed direction;
        int32_t speed;
        int32_t duration;
        friend bool operator==(const Hit&, const Hit&) = default;
    };

    int64_t currentLife() const override { return life; }
    void TakeDamage(Unit&, int64_t damage) override;
    void TakeUnresistableDamage(Unit&, int64_t damage) override;
    void TakeDamageAndKnockback(Unit&, int64_t damage, Lockstep::Math::Vector2Fixed knockbackDirection,
                                int32_t knockbackSpeed, int32_t knockbackDuration) override;

    int64_t life = 100000;
    std::vector<Hit> hits;
    // Runs after each hit is kept.
    std::function<void()> onHit;
};

struct TargetSpec {
    int32_t player = 0;
    Lockstep::Math::Vector2Fixed position{};
    int64_t radius = 500;
    bool isBuilding = false;
    bool isUlmog = false;
    // A unit still entering play is not alive.
    bool alive = true;
    // The layer bits of its flag word (the team bit comes from the player).
    int32_t layers = 4;
};

// Units with a life record and a recording life, filed in the battle's spatial partition now
// and again at every frame begin; they take no part in the loop otherwise.
class SpellTargetField {
public:
    explicit SpellTargetField(TestBattle& battle);

    Unit& Add(const TargetSpec& spec);
    RecordingUnitLife& LifeOf(const Unit& unit);
    // Files every unit (the partition forgets them at each frame begin).
    void FileAll();

private:
    struct Entry {
        Unit* unit;
        RecordingUnitLife* life;
    };

    TestBattle& battle_;
    std::vector<Entry> units_;
};

// Keeps the calls it receives ("field 76 (0, -5000)", "remove field").
class RecordingSpellVisualizer final : public ISpellVisualizer {
public:
    void InitializeFieldEffect(const CardStat& cardStats, Lockstep::Math::Vector2Fixed origin) override;
    void InitializeUnitEffect(Unit&) override { calls.emplace_back("unit effect"); }
    void RemoveFieldEffectNow() override { calls.emplace_back("remove field"); }
    void RemoveUnitEffectNow(Unit&) override { calls.emplace_back("remove unit effect"); }
    int64_t GetTargetReticleRadius() override { return 0; }

    std::vector<std::string> calls;
};

// Gives every spell its own recording visual and keeps the card ids asked for.
class RecordingSpellVisualizerFactory final : public ISpellVisualizerFactory {
public:
    ISpellVisualizer* CreateVisualizer(int32_t cardId, Spell& spell) override;

    std::vector<int32_t> cardIds;
    std::vector<Spell*> spells;
    std::deque<RecordingSpellVisualizer> visualizers;
};

// A card's stats by name, one value each.
using CardStats = std::vector<std::pair<std::string, int32_t>>;

// The rule of a card with the given stats (one value each, at level 0).
SharedDataDefinitions::CardRule MakeCardRule(int32_t cardId, const CardStats& stats, int32_t manaCost = 3,
                                             SharedDataDefinitions::CardBounds bounds =
                                                 SharedDataDefinitions::CardBounds::Anywhere);

// stats with each override put in place of the stat of its name, or added after them.
CardStats WithStats(CardStats stats, const CardStats& overrides);

// A battle with units for spells to find and every spell's visual recorded, for tests that
// play spells one by one.
struct SpellBattle {
    SpellBattle() { battle.context.services.spellVisualizerFactory = &visuals; }

    // A spell of the given class played at target with its record read from a card rule.
    template <class SpellClass, class Record>
    SpellClass& PlaySpell(int32_t cardId, const CardStats& stats, int32_t player, Lockstep::Math::Vector2Fixed target) {
        auto record = std::make_shared<Record>();
        record->Initialize(MakeCardRule(cardId, stats), player, 0);
        auto& spell = battle.context.Spawn<SpellClass>();
        spell.Initialize(battle.context, player, target, record);
        return spell;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) battle.loop.SimulateOneFrame();
    }

    TestBattle battle;
    SpellTargetField field{battle};
    RecordingSpellVisualizerFactory visuals;
};

}  // namespace Quarrystone::Drovn::Game::Testing
