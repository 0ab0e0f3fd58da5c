// The player model coordinator's start-up routines (waiting for the splash and the data, then
// building the interface) and the installing of each new player's record.

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "app/player_model_seams.h"
#include "app/splash.h"
#include "app/ui_factory.h"
#include "presentation/interface_toolkit.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
constexpr std::string_view NewPlayerName = "NewPlayer";

void Report(Platform::Engine& engine, float fraction, std::string_view eventName) {
    if (SplashLoadingUI* splash = SplashLoadingUI::instance(engine)) splash->ShowInitialLoad(fraction, eventName);
}

void SetSplashCanvas(Platform::Engine& engine, bool active) {
    SplashLoadingUI* splash = SplashLoadingUI::instance(engine);
    if (splash && splash->disablerObject) splash->disablerObject->SetActive(active);
}

// A record's level and tier; 0 without progress.
int32_t LevelOf(const SDD::Player& p) { return p.PlayerProgress ? p.PlayerProgress->Level : 0; }
int32_t TierOf(const SDD::Player& p) { return p.PlayerProgress ? p.PlayerProgress->Tier : 0; }

// Accepts null, and asks for the state in the hierarchy, so a screen under an inactive parent
// counts as inactive.
bool Active(const Platform::Component* component) { return component && component->object().ActiveInHierarchy(); }

}  // namespace

Platform::Routine PlayerModelCoordinator::WaitForSplashThenLoadThings() {
    Platform::Engine& eng = engine();
    // The instance is looked up again each frame because the logo may be destroyed while this
    // waits; its absence ends the wait too.
    while (SplashAnimation* logo = SplashAnimation::instance(eng)) {
        if (!logo->IsAnimating()) break;
        co_await Platform::NextFrame();
    }
    for (;;) {
        GameMaster* master = GameMaster::instance(eng);
        // The rule sets and the player arrive independently and in any order, so all of them are
        // polled together. The player comes from GotRemotePlayer.
        if (master && master->MetaRuleset && master->BattleRuleset && player) {
            master->FinishLoadingMenuScene();
            co_return;
        }
        co_await Platform::NextFrame();
    }
}

// Built anew from the current record on each call, so a result kept by the caller does not follow
// later records.
std::optional<SDD::PlayerProfile> PlayerModelCoordinator::GetPlayerProfile() const {
    const GameMaster* master = GameMaster::instance(engine());
    if (!player || !master || !master->MetaRuleset) return std::nullopt;
    return player->GetPlayerProfile(*master->MetaRuleset);
}

void PlayerModelCoordinator::BuildUI() { StartRoutine(StartUIFactory()); }

// Runs in stages over many frames. Members can change at each co_await, so they are read or tested
// again after it.
Platform::Routine PlayerModelCoordinator::StartUIFactory() {
    Platform::Engine& eng = engine();
    while (!uiFactory || GameMaster::Shared(eng).loadInProgress) co_await Platform::NextFrame();
    Report(eng, 0.46f, "StartUIFactory past loop 1");

    LoginUI* login = LoginUI::instance(eng);
    // With the login screen's disabler object already active, the routine ends here and builds
    // nothing.
    if (login && login->disabler && login->disabler->ActiveSelf()) co_return;
    // Reads player afresh on each call, because the rename's reply replaces the whole record. A
    // record named "NewPlayer" with no active tutorial waits; the same name during a tutorial does
    // not.
    const auto waitsForName = [this] {
        return player && player->currentActiveTutorial == SDD::Tutorial::None && player->DisplayName == NewPlayerName;
    };
    if (waitsForName() && login) {
        login->Show();
        // The splash canvas is switched off while the name is being entered and comes back on once
        // the wait is over.
        SetSplashCanvas(eng, false);
    }
    // The name is set by the name-entry screen's reply (a new record).
    while (waitsForName()) co_await Platform::NextFrame();
    Report(eng, 0.47f, "StartUIFactory past loop 2");
    SetSplashCanvas(eng, true);
    // A repeated call stops here when both screens exist, so they are not built twice.
    if (mainMenu && tutorialUI) co_return;

    Report(eng, 0.48f, "StartUIFactory past loop 3");
    if (SpriteManager* sprites = SpriteManager::instance(eng)) sprites->SetCurrentEmoteSet(GameMaster::Shared(eng).CurrentEmoteSet);
    if (TutorialUI* tutorial = uiFactory->FactoryTutorialUI(this)) tutorialUI = *tutorial;
    co_await Platform::WaitFor(uiFactory->FactoryMainMenuUI(this));
    // Building the menu can take several frames, in which the factory may have gone.
    if (!uiFactory) co_return;
    if (GameplayUI* battleUI = uiFactory->FactoryGameUI()) gameplayUI = *battleUI;
    if (SplashLoadingUI* splash = SplashLoadingUI::instance(eng)) splash->DoneInitialLoad();
    // Done after the other screens are built, so that the tutorial comes last among its siblings.
    if (tutorialUI) tutorialUI->object().transform().SetAsLastSibling();

    PlayerModelSeams& seams = PlayerModelSeams::Of(eng);
    if (seams.social && !seams.social->IsSignedIn()) {
        seams.social->Initialize();
    } else if (MainMenuUI* menu = mainMenu.get()) {
        // No sign-in starts (no games service here, or one already made): the splash waits for none.
        menu->socialAuthDone = true;
    }
    if (seams.notifications && !seams.notifications->HasInitialized()) seams.notifications->InitializeNotifications();
    if (player && player->ClanID && !player->ClanID->empty()) {
        // Connecting comes first because it creates the connector whose history is then replayed.
        ConnectClanChat();
        GetOldClanMessages();
    }
    // An empty token counts as no rejoin, the same as a missing one.
    const bool rejoins = activeBattleToken && !activeBattleToken->empty();
    if (rejoins && seams.battleEntry) {
        if (GameMaster* master = GameMaster::instance(eng)) master->inFriendlyBattle = false;
        SDD::BattleTokenPayload token;
        token.battleToken = *activeBattleToken;
        token.increaseRangeRequestInterval = SDD::BattleTokenPayload::RejoinRangeRequestInterval;
        // The token is filled in here from the stored text, not received from a request; the
        // rejoin is marked as one the player cannot cancel.
        token.isCancelable = false;
        seams.battleEntry->LoadBattleRelayScene(false, token);
    }
    if (tutorialUI) tutorialUI->CheckForTutorialFight();
    // The menu's activation is left out during a tutorial and on a rejoin.
    if (player && player->currentActiveTutorial == SDD::Tutorial::None && !rejoins && mainMenu)
        mainMenu->OnMenuSceneActivated(true);
    if (GameMaster* master = GameMaster::instance(eng)) master->RecordInteractibleDeviceEvent();
}

// Installs the record first, then brings the clan state, the chat and the menu into line with it
// by comparing it with the previous one. A null record changes nothing, not even
// SwapCardOutstanding.
void PlayerModelCoordinator::RefreshRemotePlayer(std::unique_ptr<SDD::Player> p) {
    if (!p) return;
    SwapCardOutstanding = false;
    // The old record must be moved out before the new one goes in; the clan, tier and deck
    // comparisons below need both.
    prevPlayer = std::move(player);
    player = std::move(p);
    // Refers into the record just installed, so it is valid only while player still holds that
    // record.
    const std::optional<std::string>& clanId = player->ClanID;
    // Without a previous record nothing counts as a change, and the chat is not touched here;
    // StartUIFactory makes the first connection. Going from clan "A" to "B", or to none, is a
    // change.
    const bool clanChanged = prevPlayer && prevPlayer->ClanID != clanId;
    const bool clanless = !clanId || clanId->empty();

    if (clanChanged) {
        if (mainMenu && mainMenu->clanScreen && mainMenu->clanScreen->clanHub) {
            ClanUI& clanScreen = *mainMenu->clanScreen;
            ClanHubUI& hub = *clanScreen.clanHub;
            if (clanless && clanScreen.clanBrowser) clanScreen.clanBrowser->initialSearchMade = false;
            hub.SetReadyForMessages(false);
            hub.ClearOldMessages();
            hub.Hide();
            clanScreen.ShowClanBrowser();
            hub.RefreshRemainingDonations();
            if (mainMenu->battleScreen && mainMenu->battleScreen->replayPopup)
                mainMenu->battleScreen->replayPopup->RefreshShareButtons();
        }
        // A live connection is shut carefully: its failure then reconnects to the new clan.
        if (ClanChatIsActive()) {
            clanChat->CarefulDisconnect();
        } else if (!clanless) {
            ConnectClanChat();
        }
    }
    // Tested apart from clanChanged, so that clan information belonging to another clan is dropped
    // even when there was no previous record.
    if (playerClan && playerClan->id != clanId) playerClan.reset();
    // The record and the clan state are in place by now; the rest only concerns the menu.
    if (!mainMenu) return;

    // The animation gets the old tier: going from 3 to 4 passes 3, and the new one is read from
    // the player. A record without progress counts as tier 0.
    if (prevPlayer && TierOf(*prevPlayer) != TierOf(*player) && Active(mainMenu.get()) && mainMenu->tierUI)
        mainMenu->tierUI->DoTierChangeAnimation(this, TierOf(*prevPlayer));
    // The menu may have gone with the tier animation's calls; read it again.
    if (!mainMenu) return;
    if (mainMenu->clanScreen && mainMenu->clanScreen->clanHub) mainMenu->clanScreen->clanHub->RefreshRemainingDonations();
    mainMenu->RefreshUIs();
    mainMenu->RefreshPillState();
    mainMenu->RefreshCalloutState();
    if (prevPlayer && prevPlayer->CurrentDeck != player->CurrentDeck && mainMenu->deckBuilder)
        mainMenu->deckBuilder->AnimateDeckChange();
}

// Handles the reply in a fixed order: what needs the payload, then the new record, then the rune
// upgrade, and the notifications last.
void PlayerModelCoordinator::ActionQueueProcessed(SDD::ProcessActionQueuePayload payload, int32_t previousLevel,
                                                  bool refreshDonateButtons, int32_t runeId) {
    if (mainMenu) {
        // Compared before the record is moved away below. With previousLevel 5, a record at level
        // 6 sets the mark and one at level 5 leaves it as it is.
        if (payload.Player && LevelOf(*payload.Player) != previousLevel) mainMenu->levelUpPending = true;
        if (payload.HasDonationRewards() && mainMenu->clanScreen && mainMenu->clanScreen->clanHub)
            mainMenu->clanScreen->clanHub->AnimateDonationRewards(*payload.ProcessedActions);
    }
    // Leaves payload.Player null. A reply without a record keeps the current player, and the steps
    // below still run.
    RefreshRemotePlayer(std::move(payload.Player));
    // The menu is tested again because the refresh may have removed it.
    if (mainMenu && refreshDonateButtons && mainMenu->clanScreen && mainMenu->clanScreen->clanHub)
        mainMenu->clanScreen->clanHub->SetDonateButtonInteractability(true);
    PlayerModelSeams& seams = PlayerModelSeams::Of(engine());
    if (runeId != 0) {
        // The donate view opens unless the announcement still waits for the clan's half.
        const auto held = pendingRuneUpgradeMessages.find(runeId);
        // Looked up before the player's half is reported below, since that call may change the
        // held announcement. With nothing held for this rune there is no wait, and the view may
        // open.
        const bool waitsForClan = held != pendingRuneUpgradeMessages.end() && !held->second.clanUpdated;
        RuneSelectionUI* runes = mainMenu ? mainMenu->runeSelectionUI.get() : nullptr;
        if (!waitsForClan && Active(runes) && Active(runes->runeInfoPopup.get())) runes->runeInfoPopup->ShowDonateRunePoints();
        RuneUpgradeUpdateReceived(runeId, true, false);
    }
    // Comes after the refresh so that the schedule is made from the new record.
    if (seams.notifications) seams.notifications->SchedulePlayerNotifications();
}

}  // namespace Quarrystone::Drovn::Game
