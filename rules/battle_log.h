#pragma once
// The record of one whole battle. The simulation is deterministic, so the seed, the battle
// ruleset, the two profiles and the ordered actions of every lockstep turn reproduce the battle
// frame by frame: replays and the replay checker run from it, and the relay, the trainer fights
// and the server all write it in this JSON form. Also the text of a shared replay and the game
// server's reply to a request to join a battle.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/api_payload.h"
#include "rules/game_action.h"
#include "rules/json/date_time.h"
#include "rules/json/record.h"
#include "rules/player_profile.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

// The actions of one lockstep turn's command, in the command's order.
struct LockstepFrameActions {
    // The turn number (turns count from 0, one command each), despite the key's name.
    int32_t lockstepFrameNumber = 0;
    std::optional<std::vector<GameAction>> frameActions;

    friend bool operator==(const LockstepFrameActions&, const LockstepFrameActions&) = default;

    static constexpr auto JsonSchema = Json::Record("LockstepFrameActions",
        Json::Field("lockstepFrameNumber", &LockstepFrameActions::lockstepFrameNumber),
        Json::Field("frameActions", &LockstepFrameActions::frameActions));
};

// A player lost the connection (disconnect true) or came back (false) at a turn.
struct PlayerConnectionEvent {
    int32_t lockstepFrameNumber = 0;
    int32_t playerIndex = 0;
    bool disconnect = false;

    friend bool operator==(const PlayerConnectionEvent&, const PlayerConnectionEvent&) = default;

    static constexpr auto JsonSchema = Json::Record("PlayerConnectionEvent",
        Json::Field("lockstepFrameNumber", &PlayerConnectionEvent::lockstepFrameNumber),
        Json::Field("playerIndex", &PlayerConnectionEvent::playerIndex),
        Json::Field("disconnect", &PlayerConnectionEvent::disconnect));
};

// An emote shown at a turn.
struct PlayerEmoteEvent {
    int32_t lockstepFrameNumber = 0;
    int32_t playerIndex = 0;
    int32_t emoteIndex = 0;

    friend bool operator==(const PlayerEmoteEvent&, const PlayerEmoteEvent&) = default;

    static constexpr auto JsonSchema = Json::Record("PlayerEmoteEvent",
        Json::Field("lockstepFrameNumber", &PlayerEmoteEvent::lockstepFrameNumber),
        Json::Field("playerIndex", &PlayerEmoteEvent::playerIndex),
        Json::Field("emoteIndex", &PlayerEmoteEvent::emoteIndex));
};

// Who played, when, in which bracket, and how the battle ended.
struct BattleHeader {
    static constexpr int32_t CurrentHeaderVersion = 0;

    int32_t headerVersion = CurrentHeaderVersion;
    // When the match was played; only the server sets it.
    DateTime matchTime;
    // "trainer" for a trainer fight; otherwise the bracket the relay announced ("friendly" for a
    // friendly clan battle). Part of the frame hash, with the GUID.
    std::optional<std::string> matchBracket;
    // The match's GUID for relay battles, empty for trainer fights; the key under which the log
    // is fetched and a replay shared.
    std::optional<std::string> matchGUID;
    // The boosted card (card of the day) of the match; 0 when none.
    int32_t boostedCard = 0;
    // The two players' profiles, index = player index.
    std::optional<std::vector<PlayerProfile>> players;
    BattleCompletedReason completionReason = BattleCompletedReason::GameComplete;
    WinningPlayer winningPlayer = WinningPlayer::Draw;
    // Per player index.
    std::optional<std::vector<int32_t>> playerDestructionPoints;
    std::optional<std::vector<bool>> playerUsedRune;
    std::optional<std::vector<int32_t>> playerVictoryPointDelta;

    // The header's compact JSON.
    std::string ToString() const;

    friend bool operator==(const BattleHeader&, const BattleHeader&) = default;

    static constexpr auto JsonSchema = Json::Record("BattleHeader",
        Json::Field("headerVersion", &BattleHeader::headerVersion),
        Json::Field("matchTime", &BattleHeader::matchTime),
        Json::Field("matchBracket", &BattleHeader::matchBracket),
        Json::Field("matchGUID", &BattleHeader::matchGUID),
        Json::Field("boostedCard", &BattleHeader::boostedCard),
        Json::ArrayField("players", &BattleHeader::players),
        Json::Field("completionReason", &BattleHeader::completionReason),
        Json::Field("winningPlayer", &BattleHeader::winningPlayer),
        Json::ArrayField("playerDestructionPoints", &BattleHeader::playerDestructionPoints),
        Json::ArrayField("playerUsedRune", &BattleHeader::playerUsedRune),
        Json::ArrayField("playerVictoryPointDelta", &BattleHeader::playerVictoryPointDelta));
};

struct BattleLog {
    static constexpr int32_t CurrentLogVersion = 1;

    int32_t logVersion = CurrentLogVersion;
    std::optional<BattleHeader> header;
    // The RulesetVersion of the battle ruleset the battle ran with.
    std::optional<std::string> rulesetId;
    // The seed of the battle's random generator; the full unsigned 32-bit range.
    uint32_t gameSeed = 0;
    // The actions of each turn that had any (or of every turn), in strictly increasing turn
    // order, at most one entry per turn.
    std::optional<std::vector<LockstepFrameActions>> lockstepFrameActions;
    // The simulation frame at which the battle ended.
    int64_t lastSimulationFrame = 0;
    // In increasing turn order; either may be absent.
    std::optional<std::vector<PlayerConnectionEvent>> playerConnectionEvents;
    std::optional<std::vector<PlayerEmoteEvent>> playerEmoteEvents;

    // The log's compact JSON.
    std::string ToString() const;

    friend bool operator==(const BattleLog&, const BattleLog&) = default;

    static constexpr auto JsonSchema = Json::Record("BattleLog",
        Json::Field("logVersion", &BattleLog::logVersion),
        Json::Field("header", &BattleLog::header),
        Json::Field("rulesetId", &BattleLog::rulesetId),
        Json::Field("gameSeed", &BattleLog::gameSeed),
        Json::Field("lockstepFrameActions", &BattleLog::lockstepFrameActions),
        Json::Field("lastSimulationFrame", &BattleLog::lastSimulationFrame),
        Json::Field("playerConnectionEvents", &BattleLog::playerConnectionEvents),
        Json::Field("playerEmoteEvents", &BattleLog::playerEmoteEvents));
};

// Checks that a log can drive a replay, throwing Json::JsonReadError with the path of the first
// fault ("BattleLog.lockstepFrameActions[4].lockstepFrameNumber: ..."):
// - a header with the profiles of exactly two players;
// - turn entries with turn numbers of 0 or more in strictly increasing order. A replay hands
//   turn t the entry under its cursor only when the entry names turn t, so an entry listed twice
//   or out of order would stall the cursor and silently drop every later action;
// - every entry with an action list, every action with a player index of 0 or 1 and a declared
//   ActionType.
// A log without any turn entries (null) is a battle in which nobody acted. The connection and
// emote events only change what the replay shows and are not checked.
//
// The replay checker places entries by its own rule (an entry not above the previous one takes
// the next free turn), and bot-versus-bot recordings number every entry 0: it reads with
// AsListed, which keeps every other check but accepts any turn numbers.
enum class BattleLogTurnOrder { Increasing, AsListed };
void ValidateBattleLog(const BattleLog& log, BattleLogTurnOrder order = BattleLogTurnOrder::Increasing);

// Reads a battle log and validates it (ValidateBattleLog). Nothing for empty text or JSON null;
// throws Json::JsonReadError for text that is no battle log, naming what is wrong and where.
std::optional<BattleLog> ReadBattleLog(std::string_view text,
                                       BattleLogTurnOrder order = BattleLogTurnOrder::Increasing);

// The text shown with a shared replay; its compact JSON is the text of the clan message that
// shares it. P1 is player index 0, P2 player index 1.
struct ReplayDisplayPayload {
    std::optional<std::string> ShareMessage;
    std::optional<std::string> P1DisplayName;
    // Empty or absent for no clan.
    std::optional<std::string> P1ClanName;
    std::optional<std::string> P2DisplayName;
    std::optional<std::string> P2ClanName;
    int32_t P1ClanBackground = 0;
    int32_t P1ClanBorder = 0;
    int32_t P1ClanIcon = 0;
    int32_t P2ClanBackground = 0;
    int32_t P2ClanBorder = 0;
    int32_t P2ClanIcon = 0;

    friend bool operator==(const ReplayDisplayPayload&, const ReplayDisplayPayload&) = default;

    static constexpr auto JsonSchema = Json::Record("ReplayDisplayPayload",
        Json::Field("ShareMessage", &ReplayDisplayPayload::ShareMessage),
        Json::Field("P1DisplayName", &ReplayDisplayPayload::P1DisplayName),
        Json::Field("P1ClanName", &ReplayDisplayPayload::P1ClanName),
        Json::Field("P2DisplayName", &ReplayDisplayPayload::P2DisplayName),
        Json::Field("P2ClanName", &ReplayDisplayPayload::P2ClanName),
        Json::Field("P1ClanBackground", &ReplayDisplayPayload::P1ClanBackground),
        Json::Field("P1ClanBorder", &ReplayDisplayPayload::P1ClanBorder),
        Json::Field("P1ClanIcon", &ReplayDisplayPayload::P1ClanIcon),
        Json::Field("P2ClanBackground", &ReplayDisplayPayload::P2ClanBackground),
        Json::Field("P2ClanBorder", &ReplayDisplayPayload::P2ClanBorder),
        Json::Field("P2ClanIcon", &ReplayDisplayPayload::P2ClanIcon));
};

// The reply to a request to join a battle or to widen the matchmaking range.
struct BattleTokenPayload : APIPayload {
    // How long matchmaking waits before a rejoined battle would ask to widen the range.
    static constexpr int32_t RejoinRangeRequestInterval = 60;

    // The relay token of the battle; empty when the request failed or nothing was found.
    std::optional<std::string> battleToken;
    // Seconds the relay coordinator waits in matchmaking before asking to widen the range.
    int32_t increaseRangeRequestInterval = 0;
    bool isCancelable = false;

    // The reply the client makes up itself to rejoin a battle still running after a restart.
    static BattleTokenPayload ForRejoin(std::string activeBattleToken);

    friend bool operator==(const BattleTokenPayload&, const BattleTokenPayload&) = default;

    static constexpr auto JsonSchema = Json::Record("BattleTokenPayload", APIPayload::JsonSchema,
        Json::Field("battleToken", &BattleTokenPayload::battleToken),
        Json::Field("increaseRangeRequestInterval", &BattleTokenPayload::increaseRangeRequestInterval),
        Json::Field("isCancelable", &BattleTokenPayload::isCancelable));
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

// The JSON mapping of these records is compiled once, in rules/battle_log.cpp.
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::BattleHeader)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::BattleLog)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::ReplayDisplayPayload)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::BattleTokenPayload)
