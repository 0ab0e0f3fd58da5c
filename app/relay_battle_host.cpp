// What the relay game coordinator and the battle entry and result requests reach of the
// controller and its player model coordinator, for as long as a live controller exists.

#include "app/relay_battle_host.h"

#include "app/battle_entry.h"
#include "app/game_master.h"
#include "app/network_issue_display.h"
#include "app/social_manager.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "presentation/collection.h"
#include "presentation/main_menu.h"
#include "rules/client_time.h"
#include "server/battle_requests.h"
#include "server/replay_requests.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;

// One object serves both interfaces. It keeps nothing but the engine and looks up the controller
// and its coordinator on each call, so it can outlast them: queries then answer null, zero or
// false, and actions do nothing.
class ControllerRelayHost final : public IRelayBattleHost, public IBattleRequestsHost {
public:
    explicit ControllerRelayHost(Platform::Engine& engine) : engine_(engine) {}

    // ----- IRelayBattleHost -----
    const SDD::BattleRuleset* CurrentBattleRuleset() const override {
        GameMaster* master = Master();
        // Points into the controller's own rule set, so it must not be kept past a change of that
        // rule set or the end of the controller.
        return master && master->BattleRuleset ? &*master->BattleRuleset : nullptr;
    }
    const SDD::Player* CurrentPlayer() const override {
        PlayerModelCoordinator* pmc = Pmc();
        // Not owned by the caller. After RefreshRemotePlayer the old record lives on as prevPlayer
        // until the next refresh, but PlayerNameUpdated destroys it at once, so fetch the pointer
        // again rather than store it.
        return pmc ? pmc->player.get() : nullptr;
    }
    int32_t SelectedRuneId() const override {
        PlayerModelCoordinator* pmc = Pmc();
        return pmc ? pmc->selectedRuneId : 0;
    }
    bool IsReJoiningBattle() const override {
        PlayerModelCoordinator* pmc = Pmc();
        return pmc && pmc->isReJoiningBattle;
    }
    bool LatestBattleRequestIsChallenge() const override {
        GameMaster* master = Master();
        return master && master->latestBattleRequestIsChallenge;
    }
    // The flag exists twice, on the controller and on the victory reward screen. The second is set
    // only if that screen exists at this moment. SetInFriendlyBattle writes the controller's flag
    // alone.
    void MarkFriendlyBattle() override {
        if (GameMaster* master = Master()) master->inFriendlyBattle = true;
        PlayerModelCoordinator* pmc = Pmc();
        if (pmc && pmc->mainMenu && pmc->mainMenu->victoryRewardUI) pmc->mainMenu->victoryRewardUI->inFriendlyBattle = true;
    }
    void SetHideHealthBars(bool hide) override {
        if (GameMaster* master = Master()) master->hideHealthBars = hide;
    }
    bool NetworkIssueVisible() const override {
        NetworkIssueDisplay* display = NetworkIssueDisplay::instance(engine_);
        return display && display->IssueDisplayVisible();
    }
    void ShowNetworkIssue() override {
        if (NetworkIssueDisplay* display = NetworkIssueDisplay::instance(engine_)) display->ShowIssueDisplay();
    }
    void HideNetworkIssue() override {
        if (NetworkIssueDisplay* display = NetworkIssueDisplay::instance(engine_)) display->HideIssueDisplay();
    }
    void AddAllCards() override {
        // A virtual call: the base coordinator does nothing, and a derived one may supply the
        // cards.
        if (PlayerModelCoordinator* pmc = Pmc()) pmc->AddAllCards();
    }
    // The social manager counts the wins of this run for its rating prompt.
    void GameWonThisSession() override {
        // Counted on the social manager itself, so a win is not counted while there is none.
        if (SocialManager* social = SocialManager::instance(engine_)) ++social->GamesWonThisSession;
    }
    // The attribution SDK's event with no values and, once the social network's SDK is
    // initialised, its achievement app event naming the milestone.
    void ReportPlayedBattlesMilestone(std::string_view eventName) override {
        // The two services are independent: the absence of one does not keep the event from the
        // other.
        if (Platform::IAttribution* attribution = GameMaster::Services(engine_).attribution)
            attribution->TrackEvent(eventName, {});
        Platform::ISocialSdk* social = SocialServices::Of(engine_).social;
        // Before the SDK is initialised the event is dropped here, not held for later.
        if (social && social->IsInitialized())
            social->LogAppEvent(Platform::ISocialSdk::AchievementUnlockedEvent,
                                {{std::string(Platform::ISocialSdk::DescriptionParameter), std::string(eventName)}});
    }
    bool ClanChestRunning() const override {
        PlayerModelCoordinator* pmc = Pmc();
        GameMaster* master = Master();
        if (!pmc || !master || !pmc->playerClan) return false;
        // The comparison is strict: with an end time of 12:00:00 the chest still runs at 11:59:59
        // and no longer at 12:00:00 exactly. Without clan information the answer is false.
        return ToDateTime(master->ClientTimeUTC()) < pmc->playerClan->ChestEndTime;
    }
    void SendUpdateScoreMessage() override {
        if (PlayerModelCoordinator* pmc = Pmc()) pmc->SendUpdateScoreMessage();
    }

    // ----- IBattleRequestsHost -----
    bool InFriendlyBattle() const override {
        GameMaster* master = Master();
        return master && master->inFriendlyBattle;
    }
    void SetInFriendlyBattle(bool friendly) override {
        if (GameMaster* master = Master()) master->inFriendlyBattle = friendly;
    }
    const SDD::Clan* PlayerClan() const override {
        PlayerModelCoordinator* pmc = Pmc();
        // Points into the coordinator's playerClan, which RefreshRemotePlayer resets when the
        // player's clan changes, so it is for immediate use only.
        return pmc && pmc->playerClan ? &*pmc->playerClan : nullptr;
    }
    void AddGoldDiff(int32_t gold) override {
        if (HeaderStatAnimationUI* header = HeaderStatAnimationUI::instance(engine_)) header->AddGoldDiff(gold);
    }
    void AddGemDiff(int32_t gems) override {
        if (HeaderStatAnimationUI* header = HeaderStatAnimationUI::instance(engine_)) header->AddGemDiff(gems);
    }
    // A friendly battle between clan mates is shared with the clan through its chat.
    void SendFriendlyBattleReplay(const std::string& matchGUID, const std::vector<SDD::PlayerProfile>& profiles) override {
        if (PlayerModelCoordinator* pmc = Pmc()) pmc->SendFriendlyBattleReplay(matchGUID, profiles);
    }
    void TierChangeAnimationPending(int32_t previousTier) override {
        // Written to the engine-wide shared state rather than to a screen, so the note is kept
        // even when no tier screen exists yet.
        TierUI::Shared& tier = TierUI::shared(engine_);
        tier.tierChangeAnimationPending = true;
        tier.PreviousTier = previousTier;
    }
    void ReportAchievements(std::vector<SDD::AchievementReportPayload> achievements) override {
        // The list becomes a temporary optional that lives for the length of the call. It always
        // holds a value, so an empty list passes the coordinator's test and simply reports
        // nothing.
        if (PlayerModelCoordinator* pmc = Pmc()) pmc->ReportAchievements(std::move(achievements));
    }

private:
    GameMaster* Master() const { return GameMaster::instance(engine_); }
    // Goes through the controller each time, so null means that either the controller or its
    // coordinator is absent.
    PlayerModelCoordinator* Pmc() const {
        GameMaster* master = Master();
        return master ? master->pmc.get() : nullptr;
    }
    Platform::Engine& engine_;
};

// Owns the host for the engine; the two registration slots hold plain pointers to it.
struct RelayHostStatics {
    std::unique_ptr<ControllerRelayHost> host;
};

}  // namespace

// Puts the host into both slots when a controller goes live and takes it out when it goes. The
// host itself is kept and used again, so a second registration installs the same object.
void RegisterRelayBattleHost(Platform::Engine& engine, bool live) {
    RelayHostStatics& statics = engine.Statics<RelayHostStatics>();
    // Both are references to the slots themselves, so the assignments below change what the relay
    // coordinator and the battle requests see.
    IRelayBattleHost*& relay = BattleRelayGameCoordinator::RelayHost(engine);
    IBattleRequestsHost*& requests = BattleRequests(engine).host;
    if (live) {
        if (!statics.host) statics.host = std::make_unique<ControllerRelayHost>(engine);
        relay = statics.host.get();
        requests = statics.host.get();
    } else {
        // A slot is cleared only if it still holds this host; one that another owner has filled
        // meanwhile is left alone.
        if (relay == statics.host.get()) relay = nullptr;
        if (requests == statics.host.get()) requests = nullptr;
    }
}

// Fills the battle entry points with functions that reach the relay coordinator and the requests.
// Each captures a plain pointer to the engine, so none may be called once the engine is gone.
void WireRelayBattleEntries(Platform::Engine& engine) {
    BattleEntryPoints& entries = BattleEntryPoints::Of(engine);
    Platform::Engine* eng = &engine;
    entries.relayTokenReceived = [eng](const SDD::BattleTokenPayload& token) {
        BattleRelayGameCoordinator::RelayTokenReceived(*eng, token);
    };
    entries.sendJoinBattle = [eng](bool challenge, int32_t runeId, BattleEntryPoints::TokenReceiver onToken) {
        // Both kinds are held as the base request, so one Send below serves them; the challenge
        // flag only chooses which type is made.
        std::shared_ptr<JoinBattleWebRequest> join = challenge ? std::make_shared<JoinChallengeBattleWebRequest>(*eng)
                                                               : std::make_shared<JoinBattleWebRequest>(*eng);
        // The receiver is moved into the reply's handler because the reply can come after this
        // function has returned. An empty receiver is allowed, and the token is then ignored.
        join->Send([onToken = std::move(onToken)](const SDD::BattleTokenPayload& token) {
            if (onToken) onToken(token);
        }, runeId);
    };
    // A log that does not arrive or does not read never calls back (the request shows why).
    entries.fetchBattleLog = [eng](const std::string& matchGUID, BattleEntryPoints::LogReceiver onLog) {
        std::make_shared<FetchBattleLog>(*eng)->Send(matchGUID, [onLog = std::move(onLog)](SDD::BattleLog log) {
            if (onLog) onLog(std::move(log));
        });
    };
    entries.relayCoordinatorState = [eng]() -> std::optional<int32_t> {
        // The cast gives null both when no coordinator exists and when the current one is of
        // another kind; either way the caller gets no value rather than a state of 0.
        auto* relay = dynamic_cast<BattleRelayGameCoordinator*>(GameCoordinator::instance(*eng));
        if (!relay) return std::nullopt;
        // Handed over as the state's plain number, so callers that compare it depend on the order
        // of the state's values.
        return static_cast<int32_t>(relay->state);
    };
}

}  // namespace Quarrystone::Drovn::Game
