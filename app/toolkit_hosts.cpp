/*
 * Answers the interface toolkit's questions from the live controller, through three adapters: one
 * for rules and player data, one for the menu's scroll lock and one for controller, battle and
 * sound. Each adapter stores nothing but the engine reference and finds the controller or manager
 * anew on each call, so a replaced controller or ruleset is picked up without installing again.
 * When something on the way is missing, the answer is a null, an empty optional, a zero or false,
 * or the call does nothing. The engine must outlive the adapters.
 */
#include "app/toolkit_hosts.h"

#include <memory>

#include "app/game_master.h"
#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/game_coordinator.h"
#include "presentation/battle_presentation.h"
#include "presentation/main_menu.h"
#include "server/web_api_request.h"
#include "ui/toolkit/behaviour_host.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace {

// The pointer leads into the controller's own ruleset, so it is used within one call and not kept.
const SharedDataDefinitions::BattleRuleset* BattleRules(Platform::Engine& engine) {
    const GameMaster* master = GameMaster::instance(engine);
    return master && master->BattleRuleset ? &*master->BattleRuleset : nullptr;
}

const SharedDataDefinitions::MetaRuleset* MetaRules(Platform::Engine& engine) {
    const GameMaster* master = GameMaster::instance(engine);
    return master && master->MetaRuleset ? &*master->MetaRuleset : nullptr;
}

PlayerModelCoordinator* Coordinator(Platform::Engine& engine) {
    GameMaster* master = GameMaster::instance(engine);
    return master ? master->pmc.get() : nullptr;
}

}  // namespace

bool ControllerSpriteRules::HasBattleRules() const { return BattleRules(engine_) != nullptr; }

// The battle rules win when both rulesets know the card; a card they lack still falls through to
// the meta rules. Empty means no ruleset knows it, which stays distinct from a rarity whose value
// is 0.
std::optional<int32_t> ControllerSpriteRules::CardRarity(int32_t cardId) const {
    if (const auto* battle = BattleRules(engine_))
        if (const auto* rule = battle->GetCardRule(cardId)) return static_cast<int32_t>(rule->Rarity);
    if (const auto* meta = MetaRules(engine_))
        if (const auto* rule = meta->GetCardRule(cardId)) return static_cast<int32_t>(rule->Rarity);
    return std::nullopt;
}

// An unknown card and missing meta rules both read as not universal.
bool ControllerSpriteRules::IsUniversalCard(int32_t cardId) const {
    const auto* meta = MetaRules(engine_);
    const auto* rule = meta ? meta->GetCardRule(cardId) : nullptr;
    return rule && rule->CardType == SharedDataDefinitions::CardType::Universal;
}

std::optional<int32_t> ControllerSpriteRules::CardOfTheDay() const {
    const PlayerModelCoordinator* pmc = Coordinator(engine_);
    if (!pmc || !pmc->cardOfTheDayInfo) return std::nullopt;
    return pmc->cardOfTheDayInfo->CardOfTheDay;
}

// 0 stands for no coordinator or no player yet, so a caller cannot tell that from a real level of
// 0.
int32_t ControllerSpriteRules::PlayerDisplayLevel() const {
    const PlayerModelCoordinator* pmc = Coordinator(engine_);
    return pmc && pmc->player ? pmc->player->DisplayLevel() : 0;
}

// The match rules are a separate optional part of the battle rules, so both are checked before the
// level is read.
int32_t ControllerSpriteRules::CardOfTheDayMinPlayerDisplayLevel() const {
    const auto* battle = BattleRules(engine_);
    return battle && battle->MatchRuleset ? battle->MatchRuleset->CardOfTheDayMinPlayerDisplayLevel : 0;
}

// Translates the chest into the toolkit's own struct, so the toolkit needs no knowledge of the
// rules' types.
std::optional<SpriteRules::ChestRule> ControllerSpriteRules::ChestById(int32_t id) const {
    const auto* meta = MetaRules(engine_);
    const auto* chest = meta ? meta->GetChestById(id) : nullptr;
    if (!chest) return std::nullopt;
    return ChestRule{.chestId = chest->ChestId,
                     .chestPrefabIndex = chest->ChestPrefabIndex,
                     .openImageOverrideUrl = chest->OpenImageOverrideUrl,
                     .closeImageOverrideUrl = chest->CloseImageOverrideUrl};
}

// Returns 0 when there are no meta rules; what an unknown name gives is left to the ruleset.
int32_t ControllerSpriteRules::ChestIdByName(std::string_view name) const {
    const auto* meta = MetaRules(engine_);
    return meta ? meta->GetChestIDByName(name) : 0;
}

std::optional<std::string> ControllerSpriteRules::CachedImage(std::string_view url, std::string_view folder) const {
    // The picture is drawn by its address once the painter knows downloaded pictures; until then
    // the cache answers only whether it holds one.
    if (!WebAPIRequest::LoadImageFromCache(engine_, url, folder)) return std::nullopt;
    // The address itself goes back, not a file path; an empty result means the cache could not
    // supply the picture.
    return std::string(url);
}

namespace {

// The main menu's lock set as the popups reach it.
class MenuScrollLock final : public IScrollLock {
public:
    explicit MenuScrollLock(Platform::Engine& engine) : engine_(engine) {}
    MainMenuUI* Menu() const {
        PlayerModelCoordinator* pmc = Coordinator(engine_);
        return pmc ? pmc->mainMenu.get() : nullptr;
    }
    // The locks are kept by the menu, by handler id, and not here. A call made while there is no
    // menu is dropped.
    void SetScrollLock(bool isLocked, int32_t handlerID) override {
        if (MainMenuUI* menu = Menu()) menu->SetScrollLock(isLocked, handlerID);
    }

private:
    Platform::Engine& engine_;
};

// The controller's notifications, the coordinator's battle and the audio manager, looked up at
// every call.
class ControllerBehaviourHost final : public BehaviourHost {
public:
    explicit ControllerBehaviourHost(Platform::Engine& engine) : engine_(engine) {}

    // The two pointers lead to members of the controller, so they are valid only while the Ref
    // beside them still holds it.
    std::optional<Controller> ApplicationController() override {
        GameMaster* master = GameMaster::instance(engine_);
        if (!master) return std::nullopt;
        return Controller{Platform::Ref<Platform::Component>(*master), &master->menuSceneActivated,
                          &master->menuSceneDeactivated};
    }
    // A finished battle still counts as Started: gameRunning false with gameComplete true gives
    // Started. Waiting means the simulation exists but has neither begun nor ended, and None that
    // there is no coordinator or no simulation.
    Battle BattleState() override {
        const GameCoordinator* coordinator = GameCoordinator::instance(engine_);
        if (!coordinator || !coordinator->gameSimulationContext) return Battle::None;
        const auto& score = coordinator->gameSimulationContext->score;
        return score.gameRunning || score.gameComplete ? Battle::Started : Battle::Waiting;
    }
    // Without an audio manager the sound is skipped silently.
    void PlayUISound(std::string_view name, float pitch) override {
        if (AudioManager* audio = AudioManager::instance(engine_)) audio->PlayUISound(std::string(name), pitch);
    }

private:
    Platform::Engine& engine_;
};

}  // namespace

void InstallToolkitHosts(Platform::Engine& engine) {
    BehaviourHost::Set(engine, std::make_shared<ControllerBehaviourHost>(engine));
    auto lock = std::make_shared<MenuScrollLock>(engine);
    // The lambda shares ownership of the lock, which keeps the returned raw pointer valid as long
    // as the source is installed. It returns null without a menu, so popups see that there is no
    // lock instead of getting one that ignores them.
    PopupHandler::SetScrollLockSource(engine, [lock]() -> IScrollLock* { return lock->Menu() ? lock.get() : nullptr; });
    SpriteManager::SetRules(engine, std::make_shared<ControllerSpriteRules>(engine));
}

}  // namespace Quarrystone::Drovn::Game
