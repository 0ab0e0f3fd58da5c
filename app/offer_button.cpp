#include "app/offer_button.h"

#include <vector>

#include "app/game_master.h"

namespace Quarrystone::Drovn::Game {
namespace {

// Every piece between hash marks, empty ones included ("#a#" gives "", "a", "").
std::vector<std::string_view> SplitAtHash(std::string_view text) {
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
    if (buttonText.find('#') == std::string_view::npos) return {std::string(buttonText), {}};
    const std::vector<std::string_view> pieces = SplitAtHash(buttonText);
    if (buttonText.front() == '#') {
        OfferButton button;
        if (pieces.size() > 1 && !pieces[1].empty() && localize) button.label = localize(pieces[1]);
        if (pieces.size() > 2) button.link = pieces[2];
        return button;
    }
    return {std::string(pieces[0]), pieces.size() > 1 ? std::string(pieces[1]) : std::string()};
}

OfferPress PressOfferLink(GameMaster& master, std::string_view link, std::string_view trackId) {
    if (link.find('.') != std::string_view::npos) {
        master.engine().application().OpenUrl(link);
        return OfferPress::Stays;
    }
    if (link.empty()) return OfferPress::Dismissed;
    master.DoAppNavigation(link);
    return trackId == "launch" ? OfferPress::Dismissed : OfferPress::Stays;
}

}  // namespace Quarrystone::Drovn::Game
