#pragma once
// What the battles run on this device (side by side, trainer and tutorial, replay) reach of the
// application controller and its player model coordinator, beyond what every coordinator reaches
// (IGameCoordinatorHost). The controller implements it and registers itself in
// LocalBattleHost(engine) while it lives; without one the coordinators fall back to what a
// battle can do alone (no rules: no battle; no player record: no reward display).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "rules/battle_ruleset.h"
#include "rules/clan.h"
#include "rules/meta_ruleset.h"
#include "rules/player.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::Game {

class ILocalBattleHost {
public:
    virtual ~ILocalBattleHost() = default;

    // The controller's battle ruleset (its rule stats filled out), or null before it has one.
    virtual std::shared_ptr<SharedDataDefinitions::BattleRuleset> BattleRules() = 0;
    // The controller's meta ruleset, or null before it has one.
    virtual const SharedDataDefinitions::MetaRuleset* MetaRules() const = 0;
    // The player model coordinator's player record and clan; null when there are none.
    virtual const SharedDataDefinitions::Player* PlayerRecord() const = 0;
    virtual const SharedDataDefinitions::Clan* PlayerClan() const = 0;
    // The card of the day, when the player model coordinator has its information.
    virtual std::optional<int32_t> CardOfTheDay() const = 0;
    // The controller's hideHealthBars.
    virtual void SetHideHealthBars(bool hide) = 0;
    // The localized text of a key, empty when the table has none.
    virtual std::string LocalizedText(std::string_view key) const = 0;
    // The battle ruleset of a version from the server (the battle ruleset request); `loaded`
    // runs with it when it has arrived, or with none when the reply holds no ruleset.
    virtual void LoadBattleRuleset(const std::string& rulesetVersion,
                                   std::function<void(std::optional<SharedDataDefinitions::BattleRuleset>)> loaded) = 0;
    // Reports the tutorial's progress to the server (the tutorial update request, whose reply
    // refreshes the player's record).
    virtual void UpdateTutorial(SharedDataDefinitions::Tutorial current, int32_t completedActions) = 0;
};

// The registered host, or null.
inline ILocalBattleHost*& LocalBattleHost(Platform::Engine& engine) {
    struct Slot {
        ILocalBattleHost* host = nullptr;
    };
    return engine.Statics<Slot>().host;
}

}  // namespace Quarrystone::Drovn::Game
