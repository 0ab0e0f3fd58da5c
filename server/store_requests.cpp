/*
 * Sends the rune upgrades and store purchases and brings their answers to the screen. A Send
 * builds the path and picks the error mode; the matching answer handler reads the reply, drives
 * the popup or reward display, and then installs the player record that came with it. That order
 * matters because installing moves the player out of the payload. Popups and menus are looked up
 * again when the answer arrives, since they may be absent by then.
 */
#include "server/store_requests.h"

#include <utility>

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using namespace PlayerRequestDetail;
using Platform::Engine;
using Platform::HttpResponse;
using Tutorial = SDD::Tutorial;

namespace {

// Path arguments are text, so ids, slots and enum values pass through here. Enums are cast to
// their number first.
std::string StoreNum(int64_t value) { return std::to_string(value); }

// Walks from the host down to the popup and gives null as soon as one link is missing, for
// instance when there is no main menu. Callers then skip the visual part and still install the
// player.
RuneInfoUI* RunePopup(Engine& engine) {
    IPlayerRequestHost* host = Host(engine);
    MainMenuUI* menu = host ? host->MainMenu() : nullptr;
    RuneSelectionUI* selection = menu ? menu->runeSelectionUI.get() : nullptr;
    return selection ? selection->runeInfoPopup.get() : nullptr;
}

// The common path for the GET requests. It is a template so that the handler can be a member of
// the concrete request class. The error mode is set before the request is sent, as an error can
// only follow the sending.
template <class Request>
void StoreSendGet(Request& self, std::string url, void (Request::*handler)(const WebRequest&, const HttpResponse*),
             WebRequestErrorHandling mode) {
    self.errorBehavior = mode;
    self.request = self.CreateNewRequest(std::move(url), "GET", self.BindCallback(handler), WebAPIRequest::ConnectTimeoutSeconds,
                                         WebAPIRequest::TimeoutSeconds);
    self.SendRequest();
}

// The info popup with the server's error under the localized "IAPErrorTitle"; none without one. The
// server sends a key ("NotEnoughGems"): its words, or the server's text as it stands when the table
// has none.
void ShowPurchaseError(Engine& engine, const std::optional<std::string>& message) {
    if (message && !message->empty()) ShowInfo(engine, Localized(engine, *message), Localized(engine, "IAPErrorTitle"));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Runes

void BoostRuneWebRequest::Send(int32_t runeId) {
    // The template has two places but one argument is listed; the other paths built with ApiUrl
    // here also have one place more than the arguments given, which fill the places from {1} on. A
    // new path should follow the same pattern.
    StoreSendGet(*this, ApiUrl(engine(), "boostrune/{0}/{1}", {StoreNum(runeId)}), &BoostRuneWebRequest::onRequestFinished,
            WebRequestErrorHandling::TimeoutRetryErrorRestart);
}

void BoostRuneWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    std::optional<SDD::Player> player = ReadReply<SDD::Player>(engine(), response, "Rune boost reply");
    if (!player) return;
    // The flag is raised before the player is installed, so it is already set when the popup next
    // draws from the new record. An unreadable reply returns earlier and leaves the popup as it
    // was.
    if (RuneInfoUI* popup = RunePopup(engine())) popup->showCooldownBoost = true;
    Install(engine(), std::make_unique<SDD::Player>(std::move(*player)));
}

void UpgradeRuneWebRequest::Send(int32_t runeId) {
    StoreSendGet(*this, ApiUrl(engine(), "upgraderune/{0}/{1}", {StoreNum(runeId)}), &UpgradeRuneWebRequest::onRequestFinished,
            WebRequestErrorHandling::TimeoutRetryErrorRestart);
}

void UpgradeRuneWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    std::optional<SDD::Player> player = ReadReply<SDD::Player>(engine(), response, "Rune upgrade reply");
    if (!player) return;
    // Both popup steps run before the new record goes in, so the animation is already pending when
    // the upgraded rune appears. Without a popup the upgrade still takes effect through Install.
    if (RuneInfoUI* popup = RunePopup(engine())) {
        popup->pendingUpgradeAnimation = true;
        popup->ShowUpgradeRunePoints();
    }
    Install(engine(), std::make_unique<SDD::Player>(std::move(*player)));
}

void CollectRuneRankAwardWebRequest::Send(SDD::RuneRank runeRank) {
    StoreSendGet(*this, ApiUrl(engine(), "player/{0}/collectrunerankaward/{1}", {StoreNum(static_cast<int32_t>(runeRank))}),
            &CollectRuneRankAwardWebRequest::onRequestFinished, WebRequestErrorHandling::TimeoutRetryErrorRestart);
}

void CollectRuneRankAwardWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    std::optional<SDD::GenericRewardPayload> payload = ReadReply<SDD::GenericRewardPayload>(eng, response, "Rune rank award reply");
    if (!payload) return;
    // The presentation gets the whole payload and so must run before the next line moves the
    // player out. An award that grants nothing shows no reward, but its player and achievements
    // are still processed.
    if (GrantsAnything(*payload)) RunRewardPresentation(eng, RewardVariant::RuneRankAward, *payload);
    Install(eng, std::move(payload->Player));
    ReportAchievements(eng, payload->AchievementPayloads);
}

// ---------------------------------------------------------------------------------------------
// The store

void PurchaseChestWebRequest::Send(int32_t chestId) {
    // The popup is set up before the request goes out, so the player sees it while waiting. The
    // answer has to finish it, with a reward or by closing it.
    if (ChestPopupUI* popup = ChestPopup(engine())) popup->Initialize(chestId, 0);
    StoreSendGet(*this, ApiUrl(engine(), "purchasechest/{0}/{1}", {StoreNum(chestId)}), &PurchaseChestWebRequest::onRequestFinished,
            WebRequestErrorHandling::ErrorRestart);
}

void PurchaseChestWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    std::optional<SDD::ChestOpenPayload> payload = ReadReply<SDD::ChestOpenPayload>(eng, response, "Chest purchase reply");
    ChestPopupUI* popup = ChestPopup(eng);
    // An unreadable reply and a refused purchase end alike: the popup opened by Send closes and
    // nothing is installed, even if the refusal carried a player.
    if (!payload || !payload->Succeeded) {
        if (popup) popup->CloseUI();
        return;
    }
    // The popup borrows the player through a plain pointer, which is valid here because the
    // payload still owns it. After the Install below, payload->Player is null.
    if (popup && payload->Reward) popup->ReceiveChestReward(*payload->Reward, payload->Player.get());
    Install(eng, std::move(payload->Player));
    ReportAchievements(eng, payload->achievementPayloads);
}

void PurchaseDailyDealWebRequest::Send(int32_t slot, int32_t rotation, bool useGems) {
    // The path takes the slot, then the gem choice, then the rotation, unlike the parameter order.
    // Slot 2 and rotation 5 fill {1} and {3}, with the gem choice at {2}.
    StoreSendGet(*this, ApiUrl(engine(), "purchasedailydeal/{0}/{1}/{2}/{3}", {StoreNum(slot), BoolText(useGems), StoreNum(rotation)}),
            &PurchaseDailyDealWebRequest::onRequestFinished, WebRequestErrorHandling::ErrorRestart);
}

void PurchaseDailyDealWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    std::optional<SDD::PurchaseDailyDealPayload> payload =
        ReadReply<SDD::PurchaseDailyDealPayload>(eng, response, "Daily deal reply");
    if (!payload) return;
    if (payload->Succeeded) RunRewardPresentation(eng, RewardVariant::DailyDeal, *payload);
    else ShowPurchaseError(eng, payload->ErrorMessage);
    // Runs after a refusal too, unlike the chest purchase, so the record sent with an error is
    // also taken over.
    Install(eng, std::move(payload->Player));
    ReportAchievements(eng, payload->AchievementPayloads);
    TutorialEvent(eng, Tutorial::TutorialSecondMetagame, TutorialAction::CardPurchased);
}

void PurchaseGoldWebRequest::Send(SDD::GoldStoreItemId theitem) {
    // Remembered because the answer handler needs to know which pack's image the coins start from.
    item = theitem;
    StoreSendGet(*this, ApiUrl(engine(), "purchasegold/{0}/{1}", {StoreNum(static_cast<int32_t>(theitem))}),
            &PurchaseGoldWebRequest::onRequestFinished, WebRequestErrorHandling::ErrorRestart);
}

void PurchaseGoldWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    std::optional<SDD::PurchaseGoldPayload> payload = ReadReply<SDD::PurchaseGoldPayload>(eng, response, "Gold purchase reply");
    if (!payload) return;
    IPlayerRequestHost* host = Host(eng);
    MainMenuUI* menu = host ? host->MainMenu() : nullptr;
    ShopUI* shop = ShopUI::instance(eng);
    if (payload->Succeeded && shop && menu) {
        // The pack's own image starts the fly-in; a pack the shop has no image for flies nothing.
        const size_t index = static_cast<size_t>(static_cast<int32_t>(item)) - 1;
        const std::optional<glm::vec3> origin =
            index < shop->goldUIItems.size() ? WorldPosition(shop->goldUIItems[index].goldImage) : std::nullopt;
        if (origin) {
            const glm::vec3 zero{0, 0, 0};
            menu->AddHeaderStats(payload->GoldAmount, 0, 0, 0, 0, *origin, zero, zero, zero, zero, {});
        }
    }
    Install(eng, std::move(payload->Player));
}

// Written out instead of using StoreSendGet because this is a POST whose verification data must be
// added between creating and sending. The path reads the member track, as the parameter has been
// moved from. The source is a plain pointer that is not owned here, so it must live until the
// answer.
void PurchaseOfferWebRequest::Send(std::string theTrack, std::string_view offer, std::string_view verificationData,
                                   IOfferSource* source, bool spendGems) {
    track = std::move(theTrack);
    offerSource = source;
    errorBehavior = WebRequestErrorHandling::ErrorRestart;
    request = CreateNewRequest(ApiUrl(engine(), "purchaseoffer/{0}/{1}/{2}/{3}", {track, offer, BoolText(spendGems)}),
                               "POST", BindCallback(&PurchaseOfferWebRequest::onRequestFinished), ConnectTimeoutSeconds,
                               TimeoutSeconds);
    AddPostData(request, "verificationData", verificationData);
    SendRequest();
}

void PurchaseOfferWebRequest::onRequestFinished(const WebRequest&, const HttpResponse* response) {
    Engine& eng = engine();
    std::optional<SDD::PurchaseOfferPayload> payload = ReadReply<SDD::PurchaseOfferPayload>(eng, response, "Offer purchase reply");
    if (!payload) return;
    // The pending mark is lifted for a granted and for a refused purchase alike, before the reward
    // or the error is shown.
    if (offerSource) offerSource->SetPendingPurchase(false);
    eng.log().Info("track: " + track);
    if (payload->Succeeded) RunRewardPresentation(eng, RewardVariant::SpecialOffer, *payload, offerSource);
    else ShowPurchaseError(eng, payload->ErrorMessage);
    Install(eng, std::move(payload->Player));
    ReportAchievements(eng, payload->AchievementPayloads);
}

}  // namespace Quarrystone::Drovn::Game
