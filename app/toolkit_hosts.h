#pragma once
// What the interface toolkit reaches of the application: the toolkit sees the engine layer only,
// so the controller gives it the main menu's scroll lock (none while the controller, its player
// model or the menu is missing) and what the sprite manager reads of the rules and the player
// model (as when the controller or its rules are missing). The controller installs both once it
// is the live instance; they look the controller up at every call.

#include "platform/engine/engine.h"
#include "ui/toolkit/sprite_rules.h"

namespace Quarrystone::Drovn::Game {

class ControllerSpriteRules final : public SpriteRules {
public:
    explicit ControllerSpriteRules(Platform::Engine& engine) : engine_(engine) {}

    bool HasBattleRules() const override;
    std::optional<int32_t> CardRarity(int32_t cardId) const override;
    bool IsUniversalCard(int32_t cardId) const override;
    std::optional<int32_t> CardOfTheDay() const override;
    int32_t PlayerDisplayLevel() const override;
    int32_t CardOfTheDayMinPlayerDisplayLevel() const override;
    std::optional<ChestRule> ChestById(int32_t id) const override;
    int32_t ChestIdByName(std::string_view name) const override;
    std::optional<std::string> CachedImage(std::string_view url, std::string_view folder) const override;

private:
    Platform::Engine& engine_;
};

// Gives the popups the main menu's scroll lock, the sprite manager the controller's rules and the
// small behaviours the controller, the battle coordinator and the audio manager.
void InstallToolkitHosts(Platform::Engine& engine);

}  // namespace Quarrystone::Drovn::Game
