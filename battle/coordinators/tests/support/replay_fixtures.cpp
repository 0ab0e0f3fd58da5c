/*
 * Builds battles for replay tests from the bundled data files and a few hand-made actions.
 * LogWithTurns brings the parts together: profiles and ruleset come in through ReadFile and the
 * JSON reader, and the caller's turns are laid on top. The data paths are relative, so the tests
 * have to run from the directory that contains data/. A file that cannot be opened, or that yields
 * no record, ends in an exception instead of a half-filled battle.
 */
#include "battle/coordinators/tests/support/replay_fixtures.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "rules/json/record.h"

namespace Quarrystone::Drovn::Game::Testing {

using SharedDataDefinitions::ActionType;
using SharedDataDefinitions::BattleLog;
using SharedDataDefinitions::GameAction;
using SharedDataDefinitions::PlayerProfile;

std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk, without the line-end translation that some
    // platforms do.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::istringstream text(ReadFile(path));
    std::vector<std::string> lines;
    // A final line end adds no empty line: "a\nb\n" gives two lines. Blank lines in between are
    // kept, and so is a carriage return before the line end.
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

std::shared_ptr<SharedDataDefinitions::BattleRuleset> BundledRuleset() {
    auto rules = Json::ReadJson<SharedDataDefinitions::BattleRuleset>(ReadFile("data/rules/battle_rules.json"));
    if (!rules) throw std::runtime_error("the bundled ruleset is empty");
    rules->FillOutRuleStats();
    return std::make_shared<SharedDataDefinitions::BattleRuleset>(std::move(*rules));
}

std::vector<PlayerProfile> BundledProfiles() {
    std::vector<PlayerProfile> profiles;
    for (const char* path : {"data/profiles/red_commander.json", "data/profiles/blue_commander.json"}) {
        auto profile = Json::ReadJson<PlayerProfile>(ReadFile(path));
        if (!profile) throw std::runtime_error(std::string("empty profile ") + path);
        profiles.push_back(std::move(*profile));
    }
    return profiles;
}

BattleLog LogWithTurns(const std::vector<std::pair<int32_t, std::vector<GameAction>>>& turns, uint32_t seed,
                       std::string guid) {
    BattleLog log;
    log.header.emplace();
    log.header->matchGUID = std::move(guid);
    log.header->players = BundledProfiles();
    log.rulesetId = BundledRuleset()->RulesetVersion;
    log.gameSeed = seed;
    log.lockstepFrameActions.emplace();
    // Entries are neither sorted nor merged, so a turn number given twice yields two entries.
    for (const auto& [turn, actions] : turns) {
        SharedDataDefinitions::LockstepFrameActions entry;
        entry.lockstepFrameNumber = turn;
        entry.frameActions = actions;
        log.lockstepFrameActions->push_back(std::move(entry));
    }
    return log;
}

GameAction Surrender(int32_t player) {
    GameAction action;
    action.playerId = player;
    action.actionType = ActionType::Surrender;
    // Gives id 2 to player 0 and 3 to player 1. PlayCard uses the same formula, so a test that
    // needs distinct ids for one player must set them itself.
    action.actionId = 2 + player;
    return action;
}

GameAction PlayCard(int32_t player, int32_t cardId, int64_t x, int64_t y, int32_t frame) {
    GameAction action;
    action.playerId = player;
    action.actionType = ActionType::PlayCard;
    action.actionNumber = cardId;
    action.actionPositionX = x;
    action.actionPositionY = y;
    action.targetSimulationFrame = frame;
    action.actionId = 2 + player;
    return action;
}

TempDirectory::TempDirectory() {
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() / ("drovn-replay-test-" + std::to_string(entropy()));
        // The call returns false when the directory already exists, which leads to another random
        // name. True means this object made the directory, and that matters because the destructor
        // deletes it with its contents.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary directory");
}

TempDirectory::~TempDirectory() {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing a filesystem error out of
    // the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempDirectory::Files() const {
    std::vector<std::string> names;
    // Lists one level: a subdirectory appears by name, its contents do not. The iteration order is
    // unspecified, hence the sort.
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace Quarrystone::Drovn::Game::Testing
