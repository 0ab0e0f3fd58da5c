#pragma once
// The client's scenes, assembled in code around the kit the program hands in (app/client_kit.h):
// the boot scene (0), the menu scene (1), the relay battle (2), the trainer and tutorial battle
// (3) and the replay (4); and the controller's battle entries wired to the coordinators of those
// scenes.
//
// Offline the boot scene is the menu scene as well: it holds the local rules, the demo record's
// provider and the offline player model coordinator beside the controller and the interface
// factory. Online the boot scene holds the controller with the online coordinator, and the menu
// scene a second controller that brings the interface factory.

#include <cstdint>
#include <string>

#include "app/client_kit.h"
#include "platform/engine/engine.h"

namespace Quarrystone::Drovn::Game {

struct ClientSceneOptions {
    bool offline = true;
    // The player number of the offline record.
    int32_t playerId = 1;
    // The packed local rules of offline play.
    std::string localMetaRulesJson{};
    std::string localBattleRulesJson{};
    std::string localChallengeRulesJson{};
};

// Registers scenes 0 to 4, built with the kit's screens and visuals, and the battle entries; the
// caller boots scene 0.
void RegisterClientScenes(Platform::Engine& engine, const ClientSceneOptions& options, ClientKit kit);

// Registers the battle scenes 2 to 4 alone, built with the kit, and wires the controller's battle
// entries to their coordinators (part of RegisterClientScenes; for a client whose boot and menu
// scenes are its own).
void RegisterBattleScenes(Platform::Engine& engine, ClientKit kit);

// The boot scene's splash (its loading display and animation) and the network-issue overlay with
// its two panels, hidden: built by `overlay` (the kit's template) when given, else bare panels.
// Returns the overlay's waiting panel.
Platform::GameObject& AddSplashAndOverlay(Platform::Scene& scene, const Platform::Prefab& overlay = {});

// The battle entries of the controller reaching the trainer, tutorial and replay coordinators.
void WireLocalBattleEntries(Platform::Engine& engine);

}  // namespace Quarrystone::Drovn::Game
