#pragma once
// The headless replay checker: runs a battle from a battle log with no presentation, as fast as
// the machine allows, and reports how it ended.
//
//     GameReplayer replayer;
//     replayer.hashLogDirectory = outputDirectory;           // the current directory when empty
//     if (!replayer.ReplayGame(log, ruleset, true, [](const std::string& e) { std::cerr << e; }))
//         ...                                                // the log wants another ruleset
//     replayer.completionInfo; replayer.lastSimulationFrame; replayer.simulationFrameHashes();
//
// ReplayGame re-runs a stored log: the recorded turns in order, then empty turns until the
// battle ends. PlayBotVsBotGame plays a new battle between two computer opponents on the log's
// seed, profiles and ruleset and records every turn's command into `log`.
//
// The replayer builds the battle context itself and stands in for everything a coordinator
// would supply: it is the context's log, its network messenger (which sends nothing) and its
// visualizer factories (whose visuals do nothing), and it folds the match's bracket and GUID
// into the first frame hash as the game's coordinators do, so that its frame hashes are the
// ones the devices computed.
//
// A run ends when the battle ends, on a bad state (reported as "Replay detected bad state"),
// or once it has run longer than realTimeLimit (reported as "Replay ran for 30 seconds", with
// the configured limit); the latter two end the battle with BadState. A log whose header lacks
// the two profiles, or whose profiles, decks or battlefield the ruleset cannot set up, fails
// the run before any frame with the set-up's exception.
//
// One run at a time; a run blocks its caller until it ends. Each run builds a new context and
// replaces `log`, the error action, `lastSimulationFrame` and `completionInfo`.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/coordinators/network_message.h"
#include "battle/coordinators/replay_turns.h"
#include "battle/simulation/command_forwarder.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/turn_commands.h"
#include "battle/units/projectiles/projectile_visualizer.h"
#include "battle/view/projectile_visualizer_factory.h"
#include "battle/view/spell_visualizer.h"
#include "battle/view/spell_visualizer_factory.h"
#include "battle/view/unit_attack_visualizer.h"
#include "battle/view/unit_effect_visualizer.h"
#include "battle/view/unit_visualizer.h"
#include "battle/view/unit_visualizer_factory.h"
#include "lockstep/simulation/hash_contributor.h"
#include "lockstep/simulation/log.h"
#include "lockstep/simulation/network_messenger.h"
#include "rules/battle_log.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationManager;

class GameReplayer final : public Lockstep::Simulation::INetworkMessenger,
                           public IUnitVisualizerFactory,
                           public IProjectileVisualizerFactory,
                           public ISpellVisualizerFactory,
                           public Lockstep::Simulation::ILog,
                           public Lockstep::Simulation::IHashContributor {
public:
    using ErrorAction = std::function<void(const std::string&)>;

    // One object for every kind of visual; every notification does nothing.
    class UberVisualizer final : public NullUnitVisualizer,
                                 public IUnitMovementVisualizer,
                                 public IUnitAttackVisualizer,
                                 public ISpellVisualizer,
                                 public IProjectileVisualizer,
                                 public IUnitEffectVisualizer {
    public:
        void AnimateIdle() override {}
        void AnimateRun() override {}
        void ApplyVisualizerKnockback(Lockstep::Math::Vector2Fixed, int32_t, int32_t) override {}

        void AttackStarted(int32_t, IUnitVisualizer*) override {}
        void AttackHitTarget(int32_t, IUnitVisualizer*) override {}
        void AttackInterrupted(int32_t) override {}

        void InitializeFieldEffect(const CardStat&, Lockstep::Math::Vector2Fixed) override {}
        void InitializeUnitEffect(Unit&) override {}
        void RemoveFieldEffectNow() override {}
        void RemoveUnitEffectNow(Unit&) override {}
        int64_t GetTargetReticleRadius() override { return 0; }

        void ProjectileLaunched() override {}
        void ApplyHitEffect() override {}
        void DestroyVisualizer() override {}

        void Init(Unit&) override {}
        void RemoveEffect() override {}
        void UpdateEffect(Unit&, int64_t) override {}
        void TickEffect() override {}
        void SetEffectParameter(int64_t) override {}
    };

    // Collects the actions of one turn. With both a log and a context it records every command
    // it hands out into the log, under the lockstep loop's own turn number (which the two-player
    // manager never advances, so a recording numbers every entry 0 and a replay plays its
    // entries in consecutive turns).
    class CommandGenerator {
    public:
        CommandGenerator(SharedDataDefinitions::BattleLog* log = nullptr, GameSimulationContext* context = nullptr)
            : log(log), context(context), currentCommand(std::make_shared<ComboCommand>()) {}

        void AddPlayerCommand(const SharedDataDefinitions::GameAction& action) {
            currentCommand->gameActions.push_back(action);
        }
        // The command collected so far; a new empty one takes its place.
        std::shared_ptr<ComboCommand> GetCommandForFrame();

        SharedDataDefinitions::BattleLog* log;
        GameSimulationContext* context;
        std::shared_ptr<ComboCommand> currentCommand;
    };

    // The forwarder of a computer opponent in a bot-versus-bot game. Both players number their
    // actions 2, 4, 6, ... (the mana manager books pending spends per player). Troops, cards
    // and the rune are sent whether or not the battle runs; a surrender only while it runs.
    class CommandForwarder final : public ICommandForwarder {
    public:
        CommandForwarder(GameSimulationContext& context, CommandGenerator& generator, int32_t playerId)
            : gameSimulationContext(&context), commandGenerator(&generator), commandPlayerId_(playerId) {}

        int32_t commandPlayerId() const override { return commandPlayerId_; }
        void setCommandPlayerId(int32_t playerId) noexcept { commandPlayerId_ = playerId; }
        int32_t GetNextActionId() override;
        void PlayerActionSpawnUnit(int32_t unitIndex) override;
        void PlayerActionPlayCard(int32_t cardIndex, Lockstep::Math::Vector2Fixed gameSpace) override;
        void PlayerActionPlayRune() override;
        void PlayerActionSurrender() override;

        GameSimulationContext* gameSimulationContext;
        CommandGenerator* commandGenerator;
        int32_t actionId = 0;

    private:
        void Send(SharedDataDefinitions::ActionType type, int32_t actionNumber, Lockstep::Math::Vector2Fixed position,
                  std::optional<int32_t> manaCost);

        int32_t commandPlayerId_;
    };

    GameReplayer();
    ~GameReplayer() override;
    GameReplayer(const GameReplayer&) = delete;
    GameReplayer& operator=(const GameReplayer&) = delete;

    // Re-runs a stored log. False, running nothing, when the log names another ruleset version
    // than ruleSet's (reported through LogErrorAction); true after a run. With writeHashLogFile
    // the frame hashes go to HashLogFileName(matchGUID) in hashLogDirectory.
    bool ReplayGame(SharedDataDefinitions::BattleLog battleLog,
                    std::shared_ptr<SharedDataDefinitions::BattleRuleset> ruleSet, bool writeHashLogFile,
                    ErrorAction LogErrorAction);
    // Plays a new battle between two computer opponents and records it in `log`, whose
    // rulesetId becomes ruleSet's version; the log then also holds the battle's last frame and,
    // in its header, how it ended (reason, winner, destruction points, runes used), as a stored
    // log does. It writes no hash log; WriteHashLogFile does.
    // botSeeds drive the opponents' choices (player 0's, then player 1's); without them they
    // are seeded from the clock, as in the game.
    void PlayBotVsBotGame(SharedDataDefinitions::BattleLog battleLog,
                          std::shared_ptr<SharedDataDefinitions::BattleRuleset> ruleSet, ErrorAction LogErrorAction,
                          std::optional<std::array<uint32_t, 2>> botSeeds = std::nullopt);

    // The frame hash after every frame of the last run, in frame order (empty before a run).
    const std::vector<uint64_t>& simulationFrameHashes() const;
    // The frame hash at the end of the last run.
    uint64_t finalFrameHash() const;
    // Writes the last run's hash log ("index: hash" lines) to HashLogFileName(matchGUID) in
    // directory (the current directory when empty), replacing a file of that name; returns its
    // path. Throws Quarrystone::Exception when the file cannot be written.
    std::filesystem::path WriteHashLogFile(const std::filesystem::path& directory) const;

    // ---- INetworkMessenger: nobody to talk to --------------------------------------------
    int32_t localPlayerIndex() const override { return 0; }
    void SendGamePreparedMessage() override {}
    void AskPlayersToConfirmCommand(int32_t, const std::shared_ptr<Lockstep::Simulation::LockstepCommand>&) override {}
    void NotifyPlayersOfConfirmation(int32_t) override {}
    void SendEmoteMessage(int32_t, int32_t) override {}

    // ---- Visualizer factories: a new UberVisualizer each, kept until the next run ----------
    IUnitVisualizer* CreateVisualizer(int32_t unitIdentifier, Unit& unit, int32_t playerIndex) override;
    IUnitEffectVisualizer* CreateEffectVisualizer(int32_t effectIdentifier, Unit& unit) override;
    void LoadUnitResources(int32_t) override {}
    ISpellVisualizer* CreateVisualizer(int32_t cardId, Spell& spell) override;
    IProjectileVisualizer* CreateVisualizer(int32_t unitIdentifier, Projectile& projectile) override;

    // ---- ILog: only errors are passed on, to the run's error action ---------------------
    void Log(const std::string&) override {}
    void LogWarning(const std::string&) override {}
    void LogError(const std::string& errorMessage) override;

    // The UTF-8 bytes of the log header's matchBracket, then of its matchGUID.
    uint64_t ContributeToHash(uint64_t hashValue) override;

    // Where ReplayGame writes the hash log; the current directory when empty.
    std::filesystem::path hashLogDirectory;
    // A run that takes longer than this in real time is ended with BadState and reported with
    // RealTimeLimitMessage(realTimeLimit).
    std::chrono::milliseconds realTimeLimit{30000};
    // "Replay ran for 30 seconds" for the usual limit; a fraction of a second is kept
    // ("Replay ran for 0.25 seconds").
    static std::string RealTimeLimitMessage(std::chrono::milliseconds limit);

    ErrorAction LogErrorAction;
    // The simulation frame at which the last run stopped; -1 before the first.
    int32_t lastSimulationFrame = -1;
    // How the last run ended.
    NetworkMessage::CompletionInfo completionInfo;
    // The log of the current (or last) run; after PlayBotVsBotGame it holds the recording.
    SharedDataDefinitions::BattleLog log;
    bool battleComplete = false;
    // The battle of the current (or last) run.
    std::unique_ptr<GameSimulationContext> gameSimulationContext;

private:
    void SetUpContext(const std::shared_ptr<SharedDataDefinitions::BattleRuleset>& ruleSet);
    // recordedTurns, when given, keeps the manager supplied with the log's turns and then with
    // empty ones; without it the generator's commands fill every turn the manager waits for.
    void RunGame(GameSimulationManager& simulationManager, CommandGenerator& commandGenerator,
                 ReplayPlayback* recordedTurns);
    void RecordOutcome();
    // The recording's last frame and outcome, in the log and its header.
    void StoreOutcomeInLog();
    GameSimulationManager& Manager() const;

    // The bot-versus-bot game's generator; the forwarders in the context refer to it.
    std::unique_ptr<CommandGenerator> commandGenerator_;
    // The visuals handed to the current context; the context ends before them (see the
    // destructor).
    std::deque<UberVisualizer> visualizers_;
};

}  // namespace Quarrystone::Drovn::Game
