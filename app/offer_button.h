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

namespace Quarrystone::Drovn::Game {

class GameMaster;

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

}  // namespace Quarrystone::Drovn::Game
