#pragma once
// What the player model coordinator's interface building and record refresh reach beyond the
// screens: the social manager, the notification manager and the scene flow's entry into a relay
// battle. Each is installed by its owner; absent ones are skipped.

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

class IBattleEntry {
public:
    virtual ~IBattleEntry() = default;
    virtual void LoadBattleRelayScene(bool joinChallengeBattle, const SharedDataDefinitions::BattleTokenPayload& token) = 0;
};

struct PlayerModelSeams {
    ISocialSignIn* social = nullptr;
    INotificationSetUp* notifications = nullptr;
    IBattleEntry* battleEntry = nullptr;

    static PlayerModelSeams& Of(Platform::Engine& engine) { return engine.Statics<PlayerModelSeams>(); }
};

}  // namespace Quarrystone::Drovn::Game
