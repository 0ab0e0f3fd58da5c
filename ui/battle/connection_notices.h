#pragma once
// The notices of the connection around a battle:
//   - ConnectionBanner (the PlayerConnectNotificationUI): one line that says the opponent has
//     left ("OpponentDisconnected", until cleared) or is back ("OpponentReconnected", cleared
//     after `fadeDelay` seconds). The relay coordinator and the replay coordinator drive it; the
//     first copy made is the instance.
//   - BattleRelayStatusDisplay: the relay battle's status line over a blocking panel while the
//     battle is set up, with a battle-a-bot button while the player waits for an opponent.
//   - ShowDuringBattle: shows its objects only while a battle is set up or running.
// Each only reads the coordinators' state, on the main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "coordinators/game/battle_relay_game_coordinator.h"
#include "platform/engine/routine.h"
#include "platform/ui/graphic.h"
#include "presentation/battle_interface.h"

namespace Quarrystone::Drovn::Game {

class ConnectionBanner final : public PlayerConnectNotificationUI {
public:
    // ----- set in the scene -----
    Platform::Ref<Platform::Text> opponentConnectionDisplay;   // shown opaque, hidden fully transparent
    float fadeDelay = 3.0f;                                    // seconds a reconnect notice stays

    // The relay coordinator of the battle under way, or none.
    Platform::Ref<BattleRelayGameCoordinator> coordinator;

    void BattleStart() override;
    void OnBattleExit();
    void OnOpponentDisconnect() override;
    void OnOpponentReconnect() override;
    void ClearText() override;

    // Whether the banner shows now (its text opaque).
    bool Showing() const noexcept;

protected:
    void OnCreate() override;

private:
    void Show(const char* key);
    Platform::Routine AlphaInSeconds();
    Platform::RoutineId pendingClear_{};
    bool clearPending_ = false;
};

class BattleRelayStatusDisplay final : public Platform::Component {
public:
    // ----- set in the scene -----
    Platform::Ref<Platform::GameObject> disablerObject;     // the blocking panel
    Platform::Ref<Platform::Text> connectionStatusValueText;
    Platform::Ref<Platform::GameObject> battleABotButton;   // may be absent

    // The state last shown; none (-1) at first.
    int32_t lastConnectionState = -1;

    // The status line of each connector state, as shown (not localized).
    static const char* StatusText(BattleRelayConnector::ConnectionState state) noexcept;
    // Whether the state keeps the blocking panel up.
    static bool PanelShown(BattleRelayConnector::ConnectionState state) noexcept;

    // The battle-a-bot button's handler: it does nothing yet.
    void BattleABotButtonClick() {}

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Platform::Routine DelayedShowBattleBotButton();
};

class ShowDuringBattle final : public Platform::Component {
public:
    // ----- set in the scene -----
    std::vector<Platform::Ref<Platform::GameObject>> disablerObjects;

    int32_t lastConnectionState = -1;
    bool activeState = false;

    void SetObjectsActiveState(bool isActive);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    bool Offline();
    Platform::Ref<GameCoordinator> coordinator_;
};

}  // namespace Quarrystone::Drovn::Game
