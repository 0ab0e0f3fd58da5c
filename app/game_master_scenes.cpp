// The scene flow: the held menu scene of the start-up, one battle scene at a time on top of the
// menu scene, and the return to the menu. Two flags keep it to one load at a time: okToLoadBattle
// (a battle may be entered now) and the class-wide loadInProgress (a battle scene is loading or
// unloading); isInBattle runs from the start of a battle scene load until the return begins.

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/battle_entry.h"
#include "app/game_master.h"
#include "app/relay_battle_host.h"
#include "app/splash.h"
#include "coordinators/game/game_coordinator.h"
#include "coordinators/game/local_battle_host.h"
#include "server/account_requests.h"
#include "server/battle_requests.h"
#include "platform/ui/ui_system.h"
#include "presentation/battle_presentation.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;

// The relay coordinator's states in which a battle is under way: PreparingForBattle 5,
// ReadyForBattle 6, Battling 7 and HandlingBattleResults 8.
constexpr bool RelayStateIsInBattle(int32_t state) noexcept { return state >= 5 && state <= 8; }

// What the battle coordinators reach of the controller, for as long as a live controller exists.
class CoordinatorHost final : public IGameCoordinatorHost, public ILocalBattleHost {
public:
    explicit CoordinatorHost(Platform::Engine& engine) : engine_(engine) {}
    GameplayUI* PlayerGameplayUI() override {
        PlayerModelCoordinator* pmc = Coordinator();
        return pmc ? pmc->gameplayUI.get() : nullptr;
    }
    MainMenuUI* MainMenu() override {
        PlayerModelCoordinator* pmc = Coordinator();
        return pmc ? pmc->mainMenu.get() : nullptr;
    }
    void GoBackToMenuScene() override {
        if (GameMaster* master = GameMaster::instance(engine_)) master->GoBackToMenuScene();
    }

    // A battle keeps the ruleset it started with, even when the controller takes new rules or
    // goes (a restart); a new copy is made when the controller's rules change.
    std::shared_ptr<SDD::BattleRuleset> BattleRules() override {
        GameMaster* master = GameMaster::instance(engine_);
        if (!master || !master->BattleRuleset) return nullptr;
        if (!rules_ || *rules_ != *master->BattleRuleset) rules_ = std::make_shared<SDD::BattleRuleset>(*master->BattleRuleset);
        return rules_;
    }
    const SDD::MetaRuleset* MetaRules() const override {
        GameMaster* master = GameMaster::instance(engine_);
        return master ? master->MetaRules() : nullptr;
    }
    const SDD::Player* PlayerRecord() const override {
        PlayerModelCoordinator* pmc = Coordinator();
        return pmc ? pmc->player.get() : nullptr;
    }
    const SDD::Clan* PlayerClan() const override {
        PlayerModelCoordinator* pmc = Coordinator();
        return pmc && pmc->playerClan ? &*pmc->playerClan : nullptr;
    }
    std::optional<int32_t> CardOfTheDay() const override { return std::nullopt; }
    void SetHideHealthBars(bool hide) override {
        if (GameMaster* master = GameMaster::instance(engine_)) master->hideHealthBars = hide;
    }
    std::string LocalizedText(std::string_view key) const override {
        GameMaster* master = GameMaster::instance(engine_);
        return master ? master->LocalizedText(key) : std::string();
    }
    void LoadBattleRuleset(const std::string& rulesetVersion,
                           std::function<void(std::optional<SDD::BattleRuleset>)> loaded) override {
        auto shared = std::make_shared<std::function<void(std::optional<SDD::BattleRuleset>)>>(std::move(loaded));
        std::make_shared<LoadBattleRulesetWebRequest>(engine_)->Send(
            rulesetVersion, [shared](SDD::BattleRuleset rules) { (*shared)(std::move(rules)); },
            [shared] { (*shared)(std::nullopt); });
    }
    void UpdateTutorial(SDD::Tutorial current, int32_t completedActions) override {
        std::make_shared<UpdateTutorialWebRequest>(engine_)->Send(current, completedActions);
    }

private:
    PlayerModelCoordinator* Coordinator() const {
        GameMaster* master = GameMaster::instance(engine_);
        return master ? master->pmc.get() : nullptr;
    }
    Platform::Engine& engine_;
    std::shared_ptr<SDD::BattleRuleset> rules_;
};

struct SceneFlowStatics {
    std::unique_ptr<CoordinatorHost> host;
};

std::vector<SDD::PlayerProfile> Profiles(const std::function<std::vector<SDD::PlayerProfile>()>& source) {
    return source ? source() : std::vector<SDD::PlayerProfile>{};
}

// A battle scene takes tens of megabytes that its unload hands back to malloc, which keeps them,
// free, in its arenas; later allocations of the menu and of the next battles land here and there
// among them and page them in one by one, so that the resident memory rises battle after battle
// with the heap in use flat. Back on the menu the free pages go back to the system.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

void GameMaster::RegisterWithCoordinators(bool live) {
    Platform::Engine& eng = engine();
    SceneFlowStatics& statics = eng.Statics<SceneFlowStatics>();
    IGameCoordinatorHost*& host = GameCoordinator::Host(eng);
    ILocalBattleHost*& localHost = LocalBattleHost(eng);
    if (live) {
        // A restart replaces every scene and stops the old controller's routines: a battle scene
        // load or unload it left half done would otherwise refuse every battle from now on.
        Shared(eng).loadInProgress = false;
        if (!statics.host) statics.host = std::make_unique<CoordinatorHost>(eng);
        host = statics.host.get();
        localHost = statics.host.get();
        RegisterRelayBattleHost(eng, true);
    } else {
        RegisterRelayBattleHost(eng, false);
        if (host == statics.host.get()) host = nullptr;
        if (localHost == statics.host.get()) localHost = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// The menu scene

void GameMaster::StartLoadingMenuScene() { StartRoutine(LoadingMenuScene()); }

Platform::Routine GameMaster::LoadingMenuScene() {
    Platform::Engine& eng = engine();
    menuSceneLoad = eng.scenes().LoadAsync(MenuSceneIndex, Platform::LoadMode::Single);
    if (!menuSceneLoad) co_return;
    const std::shared_ptr<Platform::SceneOp> load = menuSceneLoad;
    if (SplashLoadingUI* splash = SplashLoadingUI::instance(eng)) splash->asyncLoads.push_back(load);
    if (!allowMenuLoadToFinish) {
        load->HoldActivation(true);
        while (!allowMenuLoadToFinish) co_await Platform::NextFrame();
        load->HoldActivation(false);
    }
    co_await Platform::WaitFor(load);
    ShowInitialLoad(0.40f, "");
    co_await Platform::NextFrameAtOnce();
    ShowInitialLoad(0.45f, "");
    menuScene = engine().scenes().Find(MenuSceneIndex);
    okToLoadBattle = true;
    if (pmc) pmc->BuildUI();
}

// ---------------------------------------------------------------------------------------------
// Entering a battle

void GameMaster::DisableMainMenu() {
    if (pmc && pmc->mainMenu) pmc->mainMenu->object().SetActive(false);
}

Platform::Routine GameMaster::LoadGameCoordinatorScene(int sceneIndex) {
    Platform::Engine& eng = engine();
    DisableMainMenu();
    menuSceneDeactivated.Raise();
    isInBattle = true;
    Shared(eng).loadInProgress = true;
    LoadingUI* loading = LoadingUI::instance(eng);
    if (loading) loading->ShowLoadPercent(0.0f);
    std::shared_ptr<Platform::SceneOp> load = eng.scenes().LoadAsync(sceneIndex, Platform::LoadMode::Additive);
    if (load && loading) loading->asyncLoads.push_back(load);
    const std::string index = std::to_string(sceneIndex);
    eng.log().Info("Waiting for scene load operation to complete for scene " + index);
    if (load) co_await Platform::WaitFor(load);
    Platform::Engine& after = engine();
    after.log().Info("Scene load completed for scene " + index);
    if (Platform::Scene* scene = after.scenes().Find(sceneIndex)) after.scenes().SetActive(*scene);
    Shared(after).loadInProgress = false;
}

void GameMaster::LoadBattleRelayScene(bool joinChallengeBattle, const SDD::BattleTokenPayload* tokenPayload) {
    Platform::Engine& eng = engine();
    if (Shared(eng).loadInProgress) {
        inFriendlyBattle = false;
        return;
    }
    latestBattleRequestIsChallenge = joinChallengeBattle;
    if (offlineMode) {
        // The side-by-side battle's scene starts its battle; the offline menu, which has no
        // coordinator, fights the player's trainer.
        if (GameCoordinator* coordinator = GameCoordinator::instance(eng)) coordinator->StartBattle();
        else if (pmc) pmc->PlayAppropriateTrainer();
        return;
    }
    if (!okToLoadBattle) return;
    okToLoadBattle = false;
    BattleEntryPoints& entries = BattleEntryPoints::Of(eng);
    if (tokenPayload) {
        if (entries.relayTokenReceived) entries.relayTokenReceived(*tokenPayload);
    } else if (entries.sendJoinBattle) {
        entries.sendJoinBattle(joinChallengeBattle, pmc ? pmc->selectedRuneId : 0, entries.relayTokenReceived);
    }
    if (LoadingUI* loading = LoadingUI::instance(eng)) loading->DisplayMyLoadingScreen();
    StartRoutine(LoadGameCoordinatorScene(RelayBattleSceneIndex));
}

// The player's profile for a fight, or none (logged) when the record cannot make one.
std::optional<SDD::PlayerProfile> GameMaster::FightProfile() const {
    try {
        return pmc->player->GetPlayerProfile(*MetaRuleset);
    } catch (const std::exception& error) {
        engine().log().Error(std::string("No battle profile from the player's record: ") + error.what());
        return std::nullopt;
    }
}

void GameMaster::PlayTrainer(int32_t trainerIndex) {
    Platform::Engine& eng = engine();
    // A negative index would pass the clamp below and pick no trainer at all; without a player
    // record there is no deck to fight with.
    if (Shared(eng).loadInProgress || !MetaRuleset || !MetaRuleset->TrainerProfiles ||
        MetaRuleset->TrainerProfiles->empty() || trainerIndex < 0 || !pmc || !pmc->player)
        return;
    const auto last = static_cast<int32_t>(MetaRuleset->TrainerProfiles->size() - 1);
    trainerIndex = std::min(trainerIndex, last);
    if (!okToLoadBattle) return;
    // Made before the flags change: a record that makes no profile leaves battles allowed.
    std::optional<SDD::PlayerProfile> profile = FightProfile();
    if (!profile) return;
    okToLoadBattle = false;
    Shared(eng).playingTrainer = true;

    const SDD::Player& player = *pmc->player;
    const int32_t rune = pmc->selectedRuneId;
    if (player.IsRuneUnlocked(rune) && profile->ActiveDeck) {
        profile->ActiveDeck->RuneId = rune;
        profile->ActiveDeck->RuneLevel = player.GetRuneLevel(rune);
    }
    BattleEntryPoints& entries = BattleEntryPoints::Of(eng);
    if (entries.setupTrainerFight) entries.setupTrainerFight(std::move(*profile), trainerIndex);
    if (LoadingUI* loading = LoadingUI::instance(eng)) loading->DisplayOpponent(Profiles(entries.trainerPlayerProfiles), 0);
    StartRoutine(LoadGameCoordinatorScene(TrainerSceneIndex));
}

void GameMaster::PlayTutorial(int32_t tutorialIndex) {
    Platform::Engine& eng = engine();
    if (Shared(eng).loadInProgress || !MetaRuleset || tutorialIndex < 0 || !pmc || !pmc->player) return;
    const size_t tutorials = MetaRuleset->TutorialProfiles ? MetaRuleset->TutorialProfiles->size() : 0;
    if (static_cast<size_t>(tutorialIndex) >= tutorials || !okToLoadBattle) return;
    std::optional<SDD::PlayerProfile> profile = FightProfile();
    if (!profile) return;
    okToLoadBattle = false;

    BattleEntryPoints& entries = BattleEntryPoints::Of(eng);
    if (entries.setupTutorialFight) entries.setupTutorialFight(std::move(*profile), tutorialIndex);
    if (LoadingUI* loading = LoadingUI::instance(eng)) loading->DisplayOpponent(Profiles(entries.trainerPlayerProfiles), 0);
    StartRoutine(LoadGameCoordinatorScene(TrainerSceneIndex));
}

void GameMaster::PlayReplay(const std::string& matchGUID, int32_t viewpointPlayerIndex) {
    BattleEntryPoints& entries = BattleEntryPoints::Of(engine());
    if (!entries.fetchBattleLog) return;
    entries.fetchBattleLog(matchGUID, [self = Platform::Ref<GameMaster>(*this), viewpointPlayerIndex](SDD::BattleLog log) {
        if (GameMaster* master = self.get()) master->OnReplayLogDownloaded(std::move(log), viewpointPlayerIndex);
    });
}

void GameMaster::OnReplayLogDownloaded(SDD::BattleLog battleLog, int32_t viewpointPlayerIndex) {
    Platform::Engine& eng = engine();
    if (Shared(eng).loadInProgress || !okToLoadBattle) return;
    okToLoadBattle = false;
    Shared(eng).playingReplay = true;
    BattleEntryPoints& entries = BattleEntryPoints::Of(eng);
    if (entries.setupReplay) entries.setupReplay(std::move(battleLog), viewpointPlayerIndex);
    if (LoadingUI* loading = LoadingUI::instance(eng))
        loading->DisplayOpponent(Profiles(entries.replayPlayerProfiles), viewpointPlayerIndex);
    StartRoutine(LoadGameCoordinatorScene(ReplaySceneIndex));
}

// ---------------------------------------------------------------------------------------------
// Leaving a battle

void GameMaster::GoBackToMenuScene() {
    Platform::Engine& eng = engine();
    // With the menu scene active there is no battle scene to leave: going on would unload the menu.
    Platform::Scene& battleScene = eng.scenes().Active();
    if (Shared(eng).loadInProgress) {
        // A battle left while its scene is still being loaded (a relay that refused the connection
        // at once) goes back once the load is done, rather than staying on the loading screen for
        // good; a second return while the first unloads does nothing.
        if (isInBattle && !backOnceLoaded_) StartRoutine(BackToMenuOnceLoaded());
        return;
    }
    if (&battleScene == menuScene) return;
    isInBattle = false;
    Shared(eng).loadInProgress = true;

    if (menuScene && menuScene->IsLoaded()) eng.scenes().SetActive(*menuScene);
    eng.time().SetScale(1.0f);
    if (AudioManager* audio = AudioManager::instance(eng)) audio->PauseAudio(false);
    if (pmc && pmc->gameplayUI) pmc->gameplayUI->ResetUI();
    if (LoadingUI* loading = LoadingUI::instance(eng)) loading->CloseUI();
    if (pmc && pmc->mainMenu) {
        pmc->mainMenu->object().SetActive(true);
        Platform::UiSystem::Of(eng).ForceUpdateCanvases();
        if (pmc->mainMenu->battleScreen) pmc->mainMenu->battleScreen->Initialize(pmc.get());
        pmc->mainMenu->OnMenuSceneActivated(false);
    }
    menuSceneActivated.Raise();
    if (pmc && pmc->tutorialUI) pmc->tutorialUI->Initialize();
    StartRoutine(UnloadScene(battleScene));
}

Platform::Routine GameMaster::BackToMenuOnceLoaded() {
    backOnceLoaded_ = true;
    while (Shared(engine()).loadInProgress) co_await Platform::NextFrame();
    backOnceLoaded_ = false;
    GoBackToMenuScene();
}

Platform::Routine GameMaster::UnloadScene(Platform::Scene& scene) {
    // A scene gone already cannot be unloaded: the return still ends, so that battles are
    // allowed again.
    std::shared_ptr<Platform::SceneOp> unload = engine().scenes().UnloadAsync(scene);
    if (unload) co_await Platform::WaitFor(unload);
    Platform::Engine& eng = engine();
    Shared(eng).loadInProgress = false;
    if (AudioManager* audio = AudioManager::instance(eng)) audio->RebuildAudioDictionary();
    eng.scenes().ReleaseUnusedAssets();
    ReturnFreedMemory();
    okToLoadBattle = true;
    if (pmc && pmc->tutorialUI) pmc->tutorialUI->CheckForTutorialFight();
}

bool GameMaster::IsInABattle() const {
    const BattleEntryPoints& entries = BattleEntryPoints::Of(engine());
    if (entries.relayCoordinatorState)
        if (const std::optional<int32_t> state = entries.relayCoordinatorState()) return RelayStateIsInBattle(*state);
    return isInBattle;
}

}  // namespace Quarrystone::Drovn::Game
