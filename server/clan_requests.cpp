/*
 * Sends the clan calls and carries their replies to the player's record, the clan state and the
 * open screens. A Send keeps on the request object whatever its handler will need later, builds
 * the request, adds any post fields and ends with SendRequest. The handlers reach the rest of the
 * game through two hosts, one for the player and one for the clan state; these and the screens are
 * looked up when needed and tested for null. Creating and joining a clan share TakeClan, both
 * searches share HandleSearchReply, and a created clan goes on to ask for its chat token.
 */
#include "server/clan_requests.h"

#include <algorithm>
#include <charconv>
#include <compare>
#include <utility>

#include "platform/text/localization.h"
#include "presentation/clan_social.h"
#include "presentation/collection.h"
#include "server/account_requests.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using namespace PlayerRequestDetail;
using Platform::Engine;
using Platform::HttpResponse;

ClanRequestServices& ClanRequests(Engine& engine) { return engine.Statics<ClanRequestServices>(); }

namespace {

IClanRequestHost* ClanHost(Engine& engine) { return ClanRequests(engine).host; }

std::string ClanNum(int64_t value) { return std::to_string(value); }

// Gives an enum value the name that is posted to the server. A value without a name becomes an
// empty field instead of an error.
template <class E>
std::string Name(E value) {
    return std::string(Json::EnumName(value).value_or(std::string_view()));
}

// A null component counts as hidden, so callers can pass a pointer they have not tested.
bool Shown(const Platform::Component* component) { return component && component->object().ActiveInHierarchy(); }

// Menu, ClanScreen and ClanHub form a chain: each builds on the one before and gives null as soon
// as a link is missing. Callers fetch the pointer again for each reply instead of keeping it on a
// request, since a screen can go away while a call is under way.
MainMenuUI* Menu(Engine& engine) {
    IPlayerRequestHost* host = Host(engine);
    return host ? host->MainMenu() : nullptr;
}

ClanUI* ClanScreen(Engine& engine) {
    MainMenuUI* menu = Menu(engine);
    return menu ? menu->clanScreen.get() : nullptr;
}

ClanHubUI* ClanHub(Engine& engine) {
    ClanUI* screen = ClanScreen(engine);
    return screen ? screen->clanHub.get() : nullptr;
}

// The new or joined clan becomes the player's, the record is installed and the clan screen is
// set up for them.
void TakeClan(Engine& engine, std::optional<SDD::Clan> clan, std::unique_ptr<SDD::Player> player) {
    IClanRequestHost* clanHost = ClanHost(engine);
    // The order matters: clan first, then the record, then the screen, so that Initialize runs
    // with both already in place. A reply without a clan leaves the current one alone, but its
    // record is still installed.
    if (clanHost && clan) clanHost->SetPlayerClan(std::move(*clan));
    Install(engine, std::move(player));
    if (ClanUI* screen = ClanScreen(engine)) screen->Initialize(clanHost ? clanHost->Coordinator() : nullptr);
}

// Sets the policy and builds the request but does not send it: the caller adds its post fields to
// self.request and then calls SendRequest. The handler comes in as a member pointer formed inside
// the class's own Send, which is why onRequestFinished can stay private.
template <class Request>
void SendQuiet(Request& self, std::string url, std::string_view method,
               void (Request::*handler)(const WebRequest&, const HttpResponse*), WebRequestErrorHandling mode) {
    self.errorBehavior = mode;
    self.request = self.CreateNewRequest(std::move(url), std::string(method), self.BindCallback(handler), WebAPIRequest::ConnectTimeoutSeconds,
                                         WebAPIRequest::TimeoutSeconds);
}

// The order of the clan browser's names as a reader expects it: letters without regard to case
// first ("apple" before "Banana"), then a lower-case letter before its capital; other bytes as
// they are. An absent name sorts first.
std::strong_ordering CompareNames(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    // false orders before true, so an absent name precedes a present one, and two absent names are
    // equal.
    if (!a || !b) return a.has_value() <=> b.has_value();
    // Only ASCII capitals are folded. The unsigned cast puts bytes above 127, such as those of
    // UTF-8 letters, after the ASCII ones whether or not char is signed on the platform.
    auto fold = [](char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    const size_t common = std::min(a->size(), b->size());
    for (size_t i = 0; i < common; ++i)
        if (const auto order = fold((*a)[i]) <=> fold((*b)[i]); order != 0) return order;
    // Reached when the names agree, case aside, over the length of the shorter one. Length decides
    // before capitals do, so "Clan" comes before "clans" although its capital would put it after
    // "clan".
    if (const auto order = a->size() <=> b->size(); order != 0) return order;
    return *b <=> *a;   // the same letters: 'a' (97) before 'A' (65)
}

// An absent member list counts as 0 members, which puts such clans at the end of the Members
// order.
int32_t MemberCountOf(const SDD::Clan& clan) { return clan.Members ? static_cast<int32_t>(clan.Members->size()) : 0; }

// The clan browser, while the clan screen and its host are there.
BrowseClansUI* ClanBrowser(Engine& engine) {
    ClanUI* screen = ClanScreen(engine);
    return ClanHost(engine) && screen ? screen->clanBrowser.get() : nullptr;
}

// Common reply path of both clan searches. The clans are sorted here, by the order the request
// remembered from its Send, and then handed to the browser. An absent list skips the sorting but
// still reaches GotClans, so a readable reply is passed on even when it holds no clans.
void HandleSearchReply(Engine& engine, const HttpResponse* response, SDD::ClanSearchSortOrder sorting) {
    std::optional<SDD::SearchClanPayload> payload = ReadReply<SDD::SearchClanPayload>(engine, response, "Clan search reply");
    if (!payload) {
        // An error status or a reply that could not be read: the browser stops waiting.
        if (BrowseClansUI* browser = ClanBrowser(engine)) browser->SearchFailed();
        return;
    }
    ClanUI* screen = ClanScreen(engine);
    if (!ClanHost(engine) || !screen) return;
    if (payload->Clans) SortClans(*payload->Clans, sorting);
    if (BrowseClansUI* browser = screen->clanBrowser.get()) browser->GotClans(payload->Clans);
}

}  // namespace

// Cuts the token at its colons and then judges only the host and port fields. "A:chat:8080:B"
// passes with host "chat" and port 8080. "A::80:B" fails on the empty host, "A:chat:0:B" on the
// range, and "A:chat:80x:B" because the number stops at the x.
bool IsClanChatToken(std::string_view token) noexcept {
    std::string_view parts[4];
    for (int i = 0; i < 4; ++i) {
        const size_t colon = token.find(':');
        // Each of the first three fields must end in a colon, while the fourth may run to the end
        // of the text. A body with fewer than three colons is turned away here.
        if (colon == std::string_view::npos && i < 3) return false;
        parts[i] = token.substr(0, colon);
        token = colon == std::string_view::npos ? std::string_view() : token.substr(colon + 1);
    }
    const std::string_view host = parts[1], port = parts[2];
    int value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars skips no leading spaces and takes no plus sign, and it reports a number too large
    // for an int as an error. Comparing end with the end of the port rejects trailing characters;
    // a negative number parses but fails the lower bound.
    return !host.empty() && !port.empty() && error == std::errc() && end == port.data() + port.size() && value >= 1 &&
           value <= 65535;
}

void SortClans(std::vector<SDD::Clan>& clans, SDD::ClanSearchSortOrder sorting) {
    using Order = SDD::ClanSearchSortOrder;
    // Each case must stay a strict comparison, since std::stable_sort needs equal clans to be "not
    // before" each other; >= or <= would break that requirement.
    auto before = [sorting](const SDD::Clan& a, const SDD::Clan& b) {
        switch (sorting) {
        case Order::NameAZ: return CompareNames(a.Name, b.Name) < 0;
        // Z–A turns the test round instead of reversing a sorted list, so clans with equal names
        // keep the reply's order here too. An absent name comes last.
        case Order::NameZA: return CompareNames(a.Name, b.Name) > 0;
        case Order::Members: return MemberCountOf(a) > MemberCountOf(b);
        default: return a.Score > b.Score;
        }
    };
    // Stability settles the ties: scores 50, 70, 50 become 70, then the first 50, then the second.
    std::stable_sort(clans.begin(), clans.end(), before);
}

// ---------------------------------------------------------------------------------------------

void ClanInfoWebRequest::Send(std::string_view clanID, Callback finishAction, int32_t rune) {
    callback = std::move(finishAction);
    runeId = rune;
    IPlayerRequestHost* host = Host(engine());
    const std::string token = host ? host->SessionToken() : std::string();
    errorBehavior = WebRequestErrorHandling::FireAndForget;
    // The path is filled in by hand because the session token takes the second place here, after
    // the clan id, whereas ApiUrl puts it in the first.
    request = CreateNewRequest(serverPaths(engine()).APIUrl + FormatPath("clans/getclaninfo/{0}/{1}", {clanID, token}), "GET",
                               BindCallback(&ClanInfoWebRequest::onRequestFinished), ConnectTimeoutSeconds, TimeoutSeconds);
    SendRequest();
}

// Handles two separate matters: first the callback or failed, then, for a request with a rune id,
// the clan's half of that rune's upgrade. The second part also runs after a refusal or a missing
// reply; only a body that cannot be parsed ends the handler early.
void ClanInfoWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    std::optional<SDD::ClanInfoPayload> payload;
    // A missing response or an empty body leaves payload unset and leads to failed below, without
    // a parse warning in the log.
    if (response && !response->body.empty()) {
        try {
            payload = Json::ReadJson<SDD::ClanInfoPayload>(response->body);
        } catch (const std::exception& error) {
            // Not a clan record: nothing follows, the rune's half neither.
            eng.log().Warning(std::string("Clan information reply could not be read: ") + error.what());
            if (failed) failed();
            return;
        }
    }
    // The body is parsed whatever the status, so success has to be tested here as well. payload is
    // set only when there was a response, so testing it first keeps response from being read when
    // null.
    if (payload && callback && response->IsSuccess()) callback(*payload);
    else if (failed) failed();

    IClanRequestHost* host = ClanHost(eng);
    // Rune id 0 marks a plain clan lookup with no upgrade to report.
    if (!host || runeId == 0) return;
    MainMenuUI* menu = Menu(eng);
    RuneSelectionUI* runes = menu ? menu->runeSelectionUI.get() : nullptr;
    // The held state is asked before the report below, so the test sees it as it was before this
    // reply. The donation view is shown only if the rune popup is still open on screen.
    if (host->RuneUpgradeHeldWithPlayerHalf(runeId) && runes && runes->popupHandler && runes->popupHandler->IsDisplayed() &&
        Shown(runes->runeInfoPopup.get()))
        runes->runeInfoPopup->ShowDonateRunePoints();
    // The flags say that this reply accounts for the clan's half only; the player's half arrives
    // by another way.
    host->RuneUpgradeUpdateReceived(runeId, false, true);
}

void CreateClanWebRequest::Send(const CreateClanOptions& o) {
    SendQuiet(*this, ApiUrl(engine(), "clans/createclan/{0}"), "POST", &CreateClanWebRequest::onRequestFinished,
              WebRequestErrorHandling::FireAndForget);
    // The fields need the request that SendQuiet has just built and must all be in before
    // SendRequest. Enums go out as their names and numbers as decimal text.
    AddPostData(request, "clanName", o.clanName);
    AddPostData(request, "locationType", Name(o.locType));
    AddPostData(request, "location", o.locString);
    AddPostData(request, "clanDesc", o.desc);
    AddPostData(request, "icon", ClanNum(o.icon));
    AddPostData(request, "background", ClanNum(o.background));
    AddPostData(request, "border", ClanNum(o.border));
    AddPostData(request, "minTier", ClanNum(o.minTier));
    AddPostData(request, "recruitment", Name(o.recruitment));
    AddPostData(request, "inactiveDaysAutoKick", ClanNum(o.inactiveDaysAutoKick));
    AddPostData(request, "inactiveDaysAutoDemote", ClanNum(o.inactiveDaysAutoDemote));
    AddPostData(request, "useGems", BoolText(o.useGems));
    SendRequest();
}

void CreateClanWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    std::optional<SDD::CreateClanPayload> payload = ReadReply<SDD::CreateClanPayload>(eng, response, "Clan creation reply");
    if (!payload) return;
    if (!payload->Succeeded) {
        // The form has closed already: the player reads the refusal in words, the text table's
        // for the server's reason when it has one, else the plain refusal.
        if (MainMenuUI* menu = Menu(eng)) {
            const Platform::Localization& texts = Platform::Localization::Of(eng);
            // The key is a view into payload or of a literal. Both outlast its use, so no copy is
            // needed, but payload->Error must not be moved or changed before the text is shown.
            const std::string_view key =
                payload->Error && !payload->Error->empty() && texts.Has(*payload->Error) ? std::string_view(*payload->Error)
                                                                                         : "ClanCreationRefused";
            // The table is asked again because the fallback key may be missing from it too; the
            // bare key is then shown.
            menu->ShowFloatingText(texts.Has(key) ? texts.Get(key) : std::string(key), Platform::Color{1, 1, 1, 1});
        }
        return;
    }
    TakeClan(eng, std::move(payload->Clan), std::move(payload->Player));
    // No pointer to this request is kept here, so its life after this statement depends on what
    // Send starts. It is sent only once the new clan and record are in place.
    std::make_shared<JoinClanChatWebRequest>(eng)->Send();
}

void JoinClanWebRequest::Send(std::string_view clanID, std::optional<std::string> messageID) {
    mID = std::move(messageID);
    IPlayerRequestHost* host = Host(engine());
    const std::string token = host ? host->SessionToken() : std::string();
    // As with the clan lookup, the clan id comes first in the path and the session token second,
    // so ApiUrl does not fit.
    SendQuiet(*this, serverPaths(engine()).APIUrl + FormatPath("clans/joinclan/{0}/{1}", {clanID, token}), "GET",
              &JoinClanWebRequest::onRequestFinished, WebRequestErrorHandling::TimeoutRetryErrorRestart);
    SendRequest();
}

void JoinClanWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    using Result = SDD::JoinClanRequestResult;
    Engine& eng = engine();
    std::optional<SDD::JoinClanPayload> payload = ReadReply<SDD::JoinClanPayload>(eng, response, "Clan join reply");
    if (!payload) return;
    const Result result = payload->result;
    // A full clan uses up the invitation just as a success does. With any other result, such as
    // NotMinimumTier, the message stays in the inbox. Joins from elsewhere carry no mID and skip
    // this step.
    if (mID && (result == Result::Success || result == Result::ClanFull)) {
        IClanRequestHost* clanHost = ClanHost(eng);
        PlayerModelCoordinator* coordinator = clanHost ? clanHost->Coordinator() : nullptr;
        // The follow-up given to Send shows the news again after the removal. The news screen is
        // looked up inside it, because the screen may have closed by the time it runs.
        std::make_shared<RemoveInboxMessageRequest>(eng)->Send(*mID, [&eng, coordinator] {
            if (NewsUI* news = NewsUI::instance(eng)) news->Show(coordinator, true);
        });
    }
    if (result == Result::NotMinimumTier) ShowInfo(eng, Localized(eng, "ClanTierReqDesc"), Localized(eng, "ClanTierReqTitle"));
    if (result == Result::ClanFull) ShowInfo(eng, Localized(eng, "ClanFullDesc"), Localized(eng, "ClanFullTitle"));
    // The refusals above only inform the player; from here on the clan and the record change,
    // which only a success may do.
    if (result != Result::Success) return;
    TakeClan(eng, std::move(payload->Clan), std::move(payload->Player));
}

void JoinClanChatWebRequest::Send() {
    SendQuiet(*this, ApiUrl(engine(), "clans/getclanchattoken/{0}"), "GET", &JoinClanChatWebRequest::onRequestFinished,
              WebRequestErrorHandling::ClanChatRetry);
    SendRequest();
}

void JoinClanChatWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    // A missing reply is left to the ClanChatRetry policy, so it is neither logged nor handled
    // here.
    if (!response) return;
    // An error page is no token: handed on, it could send the session token to any host it names.
    if (!response->IsSuccess()) {
        eng.log().Warning("The clan chat token request failed with status " + ClanNum(response->status));
        return;
    }
    // A success status alone does not make the body a token. The text decides which host is sent
    // the session token, so its form is checked before the handover; the warning leaves the body
    // out of the log.
    if (!IsClanChatToken(response->body)) {
        eng.log().Warning("The clan chat token reply does not name a chat server");
        return;
    }
    IClanRequestHost* clanHost = ClanHost(eng);
    IPlayerRequestHost* host = Host(eng);
    if (clanHost) clanHost->GotClanChatToken(response->body, host ? host->SessionToken() : std::string());
}

void SearchClansDefaultWebRequest::Send(SDD::ClanLocationType locType, std::string_view locCountry,
                                        std::string_view locContinent, SDD::ClanSearchSortOrder order) {
    // The order is not posted to the server. It stays on the request until HandleSearchReply sorts
    // the clans that arrive.
    sorting = order;
    IPlayerRequestHost* host = Host(engine());
    const std::string token = host ? host->SessionToken() : std::string();
    SendQuiet(*this, serverPaths(engine()).APIUrl + "clans/defaultclansearch/" + EncodePathSegment(token), "POST",
              &SearchClansDefaultWebRequest::onRequestFinished, WebRequestErrorHandling::FireAndForget);
    AddPostData(request, "locationType", Name(locType));
    AddPostData(request, "locationCountry", locCountry);
    AddPostData(request, "locationContinent", locContinent);
    SendRequest();
}

void SearchClansDefaultWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    HandleSearchReply(engine(), response, sorting);
}

void SearchClansDefaultWebRequest::OnEndedWithoutReply() {
    if (BrowseClansUI* browser = ClanBrowser(engine())) browser->SearchFailed();
}

void SearchClansWebRequest::Send(const ClanSearchOptions& o) {
    // Kept for the reply as in the default search: of all the options, this one alone is not
    // posted.
    sorting = o.sorting;
    IPlayerRequestHost* host = Host(engine());
    const std::string token = host ? host->SessionToken() : std::string();
    SendQuiet(*this, serverPaths(engine()).APIUrl + "clans/searchclans/" + EncodePathSegment(token), "POST",
              &SearchClansWebRequest::onRequestFinished, WebRequestErrorHandling::FireAndForget);
    // The search posts its flags as "1" and "0", while clan creation sends useGems through
    // BoolText; the two forms are not shared.
    auto flag = [](bool value) { return value ? "1" : "0"; };
    AddPostData(request, "searchString", o.searchString);
    AddPostData(request, "locationType", Name(o.locType));
    AddPostData(request, "locationCountry", o.locCountry);
    AddPostData(request, "locationContinent", o.locContinent);
    AddPostData(request, "minMembers", ClanNum(o.minMembers));
    AddPostData(request, "maxMembers", ClanNum(o.maxMembers));
    AddPostData(request, "minScore", ClanNum(o.minScore));
    AddPostData(request, "maxScore", ClanNum(o.maxScore));
    AddPostData(request, "open", flag(o.isOpen));
    AddPostData(request, "private", flag(o.isPrivate));
    AddPostData(request, "closed", flag(o.isClosed));
    SendRequest();
}

void SearchClansWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    HandleSearchReply(engine(), response, sorting);
}

void DonateCardWebRequest::Send(bool refresh, std::string_view donationRequestMessageId, int32_t quantity) {
    refreshDonateButtons = refresh;
    IPlayerRequestHost* host = Host(engine());
    const SDD::Player* player = host ? host->CurrentPlayer() : nullptr;
    // Noted before the call, because the reply's record will replace the current one. A player at
    // level 4 whose reply says 5 gets levelUpPending. 0 stands for a level that is not known.
    previousLevel = player && player->PlayerProgress ? player->PlayerProgress->Level : 0;
    SendQuiet(*this, ApiUrl(engine(), "player/{0}/donatecards/{1}/{2}", {donationRequestMessageId, ClanNum(quantity)}), "GET",
              &DonateCardWebRequest::onRequestFinished, WebRequestErrorHandling::TimeoutRetryErrorRestart);
    SendRequest();
}

void DonateCardWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    std::optional<SDD::CardDonationPayload> payload = ReadReply<SDD::CardDonationPayload>(eng, response, "Card donation reply");
    if (!payload) return;
    if (MainMenuUI* menu = Menu(eng)) {
        const int32_t level = payload->Player && payload->Player->PlayerProgress ? payload->Player->PlayerProgress->Level : 0;
        if (level != previousLevel) menu->levelUpPending = true;
        // The reward animation needs at least one donated card. With a count of 0 the message and
        // the record below are still handled.
        if (payload->donatedCardCount > 0)
            if (ClanHubUI* hub = ClanHub(eng))
                hub->AnimateDonationReward(payload->donationRequestID.value_or(std::string()), payload->donationGoldReward,
                                           payload->donationXPReward);
    }
    if (payload->donationMessage)
        if (IClanRequestHost* clanHost = ClanHost(eng)) clanHost->HandleClanMessage(*payload->donationMessage);
    // This moves the record out of payload, so whatever reads payload->Player, such as the level
    // comparison above, has to stay before it.
    Install(eng, std::move(payload->Player));
    // The buttons are released only for a donation sent with the refresh flag, and only once the
    // new record is installed.
    if (Menu(eng) && refreshDonateButtons)
        if (ClanHubUI* hub = ClanHub(eng)) hub->SetDonateButtonInteractability(true);
}

void OpenClanChestWebRequest::Send() {
    Engine& eng = engine();
    IPlayerRequestHost* host = Host(eng);
    const SDD::MetaRuleset* meta = host ? host->MetaRules() : nullptr;
    // The popup is opened before the request goes out, so it is already up while the reply is
    // awaited. Without meta rules the chest id falls back to 0.
    if (ChestPopupUI* popup = ChestPopup(eng)) popup->Initialize(meta ? meta->GetChestIDByName("Clan") : 0, 0);
    SendQuiet(*this, ApiUrl(eng, "player/{0}/openclanchest"), "GET", &OpenClanChestWebRequest::onRequestFinished,
              WebRequestErrorHandling::FireAndForget);
    SendRequest();
}

void OpenClanChestWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    std::optional<SDD::ChestOpenPayload> payload = ReadReply<SDD::ChestOpenPayload>(eng, response, "Clan chest reply");
    ChestPopupUI* popup = ChestPopup(eng);
    if (!payload) {
        // The popup was opened by Send and has no reward to wait for now, so it has to be closed
        // here.
        if (popup) popup->CloseUI();
        return;
    }
    if (popup) {
        // The popup gets the record as a plain pointer while payload still owns it, so this has to
        // come before Install moves the record away. A reply without a reward closes the popup but
        // can still bring a record.
        if (payload->Reward) popup->ReceiveChestReward(*payload->Reward, payload->Player.get());
        else popup->CloseUI();
    }
    if (payload->Player) Install(eng, std::move(payload->Player));
    // Achievements are reported last, after any new record is installed, and also when the reply
    // held neither reward nor record.
    ReportAchievements(eng, payload->achievementPayloads);
}

}  // namespace Quarrystone::Drovn::Game
