/*
 * Loads the rules and two profiles from JSON, combines them with the recording fakes and callbacks
 * of a BuiltBattle, and passes the result to SetUpBattle. The set-up holds raw pointers and
 * references back into that BuiltBattle, so it has to outlive the context built from them.
 * RunTurns then queues commands and advances time, and the confirmations this leaves in the
 * messenger are what TurnHashes reads.
 */
#include "battle/simulation/tests/support/battle_setup_support.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "battle/simulation/turn_commands.h"
#include "rules/json/record.h"

namespace Quarrystone::Drovn::Game::Testing {

namespace {

// Relative paths resolve against the working directory, so the process must start where data/ is
// found. A file that cannot be opened throws instead of yielding empty text.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::shared_ptr<SharedDataDefinitions::BattleRuleset> BundledRuleset() {
    auto rules = Json::ReadJson<SharedDataDefinitions::BattleRuleset>(ReadFile("data/rules/battle_rules.json"));
    if (!rules) throw std::runtime_error("the bundled ruleset is empty");
    rules->FillOutRuleStats();
    return std::make_shared<SharedDataDefinitions::BattleRuleset>(std::move(*rules));
}

std::array<SharedDataDefinitions::PlayerProfile, 2> BundledProfiles() {
    std::array<SharedDataDefinitions::PlayerProfile, 2> profiles;
    const char* paths[2] = {"data/profiles/red_commander.json", "data/profiles/blue_commander.json"};
    for (std::size_t i = 0; i < 2; ++i) {
        auto profile = Json::ReadJson<SharedDataDefinitions::PlayerProfile>(ReadFile(paths[i]));
        if (!profile) throw std::runtime_error(std::string("empty profile ") + paths[i]);
        profiles[i] = std::move(*profile);
    }
    return profiles;
}

// Calls 1 to 256 take the prepared entries; call 257 finds handedOut equal to the size and appends
// one. A deque does not move its elements when it grows at the end, so pointers returned earlier
// stay valid.
IUnitVisualizer* ConnectingUnitVisualizerFactory::CreateVisualizer(int32_t unitIdentifier, Unit&, int32_t) {
    ConnectingUnitVisualizer& visualizer =
        handedOut < visualizers.size() ? visualizers[handedOut] : visualizers.emplace_back();
    ++handedOut;
    visualizer.unitIdentifier = unitIdentifier;
    return &visualizer;
}

namespace {

BattleSetup SetUpOf(BuiltBattle& battle, const BuiltBattleOptions& options) {
    BattleSetup setup;
    setup.ruleset = BundledRuleset();
    // The edit sees stats already expanded by FillOutRuleStats, and works on a ruleset read afresh
    // for this battle, so other battles are unaffected.
    if (options.editRuleset) options.editRuleset(*setup.ruleset);
    auto profiles = BundledProfiles();
    if (options.editProfiles) options.editProfiles(profiles);
    setup.playerProfiles = {profiles[0], profiles[1]};
    setup.log = &battle.log;
    setup.networkMessenger = &battle.messenger;
    setup.unitVisualizerFactory = &battle.unitVisualizerFactory;
    setup.projectileVisualizerFactory = &battle.projectileVisualizerFactory;
    setup.spellVisualizerFactory = &battle.spellVisualizerFactory;
    setup.playerCount = options.playerCount;
    setup.randomSeed = options.seed;
    setup.battleCompleted = [&battle] { ++battle.battlesCompleted; };
    setup.showPlayerEmote = [&battle](int32_t player, int32_t emote) { battle.emotesShown.emplace_back(player, emote); };
    setup.createBattlefield = options.createBattlefield;
    return setup;
}

}  // namespace

// SetUpOf uses this object while it is still being constructed. That works because the fakes,
// battlesCompleted and emotesShown are declared before built_; turnsQueued_ comes later and must
// not be used there. Destruction runs in reverse, so the context goes before its fakes.
BuiltBattle::BuiltBattle(BuiltBattleOptions options)
    : built_(SetUpBattle(SetUpOf(*this, options))), context(*built_) {}

// Numbering continues across calls: RunTurns(3) and then RunTurns(2) queue turns 1 to 3 and then 4
// and 5. The commands are queued before 400 ms per turn elapse.
void BuiltBattle::RunTurns(int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        context.simulationManager->OtherPlayerSentCommand(std::make_shared<ComboCommand>(), 1, ++turnsQueued_);
    context.simulationManager->ProcessElapsedTime(400 * static_cast<int64_t>(count));
}

std::vector<uint64_t> BuiltBattle::TurnHashes() const {
    std::vector<uint64_t> hashes;
    for (const auto& confirmation : messenger.confirmations) hashes.push_back(confirmation.simulationHashValue);
    return hashes;
}

}  // namespace Quarrystone::Drovn::Game::Testing
