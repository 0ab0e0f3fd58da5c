/*
 * Tells the player how the link to the battle stands, through three independent components. The
 * banner is driven by calls: each opponent event puts up a line, and a reconnect line is taken
 * down again by a routine. The other two poll in OnFrame, find the running coordinator through
 * GameCoordinator, compare the connector's state with the last one they handled and touch the
 * scene only on a change. They share nothing but that coordinator, which is a relay one only in a
 * relay battle.
 */
#include "ui/battle/connection_notices.h"

#include "app/game_master.h"
#include "coordinators/game/local_game_coordinator.h"
#include "coordinators/game/replay_game_coordinator.h"
#include "coordinators/game/trainer_game_coordinator.h"
#include "platform/engine/instance.h"
#include "platform/text/localization.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

using State = BattleRelayConnector::ConnectionState;

// Gives null both when no coordinator runs and when the running one is of another kind, since
// dynamic_cast passes a null pointer through. Callers need the one check.
BattleRelayGameCoordinator* RunningRelayCoordinator(Platform::Engine& engine) {
    return dynamic_cast<BattleRelayGameCoordinator*>(GameCoordinator::instance(engine));
}


}  // namespace

// ----- the banner -----

void ConnectionBanner::OnCreate() {
    RegisterInstance<PlayerConnectNotificationUI>(*this);
    // Hidden until the first notice.
    if (opponentConnectionDisplay) opponentConnectionDisplay->color.a = 0.0f;
}

void ConnectionBanner::BattleStart() {
    // The relay coordinator subscribes the two notices to its opponent events itself (it calls
    // this once its battle is set up); the banner only keeps it.
    BattleRelayGameCoordinator* relay = RunningRelayCoordinator(engine());
    coordinator = relay ? Platform::Ref<BattleRelayGameCoordinator>(*relay) : Platform::Ref<BattleRelayGameCoordinator>();
}

void ConnectionBanner::OnBattleExit() { coordinator = {}; }

void ConnectionBanner::Show(const char* key) {
    // A new notice ends the wait of an earlier reconnect notice: that wait must not erase this one.
    if (clearPending_) StopRoutine(pendingClear_);
    // Cleared before the check for the text, so a banner without one still drops its old wait.
    clearPending_ = false;
    if (!opponentConnectionDisplay) return;
    const std::string& text = Platform::Localization::Of(engine()).Get(key);
    // A key without a translation is shown as the key itself, so the notice is never blank.
    opponentConnectionDisplay->SetText(text.empty() ? std::string_view(key) : std::string_view(text));
    opponentConnectionDisplay->color.a = 1.0f;
}

// Starts no wait, so the line stays until ClearText or the next notice.
void ConnectionBanner::OnOpponentDisconnect() { Show("OpponentDisconnected"); }

void ConnectionBanner::OnOpponentReconnect() {
    Show("OpponentReconnected");
    // The wait is started only on an active object. On an inactive one the notice stays up until
    // something else clears or replaces it.
    if (!object().ActiveInHierarchy()) return;
    clearPending_ = true;
    pendingClear_ = StartRoutine(AlphaInSeconds());
}

Platform::Routine ConnectionBanner::AlphaInSeconds() {
    co_await Platform::WaitSeconds(fadeDelay);
    // Dropped before ClearText, which would otherwise stop the very routine that is calling it.
    clearPending_ = false;
    ClearText();
}

void ConnectionBanner::ClearText() {
    if (clearPending_) StopRoutine(pendingClear_);
    clearPending_ = false;
    if (opponentConnectionDisplay) opponentConnectionDisplay->color.a = 0.0f;
}

bool ConnectionBanner::Showing() const noexcept {
    return opponentConnectionDisplay && opponentConnectionDisplay->color.a > 0.0f;
}

// ----- the relay status line -----

const char* BattleRelayStatusDisplay::StatusText(State state) noexcept {
    switch (state) {
        case State::StartingUp: return "Starting Up";
        case State::Connecting: return "Connecting";
        case State::WaitingForOpponent: return "Waiting for Opponent";
        case State::Setup: return "Setting Up";
        case State::ReadyForBattle: return "Opponent is getting ready";
        case State::Battling: return "Battling";
        case State::BattleComplete: return "Battle Complete";
        case State::Disconnected: return "Disconnected";
    }
    // Reached only by a value outside the named states.
    return "";
}

// Disconnected counts as blocking too, so the panel comes back when the link drops in mid-battle.
bool BattleRelayStatusDisplay::PanelShown(State state) noexcept {
    return state != State::Battling && state != State::BattleComplete;
}

void BattleRelayStatusDisplay::OnCreate() { Toolkit::Show(battleABotButton, false); }

void BattleRelayStatusDisplay::OnFrame() {
    BattleRelayGameCoordinator* relay = RunningRelayCoordinator(engine());
    BattleRelayConnector* connector = relay ? relay->battleRelayConnector() : nullptr;
    if (!connector) return;
    const State state = connector->state();
    if (static_cast<int32_t>(state) == lastConnectionState) return;
    // Hidden on every change of state; only the delayed routine below brings it back, and only
    // while waiting for an opponent.
    Toolkit::Show(battleABotButton, false);
    if (connectionStatusValueText) connectionStatusValueText->SetText(StatusText(state));
    Toolkit::Show(disablerObject, PanelShown(state));
    if (state == State::WaitingForOpponent) StartRoutine(DelayedShowBattleBotButton());
    lastConnectionState = static_cast<int32_t>(state);
}

Platform::Routine BattleRelayStatusDisplay::DelayedShowBattleBotButton() {
    co_await Platform::WaitSeconds(0.001f);
    // Looked up afresh, because the coordinator may have gone or the state moved on during the
    // wait. Without the second check the button could appear over a later state, and OnFrame would
    // not hide it until the next change.
    BattleRelayGameCoordinator* relay = RunningRelayCoordinator(engine());
    BattleRelayConnector* connector = relay ? relay->battleRelayConnector() : nullptr;
    if (connector && connector->state() == State::WaitingForOpponent) Toolkit::Show(battleABotButton, true);
}

// ----- shown during a battle -----

bool ShowDuringBattle::Offline() {
    GameMaster* master = GameMaster::instance(engine());
    return master && master->offlineMode;
}

void ShowDuringBattle::OnCreate() {
    // Offline the objects stay as the scene has them.
    if (Offline()) return;
    // Matches activeState, which starts false, so the first SetObjectsActiveState(true) is not
    // taken for a repeat.
    for (const auto& object : disablerObjects) Toolkit::Show(object, false);
}

void ShowDuringBattle::SetObjectsActiveState(bool isActive) {
    // Lets OnFrame call this each frame at no cost once the objects are as wanted.
    if (isActive == activeState) return;
    activeState = isActive;
    for (const auto& object : disablerObjects) Toolkit::Show(object, isActive);
}

void ShowDuringBattle::OnFrame() {
    if (Offline()) return;
    if (!coordinator_) {
        GameCoordinator* running = GameCoordinator::instance(engine());
        // Only these four kinds are kept. Until one of them runs, the search is repeated every
        // frame and the objects stay as they are.
        if (running && (dynamic_cast<BattleRelayGameCoordinator*>(running) || dynamic_cast<LocalGameCoordinator*>(running) ||
                        dynamic_cast<TrainerGameCoordinator*>(running) || dynamic_cast<ReplayGameCoordinator*>(running)))
            coordinator_ = Platform::Ref<GameCoordinator>(*running);
        if (!coordinator_) return;
    }
    if (auto* relay = dynamic_cast<BattleRelayGameCoordinator*>(coordinator_.get())) {
        BattleRelayConnector* connector = relay->battleRelayConnector();
        if (!connector || static_cast<int32_t>(connector->state()) == lastConnectionState) return;
        const State state = connector->state();
        lastConnectionState = static_cast<int32_t>(state);
        // The earlier states and Disconnected hide the objects; BattleComplete still shows them.
        SetObjectsActiveState(state == State::Setup || state == State::ReadyForBattle || state == State::Battling ||
                              state == State::BattleComplete);
        return;
    }
    // Battles without a relay have no connection state, so the simulation context stands for the
    // battle being set up. This path only shows the objects and never hides them.
    if (coordinator_->gameSimulationContext) SetObjectsActiveState(true);
}

}  // namespace Quarrystone::Drovn::Game
