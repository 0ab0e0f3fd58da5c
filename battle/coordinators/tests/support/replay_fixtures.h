#pragma once
// Battles for the replay checker's tests: the bundled ruleset and profiles, logs built from a
// few turn entries, the actions they carry, and a scratch directory.
//
//     BattleLog log = LogWithTurns({{0, {}}, {3, {Surrender(1)}}});
//     TempDirectory dir;
//     replayer.hashLogDirectory = dir.path();

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rules/battle_log.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game::Testing {

// Read anew for every call (rule stats expanded), so a test may change its copy.
std::shared_ptr<SharedDataDefinitions::BattleRuleset> BundledRuleset();
std::vector<SharedDataDefinitions::PlayerProfile> BundledProfiles();

inline constexpr const char* kTestGuid = "6f9619ff-8b86-d011-b42d-00c04fc964ff";

// A log of the bundled battle: both profiles, the bundled ruleset's version, the seed and GUID,
// and one entry per (turn number, actions) pair in the order given.
SharedDataDefinitions::BattleLog LogWithTurns(
    const std::vector<std::pair<int32_t, std::vector<SharedDataDefinitions::GameAction>>>& turns,
    uint32_t seed = 11, std::string guid = kTestGuid);

// The player gives up; the action is due at frame 0, so it runs right after its turn.
SharedDataDefinitions::GameAction Surrender(int32_t player);
SharedDataDefinitions::GameAction PlayCard(int32_t player, int32_t cardId, int64_t x, int64_t y, int32_t frame);

std::string ReadFile(const std::filesystem::path& path);
std::vector<std::string> ReadLines(const std::filesystem::path& path);

// A fresh directory under the system's temporary directory, removed with what it holds.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& path() const noexcept { return path_; }
    // The names of the files in it, sorted.
    std::vector<std::string> Files() const;

private:
    std::filesystem::path path_;
};

}  // namespace Quarrystone::Drovn::Game::Testing
