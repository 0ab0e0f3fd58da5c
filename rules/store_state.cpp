/*
 * Answers timing and price questions about a special offer and looks offers up by track; expiry
 * rests on whichever date the timer mode selects.
 */
#include "rules/store_state.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

std::optional<DateTime> CurrentOffer::CountdownTarget() const noexcept {
    switch (TimerMode) {
        case OfferTimerMode::End: return End;
        case OfferTimerMode::Maximum: return DropAfter;
        case OfferTimerMode::Minimum: return KeepUntil;
        case OfferTimerMode::Off: break;
    }
    return std::nullopt;
}

bool CurrentOffer::HasExpired(DateTime serverNow) const noexcept {
    const std::optional<DateTime> target = CountdownTarget();
    // The end is inclusive: with a target of 12:00:00, a serverNow of exactly 12:00:00 already
    // counts as expired.
    return target && *target <= serverNow;
}

bool CurrentOffer::IsAffordable(int32_t gems, int32_t gold) const noexcept {
    switch (Type) {
        case OfferPurchaseType::Free: return true;
        // Reaching the price is enough: 50 gems cover a quantity of 50, whatever the gold.
        case OfferPurchaseType::Gem: return gems >= quantity;
        case OfferPurchaseType::Coin: return gold >= quantity;
        case OfferPurchaseType::IAP:
        case OfferPurchaseType::NONE: break;
    }
    return false;
}

void CurrentOffer::Clear() {
    Offer.reset();
    Track.reset();
    ImageURL.reset();
    ButtonText.reset();
    Rules.reset();
    Debug.reset();
    End.reset();
    KeepUntil.reset();
    DropAfter.reset();
    // NONE, not the member's default Free, keeps IsAffordable false for a cleared offer.
    Type = OfferPurchaseType::NONE;
    TimerMode = OfferTimerMode::Off;
    quantity = 0;
    StartRun = DateTime();
}

CurrentOffer* OfferState::GetCurrentOffer(const std::string& track) {
    if (!CurrentOffers) CurrentOffers.emplace();
    auto it = CurrentOffers->find(track);
    // The pointer refers into the map itself, so resetting or replacing CurrentOffers leaves it
    // dangling.
    return it == CurrentOffers->end() ? nullptr : &it->second;
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
