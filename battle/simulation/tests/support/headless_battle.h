#pragma once
// A whole battle run headless, from the bundled rules, the two bundled profiles and a seed,
// to its end: two players deploy their cards, the units fight, and the battle ends by
// destruction points, at the time limit or after overtime (or in its bad state).
//
// Each player thinks after every simulated frame (player 0 first) and sends its actions
// through a command forwarder of its own, as a player's interface would; the forwarders put
// them into the command of the turn being run, which the manager processes at the end of that
// turn, so every action names a frame of the next turn and runs on time. A player is the
// fixed script below, the trainer bot (BotSmartyPants) with its own seed, or idle.
//
//     HeadlessBattle battle({.seed = 7});
//     const HeadlessBattleResult& result = battle.Run();
//     result.winner; result.turnHashes;
//
// The script: on the first frame of every `scriptTurnsBetweenPlays`-th turn (player 1 half
// that period later) the player plays its seven cards in turn, the three in hand and then the
// four troops, each once it has the mana for it (until then it waits); a hand card goes to
// the player's lane point: X alternating -5000 / +5000, Y 46000 on the player's own side of
// the centre line.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/simulation/turn_commands.h"
#include "lockstep/simulation/command_recycler.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::Game {
class ICommandForwarder;
class IBot;
}  // namespace Quarrystone::Drovn::Game

namespace Quarrystone::Drovn::Game::Testing {

// Idle sends nothing: the other side plays against the buildings alone.
enum class HeadlessPlayer { Scripted, SmartyPants, Idle };

// What ended the battle, read from its state when it completed.
enum class BattleEnd {
    // The turn cap ran out first.
    NotEnded,
    BadState,
    DestructionPoints,
    TimeLimit,
    Overtime,
};
const char* BattleEndName(BattleEnd end) noexcept;
// For test messages.
inline void PrintTo(BattleEnd end, std::ostream* os) { *os << BattleEndName(end); }

struct HeadlessBattleOptions {
    uint32_t seed = 1;
    std::array<HeadlessPlayer, 2> players{HeadlessPlayer::Scripted, HeadlessPlayer::Scripted};
    // Seeds of the players' own generators (trainer bots only).
    std::array<uint32_t, 2> botSeeds{1, 2};
    int32_t scriptTurnsBetweenPlays = 4;
    // A battle still running after this many turns stops there (BattleEnd::NotEnded).
    int32_t maxTurns = 1000;
    std::function<void(SharedDataDefinitions::BattleRuleset&)> editRuleset{};
    std::function<void(std::array<SharedDataDefinitions::PlayerProfile, 2>&)> editProfiles{};
    // Index = player: from this frame on the player activates its rune through its forwarder
    // once its free mana pays for it (0: never), whoever plays its cards.
    std::array<int64_t, 2> runeFrames{0, 0};
};

// One building lost: its owner, whether it was the castle, and the frame it fell in.
struct BuildingLoss {
    int32_t player = 0;
    bool castle = false;
    int64_t frame = 0;
    friend bool operator==(const BuildingLoss&, const BuildingLoss&) = default;
};

struct HeadlessBattleResult {
    BattleEnd end = BattleEnd::NotEnded;
    // OnBattleCompleted fired.
    bool completed = false;
    std::string badStateMessage;
    SharedDataDefinitions::BattleCompletedReason reason = SharedDataDefinitions::BattleCompletedReason::GameComplete;
    SharedDataDefinitions::WinningPlayer winner = SharedDataDefinitions::WinningPlayer::Draw;
    int64_t frames = 0;
    int32_t turns = 0;
    std::array<int32_t, 2> destructionPoints{0, 0};
    // The frame hash reported at the end of every turn, in turn order.
    std::vector<uint64_t> turnHashes;
    // Most units alive and in the tracker's lists at the end of a frame, buildings included.
    int32_t peakLiveUnits = 0;
    // Units of the battle (buildings and obstacles included) and units that died.
    int32_t unitsCreated = 0;
    int32_t unitsDied = 0;
    // Actions each player sent.
    std::array<int32_t, 2> actionsSent{0, 0};
    // The card ids each player sent to play, in the order sent.
    std::array<std::vector<int32_t>, 2> cardsSent;
    std::vector<BuildingLoss> buildingsLost;
};

class HeadlessBattle {
public:
    explicit HeadlessBattle(HeadlessBattleOptions options = {});
    HeadlessBattle(const HeadlessBattle&) = delete;
    HeadlessBattle& operator=(const HeadlessBattle&) = delete;
    ~HeadlessBattle();

    // Starts the battle and runs turns until it completes, goes bad or reaches the cap; once.
    const HeadlessBattleResult& Run();
    // Runs one turn; false once the battle has ended (or went bad).
    bool RunTurn();

    // Called at the end of every frame, after both players thought.
    std::function<void(const HeadlessBattle&)> onFrameEnd;

    GameSimulationContext& context() const { return battle_->context; }
    const HeadlessBattleResult& result() const { return result_; }
    BuiltBattle& built() const { return *battle_; }

private:
    class TurnForwarder;
    class ScriptedPlayer;
    class FrameObserver;
    class RunePlayer;

    void Observe();
    void Finish();

    HeadlessBattleOptions options_;
    std::unique_ptr<BuiltBattle> battle_;
    HeadlessBattleResult result_;
    Lockstep::Simulation::CommandRecycler<ComboCommand> turnCommands_;
    std::shared_ptr<ComboCommand> currentCommand_;
    std::array<TurnForwarder*, 2> forwarders_{};
    bool started_ = false;
    bool finished_ = false;
    int32_t redTowers_ = 0;
    int32_t blueTowers_ = 0;
};

}  // namespace Quarrystone::Drovn::Game::Testing
