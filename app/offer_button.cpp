/*
 * Turns an offer's button text into a label and link, carries out a press on that link, and takes
 * a claim from the balance check to the web request. ClaimOffer sends nothing itself: it settles
 * whether the player can pay and answers through its callback, while SendOfferClaim builds the
 * request. No state is kept between calls; balances, rules and popups are looked up afresh each
 * time.
 */
#include "app/offer_button.h"

#include <memory>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "presentation/shop.h"
#include "server/store_requests.h"

namespace Quarrystone::Drovn::Game {
namespace {

// Every piece between hash marks, empty ones included ("#a#" gives "", "a", "").
std::vector<std::string_view> SplitAtHash(std::string_view text) {
    // The pieces are views into `text` and last only as long as its buffer. There is one piece
    // more than there are hash marks, so pieces[0] always exists.
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t hash = text.find('#'); hash != std::string_view::npos; hash = text.find('#', start)) {
        pieces.push_back(text.substr(start, hash - start));
        start = hash + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace

OfferButton ParseOfferButtonText(std::string_view buttonText,
                                 const std::function<std::string(std::string_view)>& localize) {
    // Also catches the empty text, so front() below has a character to read.
    if (buttonText.find('#') == std::string_view::npos) return {std::string(buttonText), {}};
    const std::vector<std::string_view> pieces = SplitAtHash(buttonText);
    // The piece before a leading hash mark is empty, so the key is pieces[1] and the link
    // pieces[2]: "#OfferKey#SHOP:GEMS" splits into "", "OfferKey" and "SHOP:GEMS". Later pieces
    // are ignored.
    if (buttonText.front() == '#') {
        OfferButton button;
        if (pieces.size() > 1 && !pieces[1].empty() && localize) button.label = localize(pieces[1]);
        if (pieces.size() > 2) button.link = pieces[2];
        return button;
    }
    return {std::string(pieces[0]), pieces.size() > 1 ? std::string(pieces[1]) : std::string()};
}

OfferPress PressOfferLink(GameMaster& master, std::string_view link, std::string_view trackId) {
    // Tested before the keywords, so a navigation keyword must not contain a full stop.
    if (link.find('.') != std::string_view::npos) {
        master.engine().application().OpenUrl(link);
        return OfferPress::Stays;
    }
    if (link.empty()) return OfferPress::Dismissed;
    master.DoAppNavigation(link);
    return trackId == "launch" ? OfferPress::Dismissed : OfferPress::Stays;
}

void ClaimOffer(GameMaster& master, const SharedDataDefinitions::CurrentOffer& offer, std::function<void(bool spendGems)> send) {
    namespace SDD = SharedDataDefinitions;
    PlayerModelCoordinator* pmc = master.pmc.get();
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    if (!player || !send) return;
    // Without a progress record both balances count as zero, so only an offer priced at zero or
    // less passes the checks below.
    const int32_t gems = player->PlayerProgress ? player->PlayerProgress->Gems : 0;
    const int32_t gold = player->PlayerProgress ? player->PlayerProgress->Gold : 0;
    Platform::Engine& engine = master.engine();
    switch (offer.Type) {
        case SDD::OfferPurchaseType::Free: send(false); return;
        case SDD::OfferPurchaseType::Gem:
            if (gems >= offer.quantity) send(false);
            else if (!(player->StoreContents && player->StoreContents->IsGemFree()))
                if (NotEnoughGemsPopup* popup = NotEnoughGemsPopup::instance(engine)) popup->ShowPopup(pmc);
            return;
        case SDD::OfferPurchaseType::Coin: {
            if (gold >= offer.quantity) {
                send(false);
                return;
            }
            const SDD::MetaRuleset* rules = master.MetaRuleset ? &*master.MetaRuleset : nullptr;
            const int32_t price = rules && rules->StoreRules && player->PlayerProgress
                                      ? rules->StoreRules->GemsRequiredForGoldBalance(offer.quantity, *player->PlayerProgress)
                                      : 0;
            // The okay handler holds its own copy of `send`, so it can still run after this
            // function has returned.
            if (PurchaseCoinsForGemsPopup* popup = PurchaseCoinsForGemsPopup::instance(engine))
                popup->ShowPopup(price, [send] { send(true); }, pmc);
            return;
        }
        default: return;
    }
}

bool SendOfferClaim(GameMaster& master, const SharedDataDefinitions::CurrentOffer& offer, const std::string& track,
                    IOfferSource* source, bool spendGems) {
    Platform::Engine& engine = master.engine();
    // A missing id and an empty one are treated alike.
    const std::string id = offer.Offer.value_or("");
    if (id.empty()) {
        engine.log().Error("Offer of track " + track + " has no id to claim it by");
        return false;
    }
    std::make_shared<PurchaseOfferWebRequest>(engine)->Send(track, id, "", source, spendGems);
    return true;
}

}  // namespace Quarrystone::Drovn::Game
