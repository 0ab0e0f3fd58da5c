#pragma once
// What the player model coordinator's interface building and record refresh reach beyond the
// screens: the social manager, the notification manager, the clan chat connector and the scene
// flow's entry into a relay battle. Each is installed by its owner; absent ones are skipped.

#include "platform/engine/engine.h"
#include "rules/battle_log.h"

namespace Quarrystone::Drovn::Game {

class ISocialSignIn {
public:
    virtual ~ISocialSignIn() = default;
    virtual bool IsSignedIn() const = 0;
    virtual void Initialize() = 0;
};

class INotificationSetUp {
public:
    virtual ~INotificationSetUp() = default;
    virtual bool HasInitialized() const = 0;
    // Sets the initialized flag, registers the notification channel and starts the push service.
    virtual void InitializeNotifications() = 0;
    // Reschedules the player's local notifications from the current record.
    virtual void SchedulePlayerNotifications() = 0;
};

class IClanChatLink {
public:
    virtual ~IClanChatLink() = default;
    // Whether a connector exists and is not disconnected.
    virtual bool IsActive() const = 0;
    virtual bool IsConnected() const = 0;
    virtual void ConnectClanChat() = 0;
    // Shuts the sending side; the reconnection that follows is the connector's.
    virtual void CarefulDisconnect() = 0;
    // Replays the stored history through the coordinator's clan message dispatch.
    virtual void ReplayHistory() = 0;
    // Whether a rune upgrade message for the rune is held back until the clan has been updated.
    virtual bool HoldsRuneUpgradeMessage(int32_t runeId) const = 0;
    virtual void RuneUpgradeUpdateReceived(int32_t runeId, bool playerUpdated, bool clanUpdated) = 0;
};

class IBattleEntry {
public:
    virtual ~IBattleEntry() = default;
    virtual void LoadBattleRelayScene(bool joinChallengeBattle, const SharedDataDefinitions::BattleTokenPayload& token) = 0;
};

struct PlayerModelSeams {
    ISocialSignIn* social = nullptr;
    INotificationSetUp* notifications = nullptr;
    IClanChatLink* clanChat = nullptr;
    IBattleEntry* battleEntry = nullptr;

    static PlayerModelSeams& Of(Platform::Engine& engine) { return engine.Statics<PlayerModelSeams>(); }
};

}  // namespace Quarrystone::Drovn::Game
