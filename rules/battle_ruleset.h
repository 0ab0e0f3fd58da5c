#pragma once
// The battle ruleset: the rule of every card, unit, rune and battlefield (kingdom) and the match
// tuning. It arrives as JSON, is expanded once by FillOutRuleStats so that a stat sent as one value
// serves every level, and is then only read, except that GetKingdomRule adds an empty rule for a
// battlefield that has none.
//
// The rule lists are deques so that a rule found or created by a lookup stays where it is when a
// later lookup appends another one.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "rules/api_payload.h"
#include "rules/json/record.h"
#include "rules/rule_stats.h"
#include "rules/rune_rules.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct CardRule {
    int32_t CardId = 0;
    SharedDataDefinitions::Rarity Rarity = {};
    // In whole mana points, as shown on the card.
    int32_t ManaCost = 0;
    // The unit the card deploys; 0 for none.
    int32_t SpawnsUnit = 0;
    SharedDataDefinitions::CardType CardType = {};
    CardStyle Style = {};
    CardBounds Bounds = {};
    std::optional<RuleStats> Stats;

    friend bool operator==(const CardRule&, const CardRule&) = default;

    static constexpr auto JsonSchema = Json::Record("CardRule",
        Json::Field("CardId", &CardRule::CardId),
        Json::Field("Rarity", &CardRule::Rarity),
        Json::Field("ManaCost", &CardRule::ManaCost),
        Json::Field("SpawnsUnit", &CardRule::SpawnsUnit),
        Json::Field("CardType", &CardRule::CardType),
        Json::Field("Style", &CardRule::Style),
        Json::Field("Bounds", &CardRule::Bounds),
        Json::Field("Stats", &CardRule::Stats));
};

// The names of the component variants that the unit builder assembles.
struct UnitComponents {
    std::optional<std::string> Life;
    std::optional<std::string> Death;
    std::optional<std::string> Target;
    std::optional<std::string> Move;
    std::optional<std::string> Attack;
    std::optional<std::string> Damage;
    std::optional<std::string> Face;
    std::optional<std::string> Spawn;
    std::optional<std::string> Special;

    friend bool operator==(const UnitComponents&, const UnitComponents&) = default;

    static constexpr auto JsonSchema = Json::Record("UnitComponents",
        Json::Field("Life", &UnitComponents::Life),
        Json::Field("Death", &UnitComponents::Death),
        Json::Field("Target", &UnitComponents::Target),
        Json::Field("Move", &UnitComponents::Move),
        Json::Field("Attack", &UnitComponents::Attack),
        Json::Field("Damage", &UnitComponents::Damage),
        Json::Field("Face", &UnitComponents::Face),
        Json::Field("Spawn", &UnitComponents::Spawn),
        Json::Field("Special", &UnitComponents::Special));
};

struct UnitRule {
    int32_t UnitId = 0;
    // A unit this unit spawns; 0 for none.
    int32_t SpawnsUnit = 0;
    int32_t Mana = 0;
    std::optional<UnitComponents> Components;
    std::optional<RuleStats> Stats;

    friend bool operator==(const UnitRule&, const UnitRule&) = default;

    static constexpr auto JsonSchema = Json::Record("UnitRule",
        Json::Field("UnitId", &UnitRule::UnitId),
        Json::Field("SpawnsUnit", &UnitRule::SpawnsUnit),
        Json::Field("Mana", &UnitRule::Mana),
        Json::Field("Components", &UnitRule::Components),
        Json::Field("Stats", &UnitRule::Stats));
};

struct DestructibleRule {
    // Links the simulated object to its object in the battlefield scene.
    int32_t objectId = 0;
    int32_t positionX = 0;
    int32_t positionY = 0;
    int32_t radius = 0;
    int32_t maxHealth = 0;
    bool blockUnits = false;
    bool blockUnitsAfterDeath = false;
    bool isCapturePoint = false;

    friend bool operator==(const DestructibleRule&, const DestructibleRule&) = default;

    static constexpr auto JsonSchema = Json::Record("DestructibleRule",
        Json::Field("objectId", &DestructibleRule::objectId),
        Json::Field("positionX", &DestructibleRule::positionX),
        Json::Field("positionY", &DestructibleRule::positionY),
        Json::Field("radius", &DestructibleRule::radius),
        Json::Field("maxHealth", &DestructibleRule::maxHealth),
        Json::Field("blockUnits", &DestructibleRule::blockUnits),
        Json::Field("blockUnitsAfterDeath", &DestructibleRule::blockUnitsAfterDeath),
        Json::Field("isCapturePoint", &DestructibleRule::isCapturePoint));
};

struct KingdomRule {
    SharedDataDefinitions::KingdomId KingdomId = {};
    // Kingdom bonus values by name, one value each.
    std::optional<Json::OrderedMap<std::string, int32_t>> Stats;
    // Placed on the battlefield at the start of a battle, in list order.
    std::optional<std::vector<DestructibleRule>> Destructibles;

    friend bool operator==(const KingdomRule&, const KingdomRule&) = default;

    static constexpr auto JsonSchema = Json::Record("KingdomRule",
        Json::Field("KingdomId", &KingdomRule::KingdomId),
        Json::Field("Stats", &KingdomRule::Stats),
        Json::Field("Destructibles", &KingdomRule::Destructibles));
};

// Match tuning. Times in milliseconds of battle time, rates per second, multipliers per mille.
struct MatchRuleset {
    int32_t MilliManaPerSecond = 0;
    int32_t StartingMillimana = 0;
    int32_t ManaTowerMillimanaPerSecond = 0;
    int32_t ArmorDecayPerSecond = 0;
    int32_t MinArmorDecayPerSecond = 0;
    int32_t StartGameEndTime = 0;
    int32_t EndGameStartTime = 0;
    int32_t ClientRenderBehindTarget = 0;
    int32_t ClientRenderBehindSlack = 0;
    int32_t ClientCommandFutureTarget = 0;
    int32_t TimeLimit = 0;
    int32_t OvertimeTimeLimit = 0;
    int32_t GameSpeedMultiplier = 0;
    int32_t AttackAnimSpeedMultiplier = 0;
    int32_t MaxEndGameSpeed = 0;
    int32_t FieldSpawnMaximumX = 0;
    int32_t PlayZoneChangeDelay = 0;
    int32_t PlayZoneIncreasePerSecond = 0;
    int32_t PlayZoneDecreasePerSecond = 0;
    // Deepest placement depth, indexed by the number of towers the opponent still has (0 to 2).
    std::optional<std::vector<int32_t>> FieldSpawnMaximumZByTowerCount = std::vector<int32_t>{0, 0, 0};
    // Whole mana given to a player who loses a tower, indexed by that player's towers left.
    std::optional<std::vector<int32_t>> TowerDestroyedManaBoost = std::vector<int32_t>{0, 0};
    int32_t TowerUnit = 0;
    int32_t CastleUnit = 0;
    int32_t DestructibleObject = 0;
    int32_t CardOfTheDayMinPlayerDisplayLevel = 0;
    int32_t CardOfTheDayLevelBoost = 0;
    // Least number of levels that card and unit stat lists are expanded to.
    int32_t ExpandRulesToLevel = 0;
    // Number of rune levels; least number of entries of rune stat lists.
    int32_t RuneLevels = 0;
    int32_t StartRunePlayableTime = 0;
    int32_t EndRunePlayableTime = 0;
    int32_t MaxBotUlmogs = 0;
    bool IsSurrenderActive = false;

    friend bool operator==(const MatchRuleset&, const MatchRuleset&) = default;

    static constexpr auto JsonSchema = Json::Record("MatchRuleset",
        Json::Field("MilliManaPerSecond", &MatchRuleset::MilliManaPerSecond),
        Json::Field("StartingMillimana", &MatchRuleset::StartingMillimana),
        Json::Field("ManaTowerMillimanaPerSecond", &MatchRuleset::ManaTowerMillimanaPerSecond),
        Json::Field("ArmorDecayPerSecond", &MatchRuleset::ArmorDecayPerSecond),
        Json::Field("MinArmorDecayPerSecond", &MatchRuleset::MinArmorDecayPerSecond),
        Json::Field("StartGameEndTime", &MatchRuleset::StartGameEndTime),
        Json::Field("EndGameStartTime", &MatchRuleset::EndGameStartTime),
        Json::Field("ClientRenderBehindTarget", &MatchRuleset::ClientRenderBehindTarget),
        Json::Field("ClientRenderBehindSlack", &MatchRuleset::ClientRenderBehindSlack),
        Json::Field("ClientCommandFutureTarget", &MatchRuleset::ClientCommandFutureTarget),
        Json::Field("TimeLimit", &MatchRuleset::TimeLimit),
        Json::Field("OvertimeTimeLimit", &MatchRuleset::OvertimeTimeLimit),
        Json::Field("GameSpeedMultiplier", &MatchRuleset::GameSpeedMultiplier),
        Json::Field("AttackAnimSpeedMultiplier", &MatchRuleset::AttackAnimSpeedMultiplier),
        Json::Field("MaxEndGameSpeed", &MatchRuleset::MaxEndGameSpeed),
        Json::Field("FieldSpawnMaximumX", &MatchRuleset::FieldSpawnMaximumX),
        Json::Field("PlayZoneChangeDelay", &MatchRuleset::PlayZoneChangeDelay),
        Json::Field("PlayZoneIncreasePerSecond", &MatchRuleset::PlayZoneIncreasePerSecond),
        Json::Field("PlayZoneDecreasePerSecond", &MatchRuleset::PlayZoneDecreasePerSecond),
        Json::ArrayField("FieldSpawnMaximumZByTowerCount", &MatchRuleset::FieldSpawnMaximumZByTowerCount),
        Json::ArrayField("TowerDestroyedManaBoost", &MatchRuleset::TowerDestroyedManaBoost),
        Json::Field("TowerUnit", &MatchRuleset::TowerUnit),
        Json::Field("CastleUnit", &MatchRuleset::CastleUnit),
        Json::Field("DestructibleObject", &MatchRuleset::DestructibleObject),
        Json::Field("CardOfTheDayMinPlayerDisplayLevel", &MatchRuleset::CardOfTheDayMinPlayerDisplayLevel),
        Json::Field("CardOfTheDayLevelBoost", &MatchRuleset::CardOfTheDayLevelBoost),
        Json::Field("ExpandRulesToLevel", &MatchRuleset::ExpandRulesToLevel),
        Json::Field("RuneLevels", &MatchRuleset::RuneLevels),
        Json::Field("StartRunePlayableTime", &MatchRuleset::StartRunePlayableTime),
        Json::Field("EndRunePlayableTime", &MatchRuleset::EndRunePlayableTime),
        Json::Field("MaxBotUlmogs", &MatchRuleset::MaxBotUlmogs),
        Json::Field("IsSurrenderActive", &MatchRuleset::IsSurrenderActive));
};

struct BattleRuleset {
    // Identity of this ruleset; battle logs and relay tokens name it.
    std::optional<std::string> RulesetVersion;
    std::optional<std::deque<CardRule>> Cards;
    std::optional<std::deque<UnitRule>> Units;
    std::optional<std::deque<RuneRule>> Runes;
    std::optional<std::deque<KingdomRule>> Kingdoms;
    std::optional<SharedDataDefinitions::MatchRuleset> MatchRuleset;

    friend bool operator==(const BattleRuleset&, const BattleRuleset&) = default;

    static constexpr auto JsonSchema = Json::Record("BattleRuleset",
        Json::Field("RulesetVersion", &BattleRuleset::RulesetVersion),
        Json::Field("Cards", &BattleRuleset::Cards),
        Json::Field("Units", &BattleRuleset::Units),
        Json::Field("Runes", &BattleRuleset::Runes),
        Json::Field("Kingdoms", &BattleRuleset::Kingdoms),
        Json::Field("MatchRuleset", &BattleRuleset::MatchRuleset));

    // Lookups scan their list in order and return the first rule of the id, or nullptr.
    const CardRule* GetCardRule(int32_t cardId) const;
    CardRule* GetCardRule(int32_t cardId);
    const UnitRule* GetUnitRule(int32_t unitId) const;
    UnitRule* GetUnitRule(int32_t unitId);
    const RuneRule* GetRuneRule(int32_t runeId) const;
    RuneRule* GetRuneRule(int32_t runeId);

    // nullptr for KingdomId::MAX; otherwise the first rule of the id, or a new empty rule of the
    // id appended to Kingdoms (so a battlefield without a rule has no bonuses and no objects,
    // and later lookups find the same rule).
    KingdomRule* GetKingdomRule(SharedDataDefinitions::KingdomId kingdomId);

    // Append a new rule of the id with an empty stats map, without looking for an existing one.
    CardRule& CreateCardRule(int32_t cardId);
    UnitRule& CreateUnitRule(int32_t unitId);
    RuneRule& CreateRuneRule(int32_t runeId);

    // Repeats every one-value stat list up to the longest list of its rule or the level target
    // (MatchRuleset.ExpandRulesToLevel for cards and units, MatchRuleset.RuneLevels for runes),
    // whichever is larger. Empty lists and lists of two or more values stay as they are. Running
    // it again changes nothing. Throws InvalidOperationException, before changing anything, when
    // there are rules to expand but no MatchRuleset, when a level target exceeds 10000, or when
    // the expansion would add more than 4,194,304 stat values in all (the message names the
    // rule and the stat at which it passes that).
    void FillOutRuleStats();

    // Cuts every stat list whose entries all equal its first entry down to that entry. Throws
    // InvalidOperationException at the first empty list; the rules before it stay collapsed.
    void CollapseRuleStats();
};

struct BattleRulesPayload : APIPayload {
    // The whole BattleRuleset as JSON text; empty when the cached copy is still current.
    std::optional<std::string> battleRulesJSON;
    std::optional<std::string> battleRulesHash;

    friend bool operator==(const BattleRulesPayload&, const BattleRulesPayload&) = default;

    static constexpr auto JsonSchema = Json::Record("BattleRulesPayload", APIPayload::JsonSchema,
        Json::Field("battleRulesJSON", &BattleRulesPayload::battleRulesJSON),
        Json::Field("battleRulesHash", &BattleRulesPayload::battleRulesHash));
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

// The JSON mapping of these records is compiled once, in rules/battle_ruleset.cpp.
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::BattleRuleset)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::BattleRulesPayload)
