#pragma once
// Connectors on a headless engine's clocks against the loopback TestRelay: a recording event
// handler, and a pump that runs the relay and every connector until a condition holds (real
// sockets, so it waits in real time, at most a few seconds; the connectors' own time-outs
// move only with Advance, in virtual time).
//
//     RelayHarness h;                              // one relay, options in h.relay.options()
//     auto& player = h.AddPlayer();                // a connector with its handler
//     player.Connect(h.relay.Token("G"), "P");
//     ASSERT_TRUE(h.PumpUntil([&] { return player.handler.Count("InitializeGame") == 1; }));

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "battle/simulation/turn_commands.h"
#include "coordinators/live/battle_relay_connector.h"
#include "coordinators/live/tests/support/relay/test_relay.h"
#include "platform/backends/headless/headless_engine.h"

namespace Quarrystone::Drovn::Game::Testing {

// Every call of the connector as a line of text, in order: "SetPlayerIds:a|b",
// "RelayConnectionFailed", "InitializeGame:<seed>:<boosted card>", "StartOpeningGates",
// "ReallyStartBattle", "NotifyConfirmCommand:<player>:<turn>", "CatchUpToLockstepTurn:<turn>",
// "MarkWaitForBattleStartTime", "NotifyOpponentLeftGame", "NotifyOpponentJoinedGame",
// "CommandReceived:<turn>:<player>:<tcp|udp>:<actions>", "EmoteReceived:<player>:<turn>:<emote>",
// "UdpException", "AwardsAvailable", "InvalidMatch". MarkMessageReceivedTime is only counted.
class RecordingRelayHandler final : public IRelayConnectionEventHandler, public Lockstep::Simulation::ILog {
public:
    std::vector<std::string> events;
    std::vector<std::string> lines;   // "log:<text>" and "error:<text>", in order
    std::vector<std::shared_ptr<ComboCommand>> commands;
    int messageReceivedMarks = 0;
    // Runs after an event is noted (the test's reaction, e.g. a reconnect).
    std::function<void(const std::string& event)> react;

    int Count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
    }
    bool Logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const std::string& l : lines) {
            if (l.rfind("error:", 0) == 0) errors.push_back(l.substr(6));
        }
        return errors;
    }

    Lockstep::Simulation::ILog& log() override { return *this; }
    void Log(const std::string& message) override { lines.push_back("log:" + message); }
    void LogWarning(const std::string& message) override { lines.push_back("warning:" + message); }
    void LogError(const std::string& message) override { lines.push_back("error:" + message); }

    void SetPlayerIds(const std::vector<std::string>& ids) override {
        Note("SetPlayerIds:" + ids.at(0) + "|" + ids.at(1));
    }
    void RelayConnectionFailed() override { Note("RelayConnectionFailed"); }
    void InitializeGame(Lockstep::Simulation::INetworkMessenger& messenger, uint32_t seed, int32_t boosted) override {
        messengerSeen = &messenger;
        Note("InitializeGame:" + std::to_string(seed) + ":" + std::to_string(boosted));
    }
    void StartOpeningGates() override { Note("StartOpeningGates"); }
    void ReallyStartBattle() override { Note("ReallyStartBattle"); }
    void NotifyConfirmCommand(int32_t player, int32_t turn) override {
        Note("NotifyConfirmCommand:" + std::to_string(player) + ":" + std::to_string(turn));
    }
    void CatchUpToLockstepTurn(int32_t turn) override { Note("CatchUpToLockstepTurn:" + std::to_string(turn)); }
    void MarkWaitForBattleStartTime() override { Note("MarkWaitForBattleStartTime"); }
    void MarkMessageReceivedTime() override { ++messageReceivedMarks; }
    void NotifyOpponentLeftGame() override { Note("NotifyOpponentLeftGame"); }
    void NotifyOpponentJoinedGame() override { Note("NotifyOpponentJoinedGame"); }
    void CommandReceived(const std::shared_ptr<ComboCommand>& command, int32_t player, int32_t turn,
                         bool udp) override {
        commands.push_back(command);
        Note("CommandReceived:" + std::to_string(turn) + ":" + std::to_string(player) + (udp ? ":udp:" : ":tcp:") +
             std::to_string(command ? command->gameActions.size() : 0));
    }
    void EmoteReceived(int32_t player, int32_t turn, int32_t emote) override {
        Note("EmoteReceived:" + std::to_string(player) + ":" + std::to_string(turn) + ":" + std::to_string(emote));
    }
    void UdpException() override { Note("UdpException"); }
    void AwardsAvailable() override { Note("AwardsAvailable"); }
    void InvalidMatch() override { Note("InvalidMatch"); }

    Lockstep::Simulation::INetworkMessenger* messengerSeen = nullptr;

private:
    void Note(const std::string& event) {
        events.push_back(event);
        if (react) react(event);
    }
};

struct RelayPlayer {
    explicit RelayPlayer(const Platform::Time& time) : connector(time) { connector.RegisterEventHandler(&handler); }
    // The battle secret of every test player: no log line may hold it.
    static constexpr const char* kSecret = "0f1e2d3c-secret-4b5a-6978";

    void Connect(const std::string& token, const std::string& profileId, const std::string& secret = kSecret) {
        connector.StartConnectionProcess(token, profileId, secret);
    }

    RecordingRelayHandler handler;
    BattleRelayConnector connector;
};

class RelayHarness {
public:
    explicit RelayHarness(TestRelay::Options options = {}) : relay(std::move(options)) {}

    RelayPlayer& AddPlayer() {
        players.push_back(std::make_unique<RelayPlayer>(engine.time()));
        return *players.back();
    }

    // One round: the relay, every connector, the relay again.
    void PumpOnce() {
        relay.Poll();
        for (auto& p : players) p->connector.Process();
        relay.Poll();
    }
    // Pumps until `done` holds (true) or the wall-clock limit passes (false).
    bool PumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            PumpOnce();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Pumps for a while without a condition (to show that nothing more happens).
    void PumpFor(std::chrono::milliseconds span) {
        PumpUntil([] { return false; }, span);
    }
    // Virtual time: the connectors' stopwatches move, no frame runs.
    void Advance(int64_t milliseconds) { engine.AdvanceRealtime(static_cast<double>(milliseconds) / 1000.0); }

    Platform::HeadlessEngine engine;
    TestRelay relay;
    std::vector<std::unique_ptr<RelayPlayer>> players;
};

inline std::shared_ptr<HashValueCommand> HashCommand(uint64_t hash) {
    auto command = std::make_shared<HashValueCommand>();
    command->simulationHashValue = hash;
    return command;
}

inline std::shared_ptr<PlayerActionCommand> ActionCommand(int32_t actionId, int32_t card = 7) {
    auto command = std::make_shared<PlayerActionCommand>();
    command->gameAction.actionId = actionId;
    command->gameAction.actionNumber = card;
    command->gameAction.actionPositionX = -2500;
    command->gameAction.targetSimulationFrame = 40;
    return command;
}

}  // namespace Quarrystone::Drovn::Game::Testing
