/*
 * Builds the account's web calls and turns their replies into changes to the player's record, the
 * tutorial, the menus or a caller's callback. A Send keeps in the request object whatever its
 * reply will need, creates the web request with onRequestFinished bound to it, and sends it. When
 * the reply comes, ReadReply gives a typed record or nothing, and on nothing the handler stops
 * without changing anything. The tutorial repair is the exception: it restarts whatever the reply
 * says. Player records are moved on to their new owner, so work that needs the record inside the
 * payload comes before that move.
 */
#include "server/account_requests.h"

#include <utility>

#include "rules/player_inbox.h"
#include "rules/session_payloads.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using namespace PlayerRequestDetail;
using Platform::Engine;
using Platform::HttpResponse;
using Tutorial = SDD::Tutorial;

namespace {

std::string AccountNum(int64_t value) { return std::to_string(value); }

// Moves the record to the heap, because Install is handed a unique_ptr. A reply that could not be
// read becomes nullptr, which callers test before installing.
std::unique_ptr<SDD::Player> AccountBoxed(std::optional<SDD::Player> player) {
    return player ? std::make_unique<SDD::Player>(std::move(*player)) : nullptr;
}

// The handler is private to its class, so its address is taken inside that class's Send and only
// passed through here. The mode is set before SendRequest so that the request already carries it
// when it goes out.
template <class Request>
void AccountSendGet(Request& self, std::string url, void (Request::*handler)(const WebRequest&, const HttpResponse*),
             WebRequestErrorHandling mode) {
    self.errorBehavior = mode;
    self.request = self.CreateNewRequest(std::move(url), "GET", self.BindCallback(handler), WebAPIRequest::ConnectTimeoutSeconds,
                                         WebAPIRequest::TimeoutSeconds);
    self.SendRequest();
}

}  // namespace

void AwardTutorialChestWebRequest::Send(int32_t tutorialChestNumber) {
    // Checked before chestNum changes or a request exists, so the choices below and in the reply
    // handler can treat anything other than 1 as chest 2.
    if (tutorialChestNumber != 1 && tutorialChestNumber != 2) {
        engine().log().Error("Invalid tutorial chest number given: " + AccountNum(tutorialChestNumber));
        return;
    }
    chestNum = tutorialChestNumber;
    AccountSendGet(*this, ApiUrl(engine(), chestNum == 1 ? "player/{0}/tutorialonechest/" : "player/{0}/tutorialtwochest/"),
            &AwardTutorialChestWebRequest::onRequestFinished, WebRequestErrorHandling::TimeoutRetryErrorRestart);
}

void AwardTutorialChestWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    std::unique_ptr<SDD::Player> player = AccountBoxed(ReadReply<SDD::Player>(engine(), response, "Tutorial chest reply"));
    if (!player) return;
    // Installed before the tutorial event, so code that reacts to the event runs after the new
    // record has been handed over.
    Install(engine(), std::move(player));
    if (chestNum == 1) TutorialEvent(engine(), Tutorial::TutorialFirstMetagame, TutorialAction::ReceiveFirstTutorialChest);
    else TutorialEvent(engine(), Tutorial::TutorialSecondMetagame, TutorialAction::ReceiveSecondTutorialChest);
}

void AwardTutorialGemsWebRequest::Send() {
    AccountSendGet(*this, ApiUrl(engine(), "player/{0}/awardtutorialgems/"), &AwardTutorialGemsWebRequest::onRequestFinished,
            WebRequestErrorHandling::TimeoutRetryErrorRestart);
}

void AwardTutorialGemsWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    std::optional<SDD::TutorialGemsPayload> payload = ReadReply<SDD::TutorialGemsPayload>(eng, response, "Tutorial gems reply");
    if (!payload) return;
    TutorialUI* driver = TutorialUI::instance(eng);
    // The event and the gem animation need both a granted gift and a live tutorial driver. If one
    // is missing, control falls through to Install, and the record from the reply is still taken
    // over.
    if (payload->Succeeded && driver) {
        driver->TriggerTutorialEvent(Tutorial::TutorialSecondMetagame, TutorialAction::ReceivedTutorialGems);
        IPlayerRequestHost* host = Host(eng);
        MainMenuUI* menu = host ? host->MainMenu() : nullptr;
        ShopUI* shop = ShopUI::instance(eng);
        // The first gem pack's image starts the fly-in; a shop without one flies nothing.
        std::optional<glm::vec3> origin = shop && !shop->gemUIItems.empty() ? WorldPosition(shop->gemUIItems[0].gemImage) : std::nullopt;
        // Both the main menu and a start position are needed. Without one of them only the
        // animation is left out.
        if (menu && origin) {
            const glm::vec3 zero{0, 0, 0};
            menu->AddHeaderStats(0, payload->GemsAmount, 0, 0, 0, zero, *origin, zero, zero, zero, {});
        }
    }
    Install(eng, std::move(payload->Player));
}

void UpdateTutorialWebRequest::Send(Tutorial currentTutorial, int32_t completedActions) {
    // Both values are kept because the reply handler decides by what was sent, not by anything in
    // the payload.
    current = currentTutorial;
    completed = completedActions;
    // ApiUrl fills {0} itself, so the list starts at {1}: a tutorial of value 5 with 3 completed
    // actions ends in settutorial/5/3. The temporary strings behind the list live until the whole
    // call is over.
    AccountSendGet(*this, ApiUrl(engine(), "player/{0}/settutorial/{1}/{2}", {AccountNum(static_cast<int32_t>(current)), AccountNum(completed)}),
            &UpdateTutorialWebRequest::onRequestFinished, WebRequestErrorHandling::TimeoutRetryErrorRestart);
}

void UpdateTutorialWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    std::optional<SDD::TutorialUpdatePayload> payload =
        ReadReply<SDD::TutorialUpdatePayload>(engine(), response, "Tutorial progress reply");
    if (!payload) return;
    Install(engine(), std::move(payload->Player));
    IPlayerRequestHost* host = Host(engine());
    // Only the pair None and 0 reports the end. None with 2 actions, or another tutorial with 0,
    // just installs the record.
    if (host && current == Tutorial::None && completed == 0) host->TutorialFinished();
}

void FixTutorialWebRequest::Send(Tutorial currentTutorial, int32_t completedActions) {
    AccountSendGet(*this,
            ApiUrl(engine(), "player/{0}/fixtutorial/{1}/{2}", {AccountNum(static_cast<int32_t>(currentTutorial)), AccountNum(completedActions)}),
            &FixTutorialWebRequest::onRequestFinished, WebRequestErrorHandling::TimeoutRetryErrorRestart);
}

// Neither argument is looked at, so an error reply that gets here restarts just as a success does.
void FixTutorialWebRequest::onRequestFinished(const WebRequest&, const HttpResponse*) {
    if (IServerCallHost* host = Services(engine()).host) host->TryARestart();
}

void FixTutorialWebRequest::OnEndedWithoutReply() {
    // The flag starts out false, so a caller that wants this restart must set it before the call
    // can end.
    if (!restartWithoutReply) return;
    if (IServerCallHost* host = Services(engine()).host) host->TryARestart();
}

void SetKingdomWebRequest::Send(int32_t kingdomID) {
    AccountSendGet(*this, ApiUrl(engine(), "player/{0}/setkingdom/{1}", {AccountNum(kingdomID)}), &SetKingdomWebRequest::onRequestFinished,
            WebRequestErrorHandling::TimeoutRetryErrorRestart);
}

void SetKingdomWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    // An unreadable reply gives a null pointer here, and the record held so far stays in place.
    if (auto player = AccountBoxed(ReadReply<SDD::Player>(engine(), response, "Kingdom reply"))) Install(engine(), std::move(player));
}

void SetPlayerNameWebRequest::Send(std::string_view newName) {
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/setnamev2"), "POST",
                               BindCallback(&SetPlayerNameWebRequest::onRequestFinished), ConnectTimeoutSeconds, TimeoutSeconds);
    // The field belongs to the request just created, so it has to be added after CreateNewRequest
    // and before SendRequest.
    AddPostData(request, "newName", newName);
    SendRequest();
}

void SetPlayerNameWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    std::optional<SDD::SetNamePayload> payload = ReadReply<SDD::SetNamePayload>(engine(), response, "Name reply");
    IPlayerRequestHost* host = Host(engine());
    if (!payload || !host) return;
    if (payload->Succeeded && payload->Player) {
        // The name is copied out first because the record is moved in the next call, and C++ does
        // not fix the order in which arguments are evaluated.
        std::string name = payload->Player->DisplayName.value_or(std::string());
        host->PlayerNameUpdated(std::move(payload->Player), std::move(name));
    } else if (!payload->Succeeded) {
        // An absent error code reaches the host as empty text, so the host needs no null check.
        host->PlayerNameRejected(payload->errorCode.value_or(std::string()));
    }
}

void RemoveInboxMessageRequest::Send(std::string_view messageid, std::function<void()> action) {
    callback = std::move(action);
    // The one call here that passes FireAndForget; the other GETs sent through AccountSendGet ask
    // for TimeoutRetryErrorRestart.
    AccountSendGet(*this, ApiUrl(engine(), "player/{0}/removeinboxmessage/{1}", {messageid}),
            &RemoveInboxMessageRequest::onRequestFinished, WebRequestErrorHandling::FireAndForget);
}

void RemoveInboxMessageRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    std::optional<SDD::RemoveInboxMessagePayload> payload =
        ReadReply<SDD::RemoveInboxMessagePayload>(eng, response, "Inbox claim reply");
    if (!payload) return;
    if (!payload->Succeeded) {
        if (payload->ErrorMessage && !payload->ErrorMessage->empty())
            ShowInfo(eng, *payload->ErrorMessage, Localized(eng, "IAPErrorTitle"));
        return;
    }
    // The presentation reads the payload while it is still whole, since the next line moves Player
    // out of it.
    if (GrantsAnything(*payload)) RunRewardPresentation(eng, RewardVariant::InboxClaim, *payload);
    Install(eng, std::move(payload->Player));
    ReportAchievements(eng, payload->AchievementPayloads);
    if (callback) callback();
}

void SeasonStatsWebRequest::Send(Callback action) {
    callback = std::move(action);
    request = CreateNewRequest(ApiUrl(engine(), "player/{0}/getseasonstats"), "GET",
                               BindCallback(&SeasonStatsWebRequest::onRequestFinished), ConnectTimeoutSeconds, TimeoutSeconds);
    SendRequest();
}

void SeasonStatsWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    if (!response || response->body.empty()) return;
    std::optional<SDD::StatTranslationPayload> payload =
        ReadReply<SDD::StatTranslationPayload>(engine(), response, "Season statistics reply");
    if (!payload || !callback) return;
    // A reply without Stats still calls back, with an empty list, while a failed call does not
    // call back at all. The list lives only during the call, so a callback that keeps it must copy
    // it.
    callback(payload->Stats.value_or(std::vector<SDD::ServerStatTranslation>{}));
}

void PublicProfileWebRequest::Send(std::string_view playerProfileID, Callback finishAction) {
    callback = std::move(finishAction);
    // The profile id takes the token's place.
    request = CreateNewRequest(serverPaths(engine()).APIUrl + FormatPath("playerpublicprofile/{0}", {playerProfileID}), "GET",
                               BindCallback(&PublicProfileWebRequest::onRequestFinished), ConnectTimeoutSeconds, TimeoutSeconds);
    SendRequest();
}

void PublicProfileWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    std::optional<SDD::PlayerProfile> profile = ReadReply<SDD::PlayerProfile>(engine(), response, "Public profile reply");
    // The profile is local to this handler, so the callback must copy what it wants to keep. A
    // failed read is not reported to it.
    if (profile && callback) callback(*profile);
}

}  // namespace Quarrystone::Drovn::Game
