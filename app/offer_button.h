#pragma once
// The text of a special offer's button, as the server sends it: a label, or a text key between
// hash marks, each optionally followed by a hash mark and a link. A link with a full stop in it
// is a web address; any other link is a navigation keyword of the main menu.
//
//   "#OfferKey#SHOP:GEMS"  label = the key's localized text, link "SHOP:GEMS"
//   "Buy now#SHOP"         label "Buy now" as written, link "SHOP"
//   "#OfferKey"            label = the key's localized text, no link
//   "Buy now"              label "Buy now", no link

#include <functional>
#include <string>
#include <string_view>

#include "rules/store_state.h"

namespace Quarrystone::Drovn::Game {

class GameMaster;
class IOfferSource;

struct OfferButton {
    std::string label;
    std::string link;   // empty: none

    friend bool operator==(const OfferButton&, const OfferButton&) = default;
};

// `localize` gives a key's text (empty when the table has none).
OfferButton ParseOfferButtonText(std::string_view buttonText, const std::function<std::string(std::string_view)>& localize);

// What pressing the button does to its offer.
enum class OfferPress { Stays, Dismissed };

// Opens a web address with the platform's opener (which takes only https:, market: and mailto:
// links) and keeps the offer; navigates by any other link, dismissing the offer whose track id
// is "launch"; dismisses the offer when there is no link.
OfferPress PressOfferLink(GameMaster& master, std::string_view link, std::string_view trackId);

// Claims an offer by its purchase kind through `send(spendGems)`: Free at once; Gem when the
// player's gems reach the price, else the gem shortage popup (nothing at all while the store's
// gems are free); Coin when the gold reaches the price, else the gold-for-gems popup offering the
// gems that buy the missing gold, whose okay sends with gems spent; any other kind nothing.
// Nothing without the coordinator or the player's record.
void ClaimOffer(GameMaster& master, const SharedDataDefinitions::CurrentOffer& offer, std::function<void(bool spendGems)> send);

// Sends the claim of the offer on `track` (PurchaseOfferWebRequest, empty verification data).
// False, with an error logged and nothing sent, when the offer has no id.
bool SendOfferClaim(GameMaster& master, const SharedDataDefinitions::CurrentOffer& offer, const std::string& track,
                    IOfferSource* source, bool spendGems);

}  // namespace Quarrystone::Drovn::Game
