#pragma once
// The fake game server's answers for drovn-client online, shared by the tests of the headless
// processes and of the window: the start-up documents, one logged-in player's rules, ping, session
// release, match reward and battle profile, a ranked join with the test relay's token, and the
// special offers' claims, their check for new offers and their pictures on the file store.

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "coordinators/live/tests/support/relay/test_relay.h"
#include "rules/shared_enums.h"
#include "server/tests/support/fake_game_server.h"

namespace Quarrystone::Drovn::Tools::Testing {

// A time as the server writes it; the wall clock `seconds` from now.
inline std::string ServerTimeText(std::chrono::system_clock::time_point at) {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}
inline std::string UtcIn(int seconds) { return ServerTimeText(std::chrono::system_clock::now() + std::chrono::seconds(seconds)); }

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The record the server holds for a player: the demo decks and cards of the local rules.
inline nlohmann::json PlayerRecord(const std::string& profileId, const nlohmann::json& meta) {
    using nlohmann::json;
    json cards = json::array();
    for (const auto& id : meta["StartingHand"]["Cards"]) cards.push_back({{"CardId", id}, {"Level", 0}});
    json deck = {{"SpellCards", meta["StartingHand"]["SpellCards"]}, {"TroopCards", meta["StartingHand"]["TroopCards"]}};
    return {{"DisplayName", "Player " + profileId},
            {"PublicProfileID", profileId},
            {"currentActiveTutorial", 0},
            {"Decks", json::array({deck, deck, deck})},
            {"PlayerProgress", {{"Level", 0}, {"Cards", cards}}},
            {"Stats", json::object()}};
}

// The record of a new player, whom the tutorial's first battle awaits.
inline nlohmann::json NewPlayerRecord(const std::string& profileId, const nlohmann::json& meta) {
    nlohmann::json player = PlayerRecord(profileId, meta);
    player["currentActiveTutorial"] = static_cast<int>(SharedDataDefinitions::Tutorial::TutorialFirstMatch);
    player["completedTutorialActions"] = 0;
    player["CurrentDeck"] = 0;
    return player;
}

// The bundled rules as the server hands them out. Read from the repository root (the tests' own
// working folder).
struct OnlineRules {
    OnlineRules()
        : metaText(ReadFile("data/rules/local_meta_rules.json")),
          battleText(ReadFile("data/rules/battle_rules.json")),
          battleVersion(nlohmann::json::parse(battleText)["RulesetVersion"]) {}
    std::string metaText, battleText, battleVersion;
};

// The demo record with card `cardId` at `level` and `copies` copies of it, `gold` and
// `experience`: a card upgrade's record before and after.
inline nlohmann::json RecordWithCard(const OnlineRules& rules, int32_t cardId, int32_t level, int32_t copies, int32_t gold,
                                     int32_t experience) {
    nlohmann::json record = PlayerRecord("p1", nlohmann::json::parse(rules.metaText));
    for (nlohmann::json& card : record["PlayerProgress"]["Cards"])
        if (card["CardId"] == cardId) {
            card["Level"] = level;
            card["Quantity"] = copies;
        }
    record["PlayerProgress"]["Gold"] = gold;
    record["PlayerProgress"]["Experience"] = experience;
    return record;
}

// The documents every start asks for before a login.
inline void AnswerStartUp(Game::Testing::FakeGameServer& server) {
    using Game::Testing::Answer;
    using nlohmann::json;
    server.Standing(std::string(Game::Testing::FakeGameServer::StatusPath), Answer::Json({{"status", "up"}, {"key", "k"}}));
    server.Standing("versioncheck3/1.15.76/Android/k", Answer::Json({{"status", 0}}));
    server.Standing("currentchallengerules/nocache", Answer::Json({{"challengeRulesHash", "ch1"}, {"Challenges", json::array()}}));
    server.Standing("currentchallengerules/ch1", Answer::Json({{"challengeRulesHash", "ch1"}, {"Challenges", json::array()}}));
    server.Standing("recorddeviceevent", Answer::Json(json::object()));
}

// The answers for one logged-in player; returns the answer of its login.
inline Game::Testing::Answer AnswerPlayer(Game::Testing::FakeGameServer& server, const OnlineRules& rules,
                                          const std::string& session, const std::string& profileId,
                                          int32_t victoryPoints) {
    using Game::Testing::Answer;
    using nlohmann::json;
    const json meta = json::parse(rules.metaText);
    server.Standing("currentmetarules/" + session + "/nocache", Answer::Json({{"metaRulesJSON", rules.metaText}, {"metaRulesHash", "mh"}}));
    server.Standing("currentmetarules/" + session + "/mh", Answer::Json({{"metaRulesJSON", ""}, {"metaRulesHash", "mh"}}));
    server.Standing("currentbattlerules/" + session + "/nocache", Answer::Json({{"battleRulesJSON", rules.battleText}, {"battleRulesHash", "bh"}}));
    server.Standing("currentbattlerules/" + session + "/bh", Answer::Json({{"battleRulesJSON", ""}, {"battleRulesHash", "bh"}}));
    server.Standing("player/" + session + "/ping", Answer::Json({{"ServerDateTime", "2030-06-01T12:00:00Z"}}));
    server.Standing("clearsessiontoken/" + session, Answer::Json(json::object()));
    server.Standing("player/" + session + "/getmatchreward/B/G",
                    Answer::Json({{"PlayerWon", victoryPoints > 0}, {"VictoryPoints", victoryPoints}, {"DestructionPoints", 1},
                                  {"Player", PlayerRecord(profileId, meta)}}));
    server.Standing("player/" + session + "/battleexperience", Answer::Json(json::object()));
    // The shop asks for the store's contents once a record's rotation has passed: none new.
    server.Standing("fetchstorecontents/" + session, Answer::Json({{"NewStoreContent", false}}));
    server.Standing("getbattleprofile/" + profileId, Answer::Text(ReadFile("data/profiles/blue_commander.json")));
    return Answer::Json({{"Player", PlayerRecord(profileId, meta)}, {"sessionToken", session}, {"LoginResult", "Normal"}});
}

// The start of a player the server still names "NewPlayer" (session S1, profile p1): the name entry
// awaits them on the menu.
inline void AnswerUnnamedPlayer(Game::Testing::FakeGameServer& server, const OnlineRules& rules) {
    using nlohmann::json;
    AnswerStartUp(server);
    AnswerPlayer(server, rules, "S1", "p1", 10);
    json player = PlayerRecord("p1", json::parse(rules.metaText));
    player["DisplayName"] = "NewPlayer";
    server.Standing("authenticate", Game::Testing::Answer::Json({{"Player", player}, {"sessionToken", "S1"}, {"LoginResult", "Normal"}}));
}

// A ranked join of the session answered with the relay's token for match "G", after the answers
// `before`.
inline void AnswerJoin(Game::Testing::FakeGameServer& server, Game::Testing::TestRelay& relay, const OnlineRules& rules,
                       const std::string& session, std::initializer_list<Game::Testing::Answer> before = {}) {
    using Game::Testing::Answer;
    const std::string path = "player/" + session + "/joinbattle/0";
    const nlohmann::json token = {{"battleToken", relay.Token("G", "B", rules.battleVersion)},
                                  {"increaseRangeRequestInterval", 15},
                                  {"isCancelable", true}};
    if (before.size() != 0) server.Sequence(path, before);
    server.Standing(path, Answer::Json(token));
    // On a busy machine the client's matchmaking may widen the range (every 15 s of real time)
    // before the other client has joined: the widened waits keep the same token.
    const std::string increase = "player/" + session + "/increasematchmaking/" + token["battleToken"].get<std::string>() + "/";
    for (int range = 2; range <= 40; ++range) server.Standing(increase + std::to_string(range), Answer::Json(token));
}

// The relay playing side 1 itself, its turns two ahead, on the online tests' seed.
inline Game::Testing::TestRelay::Options ScriptedOpponentRelay() {
    Game::Testing::TestRelay::Options options;
    options.scriptedOpponent = true;
    options.scriptedOpponentIndex = 1;
    options.turnsAhead = 2;
    options.gameSeed = 4242;
    return options;
}

// Once the battle of match "G" has run 60 frames, the relay's own side gives up 24 frames ahead:
// the local player wins. True once it has been asked to.
inline bool SurrenderOnceRunning(Game::Testing::TestRelay& relay, const Game::GameSimulationContext* context) {
    if (!context || !context->score.gameRunning || context->lockstepSimulation->SimulationFrame() < 60) return false;
    SharedDataDefinitions::GameAction surrender;
    surrender.playerId = 1;
    surrender.actionId = 1;
    surrender.actionType = SharedDataDefinitions::ActionType::Surrender;
    surrender.targetSimulationFrame = static_cast<int32_t>(context->lockstepSimulation->SimulationFrame()) + 24;
    relay.QueueAction("G", surrender);
    return true;
}

// One player (session S1, profile p1) who logs in and joins a match against the relay's own side.
inline void AnswerScriptedMatch(Game::Testing::FakeGameServer& server, Game::Testing::TestRelay& relay,
                                const OnlineRules& rules) {
    AnswerStartUp(server);
    server.Standing("authenticate", AnswerPlayer(server, rules, "S1", "p1", 10));
    AnswerJoin(server, relay, rules, "S1");
    server.Standing("getbattleprofile/scripted-opponent",
                    Game::Testing::Answer::Text(ReadFile("data/profiles/blue_commander.json")));
}

// What the daily login reward popup asks of the server for a player (session `session`, profile
// `profileId`, clan `clanId`): the global player and clan boards and the friends' board with the
// player on each, the top player's public profile, the top clan's information, and the collect
// of the inbox entry `entryId`, whose reply hands back `collected` as the player's record.
inline void AnswerDailyReward(Game::Testing::FakeGameServer& server, const std::string& session, const std::string& profileId,
                              const std::string& clanId, const std::string& entryId, const nlohmann::json& collected) {
    using Game::Testing::Answer;
    using nlohmann::json;
    server.Standing("leaderboards/0/0/null",
                    Answer::Json(json::array({{{"PublicProfileID", "leader"}, {"DisplayName", "Leader"}, {"VictoryPoints", "9100"}},
                                              {{"PublicProfileID", profileId}, {"DisplayName", "Me"}, {"VictoryPoints", "8800"}}})));
    server.Standing("leaderboards/friends/" + session,
                    Answer::Json(json::array({{{"PublicProfileID", "pal"}, {"DisplayName", "Pal"}, {"VictoryPoints", "9000"}},
                                              {{"PublicProfileID", profileId}, {"DisplayName", "Me"}, {"VictoryPoints", "8800"}}})));
    server.Standing("leaderboards/1/0/null",
                    Answer::Json(json::array({{{"id", "topclan"}, {"Name", "Top clan"}, {"Score", "4000"}},
                                              {{"id", clanId}, {"Name", "My clan"}, {"Score", "3500"}}})));
    server.Standing("playerpublicprofile/leader", Answer::Json({{"DisplayName", "Leader"}, {"PublicProfileID", "leader"}}));
    server.Standing("clans/getclaninfo/topclan/" + session, Answer::Json({{"clan", {{"id", "topclan"}, {"Name", "Top clan"}}}}));
    server.Standing("player/" + session + "/removeinboxmessage/" + entryId, Answer::Json({{"Succeeded", true}, {"Player", collected}}));
}

// A 4 by 4 PNG of one opaque red, (220, 40, 50): the offers' and banners' picture.
inline std::string OfferPicturePng() {
    static constexpr unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
        0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xA9, 0xF1, 0x9E, 0x7E, 0x00, 0x00, 0x00, 0x12, 0x49,
        0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xB8, 0xA3, 0x61, 0xF4, 0x1F, 0x19, 0x33, 0x90, 0x2E, 0x00, 0x00, 0xAD, 0x88,
        0x23, 0x51, 0x63, 0x04, 0x15, 0x9F, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    return std::string(std::begin(png), std::end(png));
}

// The folder of the offers' pictures on the file store, and an offer's picture address there
// ("<base>z83-offerset/global/production/images/<name>.png"); its banner is under "banners/".
inline constexpr std::string_view OfferPictureFolder = "z83-offerset/global/production/";
inline std::string OfferPictureUrl(const Game::Testing::FakeGameServer& server, const std::string& name) {
    return server.FileStoreBase() + std::string(OfferPictureFolder) + "images/" + name + ".png";
}

// A current offer record: a free offer with a countdown to `end` and the picture `picture`.
inline nlohmann::json OfferRecord(const std::string& track, const std::string& offer, const std::string& picture,
                                  const std::string& buttonText, const std::string& end = "2031-01-01T00:00:00Z") {
    return {{"Offer", offer}, {"Track", track}, {"ImageURL", picture}, {"ButtonText", buttonText}, {"Promo", 0},
            {"TimerMode", 1},  {"End", end},     {"Type", 0},          {"quantity", 0}};
}

// The path of an offer's claim for the session.
inline std::string OfferClaimPath(const std::string& session, const std::string& track, const std::string& offer,
                                  bool spendGems = false) {
    return "purchaseoffer/" + session + "/" + track + "/" + offer + "/" + (spendGems ? "True" : "False");
}

// The special offers' calls of a session: each claim path answered as refused by the server (no
// reward), the check for new offers answered with `player` as the record, and the pictures by
// name, served on the file store under "images/" (the panels') and "banners/" (the banners').
inline void AnswerOffers(Game::Testing::FakeGameServer& server, const std::string& session, const std::vector<std::string>& claims,
                         const nlohmann::json& player, const std::vector<std::string>& pictures) {
    using Game::Testing::Answer;
    for (const std::string& claim : claims) server.Standing(claim, Answer::Json({{"Succeeded", false}}));
    server.Standing("player/" + session + "/checknewoffers", Answer::Json(player));
    for (const std::string& name : pictures) {
        server.Standing("/" + std::string(OfferPictureFolder) + "images/" + name + ".png", Answer::Text(OfferPicturePng()));
        server.Standing("/" + std::string(OfferPictureFolder) + "banners/" + name + ".png", Answer::Text(OfferPicturePng()));
    }
}

// The meta rules' text with the two tutorial chests (ids 9 and 10) beside the bundled chests, as
// the server's rules hold them for the menu tours: the first opens in `firstSeconds`.
inline std::string WithTutorialChests(const std::string& metaText, int firstSeconds = 5) {
    nlohmann::json meta = nlohmann::json::parse(metaText);
    nlohmann::json& chests = meta["ChestRewardRuleset"]["ChestRewardsV2"];
    nlohmann::json first = chests[0];
    first["ChestName"] = "TutorialOne";
    first["ChestId"] = 9;
    first["SecondsToOpen"] = firstSeconds;
    nlohmann::json second = chests[0];
    second["ChestName"] = "TutorialTwo";
    second["ChestId"] = 10;
    chests.push_back(first);
    chests.push_back(second);
    return meta.dump();
}

// The first menu tour's chest: the record of a player at (TutorialFirstMetagame, step), with the
// first tutorial chest in slot 0 when `withChest` (not unlocking) and every other slot empty.
inline nlohmann::json FirstTourRecord(const std::string& profileId, const nlohmann::json& meta, int32_t step, bool withChest) {
    using nlohmann::json;
    json player = PlayerRecord(profileId, meta);
    player["currentActiveTutorial"] = static_cast<int>(SharedDataDefinitions::Tutorial::TutorialFirstMetagame);
    player["completedTutorialActions"] = step;
    player["CurrentDeck"] = 0;
    player["PlayerProgress"]["Gold"] = 1000;
    const json chest = {{"Rarity", 9}, {"Tier", 0}, {"IsUnlocking", false}};
    player["PlayerProgress"]["CurrentChests"] = {withChest ? chest : json(nullptr), nullptr, nullptr, nullptr};
    return player;
}

// The record with `chest` in chest slot 0.
inline nlohmann::json WithChest(nlohmann::json player, const nlohmann::json& chest) {
    player["PlayerProgress"]["CurrentChests"][0] = chest;
    return player;
}

// The record with card `cardId` a level up.
inline nlohmann::json Upgraded(nlohmann::json player, int cardId) {
    for (nlohmann::json& card : player["PlayerProgress"]["Cards"])
        if (card["CardId"] == cardId) card["Level"] = card["Level"].get<int>() + 1;
    return player;
}

// The first tour's award of its chest and the save of step 11 for the session: both hand back
// `awarded` (a FirstTourRecord with the chest), the award after `awardDelay`.
inline void AnswerFirstTourChest(Game::Testing::FakeGameServer& server, const std::string& session,
                                 const nlohmann::json& awarded, std::chrono::milliseconds awardDelay) {
    using Game::Testing::Answer;
    server.Standing("player/" + session + "/tutorialonechest/", Answer::Json(awarded).After(awardDelay));
    server.Standing("player/" + session + "/settutorial/3/11", Answer::Json({{"Player", awarded}}));
}

}  // namespace Quarrystone::Drovn::Tools::Testing
