/*
 * Carries one networked battle from its token to its rewards as a state machine. The token leads
 * to a ruleset and then to a relay connection; once the relay names an opponent, SetUp and Preload
 * build the battle across several frames, and OnFrame steps the simulation on a paced clock.
 * Connector events and web replies drive the changes of `state`, so a handler that takes a step
 * checks or sets it before going on. After a lost link the same battle context goes on from
 * lastFrameCommandNumber, the next turn it will accept. When the battle ends, its log and
 * statistics are filled in and the rewards are asked for.
 */
#include "coordinators/game/battle_relay_game_coordinator.h"

#include <charconv>
#include <cmath>

#include "battle/coordinators/replay_turns.h"
#include "battle/simulation/battle_setup.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/game_simulation_manager.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/rune_factory.h"
#include "battle/simulation/turn_commands.h"
#include "coordinators/game/frame_interpolation.h"
#include "platform/log/simulation_log.h"
#include "rules/guid.h"
#include "server/device_requests.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
using State = BattleRelayGameCoordinator::CoordinatorState;

// Kept per engine and not in the coordinator, so that RelayTokenReceived can store a token while
// no coordinator is alive and OnStart can find it there.
struct RelayStatics {
    IRelayBattleHost* host = nullptr;
    std::optional<SDD::BattleTokenPayload> battleToken;
};

// One RelayStatics for each engine; the two public accessors hand out references into it.
RelayStatics& Statics(Platform::Engine& engine) { return engine.Statics<RelayStatics>(); }

std::string SecondsText(double seconds) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, static_cast<float>(seconds)).ptr;
    return std::string(text, end);
}

// The frame pacing's drift per step, in seconds.
constexpr double FrameStepSeconds = 0.05;
// A tenth of a step: the next step falls due after 55 ms or 45 ms in place of 50 ms.
constexpr double SmallDriftSeconds = 0.005;
// Half a step: the next step falls due after 25 ms, which doubles the speed while a large backlog
// lasts.
constexpr double LargeDriftSeconds = 0.025;
constexpr int32_t LargeDriftBeyondFrames = 7;

}  // namespace

// What the battle's server calls reach of this coordinator; it dies with the coordinator, so
// a reply that comes later finds nobody.
class BattleRelayGameCoordinator::RequestLink final : public IRelayBattleRequester {
public:
    // Takes a plain reference, so the link may not be used once its coordinator is gone;
    // OnDestroyed drops the coordinator's hold on it.
    explicit RequestLink(BattleRelayGameCoordinator& owner) : owner_(owner) {}
    std::string PlayerId(int32_t index) const override {
        // An index other than 0 or 1 gives an empty id and does not read past the two slots.
        return index >= 0 && index < 2 ? owner_.playerIds[static_cast<size_t>(index)] : std::string();
    }
    void BattleProfileReceived(int32_t index, SDD::PlayerProfile profile) override {
        owner_.BattleProfileReceived(index, std::move(profile));
    }
    void BattleProfileFailed(int32_t index) override { owner_.BattleProfileFailed(index); }
    void HandleIncreaseMatchMakingResponse(bool success, const std::optional<SDD::BattleTokenPayload>& payload) override {
        owner_.HandleIncreaseMatchMakingResponse(success, payload);
    }
    void LeaveBattle() override { owner_.LeaveBattle(); }
    bool ClientWonBattle() const override { return owner_.ClientWonBattle(); }
    void BattleResultsFromServer(const SDD::PlayerBattleRewardPayload& payload) override {
        owner_.BattleResultsFromServer(payload);
    }

private:
    BattleRelayGameCoordinator& owner_;
};

// ---------------------------------------------------------------------------------------------
// Class-wide

std::string_view BattleRelayGameCoordinator::StateName(CoordinatorState state) noexcept {
    // There is no default case, so a compiler can warn when a new state has no name here; a value
    // outside the enum falls through to the last return.
    switch (state) {
    case State::StartingUp: return "StartingUp";
    case State::GettingTokenFromWeb: return "GettingTokenFromWeb";
    case State::ConnectingToRelay: return "ConnectingToRelay";
    case State::GettingBattleRuleset: return "GettingBattleRuleset";
    case State::WaitingForOpponent: return "WaitingForOpponent";
    case State::PreparingForBattle: return "PreparingForBattle";
    case State::ReadyForBattle: return "ReadyForBattle";
    case State::Battling: return "Battling";
    case State::HandlingBattleResults: return "HandlingBattleResults";
    case State::LeavingBattle: return "LeavingBattle";
    case State::DisconnectedDuringPrepare: return "DisconnectedDuringPrepare";
    case State::ReconnectingToRelay: return "ReconnectingToRelay";
    }
    return "Unknown";
}

// Returns the slot itself, so the host is installed or removed by assigning to the result; the
// slot is null until then, and callers check it.
IRelayBattleHost*& BattleRelayGameCoordinator::RelayHost(Platform::Engine& engine) { return Statics(engine).host; }

std::optional<SDD::BattleTokenPayload>& BattleRelayGameCoordinator::battleToken(Platform::Engine& engine) {
    return Statics(engine).battleToken;
}

void BattleRelayGameCoordinator::RelayTokenReceived(Platform::Engine& engine, const SDD::BattleTokenPayload& payload) {
    // Stored before the live coordinator is told, because ContinueWithRelayToken reads the token
    // from this slot.
    battleToken(engine) = payload;
    // The cast gives null when there is no coordinator or one of another kind. In those cases, and
    // in any state but GettingTokenFromWeb, the token just stays stored.
    auto* live = dynamic_cast<BattleRelayGameCoordinator*>(GameCoordinator::instance(engine));
    if (live && live->state == State::GettingTokenFromWeb) live->ContinueWithRelayToken();
}

// A battle being joined again cannot be cancelled, whatever its token says, and neither can a join
// without a token. RestartJoin and RelayConnectionFailed use this to choose between a new join and
// leaving.
bool BattleRelayGameCoordinator::BattleJoinIsCancelable(Platform::Engine& engine) {
    IRelayBattleHost* host = RelayHost(engine);
    if (host && host->IsReJoiningBattle()) return false;
    const auto& token = battleToken(engine);
    return token && token->isCancelable;
}

std::string BattleRelayGameCoordinator::RulesetVersionOfToken(std::string_view token) {
    // The relay connector takes any token of six parts or more, so its sixth part is the
    // version whenever there are six.
    size_t part = 0, begin = 0;
    // Runs one place past the last character, so that the end of the text closes the last part as
    // a colon would. In "a:b:c:d:e:v7" part 5 begins at 10 and is closed at 12, which gives "v7";
    // "a:b:c" has no sixth part and gives an empty string.
    for (size_t at = 0; at <= token.size(); ++at) {
        if (at < token.size() && token[at] != ':') continue;
        if (part == 5) return std::string(token.substr(begin, at - begin));
        ++part;
        begin = at + 1;
    }
    return std::string();
}

std::string BattleRelayGameCoordinator::BattleSecret(Platform::Engine& engine, const std::string& token) {
    // The new value is used unless the store already holds one for this same token.
    // StartRelayConnection calls this for reconnections too, so the relay is given the same secret
    // as the first time; without a store each call makes another.
    std::string secret = Guid::NewGuid().ToString();
    Platform::SecretStore* secrets = WebAPIRequest::Services(engine).secrets;
    if (!secrets) return secret;
    if (secrets->Has(Platform::SecretKeys::CurrentBattle) && secrets->Get(Platform::SecretKeys::CurrentBattle) == token) {
        const std::string stored = secrets->Get(Platform::SecretKeys::CurrentBattleSecret);
        // An empty stored secret counts as none, and the new one takes its place.
        if (!stored.empty()) secret = stored;
    }
    // There is one pair in the store: a new token overwrites the token and secret of the battle
    // before.
    secrets->Set(Platform::SecretKeys::CurrentBattle, token);
    secrets->Set(Platform::SecretKeys::CurrentBattleSecret, secret);
    return secret;
}

// ---------------------------------------------------------------------------------------------
// Life

void BattleRelayGameCoordinator::OnCreate() {
    GameCoordinator::OnCreate();
    // Made here because OnStart registers its handler on it and OnFrame processes it without a
    // null check.
    connector_ = std::make_unique<BattleRelayConnector>(engine().time());
    link_ = std::make_shared<RequestLink>(*this);
}

void BattleRelayGameCoordinator::OnStart() {
    state = State::StartingUp;
    connector_->RegisterEventHandler(this);
    // Set before the token is looked at, since ContinueWithRelayToken refuses any other state.
    // When no token has arrived yet, RelayTokenReceived continues from this state later.
    state = State::GettingTokenFromWeb;
    if (battleToken(engine())) ContinueWithRelayToken();
}

void BattleRelayGameCoordinator::OnDestroyed() {
    // Otherwise the next coordinator's OnStart would find this battle's token and try to join with
    // it.
    battleToken(engine()).reset();
    if (connector_) {
        connector_->Destroy();
        // The handler is this object, so the connector must let go of it before the coordinator is
        // gone.
        connector_->RegisterEventHandler(nullptr);
    }
    // Expires the weak links held by the ruleset callbacks, which then return without touching the
    // coordinator.
    link_.reset();
    GameCoordinator::OnDestroyed();
}

void BattleRelayGameCoordinator::OnAppPause(bool paused) {
    // Counts the pause and not the return from it; losing the focus adds to the same counter.
    if (paused) ++battleExperience.focusLostCount;
}

void BattleRelayGameCoordinator::OnAppFocus(bool focused) {
    if (!focused) ++battleExperience.focusLostCount;
}

// The base class's log is preferred. The fallback is made on first need and kept as a member,
// because SetUp hands the log's address to the battle.
Lockstep::Simulation::ILog& BattleRelayGameCoordinator::log() {
    if (Lockstep::Simulation::ILog* own = GameCoordinator::log()) return *own;
    if (!fallbackLog_) fallbackLog_ = std::make_unique<Platform::SimulationLog>(engine().log());
    return *fallbackLog_;
}

// Used for the step pacing, the command and disconnect times and the durations; the matchmaking
// and results deadlines use WallTime. The two clocks must not be mixed in one comparison.
double BattleRelayGameCoordinator::RealTime() const { return engine().time().RealSinceStart(); }
double BattleRelayGameCoordinator::WallTime() const { return engine().time().WallSinceStart(); }
IRelayBattleHost* BattleRelayGameCoordinator::Host() const { return RelayHost(engine()); }

void BattleRelayGameCoordinator::WeirdState(std::string_view operation) {
    // Logged first, because LeaveBattle overwrites the state that the message names.
    engine().log().Error("Game coordinator got " + std::string(operation) + " in weird state " +
                         std::string(StateName(state)));
    LeaveBattle();
}

// Can be called from any state. The state is changed first, so that if closing the connector
// reports a failed connection, RelayConnectionFailed finds LeavingBattle and takes no further
// step.
void BattleRelayGameCoordinator::LeaveBattle() {
    state = State::LeavingBattle;
    // Ends SetUp's wait for the profiles at its next frame and makes late profile replies count
    // for nothing.
    settingUp_ = false;
    if (IRelayBattleHost* host = Host()) host->SetHideHealthBars(true);
    if (connector_) connector_->Destroy();
    GameCoordinator::LeaveBattle();
}

// ---------------------------------------------------------------------------------------------
// Token, ruleset, connection

void BattleRelayGameCoordinator::ContinueWithRelayToken() {
    // Runs once for each token received: at the start, and again after RestartJoin asked for a new
    // one.
    if (state != State::GettingTokenFromWeb) return WeirdState("ContinueWithRelayToken");
    const auto& token = battleToken(engine());
    // A new token starts afresh: the reconnections, the search range and the failure mark of the
    // former join do not carry over.
    reconnectCount = 0;
    currentBattleToken = token && token->battleToken ? *token->battleToken : std::string();
    currentMatchMakingRange = 1;
    matchingRequestFailed = false;
    // How long to wait for an opponent before the search is widened, as the server asks for it
    // with the token.
    matchMakingIncreaseRangeTimeout = token ? static_cast<float>(token->increaseRangeRequestInterval) : 0.0f;
    // Set before the version check, because ContinueWithBattleRuleset may be called directly below
    // and accepts no other state.
    state = State::GettingBattleRuleset;

    const std::string version = RulesetVersionOfToken(currentBattleToken);
    IRelayBattleHost* host = Host();
    const SDD::BattleRuleset* current = host ? host->CurrentBattleRuleset() : nullptr;
    if (current && current->RulesetVersion && *current->RulesetVersion == version) {
        // The host already has this version, so nothing is loaded. It is copied because the host's
        // ruleset is const and FillOutRuleStats is run on the coordinator's own.
        ContinueWithBattleRuleset(std::make_shared<SDD::BattleRuleset>(*current));
        return;
    }
    // The reply may come frames later, when the coordinator is destroyed; the callbacks therefore
    // hold a weak link and a checked reference and test both.
    std::weak_ptr<RequestLink> link = link_;
    Platform::Ref<BattleRelayGameCoordinator> self(*this);
    std::make_shared<LoadBattleRulesetWebRequest>(engine())->Send(
        version,
        [link, self](SDD::BattleRuleset ruleset) {
            if (link.expired() || !self) return;
            self->ContinueWithBattleRuleset(std::make_shared<SDD::BattleRuleset>(std::move(ruleset)));
        },
        [link, self] {
            if (link.expired() || !self) return;
            self->engine().log().Error("The battle ruleset could not be loaded");
            self->LeaveBattle();
        });
}

void BattleRelayGameCoordinator::ContinueWithBattleRuleset(std::shared_ptr<SDD::BattleRuleset> ruleset) {
    if (state != State::GettingBattleRuleset) return WeirdState("ContinueWithBattleRuleset");
    // The old link can still be up here: RestartJoin asks for a new token from WaitForOpponent
    // without closing it.
    connector_->DisconnectFromBattleRelay();
    try {
        // May throw on a ruleset it cannot work with. It is stored as the current one just after
        // this has succeeded, so a failed ruleset never reaches SetUp.
        ruleset->FillOutRuleStats();
    } catch (const std::exception& error) {
        engine().log().Error(std::string("The battle ruleset cannot be used: ") + error.what());
        LeaveBattle();
        return;
    }
    // Set before the connection starts, since MarkWaitForBattleStartTime accepts just this state
    // and ReconnectingToRelay.
    state = State::ConnectingToRelay;
    currentBattleRuleset = std::move(ruleset);
    StartRelayConnection();
}

// Serves the first connection, a changed token and a reconnection. It leaves the state alone, so
// the caller must set ConnectingToRelay or ReconnectingToRelay first.
void BattleRelayGameCoordinator::StartRelayConnection() {
    IRelayBattleHost* host = Host();
    const SDD::Player* player = host ? host->CurrentPlayer() : nullptr;
    const std::string profileId = player && player->PublicProfileID ? *player->PublicProfileID : std::string();
    connector_->StartConnectionProcess(currentBattleToken, profileId, BattleSecret(engine(), currentBattleToken));
    if (connector_->matchBracket() == "friendly" && host) host->MarkFriendlyBattle();
}

void BattleRelayGameCoordinator::MarkWaitForBattleStartTime() {
    // Either connecting state leads to WaitingForOpponent, in a reconnection during the battle
    // too; InitializeGame then tells the two apart by whether a battle context exists.
    if (state != State::ConnectingToRelay && state != State::ReconnectingToRelay)
        return WeirdState("MarkWaitForBattleStartTime");
    state = State::WaitingForOpponent;
    // From here WaitForOpponent lets this much time pass before it asks for a wider search.
    nextBattleStartTimeout = WallTime() + matchMakingIncreaseRangeTimeout;
    // A cancel asked for before the link was up has only been noted by CancelMatchmaking; it is
    // sent now.
    if (cancelling) SendCancel();
}

void BattleRelayGameCoordinator::MarkMessageReceivedTime() { lastNetworkMessageReceivedTime = RealTime(); }

void BattleRelayGameCoordinator::SetPlayerIds(const std::vector<std::string>& ids) {
    // Both slots are written each time: a single id "a" gives "a" and an empty string, so no id of
    // an earlier connection stays behind, and ids past the second are ignored.
    for (size_t i = 0; i < playerIds.size(); ++i) playerIds[i] = i < ids.size() ? ids[i] : std::string();
}

// ---------------------------------------------------------------------------------------------
// Matchmaking

void BattleRelayGameCoordinator::WaitForOpponent() {
    // Called each frame while waiting; nothing happens until the deadline has passed.
    if (WallTime() <= nextBattleStartTimeout) return;
    // A failed request is acted on here and not when its reply came, so the join starts again no
    // sooner than the deadline.
    if (matchingRequestFailed) return RestartJoin();
    ++currentMatchMakingRange;
    // Moved on before the request is sent, so that one request goes out per deadline and not one
    // per frame.
    nextBattleStartTimeout = WallTime() + matchCompleteOrFailTimeout;
    std::make_shared<IncreaseMatchmakingWebRequest>(engine())->Send(link_, currentBattleToken, currentMatchMakingRange);
}

void BattleRelayGameCoordinator::HandleIncreaseMatchMakingResponse(bool success,
                                                                   const std::optional<SDD::BattleTokenPayload>& payload) {
    // The opponent may have been found while the request was under way; the reply is then of no
    // use and must not break the link.
    if (state != State::WaitingForOpponent) return;
    if (!success || !payload || !payload->battleToken || payload->battleToken->empty()) {
        // Only marked: WaitForOpponent restarts the join when its deadline passes.
        matchingRequestFailed = true;
        return;
    }
    matchMakingIncreaseRangeTimeout = static_cast<float>(payload->increaseRangeRequestInterval);
    if (*payload->battleToken == currentBattleToken) {
        // The deadline was the sending time plus the fail timeout; this turns it into the sending
        // time plus the server's interval. If a request went out at 100 s with a timeout of 20 s
        // and the interval is 5 s, the deadline moves from 120 s to 105 s.
        nextBattleStartTimeout = nextBattleStartTimeout - matchCompleteOrFailTimeout + matchMakingIncreaseRangeTimeout;
        return;
    }
    // A different token means another match to wait for, so the link is made again with it and the
    // range starts over at 1.
    connector_->DisconnectFromBattleRelay();
    currentBattleToken = *payload->battleToken;
    currentMatchMakingRange = 1;
    matchingRequestFailed = false;
    state = State::ConnectingToRelay;
    StartRelayConnection();
}

void BattleRelayGameCoordinator::ForceMaximumMatchMakingRange() {
    if (state != State::WaitingForOpponent) return;
    // The usual widening goes on from here: if the deadline passes with the same token, the next
    // request asks for 1001.
    currentMatchMakingRange = 1000;
    // The same form of deadline as in WaitForOpponent, which HandleIncreaseMatchMakingResponse
    // counts on when it works the timeout back out.
    nextBattleStartTimeout = WallTime() + matchCompleteOrFailTimeout;
    std::make_shared<IncreaseMatchmakingWebRequest>(engine())->Send(link_, currentBattleToken, currentMatchMakingRange);
}

bool BattleRelayGameCoordinator::InChallengeBattle() const {
    // Goes by the version text inside the token, with case counting; a token of fewer than six
    // parts gives false.
    return !currentBattleToken.empty() && RulesetVersionOfToken(currentBattleToken).find("challenge") != std::string::npos;
}

void BattleRelayGameCoordinator::RestartJoin() {
    // A join that cannot be cancelled must not be swapped for another one, so the battle is left.
    if (!BattleJoinIsCancelable(engine())) return LeaveBattle();
    IRelayBattleHost* host = Host();
    const int32_t rune = host ? host->SelectedRuneId() : 0;
    Platform::Engine& eng = engine();
    // Captures the engine and not this coordinator: a token that arrives after the coordinator is
    // gone is just stored, and one that arrives in time finds it through the engine.
    TokenAction received = [&eng](const SDD::BattleTokenPayload& payload) { RelayTokenReceived(eng, payload); };
    if (host && host->LatestBattleRequestIsChallenge())
        std::make_shared<JoinChallengeBattleWebRequest>(eng)->Send(std::move(received), rune);
    else
        std::make_shared<JoinBattleWebRequest>(eng)->Send(std::move(received), rune);
    // From this state RelayTokenReceived goes on with the new token, and WaitForOpponent is no
    // longer run by OnFrame.
    state = State::GettingTokenFromWeb;
}

// Sends at most one request by itself, however often it is called. It returns false on every path,
// so the result does not tell whether a cancel went out.
bool BattleRelayGameCoordinator::CancelMatchmaking() {
    if (cancelling) return false;
    cancelling = true;
    // Without a waiting connection the wish is kept in `cancelling`, and
    // MarkWaitForBattleStartTime sends it later.
    if (state == State::WaitingForOpponent) SendCancel();
    return false;
}

void BattleRelayGameCoordinator::SendCancel() {
    std::make_shared<CancelMatchmakingWebRequest>(engine())->Send(link_, currentBattleToken);
}

bool BattleRelayGameCoordinator::ReadyToDisplayBattle() const {
    // False while there is no simulation yet and while it is still working through the turns of a
    // battle joined late.
    return simulationManager && simulationManager->LockStepTurnID() >= catchUpToLockstepTurn;
}

// ---------------------------------------------------------------------------------------------
// Battle entry

void BattleRelayGameCoordinator::InitializeGame(Lockstep::Simulation::INetworkMessenger& networkMessenger,
                                                uint32_t randomSeed, int32_t boostedCard) {
    // Reached once the relay has both players, for a new battle and after a reconnection.
    if (state != State::WaitingForOpponent) return WeirdState("InitializeGame");
    state = State::PreparingForBattle;
    if (gameSimulationContext) {
        // The connection was made again during the battle: ready at once, from the awaited turn.
        state = State::ReadyForBattle;
        if (gameSimulationContext->battleServices.manaManager) gameSimulationContext->battleServices.manaManager->ClearPendingSpentMana();
        connector_->NotifyReadyForBattleStart(currentBattleRuleset && currentBattleRuleset->RulesetVersion
                                                  ? *currentBattleRuleset->RulesetVersion
                                                  : std::string(),
                                              lastFrameCommandNumber);
        return;
    }
    // Preload takes the load duration from this time, so it covers the profiles, the set-up and
    // the preloading.
    gameLoadStartTime = RealTime();
    if (networkMessenger.localPlayerIndex() == 0) teamMaterialIndex = {1, 0};
    // SetUp keeps the messenger's address over several frames and then gives it to the battle, so
    // the messenger must live as long as the battle does.
    StartRoutine(SetUp(&networkMessenger, randomSeed, boostedCard));
}

void BattleRelayGameCoordinator::BattleProfileReceived(int32_t playerIndex, SDD::PlayerProfile profile) {
    // Taken just while SetUp waits for them; a second profile for the same player replaces the
    // first.
    if (!settingUp_ || playerIndex < 0 || playerIndex > 1) return;
    pendingProfiles_[static_cast<size_t>(playerIndex)] = std::move(profile);
}

void BattleRelayGameCoordinator::BattleProfileFailed(int32_t playerIndex) {
    // Once both profiles have come, or the battle was left, a late failure changes nothing.
    if (!settingUp_) return;
    engine().log().Error("The battle profile of player " + std::to_string(playerIndex) + " could not be loaded");
    LeaveBattle();
}

// Runs over several frames: it opens the log, waits for both profiles, builds the battle without
// its battlefield, then connects the user interface. Each failure path leaves the battle and ends
// the routine.
Platform::Routine BattleRelayGameCoordinator::SetUp(Lockstep::Simulation::INetworkMessenger* messenger, uint32_t seed,
                                                    int32_t boostedCard) {
    // Must be set before the fetch, because BattleProfileReceived throws away what comes without
    // it.
    settingUp_ = true;
    // Profiles left from an earlier set-up would end the wait below at once.
    pendingProfiles_ = {};
    currentBattleLog.emplace();
    currentBattleLog->header.emplace();
    currentBattleLog->header->boostedCard = boostedCard;
    currentBattleLog->lockstepFrameActions.emplace();
    battleLogTurns_.Prepare(*currentBattleLog);
    // A time per turn the battle confirms: room for a whole battle's turns from the start.
    frameCommandTimes.reserve(kTurnTimesPrepared);
    // Recorded with the header and the turns, so that the log holds the seed the simulation is
    // started with.
    currentBattleLog->gameSeed = seed;

    BattleProfileWebRequest::FetchBattlePlayerProfiles(engine(), link_);
    while (settingUp_ && (!pendingProfiles_[0] || !pendingProfiles_[1])) co_await Platform::NextFrame();
    if (!settingUp_) co_return;   // left meanwhile
    // From here a late BattleProfileFailed no longer ends the battle.
    settingUp_ = false;

    // Copied into the log first, because the set-up below moves the profiles away.
    currentBattleLog->header->players = std::vector<SDD::PlayerProfile>{*pendingProfiles_[0], *pendingProfiles_[1]};
    const int32_t localIndex = messenger->localPlayerIndex();
    if (LoadingUI* loading = LoadingUI::instance(engine())) loading->DisplayOpponent(*currentBattleLog->header->players, localIndex);

    BattleSetup setup;
    setup.ruleset = currentBattleRuleset;
    setup.boostedCard = boostedCard;
    setup.playerProfiles = {std::move(pendingProfiles_[0]), std::move(pendingProfiles_[1])};
    setup.log = &log();
    setup.networkMessenger = messenger;
    setup.unitVisualizerFactory = UnitVisualizers();
    setup.projectileVisualizerFactory = ProjectileVisualizers();
    setup.spellVisualizerFactory = SpellVisualizers();
    setup.playerCount = 2;
    setup.playerIndex = localIndex;
    setup.randomSeed = seed;
    // The callbacks are held by the battle, so they check the reference and do nothing when the
    // coordinator is gone.
    Platform::Ref<BattleRelayGameCoordinator> self(*this);
    setup.battleCompleted = [self] {
        if (self) self->OnBattleCompleted();
    };
    setup.showPlayerEmote = [self](int32_t player, int32_t emote) {
        if (self) self->OnShowPlayerEmote(player, emote);
    };
    // The battle's hash then includes this match's bracket and GUID, through ContributeToHash.
    setup.matchHashContribution = this;
    setup.trackTiming = insertTimingInterfaces;
    setup.createBattlefield = false;   // KingdomsLoaded builds it
    try {
        // The set-up may throw; the battle is then left, and gameSimulationContext keeps the value
        // it had.
        gameSimulationContext = SetUpBattle(std::move(setup));
    } catch (const std::exception& error) {
        engine().log().Error(std::string("The relay battle could not be set up: ") + error.what());
        LeaveBattle();
        co_return;
    }
    GameSimulationContext& context = *gameSimulationContext;
    commandForwarder = std::make_unique<RelayCommandForwarder>(context, localIndex);
    // Null when the battle has another kind of manager; FrameStep then makes no steps.
    simulationManager = dynamic_cast<GameSimulationManager*>(context.simulationManager);
    // CatchUpToLockstepTurn may have been called before there was a simulation; the turn it stored
    // is applied now.
    if (simulationManager) simulationManager->CatchUpToLockstepTurn(catchUpToLockstepTurn);

    const SDD::MatchRuleset& match = context.Match();
    // Turns milliseconds into steps of 50 ms. A target of 400 ms with a slack of 100 ms gives a
    // minimum of 300 / 50 = 6 and, on the next line, a maximum of 400 / 50 + 8 = 16 steps in
    // store; PaceStep keeps the backlog between them.
    minimumTargetFramesCompletable = (match.ClientRenderBehindTarget - match.ClientRenderBehindSlack) / 50;
    maximumTargetFramesCompletable = match.ClientRenderBehindTarget / 50 + 8;

    IGameCoordinatorHost* coordinatorHost = GameCoordinator::Host(engine());
    IRelayBattleHost* host = Host();
    for (const Platform::Ref<DrovnCameraControl>& control : sceneCameraControls) {
        if (!control) continue;
        // Each control learns the player's side, while just those active in the scene are given
        // the interface.
        control->AssignPlayerIndex(localIndex);
        if (!control->object().ActiveInHierarchy()) continue;
        GameplayUI* ui = coordinatorHost ? coordinatorHost->PlayerGameplayUI() : nullptr;
        if (!ui) continue;
        ui->InitializeGameUI(commandForwarder.get(), control.get(), &context);
        gameUI = ui;
        control->RegisterGameplayUI(ui);
        // coordinatorHost needs no check here: `ui` came from it and is not null.
        MainMenuUI* menu = coordinatorHost->MainMenu();
        const SDD::Player* player = host ? host->CurrentPlayer() : nullptr;
        if (menu && menu->victoryRewardUI && player) {
            menu->victoryRewardUI->Initialize(*player);
            ui->victoryRewardUI = menu->victoryRewardUI;
        }
    }
    if (PlayerConnectNotificationUI* banner = PlayerConnectNotificationUI::instance(engine())) {
        banner->BattleStart();
        // The banner cannot see this coordinator; its two texts are subscribed here for it.
        Platform::Ref<PlayerConnectNotificationUI> bannerRef(*banner);
        // The ids of both subscriptions are not kept; the checked reference makes the calls
        // harmless once the banner is gone.
        SubscribeOpponentDisconnect([bannerRef] {
            if (bannerRef) bannerRef->OnOpponentDisconnect();
        });
        SubscribeOpponentReconnect([bannerRef] {
            if (bannerRef) bannerRef->OnOpponentReconnect();
        });
    }
    LoadKingdoms();
    if (host) host->SetHideHealthBars(false);
}

void BattleRelayGameCoordinator::KingdomsLoaded() {
    // The base class goes first, because it builds the battlefield that SetUp left out; preloading
    // follows on the finished scene.
    GameCoordinator::KingdomsLoaded();
    StartRoutine(Preload());
}

// Makes one hidden visual for each card of both decks, with a frame's wait after each, so that
// this work is done before the battle and spread out. Then it reports the device as ready.
Platform::Routine BattleRelayGameCoordinator::Preload() {
    auto* units = dynamic_cast<IDummyUnitVisualizerFactory*>(UnitVisualizers());
    auto* spells = dynamic_cast<SpellVisualizerFactory*>(SpellVisualizers());
    if (units && spells && gameSimulationContext && currentBattleRuleset) {
        // Tells whether a visual was made, so that a card without one costs no frame of waiting.
        auto keep = [this](Platform::GameObject* visual) {
            if (!visual) return false;
            visual->SetActive(false);
            // Held until OnBattleCompleted destroys them.
            dummyVisualizers.emplace_back(*visual);
            return true;
        };
        for (size_t player = 0; player < 2; ++player) {
            // The routine has slept since the last player, and the battle may be gone by now.
            if (!gameSimulationContext) co_return;
            const auto& profile = gameSimulationContext->playerProfiles[player];
            if (!profile) continue;
            if (!profile->ActiveDeck) continue;
            const SDD::PublicDeck& deck = *profile->ActiveDeck;
            // Copies, so that the loops below, which sleep between cards, do not read from the
            // profile; a missing list counts as an empty one.
            const std::vector<SDD::PublicCard> troops = deck.TroopCards.value_or(std::vector<SDD::PublicCard>{});
            const std::vector<SDD::PublicCard> spellCards = deck.SpellCards.value_or(std::vector<SDD::PublicCard>{});
            for (const SDD::PublicCard& card : troops) {
                const SDD::CardRule* rule = currentBattleRuleset->GetCardRule(card.CardId);
                if (rule && keep(units->CreateDummyVisualizer(rule->SpawnsUnit))) co_await Platform::NextFrame();
            }
            for (const SDD::PublicCard& card : spellCards) {
                const SDD::CardRule* rule = currentBattleRuleset->GetCardRule(card.CardId);
                // A spell can need two visuals: that of the unit it spawns, where 0 means none,
                // and its own.
                if (rule && rule->SpawnsUnit != 0 && keep(units->CreateDummyVisualizer(rule->SpawnsUnit)))
                    co_await Platform::NextFrame();
                if (keep(spells->CreateDummyVisualizer(card.CardId))) co_await Platform::NextFrame();
            }
        }
    }
    // Waits a frame even when there was nothing to preload.
    co_await Platform::NextFrame();

    battleExperience.battleLoadDuration = static_cast<float>(RealTime() - gameLoadStartTime);
    // The link may have failed during the set-up. RelayConnectionFailed then left
    // DisconnectedDuringPrepare as a mark, and the reconnection starts here; any other state, such
    // as LeavingBattle, ends the routine.
    if (state == State::PreparingForBattle) {
        state = State::ReadyForBattle;
    } else if (state == State::DisconnectedDuringPrepare) {
        StartRoutine(Reconnect());
    } else {
        WeirdState("KingdomsLoaded");
        co_return;
    }
    connector_->NotifyReadyForBattleStart(
        currentBattleRuleset && currentBattleRuleset->RulesetVersion ? *currentBattleRuleset->RulesetVersion : std::string(),
        lastFrameCommandNumber);
}

void BattleRelayGameCoordinator::CatchUpToLockstepTurn(int32_t lockStepTurnID) {
    // Stored even when no battle exists yet, so that SetUp can apply it; the gates and
    // ReadyToDisplayBattle compare with it as well.
    catchUpToLockstepTurn = lockStepTurnID;
    simulationManager = gameSimulationContext ? dynamic_cast<GameSimulationManager*>(gameSimulationContext->simulationManager)
                                              : nullptr;
    if (simulationManager) simulationManager->CatchUpToLockstepTurn(lockStepTurnID);
}

void BattleRelayGameCoordinator::StartOpeningGates() {
    auto* ui = dynamic_cast<GameplayUI*>(gameUI);
    if (!ui) return;
    // The gates open with their animation just when the simulation has caught up. Otherwise
    // openedGates stays false, and FrameStep removes them once the turn is reached.
    if (simulationManager && simulationManager->LockStepTurnID() >= catchUpToLockstepTurn) {
        openedGates = true;
        ui->StartGameGates();
        ui->UpdateManaUI();
    } else {
        openedGates = false;
    }
}

void BattleRelayGameCoordinator::ReallyStartBattle() {
    // A repeated start is ignored; after a reconnection the state is ReadyForBattle again and the
    // battle goes on below.
    if (state == State::Battling) return;
    if (state != State::ReadyForBattle) return WeirdState("ReallyStartBattle");
    state = State::Battling;
    // Set at the first start only, so the reported duration includes the time lost to
    // reconnections.
    if (!gameStartTime) gameStartTime = RealTime();
    if (simulationManager && simulationManager->LockStepTurnID() >= catchUpToLockstepTurn) {
        openedGates = true;
        if (IGameCoordinatorHost* host = GameCoordinator::Host(engine()))
            if (GameplayUI* ui = host->PlayerGameplayUI()) ui->RemoveGameGates();
    }
    const int32_t target = gameSimulationContext ? gameSimulationContext->Match().ClientRenderBehindTarget : 0;
    // The first step waits for the render delay, 0.4 s for a target of 400 ms, so that turns can
    // gather. Setting the time anew after a reconnection also keeps FrameStep from making up the
    // whole interruption in one burst.
    nextGameSimulationFrameTime = RealTime() + static_cast<double>(target) / 1000.0;
    GameCoordinator::StartBattle();
}

// ---------------------------------------------------------------------------------------------
// The per-frame update and the battle loop

void BattleRelayGameCoordinator::OnFrame() {
    // Processed first and in every state, so an event that arrives in this frame already decides
    // which case runs below.
    connector_->Process();
    switch (state) {
    case State::WaitingForOpponent: WaitForOpponent(); break;
    case State::Battling: BattleLoop(); break;
    case State::HandlingBattleResults: ResultsDeadline(); break;
    default: break;
    }
}

void BattleRelayGameCoordinator::BattleLoop() {
    FrameStep();
    // A step that ended the battle through OnBattleCompleted has changed the state already, and
    // the relay has been told; the check keeps it from being told again.
    if (gameSimulationContext && gameSimulationContext->score.gameComplete && state == State::Battling) {
        if (IGameCoordinatorHost* host = GameCoordinator::Host(engine()))
            if (GameplayUI* ui = host->PlayerGameplayUI()) ui->OnContextRemoved();
        connector_->NotifyBattleCompleted(gameSimulationContext->GetCompletionInfo(),
                                          static_cast<int32_t>(gameSimulationContext->lockstepSimulation->SimulationFrame()));
        state = State::HandlingBattleResults;
    }
}

BattleRelayGameCoordinator::StepPacing BattleRelayGameCoordinator::PaceStep(int32_t completable, int32_t minimum,
                                                                           int32_t maximum) noexcept {
    // A positive shift delays the next step and lets turns gather, a negative one works off the
    // backlog. With bounds of 6 and 16, 5 steps in store give +5 ms, 6 to 16 give nothing, 17 to
    // 23 give -5 ms, and 24 or more give -25 ms.
    StepPacing pacing;
    if (completable < minimum) {
        pacing.slower = true;
        pacing.shiftSeconds += SmallDriftSeconds;
    }
    if (completable > maximum) {
        pacing.faster = true;
        pacing.shiftSeconds -= completable - maximum > LargeDriftBeyondFrames ? LargeDriftSeconds : SmallDriftSeconds;
    }
    return pacing;
}

void BattleRelayGameCoordinator::FrameStep() {
    GameSimulationContext* context = gameSimulationContext.get();
    // The manager is read from the member as well, since the context's manager may be of another
    // kind.
    if (!context || context->score.gameComplete || !context->simulationManager || !simulationManager) return;
    GameSimulationManager& manager = *simulationManager;

    double now = RealTime();
    // Worked out on every frame, before the early return, so that movement stays smooth on frames
    // without a step.
    currentFrameInterpolationT = InterpolationFactor(static_cast<float>(now), lastFrameAdvanceTime, beforeLastFrameAdvanceTime,
                                                     currentFrameInterpolationT);
    if (now < nextGameSimulationFrameTime) return;
    // Catches up after a slow frame; the clock is read again because the steps themselves take
    // time. Without a pacing shift, a frame 0.12 s late makes three steps, due 0, 0.05 and 0.10 s
    // after the first.
    while (RealTime() > nextGameSimulationFrameTime) {
        manager.ProcessElapsedTime(50);
        // A step may end the battle, and what that calls may leave it.
        if (gameSimulationContext.get() != context) return;
        nextGameSimulationFrameTime += FrameStepSeconds;
        const StepPacing pacing = PaceStep(manager.simulationFramesCompletable(), minimumTargetFramesCompletable,
                                           maximumTargetFramesCompletable);
        if (pacing.slower) ++battleExperience.slowerFrames;
        if (pacing.faster) ++battleExperience.fasterFrames;
        nextGameSimulationFrameTime += pacing.shiftSeconds;
        // No step may follow the end of the battle, but the frame times below are still brought up
        // to date.
        if (context->score.gameComplete) break;
    }
    now = RealTime();
    const int64_t frame = context->lockstepSimulation->SimulationFrame();
    // A step does not have to advance the simulation, for it can be blocked on a turn. The
    // interpolation times move just when the frame number did, and several steps in one frame
    // count as one advance.
    if (frame != lastFrameNumber) {
        lastFrameNumber = frame;
        beforeLastFrameAdvanceTime = lastFrameAdvanceTime;
        lastFrameAdvanceTime = static_cast<float>(now);
        currentFrameInterpolationT = 0.0f;
    }
    // For a battle joined late the gates were left closed; this opens them once, without the
    // animation, when the awaited turn is reached.
    if (!openedGates && manager.LockStepTurnID() >= catchUpToLockstepTurn) {
        openedGates = true;
        if (auto* ui = dynamic_cast<GameplayUI*>(gameUI)) ui->RemoveGameGates();
    }
    IRelayBattleHost* host = Host();
    const bool overlayVisible = host && host->NetworkIssueVisible();
    if (manager.blockedOnLockstep() && !manager.paused()) {
        ++battleExperience.networkIssueFrames;
        // The overlay is visible from the next pass on, so the instance and its start time are
        // taken once per blockage, while the frames are counted each time.
        if (host && !overlayVisible) {
            host->ShowNetworkIssue();
            ++battleExperience.networkIssueInstances;
            blockedFrameStartTime = now;
        }
    } else if (overlayVisible) {
        battleExperience.blockedDuration += static_cast<float>(now - blockedFrameStartTime);
        // overlayVisible can be true just when there is a host, so the host needs no check. This
        // branch also runs when the game is paused during a blockage.
        host->HideNetworkIssue();
    }
    // Counts blocked frames while paused too, unlike networkIssueFrames.
    if (manager.blockedOnLockstep()) ++battleExperience.blockedFrames;
    if (manager.badStateDetected() && context->score.gameRunning)
        context->EndGameSimulation(SDD::BattleCompletedReason::BadState);
}

void BattleRelayGameCoordinator::CommandReceived(const std::shared_ptr<ComboCommand>& command, int32_t playerIndex,
                                                 int32_t lockStepTurnID, bool udp) {
    // Every arrival is counted here, even a turn that is dropped below; the "used" counters cover
    // just the turns taken.
    if (udp)
        ++battleExperience.udpCommandCount;
    else
        ++battleExperience.tcpCommandCount;
    // Turns are taken strictly in order and once. With 7 expected, a second copy of 6 and an early
    // 8 are both dropped, so whichever of UDP and TCP brings turn 7 first is used, and 8 must come
    // again.
    if (lockStepTurnID != lastFrameCommandNumber) return;
    // A turn before the battle exists cannot be taken (nor confirmed): the relay sends the
    // turns again from the one this device asks for when it answers ready.
    if (!gameSimulationContext || !gameSimulationContext->simulationManager || !command) return;
    // ComputeFrameStatistics measures the gaps between these times when the battle ends.
    frameCommandTimes.push_back(RealTime());
    ++battleExperience.frameCommandCount;
    if (udp)
        ++battleExperience.udpCommandsUsed;
    else
        ++battleExperience.tcpCommandsUsed;
    gameSimulationContext->simulationManager->OtherPlayerSentCommand(command, playerIndex, lockStepTurnID);
    // Turns without actions are left out of the log; its entries carry their turn number, so the
    // gaps do no harm.
    if (currentBattleLog && !command->gameActions.empty())
        battleLogTurns_.Append(*currentBattleLog, lockStepTurnID, command->gameActions);
    // Moved on after the simulation has the turn, and before the turn is confirmed, so a confirmed
    // turn is never asked for again.
    ++lastFrameCommandNumber;
    connector_->NotifyPlayersOfConfirmation(lockStepTurnID);
}

void BattleRelayGameCoordinator::NotifyConfirmCommand(int32_t playerIndex, int32_t lockStepTurnID) {
    if (gameSimulationContext && gameSimulationContext->simulationManager)
        gameSimulationContext->simulationManager->OtherPlayerConfirmedCommand(playerIndex, lockStepTurnID);
}

void BattleRelayGameCoordinator::EmoteReceived(int32_t playerIndex, int32_t, int32_t emoteIndex) {
    if (gameSimulationContext) gameSimulationContext->ShowPlayerEmote(playerIndex, emoteIndex);
}

GameplayUI* BattleRelayGameCoordinator::LocalGameplayUI() const {
    // The local player's camera control leads to the interface; an index out of range or an empty
    // control gives null.
    const int32_t local = connector_ ? connector_->localPlayerIndex() : 0;
    if (local < 0 || static_cast<size_t>(local) >= sceneCameraControls.size()) return nullptr;
    const auto& control = sceneCameraControls[static_cast<size_t>(local)];
    return control ? control->gameplayUI.get() : nullptr;
}

void BattleRelayGameCoordinator::OnShowPlayerEmote(int32_t playerIndex, int32_t emoteIndex) {
    GameCoordinator::OnShowPlayerEmote(playerIndex, emoteIndex);
    // The player's own emote ends here, after the base class has dealt with it; just the
    // opponent's goes on to the interface.
    if (playerIndex == connector_->localPlayerIndex()) return;
    if (GameplayUI* ui = LocalGameplayUI()) ui->ShowEmote(false, emoteIndex);
}

void BattleRelayGameCoordinator::AddAllCards() {
    if (IRelayBattleHost* host = Host()) host->AddAllCards();
}

uint64_t BattleRelayGameCoordinator::ContributeToHash(uint64_t hashValue) {
    // Both devices must fold in the same bracket and GUID, or their hashes would differ for equal
    // battles.
    return FoldMatchIdentity(connector_->matchBracket(), connector_->matchGUID(), hashValue);
}

// Applies nothing to the battle itself: the action goes to the messenger with the simulation's
// current turn, and is dropped when there is no messenger.
void RelayCommandForwarder::SendAction(const SDD::GameAction& action) {
    auto command = std::make_shared<PlayerActionCommand>();
    command->gameAction = action;
    GameSimulationContext& battle = context();
    if (battle.networkMessenger)
        battle.networkMessenger->AskPlayersToConfirmCommand(battle.lockstepSimulation->LockStepTurnID(), command);
}

// ---------------------------------------------------------------------------------------------
// Failures and reconnection

void BattleRelayGameCoordinator::RelayConnectionFailed() {
    ++battleExperience.disconnectCount;
    // Kept in order of time, so that the statistics can leave out the gaps these failures caused.
    disconnectTimes.push_back(RealTime());
    connector_->DisconnectFromBattleRelay();
    // The answer depends on how far the battle had come: too early is an error, a running battle
    // is reconnected, and a finished one just needs its results.
    switch (state) {
    case State::StartingUp:
    case State::GettingTokenFromWeb:
    case State::GettingBattleRuleset:
    case State::DisconnectedDuringPrepare:
        engine().log().Error("RelayConnectionFailed in weird state " + std::string(StateName(state)));
        LeaveBattle();
        break;
    // A connection that was never made is not tried again; the failure is reported and the battle
    // left.
    case State::ConnectingToRelay:
        std::make_shared<WebTraceMessage>(engine())->Send("Relay Server Unresponsive", "Failed connection to relay server.");
        LeaveBattle();
        break;
    case State::WaitingForOpponent:
        // Three ways: a fixed match is left, a cancelable search without a battle joins anew, and
        // a battle that exists or is being set up is reconnected.
        if (!BattleJoinIsCancelable(engine()))
            LeaveBattle();
        else if (!gameSimulationContext && !settingUp_)
            RestartJoin();
        else
            StartRoutine(Reconnect());
        break;
    // The set-up goes on without a link; Preload sees this state at its end and starts the
    // reconnection.
    case State::PreparingForBattle: state = State::DisconnectedDuringPrepare; break;
    case State::ReadyForBattle:
    case State::Battling:
    case State::ReconnectingToRelay: StartRoutine(Reconnect()); break;
    // The rewards come from the game server, so the relay is no longer needed.
    case State::HandlingBattleResults:
        HideNetworkIssue();
        RequestResults();
        break;
    case State::LeavingBattle: break;
    }
}

Platform::Routine BattleRelayGameCoordinator::Reconnect() {
    // Tested before the count goes up, so a limit of 3 allows four tries. ContinueWithRelayToken
    // sets the count back to zero, while a successful reconnection does not.
    if (reconnectCount > maximumReconnectCount) {
        LeaveBattle();
        co_return;
    }
    state = State::ReconnectingToRelay;
    ++reconnectCount;
    // The wait grows with each try: 0.25 s, then 0.5 s, then 0.75 s.
    co_await Platform::WaitRealSeconds(static_cast<float>(reconnectCount) * 0.25f);
    // The battle may have been left during the wait, and must not be connected again then.
    if (state == State::ReconnectingToRelay && connector_) StartRelayConnection();
}

void BattleRelayGameCoordinator::NotifyOpponentLeftGame() {
    engine().log().Info("Opponent has disconnected");
    // Works on a snapshot of the list, so subscribers can come and go on other threads meanwhile.
    Raise(std::atomic_load(&onOpponentDisconnect_));
}

void BattleRelayGameCoordinator::NotifyOpponentJoinedGame() {
    engine().log().Info("Opponent has rejoined game");
    Raise(std::atomic_load(&onOpponentReconnect_));
}

void BattleRelayGameCoordinator::InvalidMatch() {
    engine().log().Error("Relay server told us our match token was invalid!");
    // Before a battle exists or is being set up the message is only logged, and the wait goes on.
    if (gameSimulationContext || settingUp_) LeaveBattle();
}

void BattleRelayGameCoordinator::UdpException() { ++battleExperience.udpExceptions; }

BattleRelayGameCoordinator::SubscriberId BattleRelayGameCoordinator::Subscribe(std::shared_ptr<const Subscribers>& list,
                                                                               SubscriberId id,
                                                                               std::function<void()> subscriber) {
    // The list is never changed in place: a new one is built and swapped in if nobody else was
    // faster. When the swap fails, `seen` receives the current list and the copy is made again
    // from that. The list pointer must not be null.
    std::shared_ptr<const Subscribers> seen = std::atomic_load(&list);
    std::shared_ptr<const Subscribers> changed;
    do {
        auto next = std::make_shared<Subscribers>(*seen);
        // Copied and not moved, because the loop may run again and need it once more.
        next->emplace_back(id, subscriber);
        changed = std::move(next);
    } while (!std::atomic_compare_exchange_strong(&list, &seen, changed));
    return id;
}

void BattleRelayGameCoordinator::Unsubscribe(std::shared_ptr<const Subscribers>& list, SubscriberId id) {
    std::shared_ptr<const Subscribers> seen = std::atomic_load(&list);
    std::shared_ptr<const Subscribers> changed;
    do {
        auto next = std::make_shared<Subscribers>();
        // An unknown id leaves the same entries, so unsubscribing twice does no harm.
        for (const auto& entry : *seen)
            if (entry.first != id) next->push_back(entry);
        changed = std::move(next);
    } while (!std::atomic_compare_exchange_strong(&list, &seen, changed));
}

void BattleRelayGameCoordinator::Raise(const std::shared_ptr<const Subscribers>& list) {
    // The list as it was when the event was raised; changes made by a subscriber apply next time.
    for (const auto& entry : *list)
        if (entry.second) entry.second();
}

// Both events draw their ids from one counter, so an id belongs to one subscription of one event.
BattleRelayGameCoordinator::SubscriberId BattleRelayGameCoordinator::SubscribeOpponentDisconnect(std::function<void()> s) {
    return Subscribe(onOpponentDisconnect_, nextSubscriberId_++, std::move(s));
}
BattleRelayGameCoordinator::SubscriberId BattleRelayGameCoordinator::SubscribeOpponentReconnect(std::function<void()> s) {
    return Subscribe(onOpponentReconnect_, nextSubscriberId_++, std::move(s));
}
void BattleRelayGameCoordinator::UnsubscribeOpponentDisconnect(SubscriberId id) { Unsubscribe(onOpponentDisconnect_, id); }
void BattleRelayGameCoordinator::UnsubscribeOpponentReconnect(SubscriberId id) { Unsubscribe(onOpponentReconnect_, id); }

// ---------------------------------------------------------------------------------------------
// The end and the results

BattleRelayGameCoordinator::FrameStatistics BattleRelayGameCoordinator::ComputeFrameStatistics(
    const std::vector<double>& commandTimes, const std::vector<double>& failureTimes) {
    // Both lists must be in rising order. Command times 0, 0.2, 0.4, 3.0 and 3.2 with a failure at
    // 1.0 leave out the gap of 2.6 and keep three of 0.2: mean 0.2, deviation 0, up to rounding.
    FrameStatistics result;
    if (commandTimes.empty()) return result;
    std::vector<double> intervals;
    intervals.reserve(commandTimes.size());
    size_t nextFailure = 0;
    double previous = commandTimes.front();
    for (size_t i = 1; i < commandTimes.size(); ++i) {
        const double t = commandTimes[i];
        if (nextFailure < failureTimes.size() && failureTimes[nextFailure] < t)
            ++nextFailure;   // the interval holds a failure: left out
        else
            intervals.push_back(t - previous);
        // Moved on past a gap that was left out too, so the next interval starts after the
        // interruption.
        previous = t;
    }
    if (intervals.empty()) return result;
    double sum = 0;
    for (double interval : intervals) sum += interval;
    const double mean = sum / static_cast<double>(intervals.size());
    double squares = 0;
    for (double interval : intervals) squares += (interval - mean) * (interval - mean);
    result.mean = static_cast<float>(mean);
    // Divides by the number of intervals, not by one less: 0.1 and 0.3 give a mean of 0.2 and a
    // deviation of 0.1.
    result.deviation = static_cast<float>(std::sqrt(squares / static_cast<double>(intervals.size())));
    return result;
}

void BattleRelayGameCoordinator::OnBattleCompleted() {
    // Called by the battle from inside a step of FrameStep, so any state but Battling means that
    // events came out of order.
    if (state != State::Battling) return WeirdState("OnBattleCompleted");
    GameSimulationContext& context = *gameSimulationContext;
    const int64_t frame = context.lockstepSimulation ? context.lockstepSimulation->SimulationFrame() : 0;
    connector_->NotifyBattleCompleted(context.GetCompletionInfo(), static_cast<int32_t>(frame));
    // Without a recorded start the duration comes out as about zero.
    battleExperience.battleDuration = static_cast<float>(RealTime() - gameStartTime.value_or(RealTime()));
    battleExperience.matchGUID = connector_->matchGUID();
    battleExperience.relayAddress = connector_->relayAddress();
    battleExperience.minPing = connector_->minimumPing();
    battleExperience.maxPing = connector_->maximumPing();
    battleExperience.avgPing = connector_->pingCount() != 0 ? connector_->averagePing() : 0;
    const FrameStatistics statistics = ComputeFrameStatistics(frameCommandTimes, disconnectTimes);
    battleExperience.frameDurationMean = statistics.mean;
    battleExperience.frameDurationDeviation = statistics.deviation;
    std::make_shared<ReportBattleExperience>(engine())->Send(battleExperience);

    state = State::HandlingBattleResults;
    // Set together with the state, because from the next frame OnFrame runs ResultsDeadline
    // against it.
    gotBattleResultsTimeLimit = WallTime() + battleResultsTimeout;
    HideNetworkIssue();
    if (AudioManager* audio = AudioManager::instance(engine())) audio->MuteNonCardAudio(3600);
    GameCoordinator::OnBattleCompleted();
    for (const auto& visual : dummyVisualizers)
        if (visual) engine().Destroy(*visual);
    dummyVisualizers.clear();

    if (currentBattleLog) {
        currentBattleLog->lastSimulationFrame = frame;
        currentBattleLog->rulesetId = context.ruleset ? context.ruleset->RulesetVersion : std::nullopt;
        // SetUp made the header together with the log, so it exists whenever the log does.
        SDD::BattleHeader& header = *currentBattleLog->header;
        header.completionReason = context.score.gameCompletedReason;
        header.matchBracket = connector_->matchBracket();
        header.matchGUID = connector_->matchGUID();
        header.winningPlayer = context.score.winner;
        header.playerDestructionPoints =
            std::vector<int32_t>(context.score.playerDestructionPoints.begin(), context.score.playerDestructionPoints.end());
        if (context.battleServices.runeFactory)
            header.playerUsedRune = std::vector<bool>(context.battleServices.runeFactory->runePlayed.begin(), context.battleServices.runeFactory->runePlayed.end());
    }
}

void BattleRelayGameCoordinator::ResultsDeadline() {
    const double now = WallTime();
    // The later deadline is tested first, so that the overlay is not shown again on the frame that
    // gives up. RequestResults changes the state, which makes this happen once.
    if (now > gotBattleResultsTimeLimit + battleResultsGiveUpAfterDeadline) {
        // The relay keeps the link up but never declares the results: ask for them anyway.
        engine().log().Warning("The relay declared no results; asking the game server for them");
        HideNetworkIssue();
        RequestResults();
        return;
    }
    if (now > gotBattleResultsTimeLimit) ShowNetworkIssue();
}

void BattleRelayGameCoordinator::AwardsAvailable() {
    HideNetworkIssue();
    RequestResults();
}

void BattleRelayGameCoordinator::RequestResults() {
    if (!connector_) return;
    std::vector<SDD::PlayerProfile> profiles;
    // Missing profiles are skipped, and without a battle the list is sent empty.
    if (gameSimulationContext)
        for (const auto& profile : gameSimulationContext->playerProfiles)
            if (profile) profiles.push_back(*profile);
    std::make_shared<MatchRewardWebRequest>(engine())->Send(link_, connector_->matchBracket(), connector_->matchGUID(),
                                                            std::move(profiles));
    // Keeps ResultsDeadline from asking again, and makes the loss of the relay link from here on
    // count as expected.
    state = State::LeavingBattle;
}

void BattleRelayGameCoordinator::ShowNetworkIssue() {
    if (IRelayBattleHost* host = Host()) host->ShowNetworkIssue();
}

void BattleRelayGameCoordinator::HideNetworkIssue() {
    if (IRelayBattleHost* host = Host()) host->HideNetworkIssue();
}

bool BattleRelayGameCoordinator::ClientWonBattle() const {
    if (!gameSimulationContext || !connector_) return false;
    const int32_t local = connector_->localPlayerIndex();
    const SDD::WinningPlayer winner = gameSimulationContext->score.winner;
    // A draw, an unknown local index and a battle that was never built all count as not won.
    return (local == 0 && winner == SDD::WinningPlayer::Player0) || (local == 1 && winner == SDD::WinningPlayer::Player1);
}

void BattleRelayGameCoordinator::BattleResultsFromServer(const SDD::PlayerBattleRewardPayload& payload) {
    engine().log().Info("**Got Battle Results From Server: " + SecondsText(engine().time().Now()));
    IRelayBattleHost* host = Host();
    // Goes by the local simulation's winner, while the end screen below shows the server's
    // PlayerWon.
    if (ClientWonBattle() && host) host->GameWonThisSession();
    if (GameplayUI* ui = LocalGameplayUI()) {
        GameSimulationContext* context = gameSimulationContext.get();
        // Stays zero without a simulation or a frame rate; 3600 frames at 20 a second give 180 s.
        float seconds = 0.0f;
        if (context && context->lockstepSimulation && context->lockstepSimulation->SimulationFramesPerSecond() != 0)
            seconds = static_cast<float>(context->lockstepSimulation->SimulationFrame()) /
                      static_cast<float>(context->lockstepSimulation->SimulationFramesPerSecond());
        ui->EndGame(context, payload.PlayerWon, seconds, &payload);
    }
    const SDD::Player* player = host ? host->CurrentPlayer() : nullptr;
    // An exact match, so that later battles do not report the milestone again. The player came
    // from the host, so the host is not null here.
    if (player && player->Stats && player->Stats->TotalGames == 4) host->ReportPlayedBattlesMilestone("played_4_battles");
    if (host && host->ClanChestRunning() && payload.DestructionPoints != 0) host->SendUpdateScoreMessage();
    engine().log().Info("**Calling End Game: " + SecondsText(engine().time().Now()));
}

}  // namespace Quarrystone::Drovn::Game
